#pragma once
// Where the main window's lyric rows come from and how they are stepped:
// the choice of source for a playlist row, the reading of a song's lyric
// files, the rows of MIDI lyric screens, the row due at a time, and the
// manual stepping of the lyrics.
#include <QString>
#include <optional>
#include <vector>

#include "lyrics/LyricFile.h"
#include "lyrics/LyricLines.h"
#include "platform/FileErrors.h"
#include "platform/FolderItem.h"

namespace LyricLoading {

enum class Source {
  LyricFile,  // the song's lyric file
  MIDILyrics, // the lyric events of a track of the song's MIDI file
  Karaoke,    // the same, in karaoke form (".kar" files)
};

// The source of a playlist row's lyrics from its lyric-source cell (column
// 16), its kind (column 31) and its song file's name. A lyric source of 0
// (also empty or no number) is the lyric file; any other is the MIDI file's
// lyric events, karaoke when the name ends ".kar" (any case). A song that is
// no MIDI file has no lyric events, so it always reads its lyric file.
Source ChooseSource(const QString& lyricSourceCell, const QString& fileKindCell, const QString& songFileName);

// What reading a song's lyric files gave.
struct FileLyrics {
  // Made here, off the show's thread when read ahead; a copy shares them.
  LyricLines rows;
  platform::FolderItem file;   // the lyric file the rows came from (or the last one tried)
  bool headerTestFailed = false;  // a version-4 file failed its header test
  // The files of the title that exist but could not be read, in the order
  // they were tried; the window layer reports each ("Could not open the
  // lyrics file for " + title + ".").
  std::vector<platform::FolderItem> unreadable;
  // The files of the title that were read but are no lyric files of their
  // kind (LyricFile::ReadRows; an empty file is not noted), in the order they
  // were tried; they give no rows, and the window layer reports each once as
  // it does an unreadable one.
  std::vector<platform::FolderItem> notOfItsKind;
};

// The song's lyrics from its lyric files in the lyric files folder: the
// first version-4 file of the title that can be read; when none can, or one
// fails the header test or is otherwise no lyric file (noted in
// `notOfItsKind`), the first older file that can be read and is one (its
// margins narrowed). A file that exists but cannot be read is noted in
// `unreadable` and the search goes on; nothing is shown. No file: no rows, nothing
// unreadable. With `rowSelected` false nothing is read.
FileLyrics ReadSongLyrics(const QString& title, bool rowSelected);
// The same from the files of `folder` (any thread: it reads no setting).
FileLyrics ReadSongLyrics(const QString& title, bool rowSelected, const platform::FolderItem& folder);
// The older reader alone (title's ".lyr" files).
FileLyrics ReadOlderSongLyrics(const QString& title, bool rowSelected);
FileLyrics ReadOlderSongLyrics(const QString& title, bool rowSelected, const platform::FolderItem& folder);

// One row per MIDI lyric screen (the tables of the last assembly), due at
// the screen's time: the screen's document, its time code and its seconds.
std::vector<LyricRow> RowsFromScreens();

// The seconds of a row's time text; text that is no number counts 0.
double RowSeconds(const QString& secondsText);

// The row due at a song position (seconds): the last of the rows, in list
// order, whose time is at most the position plus half a millisecond; -1
// while none is due yet.
int DueRow(const std::vector<LyricRow>& rows, double position);

// Manual stepping ("Lyrics Down"): the rows to select one after the other
// from the selected row (-1 for none) of `count` rows whose first row is due
// at `firstRowSeconds`. From no selection, when row 0 is the time-zero lyric
// already on show, the step goes on to row 1 (through row 0). Empty at the
// last row.
std::vector<int> StepDown(int selected, int count, double firstRowSeconds);
// "Lyrics Up": the row to select, or -1 for nothing to do.
int StepUp(int selected);

// Whether the main window's lyric pane fills the window: its width is within
// 5 pixels of the window's.
bool PaneFillsWindow(int windowWidth, int paneWidth);

// The lyric rows written back after a change of size (Bigger, Smaller): to
// the file the rows were read from, always as a version-4 file named after it
// (an older ".lyr" file becomes "<name>.ly4"). The new file is written safely
// first; an older file it replaces is removed only once the new one is
// complete. Nothing is written for rows that came from no lyric file (a MIDI
// song's lyrics) or when there are no rows: nothing comes back. Otherwise
// how the save went; a failed or refused write leaves the old file as it was
// and is reported by the window layer (LyricFileWindow::ReportSave: "Could
// not save the lyric file." over "A disk error has occurred."). Nothing is
// shown.
std::optional<platform::SaveOutcome> SaveRowsToLyricFile(const platform::FolderItem& lyricFile,
                                                         const std::vector<LyricRow>& rows);
// The file SaveRowsToLyricFile writes for a lyric file.
platform::FolderItem Version4FileFor(const platform::FolderItem& lyricFile);

}  // namespace LyricLoading
