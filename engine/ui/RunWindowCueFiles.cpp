// The main window's operations on the cue files of the selected playlist row:
// attaching a light show, MIDI event sequence or hotkey sequence, detaching
// it, and the editors' entry points.
#include <optional>

#include "app/ui/AlertWindows.h"
#include "app/FileTypes.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "midievents/MIDISequenceFile.h"
#include "hotkeys/HotkeySequenceFile.h"
#include "engine/ShowCueList.h"
#include "hotkeys/ui/HotkeyEventEdit.h"
#include "lighting/LightShowFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/ListBox.h"
#include "platform/TextStreams.h"
#include "platform/Timer.h"
#include "lighting/ui/LightShowEditor.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "ui/mainwindow/EditorEntry.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// What tells the three kinds apart.
struct CueKind {
  const char* folderPref;
  QString fileType;
  int column;
  ShowCueList* list;
  bool Main::* addFlag;
  bool Main::* deleteFlag;
  CueFileKind fileKind;
  // The loaded song's list takes the rows as they were read.
  void (*assign)(RunWindowShowEngine& w, const CueFileRows& rows);
  bool stepsMainLoop;  // light shows and MIDI sequences need the loop running
};

// Told without waiting: an attach during a show must not hold the show up.
void ReportUnreadable(const platform::FolderItem& file) {
  ShowAlert(QStringLiteral("Could not open the file ") + file.Name() + QStringLiteral("."),
            QStringLiteral("The file is either damaged, missing, or of the wrong format."));
}

void SetFlags(bool Main::* addFlag, bool Main::* deleteFlag, bool attached) {
  if (Main* app = App()) {
    app->*addFlag = !attached;
    app->*deleteFlag = attached;
  }
}

}  // namespace

namespace {

// The cue list already holds what the row now names: when the row is the
// loaded song, it stays the loaded song, so that Play does not load it again
// (and report an unreadable file a second time).
class LoadedSongFollows {
 public:
  LoadedSongFollows(RunWindowShowEngine& w, int row)
      : w_(w), row_(row), loaded_(w.Loaded.Holds(w.SongKeyOf(row))) {}
  ~LoadedSongFollows() {
    if (loaded_) w_.Loaded.key = w_.SongKeyOf(row_);
  }

 private:
  RunWindowShowEngine& w_;
  int row_;
  bool loaded_;
};

void Attach(RunWindowShowEngine& w, const CueKind& kind, int row, bool rowIsLoadedSong) {
  std::optional<platform::FolderItem> chosen;
  if (row >= 0 && row < w.Playlist->ListCount()) {
    const platform::FolderItem folder =
        PrefsStore::GetPrefFolderItem(QString::fromLatin1(kind.folderPref), platform::FolderItem::DefaultFolder());
    chosen = platform::Dialogs::GetOpenFile(folder.Path(), kind.fileType);
  }
  if (chosen) {
    const LoadedSongFollows follows(w, row);
    // The choice is recorded before the file is opened: a file that cannot
    // be opened stays named in the row.
    w.Playlist->SetCell(row, kind.column, MakeSavedFileReference(*chosen));
    w.Playlist->SetCell(row, PlaylistRow::FX, QStringLiteral(" "));
    // Another row's file is only read to learn whether it can be: the cue
    // list keeps the cues of the song that is loaded (or playing).
    if (rowIsLoadedSong) kind.list->DeleteAllRows();
    AttachReading reading = AttachReading::CannotOpen;
    CueFileRows rows;
    if (platform::TextInputStream::Open(*chosen)) {
      // Read as the song loading reads it: the seconds end in field 34, a
      // file takes the fields its version has (no fade speeds before version 5).
      rows = ReadCueFile(kind.fileKind, *chosen);
      reading = rows.outcome == CueFileOutcome::Read ? AttachReading::Read : AttachReading::Failed;
    }
    const CueAttach attach = AttachOf(reading, rowIsLoadedSong);
    if (attach.assignsRows) kind.assign(w, rows);
    if (attach.tellsUnreadable) ReportUnreadable(*chosen);
    if (attach.emptiesList) kind.list->DeleteAllRows();
    if (!attach.keepsReference) w.Playlist->SetCell(row, kind.column, QString());
    if (attach.menusAttached) SetFlags(kind.addFlag, kind.deleteFlag, *attach.menusAttached);
    if (attach.keepsRowChange) w.KeepRowChange(row);
  }
  if (kind.stepsMainLoop && rowIsLoadedSong) {
    // During a show the loop keeps the period the playing song's cues need.
    w.MainEventLoop->SetPeriod(w.ShowIsRunning ? w.GetEventCheckingPeriodBasedonEventLists() : 200);
    w.MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  }
}

void Detach(RunWindowShowEngine& w, const CueKind& kind) {
  const int row = w.Playlist->ListIndex();
  if (row < 0) return;
  const LoadedSongFollows follows(w, row);
  // The FX cell is only a mark stored with the row; the indicator is drawn
  // from the three file columns.
  w.Playlist->SetCell(row, PlaylistRow::FX, QString());
  w.Playlist->SetCell(row, kind.column, QString());
  w.EmptyLoadedCueSequence(kind.column);
  w.KeepRowChange(row);
}

CueKind LightShowKind(RunWindowShowEngine& w) {
  return {"LightShowFolder",     FileTypes::pLightshow.Name,     PlaylistRow::LightshowFilename,
          w.LightShowSequence,   &Main::AddLightshowMenuState,   &Main::DeleteLightshowMenuState,
          CueFileKind::LightShow,
          [](RunWindowShowEngine& w, const CueFileRows& rows) { w.LightShowSequence->Assign(rows.lights); }, true};
}

CueKind MIDISequenceKind(RunWindowShowEngine& w) {
  return {"MIDISequencesFolder", FileTypes::pMIDISequence.Name,  PlaylistRow::MIDIEventsFilename,
          w.MIDIEventSequence,   &Main::AddMIDIEventsMenuState,  &Main::DeleteMIDIEventsMenuState,
          CueFileKind::MIDIEvents,
          [](RunWindowShowEngine& w, const CueFileRows& rows) { w.MIDIEventSequence->Assign(rows.midiEvents); }, true};
}

CueKind HotkeySequenceKind(RunWindowShowEngine& w) {
  // Hotkey cues are stepped by the loop the other lists already run.
  return {"HotkeySequencesFolder", FileTypes::pHotkeySequence.Name, PlaylistRow::HotkeyEventsFilename,
          w.HotkeySequence,        &Main::AddHotkeysMenuState,      &Main::DeleteHotkeysMenuState,
          CueFileKind::Hotkeys,
          [](RunWindowShowEngine& w, const CueFileRows& rows) { w.HotkeySequence->Assign(rows.hotkeys); }, false};
}

}  // namespace

