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
#include "engine/Tuner.h"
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
  const bool on = PlayTunerButton->Value();
  PlayTunerButton->SetHelpTag(on ? QStringLiteral("Stop Tuner") : QStringLiteral("Play Tuner"));
  TunerTone.ButtonTurned(on);
}

// The tone ends by itself; the button keeps its state until the next press.
void RunWindowShowEngine::TunerTimer_Action() { StopTuner(); }

void RunWindowShowEngine::PlayTuner() { TunerTone.PlayTone(); }
void RunWindowShowEngine::StopTuner() { TunerTone.StopTone(); }

void TunerWiring::SoundNote(int instrument, int pitch, int velocity) {
  if (velocity > 0) w.NotePlayer1->Instrument = instrument;
  // In a show the synthesizer is not made (its sound font read) here.
  if (w.ShowIsRunning)
    w.NotePlayer1->PlayNoteWithoutWaiting(pitch, velocity);
  else
    w.NotePlayer1->PlayNote(pitch, velocity);
}

void TunerWiring::SetToneLimit(int milliseconds) {
  if (milliseconds <= 0) {
    w.TunerTimer->SetMode(platform::Timer::ModeOff);
    return;
  }
  w.TunerTimer->SetPeriod(milliseconds);
  w.TunerTimer->SetMode(platform::Timer::ModeSingle);
}

void TunerWiring::HoldForTone() {
  w.TransportPanel.HoldForTone();
  w.Playlist->setEnabled(false);
  w.GlobalTuning->setEnabled(false);
  w.VolumeSliderButton->setEnabled(false);
  w.TunerSliderButton->setEnabled(false);
  ApplyMenuStates(HeaderReadouts::TunerPhase::ToneStarts, {});
}

void TunerWiring::ReleaseFromTone() {
  // The transport as the show stands now: it may have started or stopped
  // while the tone held it.
  w.TransportPanel.EndToneHold();
  if (w.Playlist->ListCount() > 0) w.EnableTransport();
  w.GlobalTuning->setEnabled(true);
  w.Playlist->setEnabled(true);
  const bool selected = w.Playlist->ListIndex() != -1;
  // The sliders show the song being worked on: the playing row during a
  // show (a slider set to the selected row's values would write them there).
  if (selected) static_cast<RunWindow&>(w).SetupSliders();
  w.TunerSliderButton->setEnabled(selected);
  w.VolumeSliderButton->setEnabled(selected);
  ApplyMenuStates(HeaderReadouts::TunerPhase::ToneEnds, MenuInputsOf(*w.Playlist, w.WindowNeedsSaving));
  w.Playlist->setFocus();
}

// --- the tuning loop --------------------------------------------------------------

void RunWindowShowEngine::TunerOptionsButton_Action() {
  QMenu menu;
  for (const QString& item : Tuner::MenuItems(TuningLoopPlaying)) menu.addAction(item);
  const QAction* chosen = platform::ContextualMenu::Exec(menu, QCursor::pos());
  const std::optional<Tuner::Item> item = chosen ? Tuner::ItemOf(chosen->text()) : std::nullopt;
  if (!item) return;
  switch (*item) {
    case Tuner::Item::SetLeftLocator: Loaded.SetLeftLocator(WaveformPlayer1->Position()); break;
    case Tuner::Item::SetRightLocator: Loaded.SetRightLocator(WaveformPlayer1->Position()); break;
    case Tuner::Item::GoToLeftLocator: WaveformPlayer1->SetPosition(TuningLoopLeftPosition); return;
    case Tuner::Item::GoToRightLocator: WaveformPlayer1->SetPosition(TuningLoopRightPosition); return;
    case Tuner::Item::PlayOrStopLoop: PlayTuningLoop(); return;
  }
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
  const LoadedSong::Span span = Loaded.LoopSpan();
  WaveformPlayer1->SetSelectionStart(span.start);
  WaveformPlayer1->SetPosition(1000000.0);
  MovieLength = WaveformPlayer1->Position();
  WaveformPlayer1->SetPosition(0);
  WaveformPlayer1->SetSelectionLength(span.length);
  WaveformPlayer1->Looping = true;
  WaveformPlayer1->SetPlaySelectionOnly(true);
  WaveformPlayer1->PlayMovie();
  Show.Start(StartReason::TuningLoop);
  return true;
}

void RunWindowShowEngine::PlayTuningLoop() {
  switch (Tuner::LoopCommand(TuningLoopPlaying, ShowIsRunning)) {
    case Tuner::LoopStep::Start: StartTuningLoop(); return;
    case Tuner::LoopStep::Nothing: return;
    case Tuner::LoopStep::Stop: break;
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
