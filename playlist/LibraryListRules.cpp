/*
 * Decides library list questions from the values passed in alone: it reads no list, folder or
 * window and keeps no state between calls. The caller must therefore supply current file names,
 * rows and flags each time.
 */
#include "playlist/LibraryListRules.h"

#include "platform/FolderItem.h"

namespace LibraryListRules {

namespace {
const QString kExtension = QStringLiteral(".pls");
}

NameProblem CheckPlaylistName(const QString& typed, const QStringList& folderFileNames, const QString& ownFileName) {
  // A name of blanks only would show as an empty row.
  if (typed.trimmed().isEmpty()) return NameProblem::Empty;
  const QString name = typed + kExtension;
  // Both forms are tested because the extension can hide a bad name: ".." becomes "...pls", which
  // is no longer a dot name.
  if (!platform::FolderItem::IsUsableName(typed) || !platform::FolderItem::IsUsableName(name))
    return NameProblem::Unusable;
  for (const QString& other : folderFileNames) {
    if (other.compare(name, Qt::CaseInsensitive) != 0) continue;
    // This comparison is exact: with own file "Rock.pls", typing "Rock" passes, and a separate
    // "ROCK.pls" in the folder still gives Taken.
    if (other != ownFileName) return NameProblem::Taken;
  }
  return NameProblem::None;
}

QString NameProblemText(NameProblem problem, const QString& typed) {
  switch (problem) {
    case NameProblem::None: return QString();
    case NameProblem::Empty: return QStringLiteral("A play list needs a name.");
    case NameProblem::Unusable:
      return QStringLiteral("The name \"") + typed + QStringLiteral("\" cannot be used for a file.");
    case NameProblem::Taken:
      return QStringLiteral("A play list named \"") + typed + QStringLiteral("\" already exists.");
  }
  return QString();
}

bool SaveBeforeSwitch(bool needsSaving, int currentLibraryRow, bool locked, bool hasFile) {
  return needsSaving && IsPlaylistRow(currentLibraryRow) && !locked && hasFile;
}

QString LockHelpTag(bool locked) {
  return locked ? QStringLiteral("Changes to playlist will not be saved")
                : QStringLiteral("Changes to playlist will be saved");
}

QString ExpandHelpTag(bool expanded) {
  return expanded ? QStringLiteral("Shrink Playlist") : QStringLiteral("Expand Playlist");
}

RowLook LookOfRow(int row, int rowCount, int selectedRow, bool nameBeingEdited, bool dragInList, int rowToTakeDrop) {
  RowLook look;
  if (row < 0 || row >= rowCount) return look;  // the empty space: the fill only
  // Indexed by row, so the order here is the order of the built-in views; the range check above
  // keeps the index from being negative.
  static const char* const kCandies[kFirstPlaylistRow] = {"RedCandyListbox", "GreenCandyListbox", "BlueCandyListbox",
                                                          "PurpleCandyListbox"};
  if (row < kFirstPlaylistRow) look.candy = QString::fromLatin1(kCandies[row]);
  const bool selected = row == selectedRow;
  look.arrow = selected && !nameBeingEdited;
  // With row 5 selected, a drag over row 6 highlights it, but over row 5 or row 2 nothing lights
  // up.
  look.dropHighlight = dragInList && row == rowToTakeDrop && !selected && IsPlaylistRow(row);
  look.ownText = selected;
  return look;
}

}  // namespace LibraryListRules
