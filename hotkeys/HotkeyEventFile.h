#pragma once
// Hotkey event files (".htk") and the library of saved events: the folder
// of the preference "HotkeyEventsFolder", one file per event, an event known
// by its file name without ".htk".
//
// A file is five lines, each ended by CR: the header "QRVNHotkeySequenceV1"
// (compared without case), the target application, the target window title,
// the key text and "Yes"/"No" (come back to the front when done). A sixth
// line, the event's marker colour, is read when present and never written.
//
// The library is model code under the hotkey events editor: the editor's
// saved-events list shows HotkeyEventLibrary::Events, its definition strip
// is a HotkeyEventDefinition. The library calls nothing of the window: a save
// says what it gave (timeline::SavedEvent) and the editor acts on it; the
// editor rebuilds the list, and asks before an event is deleted, itself.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/FileErrors.h"
#include "platform/FolderItem.h"
#include "timeline/EventFileLibrary.h"

namespace timeline {
class TimelineRows;
}

// What the editor's definition strip holds: the values an event file keeps,
// and the marker colour chosen in the editor (not kept in the file).
struct HotkeyEventDefinition {
  QString Application;
  QString WindowTitle;
  QString KeyText;
  bool ReturnWhenDone = false;
  qint32 SelectedMarkerColor = 0;

  bool operator==(const HotkeyEventDefinition&) const = default;
};

namespace HotkeyEventFile {

QString Header();     // "QRVNHotkeySequenceV1"
QString Extension();  // ".htk"

// The lines of an event file as read, without their line ends.
struct Contents {
  QStringList Lines;

  // Line 1 equals the header without regard to case.
  bool HeaderMatches() const;
  // Line `number` (1 is the header); "" past the end of the file.
  QString Line(int number) const;
  // Lines 2-5 by position, whatever line 1 holds; the colour stays 0.
  HotkeyEventDefinition Values() const;
  // The colour an opened event takes: the number at the start of the line
  // after the values when the header matched (line 6), else of line 2; 0 at
  // the end of the file, for no number, and outside the colours 0-15.
  qint32 OpenedColor() const;
  // The values as the library's selection reads them to place the event:
  // lines 2-5 after a matching header (only the lines the file has), then
  // line 6 or "0" when the file ends before it. A file without the header
  // gives none.
  QStringList EventComponent() const;
};

// The time-code row (cells 0-8 of the hotkey schema) that placing the
// library event `name` with these component values adds, before its time
// and marker are set; nothing when the component is no whole event (fewer
// than five values) or when the row could not be saved as it is
// (HotkeySequenceRow::IsSavable): a file changed by hand, whose values would
// make the saved sequence refused or read differently.
std::optional<std::vector<QString>> PlacedEventRow(const timeline::TimelineRows& rows, const QString& name,
                                                   const QStringList& eventComponent);

// Nothing when the file cannot be read.
std::optional<Contents> Read(const platform::FolderItem& file);

// Writes exactly the five lines (never the colour). The old file stays as
// it was unless every write succeeded (platform::LastFileError tells why not).
bool Write(const platform::FolderItem& file, const HotkeyEventDefinition& definition);

// The first of the application, window title and key text that a file line
// cannot carry (a TAB, CR or LF), named for a message ("application",
// "window title", "key text"); "" when all can be saved.
QString UnusableValue(const HotkeyEventDefinition& definition);

}  // namespace HotkeyEventFile

class HotkeyEventLibrary {
 public:
  // The folder of "HotkeyEventsFolder", the program's default folder when
  // the preference names none.
  static platform::FolderItem EventsFolder();
  // The file of an event: name + ".htk" in the events folder; none when the
  // name cannot be part of a file name.
  static platform::FolderItem EventFile(const QString& name);
  // The library's event files as the editor's library list reads them.
  static const timeline::EventFileLibrary& Files();

  // The rows of the saved-events list: the name of every ".htk" file of the
  // events folder, in the folder's listing order.
  QStringList Events;

  // Rebuilds Events from the events folder (the editor then shows them).
  void SetupHotkeyList();

  // Loads the event `name` into `definition`: its values only when the
  // header matches, its colour (see Contents::OpenedColor) either way. A
  // file that is missing or cannot be read gives false and changes nothing.
  // Nothing is shown (hotkeys/ui/HotkeyEventEditorFile reports).
  bool LoadHotkeyEvent(const QString& name, HotkeyEventDefinition& definition);

  // Writes the definition to `file` (its final name, ".htk" included) and
  // says how it went; nothing is shown and Events stays as it was. A
  // written event gives the file, whether it replaced an event (`reSaved`:
  // the file existed before) and its event row for the saved sequences
  // (HotkeyEventUpdate::CreateEventArray of the file's name).
  timeline::SavedEvent SaveEventTo(const platform::FolderItem& file, const HotkeyEventDefinition& definition,
                                   bool reSaved);
};
