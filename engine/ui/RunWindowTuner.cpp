// The tuner's tools: the reference tone and its 30-second limit, the tuning
// loop with its two locators, and the song volume and tuning pop-ups.
#include <QCursor>
#include <QMenu>
#include <QSlider>
#include <memory>

#include "app/ui/AlertWindows.h"
#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "engine/HeaderReadouts.h"
#include "engine/ui/SongVolumePopups.h"
#include "midi/MIDISongPlayerState.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/NumberText.h"
#include "platform/Timer.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/media/NotePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/controls/SuperSlider.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

int TuningPitch() { return platform::ValInt(PrefsStore::GetPrefString(QStringLiteral("TuningPitch"), QStringLiteral("69"))); }

HeaderReadouts::TunerMenuInputs MenuInputsOf(const platform::ListBox& playlist, bool windowNeedsSaving) {
  HeaderReadouts::TunerMenuInputs in;
  const int row = playlist.ListIndex();
  in.rowSelected = row != -1;
  if (in.rowSelected) {
    in.lightshowCell = playlist.Cell(row, PlaylistRow::LightshowFilename);
    in.midiEventsCell = playlist.Cell(row, PlaylistRow::MIDIEventsFilename);
    in.hotkeysCell = playlist.Cell(row, PlaylistRow::HotkeyEventsFilename);
  }
  in.windowNeedsSaving = windowNeedsSaving;
  return in;
}

void ApplyMenuStates(HeaderReadouts::TunerPhase phase, const HeaderReadouts::TunerMenuInputs& in) {
  if (Main* app = App()) HeaderReadouts::ApplyTunerMenuStates(*app, phase, in);
  MainMenu::Menu().UpdateMenus();
}

// Shows a song pop-up over its button without waiting for it: the show
// goes on underneath, and the pop-up hides itself at the next click
// elsewhere.
void ShowPopupOver(QWidget* popup, const QWidget* button) {
  if (!popup || !button || !button->parentWidget()) return;
  const QPoint windowOrigin = button->parentWidget()->mapToGlobal(QPoint(0, 0));
  popup->move(HeaderReadouts::PopupOrigin(windowOrigin, button->geometry(), popup->size()));
  popup->show();
  popup->raise();
  popup->activateWindow();
}

}  // namespace

// --- the reference tone ---------------------------------------------------------

void RunWindowShowEngine::PlayTunerButton_Action() {
  if (!PlayTunerButton->Value()) {
    PlayTunerButton->SetHelpTag(QStringLiteral("Play Tuner"));
    StopTuner();
    TunerStatus = false;
  } else {
    PlayTunerButton->SetHelpTag(QStringLiteral("Stop Tuner"));
    PlayTuner();
    TunerStatus = true;
  }
}

// The tone ends by itself; the button keeps its state until the next press.
void RunWindowShowEngine::TunerTimer_Action() { StopTuner(); }

void RunWindowShowEngine::PlayTuner() {
  if (TunerStatus) {
    StopTuner();
    return;
  }
  NotePlayer1->Instrument =
      platform::ValInt(PrefsStore::GetPrefString(QStringLiteral("TuningInstrument"), QStringLiteral("0"))) + 1;
  // The tone is the preference's note: no tuning moves it.
  // In a show the synthesizer is not made (its sound font read) here.
  if (ShowIsRunning)
    NotePlayer1->PlayNoteWithoutWaiting(TuningPitch(), 60);
  else
    NotePlayer1->PlayNote(TuningPitch(), 60);
  TunerStatus = true;

  TransportPanel.HoldForTuner();
  Playlist->setEnabled(false);
  GlobalTuning->setEnabled(false);
  VolumeSliderButton->setEnabled(false);
  TunerSliderButton->setEnabled(false);
  ApplyMenuStates(HeaderReadouts::TunerPhase::ToneStarts, {});

  TunerTimer->SetPeriod(30000);
  TunerTimer->SetMode(platform::Timer::ModeSingle);
}

void RunWindowShowEngine::StopTuner() {
  RunWindow& w = Self();
  TunerTimer->SetMode(platform::Timer::ModeOff);
  if (ShowIsRunning)
    NotePlayer1->PlayNoteWithoutWaiting(TuningPitch(), 0);
  else
    NotePlayer1->PlayNote(TuningPitch(), 0);
  TunerStatus = false;

  if (Playlist->ListCount() > 0) EnableTransport();
  GlobalTuning->setEnabled(true);
  Playlist->setEnabled(true);
  const int row = Playlist->ListIndex();
  if (row == -1) {
    TunerSliderButton->setEnabled(false);
    VolumeSliderButton->setEnabled(false);
  } else {
    // The sliders show the song being worked on: the playing row during a
    // show (a slider set to the selected row's values would write them there).
    w.SetupSliders();
    TunerSliderButton->setEnabled(true);
    VolumeSliderButton->setEnabled(true);
  }
  ApplyMenuStates(HeaderReadouts::TunerPhase::ToneEnds, MenuInputsOf(*Playlist, WindowNeedsSaving));
  Playlist->setFocus();
}

// --- the tuning loop --------------------------------------------------------------

