#include "engine/AudioLooper.h"

#include <algorithm>
#include <memory>

#include "engine/AudioEndingTimer.h"
#include "engine/IdleSong.h"
#include "engine/LooperRules.h"
#include "engine/SoundLooper.h"

void AudioLooper::SetSeatsLooping(bool on) {
  if (const auto sounding = host_.SoundingSeat()) players_.SetLooping(*sounding, on);
  if (const auto next = host_.NextSeat()) players_.SetLooping(*next, on);
}

void AudioLooper::LoopingOff() { SetSeatsLooping(false); }

void AudioLooper::InitializeLooper() {
  SoundLooper& L = *looper_;
  L.Overlap = 0.01;
  L.InitializedInThisLoop = true;
  host_.ApplyLoadedSongSettings();
  show_.SetLooperPlays(true);
  if (L.LoopEnabledLate) {
    // The song already plays: the looper only takes it over.
    L.LoopEnabledLate = false;
    stopRequested_ = false;
  } else {
    players_.Play(ShowPlayer::Song);
  }
  show_.Start(StartReason::Looper);
  L.RowBeingPlayed = show_.PlayingRow();
  L.StartLooping();
}

void AudioLooper::LoopingStarted() {
  SoundLooper& L = *looper_;
  host_.Seat(show_.Players().Sounding(), show_.Players().Idle());
  L.StopAction = host_.EndingModeOf(L.RowBeingPlayed);
  SetSeatsLooping(LooperRules::IsLoop(L.StopAction));
  if (L.InitializedInThisLoop)
    L.InitializedInThisLoop = false;
  else
    L.ResetEventLists();
  L.LastPosition = 0;
  L.LastWraps = players_.LoopWraps(host_.SoundingSeat().value_or(show_.Players().Sounding()));
  L.SetPeriod(3);
  L.SetMode(platform::Timer::ModeMultiple);
}

void AudioLooper::Action() {
  SoundLooper& L = *looper_;
  const ShowPlayer P = host_.SoundingSeat().value_or(ShowPlayer::Song);
  const bool stopped = players_.Stopped(P);
  // Rewind held past the start rests the player there: no end of its pass,
  // the release plays it on.
  if (stopped && show_.TransportMovingFlag()) return;
  if (!stopped) {
    const double position = players_.Position(P);
    // The player went back to the start of the song: a new pass. A jump
    // back of the transport is no new pass: the engine counts real wraps.
    const uint32_t wraps = players_.LoopWraps(P);
    if (position < L.LastPosition && wraps != L.LastWraps) {
      L.LastWraps = wraps;
      L.ResetEventLists();
    }
    L.LastPosition = position;
  }
  L.StopAction = host_.EndingModeOf(L.RowBeingPlayed);
  FollowOnWithNextSong(stopped);
  if (stopped) {
    switch (LooperRules::OnTick(true, L.StopAction, stopRequested_, L.RowBeingPlayed)) {
      case LooperRules::Tick::SinglePassEnded:
        L.SetMode(platform::Timer::ModeOff);
        L.StopLooping();
        break;
      case LooperRules::Tick::CutNow:
        L.SetMode(platform::Timer::ModeOff);
        L.stopTheAudio();
        break;
      default:
        break;
    }
    return;
  }
  // A mode changed away from a loop makes this pass the last.
  SetSeatsLooping(LooperRules::IsLoop(L.StopAction));
  switch (LooperRules::OnTick(false, L.StopAction, stopRequested_, L.RowBeingPlayed)) {
    case LooperRules::Tick::CutNow:
      players_.StopPlayer(P);
      L.SetMode(platform::Timer::ModeOff);
      L.stopTheAudio();
      break;
    case LooperRules::Tick::OrdinaryStop:
      show_.SetLooperPlays(false);
      host_.StopCommand();
      L.SetMode(platform::Timer::ModeOff);
      L.StopLooping();
      break;
    case LooperRules::Tick::PlayOutLastPass:
      L.SetMode(platform::Timer::ModeOff);
      L.StopLooping();
      break;
    case LooperRules::Tick::None:
    case LooperRules::Tick::SinglePassEnded:
      break;
  }
}

