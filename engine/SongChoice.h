#pragma once
// The playlist's selection as the show takes it: a change of it (applied,
// or the engine's own move, or one an auto-scroll passes), the song it makes
// ready in the idle player and the read-aheads, the rows a show passes over
// and how they are told, and the load of the selected song: what the load
// takes of the media worker and the read-aheads, in which order, and what
// it tells when the song cannot be opened. The window carries out the steps
// (Host); nothing here touches a widget or the disk.
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/CueReadAhead.h"
#include "engine/IdleSong.h"
#include "engine/MIDISongReadAhead.h"
#include "engine/PlayerRoles.h"
#include "engine/ReadAheadLooks.h"
#include "platform/FolderItem.h"

class LoadedSong;
class ShowEngine;

namespace platform::media {
class Movie;
}  // namespace platform::media

class SongChoice {
 public:
  using Movie = platform::media::Movie;

  class Host {
   public:
    // --- the playlist ---------------------------------------------------------
    virtual int SelectedRow() const = 0;  // -1: none
    virtual int RowCount() const = 0;
    virtual QString CellOf(int row, int column) const = 0;
    // What identifies the row's loaded song: its file and its settings.
    virtual QString SongKeyOf(int row) const = 0;

    // --- a change of the selection --------------------------------------------
    virtual void ClearLyrics() = 0;
    // The time remaining and the playlist's toolbar follow the selection.
    virtual void DrawSelectionReadouts() = 0;
    // The buttons and menus of a window with no show running.
    virtual void OfferIdleCommands() = 0;
    // The button view marks the selected song's button and shows its page.
    virtual void MarkSelectedButton() = 0;

    // --- what is read ahead for a row -----------------------------------------
    virtual void AskCuesOf(int row) = 0;
    // Whether the row's song goes to the MIDI song destination (told by its
    // cells and its read-ahead, never the disk).
    virtual bool PlaysMIDIExternally(int row) = 0;
    virtual void AskDestinationSong(int row) = 0;
    // The row's song to the media worker for the idle player (`parse`: a
    // MIDI song is parsed and copied there too); never into the one that
    // sounds.
    virtual void AskIdleSongOf(int row, bool parse) = 0;

    // --- the stage notices ------------------------------------------------------
    virtual void TellPassedOver(const QString& bigText, const QString& smallText) = 0;
    virtual void TellChosenSong(const QString& bigText, const QString& smallText) = 0;
    virtual void EndChosenSongNotice() = 0;

    // --- the load of the selected row -------------------------------------------
    virtual void EmptyCueLists() = 0;
    // The row's reading of its cue files, lyrics and record (waited for
    // when it is under way), its files seen as `look` says.
    virtual CueReading TakeCuesOf(int row, ReadAheadLook look) = 0;
    // The row's song as the MIDI song destination's read-ahead read it
    // (waited for when under way), its file seen as `look` says.
    virtual MIDISongReadAhead::Song TakeDestinationSong(int row, ReadAheadLook look) = 0;
    // The window's steps of IdleSong::ReadyForLoad for the row.
    virtual IdleSong::LoadSteps IdleLoadSteps(int row) = 0;
    // The load of the row would wait for the media worker's opening of its
    // song (IdlePlayerFeed::LoadWaitsForOpening).
    virtual bool LoadWaitsForOpening(int row) = 0;
    // The row's song as the idle player holds it (or will); none when it
    // holds none or another.
    virtual std::shared_ptr<Movie> ReadyIdleMovieOf(int row) = 0;
    // A MIDI song's parse made the module's (for its copy and its player).
    virtual void AdoptMIDIParse(MIDIPlayer::RowParse parse) = 0;
    virtual void TickEndingMenu() = 0;
    // The idle player's song moved into `into` with what it has decoded
    // ahead, so that it sounds at the output's next block: only when the
    // idle player holds `movie` and is silent. False: it was not.
    virtual bool TakeIdleMovieInto(ShowPlayer into, const std::shared_ptr<Movie>& movie) = 0;
    virtual void PutMovieInto(ShowPlayer into, const std::shared_ptr<Movie>& movie) = 0;
    virtual double DurationOf(ShowPlayer player) const = 0;
    virtual void EnablePlayer(ShowPlayer player) = 0;
    // The song volume and tuning pop-ups show the row's values.
    virtual void ShowSongSliders(int volume, int tuning) = 0;
    // The lyric list filled from the reading, at its time zero.
    virtual void FillLyrics(const CueReading& cues) = 0;
    virtual void DrawHeader() = 0;
    virtual void CureKaraokeBug(const platform::FolderItem& songFile) = 0;
    // While no show runs a cue file gone is looked for, or asked for.
    virtual void RepairMissingCueFiles(CueReading& cues) = 0;
    virtual void FillCueLists(const CueReading& cues) = 0;
    // The song database's record of the song: kept for its play's start, or
    // taken into the record values now.
    virtual void KeepPlayRecord(const DatabaseModule::RecordReading& record) = 0;
    virtual void TakeSongRecord(int row, const DatabaseModule::RecordReading& record) = 0;
    // The reading kept for a Play's lists, filled once its song sounds.
    virtual void KeepPlayCues(CueReading cues) = 0;

   protected:
    ~Host() = default;
  };

  // `ignoreNextChange`: the next change of the selection is the engine's own
  // (it is cleared as it is passed); `scrolling`: an auto-scroll moves it.
  SongChoice(Host& host, ShowEngine& show, IdleSong& idle, LoadedSong& loaded, bool& ignoreNextChange,
             const bool& scrolling)
      : host_(host), show_(show), idle_(idle), loaded_(loaded), ignoreNext_(ignoreNextChange), scrolling_(scrolling) {}
  SongChoice(const SongChoice&) = delete;
  SongChoice& operator=(const SongChoice&) = delete;

  // The playlist's selection changed.
  void Changed();
  // A change applied: while no show runs the selected song is loaded, during
  // one it is made ready in the idle player (now, or once the song that
  // starts is heard).
  void RowChanged();
  // The selected song (the first row's for none) to the read-aheads and the
  // media worker for the idle player.
  void PreloadSelected();

  // The selected song cannot be opened while a show plays: it is passed over
  // and told. The row to go on with (-1: none is left).
  int PassOver(int row);
  // The stage notice of the rows passed over, `row` the last of them.
  void TellPassedOver(int row, const std::vector<int>& rows);

  // The texts that the song's file `path` could not be opened.
  static QString CouldNotOpen(const QString& path);
  static QString DamagedOrMissing();
  // The path a song file reference names, for a message about a file that
  // is gone, without a look at the disk.
  static QString ReferencedPath(const QString& reference);

  // Loads the selected row's song; false when it could not be opened, told
  // to `report` (the two texts of its message).
  using Report = std::function<void(const QString& bigText, const QString& smallText)>;
  bool Load(const Report& report);
  // The same, told at the stage's foot (a notice that takes no keys), which
  // a load that succeeds ends.
  bool Load();
  // The load a choice and the show's end make while no show runs: at once
  // when the idle player holds the song as the load needs it, else the song
  // asked for as it needs it and loaded once the media worker has opened it
  // (the look at the opening loads it then), so that the window's thread
  // waits for no opening meanwhile: the keys, the pedals and the screen go
  // on. A load that comes meanwhile (a Play's) takes its place.
  void LoadOnceOpened();

 private:
  Host& host_;
  ShowEngine& show_;
  IdleSong& idle_;
  LoadedSong& loaded_;
  bool& ignoreNext_;
  const bool& scrolling_;
};
