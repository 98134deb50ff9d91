// The main window's idle state: which menu commands and song controls may be
// used while no song is being performed.
#include <QSlider>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "engine/HeaderReadouts.h"
#include "engine/ui/SongVolumePopups.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/NumberText.h"
#include "playlist/PlaylistRow.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"
#include "ui/mainwindow/ShellRules.h"

namespace ShellRules {

Attachment AttachmentRule(bool selected, const QString& cueCell) {
  if (!selected) return {};
  // Any text counts as attached, even a blank or a file that is gone.
  const bool attached = !cueCell.isEmpty();
  // Adding and removing exclude each other, while building is open to any selected song. An empty
  // cell gives {true, false, true}, a cell with a file name {false, true, true}.
  return {!attached, attached, true};
}

// Sets flags in the application object and touches no menu item itself; the caller has to update
// the menus afterwards. Commands that act on a song depend on the selection, the others get a
// fixed value.
void ApplyIdleMenuStates(Main& app, const MenuInputs& in) {
  const bool selected = in.selectedRow != -1;

  app.FileMenuMenuState = true;
  app.OpenRecentMenuState = true;
  app.OpenPlaylistMenuState = true;
  app.QuitMenuState = true;
  app.NewMenuState = true;
  app.FileSavePlaylistAsMenuState = true;
  app.PrintPlayListMenuState = true;
  // Follows the unsaved changes alone, whether or not a song is selected.
  app.FileSaveMenuState = in.windowNeedsSaving;

  app.EditMenuMenuState = true;
  app.PreferencesMenuState = true;
  app.EditPreferencesMenuState = true;

  app.AudioMenuMenuState = true;
  app.AddToPlaylistMenuState = true;
  app.AddFolderToPlaylistMenuState = true;
  app.SaveDefaultMenuState = true;
  app.SupressMidiTracksMenuState = true;
  app.RemoveFromPlaylistMenuState = selected;
  app.GetInfoMenuState = selected;

  app.MIDIMenuState = true;
  app.LaunchMIDIControlPanelMenuState = true;
  app.SendAllNotesOffMenuState = true;
  app.ResetMIDIDevicesMenuState = true;
  const Attachment midi = AttachmentRule(selected, in.midiEventsCell);
  app.AddMIDIEventsMenuState = midi.add;
  app.DeleteMIDIEventsMenuState = midi.remove;
  app.BuildMIDIEventsMenuState = midi.build;

  app.LyricsMenuMenuState = true;
  app.FullScreenMenuState = true;
  app.EditLyricsMenuState = selected;
  app.ImportLRCMenuState = selected;
  // The cell holds a track number as text: "3" enables the command, "0" does not.
  app.ConvertEmbeddedLyricsMenuState = selected && platform::Val(in.lyricTrackCell) > 0;

  app.LightsMenuMenuState = true;
  app.NewDeviceFileMenuState = true;
  app.OpenDeviceFileMenuState = true;
  app.OpenConfigurationMenuState = true;
  // Set to false whatever the selection, so each pass through here withdraws the command even if
  // it was enabled elsewhere.
  app.SaveConfigurationMenuState = false;
  const Attachment lights = AttachmentRule(selected, in.lightshowCell);
  app.AddLightshowMenuState = lights.add;
  app.DeleteLightshowMenuState = lights.remove;
  app.BuildLightshowMenuState = lights.build;

  app.HotkeyMenuState = true;
  const Attachment hotkeys = AttachmentRule(selected, in.hotkeysCell);
  app.AddHotkeysMenuState = hotkeys.add;
  app.DeleteHotkeysMenuState = hotkeys.remove;
  app.BuildHotkeysMenuState = hotkeys.build;

  app.HelpMenuMenuState = true;
  app.QuorvaneHelpMenuState = true;
  app.AppleAboutMenuState = true;
  app.OpenRecentArrayMenuState = true;
  app.UpdateCheckMenuState = true;
}

// Both sliders run against their values. A volume of 75 puts its slider at 100 - 75 = 25, and a
// tuning of -3 puts its slider at 3.
SliderValues SliderValuesForRow(const QString& volumeCell, const QString& tuningCell) {
  SliderValues v;
  v.volume = platform::ValInt(volumeCell);
  v.tuning = platform::ValInt(tuningCell);
  v.volumeSlider = 100 - v.volume;
  v.tuningSlider = -v.tuning;
  return v;
}

}  // namespace ShellRules

