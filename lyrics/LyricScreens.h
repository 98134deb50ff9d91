#pragma once
// Screens of MIDI lyrics: every lyric line and the chord line above it become
// centred paragraphs, the lines are grouped into pages, and each page becomes
// one complete lyric document that is due at the first time of its first
// line. The MIDI lyric assembly calls MakeLyricsRTF, DivideLyricsIntoPages
// and MakeLyricScreensRTF in that order over the line tables of
// lyrics/ChordDetection.h.
//
// Tables are used from index 1; index 0 is a placeholder. Times are
// microseconds from the start of the song.
#include <QString>
#include <vector>

namespace GlobalMethods {

// The paragraph of a lyric line (colour 1) and of a chord line (colour 0):
// "{\pard\plain\f0\fs" + half points of "LyricSmallFontSize" + colour word and
// "\qc " + escaped text + "\par}". The text is escaped for RTF: "\", "{",
// "}" are quoted, CR becomes "\par ", "…" becomes "\'c9" and U+0092 "'";
// line feeds and tabs are copied. Preferences are read at every call.
QString MakeRichTextLine(const QString& text);
QString MakeRichTextCord(const QString& text);

}  // namespace GlobalMethods

namespace MIDIPlayer {

// Per line: it is the last line of its page.
extern std::vector<bool>& LyricLineEndOfPage;
// Per line: its lyric text was empty before it became rich text (set by
// MakeLyricsRTF; the page gaps need it once the text is a paragraph).
extern std::vector<bool>& LyricLineTextWasEmpty;
// Per screen: the lyric document, and the time it is due.
extern std::vector<QString>& LyricDisplayScreen;
extern std::vector<double>& LyricDisplayTime;

// A gap of this length between lines, or an empty line this long, ends a page.
inline constexpr double kPageGap = 2000000.0;
// A page holds at most this many lines, save the last page (see the count).
inline constexpr int kLinesPerPage = 5;

// Cuts the five line tables (and the emptiness marks) back to entry 0.
void ResetLyricLines();
// Appends one line to the five line tables.
void AddLyricLine(const QString& text, const QString& chords, double firstTime, double lastTime, bool endOfPage);

// Notes which lyric lines are empty, then turns every lyric line and every
// chord line into its paragraph.
void MakeLyricsRTF();
// Marks the page ends (gaps, long empty lines, full pages) and builds the
// screen bodies and their times.
void DivideLyricsIntoPages();
// Wraps every screen body into a whole lyric document, reading the font and
// the two colours once.
void MakeLyricScreensRTF();

}  // namespace MIDIPlayer
