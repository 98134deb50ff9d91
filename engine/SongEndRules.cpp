#include "engine/SongEndRules.h"

#include <QChar>
#include <algorithm>
#include <cmath>

namespace SongEndRules {

namespace {

// Minutes and seconds, as the notice tells a place in a song.
QString MinutesSeconds(double seconds) {
  const int s = std::max(0, int(seconds));
  return QString::asprintf("%d:%02d", s / 60, s % 60);
}

QString Quoted(const QString& title) { return QChar(0x201C) + title + QChar(0x201D); }

}  // namespace

bool RanToEnd(bool endedEarly, const ProbedPlayer& player) {
  const double before = player.position();
  player.setPosition(before + kEndProbeSeconds);
  const double after = player.position();
  player.setPosition(before);
  return endedEarly || std::abs(before - after) < kEndProbeMargin;
}

bool NotesEarlyEnd(const ShortEnd& end) {
  return end.endedShort && end.isSoundingPlayer && end.playingRow >= 0 && !end.notedAlready;
}

EarlyEndNotice EarlyEndNoticeOf(const QString& title, double endedAt, double duration, const QString& path) {
  return {QStringLiteral("%1 ended early, at %2 of %3.")
              .arg(Quoted(title), MinutesSeconds(endedAt), MinutesSeconds(duration)),
          QStringLiteral("Its file %1 ends there: the rest of the song and its cues were left out.").arg(path)};
}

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

std::optional<Outcome> PlayerStopped(PlayerStop stop, const StopSteps& steps) {
  if (!ActedOn(stop)) return std::nullopt;
  steps.songEnded();
  const bool ranToEnd = RanToEnd(stop.endedEarly, steps.player);
  if (steps.offersPlay() && steps.playlistRows >= 1) steps.drawIdleTransport();
  // Where the probe left it (the length is that of the song this player
  // holds: after a hand-over not the song loaded last).
  stop.position = steps.player.position();
  const bool midSong = StoppedMidSong(stop, steps.offersPlay());
  if (midSong) steps.drawStoppedMidSong();
  stop.playButtonLit = steps.playButtonLit();
  return OutcomeOf(stop, ranToEnd, steps.offersPlay(), midSong);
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
