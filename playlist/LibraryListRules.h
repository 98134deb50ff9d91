#pragma once
// The rules of the playlist library list: which rows are playlist files,
// whether a typed playlist name can be used, when the open playlist is saved
// before a switch or after an unlock, and how each library row looks.
#include <QColor>
#include <QString>
#include <QStringList>

namespace LibraryListRules {

// Rows 0 to 3 are the built-in views of the song library; playlist files
// start at this row.
constexpr int kFirstPlaylistRow = 4;
inline bool IsPlaylistRow(int row) { return row >= kFirstPlaylistRow; }

// --- names ------------------------------------------------------------------

enum class NameProblem {
  None,
  Empty,     // nothing typed, or only blanks
  Unusable,  // "/", ".", ".." and the like: not a file name
  Taken,     // another file of the folder has that name (any letter case)
};

// Whether `typed` can name the playlist file `ownFileName` (with its ".pls")
// in a folder whose files are `folderFileNames`. The file becomes
// typed + ".pls", as typed; a typed ".pls" then occurs twice. The file may
// keep its own name in another letter case.
NameProblem CheckPlaylistName(const QString& typed, const QStringList& folderFileNames, const QString& ownFileName);

// The explanation shown for a name that cannot be used ("" for None).
QString NameProblemText(NameProblem problem, const QString& typed);

// --- saving -------------------------------------------------------------------

// Whether a switch writes the open playlist first: it has changes, it came
// from a playlist file (not a built-in view), the lock is off, and it still
// has its file (a playlist whose file was deleted through the library has
// none, and must not bring the file back).
bool SaveBeforeSwitch(bool needsSaving, int currentLibraryRow, bool locked, bool hasFile);

// The help tags of the toolbar's two toggles.
QString LockHelpTag(bool locked);
QString ExpandHelpTag(bool expanded);

// --- look ---------------------------------------------------------------------

// The fill under every library cell, light enough that the dark names read
// at a distance on the dark main window; the playlist's text colour is the
// one the names take.
inline QColor CellFill() { return QColor(0xDA, 0xDF, 0xE7); }
inline QColor NameText() { return QColor(0x38, 0x38, 0x38); }
inline QColor SelectedNameText() { return QColor(0, 0, 0); }
// The drop-target highlight: its outline and its fill.
inline QColor DropOutline() { return QColor(139, 173, 227); }
inline QColor DropFill() { return QColor(188, 203, 245); }

struct RowLook {
  QString candy;         // picture behind a built-in view's row, "" for none
  bool arrow = false;    // the selected row's marker
  bool dropHighlight = false;
  bool ownText = false;  // the row's text is drawn by the window (selected row)
};

// How library row `row` is painted. `selectedRow` is -1 for none; rows at or
// past `rowCount` are the empty space below the last row.
RowLook LookOfRow(int row, int rowCount, int selectedRow, bool nameBeingEdited, bool dragInList, int rowToTakeDrop);

}  // namespace LibraryListRules
