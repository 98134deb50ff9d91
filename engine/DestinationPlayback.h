#pragma once
// A MIDI song played on the MIDI song destination by the program's own MIDI
// song player: which rows go there, the start of the selected row's song
// (from the song player's position, or from its first event when it loops)
// and its start again after a jump of the transport. What happens in which
// order and what is told when it cannot sound; the window carries out the
// steps (Host).
#include <QString>
#include <optional>

#include "engine/MIDISongReadAhead.h"
#include "engine/ReadAheadLooks.h"
#include "platform/FolderItem.h"

class ShowEngine;

class DestinationPlayback {
 public:
  class Host {
   public:
    virtual QString CellOf(int row, int column) const = 0;
    // The row's song as its read-ahead read it (waited for when under way),
    // its file seen as `look` says.
    virtual MIDISongReadAhead::Song TakeSong(int row, ReadAheadLook look) = 0;
    // The song's parse made the module's: the player plays it.
    virtual void AdoptParse(MIDIPlayer::RowParse parse) = 0;
    virtual double SongPlayerPosition() const = 0;
    // Where the song player stood when the MIDI song player starts, for the
    // player's clock (the player ending before reads it too).
    virtual void NoteStartTime(double seconds) = 0;
    // The event the player starts from at `seconds`: of the song buffered
    // for it (`live`: of the one it plays).
    virtual int StartEventAt(double seconds, bool live) const = 0;
    // A MIDI song player runs (or has not ended yet).
    virtual bool PlayerRuns() const = 0;
    // It ends at once, whatever its ending mode, and is waited for: on
    // return it sends no more.
    virtual void EndPlayerAtOnce() = 0;
    // The pulse of the play button and the header's clock a looped song
    // kept going end with it.
    virtual void EndLoopPulse() = 0;
    // The MIDI output was made and the destination found once already.
    virtual bool DestinationOpen() const = 0;
    // The MIDI output made anew and the destination looked for
    // (`again`: after a jump, as its list may have changed); false: none.
    virtual bool OpenDestination(bool again) = 0;
    // The player plays only the song of `file`; false: it cannot be read.
    virtual bool SwitchTo(const platform::FolderItem& file) = 0;
    // The playing row drawn as such, the Ending menu ticked for it.
    virtual void DrawPlayingRow(int row) = 0;
    // The player started at `startEvent`, after the events before it when
    // `preEvents` and the preferences ask for them.
    virtual void StartPlayer(int startEvent, bool preEvents) = 0;
    virtual void Alert(const QString& bigText, const QString& smallText) = 0;

   protected:
    ~Host() = default;
  };

  DestinationPlayback(Host& host, ShowEngine& show) : host_(host), show_(show) {}
  DestinationPlayback(const DestinationPlayback&) = delete;
  DestinationPlayback& operator=(const DestinationPlayback&) = delete;

  // Whether a row's song goes to the destination: one is chosen
  // (`destinationChosen`), the row refers to a MIDI song by its file's name,
  // and its read-ahead did not find it missing (`found`: nothing while it
  // has not been read). Never the disk: asked at every look near a song's end.
  static bool PlaysThere(bool destinationChosen, const QString& reference, std::optional<bool> found);
  // The destination the preferences name.
  static QString DestinationName();

  // Starts `row`'s song there; false when it cannot sound (told): nothing started.
  bool Start(int row);
  // After a jump of the transport: the playing song again from the song
  // player's position; a destination gone stops the show (told).
  void Restart();

 private:
  void TellNoDestination();
  Host& host_;
  ShowEngine& show_;
};
