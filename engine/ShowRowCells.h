#pragma once
// A playlist row's cells as the show reads them: the key its loaded song is
// known by, the name of its MIDI song's copy, what the song's read-ahead and
// the cue files' read-ahead ask for. The window gives the cells; nothing
// here looks at a widget or the disk.
#include <QString>
#include <functional>
#include <utility>

#include "engine/CueReadAhead.h"
#include "engine/MIDISongReadAhead.h"
#include "engine/SongReadAhead.h"
#include "midi/MIDIPlayer.h"

class ShowRowCells {
 public:
  // A cell of the playlist (row, column as in PlaylistRow).
  using CellOf = std::function<QString(int row, int column)>;
  explicit ShowRowCells(CellOf cell) : cell_(std::move(cell)) {}

  // A song is the same loaded song only with the same file and the same
  // settings: rows that merely share a title are different songs.
  QString SongKeyOf(int row) const;
  // The name part of the row's MIDI copy: from its song and settings, never
  // its title, so that two songs of one title, or a title that is no file
  // name, cannot meet in one file.
  QString CopyNameOf(int row) const;
  // The channel, track, transposition and instrument settings of its copy.
  MIDIPlayer::MIDIRowSettings MIDISettingsOf(int row) const;
  // What the media worker is asked for to make the row's song ready: `parse`
  // a MIDI song is parsed (and its copy written when `writeCopy`). A MIDI
  // song is told by the referenced file's name, without a look at the disk.
  SongReadAhead::Request ReadAheadRequestOf(int row, bool parse, bool writeCopy) const;
  // What the cue files' read-ahead reads of the row (the lyric folder
  // setting and the audio folder as the program has them now).
  CueRowCells CueCellsOf(int row) const;
  // What the MIDI song destination's read-ahead reads of the row.
  MIDISongReadAhead::Cells ExternalMIDICellsOf(int row) const;

 private:
  QString Cell(int row, int column) const { return cell_(row, column); }
  CellOf cell_;
};
