#pragma once
// Folder walks and path keys shared by the library views, the playlist
// library and the one-time migration.
#include <QString>
#include <vector>

#include "platform/FolderItem.h"

namespace GlobalMethods {

// Every file below the folder GetFileList was last given, in walk order.
// Rebuilt from scratch by each call; it never holds folders. UI thread only.
extern std::vector<platform::FolderItem>& FileList;

// The entries the last walk met whose names cannot be read (see
// FolderItem::Children): left out of FileList, with all they hold.
extern int& FileListUnreadableNames;

// Fills FileList with every file below `folder` (hidden files too), showing
// the wait cursor meanwhile. No folder, a missing one or a file leaves it empty.
void GetFileList(const platform::FolderItem& folder);
// The walk itself, depth first: the top level keeps its order and each
// sub-folder's content takes the sub-folder's place, in reverse item order.
// Links count as what they lead to; a link that leads nowhere is left out,
// and a folder already walked (a link back up the tree) is not walked again.
void GetFileListRecursive(const platform::FolderItem& folder);
// The same walk, returning the files and counting the unreadable names into
// `unreadableNames` (when given); it touches no shared state, so any thread
// may walk.
std::vector<platform::FolderItem> FilesBelow(const platform::FolderItem& folder, int* unreadableNames = nullptr);

// Whether the folder holds an item of that name (ignoring letter case). A link
// answers both to its own name and to the name of what it leads to.
bool IsFileInFolder(const QString& name, const platform::FolderItem& folder);

// Copies every item of `source` into `destination`, from the last item to the
// first; sub-folders come with their content and links are copied as links.
// An item whose name is already taken in `destination` is left alone: nothing
// there is ever replaced. A failed copy is skipped silently.
void CopyFiles(const platform::FolderItem& source, const platform::FolderItem& destination);

// Paths as colon-separated fields ("/" counts as ":" too), the base being a
// folder path that ends with ":". Fields compare without regard to case.
//   GetRelativePath("Disk:Music:Backing:", "Disk:Music:Demos:Take.aif") == "..:Demos:Take.aif"
//   GetAbsolutePath("Disk:Music:Backing:", "..:Demos:Take.aif") == "Disk:Music:Demos:Take.aif"
QString GetRelativePath(const QString& basePath, const QString& absolutePath);
QString GetAbsolutePath(const QString& basePath, const QString& relativePath);

// Shows the wait cursor for as long as it lives (when there is a GUI).
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool shown_ = false;
};

}  // namespace GlobalMethods
