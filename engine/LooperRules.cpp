#include "engine/LooperRules.h"

namespace LooperRules {

namespace {
bool Is(const QString& mode, const char* text) { return mode == QLatin1String(text); }
}  // namespace

bool IsLoop(const QString& mode) { return mode.startsWith(QLatin1String("Loop")); }

bool IsPartialLoop(const QString& mode) { return mode.startsWith(QLatin1String("LoopPartial")); }

bool Continues(const QString& mode) { return mode.endsWith(QLatin1String("Go")) || Is(mode, "Off"); }

Tick OnTick(bool playerStopped, const QString& mode, bool stopRequested, int rowBeingPlayed) {
  if (playerStopped) {
    if (!IsLoop(mode)) return Tick::SinglePassEnded;
    // A loop whose player has stopped waits for it to play again; a stop
    // request then still ends it, so that Stop is never left unheard.
    return stopRequested ? Tick::CutNow : Tick::None;
  }
  if (!stopRequested) return Tick::None;
  if (rowBeingPlayed == -2 || IsPartialLoop(mode)) return Tick::CutNow;
  if (!IsLoop(mode)) return Tick::OrdinaryStop;
  return Tick::PlayOutLastPass;
}

FollowOn NextSongFollowOn(bool playerStopped, const QString& mode, bool stopRequested) {
  // The pass that sounds is the song's last, and the next song comes after
  // it: a Continue song's one pass (a stop ends the show instead), or the
  // pass of a Loop And Continue song that a stop made the last.
  bool handsOver = false;
  if (Is(mode, "Off"))
    handsOver = playerStopped || !stopRequested;
  else if (Is(mode, "LoopGo"))
    handsOver = stopRequested;
  if (!handsOver) return FollowOn::Cancel;
  return playerStopped ? FollowOn::Keep : FollowOn::Arm;
}

Stopping OnAudioStopping(int indexOfPlayingSong, const QString& mode) {
  if (indexOfPlayingSong == -2) return Stopping::Finish;
  if (Continues(mode)) return IsPartialLoop(mode) ? Stopping::NextSongNow : Stopping::WaitForEnd;
  if (Is(mode, "LoopStop") || Is(mode, "On")) return Stopping::WaitForEnd;
  return Stopping::Finish;
}

}  // namespace LooperRules
