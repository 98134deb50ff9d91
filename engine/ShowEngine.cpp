#include "engine/ShowEngine.h"

void ShowEngine::SetPhase(Phase phase) {
  phase_ = phase;
  running_ = phase == Phase::Playing;
}

void ShowEngine::Start(StartReason how) {
  SetPhase(Phase::Playing);
  started_ = how;
}

void ShowEngine::SongEnded() {
  if (phase_ == Phase::Playing) SetPhase(Phase::SongEnded);
}

bool ShowEngine::KeepsPlace(StopReason reason) {
  // The sound was taken from the musician: the song is where it stopped.
  // Every other stop was asked for or came at an end.
  return reason == StopReason::LostSound;
}

bool ShowEngine::Told(StopReason reason) {
  switch (reason) {
    case StopReason::LostSound:
    case StopReason::NoSongLeft:
    case StopReason::FailedLoad:
    case StopReason::ExternalSynth:
      return true;
    case StopReason::User:
    case StopReason::End:
    case StopReason::Tuner:
    case StopReason::LibraryView:
      return false;
  }
  return false;
}

StopReport ShowEngine::Stop(StopReason reason) {
  StopReport stop;
  stop.reason = reason;
  stop.row = host_.PlayingRow();
  stop.keepsPlace = KeepsPlace(reason);
  stop.told = Told(reason);
  // A song still sounding has not sent its last cues: the stop sends them.
  stop.firesRemainingCues = phase_ == Phase::Playing && stop.row >= 0;
  // The show is over before the players stop: their stop events, which come
  // inside the steps below, find no show to end or song to follow on with.
  SetPhase(Phase::Idle);
  if (stop.firesRemainingCues) host_.FireRemainingCues(stop.row);
  host_.EndPlayback(stop);
  host_.QuietShowTimers();
  host_.DrawStoppedShow(stop);
  return stop;
}
