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

constexpr int kLightCueColumns = 67;     // fields 0-66: up to the fade speeds
constexpr int kHotkeyCueColumns = 7;     // fields 0-6: up to the window title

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

}  // namespace

void RunWindowShowEngine::FillLightshowSequence() {
  LightShowSequence->DeleteAllRows();
  const QString failure = FailureFor(*Playlist, QStringLiteral("lightshow"));
  const platform::FolderItem file = CueFileOf(*Playlist, PlaylistRow::LightshowFilename, FileKindTag::Light, failure);
  if (!file) return;
  // Every version: the seconds end in field 34, the fade speeds of older
  // files stay empty; the marker colour and id are the editor's.
  const auto rows = LightShowFile::Read(file, {});
  if (!rows) {
    ShowAlertAndWait(failure, kDamaged);
    return;
  }
  std::vector<QStringList> cells;
  for (const LightEventRow& row : *rows) {
    QStringList c;
    for (int i = 0; i < kLightCueColumns; ++i) c << row.Field(i);
    cells.push_back(c);
  }
  Fill(*LightShowSequence, cells);
}

void RunWindowShowEngine::FillMIDIEventSequence() {
  MIDIEventSequence->DeleteAllRows();
  const QString failure = FailureFor(*Playlist, QStringLiteral("MIDI event"));
  const platform::FolderItem file = CueFileOf(*Playlist, PlaylistRow::MIDIEventsFilename, FileKindTag::MIDI, failure);
  if (!file) return;
  if (!MIDISequenceFile::LoadCueList(*MIDIEventSequence, file)) ShowAlertAndWait(failure, kDamaged);
}

void RunWindowShowEngine::FillHotkeySequence() {
  HotkeySequence->DeleteAllRows();
  const QString failure = FailureFor(*Playlist, QStringLiteral("hotkey event"));
  const platform::FolderItem file = CueFileOf(*Playlist, PlaylistRow::HotkeyEventsFilename, FileKindTag::HKey, failure);
  if (!file) return;
  const auto rows = HotkeySequenceFile::Read(file);
  if (!rows) {
    ShowAlertAndWait(failure, kDamaged);
    return;
  }
  std::vector<QStringList> cells;
  for (const HotkeySequenceRow& row : *rows) cells.push_back(row.Fields().mid(0, kHotkeyCueColumns));
  Fill(*HotkeySequence, cells);
}
