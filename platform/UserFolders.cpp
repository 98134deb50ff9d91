#include "platform/UserFolders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <unistd.h>
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/ModuleState.h"
#include "platform/WorkQueue.h"

namespace platform {

namespace {

qint64 StatvfsFreeKB(const QString& path) {
  struct statvfs info {};
  if (statvfs(QFile::encodeName(path).constData(), &info) != 0) return -1;
  return static_cast<qint64>(static_cast<unsigned long long>(info.f_bavail) * info.f_frsize / 1024);
}

// The file that names a run as its temporary folder's owner, held locked
// (flock) for as long as the run lasts: the system lets the lock go when the
// process ends, however it ends, so a later start that can take it knows the
// run is over.
class OwnerMark {
 public:
  OwnerMark() = default;
  ~OwnerMark() { Release(); }
  OwnerMark(const OwnerMark&) = delete;
  OwnerMark& operator=(const OwnerMark&) = delete;

  // Makes the mark in `folder`, locked before it appears under its name, so
  // that no start ever finds it unlocked while this run has it.
  bool Take(const QString& folder) {
    Release();
    const QByteArray markPath =
        QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(SpecialFolder::TemporaryOwnerFile)));
    const QByteArray fresh = markPath + ".new";
    fd_ = ::open(fresh.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return false;
    const QByteArray pid = QByteArray::number(static_cast<qlonglong>(::getpid())) + '\n';
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 || ::write(fd_, pid.constData(), size_t(pid.size())) != pid.size() ||
        ::rename(fresh.constData(), markPath.constData()) != 0) {
      ::unlink(fresh.constData());
      Release();
      return false;
    }
    return true;
  }
  // Takes the mark of another run at `path` when that run has ended; false
  // while it runs (or when there is no mark to take).
  bool TakeOver(const QString& path) {
    Release();
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) return false;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      Release();
      return false;
    }
    return true;
  }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// The program's temporary folder, made on first use.
struct Temporaries {
  std::mutex mutex;
  std::unique_ptr<QTemporaryDir> dir;  // removed with its content when the program ends
  // Held while the folder is this run's; let go before the folder goes
  // (declared after it, so also at the program's end).
  OwnerMark owner;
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
  temporaries.owner.Release();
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
    // A folder whose mark could not be made is kept by later starts, never
    // removed while this run uses it.
    temporaries.owner.Take(dir->path());
  }
  return FolderItem(dir->path());
}

int RemoveTemporaryFoldersOfEndedRuns() {
  QString base = QDir::tempPath();
  if (base.isEmpty()) base = QStringLiteral("/tmp");
  QString own;
  {
    Temporaries& temporaries = TheTemporaries();
    std::lock_guard<std::mutex> lock(temporaries.mutex);
    if (temporaries.dir && temporaries.dir->isValid()) own = QFileInfo(temporaries.dir->path()).absoluteFilePath();
  }
  // The names QTemporaryDir gives our template, and nothing else.
  static const QRegularExpression runFolder(QStringLiteral("^quorvane-[A-Za-z0-9]{6}$"));
  int removed = 0;
  const QFileInfoList entries =
      QDir(base).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
  for (const QFileInfo& entry : entries) {
    if (!runFolder.match(entry.fileName()).hasMatch()) continue;
    if (entry.isSymLink() || !entry.isDir()) continue;
    // Another user's folder is theirs to clean.
    if (entry.ownerId() != static_cast<uint>(geteuid())) continue;
    const QString path = entry.absoluteFilePath();
    if (path == own) continue;
    const QString ownerPath = QDir(path).filePath(QString::fromLatin1(TemporaryOwnerFile));
    // A folder that names no owner may be a copy's that is starting.
    const QFileInfo ownerInfo(ownerPath);
    if (!ownerInfo.isFile() || ownerInfo.isSymLink()) continue;
    // The mark can be taken only once the run that held it has ended.
    OwnerMark owner;
    if (!owner.TakeOver(ownerPath)) continue;
    // Its content first, then the mark, then the folder. A folder with
    // something that cannot be removed stays, for the user to look at.
    bool emptied = true;
    const QFileInfoList content =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& item : content) {
      if (item.fileName() == QLatin1String(TemporaryOwnerFile)) continue;
      const bool gone = item.isDir() && !item.isSymLink() ? QDir(item.absoluteFilePath()).removeRecursively()
                                                          : QFile::remove(item.absoluteFilePath());
      emptied = emptied && gone;
    }
    if (!emptied) continue;
    QFile::remove(ownerPath);
    owner.Release();
    if (QDir().rmdir(path)) ++removed;
  }
  return removed;
}

BackgroundSweep::BackgroundSweep() : sweeping_(std::make_unique<WorkQueue>(WorkQueue::Options{"quorvane-sweep"})) {
  // Each folder's owner mark is locked before it appears, so the sweep can
  // never take this run's own folder, whenever the run makes it.
  sweeping_->Post([] { RemoveTemporaryFoldersOfEndedRuns(); });
}

// The queue's end runs what is left and joins its worker.
BackgroundSweep::~BackgroundSweep() = default;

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
