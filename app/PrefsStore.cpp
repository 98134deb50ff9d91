#include "app/PrefsStore.h"

#include <QDir>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/ModuleState.h"
#include "platform/NumberText.h"
#include "platform/UserFolders.h"
#include "platform/TextStreams.h"

namespace PrefsStore {

namespace {

struct Store {
  platform::FolderItem prefFile;  // none while unbound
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

QString FrameText(const QRect& r) {
  return platform::Str(r.left()) + QLatin1Char(',') + platform::Str(r.top()) + QLatin1Char(',') +
         platform::Str(r.width()) + QLatin1Char(',') + platform::Str(r.height());
}

}  // namespace

void InitPrefFile(const QString& fileName) {
  Store& store = State();
  const platform::FolderItem folder = platform::SpecialFolder::Preferences();
  // ~/.config may not exist yet on a fresh account.
  if (!folder.IsNull() && !folder.IsFolder()) QDir().mkpath(folder.Path());
  const platform::FolderItem file = folder.Child(fileName);
  if (file.IsNull()) return;

  if (!file.Exists()) {
    store.prefFile = file;
    platform::SaveBytes(file, QByteArray());
    return;
  }
  const auto stream = platform::TextInputStream::Open(file);
  if (!stream) {
    // Unreadable: stay unbound rather than overwrite the user's settings later.
    store.prefFile = platform::FolderItem();
    return;
  }
  store.prefFile = file;
  while (!stream->EndOfFile()) {
    store.prefNames.append(stream->ReadLine());
    store.prefItems.append(stream->ReadLine());  // "" for a last name without a value
  }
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

void GetPrefWindow(const QString& name, QWidget& window) {
  const QStringList fields = GetPrefString(name, FrameText(window.geometry())).split(QLatin1Char(','));
  // A stored frame is brought into the range a window can take while it is
  // still a double, so that no number from the file ("2e51") overflows the
  // frame's arithmetic: sizes up to the largest a widget can have, positions
  // as far either way, so that left + width always fits.
  const auto field = [&fields](int k, double low) {
    const double value = k < fields.size() ? std::trunc(platform::Val(fields[k])) : 0.0;
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, low, static_cast<double>(QWIDGETSIZE_MAX)));
  };
  constexpr double kFarthest = -static_cast<double>(QWIDGETSIZE_MAX);
  window.setGeometry(field(0, kFarthest), field(1, kFarthest), field(2, 0.0), field(3, 0.0));
}

void SetPrefWindow(const QString& name, const QWidget* window) {
  if (!window) {
    DeletePref(name);
    return;
  }
  SetPrefString(name, FrameText(window->geometry()));
}

void DeletePref(const QString& name) {
  Store& store = State();
  const QString key = OneLine(name);
  for (qsizetype i = store.prefNames.size() - 1; i >= 0; --i) {
    if (store.prefNames[i].compare(key, Qt::CaseInsensitive) != 0) continue;
    store.prefNames.removeAt(i);
    store.prefItems.removeAt(i);
  }
}

bool WritePrefsFile() {
  const Store& store = State();
  if (store.prefFile.IsNull()) return false;
  // Written beside the old file and renamed over it only when complete, so a
  // failed write never costs the user the settings already saved.
  const auto stream = platform::TextOutputStream::Create(store.prefFile);
  if (!stream) return false;
  stream->SetDelimiter(QStringLiteral("\n"));
  for (qsizetype i = 0; i < store.prefNames.size(); ++i) {
    stream->WriteLine(store.prefNames[i]);
    stream->WriteLine(store.prefItems[i]);
  }
  return stream->Close();
}

void Reset() {
  Store& store = State();
  store.prefFile = platform::FolderItem();
  store.prefNames.clear();
  store.prefItems.clear();
}

bool IsBound() { return !State().prefFile.IsNull(); }

platform::FolderItem PrefFile() { return State().prefFile; }

QStringList Names() { return State().prefNames; }
QStringList Values() { return State().prefItems; }

}  // namespace PrefsStore