void AudioLooper::FollowOnWithNextSong(bool playerStopped) {
  const SoundLooper& L = *looper_;
  const std::optional<ShowPlayer> sounding = host_.SoundingSeat();
  const std::optional<ShowPlayer> next = host_.NextSeat();
  if (!sounding || !next) return;
  const LooperRules::FollowOn what = LooperRules::NextSongFollowOn(playerStopped, L.StopAction, stopRequested_);
  if (what == LooperRules::FollowOn::Keep) return;
  // Only the song the hand-over is going to play: the selected row's, in
  // the idle player already and not about to be replaced there.
  const int row = std::max(host_.SelectedRow(), 0);
  if (what == LooperRules::FollowOn::Cancel || !idle_.MayFollowOn(host_.SongKeyOf(row), *next, players_.HasSong(*next))) {
    players_.CancelFollowOn(*next);
    return;
  }
  if (players_.FollowsOn(*next) || host_.PlaysMIDIExternally()) return;
  players_.FollowOn(*next, row);
}

void AudioLooper::ArmNewIdleSong(ShowPlayer idle) {
  // While a last pass plays out the looper's timer is off: a song put into
  // the looper's idle player meanwhile follows on from the pass all the same.
  // (In the middle of a hand-over the roles are changing: the looper's next
  // start arms it then.)
  const std::optional<ShowPlayer> sounding = host_.SoundingSeat();
  if (!show_.LooperPlays() || !sounding || host_.NextSeat() != idle || players_.Plays(idle) || !players_.Plays(*sounding))
    return;
  FollowOnWithNextSong(false);
}

bool AudioLooper::HandOverAtRunOut(ShowPlayer player) {
  SoundLooper& L = *looper_;
  const std::optional<ShowPlayer> sounding = host_.SoundingSeat();
  const std::optional<ShowPlayer> next = host_.NextSeat();
  IdleSong::RunOut runOut;
  runOut.looperPlays = show_.LooperPlays();
  runOut.isSoundingPlayer = sounding == player;
  // Armed after the one that ran out: the seats are never the same player.
  runOut.nextArmed = next && *next != player && players_.FollowsOn(*next);
  runOut.endedEarly = show_.EarlyEndFlag() >= 0;
  runOut.position = players_.Position(player);
  runOut.duration = players_.Duration(player);
  if (!IdleSong::RanOutArmed(runOut)) return false;
  L.StopAction = host_.EndingModeOf(L.RowBeingPlayed);
  if (!LooperRules::Continues(L.StopAction)) return false;
  // The next song is heard from the frame after this one's last: its cue
  // lists and the loop's position follow it from that frame, not from the
  // looper's next look at a stopped player.
  L.SetMode(platform::Timer::ModeOff);
  ending_->SetMode(platform::Timer::ModeOff);
  SetSeatsLooping(false);
  L.EndOfAudioReached();
  return true;
}

void AudioLooper::AudioIsStopping() {
  SoundLooper& L = *looper_;
  L.StopAction = host_.EndingModeOf(L.RowBeingPlayed);
  switch (LooperRules::OnAudioStopping(show_.PlayingRow(), L.StopAction)) {
    case LooperRules::Stopping::Finish:
      L.FinalCleanup();
      break;
    case LooperRules::Stopping::WaitForEnd: {
      const std::optional<ShowPlayer> sounding = host_.SoundingSeat();
      L.SongLength = sounding ? players_.Duration(*sounding) : 0;
      ending_->SetPeriod(1);
      ending_->SetMode(platform::Timer::ModeMultiple);
      break;
    }
    case LooperRules::Stopping::NextSongNow:
      stopRequested_ = false;
      L.EndOfAudioReached();
      break;
  }
}

void AudioLooper::AudioLoopInstanceComplete() {
  SoundLooper& L = *looper_;
  host_.EndPlayButtonFlash();
  show_.LoopEndingOver();
  const int oldRow = show_.PlayingRow();

  if (!LooperRules::Continues(L.StopAction)) {
    // The song stops after this pass.
    FinishLoop();
    return;
  }
  // The show's one hand-over chooses the song: the looper's idle player is
  // made to hold it, and a song that cannot be opened is passed over and
  // told as the song player tells it; none left, the show stops.
  ShowEngine::HandOverSteps steps;
  steps.holdInIdlePlayer = [this](int row) { return host_.HoldInIdlePlayer(row); };
  steps.tellPassedOver = [this](int row, const ShowEngine::PassedOver& passed) { host_.TellPassedOver(row, passed); };
  const ShowEngine::NextSong next = show_.HandOver(host_.SelectedRow(), host_.RowCount(), steps);
  if (next.stopped || next.row < 0) {
    if (oldRow >= 0) host_.RedrawRow(oldRow);
    return;
  }
  L.RowBeingPlayed = next.row;
  if (host_.PlaysMIDIExternally())
    HandOverToExternalMIDI(next, oldRow);
  else
    StartIdlePlayer(next, oldRow);
}