// Gathers the selected song's cells, sets the idle flags from them, then lays the exceptions over
// the result. The order matters, since each later step overrides flags an earlier one has set.
void RunWindow::ActivateAppropriateMenus() {
  Main* app = App();
  if (!app || !Playlist) return;
  ShellRules::MenuInputs in;
  in.selectedRow = Playlist->ListIndex();
  // Without a selection there is no row to read, and the cells keep their initial values.
  if (in.selectedRow != -1) {
    in.lightshowCell = Playlist->Cell(in.selectedRow, PlaylistRow::LightshowFilename);
    in.midiEventsCell = Playlist->Cell(in.selectedRow, PlaylistRow::MIDIEventsFilename);
    in.hotkeysCell = Playlist->Cell(in.selectedRow, PlaylistRow::HotkeyEventsFilename);
    in.lyricTrackCell = Playlist->Cell(in.selectedRow, PlaylistRow::TrackforLyricText);
  }
  in.windowNeedsSaving = WindowNeedsSaving;
  ShellRules::ApplyIdleMenuStates(*app, in);

  app->BuildOpenRecentMenu();
  // After the rebuild: Open Recent stays usable even with an empty list.
  app->OpenRecentMenuState = true;
  app->OpenRecentArrayMenuState = true;
  app->WindowsMenuState = true;
  // The commands the tuner's tone holds wait for its end.
  if (TunerStatus) HeaderReadouts::ApplyTunerMenuStates(*app, HeaderReadouts::TunerPhase::ToneStarts, {});
  // Comes last so that the update sees the flags with the tuner's holds already applied.
  MainMenu::Menu().UpdateMenus();
}

// Needs the buttons to exist as soon as the playlist does, because only the playlist is tested.
void RunWindow::ActivateAppropriateButtons() {
  if (!Playlist) return;
  const bool selected = Playlist->ListIndex() != -1;
  // The tuner's tone keeps the song buttons (and the transport) until it ends.
  VolumeSliderButton->setEnabled(selected && !TunerStatus);
  TunerSliderButton->setEnabled(selected && !TunerStatus);
  if (selected) SetupSliders();
  // While a show runs the engine decides about the library buttons and the transport.
  if (!ShowIsRunning) {
    ActionButton->setEnabled(true);
    AddPlayListButton->setEnabled(true);
    if (Playlist->ListCount() == 0)
      DisableTransport();
    else
      EnableTransport();
  }
}

// During a show the values come from the song being played, even if another row is selected;
// otherwise they come from the selection.
void RunWindow::SetupSliders() {
  const int row = ShowIsRunning ? IndexOfPlayingSong : Playlist->ListIndex();
  // Also catches an index beyond the end of the list: with 5 rows, only 0 to 4 pass.
  if (row == -1 || row < 0 || row >= Playlist->ListCount()) return;
  const ShellRules::SliderValues v =
      ShellRules::SliderValuesForRow(Playlist->Cell(row, PlaylistRow::Vol), Playlist->Cell(row, PlaylistRow::Tun));
  // Stored before the sliders move, so whatever reacts to a slider already finds this song's
  // values.
  LoadedSongVolume = v.volume;
  LoadedSongTuning = v.tuning;
  // Either pop-up may be absent. The two settings are drawn below in any case.
  if (VolumeControlWindow) VolumeControlWindow->Slider1->setValue(v.volumeSlider);
  if (TuningControlWindow) TuningControlWindow->Slider1->setValue(v.tuningSlider);
  DrawVolumeSetting();
  DrawTuningSetting();
}
