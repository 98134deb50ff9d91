#pragma once
// A file or folder named by its absolute path; it may or may not exist.
// A default-constructed item is "none".
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {

class FolderItem {
 public:
  FolderItem() = default;                       // none
  explicit FolderItem(const QString& path);     // made absolute and cleaned ("/.." is "/")

  bool IsNull() const { return path_.isEmpty(); }
  explicit operator bool() const { return !IsNull(); }

  QString Path() const { return path_; }        // absolute native path
  QString Name() const;                         // last component ("" for "/")
  bool Exists() const;
  bool IsFolder() const;                        // an existing folder (links followed)
  qint64 Length() const;                        // bytes; 0 for folders and missing files
  QDateTime ModificationDate() const;

  FolderItem Parent() const;                    // none for the root
  // The child of that name. `name` must be one path component (see
  // IsUsableName); anything else gives none, so a name read from a file can
  // never leave the folder.
  FolderItem Child(const QString& name) const;
  // Entries of a folder, sorted by name the way a file browser lists them.
  // An entry whose name is not valid in the file-name encoding (UTF-8) cannot
  // be named as an item: it is left out, and its name as far as it can be
  // read (invalid bytes as U+FFFD) goes to `unreadableNames` when given.
  std::vector<FolderItem> Children(QStringList* unreadableNames = nullptr) const;
  int Count() const;

  // These two leave the system's reason for a failure in platform::LastFileError.
  bool CreateAsFolder() const;                  // true when it exists as a folder afterwards
  bool CopyFileTo(const FolderItem& destination) const;  // safe: temp file then rename
  bool Delete() const;                          // a file, or an empty folder

  // Name without its extension ("Song" for "Song.mp3").
  QString NameWithoutExtension() const;
  // Extension with its dot, lower case (".mp3"), "" when none.
  QString Extension() const;

  // A text that can be one path component: not empty, no "/" or NUL, not "." or "..".
  static bool IsUsableName(const QString& name);

  // The program's default folder (the folder of a folder item made without
  // a path): the folder that holds the program.
  static FolderItem DefaultFolder();

  bool operator==(const FolderItem& other) const { return path_ == other.path_; }
  bool operator!=(const FolderItem& other) const { return path_ != other.path_; }

 private:
  QString path_;
};

// The note for files a walk left out because their names cannot be read
// ("2 files were left out because their names cannot be read."); "" for 0.
QString UnreadableNamesNote(qsizetype count);

// The colon path of an item: the names from the volume down to the item
// joined by ":". The volume of the single Linux file tree is "/", so
// /home/me/Song.mp3 is "/:home:me:Song.mp3". A ":" or "%" inside a name is
// written "%3A" or "%25" so that the text always resolves back to the item.
QString ColonPath(const FolderItem& item);
// The name one field of a colon path stands for ("%3A" -> ":", "%25" -> "%").
QString ColonPathFieldToName(const QString& field);
// The item a colon path names; none for "" or a text that is not a colon path.
FolderItem FromColonPath(const QString& colonPath);
// The item a stored colon path names while it exists; `fallback` for an
// empty text or an item that is gone.
FolderItem ExistingFromColonPath(const QString& colonPath, const FolderItem& fallback);

}  // namespace platform
