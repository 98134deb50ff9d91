#include "lighting/LightSceneUpdate.h"

#include <utility>

#include "app/FileTypes.h"
#include "app/util/MediaFacts.h"
#include "lighting/LightEventRow.h"
#include "lighting/LightFileProbes.h"
#include "platform/NumberText.h"

namespace {

bool NamesScene(const QString& cell, const QString& sceneName) {
  return !sceneName.isEmpty() && cell.compare(sceneName, Qt::CaseInsensitive) == 0;
}

// Lines of files before version 3 hold 16 channels with the seconds in field
// 18: a 69-field line would be read with a wrong time, so they stay as they are.
constexpr int kFirstRewrittenVersion = 3;

timeline::SequenceFileFormat LightShowFormat() {
  timeline::SequenceFileFormat format{QStringLiteral("LightshowFolder"),
                                      FileTypes::pLightshow.Name,
                                      LightEventRow::FileFieldCount,
                                      {{LightEventRow::TimeCodeField, LightEventRow::TimeCodeField},
                                       {LightEventRow::SecondsField, LightEventRow::SecondsField},
                                       {LightEventRow::MarkerIdField, LightEventRow::MarkerIdField}}};
  // The files rewritten all start with their "Version=" line.
  format.HeaderLines = 1;
  format.RewritesFile = [](const platform::FolderItem& file) {
    return GlobalMethods::GetVersionOfLightshowFile(file) >= kFirstRewrittenVersion;
  };
  return format;
}

}  // namespace

namespace LightSceneUpdate {

QString TimeCodeListQuestion() {
  return QStringLiteral(
      "This scene is being used in being used in the current light show sequence.  Would you like to update all "
      "occurences of this scene in the current light show?");
}

QString SavedShowsQuestion() {
  return QStringLiteral("Would you like to update all occurences of this scene in all of the saved light shows?");
}

std::optional<timeline::Edit> UpdateEventInTimeCodeList(timeline::TimelineRows& rows,
                                                        const platform::FolderItem& sceneFile,
                                                        const SceneFile::Scene& scene, const AskUpdate& ask) {
  const QString name = GlobalMethods::ExtensionStripped(sceneFile);
  const int n = rows.RowCount();
  bool used = false;
  for (int r = 0; r < n && !used; ++r) used = NamesScene(rows.Cell(r, LightEventRow::NameField), name);
  if (!used || !ask || !ask(TimeCodeListQuestion())) return std::nullopt;

  // Cells and colours change in place: no row moves, the selection stays.
  for (int r = 0; r < n; ++r) {
    if (!NamesScene(rows.Cell(r, LightEventRow::NameField), name)) continue;
    for (int c = 0; c < LightEventRow::Channels; ++c) {
      const size_t s = static_cast<size_t>(c);
      rows.SetCell(r, LightEventRow::FirstValueField + c, scene.Values[s]);
      rows.SetCell(r, LightEventRow::FirstSpeedField + c, platform::Str(scene.FadeTimes[s]));
    }
    // The colour cell is the marker's colour: set only through a marker that
    // the event's id names and that is the event's own.
    bool isNumber = false;
    const int markerId = rows.Cell(r, LightEventRow::MarkerIdField).toInt(&isNumber);
    if (isNumber && rows.RowOfMarker(markerId) == r) rows.SetMarkerColour(markerId, scene.Color);
  }
  timeline::Edit edit;
  edit.modified = true;
  edit.rowsChanged = true;
  edit.listIndex = rows.ListIndex();
  return edit;
}

timeline::SavedSequencesResult UpdateEventInAllSavedSequences(QStringList eventArray, const AskUpdate& ask) {
  return timeline::UpdateEventInAllSavedSequences(std::move(eventArray), LightShowFormat(), SavedShowsQuestion(), ask);
}

timeline::SequenceUpdate UpdateEventInSavedSequence(const platform::FolderItem& file, QStringList& eventArray) {
  return timeline::UpdateEventInSavedSequence(file, eventArray, LightShowFormat());
}

}  // namespace LightSceneUpdate
