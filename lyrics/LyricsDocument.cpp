#include "lyrics/LyricsDocument.h"

#include "lyrics/LyricSlicing.h"
#include "timeline/TimelineRows.h"

LyricsDocument::LyricsDocument(timeline::TimelineRows& rows, timeline::DocumentHost* host)
    : LyricsDocument(rows, host, FileSide{}) {}

LyricsDocument::LyricsDocument(timeline::TimelineRows& rows, timeline::DocumentHost* host, FileSide side)
    : EditorDocument(rows, host), side_(side) {}

std::vector<LyricRow> LyricsDocument::OpenUntold(LyricEditorFile& file, const QString& title) {
  return file.OpenLyrics(title);
}

LyricEditorFile::QuitResult LyricsDocument::QuitUntold(LyricEditorFile& file, const std::vector<LyricRow>& rows) {
  return file.LyricEditorQuit(rows);
}

void LyricsDocument::Opening(const QString& title) {
  const std::vector<LyricRow> lyrics = side_.open(file_, title);
  const timeline::Edit shown = LyricSlicing::CreateInitialMarkers(rows_, lyrics);
  if (host_) host_->ShowRows(shown);
  file_.SetOpenedRows(LyricSlicing::LyricRows(rows_));
}

LyricEditorFile::QuitResult LyricsDocument::Closing() { return side_.quit(file_, LyricSlicing::LyricRows(rows_)); }
