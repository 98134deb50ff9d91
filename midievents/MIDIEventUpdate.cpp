#include "midievents/MIDIEventUpdate.h"

#include "app/FileTypes.h"
#include "app/util/MediaFacts.h"
#include "midievents/MIDIEventFile.h"
#include "midievents/MIDISequenceRow.h"

namespace {

std::optional<timeline::ResavedCells> SubEventCells(const platform::FolderItem& eventFile, qint32) {
  const std::optional<MIDIEventFile::Contents> contents = MIDIEventFile::Read(eventFile);
  // A file changed by hand may hold a line a saved sequence would not read
  // back (a TAB, a type outside 0-4): the rows keep their sub-events.
  if (!contents || !PlacedEventRow(GlobalMethods::ExtensionStripped(eventFile), contents->EventComponent()))
    return std::nullopt;
  timeline::ResavedCells cells;
  for (int line = 1; line <= MIDIEventFile::ValueLineCount; ++line)
    cells.emplace_back(MIDISequenceRow::SubEventField(1) + line - 1, contents->Line(line));
  return cells;
}

}  // namespace

namespace MIDIEventUpdate {

const timeline::ResavedEventKind& Kind() {
  using Row = MIDISequenceRow;
  // The colour just saved, also when the sub-events could not be read.
  static const timeline::ResavedEventKind kind = timeline::EventFileKind(
      QStringLiteral("This MIDI event is being used in being used in the current events sequence.  Would you like to "
                     "update all occurences of this MIDI event in the current sequence?"),
      {QStringLiteral("MIDISequencesFolder"), FileTypes::pMIDISequence.Name, Row::FieldCount,
       timeline::FieldsKeptInPlace({Row::TimeCodeField, Row::SecondsField, Row::MarkerIdField})},
      {Row::NameField, timeline::ResavedColour::Always, &SubEventCells});
  return kind;
}

}  // namespace MIDIEventUpdate
