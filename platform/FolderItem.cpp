#include "platform/FolderItem.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include "platform/FileErrors.h"
#include "platform/TextStreams.h"
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

QString CleanAbsolute(const QString& path) {
  if (path.isEmpty()) return {};
  // Only a leading "/" makes a path absolute here: Qt also counts ":name"
  // (its built-in resources) as absolute, which no file of the user's is.
  const QString absolute = path.startsWith(QLatin1Char('/')) ? path : QDir::currentPath() + QLatin1Char('/') + path;
  QString clean = QDir::cleanPath(absolute);
  // cleanPath keeps a ".." it cannot take back ("/..", "/../x"); above the
  // root is the root itself, so every spelling of a place gives one path.
  while (clean.startsWith(QLatin1String("/..")) && (clean.size() == 3 || clean.at(3) == QLatin1Char('/')))
    clean.remove(0, 3);
  return clean.isEmpty() ? QStringLiteral("/") : clean;
}

std::filesystem::path FsPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

}  // namespace

FolderItem::FolderItem(const QString& path) : path_(CleanAbsolute(path)) {}

QString FolderItem::Name() const {
  if (IsNull() || path_ == QLatin1String("/")) return {};
  return path_.mid(path_.lastIndexOf(QLatin1Char('/')) + 1);
}

bool FolderItem::Exists() const { return !IsNull() && QFileInfo::exists(path_); }

bool FolderItem::IsFolder() const { return !IsNull() && QFileInfo(path_).isDir(); }

qint64 FolderItem::Length() const {
  if (IsNull()) return 0;
  const QFileInfo info(path_);
  return info.isFile() ? info.size() : 0;
}

QDateTime FolderItem::ModificationDate() const {
  if (IsNull()) return {};
  return QFileInfo(path_).lastModified();
}

FolderItem FolderItem::Parent() const {
  if (IsNull() || path_ == QLatin1String("/")) return {};
  const qsizetype slash = path_.lastIndexOf(QLatin1Char('/'));
  FolderItem parent;
  parent.path_ = slash <= 0 ? QStringLiteral("/") : path_.left(slash);
  return parent;
}

FolderItem FolderItem::Child(const QString& name) const {
  if (IsNull() || !IsUsableName(name)) return {};
  FolderItem child;
  child.path_ = path_ == QLatin1String("/") ? QLatin1Char('/') + name : path_ + QLatin1Char('/') + name;
  return child;
}

std::vector<FolderItem> FolderItem::Children(QStringList* unreadableNames) const {
  std::vector<FolderItem> items;
  if (!IsFolder()) return items;
  // Read as the system's bytes: a name that is not valid in the file-name
  // encoding (a Latin-1 "caf\xe9.mds" among UTF-8 names) would be read as
  // another name, one that leads to no item or to another one. Such names
  // are left out here, and the caller is told of them.
  // QFile::decodeName is not used: it drops a byte order mark at the start
  // of a name, and such a name then reads back as another one.
  QStringList sorted;
  std::error_code error;
  for (std::filesystem::directory_iterator it(FsPath(path_), error), end; !error && it != end; it.increment(error)) {
    const std::string raw = it->path().filename().native();
    const QByteArray bytes(raw.data(), qsizetype(raw.size()));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString name = decoder.decode(bytes);
    if (name.toUtf8() == bytes) {
      sorted.append(name);
    } else if (unreadableNames) {
      unreadableNames->append(name);
    }
  }
  if (unreadableNames) std::sort(unreadableNames->begin(), unreadableNames->end());
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::sort(sorted.begin(), sorted.end(), [&collator](const QString& a, const QString& b) {
    const int order = collator.compare(a, b);
    // Names the collator holds equal ("a" and "A") still get one fixed order.
    return order != 0 ? order < 0 : a < b;
  });
  items.reserve(sorted.size());
  for (const QString& name : sorted) items.push_back(Child(name));
  return items;
}

int FolderItem::Count() const {
  if (!IsFolder()) return 0;
  return static_cast<int>(
      QDir(path_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort).size());
}

bool FolderItem::CreateAsFolder() const {
  ClearLastFileError();
  if (IsNull()) return false;
  if (IsFolder()) return true;
  std::error_code error;
  std::filesystem::create_directory(FsPath(path_), error);
  if (IsFolder()) return true;
  SetLastFileError(error ? QString::fromStdString(error.message()) : SystemErrorText(EEXIST));
  return false;
}

