/*
 * Resolves fixture and test-home paths, reads and writes whole files there, and imposes two
 * failure conditions for the lifetime of an object. HOME and the fixture folder are looked up at
 * each call, so a path built in one test does not follow a later change of home. FileSizeLimit
 * changes state of the whole process, ImmutableFolder an attribute in the file system, and both
 * undo it in their destructors.
 */
#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <csignal>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

QString TestHome() { return qEnvironmentVariable("HOME"); }

QString SharedFixture(const QString& relativePath) {
  // The corpora keep their own folder names under third_party/.
  static const std::pair<QString, QString> origins[] = {
      {QStringLiteral("midi"), QStringLiteral("test-midi-files")},
      {QStringLiteral("audio"), QStringLiteral("mutagen")},
  };
  QString path = relativePath;
  for (const auto& [kind, origin] : origins) {
    if (path == kind || path.startsWith(kind + QLatin1Char('/'))) {
      // The slash stays with the rest: "midi/x.mid" becomes "test-midi-files/x.mid".
      path = origin + path.mid(kind.size());
      break;
    }
  }
  return TestFixture(QStringLiteral("third_party/") + path);
}

QString TestFixture(const QString& relativePath) {
  // The compiled-in folder serves only when the variable is unset.
  const QString dir = qEnvironmentVariable("QUORVANE_TEST_FIXTURES", QStringLiteral(QUORVANE_OWN_FIXTURES));
  return QDir(QDir::cleanPath(dir)).filePath(relativePath);
}

QString WriteFile(const QString& relativePath, const QByteArray& bytes) {
  const QString path = QDir(TestHome()).filePath(relativePath);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  return path;
}

// An unreadable file and an empty one both give an empty array.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

QString SongLineCell(const QString& fixture, int column) {
  const QStringList lines =
      QString::fromUtf8(ReadFile(TestFixture(fixture))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (lines.isEmpty()) return {};
  // Empty cells are kept, since dropping them would shift the later columns.
  const QStringList cells = lines.back().split(QLatin1Char('\t'));
  // Stored column 2 is cells[0], so column 6 reads cells[4].
  return column - 2 >= 0 && column - 2 < cells.size() ? cells[column - 2] : QString();
}

FileSizeLimit::FileSizeLimit(unsigned long long bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  oldSoft_ = limit.rlim_cur;
  // By default SIGXFSZ ends the process; ignored, it lets the write return EFBIG.
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  // The hard limit stays as it was, so the destructor can raise the soft one again without
  // privileges.
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(oldSoft_);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, oldHandler_);
}

namespace {

// Sets or clears the immutable attribute of a folder or a file; false when
// the file system or the user cannot.
bool SetImmutable(const QString& folder, bool on) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    // Changes one bit of the flags just read, keeping the other attributes.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

}  // namespace

ImmutableFolder::ImmutableFolder(const QString& folder) : folder_(folder), held_(SetImmutable(folder, true)) {}

ImmutableFolder::~ImmutableFolder() {
  // Cleared again, or the test home could not be removed.
  if (held_) SetImmutable(folder_, false);
}

}  // namespace testsupport
