#pragma once
// The lyrics editor's file side: what the editor loads for a song when it
// opens, and what its closing writes or deletes. The window calls it from its
// opening and closing and hands the outcome to the main window, which
// refreshes its own lyrics from it.
//
// Each editor keeps the name it saves under, set when it opened, so that two
// editors never save one song's lyrics under the other's name.
#include <QString>
#include <functional>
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
    // The file under the editor's name stays as it was: no rows, but that
    // file was never loaded (it could not be read, or failed the header
    // test); or it could not be read whole and the closing came without an
    // edit, with Don't Save or with Cancel. The main window's lyrics stay as
    // they are.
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
  // saved under. A file cut short (more than blanks after its last whole
  // record) gives the rows it holds whole and becomes DamagedFile, and so
  // does a file with more than blanks in it that is no version-4 lyric file.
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

  // The version-4 file the last opening could not read whole although it
  // could open it: cut short inside a row (`rowsRead` whole rows came from
  // it), or holding more than blanks but no lyric file of its kind (no rows
  // came from it). `file` is none when every version-4 file it found was
  // read whole. Nothing is shown: the window says so.
  struct Damage {
    platform::FolderItem file;
    bool cutShort = false;
    int rowsRead = 0;
  };
  const Damage& DamagedFile() const { return damage_; }

  // The rows the editor shows after opening, as the window holds them (the
  // opening's rows until the window says otherwise): closing with these
  // rows is closing without an edit.
  void SetOpenedRows(std::vector<LyricRow> rows) { opened_ = std::move(rows); }

  // The answer to the question asked before the rows replace (or, all rows
  // removed, delete) a file under the editor's name that could not be read
  // whole (an unreadable or damaged file).
  enum class Overwrite { Save, DontSave, Cancel };
  using OverwriteQuestion = std::function<Overwrite()>;

  // The closing, given the editor's rows. With rows: the version-4 file is
  // written under LyricFileName (an empty colour as "0"); a failed write
  // keeps the window open. Without rows: the file under that name is deleted
  // only when it is the one whose rows this editor loaded (a failed delete
  // keeps the window open, as a failed write does); any other file of that
  // name is kept. A name made from a title that cannot be a file name (a
  // "/") is refused and nothing is written; as no later try could succeed,
  // the window may close. Nothing is shown: `save` says what to report.
  //
  // A file under that name that could not be read whole is never written
  // over unasked: with the rows the editor opened with (no edit) nothing is
  // written or deleted (Kept); otherwise `ask` decides, before the write or
  // the delete: Save goes on, Don't Save closes with nothing written (Kept),
  // Cancel writes nothing and keeps the window open (Kept, mayClose false).
  // Without `ask` the answer is Cancel. Once the editor's rows are written
  // the file is theirs, and later closings ask no more.
  QuitResult LyricEditorQuit(const std::vector<LyricRow>& rows, const OverwriteQuestion& ask = {});

  // The editor's time-code list has five columns: the four of a LyricRow
  // (read and filled with LyricListRows and SetLyricListRows) and the number
  // of the row's marker, which is the editor's own and never saved.
  static constexpr int kListColumns = 5;

 private:
  // The whole text of a lyric file; none when it cannot be read, which makes
  // it unreadable_.
  std::optional<QString> ReadOrNote(const platform::FolderItem& file);
  // The closing's answer when it would write over (or delete) a file that
  // could not be read whole; none to go on.
  std::optional<QuitResult> HeldBack(const platform::FolderItem& file, const std::vector<LyricRow>& rows,
                                     const OverwriteQuestion& ask) const;

  QString title_;
  QString lyricFileName_;
  // Whether the file under lyricFileName_ holds rows this editor showed: the
  // version-4 file it loaded, or the file it saved. Only such a file may be
  // deleted when the user has removed every row.
  bool fileLoaded_ = false;
  platform::FolderItem unreadable_;
  Damage damage_;
  // The name of the file under lyricFileName_ as the opening found it, when
  // it could not be read whole (unreadable or damaged); "" when it could, or
  // once the editor's rows replaced it.
  QString notReadWhole_;
  std::vector<LyricRow> opened_;
};
