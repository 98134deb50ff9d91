#pragma once
// The song the player that is not heard holds, or will, so that it follows
// on at once: chosen while a show plays, opened on the media worker, put
// into that player once opened (or once the player has played out the last
// moments of the song before), taken at the hand-over or by a Play.
// The window moves the movies into its players; this decides which.
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/PlayerRoles.h"
#include "engine/SongReadAhead.h"
#include "platform/FolderItem.h"

namespace platform::media {
class Movie;
class MovieOpening;
}  // namespace platform::media

class IdleSong {
 public:
  using Movie = platform::media::Movie;
  // The two players, by their part (PlayerRoles says which sounds).
  using Player = ShowPlayer;

  // The song the idle player holds (or will); empty for none it may follow on with.
  const QString& Key() const { return key_; }
  bool Holds(const QString& key) const { return !key_.isEmpty() && key_ == key; }
  // That song's own file as it was found when it was made ready (a MIDI
  // song's, not its copy's): a Play of it looks at no disk for it.
  const platform::FolderItem& File() const { return file_; }
  // A MIDI song's parse was made the module's with it.
  bool Parsed() const { return parsed_; }
  void Hold(const QString& key, const platform::FolderItem& file, bool parsed);
  void Forget();

  // A movie for the idle player `idle`: kept for later while that player
  // still plays the song before (`idlePlays`), else to be put into it now.
  // Either way the idle player holds the song from here on; a missing
  // movie leaves it holding none.
  enum class Put { Nothing, Now, Later };
  Put PutInto(Player idle, std::shared_ptr<Movie> movie, const QString& key, const platform::FolderItem& file,
              bool parsed, bool idlePlays);
  // The movie kept for `player` until it has played out; none for another.
  bool WaitsFor(Player player) const { return pending_ && pendingPlayer_ == player; }
  const std::shared_ptr<Movie>& Waiting() const { return pending_; }
  Player WaitingPlayer() const { return pendingPlayer_; }
  std::shared_ptr<Movie> TakeWaiting(Player player);
  // The kept movie and the song being opened are let go.
  void DropWaiting();
  // The kept movie alone.
  void DropWaitingMovie() { pending_.reset(); }

  // The row's song (by `key`) as the idle player holds it or will: the
  // movie opened from `path`, or with no path the MIDI copy named
  // `copyFileName`; `inPlayer` is what the player holds now. None when it
  // holds another song.
  std::shared_ptr<Movie> MovieOf(const QString& key, const std::shared_ptr<Movie>& inPlayer, const QString& path,
                                 const QString& copyFileName) const;
  // By its name alone: the temporary folder is not looked for on the disk.
  static bool IsCopy(const Movie& movie, const QString& copyFileName);

  // The song for the idle player goes to the media worker whole (found,
  // parsed, copied, opened); until it is taken the player holds no song to
  // follow on with.
  void ReadAhead(const SongReadAhead::Request& request, const QString& key);
  bool Opening() const { return opening_ != nullptr; }
  bool OpeningOf(const QString& key) const { return opening_ && openingKey_ == key; }
  bool OpeningReady() const;
  // Whether the song `key` is asked for already as `request` would ask: the
  // worker is opening it, or the idle player holds it (`inPlayer`: the
  // player, or the movie kept for it, still has it), made ready as the
  // request makes it: a MIDI song parsed where the request parses it. A
  // choice of a song asked for ahead (the one a library view chooses at its
  // end) asks no second time, and its load takes what was asked. Changed
  // settings give another key.
  bool AskedFor(const SongReadAhead::Request& request, const QString& key, bool inPlayer) const;
  struct Opened {
    std::shared_ptr<Movie> movie;  // none: it cannot be opened
    QString key;
    platform::FolderItem file;     // the song's own file as the worker found it
    std::optional<MIDIPlayer::RowParse> parse;
  };
  // What the worker opened (waited for when it has not done yet: on the
  // worker, the caller's thread opens nothing itself); the kept movie is
  // let go with it.
  Opened TakeOpening();
  void DropOpening();
  // A load put off until the worker's opening of its song is ready (a
  // choice while no show runs, the show's end): the look at the opening
  // carries it out then, in place of taking the opening into the idle
  // player. Another opening, or the opening dropped, forgets it.
  void LoadOnceOpened() { loadOnceOpened_ = opening_ != nullptr; }
  // Whether a load waits for the opening (forgotten once asked).
  bool TakeLoadOnceOpened() { return std::exchange(loadOnceOpened_, false); }
  void ForgetLoadOnceOpened() { loadOnceOpened_ = false; }
  // A song needed now that is not open: opened on the media worker and
  // waited for. The least bad of what is left at a hand-over: the wait is
  // no longer than opening it here, and the show's thread still goes to no
  // disk, whose stalls are unbounded.
  static Opened OpenNow(const SongReadAhead::Request& request, const QString& key);

  // --- its file changed since the worker opened it ---------------------------
  // The media worker looks at the file the song the worker opened came from
  // (platform::FilesAsRead) and, when another program or this one wrote it
  // since, makes it ready anew beside the opening the idle player holds,
  // which stays until the new one is taken. Never waits; nothing while an
  // opening is under way, or for a song the worker did not open, nor while a
  // look is, unless `fresh` (a Play's: that one is dropped for a new one).
  void LookAgain(bool fresh = false);
  bool ReopenedReady() const;
  // What the look made ready anew, to go into the idle player in place of
  // `inPlayer` (the movie it holds, or keeps for later): none while the look
  // runs (unless `wait`, which waits for it), when nothing changed, when the
  // new writing cannot be opened (the opening held plays), or when the idle
  // player no longer holds the song looked at (it was handed over to).
  std::optional<Opened> TakeReopened(const std::shared_ptr<Movie>& inPlayer, bool wait);
  // How long before the hand-over into it at least a song made ready anew
  // may still replace the opening held: far more than its decoder takes to
  // fill its first blocks on a busy machine, so that the hand-over stays
  // exact. Later, the opening held plays.
  static constexpr double kReopenMarginSeconds = 0.5;

