#pragma once
// What every lyric display shares: the look of a lyric field, taken from the
// lyric preferences, and the state of the two displays outside the main
// window's pane (full-screen lyrics and the separate lyric window).
#include <QPointer>
#include <QString>
#include <vector>

#include "lyrics/LyricFile.h"
#include "platform/ListBox.h"
#include "platform/RichTextField.h"

class QTextDocument;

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

// The lyric window's field while the window lives (the window sets it when
// it opens and clears it when it closes).
extern QPointer<platform::RichTextField>& LyricWindowField;

// The stored size of lyrics: "LyricSmallFontSize" (a font-size menu index,
// default "5") in points (18); an index that is no number reads as 0 (9
// points), one outside the menu gives 0.
int SmallLyricPointSize();
// The full-screen size: the stored size times the full-screen factor, the
// fraction dropped.
int FullScreenLyricPointSize();

// Styles a lyric field from the preferences, as every lyric display opens:
// centred paragraphs, the lyric font ("LyricFont"), the stored size, the page
// colour ("LyricDisplayColor", black), the text colour
// ("LyricDisplayTextColor", white), margins of 0.06 inch.
void StyleLyricField(platform::RichTextField& field);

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
// The same for what a field shows, against the height of its text area.
int FitLyricToField(platform::RichTextField& field);

// Shows a stored lyric in a field (the whole content replaced), fitted to
// the field's area (FitLyricToField); the stored lyric is not changed.
void ShowLyric(platform::RichTextField& field, const QString& text);
// Empties a field and repaints it.
void ClearLyric(platform::RichTextField& field);

// The Change event of a timeline editor's lyric list: the selected row's
// lyric at its stored size (editors never show the full-screen copy), laid
// out again; no selected row empties the field. The main window's lyrics
// are not touched.
void ShowEditorLyricRow(const platform::ListBox& list, platform::RichTextField& field);
// The same for a stored lyric of a row.
void ShowEditorLyric(platform::RichTextField& field, const QString& storedLyric);

// The lyric window always shows lyrics at full-screen size. These act only
// while the window is shown (AltLyricDisplayShown).
void ShowInLyricWindow(const QString& storedLyric);
void ClearLyricWindow();
// Empties the lyric window while it is open (LyricsWindowIsOpen): what the
// show does when it clears the main window's lyric.
void ClearLyricWindowIfOpen();

}  // namespace LyricDisplays

// The rows of an editor's lyric list (columns as LyricRow's fields), and
// replacing them all (the selection goes).
std::vector<LyricRow> LyricListRows(const platform::ListBox& list);
void SetLyricListRows(platform::ListBox& list, const std::vector<LyricRow>& rows);
