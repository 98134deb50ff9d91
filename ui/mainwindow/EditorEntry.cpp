#include "ui/mainwindow/EditorEntry.h"

#include <QPointer>

#include "app/GlobalState.h"
#include "app/util/MediaFacts.h"
#include "app/util/SystemFacts.h"
#include "lighting/ui/DeviceEditor.h"
#include "lyrics/ui/EditorLyrics.h"
#include "midievents/ui/MIDITracks.h"
#include "platform/ListBox.h"
#include "platform/Timer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "ui/mainwindow/RunWindow.h"

namespace EditorEntry {

namespace {

class MainWindowCommands final : public LyricEditorCommands {
 public:
  explicit MainWindowCommands(RunWindow& main) : main_(&main) {}

  bool MainWindowCommand(const QString& name, int index) override {
    return main_ && main_->HandleMenuCommand(name, index);
  }
  void OpenMIDITrackTool() override { MIDITracks::Open(); }
  void NewDeviceFile(int editorWidth) override { DeviceEditor::NewDeviceFile(editorWidth); }
  void OpenDeviceFile(int editorWidth) override { DeviceEditor::OpenDeviceFile(editorWidth); }
  void ResumeShowLoop() override {
    if (!main_) return;
    if (main_->MainEventLoop) {
      main_->MainEventLoop->SetPeriod(main_->ShowIsRunning ? main_->GetEventCheckingPeriodBasedonEventLists() : 200);
      main_->MainEventLoop->SetMode(platform::Timer::ModeMultiple);
    }
    if (GlobalMethods::SystemVolumeIsObtainable && main_->SystemVolumeCheck) {
      main_->SystemVolumeCheck->SetPeriod(500);
      main_->SystemVolumeCheck->SetMode(platform::Timer::ModeMultiple);
    }
  }
  void LyricEditorClosed(const QString& songTitle, LyricEditorFile::Outcome outcome) override {
    if (!main_ || !main_->Playlist) return;
    // Only while the main window still shows that song.
    const timeline::EditorSong shown = SongOfRow(*main_->Playlist, main_->Playlist->ListIndex());
    if (shown.rowSelected && shown.title.compare(songTitle, Qt::CaseInsensitive) == 0)
      main_->LyricEditorClosed(outcome);
  }

 private:
  QPointer<RunWindow> main_;
};

}  // namespace

timeline::EditorSong SongOfRow(const platform::ListBox& playlist, int row) {
  timeline::EditorSong song;
  song.lyrics = EditorLyrics::Shared();
  if (row < 0 || row >= playlist.ListCount()) return song;
  song.rowSelected = true;
  song.title = playlist.Cell(row, PlaylistRow::Song);
  song.file = ResolveSavedFileReference(playlist.Cell(row, PlaylistRow::SongFilename), false);
  song.isMIDI = GlobalMethods::IsLibraryFileMIDI(song.file);
  song.midiChannelVolumes = playlist.Cell(row, PlaylistRow::MIDIChannelVolumes);
  return song;
}

timeline::EditorSong SelectedSong(const RunWindow& main) {
  return main.Playlist ? SongOfRow(*main.Playlist, main.Playlist->ListIndex()) : timeline::EditorSong();
}

std::shared_ptr<LyricEditorCommands> Commands(RunWindow& main) { return std::make_shared<MainWindowCommands>(main); }

}  // namespace EditorEntry
