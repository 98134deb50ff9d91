#pragma once
#include <functional>
// The program's one store of user settings: name/value texts in a table in
// memory, read whole from the preferences file at start-up and written back
// whole at set points. Names compare without regard to case; a lookup takes
// the first matching entry. Each caller owns its keys and their defaults.
#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstddef>

#include "platform/FileErrors.h"
#include "platform/FolderItem.h"

namespace PrefsStore {

// How InitPrefFile found the file.
struct Opened {
  enum class Kind {
    Read,        // its entries are in the table
    Created,     // there was none: an empty one was made (a first start)
    Unreadable,  // it is there but cannot be read: the store stays unbound
    Damaged,     // it holds what no settings file holds (see InitPrefFile)
  };
  Kind kind = Kind::Read;
  platform::FolderItem file;
  QString reason;                 // Unreadable, or a damaged file not kept: the system's reason
  platform::FolderItem keptCopy;  // Damaged: the copy kept beside it; none when it could not be made
};

// Binds the store to the file of that name in the preferences folder and
// appends the file's entries (name line, value line) to the table. A missing
// file is created empty. A file that exists but cannot be read leaves the
// store unbound, so that no later write replaces it with the table in memory.
// A damaged file, one with a NUL byte (no text holds one: it is what a
// crash or a failing disk leaves, a block of zeros), is kept as a copy beside
// it ("<name>.damaged <date and time>", never over an earlier copy) and the
// store starts empty and bound, as on a first start; when no copy can be
// made, the store stays unbound and the file as it is. Other content, even
// unknown names or text that is not UTF-8, is read as it is.
Opened InitPrefFile(const QString& fileName);

QString GetPrefString(const QString& name, const QString& defaultValue);
// A line end inside the name or the value would break the file's pairs of
// lines, so each line end is stored as one blank.
void SetPrefString(const QString& name, const QString& value);

qint32 GetPrefNumber(const QString& name, qint32 defaultValue);
void SetPrefNumber(const QString& name, qint32 value);

bool GetPrefBoolean(const QString& name, bool defaultValue);
void SetPrefBoolean(const QString& name, bool value);

double GetPrefDouble(const QString& name, double defaultValue);
void SetPrefDouble(const QString& name, double value);

// Stored as "r,g,b"; missing fields read 0, each field is kept within 0-255.
QColor GetPrefColor(const QString& name, const QColor& defaultValue);
void SetPrefColor(const QString& name, const QColor& value);

// Stored as the item's colon path. Reads back only an item that exists;
// otherwise the default (the stored text stays). Setting none deletes the entry.
platform::FolderItem GetPrefFolderItem(const QString& name, const platform::FolderItem& defaultValue);
void SetPrefFolderItem(const QString& name, const platform::FolderItem& value);

// Removes every entry of that name.
void DeletePref(const QString& name);

// A window's frame stored as "left,top,width,height": read back within the
// sizes a window can take (`current` when none is stored), and stored.
QRect GetPrefFrame(const QString& name, const QRect& current);
void SetPrefFrame(const QString& name, const QRect& frame);
// The same for a window (any class with geometry and setGeometry).
template <class Window>
void GetPrefWindow(const QString& name, Window& window) {
  window.setGeometry(GetPrefFrame(name, window.geometry()));
}
template <class Window>
void SetPrefWindow(const QString& name, const Window* window) {
  if (window) SetPrefFrame(name, window->geometry());
  else DeletePref(name);
}
// No window deletes the entry.
void SetPrefWindow(const QString& name, std::nullptr_t);

// Writes the whole table to the bound file, safely: the old file stays as it
// was unless the new one was written completely. Failed with the system's
// reason when the write failed, or when the store is unbound because the
// file could not be read or kept at start-up; Cancelled when no file was ever
// bound (nothing to write to). Nothing is shown; the table is unchanged.
platform::SaveOutcome SavePrefs();
// SavePrefs, for callers that only need to know whether it was written.
bool WritePrefsFile();
// The table as it is now written as SavePrefs writes it, on a worker (the
// settings saved while a show plays): returns at once; a later save replaces
// one not yet started. `told` runs with how it went on the window's thread.
// SavePrefs and Reset first finish what is on its way.
void SavePrefsOffThread(std::function<void(const platform::SaveOutcome&)> told);

// Unbinds the store and empties the table, as at start-up (the migration
// before it reloads, and the module reset).
void Reset();
bool IsBound();
platform::FolderItem PrefFile();  // none while unbound

// The table, in order (for tests and diagnostics).
QStringList Names();
QStringList Values();

}  // namespace PrefsStore
