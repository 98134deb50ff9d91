#include "midievents/MIDIEventUpdate.h"

#include "app/FileTypes.h"
#include "app/util/MediaFacts.h"
#include "midievents/MIDIEventFile.h"
#include "midievents/MIDISequenceRow.h"
#include "timeline/ResavedFileRows.h"

namespace MIDIEventUpdate {

const timeline::ResavedEventKind& Kind() {
  static const timeline::ResavedEventKind kind{
      QStringLiteral("This MIDI event is being used in being used in the current events sequence.  Would you like to "
                     "update all occurences of this MIDI event in the current sequence?"),
      QStringLiteral("Would you like to update all occurences of this event in all of the saved sequences?"),
      {QStringLiteral("MIDISequencesFolder"),
       FileTypes::pMIDISequence.Name,
       MIDISequenceRow::FieldCount,
       {{MIDISequenceRow::TimeCodeField, MIDISequenceRow::TimeCodeField},
        {MIDISequenceRow::SecondsField, MIDISequenceRow::SecondsField},
        {MIDISequenceRow::MarkerIdField, MIDISequenceRow::MarkerIdField}}}};
  return kind;
}

std::optional<timeline::Edit> UpdateEventInTimeCodeList(timeline::TimelineRows& rows,
                                                        const platform::FolderItem& eventFile,
                                                        qint32 selectedMarkerColor, const timeline::AskUpdate& ask) {
  timeline::ResavedFileMapping mapping;
  mapping.nameColumn = MIDISequenceRow::NameField;
  mapping.readCells = [&eventFile]() -> std::optional<timeline::ResavedCells> {
    const std::optional<MIDIEventFile::Contents> contents = MIDIEventFile::Read(eventFile);
    // A file changed by hand may hold a line a saved sequence would not read
    // back (a TAB, a type outside 0-4): the rows keep their sub-events.
    if (!contents || !PlacedEventRow(GlobalMethods::ExtensionStripped(eventFile), contents->EventComponent()))
      return std::nullopt;
    timeline::ResavedCells cells;
    for (int line = 1; line <= MIDIEventFile::ValueLineCount; ++line)
      cells.emplace_back(MIDISequenceRow::SubEventField(1) + line - 1, contents->Line(line));
    return cells;
  };
  // The colour just saved, also when the sub-events could not be read.
  mapping.colour = selectedMarkerColor;
  mapping.colourRule = timeline::ResavedColour::Always;
  return timeline::UpdateRowsNamingFile(rows, eventFile, mapping, Kind().OpenRowsQuestion, ask);
}

}  // namespace MIDIEventUpdate