bool FolderItem::Delete() const {
  if (IsNull()) return false;
  // std::filesystem::remove takes a file, a link (not what it leads to) or an
  // empty folder, and refuses a folder that still holds something.
  std::error_code error;
  return std::filesystem::remove(FsPath(path_), error) && !error;
}

bool FolderItem::CopyFileTo(const FolderItem& destination) const {
  ClearLastFileError();
  if (IsNull() || destination.IsNull()) return false;
  const QFileInfo source(path_);
  if (!source.isFile()) {
    SetLastFileError(source.exists() ? SystemErrorText(EISDIR) : UnreachableReason(path_));
    return false;
  }
  // Into a folder: the copy keeps this item's name.
  const FolderItem target = destination.IsFolder() ? destination.Child(Name()) : destination;
  if (target.IsNull() || target.IsFolder() || target == *this) return false;

  // Each failure keeps the system's reason from the file that met it.
  const auto failed = [](const QString& reason) {
    SetLastFileError(reason);
    return false;
  };
  QFile in(path_);
  if (!in.open(QIODevice::ReadOnly)) return failed(in.errorString());
  QSaveFile out(target.path_);
  if (!out.open(QIODevice::WriteOnly)) return failed(out.errorString());
  QByteArray chunk;
  while (!in.atEnd()) {
    chunk = in.read(1 << 20);
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) return failed(in.errorString());
    errno = 0;
    if (out.write(chunk) != chunk.size()) return failed(WriteFailure(out, errno));
  }
  if (in.error() != QFileDevice::NoError) return failed(in.errorString());
  return CommitSaveFile(out);
}

QString FolderItem::Extension() const {
  const QString name = Name();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // A leading dot names a hidden file, not an extension; a trailing dot has none.
  if (dot <= 0 || dot == name.size() - 1) return {};
  return name.mid(dot).toLower();
}

QString FolderItem::NameWithoutExtension() const {
  const QString name = Name();
  return name.left(name.size() - Extension().size());
}

bool FolderItem::IsUsableName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  return !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

FolderItem FolderItem::DefaultFolder() {
  if (QCoreApplication::instance()) return FolderItem(QCoreApplication::applicationDirPath());
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return FolderItem(QDir::currentPath());
  return FolderItem(QString::fromStdString(exe.parent_path().string()));
}

QString UnreadableNamesNote(qsizetype count) {
  if (count <= 0) return {};
  if (count == 1) return QStringLiteral("1 file was left out because its name cannot be read.");
  return QStringLiteral("%1 files were left out because their names cannot be read.").arg(count);
}

// ----- colon paths

namespace {

QString EscapeName(QString name) {
  name.replace(QLatin1Char('%'), QLatin1String("%25"));
  name.replace(QLatin1Char(':'), QLatin1String("%3A"));
  return name;
}

}  // namespace

QString ColonPathFieldToName(const QString& field) {
  QString name;
  name.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] == QLatin1Char('%') && i + 2 < field.size()) {
      const QString code = field.mid(i + 1, 2).toUpper();
      if (code == QLatin1String("3A")) {
        name += QLatin1Char(':');
        i += 2;
        continue;
      }
      if (code == QLatin1String("25")) {
        name += QLatin1Char('%');
        i += 2;
        continue;
      }
    }
    // Any other "%" is taken as it stands.
    name += field[i];
  }
  return name;
}

QString ColonPath(const FolderItem& item) {
  if (item.IsNull()) return {};
  QString result = QStringLiteral("/");
  const QStringList names = item.Path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (const QString& name : names) result += QLatin1Char(':') + EscapeName(name);
  return result;
}

FolderItem FromColonPath(const QString& colonPath) {
  if (colonPath == QLatin1String("/")) return FolderItem(QStringLiteral("/"));
  if (!colonPath.startsWith(QLatin1String("/:"))) return {};
  FolderItem item(QStringLiteral("/"));
  const QStringList fields = colonPath.mid(2).split(QLatin1Char(':'));
  for (const QString& field : fields) {
    item = item.Child(ColonPathFieldToName(field));  // none for an empty field, ".", ".." or a "/"
    if (item.IsNull()) return {};
  }
  return item;
}

FolderItem ExistingFromColonPath(const QString& colonPath, const FolderItem& fallback) {
  if (colonPath.isEmpty()) return fallback;
  const FolderItem item = FromColonPath(colonPath);
  if (item.IsNull() || !item.Exists()) return fallback;
  return item;
}

}  // namespace platform
