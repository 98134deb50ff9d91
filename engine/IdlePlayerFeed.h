#pragma once
// What goes into the show's idle player, and when: the song the media worker
// opened for the selected row, taken once it is ready (or at the hand-over
// to it at the latest, when the hand-over waits for it); a song kept while
// that player plays out the song before, put in once it has stopped; a song
// made ready anew because its file changed, while the hand-over is far
// enough off. IdleSong holds what the idle player holds or will; this
// moves the songs into the players (ShowPlayers) and asks the window
// (Host) for the rest.
#include <QString>
#include <memory>
#include <optional>

#include "engine/IdleSong.h"
#include "engine/PlayerRoles.h"
#include "engine/ShowPlayers.h"
#include "engine/SongReadAhead.h"

class ShowEngine;

class IdlePlayerFeed {
 public:
  class Host {
   public:
    virtual int SelectedRow() const = 0;
    virtual int RowCount() const = 0;
    virtual void SelectRow(int row) = 0;
    virtual QString SongKeyOf(int row) const = 0;
    // The name part of the copy a MIDI song of the row plays from.
    virtual QString CopyNameOf(int row) const = 0;
    // The selected row's song, or `row`'s, goes to the external MIDI destination.
    virtual bool PlaysMIDIExternally() = 0;
    virtual bool RowPlaysMIDIExternally(int row) = 0;
    // What the media worker is asked for to make the row's song ready.
    virtual SongReadAhead::Request ReadAheadRequestOf(int row, bool parse, bool open) = 0;
    // The row's lyrics made ready from its MIDI song's parse, for a hand-over.
    virtual void PrepareFollowingLyrics(int row, const QString& songFileName) = 0;
    // The selected song cannot be opened in a show: passed over and told;
    // the row to go on with (-1: none).
    virtual int PassOver(int row) = 0;
    // The looper's next player (none before the looper first started).
    virtual std::optional<ShowPlayer> NextSeat() const = 0;
    // A song just put into `idle` follows on from the sounding one if it may.
    virtual void ArmFollowOn(ShowPlayer idle) = 0;
    // The look at the worker's opening, every millisecond, on or off.
    virtual void LookAtOpening(bool on) = 0;
    // TakeKeptSong once the player's stop has returned.
    virtual void TakeKeptSongSoon() = 0;
    // The selected row's song loaded (SongChoice::Load), its opening ready.
    virtual void LoadSelectedSong() = 0;

   protected:
    ~Host() = default;
  };

  IdlePlayerFeed(ShowPlayers& players, Host& host, ShowEngine& show, IdleSong& idle)
      : players_(players), host_(host), show_(show), idle_(idle) {}
  IdlePlayerFeed(const IdlePlayerFeed&) = delete;
  IdlePlayerFeed& operator=(const IdlePlayerFeed&) = delete;

  // The song handed over to is made ready in the looper's next player: the
  // song the worker is opening for it taken, or its song opened now (false:
  // it cannot be opened; the show passes it over).
  bool HoldInIdlePlayer(int row);
  // `parsed`: a MIDI song's parse was made the module's with it.
  void PutIntoIdlePlayer(ShowPlayer idle, std::shared_ptr<ShowPlayers::Movie> movie, const QString& songKey,
                         const platform::FolderItem& songFile, bool parsed);
  // `stopped` has stopped: the song kept for it goes in, once the stop has returned.
  void TakePendingIdleMovie(ShowPlayer stopped);
  void TakeKeptSong();
  // What the idle player is to hold once the show ends: the song kept for
  // it, else its own; the kept one is let go (not a song still being opened).
  std::shared_ptr<ShowPlayers::Movie> TakeFollowingMovie(ShowPlayer idle);
  // The row's song asked for in the idle player as a choice asks: nothing
  // when the player that sounds would be refilled or the song is asked for
  // or held already, else given to the media worker.
  void AskIdleSongOf(int row, bool parse);
  // The movie of the row's song that the idle player holds (or keeps for
  // it), ready to play; none when it holds another song, or none is ready.
  std::shared_ptr<ShowPlayers::Movie> ReadyIdleMovieOf(int row);
  // The row's song made ready in the idle player as a load needs it: the
  // one it holds, one the worker is opening waited for, else asked for now
  // and waited for; none when it cannot be opened. No song file is opened
  // on the calling thread.
  std::shared_ptr<ShowPlayers::Movie> ReadyForLoad(int row);
  // The steps of IdleSong::ReadyForLoad for the row.
  IdleSong::LoadSteps LoadSteps(int row);
  // The row's song to the media worker for the idle player (`parse`: a MIDI
  // song parsed and copied there too).
  void ReadAheadForIdlePlayer(int row, bool parse);
  SongReadAhead::Request IdleSongRequestOf(int row, bool parse);
  // The look at the worker's opening.
  void LookAtOpening();
  // What the worker opened into the idle player; one that cannot be opened
  // is passed over in a show and the song after it made ready in its place.
  void AdoptIdleOpening();
  // The same without the pass-over: false when the selected row's song
  // cannot be opened.
  bool TakeIdleOpening();
  bool PutOpenedIntoIdlePlayer(int row, IdleSong::Opened opened);
  // What the look made ready anew into the idle player, while the hand-over
  // is far enough off (`wait`: a Play's, which waits for the look).
  bool AdoptReopenedIdleSong(bool wait);
  // The worker is still opening the row's song for the idle player.
  bool IdleSongUnopened(int row) const;
  // A load of the row would wait for the worker's opening of its song (on
  // the hand clock only while a test holds the worker back).
  bool LoadWaitsForOpening(int row) const;

 private:
  int SelectedOrFirst() const;
  // The opening under way can be taken without a wait.
  bool OpeningTakesNoWait() const;

  ShowPlayers& players_;
  Host& host_;
  ShowEngine& show_;
  IdleSong& idle_;
};
