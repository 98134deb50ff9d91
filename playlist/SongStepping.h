#pragma once
// Moving the selected song by one, to the first or the last song, and turning
// pages, over the playlist rows and the button directory. Plain rules: the
// main window selects the row and turns the canvas as these say.
//
// Buttons are always located by their playlist row in the position order
// (equal positions in row order), so two buttons that share a position are
// stepped through one after the other instead of trapping the step on the
// first of them. The directory itself is only read, never reordered.
#include <QList>
#include <QStringList>
#include <functional>

#include "playlist/ButtonViewGrid.h"

namespace SongStepping {

using ButtonViewGrid::DirectoryEntry;

// -1 in a row result means: leave the selection as it is.
constexpr int kNoRow = -1;
// 0 in a page result means: leave the displayed page as it is.
constexpr qint32 kNoPage = 0;

// List view: the row after (down) or before (up) the selected one, wrapping
// at both ends; with no selection (or one past the last row) the first row
// going down; with no selection going up also the first row, and one past
// the last row the last. kNoRow for an empty playlist.
int ListRowBelow(int selected, int rowCount);
int ListRowAbove(int selected, int rowCount);
// List view Home and End: the first and the last row; kNoRow when empty.
int ListFirstRow(int rowCount);
int ListLastRow(int rowCount);

// Button view: the playlist row of the button with the lowest / highest
// position (ties: the lowest / highest row of them). kNoRow when the playlist
// or the directory is empty.
int FirstButtonRow(const QList<DirectoryEntry>& directory, int rowCount);
int LastButtonRow(const QList<DirectoryEntry>& directory, int rowCount);

// Button view: the row of the button after (before) the selected song's
// button in position order, from the highest to the lowest (the lowest to
// the highest) at the ends. With no selection: FirstButtonRow. kNoRow when
// the selected row has no button in the directory or the playlist is empty.
int ButtonRowBelow(const QList<DirectoryEntry>& directory, int selected, int rowCount);
int ButtonRowAbove(const QList<DirectoryEntry>& directory, int selected, int rowCount);
// Button view, after a song started: the row of the next button in position
// order, no wrap (kNoRow after the highest); with no selection FirstButtonRow.
int NextButtonRow(const QList<DirectoryEntry>& directory, int selected, int rowCount);

// The page a button number lies on (below 1: on no page).
using PageOfButton = std::function<qint32(qint32 button)>;
// The page of a playlist row's button; kNoPage when the row has no button or
// the button lies on no page.
qint32 PageOfRow(const QList<DirectoryEntry>& directory, int row, const PageOfButton& pageOf);
// The page to turn to so that the row's button is on display: its page when
// that differs from the displayed one, else kNoPage.
qint32 PageToFollow(const QList<DirectoryEntry>& directory, int row, qint32 displayedPage,
                    const PageOfButton& pageOf);

// Page Up / Page Down in the button view: the page before / after the
// displayed one, kNoPage on the first / last page (or beyond it).
qint32 PageAbove(qint32 displayedPage, qint32 pageCount);
qint32 PageBelow(qint32 displayedPage, qint32 pageCount);

// What the page timer selects in the button view once a page key turned the
// canvas: the row of the lowest position on the page (positions
// (page - 1) x perPage + 1 to page x perPage of a gridRows x gridColumns
// grid; ties: the lowest row), row 0 when no button lies on that page,
// kNoRow for an empty playlist.
int FirstRowOnPage(const QList<DirectoryEntry>& directory, qint32 page, qint32 gridRows, qint32 gridColumns,
                   int rowCount);

// Left and Right in the button grid: the row of the button in the same grid
// row one column back (step -1) or on (step +1), which from the first or
// last column of a page is the last or first column of the neighbouring
// page. kNoRow when nothing is selected, the target lies before position 1
// or its cell is empty.
int ButtonRowBeside(const QList<DirectoryEntry>& directory, int selected, qint32 gridRows, int step);

// Type-ahead: the text a typed key leaves. Keys less than 1.5 s apart add
// to the text, a longer pause starts it anew with the key; Tab (searching
// again) leaves the text as it is. Every key, Tab too, restarts the pause.
struct TypeAhead {
  qint64 lastKeyMicroseconds = 0;
  QString text;
  void Key(const QString& key, qint64 nowMicroseconds, bool tab);
};
// Whether a title begins with the text, letter case aside (an empty text
// begins every title).
bool TitleBegins(const QString& title, const QString& text);
// Where a search in the shown view's order goes: the index, from
// startIndex on, of the first title that begins with the text; -1 when none.
int FindTitle(const QStringList& titlesInOrder, const QString& text, int startIndex);
// The same over `count` titles read one by one, as far as the first that
// fits: a key typed into a long list copies none of them.
int FindTitle(int count, const std::function<QString(int)>& titleAt, const QString& text, int startIndex);

}  // namespace SongStepping
