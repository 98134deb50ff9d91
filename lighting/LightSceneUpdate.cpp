#include "lighting/LightSceneUpdate.h"

#include "app/FileTypes.h"
#include "lighting/LightEventRow.h"
#include "lighting/LightFileProbes.h"
#include "platform/NumberText.h"
#include "timeline/ResavedFileRows.h"

namespace {

// Lines of files before version 3 hold 16 channels with the seconds in field
// 18: a 69-field line would be read with a wrong time, so they stay as they are.
constexpr int kFirstRewrittenVersion = 3;

}  // namespace

namespace LightSceneUpdate {

const timeline::ResavedEventKind& Kind() {
  static const timeline::ResavedEventKind kind = [] {
    timeline::ResavedEventKind k;
    k.OpenRowsQuestion = QStringLiteral(
        "This scene is being used in being used in the current light show sequence.  Would you like to update all "
        "occurences of this scene in the current light show?");
    k.SavedSequencesQuestion =
        QStringLiteral("Would you like to update all occurences of this scene in all of the saved light shows?");
    k.Format = {QStringLiteral("LightshowFolder"), FileTypes::pLightshow.Name, LightEventRow::FileFieldCount,
                timeline::FieldsKeptInPlace(
                    {LightEventRow::TimeCodeField, LightEventRow::SecondsField, LightEventRow::MarkerIdField})};
    // The files rewritten all start with their "Version=" line.
    k.Format.HeaderLines = 1;
    k.Format.RewritesFile = [](const platform::FolderItem& file) {
      return GlobalMethods::GetVersionOfLightshowFile(file) >= kFirstRewrittenVersion;
    };
    return k;
  }();
  return kind;
}

std::optional<timeline::Edit> UpdateEventInTimeCodeList(timeline::TimelineRows& rows,
                                                        const platform::FolderItem& sceneFile,
                                                        const SceneFile::Scene& scene, const timeline::AskUpdate& ask) {
  timeline::ResavedFileMapping mapping;
  mapping.nameColumn = LightEventRow::NameField;
  // The scene is the editor's sliders as just saved: it always reads.
  mapping.readCells = [&scene]() -> std::optional<timeline::ResavedCells> {
    timeline::ResavedCells cells;
    for (int c = 0; c < LightEventRow::Channels; ++c) {
      const size_t s = static_cast<size_t>(c);
      cells.emplace_back(LightEventRow::FirstValueField + c, scene.Values[s]);
      cells.emplace_back(LightEventRow::FirstSpeedField + c, platform::Str(scene.FadeTimes[s]));
    }
    return cells;
  };
  mapping.colour = scene.Color;
  return timeline::UpdateRowsNamingFile(rows, sceneFile, mapping, Kind().OpenRowsQuestion, ask);
}

}  // namespace LightSceneUpdate
