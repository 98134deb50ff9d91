#pragma once
// The light configuration: for every light channel its name, device and DMX
// address, held as name/value pairs in file order and read and written as
// the light configuration file (".cfg": a name line, then a value line, each
// ended by a carriage return). Names compare without regard to case; a name
// may occur more than once, and the first entry answers for it. The store
// knows no keys and no defaults: every caller passes its own.
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/FileErrors.h"
#include "platform/FolderItem.h"

namespace ConfigStore {

// The entry names in file order, then in the order they were added, and the
// values beside them (entry k is ConfigNames[k] with ConfigItems[k]).
extern QStringList& ConfigNames;
extern QStringList& ConfigItems;
// The current configuration file: the one read at start-up, or the one last
// opened or saved; none at first.
extern platform::FolderItem& ConfigFile;

// Empties the store, makes the file that the preference "ConfigFile" names
// the current one and reads it. A missing preference, file or a folder
// leaves the store empty, silently.
void InitConfigFile();
// Empties the store and reads ConfigFile (set by the caller just before)
// when it is set, exists and is not a folder.
void InitOpenConfig();

// The pairs of a configuration file; nothing when it cannot be read (none,
// missing, a folder, unreadable). A file ending after a name line gives that
// name an empty value.
struct Entries {
  QStringList names;
  QStringList items;
};
std::optional<Entries> ReadConfigFile(const platform::FolderItem& file);
// Reads `file` first and only when that worked makes it the current file
// with its entries as the whole store; false (and nothing changed) otherwise.
bool LoadConfigFile(const platform::FolderItem& file);

// The value of the first entry named `name`, else `defaultValue`.
QString GetConfigString(const QString& name, const QString& defaultValue);
// Replaces the value of the first entry named `name`, else appends the pair.
// Nothing is written to disk.
void SetConfigString(const QString& name, const QString& value);

// Writes every entry to ConfigFile, each line ended by a carriage return.
// A name that does not end in ".cfg" (any letter case) gets it before the
// write, and ConfigFile becomes that name. The old file stays as it was
// unless the new one was written completely. Says how it went (Failed with
// the system's reason; without a reason for no file) and shows nothing.
platform::SaveOutcome WriteConfigFile();

// The existing item whose colon path is stored under `name`; `defaultValue`
// when there is none or it does not exist.
platform::FolderItem GetConfigFolderItem(const QString& name, const platform::FolderItem& defaultValue);

}  // namespace ConfigStore