  // A load of the song `key` (a Play, a hand-over, a choice while no show
  // runs) takes it from the media worker, whether a show runs or not: the
  // loading thread opens no song itself. What the load does first with the
  // idle player: a song it holds as the load needs it is taken as it is; one
  // on its way is waited for; any other is asked for now and waited for.
  // `playsExternally`: the row's MIDI song goes to the MIDI song
  // destination; `showRunning`: a MIDI song the worker did not parse may
  // play from its own file (ReadyPath).
  struct LoadStart {
    bool readAhead = false;    // ask the worker for the song now
    bool takeOpening = false;  // then take what the worker opened for it
    bool operator==(const LoadStart&) const = default;
  };
  LoadStart StartOfLoad(const QString& key, bool playsExternally, bool showRunning) const;
  // The window's steps of a load's start: the worker asked for the row's
  // song (a MIDI song parsed and copied there), what it opened taken into
  // the idle player (false: it could not be opened), and whether that
  // player (or the movie kept for it) still has the song held.
  struct LoadSteps {
    std::function<void()> readAhead;
    std::function<bool()> takeOpening;
    std::function<bool()> inPlayer;
  };
  // Carries out StartOfLoad; an opening taken that is not what the load
  // needs (a MIDI song made ready unparsed, in place of no selection) is
  // asked for once more, parsed, and so is a song held that the player no
  // longer has (a show's end left another there). Returns whether the idle
  // player holds the song as the load needs it.
  bool ReadyForLoad(const QString& key, bool playsExternally, bool showRunning, const LoadSteps& steps);
  // Where the load takes the song made ready in the idle player from: its
  // own file ("" for a MIDI song's copy with its parse adopted); none when
  // nothing is ready for it. A song that is no MIDI song is taken as it was
  // found, and so is a MIDI song for the MIDI song destination (its parse
  // comes from its own read-ahead); a MIDI song played here from its copy
  // once its parse was made the module's, during a show (`showRunning`)
  // from its own file when the worker did not parse it.
  std::optional<QString> ReadyPath(bool playsExternally, bool showRunning) const;

  // --- the song after the one that starts -----------------------------------
  // A hand-over or a Play moves the selection on while the next song starts:
  // the song after it is made ready once that song is heard, not on the way
  // to its first sound. While a Deferral lasts (made with `defer` true), a
  // change of the selection during a show leaves its preload pending; the
  // first look of the main loop that hears the song makes it due, once.
  class [[nodiscard]] Deferral {
   public:
    Deferral(const Deferral&) = delete;
    Deferral& operator=(const Deferral&) = delete;
    ~Deferral() { idle_.deferPreload_ = false; }

   private:
    friend class IdleSong;
    Deferral(IdleSong& idle, bool defer) : idle_(idle) { idle_.deferPreload_ = defer; }
    IdleSong& idle_;
  };
  Deferral DeferPreload(bool defer) { return Deferral(*this, defer); }
  // A change of the selection: whether its song is made ready now (false:
  // it is pending until the song that starts is heard).
  bool PreloadNow(bool showIsRunning);
  // A look of the main loop (`heard`: the sounding song's heard position is
  // known): whether the pending preload is due now.
  bool PreloadDue(bool heard);
  // How long after those cues the load begins: their frames written to the
  // serial line and the lyric pane painted first, on the event loop's turns.
  static constexpr int kPreloadDelayMs = 5;

  // The idle player `next` may be armed to follow the sounding song: it
  // holds the selected song and no other is kept to replace it there.
  bool MayFollowOn(const QString& selectedKey, Player next, bool nextHasMovie) const;

  // The sounding song ran out: the next, armed to follow it, sounds from the
  // next frame, so the show hands over now.
  struct RunOut {
    bool looperPlays = false;
    bool isSoundingPlayer = false;  // the player that ran out is the sounding one
    bool nextArmed = false;         // the idle player plays after it
    bool endedEarly = false;        // its file gave out before its end
    double position = 0, duration = 0;
    QString mode;                   // the song's ending mode
  };
  static bool HandsOverAtRunOut(const RunOut& runOut);
  // The part before the song's ending mode is looked at: the player that ran
  // out is the sounding one, at its end, with the next armed after it.
  static bool RanOutArmed(const RunOut& runOut);

 private:
  QString key_;
  platform::FolderItem file_;
  bool parsed_ = false;
  std::shared_ptr<Movie> pending_;
  Player pendingPlayer_ = Player::Song;
  std::shared_ptr<platform::media::MovieOpening> opening_;
  std::shared_ptr<SongReadAhead::Result> found_;
  QString openingKey_;
  SongReadAhead::Request openingRequest_;
  // The song the worker opened last, as the looks need it.
  struct Looked {
    QString key;
    SongReadAhead::Request request;
    platform::FilesAsRead files;
    std::weak_ptr<Movie> movie;
  };
  std::optional<Looked> looked_;
  std::shared_ptr<platform::media::MovieOpening> reopening_;
  std::shared_ptr<SongReadAhead::Result> reopened_;
  void DropLook();
  bool deferPreload_ = false;
  bool preloadPending_ = false;
  bool loadOnceOpened_ = false;
};
