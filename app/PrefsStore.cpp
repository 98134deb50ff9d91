#include "app/PrefsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <algorithm>
#include <cerrno>
#include <cmath>

#include "platform/Mailbox.h"
#include "platform/ModuleState.h"
#include "platform/NumberText.h"
#include "platform/UserFolders.h"
#include "platform/TextStreams.h"
#include "platform/WorkQueue.h"

namespace PrefsStore {

namespace {

struct Store {
  platform::FolderItem prefFile;  // none while unbound
  // Why the store is unbound although a file was there ("" when it never was).
  QString unboundReason;
  QStringList prefNames;
  QStringList prefItems;
};

Store& State() {
  static Store store;
  return store;
}

// Unbound with an empty table, as at start-up.
platform::ModuleReset reset("PrefsStore", [] { Reset(); });

// Line ends become blanks so that every name and value stays one line of the file.
QString OneLine(const QString& text) {
  if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) return text;
  QString line = text;
  line.replace(QLatin1String("\r\n"), QLatin1String(" "));
  line.replace(QLatin1Char('\r'), QLatin1Char(' '));
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return line;
}

qsizetype Find(const QString& name) {
  const QString key = OneLine(name);
  const QStringList& names = State().prefNames;
  for (qsizetype i = 0; i < names.size(); ++i)
    if (names[i].compare(key, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The largest width or height a window can take (Qt's QWIDGETSIZE_MAX).
constexpr int kLargestWindow = (1 << 24) - 1;

QString FrameText(const QRect& r) {
  return platform::Str(r.left()) + QLatin1Char(',') + platform::Str(r.top()) + QLatin1Char(',') +
         platform::Str(r.width()) + QLatin1Char(',') + platform::Str(r.height());
}

// Why the file at `path` cannot be read; "" when it can.
QString ReadFailure(const QString& path) {
  if (QFileInfo(path).isDir()) return platform::SystemErrorText(EISDIR);
  errno = 0;
  QFile f(path);
  if (f.open(QIODevice::ReadOnly)) return {};
  return errno != 0 ? platform::SystemErrorText(errno) : f.errorString();
}

// A name beside `file` that nothing has yet: the kept copy never replaces
// an earlier one.
platform::FolderItem UnusedCopyName(const platform::FolderItem& file) {
  const QString base =
      file.Name() + QStringLiteral(".damaged ") +
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
  const platform::FolderItem folder = file.Parent();
  platform::FolderItem copy = folder.Child(base);
  for (int n = 2; copy.Exists(); ++n) copy = folder.Child(base + QLatin1Char(' ') + QString::number(n));
  return copy;
}

}  // namespace

Opened InitPrefFile(const QString& fileName) {
  Store& store = State();
  const platform::FolderItem folder = platform::SpecialFolder::Preferences();
  // ~/.config may not exist yet on a fresh account.
  if (!folder.IsNull() && !folder.IsFolder()) QDir().mkpath(folder.Path());
  const platform::FolderItem file = folder.Child(fileName);
  Opened opened;
  opened.file = file;
  if (file.IsNull()) return opened;
  store.unboundReason.clear();

  if (!file.Exists()) {
    store.prefFile = file;
    platform::SaveBytes(file, QByteArray());
    opened.kind = Opened::Kind::Created;
    return opened;
  }
  QFile in(file.Path());
  QByteArray bytes;
  errno = 0;
  const bool read = in.open(QIODevice::ReadOnly) && (bytes = in.readAll(), in.error() == QFileDevice::NoError);
  if (!read) {
    // Unreadable: stay unbound rather than overwrite the user's settings later.
    const int readErrno = errno;
    store.prefFile = platform::FolderItem();
    opened.kind = Opened::Kind::Unreadable;
    opened.reason = ReadFailure(file.Path());
    if (opened.reason.isEmpty()) opened.reason = readErrno != 0 ? platform::SystemErrorText(readErrno) : in.errorString();
    store.unboundReason = QStringLiteral("the settings file could not be read when the program started (%1)")
                              .arg(opened.reason);
    return opened;
  }
  in.close();
  if (bytes.contains('\0')) {
    opened.kind = Opened::Kind::Damaged;
    const platform::FolderItem copy = UnusedCopyName(file);
    errno = 0;
    if (!QFile::copy(file.Path(), copy.Path())) {
      // Not kept: the file stays as it is, and nothing is written over it.
      opened.reason = errno != 0 ? platform::SystemErrorText(errno) : QStringLiteral("the copy could not be made");
      store.prefFile = platform::FolderItem();
      store.unboundReason =
          QStringLiteral("the damaged settings file could not be kept aside (%1)").arg(opened.reason);
      return opened;
    }
    opened.keptCopy = copy;
    store.prefFile = file;
    // Emptied at once, so that a second reading in this run (the migration's)
    // does not keep it again.
    platform::SaveBytes(file, QByteArray());
    return opened;
  }
  store.prefFile = file;
  const auto stream = platform::TextInputStream::FromBytes(bytes);
  while (!stream->EndOfFile()) {
    store.prefNames.append(stream->ReadLine());
    store.prefItems.append(stream->ReadLine());  // "" for a last name without a value
  }
  return opened;
}

QString GetPrefString(const QString& name, const QString& defaultValue) {
  const qsizetype i = Find(name);
  return i < 0 ? defaultValue : State().prefItems[i];
}

void SetPrefString(const QString& name, const QString& value) {
  Store& store = State();
  const qsizetype i = Find(name);
  if (i >= 0) {
    store.prefItems[i] = OneLine(value);
  } else {
    store.prefNames.append(OneLine(name));
    store.prefItems.append(OneLine(value));
  }
}

qint32 GetPrefNumber(const QString& name, qint32 defaultValue) {
  return platform::ValInt(GetPrefString(name, platform::Str(defaultValue)));
}

void SetPrefNumber(const QString& name, qint32 value) { SetPrefString(name, platform::Str(value)); }

bool GetPrefBoolean(const QString& name, bool defaultValue) {
  const QString text = GetPrefString(name, defaultValue ? QStringLiteral("true") : QStringLiteral("false"));
  return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void SetPrefBoolean(const QString& name, bool value) {
  SetPrefString(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

double GetPrefDouble(const QString& name, double defaultValue) {
  // A missing entry gives the default itself (its text form would lose a NaN).
  const qsizetype i = Find(name);
  return i < 0 ? defaultValue : platform::Val(State().prefItems[i]);
}

void SetPrefDouble(const QString& name, double value) { SetPrefString(name, platform::Str(value)); }

QColor GetPrefColor(const QString& name, const QColor& defaultValue) {
  const qsizetype i = Find(name);
  if (i < 0) return defaultValue;
  const QStringList fields = State().prefItems[i].split(QLatin1Char(','));
  int rgb[3] = {0, 0, 0};
  for (int k = 0; k < 3 && k < fields.size(); ++k) rgb[k] = std::clamp(platform::ValInt(fields[k]), 0, 255);
  return QColor(rgb[0], rgb[1], rgb[2]);
}

void SetPrefColor(const QString& name, const QColor& value) {
  SetPrefString(name, platform::Str(value.red()) + QLatin1Char(',') + platform::Str(value.green()) +
                          QLatin1Char(',') + platform::Str(value.blue()));
}

platform::FolderItem GetPrefFolderItem(const QString& name, const platform::FolderItem& defaultValue) {
  // The colon path names the parent folder and the leaf in it; the item
  // counts only while it exists.
  return platform::ExistingFromColonPath(GetPrefString(name, platform::ColonPath(defaultValue)), defaultValue);
}

void SetPrefFolderItem(const QString& name, const platform::FolderItem& value) {
  if (value.IsNull()) {
    DeletePref(name);
    return;
  }
  SetPrefString(name, platform::ColonPath(value));
}

QRect GetPrefFrame(const QString& name, const QRect& current) {
  const QStringList fields = GetPrefString(name, FrameText(current)).split(QLatin1Char(','));
  // A stored frame is brought into the range a window can take while it is
  // still a double, so that no number from the file ("2e51") overflows the
  // frame's arithmetic: sizes up to the largest a widget can have, positions
  // as far either way, so that left + width always fits.
  const auto field = [&fields](int k, double low) {
    const double value = k < fields.size() ? std::trunc(platform::Val(fields[k])) : 0.0;
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, low, static_cast<double>(kLargestWindow)));
  };
  constexpr double kFarthest = -static_cast<double>(kLargestWindow);
  return QRect(field(0, kFarthest), field(1, kFarthest), field(2, 0.0), field(3, 0.0));
}

void SetPrefFrame(const QString& name, const QRect& frame) { SetPrefString(name, FrameText(frame)); }

void SetPrefWindow(const QString& name, std::nullptr_t) { DeletePref(name); }

void DeletePref(const QString& name) {
  Store& store = State();
  const QString key = OneLine(name);
  for (qsizetype i = store.prefNames.size() - 1; i >= 0; --i) {
    if (store.prefNames[i].compare(key, Qt::CaseInsensitive) != 0) continue;
    store.prefNames.removeAt(i);
    store.prefItems.removeAt(i);
  }
}

namespace {

// What SavePrefs writes, taken on the window's thread.
struct Snapshot {
  platform::FolderItem file;
  QString unboundReason;
  QStringList names;
  QStringList items;
};

Snapshot TakeSnapshot() {
  const Store& store = State();
  return {store.prefFile, store.unboundReason, store.prefNames, store.prefItems};
}

platform::SaveOutcome Write(const Snapshot& snapshot) {
  if (snapshot.file.IsNull())
    return snapshot.unboundReason.isEmpty() ? platform::SaveOutcome::Cancelled()
                                            : platform::SaveOutcome::Failed(snapshot.unboundReason);
  // Written beside the old file and renamed over it only when complete, so a
  // failed write never costs the user the settings already saved.
  platform::ClearLastFileError();
  const auto stream = platform::TextOutputStream::Create(snapshot.file);
  if (!stream) return platform::SaveOutcome::Failed();
  stream->SetDelimiter(QStringLiteral("\n"));
  for (qsizetype i = 0; i < snapshot.names.size(); ++i) {
    stream->WriteLine(snapshot.names[i]);
    stream->WriteLine(snapshot.items[i]);
  }
  return platform::SaveOutcome::Of(stream->Close());
}

// Dynamically initialised: destroyed (what waits written) before the table.
platform::WorkQueue& Saves() {
  static platform::WorkQueue queue(platform::WorkQueue::Options{"quorvane-prefs", false});
  return queue;
}
const platform::WorkQueue::Key kSaveKey = platform::WorkQueue::NewKey();

// A save still on its way is written before the table is written here or
// goes: an older table never lands over a newer one.
void FinishSaves() {
  if (!Saves().OnWorker()) Saves().WaitUntilIdle();
}

}  // namespace

platform::SaveOutcome SavePrefs() {
  FinishSaves();
  return Write(TakeSnapshot());
}

void SavePrefsOffThread(std::function<void(const platform::SaveOutcome&)> told) {
  Saves().Post(kSaveKey, [snapshot = TakeSnapshot(), told = std::move(told)] {
    const platform::SaveOutcome saved = Write(snapshot);
    platform::Mailbox::ToProgram([told, saved] {
      if (told) told(saved);
    });
  });
}

bool WritePrefsFile() { return SavePrefs().IsWritten(); }

void Reset() {
  FinishSaves();
  Store& store = State();
  store.prefFile = platform::FolderItem();
  store.unboundReason.clear();
  store.prefNames.clear();
  store.prefItems.clear();
}

bool IsBound() { return !State().prefFile.IsNull(); }

platform::FolderItem PrefFile() { return State().prefFile; }

QStringList Names() { return State().prefNames; }
QStringList Values() { return State().prefItems; }

}  // namespace PrefsStore
