#pragma once
// The song the player that is not heard holds, or will, so that it follows
// on at once: chosen while a show plays, opened on the media worker, put
// into that player once opened (or once the player has played out the last
// moments of the song before), taken at the hand-over or by a Play.
// The window moves the movies into its players; this decides which.
#include <QString>
#include <memory>
#include <optional>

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
  void Forget() { key_.clear(); }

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

  // A song opened off the window's thread for a selection about to be made
  // (the song a library view chooses at its end): the selection's load takes
  // it for that song and file instead of opening the file on the window's
  // thread. Kept for the next selection only, whichever song it chooses.
  void KeepOpenedAhead(const QString& key, std::shared_ptr<Movie> movie);
  std::shared_ptr<Movie> TakeOpenedAhead(const QString& key, const QString& path);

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
  // A song needed now that is not open: opened on the media worker and
  // waited for. The least bad of what is left at a hand-over: the wait is
  // no longer than opening it here, and the show's thread still goes to no
  // disk, whose stalls are unbounded.
  static Opened OpenNow(const SongReadAhead::Request& request, const QString& key);

  // A load of the song `key` (a Play, a hand-over, a choice while no show
  // runs): what it does first with the idle player. `onWorker`: the show
  // runs, so the show's thread opens no song itself (nor the movie of a
  // MIDI song for the MIDI song destination): one not asked for yet is asked
  // for now, and one the worker is opening is waited for there; otherwise an
  // opening is taken only once it is done.
  struct LoadStart {
    bool readAhead = false;    // ask the worker for the song now
    bool takeOpening = false;  // then take what the worker opened for it
    bool operator==(const LoadStart&) const = default;
  };
  LoadStart StartOfLoad(const QString& key, bool onWorker) const;
  // Where the load takes the song made ready in the idle player from: its
  // own file ("" for a MIDI song's copy with its parse adopted); none when
  // nothing is ready for it. A song that is no MIDI song is taken as it was
  // found; a MIDI song's copy only when its parse was made the module's and
  // it does not go to the MIDI song destination (`playsExternally`); during
  // a show (`onWorker`) a MIDI song the worker did not parse plays from its
  // own file.
  std::optional<QString> ReadyPath(bool playsExternally, bool onWorker) const;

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
  QString openedAheadKey_;
  std::shared_ptr<Movie> openedAhead_;
  Player pendingPlayer_ = Player::Song;
  std::shared_ptr<platform::media::MovieOpening> opening_;
  std::shared_ptr<SongReadAhead::Result> found_;
  QString openingKey_;
  bool deferPreload_ = false;
  bool preloadPending_ = false;
};
