// The tuner's tools: the reference tone and its 30-second limit, the tuning
// loop with its two locators, and the song volume and tuning pop-ups.
#include <QCursor>
#include <QMenu>
#include <QSlider>
#include <memory>
#include <utility>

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
  if (const std::optional<Tuner::Item> item = chosen ? Tuner::ItemOf(chosen->text()) : std::nullopt)
    TuningLoopRun.Chosen(*item);
}

bool RunWindowShowEngine::StartTuningLoop() { return TuningLoopRun.Start(); }

void RunWindowShowEngine::PlayTuningLoop() { TuningLoopRun.Command(); }

int TuningLoopWiring::SelectedRow() const { return w.Playlist->ListIndex(); }

QString TuningLoopWiring::TitleOf(int row) const { return w.Playlist->Cell(row, PlaylistRow::Song); }

TuningLoop::Host::Opened TuningLoopWiring::ReadySongOf(int row) {
  std::shared_ptr<TuningLoop::Movie> movie = w.IdleFeed.ReadyForLoad(row);
  if (movie) return {std::move(movie), QString()};
  // Named for the alert by the reference alone: no search for a lost file, no question.
  const platform::FolderItem file = ResolveSavedFileReference(w.Playlist->Cell(row, PlaylistRow::SongFilename), false);
  return {nullptr, file ? file.Name() : QString()};
}

void TuningLoopWiring::Alert(const QString& bigText, const QString& smallText) { ShowAlert(bigText, smallText); }

void TuningLoopWiring::PutIntoSongPlayer(const std::shared_ptr<TuningLoop::Movie>& movie) {
  w.WaveformPlayer1->SetMovie(nullptr);
  w.WaveformPlayer1->SetMovie(movie);
}

void TuningLoopWiring::ClearLyrics() { static_cast<RunWindow&>(w).ClearLyricDisplays(); }

void TuningLoopWiring::DrawHeader() { w.HeaderControlsBackground->update(); }

void TuningLoopWiring::HoldControls() {
  w.TransportPanel.HoldForTuner();
  w.Playlist->setEnabled(false);
  ApplyMenuStates(HeaderReadouts::TunerPhase::LoopStarts, {});
  w.ActionButton->setEnabled(false);
  w.AddPlayListButton->setEnabled(false);
}

void TuningLoopWiring::ReleaseControls() {
  w.TransportPanel.EnableKeepingFlag();
  ApplyMenuStates(HeaderReadouts::TunerPhase::LoopEnds, MenuInputsOf(*w.Playlist, w.WindowNeedsSaving));
  w.ActionButton->setEnabled(true);
  w.AddPlayListButton->setEnabled(true);
}

void TuningLoopWiring::SelectFrom(double seconds) { w.WaveformPlayer1->SetSelectionStart(seconds); }

double TuningLoopWiring::MeasureLength() {
  w.WaveformPlayer1->SetPosition(1000000.0);
  const double length = w.WaveformPlayer1->Position();
  w.WaveformPlayer1->SetPosition(0);
  return length;
}

void TuningLoopWiring::PlaySelection(double length) {
  w.WaveformPlayer1->SetSelectionLength(length);
  w.WaveformPlayer1->Looping = true;
  w.WaveformPlayer1->SetPlaySelectionOnly(true);
  w.WaveformPlayer1->PlayMovie();
}

void TuningLoopWiring::EndSelectionPlay() {
  MIDIPlayer::StopPlaying = true;
  w.WaveformPlayer1->SetPlaySelectionOnly(false);
}

double TuningLoopWiring::PlayerPosition() const { return w.WaveformPlayer1->Position(); }

void TuningLoopWiring::MovePlayerTo(double seconds) { w.WaveformPlayer1->SetPosition(seconds); }

// --- the song volume and tuning pop-ups ------------------------------------------

void RunWindowShowEngine::VolumeSliderButton_Open() { VolumeSliderButton->SetBackdrop(QPixmap()); }

void RunWindowShowEngine::TunerSliderButton_Open() { TunerSliderButton->SetBackdrop(QPixmap()); }

void RunWindowShowEngine::VolumeSliderButton_Action() { ShowPopupOver(Self().VolumeControlWindow, VolumeSliderButton); }

void RunWindowShowEngine::TunerSliderButton_Action() { ShowPopupOver(Self().TuningControlWindow, TunerSliderButton); }