void RunWindowShowEngine::TunerOptionsButton_Action() {
  QMenu menu;
  for (const QString& item : HeaderReadouts::TuningLoopMenuItems(TuningLoopPlaying)) menu.addAction(item);
  const QAction* chosen = platform::ContextualMenu::Exec(menu, QCursor::pos());
  if (!chosen) return;
  const QString item = chosen->text();
  const HeaderReadouts::Locators now{TuningLoopLeftPosition, TuningLoopRightPosition};
  HeaderReadouts::Locators moved = now;
  if (item == QLatin1String("Set Left Locator")) {
    moved = HeaderReadouts::SetLeftLocator(now, WaveformPlayer1->Position(), MovieLength);
  } else if (item == QLatin1String("Set Right Locator")) {
    moved = HeaderReadouts::SetRightLocator(now, WaveformPlayer1->Position());
  } else if (item == QLatin1String("Go to Left Locator")) {
    WaveformPlayer1->SetPosition(TuningLoopLeftPosition);
    return;
  } else if (item == QLatin1String("Go to Right Locator")) {
    WaveformPlayer1->SetPosition(TuningLoopRightPosition);
    return;
  } else {
    PlayTuningLoop();
    return;
  }
  TuningLoopLeftPosition = moved.left;
  TuningLoopRightPosition = moved.right;
  HeaderControlsBackground->update();
}

bool RunWindowShowEngine::StartTuningLoop() {
  RunWindow& w = Self();
  const int row = Playlist->ListIndex();
  if (row == -1) {
    ShowAlert(QStringLiteral("Could not play the tuning loop."),
              QStringLiteral("Select the song to tune against in the playlist first."));
    return false;
  }
  // Only the reference itself: no search for a lost file, no question.
  const platform::FolderItem file = ResolveSavedFileReference(Playlist->Cell(row, PlaylistRow::SongFilename), false);
  const std::shared_ptr<platform::media::Movie> movie =
      file ? platform::media::Movie::Open(file.Path()) : nullptr;
  if (!movie) {
    const QString name = file ? file.Name() : Playlist->Cell(row, PlaylistRow::Song);
    ShowAlert(QStringLiteral("Could not open the file ") + name + QStringLiteral("."),
              QStringLiteral("The file is either damaged, missing, or of the wrong format."));
    return false;
  }

  Show.SetTuningLoopPlays(true);
  movie->TimeScale = 1000;
  WaveformPlayer1->SetMovie(nullptr);
  WaveformPlayer1->SetMovie(movie);
  w.ClearLyricDisplays();
  MostRecentSongTitle = Playlist->Cell(row, PlaylistRow::Song);
  HeaderControlsBackground->update();

  TransportPanel.HoldForTuner();
  Playlist->setEnabled(false);
  ApplyMenuStates(HeaderReadouts::TunerPhase::LoopStarts, {});
  ActionButton->setEnabled(false);
  AddPlayListButton->setEnabled(false);

  // The locators as they stand: equal ones give an empty selection.
  WaveformPlayer1->SetSelectionStart(TuningLoopLeftPosition);
  const double length = TuningLoopRightPosition - TuningLoopLeftPosition;
  WaveformPlayer1->SetPosition(1000000.0);
  MovieLength = WaveformPlayer1->Position();
  WaveformPlayer1->SetPosition(0);
  WaveformPlayer1->SetSelectionLength(length);
  WaveformPlayer1->Looping = true;
  WaveformPlayer1->SetPlaySelectionOnly(true);
  WaveformPlayer1->PlayMovie();
  Show.Start(StartReason::TuningLoop);
  return true;
}

void RunWindowShowEngine::PlayTuningLoop() {
  if (!TuningLoopPlaying) {
    // A song being performed is not cut off for the loop.
    if (!ShowIsRunning) StartTuningLoop();
    return;
  }
  Show.SetTuningLoopPlays(false);
  MIDIPlayer::StopPlaying = true;
  WaveformPlayer1->SetPlaySelectionOnly(false);
  Show.Stop(StopReason::Tuner);
  // The transport as it was before the loop, the tuner's menus.
  TransportPanel.EnableKeepingFlag();
  if (Main* app = App()) HeaderReadouts::ApplyTunerMenuStates(*app, HeaderReadouts::TunerPhase::LoopEnds,
                                                              MenuInputsOf(*Playlist, WindowNeedsSaving));
  MainMenu::Menu().UpdateMenus();
  ActionButton->setEnabled(true);
  AddPlayListButton->setEnabled(true);
}

// --- the song volume and tuning pop-ups ------------------------------------------

void RunWindowShowEngine::VolumeSliderButton_Open() { VolumeSliderButton->SetBackdrop(QPixmap()); }

void RunWindowShowEngine::TunerSliderButton_Open() { TunerSliderButton->SetBackdrop(QPixmap()); }

void RunWindowShowEngine::VolumeSliderButton_Action() { ShowPopupOver(Self().VolumeControlWindow, VolumeSliderButton); }

void RunWindowShowEngine::TunerSliderButton_Action() { ShowPopupOver(Self().TuningControlWindow, TunerSliderButton); }
