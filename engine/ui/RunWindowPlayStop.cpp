// The play and stop commands and the play/stop toggle of the pedal, the
// space bar and the button view: the engine's ShowCommands decides, and the
// window's steps are in ShowCommandsWiring; here are the forwards and the
// window's steps of the one stop.
#include <QDate>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/ui/WindowUtilities.h"
#include "engine/AudioEndingTimer.h"
#include "engine/SoundLooper.h"
#include "platform/PreciseWake.h"
#include "platform/Timer.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MoviePlayer.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

void RunWindowShowEngine::PlayButtonPressed() { Commands.PlayPressed(); }
void RunWindowShowEngine::StartSongAfterWait(int R, const QDate& today) { Commands.StartSong(R, today.toJulianDay()); }
void RunWindowShowEngine::DisableButtonsWhilePlaying() { Commands.DisableButtonsWhilePlaying(); }
void RunWindowShowEngine::DisableMenusWhilePlaying() { Commands.DisableMenusWhilePlaying(); }
void RunWindowShowEngine::ActivatePlayButton() { Commands.ActivatePlayButton(); }
void RunWindowShowEngine::DisableStopButton() { Commands.DisableStopButton(); }
void RunWindowShowEngine::StopButtonPressed() { Commands.StopPressed(); }
void RunWindowShowEngine::PedalPlayStopButtonPressed() { Commands.PlayStopPressed(); }
void RunWindowShowEngine::GoOnWithSelectedSong() { Commands.GoOnWithSelectedSong(); }
void RunWindowShowEngine::StartAfterStop() { Commands.StartAfterStop(); }

// --- the steps of the one stop ----------------------------------------------

void ShowWiring::FireRemainingCues(int) {
  w.FinalEventCheck();
  w.SendEndingEvents();
}

void ShowWiring::EndPlayback(const StopReport&) {
  SoundLooper& L = *w.LoopAudio;
  platform::media::MoviePlayer* song = w.WaveformPlayer1;
  platform::media::MoviePlayer* second = w.MovieLooper2;
  const double position = w.SoundingPlayer()->Position();
  // (The engine gives the sound back to the song player once this is done.)
  const bool secondSounded = w.Show.Players().SecondSounds();
  // The players' stop events below find no song to end and none to follow on
  // with (the engine has let go of the looper already).
  w.StopLoopedAudio = false;
  L.SetMode(platform::Timer::ModeOff);
  w.WaitForAudioToEnd->SetMode(platform::Timer::ModeOff);
  w.LoadNextSongTimer->SetMode(platform::Timer::ModeOff);
  song->CancelPlayAfter();
  second->CancelPlayAfter();
  // The song made ready to follow stays ready for the next Play: a double
  // press on its button goes on with it at once.
  platform::media::MoviePlayer* idle = w.IdlePlayer();
  const std::shared_ptr<platform::media::Movie> following = w.TakeFollowingMovie(idle);
  for (platform::media::MoviePlayer* player : {song, second})
    if (bool(player->Looping)) player->Looping = false;
  if (second->isPlaying()) second->StopMovie();
  if (song->isPlaying()) song->StopMovie();
  if (secondSounded) {
    // The song player takes the song back where it stands, so that Play
    // goes on with it.
    song->SetMovie(second->GetMovie());
    song->SetPosition(position);
    w.ShowSoundingPlayer(song, second);
  }
  // The player idle from now on holds the song that was to follow.
  if (following && second->GetMovie() != following)
    second->SetMovie(following);
  else if (!following && secondSounded)
    w.Idle.Forget();
}

void ShowWiring::QuietShowTimers() {
  w.MainEventLoop->SetPeriod(ShowMainLoop::kIdlePeriodMs);
  w.MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  w.RefreshTimcodeTimer->SetMode(platform::Timer::ModeOff);
  w.CueWake->Cancel();
  // No pass pulses (none plays out: the engine's stop has ended it).
  w.PlayButtonFlashing = false;
}

void ShowWiring::DrawStoppedShow(const StopReport& stop) {
  RunWindow& window = w.Self();
  platform::ListBox& playlist = *w.Playlist;
  // The song stays the current one: Play goes on with it from where it stood.
  if (stop.keepsPlace && stop.row >= 0 && playlist.ListIndex() != stop.row) {
    w.IgnorePlaylistChangeEvent = true;
    playlist.SetListIndex(stop.row);
  }
  // Play ready, stop lit, the transport offering play again.
  w.DrawPlayButton(3);
  w.DrawStopButton(1);
  w.PlayButton->setEnabled(true);
  w.FootControllerToggleStop();
  window.ActivateAppropriateButtons();
  window.ActivateAppropriateMenus();
  if (Main* app = App(); app && !w.TunerStatus && playlist.ListIndex() != -1)
    w.OfferCueFileCommands(*app, playlist.ListIndex());
  // The tuner's tone keeps the playlist until it ends.
  if (!w.TunerStatus && !playlist.isEnabled()) playlist.setEnabled(true);
  GlobalMethods::CheckEndingMenu();
  MainMenu::Menu().UpdateMenus();
  // The row loses its playing colour on the screen too.
  if (stop.row >= 0) playlist.InvalidateCell(stop.row, -1);
  window.ButtonViewCanvas1->SetButtonPlaying(-1);
  // At the end of a show the selected song is loaded and waits for the next Play.
  if (stop.reason == StopReason::End && playlist.ListIndex() != -1) {
    w.LoadSongAndWait->SetPeriod(1);
    w.LoadSongAndWait->SetMode(platform::Timer::ModeSingle);
  }
  // A song asked for in the place of the one that played starts once the
  // stop's event has returned (the looper's and the players' stops end first).
  if (stop.startsAskedForSong) {
    if (!w.StartAfterStopTimer) {
      w.StartAfterStopTimer = new platform::Timer(&w, platform::Timer::ModeOff, 1);
      w.StartAfterStopTimer->Action = [this] { w.StartAfterStop(); };
    }
    w.StartAfterStopTimer->SetPeriod(1);
    w.StartAfterStopTimer->SetMode(platform::Timer::ModeSingle);
  }
}
