// The audio looper's handlers and its idle player: every song of a show
// plays under the looper on one of the two players. The decisions are the
// engine's (AudioLooper, IdlePlayerFeed); here are the window's players,
// the cue lists it resets at each pass and the second player's events.
#include <utility>

#include "engine/ShowCueList.h"
#include "engine/SoundLooper.h"
#include "lyrics/LyricDisplays.h"
#include "platform/PreciseWake.h"
#include "platform/media/Movie.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MoviePlayer.h"
#include "ui/mainwindow/RunWindow.h"

// Asks for the sounding part at each call. The two parts can swap roles, so a pointer kept from an
// earlier call may by then be the idle player.
platform::media::MoviePlayer* RunWindowShowEngine::SoundingPlayer() const {
  return PlayerOf(Show.Players().Sounding());
}

// Each handler captures the window by reference, so none may run after the window is gone.
// Assigning replaces whatever handler was set before. Of the two players only MovieLooper2 gets
// its events here.
void ShowHandlers::InstallLooper(RunWindowShowEngine& w) {
  w.LoopAudio->InitializeLooper = [&w] { w.LoopAudio_InitializeLooper(); };
  w.LoopAudio->LoopingStarted = [&w] { w.LoopAudio_LoopingStarted(); };
  w.LoopAudio->Action = [&w] { w.LoopAudio_Action(); };
  w.LoopAudio->AudioIsStopping = [&w] { w.LoopAudio_AudioIsStopping(); };
  w.LoopAudio->AudioLoopInstanceComplete = [&w] { w.LoopAudio_AudioLoopInstanceComplete(); };
  w.LoopAudio->LooperIsFinishing = [&w] { w.LoopAudio_LooperIsFinishing(); };
  w.LoopAudio->ResetEventListsEvent = [&w] { w.LoopAudio_ResetEventLists(); };
  // Goes straight to the looper; the other LoopAudio handlers pass through a method of the window.
  w.LoopAudio->LoopingOff = [&w] { w.Looper.LoopingOff(); };
  w.MovieLooper2->Play = [&w] { w.MovieLooper2_Play(); };
  w.MovieLooper2->Stop = [&w] { w.MovieLooper2_Stop(); };
}

void RunWindowShowEngine::LoopAudio_InitializeLooper() { Looper.InitializeLooper(); }

void RunWindowShowEngine::LoopAudio_LoopingStarted() { Looper.LoopingStarted(); }

void RunWindowShowEngine::LoopAudio_Action() { Looper.Action(); }

void RunWindowShowEngine::FollowOnWithNextSong(bool playerStopped) { Looper.FollowOnWithNextSong(playerStopped); }

// The null test has to come first: PartOf has no answer for "no player" and would take null for
// the song player. With null the result is false and the looper is not asked.
bool RunWindowShowEngine::HandOverAtRunOut(platform::media::MoviePlayer* P) { return P && Looper.HandOverAtRunOut(PartOf(P)); }

void RunWindowShowEngine::LoopAudio_AudioIsStopping() { Looper.AudioIsStopping(); }

// Either pointer may be null and is then skipped. The idle strip is hidden before the sounding one
// is shown, so the two are not both switched on in between.
void RunWindowShowEngine::ShowSoundingPlayer(platform::media::MoviePlayer* sounding,
                                             platform::media::MoviePlayer* idle) {
  // The position strip shown is the sounding player's; none over full-screen lyrics.
  if (idle) idle->setVisible(false);
  // With full-screen lyrics on, this also hides a strip that was visible before.
  if (sounding) sounding->setVisible(!GlobalMethods::FullScreenLyrics);
}

void RunWindowShowEngine::LoopAudio_AudioLoopInstanceComplete() { Looper.AudioLoopInstanceComplete(); }

bool RunWindowShowEngine::HoldInIdlePlayer(int row) { return IdleFeed.HoldInIdlePlayer(row); }

void RunWindowShowEngine::FinishLoop() { Looper.FinishLoop(); }

void RunWindowShowEngine::LoopAudio_LooperIsFinishing() { Looper.LooperIsFinishing(); }

void RunWindowShowEngine::StopSongPlayer() { Looper.StopSongPlayer(); }

void RunWindowShowEngine::LoopAudio_ResetEventLists() {
  // The rows stay in the lists; only the place reached is taken back, with -1 standing before row
  // 0. All four lists go back together, so that lyrics and cues begin the new pass in step.
  PLLyricList->SetListIndex(-1);
  LightShowSequence->SetListIndex(-1);
  MIDIEventSequence->SetListIndex(-1);
  HotkeySequence->SetListIndex(-1);
  // The first cues of the new pass are due soon: the loop looks at once.
  CueWake->ArmIn(1000);
}

