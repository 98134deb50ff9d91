#include "platform/UserFolders.h"

#include <sys/statvfs.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/ModuleState.h"

namespace platform {

namespace {

qint64 StatvfsFreeKB(const QString& path) {
  struct statvfs info {};
  if (statvfs(QFile::encodeName(path).constData(), &info) != 0) return -1;
  return static_cast<qint64>(static_cast<unsigned long long>(info.f_bavail) * info.f_frsize / 1024);
}

// The program's temporary folder, made on first use.
struct Temporaries {
  std::mutex mutex;
  std::unique_ptr<QTemporaryDir> dir;  // removed with its content when the program ends
};
Temporaries& TheTemporaries() {
  static Temporaries temporaries;
  return temporaries;
}

std::atomic<qint64 (*)(const QString&)> freeSpaceProbe{&StatvfsFreeKB};

// No temporary folder yet (an earlier one goes, with its content) and the
// real free-space reading.
ModuleReset reset("platform.UserFolders", [] {
  Temporaries& temporaries = TheTemporaries();
  std::lock_guard<std::mutex> lock(temporaries.mutex);
  temporaries.dir.reset();
  freeSpaceProbe.store(&StatvfsFreeKB);
});

}  // namespace

}  // namespace platform

namespace platform::SpecialFolder {

FolderItem Documents() {
  // Qt reads HOME and the XDG user-dirs file on every call, so a changed
  // environment (a test's private home) is seen at once.
  // A fresh Linux account may have no Documents folder yet; like the
  // platform's other special folders it is there whenever it is asked for.
  const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!path.isEmpty()) QDir().mkpath(path);
  return FolderItem(path);
}

FolderItem Preferences() {
  return FolderItem(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

FolderItem Temporary() {
  Temporaries& temporaries = TheTemporaries();
  std::lock_guard<std::mutex> lock(temporaries.mutex);
  std::unique_ptr<QTemporaryDir>& dir = temporaries.dir;
  // Made again when it has vanished (someone cleaned the temp folder, or the
  // temp folder itself moved, as tests do).
  if (!dir || !dir->isValid() || !QDir(dir->path()).exists()) {
    // Qt gives no temp path when TMPDIR names a folder that does not exist.
    QString base = QDir::tempPath();
    if (base.isEmpty()) base = QStringLiteral("/tmp");
    auto fresh = std::make_unique<QTemporaryDir>(base + QStringLiteral("/quorvane-XXXXXX"));
    if (!fresh->isValid()) return {};
    dir = std::move(fresh);
  }
  return FolderItem(dir->path());
}

}  // namespace platform::SpecialFolder

namespace platform {

qint64 VolumeFreeSizeKB(const FolderItem& item) {
  if (item.IsNull()) return -1;
  // A file that is about to be made is on the volume of its nearest existing folder.
  FolderItem existing = item;
  while (!existing.IsNull() && !existing.Exists()) existing = existing.Parent();
  if (existing.IsNull()) return -1;
  return freeSpaceProbe.load()(existing.Path());
}

void SetFreeSpaceProbeForTesting(qint64 (*probe)(const QString& path)) {
  freeSpaceProbe.store(probe ? probe : &StatvfsFreeKB);
}

}  // namespace platform
