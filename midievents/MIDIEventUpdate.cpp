#include "midievents/MIDIEventUpdate.h"

#include <utility>

#include "app/FileTypes.h"
#include "app/util/MediaFacts.h"
#include "midievents/MIDIEventFile.h"
#include "midievents/MIDISequenceRow.h"

namespace {

bool NamesEvent(const QString& cell, const QString& eventName) {
  return !eventName.isEmpty() && cell.compare(eventName, Qt::CaseInsensitive) == 0;
}

timeline::SequenceFileFormat SequenceFormat() {
  return {QStringLiteral("MIDISequencesFolder"),
          FileTypes::pMIDISequence.Name,
          MIDISequenceRow::FieldCount,
          {{MIDISequenceRow::TimeCodeField, MIDISequenceRow::TimeCodeField},
           {MIDISequenceRow::SecondsField, MIDISequenceRow::SecondsField},
           {MIDISequenceRow::MarkerIdField, MIDISequenceRow::MarkerIdField}}};
}

void Merge(timeline::Edit& into, const timeline::Edit& edit) {
  into.rowsChanged = into.rowsChanged || edit.rowsChanged;
  into.selectionChanged = into.selectionChanged || edit.selectionChanged;
  into.fireCurrentRow = into.fireCurrentRow || edit.fireCurrentRow;
  into.modified = into.modified || edit.modified;
  into.listIndex = edit.listIndex;
}

}  // namespace

namespace MIDIEventUpdate {

QString TimeCodeListQuestion() {
  return QStringLiteral(
      "This MIDI event is being used in being used in the current events sequence.  Would you like to update all "
      "occurences of this MIDI event in the current sequence?");
}

QString SavedSequencesQuestion() {
  return QStringLiteral("Would you like to update all occurences of this event in all of the saved sequences?");
}

std::optional<timeline::Edit> UpdateEventInTimeCodeList(timeline::TimelineRows& rows,
                                                        const platform::FolderItem& eventFile,
                                                        qint32 selectedMarkerColor, const AskUpdate& ask) {
  const QString name = GlobalMethods::ExtensionStripped(eventFile);
  const int n = rows.RowCount();
  bool used = false;
  for (int r = 0; r < n && !used; ++r) used = NamesEvent(rows.Cell(r, MIDISequenceRow::NameField), name);
  if (!used || !ask || !ask(TimeCodeListQuestion())) return std::nullopt;

  std::optional<MIDIEventFile::Contents> contents = MIDIEventFile::Read(eventFile);
  // A file changed by hand may hold a line a saved sequence would not read
  // back (a TAB, a type outside 0-4): the rows keep their sub-events.
  if (contents && !PlacedEventRow(name, contents->EventComponent())) contents.reset();
  timeline::Edit edit;
  for (int r = 0; r < n; ++r) {
    if (!NamesEvent(rows.Cell(r, MIDISequenceRow::NameField), name)) continue;
    if (contents)
      for (int line = 1; line <= MIDIEventFile::ValueLineCount; ++line)
        Merge(edit, rows.SetCell(r, MIDISequenceRow::SubEventField(1) + line - 1, contents->Line(line)));
    // The colour cell is the marker's colour: set only through a marker that
    // the row's id names and that is the row's own.
    bool isNumber = false;
    const int markerId = rows.Cell(r, MIDISequenceRow::MarkerIdField).toInt(&isNumber);
    if (isNumber && rows.RowOfMarker(markerId) == r) Merge(edit, rows.SetMarkerColour(markerId, selectedMarkerColor));
  }
  // The sequence has unsaved changes even when nothing could be read.
  edit.modified = true;
  edit.rowsChanged = true;
  edit.listIndex = rows.ListIndex();
  return edit;
}

timeline::SavedSequencesResult UpdateEventInAllSavedSequences(QStringList eventRow, const AskUpdate& ask) {
  return timeline::UpdateEventInAllSavedSequences(std::move(eventRow), SequenceFormat(), SavedSequencesQuestion(), ask);
}

timeline::SequenceUpdate UpdateEventInSavedSequence(const platform::FolderItem& file, QStringList& eventRow) {
  return timeline::UpdateEventInSavedSequence(file, eventRow, SequenceFormat());
}

}  // namespace MIDIEventUpdate
