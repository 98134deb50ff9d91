/*
 * Builds what the main window hands to an editor: a snapshot of one playlist row's song, and
 * shared objects that forward the editor's requests. Those objects watch the main window through a
 * QPointer, since an editor may outlive it, and test it before each use. Through them an editor
 * stops the main timers and later has the show loop resumed at the pace that fits the show at that
 * moment.
 */
#include "ui/mainwindow/EditorEntry.h"

#include <QPointer>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/ui/WindowUtilities.h"
#include "app/util/MediaFacts.h"
#include "app/util/SystemFacts.h"
#include "lighting/ui/DeviceEditor.h"
#include "lighting/ui/LightShowEditor.h"
#include "lyrics/ui/EditorLyrics.h"
#include "midievents/ui/MIDITracks.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "ui/mainwindow/RunWindow.h"

namespace EditorEntry {

namespace {

// The show loop back at the pace the show needs (200 ms while no show runs);
// `volumeCheck`: the system volume check goes on too, where there is one.
void ResumeShowLoop(RunWindow& main, bool volumeCheck) {
  if (main.MainEventLoop) {
    // The period is worked out anew at each resume, so a show that started or ended in the
    // meantime gets the right pace.
    main.MainEventLoop->SetPeriod(main.ShowIsRunning ? main.GetEventCheckingPeriodBasedonEventLists() : 200);
    main.MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  }
  // The lyrics editor's commands ask for the volume check to resume; the device editor's host does
  // not.
  if (volumeCheck && GlobalMethods::SystemVolumeIsObtainable && main.SystemVolumeCheck) {
    main.SystemVolumeCheck->SetPeriod(500);
    main.SystemVolumeCheck->SetMode(platform::Timer::ModeMultiple);
  }
}

class MainWindowDeviceHost final : public DeviceEditorHost {
 public:
  explicit MainWindowDeviceHost(RunWindow& main) : main_(&main) {}

  void StopMainTimers() override {
    if (main_) GlobalMethods::SwitchMainTimersOff();
  }
  // The light sender waits for the main window to switch it on.
  void ResumeShowLoop() override {
    // The qualified name is needed: inside the class, plain ResumeShowLoop means this method and
    // hides the free function.
    if (main_) EditorEntry::ResumeShowLoop(*main_, false);
  }
  // Only while a light-show editor is open (its close stops the rebuilds).
  void DeviceFileSaved() override {
    if (App() && App()->LightshowBuilderWindowOpen && GlobalMethods::LightshowEditor)
      GlobalMethods::LightshowEditor->BuildDeviceMenus();
  }

 private:
  QPointer<RunWindow> main_;
};

class MainWindowCommands final : public LyricEditorCommands {
 public:
  explicit MainWindowCommands(RunWindow& main) : main_(&main) {}

  bool MainWindowCommand(const QString& name, int index) override {
    // Once the main window has gone the command counts as not handled.
    return main_ && main_->HandleMenuCommand(name, index);
  }
  void OpenMIDITrackTool() override { MIDITracks::Open(); }
  void NewDeviceFile(int editorWidth) override { DeviceEditor::NewDeviceFile(editorWidth, Host()); }
  void OpenDeviceFile(int editorWidth) override { DeviceEditor::OpenDeviceFile(editorWidth, Host()); }
  void StopMainTimers() override {
    if (main_) GlobalMethods::SwitchMainTimersOff();
  }
  void ResumeShowLoop() override {
    if (main_) EditorEntry::ResumeShowLoop(*main_, true);
  }
  void AddToWindowMenu(QWidget* window) override { GlobalMethods::AddToWindowMenu(window); }
  void RemoveFromWindowMenu(QWidget* window) override { GlobalMethods::RemoveFromWindowMenu(window); }
  // The selection may have moved while the editor was open, so the outcome is passed on only if
  // the selected row's title still matches. Case is ignored: "My Song" matches "my song".
  // Otherwise the outcome is dropped.
  void LyricEditorClosed(const QString& songTitle, LyricEditorFile::Outcome outcome) override {
    if (!main_ || !main_->Playlist) return;
    // Only while the main window still shows that song.
    const timeline::EditorSong shown = SongOfRow(*main_->Playlist, main_->Playlist->ListIndex());
    if (shown.rowSelected && shown.title.compare(songTitle, Qt::CaseInsensitive) == 0)
      main_->LyricEditorClosed(outcome);
  }

 private:
  // Makes a new host for each call, or an empty pointer once the main window has gone.
  std::shared_ptr<DeviceEditorHost> Host() const {
    return main_ ? DeviceHost(*main_) : std::shared_ptr<DeviceEditorHost>();
  }
  QPointer<RunWindow> main_;
};

}  // namespace

timeline::EditorSong SongOfRow(const platform::ListBox& playlist, int row) {
  timeline::EditorSong song;
  song.lyrics = EditorLyrics::Shared();
  // ListIndex() may name no row; the song then goes back with rowSelected unset and only its
  // lyrics filled in.
  if (row < 0 || row >= playlist.ListCount()) return song;
  song.rowSelected = true;
  song.title = playlist.Cell(row, PlaylistRow::Song);
  song.file = ResolveSavedFileReference(playlist.Cell(row, PlaylistRow::SongFilename), false);
  // Judged by the resolved file, so it must follow the line above.
  song.isMIDI = GlobalMethods::IsLibraryFileMIDI(song.file);
  song.midiChannelVolumes = playlist.Cell(row, PlaylistRow::MIDIChannelVolumes);
  return song;
}

timeline::EditorSong SelectedSong(const RunWindow& main) {
  return main.Playlist ? SongOfRow(*main.Playlist, main.Playlist->ListIndex()) : timeline::EditorSong();
}

// Each call makes a separate object that lives as long as its holders keep it; holding it does not
// keep the main window alive.
std::shared_ptr<LyricEditorCommands> Commands(RunWindow& main) { return std::make_shared<MainWindowCommands>(main); }

std::shared_ptr<DeviceEditorHost> DeviceHost(RunWindow& main) { return std::make_shared<MainWindowDeviceHost>(main); }

}  // namespace EditorEntry
