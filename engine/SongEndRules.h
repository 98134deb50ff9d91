#pragma once
// What the end of a song comes to, decided from the song's ending mode ("On",
// "Off", "LoopGo", "LoopStop", "LoopPartialGo", "LoopPartialStop") and what
// the player and the show stand at when its player stops; and what the wait
// for a loop's last pass sees at each look. The window reads the player and
// carries the outcome out.
#include <QString>
#include <functional>
#include <optional>

namespace SongEndRules {

// How far from its end a stopped song still counts as at its end, in seconds:
// a stop that nobody asked for away from the end is not acted on, and the
// stop command away from the end stops the song in its middle.
constexpr double kAtEndSeconds = 0.0015;
constexpr double kMidSongSeconds = 0.002;

// A player's stop while the show plays, the cues due sent.
struct PlayerStop {
  QString mode;                // the playing row's ending mode
  bool playButtonLit = false;  // the play button shows the show's playing picture
  bool stopAsked = false;      // the stop command was given during the song
  bool endedEarly = false;     // its file gave out before its end
  double position = 0;         // seconds, where the player stands
  double duration = 0;         // seconds, the length of the song it holds
};

// False: the player stopped away from the end with nobody asking (a stall,
// a transport move); nothing comes of it.
bool ActedOn(const PlayerStop& stop);
// The mode stops the show after the song ("On", "Off" away from the end,
// and the modes ending in "Stop").
bool StopsHere(const QString& mode);
// The stop command ended the song in its middle while Play is not offered
// (`offersPlay`): the transport is drawn idle at once.
bool StoppedMidSong(const PlayerStop& stop, bool offersPlay);

enum class Outcome {
  NextSong,   // the show goes on with the next song, loaded after the event
  ShowEnded,  // the show ends at the song's end, the selection made ready
  Stopped,    // the musician stopped it (or the looper at its last pass's end)
};
// `ranToEnd`: the player stands at the end of its movie (or where its file
// gave out).
Outcome OutcomeOf(const PlayerStop& stop, bool ranToEnd, bool offersPlay, bool stoppedMidSong);

// The end probe: a player at the end of its movie cannot move past it, so a
// nudge of kEndProbeSeconds forward that leaves it within kEndProbeMargin of
// where it stood says it ran to its end; a song whose file gave out
// (`endedEarly`) ran to where its sound ended. The player is put back where
// it stood.
constexpr double kEndProbeSeconds = 0.3;
constexpr double kEndProbeMargin = 0.15;
struct ProbedPlayer {
  std::function<double()> position;
  std::function<void(double seconds)> setPosition;
};
bool RanToEnd(bool endedEarly, const ProbedPlayer& player);

// A player's stop while the show plays, from its first look to its outcome:
// the window draws at each step and the next step reads what it drew.
struct StopSteps {
  ProbedPlayer player;                      // the player that stopped, probed for its end
  std::function<void()> songEnded;          // the show notes that its song ended
  std::function<bool()> offersPlay;         // the transport offers Play now
  int playlistRows = 0;
  // The transport drawn idle, after a stop acted on while Play is offered
  // (with songs in the playlist).
  std::function<void()> drawIdleTransport;
  // A stop in the middle of a song: the row, the transport drawn idle, the
  // buttons and the menus.
  std::function<void()> drawStoppedMidSong;
  std::function<bool()> playButtonLit;      // the play button as drawn now
};
// None: the stop is not acted on (see ActedOn). `stop.position` is read
// again from the player after the probe.
std::optional<Outcome> PlayerStopped(PlayerStop stop, const StopSteps& steps);

// A player stopped short of its song's end because its file gave out: noted
// (and told) only for the player heard, while a row plays, once for the song.
struct ShortEnd {
  bool endedShort = false;        // the player's file gave out before the song's end
  bool isSoundingPlayer = false;  // it is the player heard
  int playingRow = -2;
  bool notedAlready = false;      // an early end of this song is noted already
};
bool NotesEarlyEnd(const ShortEnd& end);
// What the stage notice tells of it: the song's title, where its sound ended
// and its length (minutes and seconds), and the file that ends there.
struct EarlyEndNotice {
  QString big;
  QString small;
  bool operator==(const EarlyEndNotice&) const = default;
};
// Told a moment later: the next song's start and its first cues come first.
constexpr int kEarlyEndNoticeDelayMs = 250;
EarlyEndNotice EarlyEndNoticeOf(const QString& title, double endedAt, double duration, const QString& path);

// One look of the wait for a loop's last pass to play out.
enum class LastPass {
  Plays,     // the pass plays on
  Flashes,   // it plays on, and the play button pulses (a loop's ending)
  LoopsOn,   // the ending was changed meanwhile: the loop goes on
  Ended,     // the pass has played out (or its player stopped short)
};
// `position` of the looping player that is `playing`, the pass's end
// `songLength - overlap`; `mode` the row's ending now, `stopAction` the one
// the looper stopped with.
LastPass LookAtLastPass(double position, double songLength, double overlap, bool playing, const QString& mode,
                        const QString& stopAction);

}  // namespace SongEndRules
