#include "engine/ShowEngine.h"

#include <algorithm>

#include "engine/ShowContinuation.h"

void ShowEngine::SetPhase(Phase phase) {
  phase_ = phase;
  running_ = phase == Phase::Playing;
  if (!running_) looks_.Forget();
  // Every start and every stop: no loop ending plays out (the looper's).
  loopEnding_ = false;
  Derive();
}

int ShowEngine::RowAfter(int row, int rows) {
  if (rows <= 0) return -1;
  return row >= 0 && row < rows - 1 ? row + 1 : 0;
}

ShowEngine::Songs ShowEngine::SongsOf(int selected, int rows) const {
  Songs songs;
  songs.playing = playing_;
  if (rows <= 0) return songs;
  songs.next = selected >= 0 && selected < rows ? selected : 0;
  songs.afterNext = RowAfter(songs.next, rows);
  return songs;
}

bool ShowEngine::IsPassedOver(int row) const {
  return std::find(passedOver_.begin(), passedOver_.end(), row) != passedOver_.end();
}

ShowEngine::PassedOver ShowEngine::PassOver(int row, int rows) {
  PassedOver report;
  if (row < 0 || row >= rows) return report;
  if (!IsPassedOver(row)) passedOver_.push_back(row);
  report.rows = passedOver_;
  report.next = ShowContinuation::NextPlayableRow(row, rows, [this](int r) { return !IsPassedOver(r); });
  return report;
}

void ShowEngine::Start(StartReason how) {
  SetPhase(Phase::Playing);
  started_ = how;
  // A stop given for the song before is not this song's.
  stopAsked_ = false;
  // Nor is where the song before gave out.
  earlyEndAt_ = -1;
  stopHandedToLooper_ = false;
}

void ShowEngine::NoteStopCommand() {
  stopAsked_ = true;
  commands_.StopTaken();
}

void ShowEngine::StopCommandGiven() {
  commands_.StopCommand(finishingLoop_ || (stopHandedToLooper_ && !looperPlays_));
}

bool ShowEngine::TakeSwitchStart(int& row) {
  if (Active()) return false;
  return commands_.TakeSwitchStart(row);
}

ShowEngine::NextSong ShowEngine::HandOver(int selected, int rows, const HandOverSteps& steps) {
  NextSong next;
  // A show stopped meanwhile hands over to nothing.
  if (!Active()) return next;
  // The show goes on rather than stop: a song asked for in its place is the
  // selection, which follows now.
  commands_.ShowWentOn();
  if (rows <= 0) {
    next.stopped = true;
    next.stop = Stop(StopReason::NoSongLeft);
    return next;
  }
  int row = SongsOf(selected, rows).next;
  // The looper's own hand-over: its idle player is made to hold the song.
  const bool idle = looperPlays_ && steps.holdInIdlePlayer;
  // Opening a song sets its sliders, which write to the playing row: that is
  // the row handed over to from now on, not the song that ended. (The idle
  // player's song sets none: the song that ended plays until the start.)
  if (Running() && !idle) playing_ = row;
  if (looperPlays_ && !idle) {
    // The looper's idle player holds the song already, or passed it over.
    next.row = row;
    next.afterNext = SongsOf(row, rows).afterNext;
    next.looperStarts = true;
    return next;
  }
  const std::function<bool(int)>& open = idle ? steps.holdInIdlePlayer : steps.open;
  // Found out ahead, while the song before played: no song is left.
  if (IsPassedOver(row)) {
    next.stopped = true;
    next.stop = Stop(StopReason::NoSongLeft);
    return next;
  }
  // The show goes on by itself, with nobody at the computer: a song that
  // cannot be opened is passed over and told, and the next one tried.
  while (!open(row)) {
    const PassedOver passed = PassOver(row, rows);
    if (steps.tellPassedOver) steps.tellPassedOver(row, passed);
    if (passed.next < 0) {
      next.stopped = true;
      next.stop = Stop(StopReason::FailedLoad);
      return next;
    }
    row = passed.next;
    if (Running() && !idle) playing_ = row;
  }
  next.row = row;
  next.afterNext = SongsOf(row, rows).afterNext;
  next.opened = !idle;
  next.inIdlePlayer = idle;
  next.countsPlay = true;
  return next;
}

// --- the looper's part of the show -------------------------------------------

void ShowEngine::StartHandedOver(const NextSong& next, StartReason how) {
  playing_ = next.row;
  Start(how);
}

