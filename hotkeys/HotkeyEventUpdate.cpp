#include "hotkeys/HotkeyEventUpdate.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/FileTypes.h"
#include "app/PrefsStore.h"
#include "app/util/MediaFacts.h"
#include "platform/FileErrors.h"
#include "platform/NumberText.h"
#include "platform/TextStreams.h"

namespace {

constexpr int EventArraySize = 9;

// Rows and lines are found by the event's name; an event named by the
// extension alone has none and uses nothing (nor may the empty last piece
// after a final line end count as a use).
bool NamesEvent(const QString& field, const QString& eventName) {
  return !eventName.isEmpty() && field.compare(eventName, Qt::CaseInsensitive) == 0;
}

// A hotkey sequence line keeps its time code, seconds and ninth field.
timeline::SequenceFileFormat SequenceFormat() {
  return {QStringLiteral("HotkeySequencesFolder"), FileTypes::pHotkeySequence.Name, EventArraySize, {{1, 1}, {2, 2}, {8, 8}}};
}

}  // namespace

namespace HotkeyEventUpdate {

QString TimeCodeListQuestion() {
  return QStringLiteral(
      "This hotkey event is being used in being used in the current events sequence.  Would you like to update all "
      "occurences of this hotkey in the current sequence?");
}

QString SavedSequencesQuestion() {
  return QStringLiteral("Would you like to update all occurences of this event in all of the saved sequences?");
}

std::optional<std::vector<int>> UpdateEventInTimeCodeList(std::vector<HotkeySequenceRow>& rows,
                                                          const platform::FolderItem& eventFile,
                                                          qint32 selectedMarkerColor, const AskUpdate& ask) {
  const QString name = GlobalMethods::ExtensionStripped(eventFile);
  bool used = false;
  for (const HotkeySequenceRow& row : rows)
    if (NamesEvent(row.Name(), name)) {
      used = true;
      break;
    }
  if (!used || !ask || !ask(TimeCodeListQuestion())) return std::nullopt;

  std::vector<int> refreshed;
  const std::optional<HotkeyEventFile::Contents> contents = HotkeyEventFile::Read(eventFile);
  if (!contents) return refreshed;
  // Lines 2-5 by position; the header is not looked at.
  const QString application = contents->Line(2);
  const QString windowTitle = contents->Line(3);
  const QString keyText = contents->Line(4);
  const QString returnFlag = contents->Line(5);
  // A file changed by hand may hold a TAB, which a row cannot carry.
  for (const QString* value : {&application, &windowTitle, &keyText, &returnFlag})
    if (!IsUsableHotkeyField(*value)) return refreshed;
  const QString color = platform::Str(selectedMarkerColor);

  for (size_t r = 0; r < rows.size(); ++r) {
    HotkeySequenceRow& row = rows[r];
    if (!NamesEvent(row.Name(), name)) continue;
    row.SetField(HotkeySequenceRow::ApplicationField, application);
    row.SetField(HotkeySequenceRow::KeyTextField, keyText);
    row.SetField(HotkeySequenceRow::ReturnField, returnFlag);
    row.SetField(HotkeySequenceRow::WindowTitleField, windowTitle);
    row.SetField(HotkeySequenceRow::ColorField, color);
    refreshed.push_back(static_cast<int>(r));
  }
  return refreshed;
}

QStringList CreateEventArray(const QString& fileName, const HotkeyEventDefinition& definition) {
  QStringList e(EventArraySize, QString());
  e[0] = fileName.left(std::max<qsizetype>(fileName.size() - 4, 0));
  e[3] = definition.Application;
  e[4] = definition.KeyText;
  e[5] = HotkeyReturnFlagText(definition.ReturnWhenDone);
  e[6] = definition.WindowTitle;
  e[7] = platform::Str(definition.SelectedMarkerColor);
  return e;
}

SavedSequencesResult UpdateEventInAllSavedSequences(QStringList eventArray, const AskUpdate& ask) {
  return timeline::UpdateEventInAllSavedSequences(std::move(eventArray), SequenceFormat(), SavedSequencesQuestion(), ask);
}

SequenceUpdate UpdateEventInSavedSequence(const platform::FolderItem& file, QStringList& eventArray) {
  return timeline::UpdateEventInSavedSequence(file, eventArray, SequenceFormat());
}

}  // namespace HotkeyEventUpdate
