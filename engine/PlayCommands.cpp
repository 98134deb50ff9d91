/*
 * Tracks two independent waits as plain state. A switch goes from Waits to StartDue when the show
 * stops, and back to None once its row is taken. The stop may arrive between BeginSwitch and
 * EndSwitchStop or after them, and giving_ tells the two apart.
 */
#include "engine/PlayCommands.h"

#include <utility>

bool PlayCommands::BeginSwitch(int row) {
  if (switch_ != Switch::None) return false;
  switch_ = Switch::Waits;
  switchRow_ = row;
  giving_ = true;
  stopTaken_ = false;
  return true;
}

bool PlayCommands::EndSwitchStop() {
  giving_ = false;
  if (switch_ == Switch::StartDue) return true;
  // A command that was not taken stops nothing: nothing is left to wait for.
  if (switch_ == Switch::Waits && !stopTaken_) switch_ = Switch::None;
  return false;
}

void PlayCommands::StopTaken() {
  if (giving_) stopTaken_ = true;
}

void PlayCommands::StopCommand(bool carriedOn) {
  // The switch's own stop command passes through here too; without the giving_ test it would
  // cancel itself.
  if (giving_ || carriedOn) return;
  switch_ = Switch::None;
}

bool PlayCommands::ShowStopped() {
  if (switch_ != Switch::Waits) return false;
  switch_ = Switch::StartDue;
  // Inside its own command the switch starts the song itself, at its end.
  return !giving_;
}

bool PlayCommands::TakeSwitchStart(int& row) {
  if (switch_ != Switch::StartDue) return false;
  switch_ = Switch::None;
  row = switchRow_;
  return true;
}

void PlayCommands::BeginPlayWait(int row, int64_t day, int64_t nowMicros) {
  playWaits_ = true;
  waitRow_ = row;
  waitDay_ = day;
  waitSince_ = nowMicros;
}

PlayCommands::Look PlayCommands::LookAtPlayWait(bool ready, int64_t nowMicros) {
  if (!playWaits_) return Look::None;
  // Readiness is tested before the time limit, so a song found ready after six seconds still
  // starts.
  if (ready) {
    playWaits_ = false;
    return Look::Start;
  }
  if (nowMicros - waitSince_ > kPlayWaitMicros) {
    playWaits_ = false;
    return Look::GiveUp;
  }
  return Look::Waits;
}

bool PlayCommands::EndPlayWait() { return std::exchange(playWaits_, false); }
