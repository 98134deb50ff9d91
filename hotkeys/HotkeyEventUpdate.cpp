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
  const QString color = platform::Str(selectedMarkerColor);
  // A file changed by hand may hold a value a saved sequence would not read
  // back (a TAB, a return flag other than "Yes" or "No"): the rows stay.
  HotkeySequenceRow probe;
  probe.SetField(HotkeySequenceRow::ApplicationField, application);
  probe.SetField(HotkeySequenceRow::KeyTextField, keyText);
  probe.SetField(HotkeySequenceRow::ReturnField, returnFlag);
  probe.SetField(HotkeySequenceRow::WindowTitleField, windowTitle);
  probe.SetField(HotkeySequenceRow::ColorField, color);
  if (!HotkeySequenceRow::IsSavable(probe.Fields())) return refreshed;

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

std::optional<timeline::Edit> UpdateEventInTimelineRows(timeline::TimelineRows& rows,
                                                        const platform::FolderItem& eventFile,
                                                        qint32 selectedMarkerColor, const AskUpdate& ask) {
  std::vector<HotkeySequenceRow> sequence;
  for (int r = 0; r < rows.RowCount(); ++r) {
    const timeline::Row cells = rows.RowCells(r);
    sequence.emplace_back(QStringList(cells.begin(), cells.begin() + HotkeySequenceRow::FieldCount));
  }
  const std::optional<std::vector<int>> refreshed =
      UpdateEventInTimeCodeList(sequence, eventFile, selectedMarkerColor, ask);
  if (!refreshed || refreshed->empty()) return std::nullopt;
  timeline::Edit edit;
  const auto merge = [&edit](const timeline::Edit& next) {
    edit.rowsChanged = edit.rowsChanged || next.rowsChanged;
    edit.selectionChanged = edit.selectionChanged || next.selectionChanged;
    edit.modified = edit.modified || next.modified;
    edit.listIndex = next.listIndex;
  };
  for (int r : *refreshed)
    for (int field : {HotkeySequenceRow::ApplicationField, HotkeySequenceRow::KeyTextField,
                      HotkeySequenceRow::ReturnField, HotkeySequenceRow::WindowTitleField})
      merge(rows.SetCell(r, field, sequence[size_t(r)].Field(field)));
  for (int r : *refreshed) merge(rows.SetMarkerColour(rows.MarkerOfRow(r), sequence[size_t(r)].Color()));
  return edit;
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
