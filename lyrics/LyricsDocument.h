#pragma once
// The lyrics editor's document: its rows and the song's lyric file they come
// from as the editor opens and go back to as it closes (LyricEditorFile says
// which file, and what is written, deleted or kept). It has no File commands:
// it is written on close, so the editor's binding never holds it unsaved and
// asks nothing before its rows are dropped.
#include <QString>
#include <vector>

#include "lyrics/LyricEditorFile.h"
#include "lyrics/LyricFile.h"
#include "timeline/SequenceDocument.h"

class LyricsDocument : public timeline::EditorDocument {
 public:
  static constexpr bool writtenOnClose = true;

  // How the opening reads the song's lyric file and how the closing writes
  // it: the window layer's (lyrics/ui/LyricFileWindow), which also tell the
  // user what could not be read, ask before a damaged file is written over
  // and report a failed write.
  struct FileSide {
    std::vector<LyricRow> (*open)(LyricEditorFile& file, const QString& title);
    LyricEditorFile::QuitResult (*quit)(LyricEditorFile& file, const std::vector<LyricRow>& rows);
  };

  // `rows` are the editor's (empty until the opening); `host` is told of the
  // rows the opening puts in them.
  LyricsDocument(timeline::TimelineRows& rows, timeline::DocumentHost* host, FileSide side);

  // The editor's opening: the rows of `title`'s lyric file, each with its
  // marker at once, in place of the rows and shown. Closing with the rows as
  // they then stand is closing without an edit.
  void Opening(const QString& title);
  // The editor's closing: the rows to the song's lyric file (written,
  // deleted when every row was removed, or kept); a result that may not close
  // keeps the window open with them.
  LyricEditorFile::QuitResult Closing();

  // The song's lyric file as the last opening found it.
  LyricEditorFile& File() { return file_; }

 private:
  FileSide side_;
  LyricEditorFile file_;
};
