/*
 * Walks folder trees into flat file lists, copies a folder's contents without overwriting, and
 * converts between absolute and relative paths. GetFileList and GetFileListRecursive put their
 * result in the shared FileList and its count of unreadable names, while FilesBelow does the walk
 * and touches neither. The walk follows links and remembers real paths to avoid loops; the copy
 * recreates links as links. Paths are compared field by field, and the results are joined with
 * ":".
 */
#include "app/util/FileLists.h"

#include <QCursor>
#include <QGuiApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <deque>
#include <filesystem>
#include <system_error>

#include "platform/ModuleState.h"

namespace GlobalMethods {

namespace {
struct State {
  std::vector<platform::FolderItem> FileList;
  int FileListUnreadableNames = 0;
};
State state;
platform::ModuleReset reset("GlobalMethods.FileLists", [] { state = State(); });
}  // namespace

// These names refer into `state`, so a reset must assign to that object, as the one above does,
// and never replace it by another.
std::vector<platform::FolderItem>& FileList = state.FileList;
int& FileListUnreadableNames = state.FileListUnreadableNames;

namespace {

std::filesystem::path FsPath(const platform::FolderItem& item) {
  return std::filesystem::path(QFile::encodeName(item.Path()).toStdString());
}

bool IsLink(const platform::FolderItem& item) {
  std::error_code error;
  return std::filesystem::is_symlink(std::filesystem::symlink_status(FsPath(item), error));
}

// Whether anything, even a link that leads nowhere, already bears that path.
bool IsTaken(const platform::FolderItem& item) {
  // The link itself is examined, not its target. A path that cannot be examined, for instance for
  // lack of permission, is not "not_found" and so counts as taken: nothing is written there.
  std::error_code error;
  return std::filesystem::symlink_status(FsPath(item), error).type() != std::filesystem::file_type::not_found;
}

QString Canonical(const platform::FolderItem& item) { return QFileInfo(item.Path()).canonicalFilePath(); }

// `inner` is `outer` or lies below it (both canonical paths).
bool IsWithin(const QString& inner, const QString& outer) {
  if (inner.isEmpty() || outer.isEmpty()) return false;
  if (inner == outer) return true;
  // The closing slash keeps "/a/bc" from passing as inside "/a/b"; the root "/" already ends in
  // one.
  return inner.startsWith(outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/'));
}

// Links are tested first because a link to a folder could otherwise be copied as the folder's
// contents. An item that cannot be copied is passed over without a word to the caller.
void CopyItem(const platform::FolderItem& item, const platform::FolderItem& destinationFolder) {
  const platform::FolderItem target = destinationFolder.Child(item.Name());
  if (target.IsNull()) return;

  if (IsLink(item)) {
    if (IsTaken(target)) return;
    std::error_code error;
    std::filesystem::copy_symlink(FsPath(item), FsPath(target), error);
    return;
  }
  if (item.IsFolder()) {
    // A folder copied into itself would grow without end.
    if (IsWithin(Canonical(destinationFolder), Canonical(item))) return;
    // A same-named folder is filled with what it lacks; a file or a link of
    // that name (which could lead anywhere) is left alone.
    if (IsTaken(target) && (IsLink(target) || !target.IsFolder())) return;
    if (!target.CreateAsFolder()) return;
    for (const platform::FolderItem& child : item.Children()) CopyItem(child, target);
    return;
  }
  if (IsTaken(target)) return;
  item.CopyFileTo(target);
}

// Both separators divide, and a final one leaves an empty last field: "Disk:Shows:" gives "Disk",
// "Shows", "".
QStringList Fields(const QString& path) {
  QString text = path;
  text.replace(QLatin1Char('/'), QLatin1Char(':'));
  return text.split(QLatin1Char(':'));
}

}  // namespace

BusyCursor::BusyCursor() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack in Qt, so the destructor may take one off only if this object put one
    // on. Without a GUI application neither happens.
    shown_ = true;
  }
}