ShowEngine::NextSong ShowEngine::StartShowWith(int row, int rows, bool fromItsStart) {
  NextSong first;
  if (row < 0 || row >= rows) return first;
  // A show starts: no song of it has been passed over yet, and no song
  // waits to take the place of one.
  ForgetPassedOver();
  commands_.ShowWentOn();
  first.row = row;
  first.afterNext = SongsOf(row, rows).afterNext;
  first.opened = true;
  first.countsPlay = fromItsStart;
  StartHandedOver(first, StartReason::Play);
  return first;
}

void ShowEngine::FinishLoop(const std::function<void()>& stop) {
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{finishingLoop_};
  finishingLoop_ = true;
  stop();
}

void ShowEngine::SongEnded() {
  if (phase_ == Phase::Playing) SetPhase(Phase::SongEnded);
}

bool ShowEngine::KeepsPlace(StopReason reason) {
  // The sound was taken from the musician: the song is where it stopped.
  // Every other stop was asked for or came at an end.
  return reason == StopReason::LostSound;
}

bool ShowEngine::StopForLostSound(bool externalMIDIPlays, bool playerSounds) {
  if (externalMIDIPlays || tuningLoop_) return false;
  if (!Running() && !looperPlays_ && !playerSounds) return false;
  // The show stops where the sound stopped; the song stays the current one.
  Stop(StopReason::LostSound);
  return true;
}

StopReport ShowEngine::Stop(StopReason reason) {
  StopReport stop;
  stop.reason = reason;
  stop.row = playing_;
  stop.keepsPlace = KeepsPlace(reason);
  // A song still sounding has not sent its last cues: the stop sends them.
  stop.firesRemainingCues = phase_ == Phase::Playing && stop.row >= 0;
  // They go out while the song is still the show's, as at its end.
  if (stop.firesRemainingCues) host_.FireRemainingCues(stop.row);
  // The show is over before the players stop: their stop events, which come
  // inside the steps below, find no show to end or song to follow on with.
  SetPhase(Phase::Idle);
  playing_ = -2;
  // The players' stop events inside the steps below find no looper that
  // owns playback, and no tuning loop: whatever stopped it, it is over.
  looperPlays_ = false;
  tuningLoop_ = false;
  // A show that starts again passes over only what it finds itself.
  passedOver_.clear();
  // A move of the transport is over with the show: its release starts
  // nothing again. A Play that waited is not started any more either.
  transportMoving_ = false;
  commands_.EndPlayWait();
  stopHandedToLooper_ = false;
  playCuesPending_ = false;
  earlyEndAt_ = -1;
  // The stop a song asked for waited for: it starts once the stop is over.
  stop.startsAskedForSong = commands_.ShowStopped();
  Derive();
  host_.EndPlayback(stop);
  players_.BackToSongPlayer();
  host_.QuietShowTimers();
  host_.DrawStoppedShow(stop);
  return stop;
}

// --- what is under way -------------------------------------------------------

ShowEngine::Held::Held(ShowEngine& engine, bool& state, bool* also)
    : engine_(engine), state_(state), also_(also), before_(state), alsoBefore_(also && *also) {
  state_ = true;
  if (also_) *also_ = true;
  engine_.Derive();
}

ShowEngine::Held::~Held() {
  state_ = before_;
  if (also_) *also_ = alsoBefore_;
  engine_.Derive();
}

ShowEngine::Held ShowEngine::BeginStart(StartReason how) {
  return Held(*this, starting_, how == StartReason::Play ? &playStarting_ : nullptr);
}

void ShowEngine::WaitToPlay(int row, int64_t day, int64_t nowMicros) {
  commands_.BeginPlayWait(row, day, nowMicros);
  Derive();
}

PlayCommands::Look ShowEngine::LookAtPlayWait(bool ready, int64_t nowMicros) {
  const PlayCommands::Look look = commands_.LookAtPlayWait(ready, nowMicros);
  Derive();
  return look;
}

bool ShowEngine::EndPlayWait() {
  const bool waited = commands_.EndPlayWait();
  Derive();
  return waited;
}

void ShowEngine::NoteEarlyEnd(double seconds) {
  if (earlyEndAt_ < 0) earlyEndAt_ = seconds;
}

void ShowEngine::Derive() {
  commandUnderWay_ = commandRunning_ || commands_.PlayWaits();
  offersPlay_ = phase_ == Phase::Idle || tuningLoop_ || playStarting_;
}
