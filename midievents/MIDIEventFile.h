#pragma once
// MIDI event files (".mev") and the editor's operations that move an event
// between its sub-event panel and a file.
//
// A file is text without header, 31 lines, each ended by CR: the five
// stored fields of sub-events 1 to 6 (lines 1-30), then the marker colour.
// Readers take CR, LF and CRLF; a missing line reads as empty text, so
// files of 30 lines (no colour) still open. Lines after 31 are ignored.
//
// An event is known by its file name without ".mev": the library lists it,
// and every sequence row that places it holds the name in its first field.
// The library calls nothing of the window: a save says what it gave
// (timeline::SavedEvent) and the editor acts on it.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "midievents/MIDISubEvent.h"
#include "platform/FileErrors.h"
#include "platform/FolderItem.h"
#include "timeline/EventFileLibrary.h"

// An event in stored form, as the file holds it.
struct MIDIEvent {
  std::array<MIDISubEvent, MIDIEventPanel::SubEventCount> SubEvents{};
  qint32 MarkerColor = 0;

  bool operator==(const MIDIEvent&) const = default;
};

namespace MIDIEventFile {

QString Extension();  // ".mev"
constexpr int ValueLineCount = 30;
constexpr int MaxColorIndex = 15;

// The lines of an event file as read, without their line ends.
struct Contents {
  QStringList Lines;

  // Line `number` counted from 1; "" past the end of the file.
  QString Line(int number) const;
  // Sub-event k (1-6): lines 5(k-1)+1 to 5(k-1)+5, as read.
  MIDISubEvent SubEvent(int k) const;
  // Line 31 holds a colour (the file is longer than the 30 value lines).
  bool HasColorLine() const { return Lines.size() > ValueLineCount; }
  // The colour an opened event takes: the number at the start of line 31; 0
  // when the file ends after line 30, for no number, and outside 0-15.
  qint32 Color() const;
  // Lines 1 to 30 as one array (sub-event k's fields at 5(k-1)..5(k-1)+4),
  // then line 31 or "0" when the file ends before it: the stored form the
  // library keeps of its selected event.
  QStringList EventComponent() const;
};

// Nothing when the file cannot be read.
std::optional<Contents> Read(const platform::FolderItem& file);

// Writes the 31 lines. The old file stays as it was unless every write
// succeeded (platform::LastFileError tells why not).
bool Write(const platform::FolderItem& file, const MIDIEvent& event);

}  // namespace MIDIEventFile

// The panel in stored form, as the file writer converts it.
MIDIEvent StoredEvent(const MIDIEventPanel& panel, bool programsFromOne);

// The time-code row (fields 0-34) that placing the library event `name`
// adds, before its time and marker are set: the name, the component's
// sub-event lines in fields 2-31 and its colour line in 33 (see
// Contents::EventComponent). Nothing when the component is no whole event
// (fewer than 31 lines) or when the row could not be saved as it is
// (MIDISequenceRow::IsSavable): a file changed by hand or damaged, whose
// values would make the saved sequence refused or read differently.
std::optional<std::vector<QString>> PlacedEventRow(const QString& name, const QStringList& eventComponent);

// Whether the panel's event can be saved as it is: its destinations (the
// names the MIDI system gives) are lines of the event file and fields of
// every sequence row made from it, so they may hold no TAB, line break or
// other control character.
bool IsSavableMIDIEvent(const MIDIEventPanel& panel);

// Whether a text can be an event's name: it is a line of the library and a
// TAB-separated field of every sequence row, so it may hold no TAB, CR or LF.
bool IsUsableMIDIEventName(const QString& name);

class MIDIEventLibrary {
 public:
  // The folder of "MIDIEventsFolder", the program's default folder when the
  // preference names none.
  static platform::FolderItem EventsFolder();
  // An event's file: name + ".mev" in the events folder; none when the name
  // cannot be a file name.
  static platform::FolderItem EventFile(const QString& name);
  // The library's event files as the editor's library list reads them.
  static const timeline::EventFileLibrary& Files();

  // Writes the panel's event to `file` (its final name, ".mev" included)
  // and says how it went; nothing is shown (the editor's save dialog flow,
  // midievents/ui/MIDIEventEditorFile, reports). A written event gives the
  // file, whether it is a re-save of an event (`reSaved`) and its event row
  // for the saved sequences (CreateEventArray of the file's name).
  timeline::SavedEvent SaveEventTo(const platform::FolderItem& file, const MIDIEventPanel& panel, bool reSaved);

  // Loads the event `name` into the panel and its marker colour. The whole
  // file is read first: one that is missing or cannot be read gives false
  // and leaves the panel as it was.
  bool LoadMIDIEvent(const QString& name, MIDIEventPanel& panel);

  // The event row of the panel for the update of saved sequences: 35 fields
  // in the form of a sequence row, the name (the file name less its last
  // four characters) in field 0, the stored sub-events in 2-31, the marker
  // colour in 33; fields 1, 32 and 34 empty.
  static QStringList CreateEventArray(const QString& fileName, const MIDIEventPanel& panel);
};