BusyCursor::~BusyCursor() {
  if (shown_ && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::restoreOverrideCursor();
}

void GetFileList(const platform::FolderItem& folder) {
  if (folder.IsNull() || !folder.IsFolder()) {
    FileList.clear();
    FileListUnreadableNames = 0;
    return;
  }
  BusyCursor busy;
  GetFileListRecursive(folder);
}

void GetFileListRecursive(const platform::FolderItem& folder) {
  int unreadable = 0;
  // The walk ends before the old list is replaced, so `folder` may itself be an entry of FileList.
  // References into the old list do not outlast the call.
  FileList = FilesBelow(folder, &unreadable);
  FileListUnreadableNames = unreadable;
}

std::vector<platform::FolderItem> FilesBelow(const platform::FolderItem& folder, int* unreadableNames) {
  std::vector<platform::FolderItem> files;
  if (unreadableNames) *unreadableNames = 0;
  if (folder.IsNull() || !folder.IsFolder()) return files;
  QStringList unreadable;

  // Folders already walked, by their real path: links that lead back up the
  // tree (or twice to one folder) would otherwise be walked again and again.
  QSet<QString> walked;
  walked.insert(Canonical(folder));

  std::deque<platform::FolderItem> work;
  for (platform::FolderItem& item : folder.Children(&unreadable)) work.push_back(std::move(item));

  while (!work.empty()) {
    platform::FolderItem entry = std::move(work.front());
    work.pop_front();
    std::error_code error;
    // Follows links: one to a folder is walked, one to a file is listed under the link's own path.
    const std::filesystem::file_status status = std::filesystem::status(FsPath(entry), error);
    // A link that leads nowhere, or an item that vanished meanwhile.
    if (error || !std::filesystem::exists(status)) continue;
    if (!std::filesystem::is_directory(status)) {
      files.push_back(std::move(entry));
      continue;
    }
    const QString real = Canonical(entry);
    if (walked.contains(real)) continue;
    walked.insert(real);
    // Pushing to the front lists a subfolder's contents before its remaining siblings, in reverse:
    // a, D (holding files x, y), b comes out as a, y, x, b.
    for (platform::FolderItem& item : entry.Children(&unreadable)) work.push_front(std::move(item));
  }
  if (unreadableNames) *unreadableNames = int(unreadable.size());
  return files;
}

bool IsFileInFolder(const QString& name, const platform::FolderItem& folder) {
  if (folder.IsNull() || !folder.IsFolder()) return false;
  for (const platform::FolderItem& item : folder.Children()) {
    if (item.Name().compare(name, Qt::CaseInsensitive) == 0) return true;
    // A link matches by its own name or by that of the item it finally leads to; a broken link has
    // an empty canonical path and matches by its own name alone.
    if (IsLink(item)) {
      const QString target = QFileInfo(item.Path()).canonicalFilePath();
      if (!target.isEmpty() && platform::FolderItem(target).Name().compare(name, Qt::CaseInsensitive) == 0)
        return true;
    }
  }
  return false;
}

void CopyFiles(const platform::FolderItem& source, const platform::FolderItem& destination) {
  if (source.IsNull() || destination.IsNull() || !source.IsFolder() || !destination.IsFolder()) return;
  BusyCursor busy;
  // The items are listed before the first copy, so what the copying adds is not taken up at this
  // level. With the destination directly inside the source, CopyItem skips that folder and copies
  // the others into it.
  const std::vector<platform::FolderItem> items = source.Children();
  for (auto it = items.rbegin(); it != items.rend(); ++it) CopyItem(*it, destination);
}

QString GetRelativePath(const QString& basePath, const QString& absolutePath) {
  const QStringList base = Fields(basePath);
  const QStringList absolute = Fields(absolutePath);
  // Base "Disk:Shows:" and "Disk:Music:a.mp3" share one field; 3 - 1 - 1 gives one "..", hence
  // "..:Music:a.mp3". The base must end in a separator, or its last folder is not counted as a
  // level.
  qsizetype common = 0;
  while (common < base.size() && common < absolute.size() &&
         base[common].compare(absolute[common], Qt::CaseInsensitive) == 0)
    ++common;

  QStringList result;
  // The base's last field is the empty one after its final ":", never a level.
  for (qsizetype i = 0; i < base.size() - common - 1; ++i) result.append(QStringLiteral(".."));
  for (qsizetype i = common; i < absolute.size(); ++i) result.append(absolute[i]);
  return result.join(QLatin1Char(':'));
}

QString GetAbsolutePath(const QString& basePath, const QString& relativePath) {
  const QStringList base = Fields(basePath);
  const QStringList relative = Fields(relativePath);
  qsizetype up = 0;
  while (up < relative.size() && relative[up] == QLatin1String("..")) ++up;

  QStringList result;
  // Only leading ".." fields climb. From "Disk:Shows:", "..:Music:a.mp3" keeps 3 - 1 - 1 = 1 field
  // and gives "Disk:Music:a.mp3". With more climbs than levels this goes negative, and the rest of
  // the relative path stands alone.
  const qsizetype keep = base.size() - 1 - up;
  for (qsizetype i = 0; i < keep; ++i) result.append(base[i]);
  for (qsizetype i = up; i < relative.size(); ++i) result.append(relative[i]);
  QString path = result.join(QLatin1Char(':'));
  // One left-to-right pass: ":::" becomes "::".
  path.replace(QLatin1String("::"), QLatin1String(":"));
  return path;
}

}  // namespace GlobalMethods
