// Reading a song's light show, MIDI event sequence and hotkey sequence into
// the main window's hidden cue lists.
#include "app/ui/AlertWindows.h"
#include "midievents/MIDISequenceFile.h"
#include "midievents/QRVNMIDIEventsSequence.h"
#include "hotkeys/HotkeySequenceFile.h"
#include "hotkeys/QRVNHotkeySequence.h"
#include "lighting/LightShowFile.h"
#include "platform/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "playlist/ui/MainWindowFileRepair.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

const QString kDamaged = QStringLiteral("The file is either damaged, missing, or of the wrong format.");

// The cue file of the selected row in `column`: as stored, else one found
// under the song's title, else one the user picks; a replacement is written
// into the row. None, after the failure alert, when there is no file; none
// and no alert when the row names no file.
platform::FolderItem CueFileOf(platform::ListBox& playlist, int column, const QString& kindTag, const QString& failure) {
  const int row = playlist.ListIndex();
  const QString text = playlist.Cell(row, column);
  if (text.isEmpty()) return {};
  platform::FolderItem file = ResolveSavedFileReference(text, false);
  const QString title = playlist.Cell(row, PlaylistRow::Song);
  if (!file) {
    file = SubstituteFile(title, kindTag, MainWindowFileRepairContext());
    if (file) playlist.SetCell(row, column, MakeSavedFileReference(file));
  }
  if (!file) {
    file = GetManualReplacementFile(kindTag, title, MainWindowFileRepairContext());
    if (file) playlist.SetCell(row, column, MakeSavedFileReference(file));
  }
  if (!file) ShowAlertAndWait(failure, kDamaged);
  return file;
}

// The failure alert's first line for the kind ("lightshow", "MIDI event",
// "hotkey event") of the selected song.
QString FailureFor(const platform::ListBox& playlist, const QString& kind) {
  return QStringLiteral("Could not open the ") + kind + QStringLiteral(" file for ") +
         playlist.Cell(playlist.ListIndex(), PlaylistRow::Song) + QStringLiteral(".");
}

void Fill(platform::ListBox& list, const std::vector<QStringList>& rows) {
  for (const QStringList& cells : rows) list.AddRow(cells);
}

// Whether the file was read; when not, the failure alert. A file that opened
// but is not of its kind is told without waiting, once for the file: it
// gives no cues, and the song loading (a show may be running) goes on.
bool WasRead(platform::FileReading reading, const QString& failure) {
  if (reading == platform::FileReading::Read) return true;
  if (reading == platform::FileReading::NotOfItsKind)
    ShowAlert(failure, kDamaged);
  else
    ShowAlertAndWait(failure, kDamaged);
  return false;
}

}  // namespace

void RunWindowShowEngine::FillLightshowSequence() {
  LightShowSequence->DeleteAllRows();
  const QString failure = FailureFor(*Playlist, QStringLiteral("lightshow"));
  const platform::FolderItem file = CueFileOf(*Playlist, PlaylistRow::LightshowFilename, FileKindTag::Light, failure);
  if (!file) return;
  // Every version ends with its seconds in field 34; a file takes the
  // fields its version has (no fade speeds before version 5). The marker
  // colour and id are the editor's.
  const LightShowFile::Reading reading = LightShowFile::Load(file, {});
  if (!WasRead(reading.outcome, failure)) return;
  std::vector<QStringList> cells;
  cells.reserve(reading.rows.size());
  for (const LightEventRow& row : reading.rows) cells.push_back(row.CueCells(reading.version));
  Fill(*LightShowSequence, cells);
}

void RunWindowShowEngine::FillMIDIEventSequence() {
  MIDIEventSequence->DeleteAllRows();
  const QString failure = FailureFor(*Playlist, QStringLiteral("MIDI event"));
  const platform::FolderItem file = CueFileOf(*Playlist, PlaylistRow::MIDIEventsFilename, FileKindTag::MIDI, failure);
  if (!file) return;
  WasRead(MIDISequenceFile::LoadCueList(*MIDIEventSequence, file), failure);
}

void RunWindowShowEngine::FillHotkeySequence() {
  HotkeySequence->DeleteAllRows();
  const QString failure = FailureFor(*Playlist, QStringLiteral("hotkey event"));
  const platform::FolderItem file = CueFileOf(*Playlist, PlaylistRow::HotkeyEventsFilename, FileKindTag::HKey, failure);
  if (!file) return;
  const HotkeySequenceFile::Reading reading = HotkeySequenceFile::Load(file);
  if (!WasRead(reading.outcome, failure)) return;
  std::vector<QStringList> cells;
  for (const HotkeySequenceRow& row : reading.rows) cells.push_back(row.Fields().mid(0, HotkeySequenceRow::WindowTitleField + 1));
  Fill(*HotkeySequence, cells);
}
