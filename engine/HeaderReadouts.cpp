#include "engine/HeaderReadouts.h"

#include <cmath>

#include "app/Main.h"
#include "app/util/TextRoutines.h"
#include "platform/NumberText.h"
#include "playlist/PlaylistRow.h"

namespace HeaderReadouts {

QString HeaderTitle(const QString& title) { return title.left(32); }

QString PadToThree(const QString& text) {
  QString padded = text;
  for (int added = 0; added < 2 && padded.size() < 3; ++added) padded.prepend(QLatin1Char(' '));
  return padded;
}

QString VolumeReadout(int sliderValue) { return PadToThree(QString::number(sliderValue)); }

QString TuningReadout(int sliderValue) { return PadToThree(PlaylistRow::FormatTuning(sliderValue)); }

ReadoutPlaces ReadoutPositions(bool narrowHeader) {
  if (narrowHeader) return {QPoint(432, 101), QPoint(608, 101)};
  return {QPoint(847, 19), QPoint(1023, 19)};
}

std::vector<HeaderText> HeaderTexts(const HeaderInputs& in) {
  std::vector<HeaderText> texts;
  if (in.playlistRows > 0) {
    texts.push_back({HeaderTitle(in.title), QPoint(25, 57), 36, kHeaderInk, kTitleWrapWidth});
    const QString left = in.playerHasMovie ? GlobalMethods::TimeCode(in.leftLocator) : QString();
    const QString right = in.playerHasMovie ? GlobalMethods::TimeCode(in.rightLocator) : QString();
    texts.push_back({left, QPoint(523, 23), 12, kHeaderInk, 0});
    texts.push_back({right, QPoint(677, 23), 12, kHeaderInk, 0});
    if (in.playerHasMovie) texts.push_back({in.timeText, QPoint(520, 57), 36, kHeaderInk, 0});
  }
  const ReadoutPlaces places = ReadoutPositions(in.narrowHeader);
  const auto readout = [&texts](const QString& text, QPoint at) {
    texts.push_back({text, at, 13, kReadoutShadow, 0});
    texts.push_back({text, at + QPoint(0, 1), 13, kReadoutInk, 0});
  };
  readout(VolumeReadout(in.volume), places.volume);
  readout(TuningReadout(in.tuning), places.tuning);
  return texts;
}

QRect TimeReadoutRect() { return QRect(520, 27, 244, 57); }

bool HitsTimeReadout(int x, int y) { return x > 516 && x < 762 && y > 27 && y < 61; }

int SliderValueForSystemVolume(bool muted, double volume) {
  if (muted) return 0;
  if (!std::isfinite(volume)) return 0;
  return static_cast<int>(std::floor(volume * 100.0 + 1e-9));
}

double SystemVolumeForSliderValue(int sliderValue) { return sliderValue / 100.0; }

double TunedRate(int songTuning, int globalTuning) {
  return (1.0 + songTuning * 0.003) + globalTuning * 0.003;
}

int TuningRow(bool showIsRunning, int indexOfPlayingSong, int selectedRow, int rowCount) {
  const int row = showIsRunning ? indexOfPlayingSong : selectedRow;
  return (row >= 0 && row < rowCount) ? row : -1;
}

Locators SetLeftLocator(Locators current, double position, double movieLength) {
  current.left = position;
  if (current.right < current.left) current.right = movieLength;
  return current;
}

Locators SetRightLocator(Locators current, double position) {
  current.right = position;
  if (current.right < current.left) current.left = 0.0;
  return current;
}

QStringList TuningLoopMenuItems(bool tuningLoopPlaying) {
  return {QStringLiteral("Set Left Locator"), QStringLiteral("Set Right Locator"),
          QStringLiteral("Go to Left Locator"), QStringLiteral("Go to Right Locator"),
          tuningLoopPlaying ? QStringLiteral("Stop Tuning Loop") : QStringLiteral("Play Tuning Loop")};
}

void ApplyTunerMenuStates(Main& app, TunerPhase phase, const TunerMenuInputs& in) {
  const bool starts = phase == TunerPhase::ToneStarts || phase == TunerPhase::LoopStarts;
  // The commands that only wait for the tone or the loop to end.
  for (bool Main::*state :
       {&Main::AddToPlaylistMenuState, &Main::FileSavePlaylistAsMenuState, &Main::NewMenuState,
        &Main::OpenPlaylistMenuState, &Main::OpenRecentMenuState, &Main::SupressMidiTracksMenuState,
        &Main::NewDeviceFileMenuState, &Main::OpenDeviceFileMenuState, &Main::OpenConfigurationMenuState,
        &Main::SaveConfigurationMenuState, &Main::LaunchMIDIControlPanelMenuState, &Main::SendAllNotesOffMenuState,
        &Main::ResetMIDIDevicesMenuState, &Main::EditPreferencesMenuState, &Main::AppleAboutMenuState,
        &Main::QuorvaneHelpMenuState, &Main::HelpMirrodelMenuState, &Main::UpdateCheckMenuState})
    app.*state = !starts;

  if (starts) {
    for (bool Main::*state :
         {&Main::RemoveFromPlaylistMenuState, &Main::EditLyricsMenuState, &Main::AddLightshowMenuState,
          &Main::DeleteLightshowMenuState, &Main::BuildLightshowMenuState, &Main::AddMIDIEventsMenuState,
          &Main::DeleteMIDIEventsMenuState, &Main::BuildMIDIEventsMenuState, &Main::AddHotkeysMenuState,
          &Main::DeleteHotkeysMenuState, &Main::BuildHotkeysMenuState})
      app.*state = false;
    if (phase == TunerPhase::ToneStarts) {
      app.FullScreenMenuState = false;
    } else {
      app.FileSaveMenuState = false;
      app.OpenRecentArrayMenuState = false;
    }
    return;
  }

  app.FileSaveMenuState = in.windowNeedsSaving;
  app.OpenRecentArrayMenuState = true;
  const bool lights = !in.lightshowCell.isEmpty();
  const bool midi = !in.midiEventsCell.isEmpty();
  const bool hotkeys = !in.hotkeysCell.isEmpty();
  if (phase == TunerPhase::ToneEnds) {
    const bool row = in.rowSelected;
    app.FullScreenMenuState = true;
    app.RemoveFromPlaylistMenuState = row;
    app.EditLyricsMenuState = row;
    app.AddLightshowMenuState = row && !lights;
    app.DeleteLightshowMenuState = row && lights;
    app.BuildLightshowMenuState = row;
    if (row) {
      app.AddMIDIEventsMenuState = !midi;
      app.DeleteMIDIEventsMenuState = midi;
      app.BuildMIDIEventsMenuState = true;
    }
    app.AddHotkeysMenuState = row && !hotkeys;
    app.DeleteHotkeysMenuState = row && hotkeys;
    app.BuildHotkeysMenuState = row;
    return;
  }
  // The loop's end: of each add and delete pair only the one the cell
  // selects is set; the loop's start cleared both.
  app.RemoveFromPlaylistMenuState = true;
  app.EditLyricsMenuState = true;
  app.BuildLightshowMenuState = true;
  app.BuildMIDIEventsMenuState = true;
  app.BuildHotkeysMenuState = true;
  (lights ? app.DeleteLightshowMenuState : app.AddLightshowMenuState) = true;
  (midi ? app.DeleteMIDIEventsMenuState : app.AddMIDIEventsMenuState) = true;
  (hotkeys ? app.DeleteHotkeysMenuState : app.AddHotkeysMenuState) = true;
}

QPoint PopupOrigin(QPoint windowOrigin, QRect button, QSize popup) {
  const int top = windowOrigin.y() + button.top() - popup.height();
  const double left = (windowOrigin.x() + button.left()) + button.width() / 2.0 - popup.width() / 2.0;
  return QPoint(static_cast<int>(left), top);
}

GlobalTuningChange GlobalTuningChangeOf(const GlobalTuningInputs& in) {
  GlobalTuningChange change;
  // The song that sounds: during a show the selection is already the next song.
  const int row = TuningRow(in.showIsRunning, in.playingRow, in.selectedRow, in.rowCount);
  if (in.playerHasMovie && row != -1) {
    change.setRate = true;
    change.rate = TunedRate(platform::ValInt(in.tuningCellOf(row)), in.global);
  }
  change.retransposeMIDI = in.showIsRunning && in.midiDestination;
  return change;
}

HeaderInputs HeaderInputsOf(const HeaderView& view, const QString& title, double leftLocator, double rightLocator) {
  HeaderInputs in;
  in.playlistRows = view.playlistRows;
  in.playerHasMovie = view.playerHasMovie;
  in.title = title;
  in.leftLocator = leftLocator;
  in.rightLocator = rightLocator;
  if (in.playlistRows > 0 && in.playerHasMovie && view.timeText) in.timeText = view.timeText();
  in.volume = view.volume;
  in.tuning = view.tuning;
  in.narrowHeader = view.narrowHeader;
  return in;
}

}  // namespace HeaderReadouts
