#pragma once
// What every lyric display shares: the sizes of lyrics, taken from the lyric
// preferences, the fitting of a lyric into a display, and the state of the
// two displays outside the main window's pane (full-screen lyrics and the
// separate lyric window). The displays' text fields are the window code's
// (lyrics/ui/LyricFields.h).
#include <QString>
#include <vector>

#include "lyrics/LyricFile.h"

class QTextDocument;

namespace platform {
class CellTable;
}

namespace GlobalMethods {

// True while the main window shows its lyrics full screen.
extern bool& FullScreenLyrics;
// True from the start of the lyric window's opening to the start of its
// closing: lyrics are put into it only then.
extern bool& AltLyricDisplayShown;
// True from the lyric window's opening to the end of its closing: code that
// only clears the lyric window tests this one.
extern bool& LyricsWindowIsOpen;

}  // namespace GlobalMethods

namespace LyricDisplays {

// The stored size of lyrics: "LyricSmallFontSize" (a font-size menu index,
// default "5") in points (18); an index that is no number reads as 0 (9
// points), one outside the menu gives 0.
int SmallLyricPointSize();
// The full-screen size: the stored size times the full-screen factor, the
// fraction dropped.
int FullScreenLyricPointSize();

// The text for a display: the full-screen copy of a stored lyric when
// `fullScreen`, else the lyric as stored.
QString DisplayText(const QString& storedLyric, bool fullScreen);

// A display shows the lyric within its area: while the shown document is
// taller than `height` pixels, the empty paragraphs in front of its first
// words are left out of it, one at a time, until it fits or none is left
// (lyrics imported from LRC files used to stand behind six of them, which
// pushed the words out of the lyric window). A document that fits, and
// everything from the first words on, stays as it is. Returns how many
// paragraphs were left out.
int FitLyricToHeight(QTextDocument& shown, double height);
}  // namespace LyricDisplays

// The rows of an editor's lyric list (columns as LyricRow's fields), and
// replacing them all (the selection goes).
std::vector<LyricRow> LyricListRows(const platform::CellTable& list);
void SetLyricListRows(platform::CellTable& list, const std::vector<LyricRow>& rows);