void RunWindowShowEngine::AddLightShow() { AddLightShowToRow(Playlist->ListIndex(), true); }
void RunWindowShowEngine::AddMIDIEvents() { AddMIDIEventsToRow(Playlist->ListIndex(), true); }
void RunWindowShowEngine::AddHotkeys() { AddHotkeysToRow(Playlist->ListIndex(), true); }

void RunWindowShowEngine::AddLightShowToRow(int row, bool rowIsLoadedSong) {
  Attach(*this, LightShowKind(*this), row, rowIsLoadedSong);
}
void RunWindowShowEngine::AddMIDIEventsToRow(int row, bool rowIsLoadedSong) {
  Attach(*this, MIDISequenceKind(*this), row, rowIsLoadedSong);
}
void RunWindowShowEngine::AddHotkeysToRow(int row, bool rowIsLoadedSong) {
  Attach(*this, HotkeySequenceKind(*this), row, rowIsLoadedSong);
}

void RunWindowShowEngine::EmptyLoadedCueSequence(int column) { LoadedCueLists.EmptyLoadedCueSequence(column); }
void RunWindowShowEngine::LoadedSongRowEdited(int row) { LoadedCueLists.LoadedSongRowEdited(row); }
void RunWindowShowEngine::KeepRowChange(int row) { LoadedCueLists.KeepRowChange(row); }

void CueListFillingWiring::OfferCueMenus(CueFileKind fileKind, bool attached) {
  for (const CueKind& kind : {LightShowKind(w), MIDISequenceKind(w), HotkeySequenceKind(w)})
    if (kind.fileKind == fileKind) SetFlags(kind.addFlag, kind.deleteFlag, attached);
}

int CueListFillingWiring::LibraryView() const { return w.PlayListLibraryList->ListIndex(); }
void CueListFillingWiring::SaveRowToDatabase(int row) { DatabaseModule::SaveSongToDatabase(row); }
void CueListFillingWiring::MarkPlaylistToBeSaved() { w.MarkToBeSaved(); }

void RunWindowShowEngine::ClearLightShow() { Detach(*this, LightShowKind(*this)); }
void RunWindowShowEngine::ClearMIDIEvents() { Detach(*this, MIDISequenceKind(*this)); }
void RunWindowShowEngine::ClearHotkey() { Detach(*this, HotkeySequenceKind(*this)); }

// Every call opens a new editor on the selected song.
void RunWindowShowEngine::BuildLightshow() {
  Self().WindowIsActive = false;
  Window1::Open(EditorEntry::SelectedSong(Self()), EditorEntry::Commands(Self()));
}

void RunWindowShowEngine::BuildMIDI() {
  Self().WindowIsActive = false;
  MIDIEventEdit::Open(EditorEntry::SelectedSong(Self()), EditorEntry::Commands(Self()));
}

void RunWindowShowEngine::BuildHotkeys() {
  Self().WindowIsActive = false;
  HotkeyEventEdit::Open(EditorEntry::SelectedSong(Self()), EditorEntry::Commands(Self()));
}
