/*
 * Links the editor's rows to the lyric file through the two FileSide functions.
 */
#include "lyrics/LyricsDocument.h"

#include "lyrics/LyricSlicing.h"
#include "timeline/TimelineRows.h"

LyricsDocument::LyricsDocument(timeline::TimelineRows& rows, timeline::DocumentHost* host, FileSide side)
    : EditorDocument(rows, host), side_(side) {}

void LyricsDocument::Opening(const QString& title) {
  const std::vector<LyricRow> lyrics = side_.open(file_, title);
  const timeline::Edit shown = LyricSlicing::CreateInitialMarkers(rows_, lyrics);
  if (host_) host_->ShowRows(shown);
  // Read back from the rows, not from `lyrics`, so Closing hands over rows made by the same
  // conversion.
  file_.SetOpenedRows(LyricSlicing::LyricRows(rows_));
}

LyricEditorFile::QuitResult LyricsDocument::Closing() { return side_.quit(file_, LyricSlicing::LyricRows(rows_)); }
