#pragma once
// The lyrics editor's file side: what the editor loads for a song when it
// opens, and what its closing writes or deletes. The window calls it from its
// opening and closing and hands the outcome to the main window, which
// refreshes its own lyrics from it.
//
// Each editor keeps the name it saves under, set when it opened, so that two
// editors never save one song's lyrics under the other's name.
#include <QString>
#include <optional>
#include <vector>

#include "lyrics/LyricFile.h"

class LyricEditorFile {
 public:
  // What the closing did with the song's lyric file.
  enum class Outcome {
    // The rows were written as the song's version-4 file: the main window
    // reloads its lyrics, clears the row's italics and shows the time-zero
    // lyric.
    Saved,
    // No rows, and no file is left under the editor's name (the loaded file
    // was deleted, or there was none): the main window empties its lyrics and
    // marks the song as one without lyrics.
    Emptied,
    // No rows, but the file under the editor's name was never loaded (it could
    // not be read, or failed the header test) and stays as it was: the main
    // window's lyrics stay as they are.
    Kept,
    // Writing or deleting failed or was refused (see `save`); nothing changed.
    Failed,
  };

  struct QuitResult {
    Outcome outcome = Outcome::Failed;
    // False after a failed save, so that the user's timings are not lost: the
    // window stays open and closing can be tried again.
    bool mayClose = false;
    // How the write or the delete went, for the window layer to report
    // (lyrics/ui/LyricFileWindow); Written when nothing had to be done.
    platform::SaveOutcome save = platform::SaveOutcome::Written();
    // Two results do the same to the window; `save` only says what to report.
    bool operator==(const QuitResult& other) const {
      return outcome == other.outcome && mayClose == other.mayClose;
    }
  };

  // The rows of the song's version-4 file (the first in the lyric files folder
  // whose name without its extension is the title, ignoring case), colours
  // kept and plain texts made rich; the editor then saves under that file's
  // name. Without such a file, or when the file fails the header test, the
  // rows of OpenPreVersion4Lyrics. A file that cannot be read gives no rows
  // and becomes UnreadableFile (nothing is shown); its name is still the one
  // saved under.
  std::vector<LyricRow> OpenLyrics(const QString& title);

  // The rows of the song's older file, margins converted and colours empty
  // (none when there is no such file, or when it cannot be read: it then
  // becomes UnreadableFile). The editor then saves under title + ".ly4", beside the older
  // file, which is never touched.
  std::vector<LyricRow> OpenPreVersion4Lyrics(const QString& title);

  // The file name, extension included, under which this editor saves: set by
  // each opening, empty before the first.
  QString LyricFileName() const { return lyricFileName_; }

  // The lyric file the last opening found but could not read; none when it
  // read every file it found.
  platform::FolderItem UnreadableFile() const { return unreadable_; }

  // The closing, given the editor's rows. With rows: the version-4 file is
  // written under LyricFileName (an empty colour as "0"); a failed write
  // keeps the window open. Without rows: the file under that name is deleted
  // only when it is the one whose rows this editor loaded (a failed delete
  // keeps the window open, as a failed write does); any other file of that
  // name is kept. A name made from a title that cannot be a file name (a
  // "/") is refused and nothing is written; as no later try could succeed,
  // the window may close. Nothing is shown: `save` says what to report.
  QuitResult LyricEditorQuit(const std::vector<LyricRow>& rows);

  // The editor's time-code list has five columns: the four of a LyricRow
  // (read and filled with LyricListRows and SetLyricListRows) and the number
  // of the row's marker, which is the editor's own and never saved.
  static constexpr int kListColumns = 5;

 private:
  // The whole text of a lyric file; none when it cannot be read, which makes
  // it unreadable_.
  std::optional<QString> ReadOrNote(const platform::FolderItem& file);

  QString title_;
  QString lyricFileName_;
  // Whether the file under lyricFileName_ holds rows this editor showed: the
  // version-4 file it loaded, or the file it saved. Only such a file may be
  // deleted when the user has removed every row.
  bool fileLoaded_ = false;
  platform::FolderItem unreadable_;
};
