#pragma once
// The lyric displays' text fields: their look, taken from the lyric
// preferences, what they show, and the field of the separate lyric window.
#include <QColor>
#include <QPointer>
#include <QString>

#include "platform/widgets/RichTextField.h"

class QTextEdit;

namespace platform {
class CellTable;
}

namespace LyricDisplays {

// The lyric window's field while the window lives (the window sets it when
// it opens and clears it when it closes).
extern QPointer<platform::RichTextField>& LyricWindowField;

// Styles a lyric field from the preferences, as every lyric display opens:
// centred paragraphs, the lyric font ("LyricFont"), the stored size, the page
// colour ("LyricDisplayColor", black), the text colour
// ("LyricDisplayTextColor", white), margins of 0.06 inch.
void StyleLyricField(platform::RichTextField& field);

// FitLyricToHeight for what a field shows, against the height of its text area.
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
void ShowEditorLyricRow(const platform::CellTable& list, platform::RichTextField& field);
// The same for a stored lyric of a row.
void ShowEditorLyric(platform::RichTextField& field, const QString& storedLyric);

// A read-only lyric display (the main window's, the lyric window's) shows the
// current lyric again at the full-screen scale now stored: `points` for text
// without a size of its own, and the lyric's own sizes scaled when it is an
// RTF document ("{\rtf1", any case); plain text goes in unchanged.
void ReloadScaledLyric(platform::RichTextField& field, const QString& currentLyric, int points);

// The edits of a lyric field (the editors' and the Fonts & Colors page's).
// A field set read-only ignores these. Otherwise they change the selected
// text, or with nothing selected the word at the caret, or with the caret in
// no word the style of the text typed next; a change to text can be undone.
void ChangeSize(QTextEdit& field, int points);
void ChangeFont(QTextEdit& field, const QString& family);
void ChangeTextColor(QTextEdit& field, const QColor& colour);


// The lyric window always shows lyrics at full-screen size. These act only
// while the window is shown (AltLyricDisplayShown).
void ShowInLyricWindow(const QString& storedLyric);
void ClearLyricWindow();
// Empties the lyric window while it is open (LyricsWindowIsOpen): what the
// show does when it clears the main window's lyric.
void ClearLyricWindowIfOpen();

}  // namespace LyricDisplays