void AudioLooper::StartIdlePlayer(const ShowEngine::NextSong& next, int oldRow) {
  SoundLooper& L = *looper_;
  const int row = next.row;
  const ShowPlayer idle = host_.NextSeat().value_or(show_.Players().Idle());
  players_.Play(idle);
  players_.ShowSounding(idle);
  show_.HandOverPlayers();
  show_.SetLooperPlays(true);
  show_.StartHandedOver(next, StartReason::HandOver);
  host_.CountPlay(row);
  host_.ShowPlayingRow(row, oldRow);
  host_.CheckEndingMenu();
  // The sounding player now holds this row's song.
  host_.SongLoadedFrom(row, idle);
  host_.ReadCuesOfHandedOver();
  host_.UpdateDisplayInfo();
  {
    const IdleSong::Deferral deferred = idle_.DeferPreload(true);
    host_.SelectRow(next.afterNext);
  }
  stopRequested_ = false;
  L.StartLooping();
}

void AudioLooper::HandOverToExternalMIDI(const ShowEngine::NextSong& next, int oldRow) {
  const int row = next.row;
  // The MIDI song player takes over and the song player keeps its position.
  players_.CancelFollowOn(host_.NextSeat().value_or(show_.Players().Idle()));
  show_.SetPlayingRow(row);
  host_.ShowPlayingRow(row, oldRow);
  if (!show_.Players().SecondSounds()) {
    players_.SongPlayerTakesSecondsSong(std::nullopt);
    players_.ShowSounding(ShowPlayer::Song);
  }
  players_.SetLooping(ShowPlayer::Song, false);
  players_.SetLooping(ShowPlayer::Looper, false);
  show_.SetLooperPlays(false);
  show_.SongPlayerSounds();
  host_.SongLoadedFrom(row, ShowPlayer::Song);
  host_.UpdateDisplayInfo();
  show_.StartHandedOver(next, StartReason::HandOver);
  // Told why it cannot sound: the show ends rather than run without a sound,
  // and a song that never sounded is not counted.
  if (!host_.StartMIDIExternally()) {
    host_.StopShowFrom(row, StopReason::ExternalSynth);
    return;
  }
  host_.CountPlay(row);
  host_.SelectRow(next.afterNext);
}

void AudioLooper::FinishLoop() {
  const QString& mode = looper_->StopAction;
  if (mode == QLatin1String("LoopStop") || mode == QLatin1String("On")) {
    host_.EndPlayButtonFlash();
    show_.LoopEndingOver();
  }
  looper_->FinalCleanup();
}

void AudioLooper::LooperIsFinishing() {
  // No song follows on any more.
  players_.CancelFollowOn(ShowPlayer::Song);
  players_.CancelFollowOn(ShowPlayer::Looper);
  if (show_.Players().SecondSounds()) {
    // The song player takes the song back where it stands, so that the stop
    // and a later Play act on it; the song it held ready to follow goes to
    // the player idle from now on, where the load after the show takes it
    // (lost, it would be opened again, and waited for).
    const std::shared_ptr<ShowPlayers::Movie> following =
        idle_.WaitsFor(ShowPlayer::Song) ? idle_.Waiting() : players_.SongOf(ShowPlayer::Song);
    const double position = players_.Position(ShowPlayer::Looper);
    if (players_.Plays(ShowPlayer::Looper)) players_.StopPlayer(ShowPlayer::Looper);
    players_.SongPlayerTakesSecondsSong(position);
    if (following) players_.SetSong(ShowPlayer::Looper, following);
    players_.ShowSounding(ShowPlayer::Song);
  }
  // (A song the worker is still opening stays on its way, for the next Play.)
  idle_.DropWaitingMovie();
  SetSeatsLooping(false);
  show_.SetLooperPlays(false);
  show_.SongPlayerSounds();
  // The stop that follows ends the song by its ending mode, also when the
  // player has already run out by itself.
  show_.FinishLoop([this] {
    if (looper_->StopAction.startsWith(QLatin1Char('O'))) StopSongPlayer();
    host_.StopCommand();
  });
}

void AudioLooper::StopSongPlayer() {
  const ShowPlayer P = show_.Players().Sounding();
  if (players_.Plays(P))
    players_.StopPlayer(P);
  else if (show_.FinishingLoop())
    host_.PlayerStopped(P);
}