// Refills the lists for the selected row, which need not be the one that is playing. One reading
// serves the lyrics, the three cue lists and the song record, so all of them describe the same
// row. The old cue rows go first.
void RunWindowShowEngine::UpdateEventSequences() {
  RunWindow& w = Self();
  LightShowSequence->DeleteAllRows();
  MIDIEventSequence->DeleteAllRows();
  HotkeySequence->DeleteAllRows();
  // Read ahead when the row was chosen: filled from memory.
  const CueReading cues = Cues.TakeCuesOf(Playlist->ListIndex(), Show.StartLook());
  // The lyrics are filled before DisplayTimeZeroLyric is called below, so that it works on this
  // song's lines and not on those of the song before.
  w.FillLyricList(true, &cues);
  FillCueLists(cues);
  w.DisplayTimeZeroLyric();
  // Its record too, as every song's start takes it.
  Cues.TakeSongRecord(Playlist->ListIndex(), cues.record);
}

// The part is a constant because MovieLooper2 is the Looper part whether it is sounding or idle at
// the moment.
void RunWindowShowEngine::MovieLooper2_Play() { SongEvents.PlayerPlays(ShowPlayer::Looper); }

// The order matters: the early end is noted before the idle feed deals with this player, and
// PlayerStopped comes last, when both steps are done.
void RunWindowShowEngine::MovieLooper2_Stop() {
  NoteEarlyEnd(MovieLooper2);
  TakePendingIdleMovie(MovieLooper2);
  PlayerStopped(MovieLooper2);
}

// Only MovieLooper2 is compared; any other pointer, null included, comes out as Song. Callers that
// may hold null must test it themselves, as HandOverAtRunOut does.
IdleSong::Player RunWindowShowEngine::PartOf(const platform::media::MoviePlayer* player) const {
  return player == MovieLooper2 ? IdleSong::Player::Looper : IdleSong::Player::Song;
}

// The inverse of PartOf: Looper gives MovieLooper2, and PartOf of that gives Looper again. This
// pairing is fixed, while which part is sounding or idle is asked of Show.Players().
platform::media::MoviePlayer* RunWindowShowEngine::PlayerOf(IdleSong::Player part) const {
  return part == IdleSong::Player::Looper ? MovieLooper2 : WaveformPlayer1;
}

platform::media::MoviePlayer* RunWindowShowEngine::IdlePlayer() const {
  return PlayerOf(Show.Players().Idle());
}

void RunWindowShowEngine::PutIntoIdlePlayer(platform::media::MoviePlayer* idle,
                                            std::shared_ptr<platform::media::Movie> movie, const QString& songKey,
                                            const platform::FolderItem& songFile, bool parsed) {
  // The movie is moved on, so this method keeps no share in it after the call.
  IdleFeed.PutIntoIdlePlayer(PartOf(idle), std::move(movie), songKey, songFile, parsed);
}

void RunWindowShowEngine::ArmNewIdleSong(platform::media::MoviePlayer* idle) { Looper.ArmNewIdleSong(PartOf(idle)); }

void RunWindowShowEngine::TakePendingIdleMovie(platform::media::MoviePlayer* stopped) { IdleFeed.TakePendingIdleMovie(PartOf(stopped)); }

std::shared_ptr<platform::media::Movie> RunWindowShowEngine::TakeFollowingMovie(platform::media::MoviePlayer* idle) {
  return IdleFeed.TakeFollowingMovie(PartOf(idle));
}

void RunWindowShowEngine::ReadAheadForIdlePlayer(int row, bool parse) { IdleFeed.ReadAheadForIdlePlayer(row, parse); }

SongReadAhead::Request RunWindowShowEngine::IdleSongRequestOf(int row, bool parse) {
  return IdleFeed.IdleSongRequestOf(row, parse);
}

// Each tick of the timer is one look at the opening; whether there is anything to do is left to
// the feed.
void RunWindowShowEngine::IdleOpeningTimer_Action() { IdleFeed.LookAtOpening(); }

void RunWindowShowEngine::AdoptIdleOpening() { IdleFeed.AdoptIdleOpening(); }

bool RunWindowShowEngine::TakeIdleOpening() { return IdleFeed.TakeIdleOpening(); }

bool RunWindowShowEngine::IdleSongUnopened(int row) const { return IdleFeed.IdleSongUnopened(row); }

bool RunWindowShowEngine::AdoptReopenedIdleSong(bool wait) { return IdleFeed.AdoptReopenedIdleSong(wait); }

// Takes the opened song by value and moves it on: a caller that moves its own in must not count on
// still having it, even when the result is false.
bool RunWindowShowEngine::PutOpenedIntoIdlePlayer(int row, IdleSong::Opened opened) {
  return IdleFeed.PutOpenedIntoIdlePlayer(row, std::move(opened));
}

