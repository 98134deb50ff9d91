#include "tests/support/TestSupport.h"

#include <sys/resource.h>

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
      path = origin + path.mid(kind.size());
      break;
    }
  }
  return TestFixture(QStringLiteral("third_party/") + path);
}

QString TestFixture(const QString& relativePath) {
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

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

QString SongLineCell(const QString& fixture, int column) {
  const QStringList lines =
      QString::fromUtf8(ReadFile(TestFixture(fixture))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (lines.isEmpty()) return {};
  const QStringList cells = lines.back().split(QLatin1Char('\t'));
  return column - 2 >= 0 && column - 2 < cells.size() ? cells[column - 2] : QString();
}

FileSizeLimit::FileSizeLimit(unsigned long long bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  oldSoft_ = limit.rlim_cur;
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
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

}  // namespace testsupport
