#pragma once
// The lyrics editor's timed rows made from its text field: slicing the text
// up to the caret (or the selected text) into a row at the playhead, adding a
// row of the whole field at a marker's time, the rows the editor opens with,
// and the rows it writes back. The rows are timeline rows of the lyric schema
// (RTF text 0, time code 1, seconds 2, colour 3, marker id 4), so markers,
// replacement, renumbering and selection are the timeline model's.
//
// A row's seconds are written with platform::Str, the one number-to-text
// routine; the slice finds its new row again by that text. No row's RTF holds
// a literal TAB (the lyric files' separator): platform::Rtf::Write writes it
// as \tab.
#include <QString>
#include <vector>

#include "lyrics/LyricFile.h"
#include "timeline/TimelineRows.h"

class QTextCursor;
class QTextDocument;

namespace LyricSlicing {

// A range of the field's document, in character positions.
struct Range {
  int start = 0;
  int end = 0;
};

// What a slice cuts: the selection when there is one, wherever it lies;
// otherwise from the start of the document to the caret.
Range SliceRange(const QTextCursor& cursor);

// The text of a range as an RTF document of its own (the range copied into a
// document with the source's default font, then written), styles included.
QString RangeRtf(const QTextDocument& document, const Range& range);
// The whole document as RTF.
QString DocumentRtf(const QTextDocument& document);

// Lyric documents one after the other as one RTF document, in the order
// given, each from a line of its own; empty documents add nothing. One
// document is returned as it is.
QString JoinLyrics(const std::vector<QString>& lyrics);

// The five cells of a lyric row before it is timed: the RTF and the colour.
timeline::Row LyricCells(const QString& rtf, int colour);

struct SliceResult {
  timeline::AddResult add;
  QString rtf;  // the row's lyric
  double time = 0;
};

// Cuts the slice out of the field into a new row at `playhead`, unrounded
// (the time code shows it to the millisecond), coloured `colour`. The row's
// lyric is the slice's lines as the field shows them (their alignment, the
// field's default one included, and their styles) without the line breaks
// at its ends, so no empty line stands before or after its words. The rows
// less than half a millisecond from the playhead are replaced; their lyrics
// are kept in the new row, in front of the slice, so that slicing twice
// while the song stands still loses no text. The field keeps everything
// outside the slice, less the line break that ended a slice of whole lines
// (so the rest starts with its next line), and the caret ends where the
// slice began. Afterwards the last row whose seconds text is the new row's
// is the one selected row.
SliceResult SliceAtInsertionPoint(timeline::TimelineRows& rows, QTextDocument& document, QTextCursor& cursor,
                                  double playhead, int colour);

// A row of the field's whole content at `time` rounded to the millisecond
// (the marker at the playhead, or one the track made), replacing every row less than
// half a millisecond away; the field is not changed. The selection goes to
// the last row not after `time` (row 0 when none is), as the schema says.
timeline::AddResult AddEventToList(timeline::TimelineRows& rows, const QTextDocument& document, double time,
                                   int colour, bool playing);

// The rows the editor opens with, each with its marker: ids 0, 1, 2, ... in
// the order of the file; a colour that is empty or no number is colour 0.
// The markers are made from the rows' times whether or not the song's
// waveform is ever built.
timeline::Edit CreateInitialMarkers(timeline::TimelineRows& rows, const std::vector<LyricRow>& lyrics);

// The rows as the lyric file holds them, in list order.
std::vector<LyricRow> LyricRows(const timeline::TimelineRows& rows);

// Whether a deletion empties the lyric field: only when it removed a row
// while the lyrics were unlocked (locked, or with nothing deleted, the text
// not yet sliced stays).
bool DeletionEmptiesField(bool rowDeleted, bool locked);

}  // namespace LyricSlicing
