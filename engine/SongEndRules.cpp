#include "engine/SongEndRules.h"

#include <cmath>

namespace SongEndRules {

bool ActedOn(const PlayerStop& stop) {
  return !stop.playButtonLit || stop.stopAsked || stop.endedEarly ||
         std::abs(stop.position - stop.duration) <= kAtEndSeconds;
}

bool StopsHere(const QString& mode) {
  return mode == QLatin1String("On") || mode == QLatin1String("Off") || mode.endsWith(QLatin1String("Stop"));
}

bool StoppedMidSong(const PlayerStop& stop, bool offersPlay) {
  return !offersPlay && !stop.endedEarly && std::abs(stop.position - stop.duration) > kMidSongSeconds &&
         StopsHere(stop.mode);
}

Outcome OutcomeOf(const PlayerStop& stop, bool ranToEnd, bool offersPlay, bool stoppedMidSong) {
  if (ranToEnd) {
    if (stop.playButtonLit && (stop.mode == QLatin1String("Off") || stop.mode.endsWith(QLatin1String("Go"))))
      return Outcome::NextSong;
    if (!offersPlay && !stoppedMidSong) return Outcome::ShowEnded;
  }
  return Outcome::Stopped;
}

LastPass LookAtLastPass(double position, double songLength, double overlap, bool playing, const QString& mode,
                        const QString& stopAction) {
  // A player that stopped short of the end can never play the pass out:
  // waiting for it would leave the show hanging, with Stop unheard.
  if (position >= songLength - overlap || !playing) return LastPass::Ended;
  if (mode != stopAction) return LastPass::LoopsOn;
  return mode.left(4) == QLatin1String("Loop") ? LastPass::Flashes : LastPass::Plays;
}

}  // namespace SongEndRules
