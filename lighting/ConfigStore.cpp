/*
 * Keeps the configuration in memory as two parallel lists, names and values, together with the
 * file they belong to. Reading builds a separate pair of lists first and then moves it into the
 * store. Lookups and changes touch memory only; WriteConfigFile puts the entries on disk. The
 * lists are also exposed by reference, so code that changes them directly must keep them the same
 * length, since an index found in one is used in the other.
 */
#include "lighting/ConfigStore.h"

#include <memory>

#include "app/PrefsStore.h"
#include "platform/FileErrors.h"
#include "platform/ModuleState.h"
#include "platform/TextStreams.h"

namespace ConfigStore {

namespace {
struct State {
  QStringList ConfigNames;
  QStringList ConfigItems;
  platform::FolderItem ConfigFile;
};
State state;
platform::ModuleReset reset("ConfigStore", [] { state = State(); });

const QString kExtension = QStringLiteral(".cfg");

// The index of the first entry named `name`, -1 when there is none.
qsizetype IndexOf(const QString& name) {
  for (qsizetype k = 0; k < state.ConfigNames.size(); ++k)
    if (state.ConfigNames[k].compare(name, Qt::CaseInsensitive) == 0) return k;
  return -1;
}

// Clears before reading, so a failed read leaves the store empty, whereas LoadConfigFile keeps the
// old entries.
void ReadIntoStore() {
  state.ConfigNames.clear();
  state.ConfigItems.clear();
  if (std::optional<Entries> entries = ReadConfigFile(state.ConfigFile)) {
    state.ConfigNames = std::move(entries->names);
    state.ConfigItems = std::move(entries->items);
  }
}
}  // namespace

QStringList& ConfigNames = state.ConfigNames;
QStringList& ConfigItems = state.ConfigItems;
platform::FolderItem& ConfigFile = state.ConfigFile;

void InitConfigFile() {
  // The preference store reads back only an item that exists; otherwise none.
  state.ConfigFile = PrefsStore::GetPrefFolderItem(QStringLiteral("ConfigFile"), platform::FolderItem());
  ReadIntoStore();
}

void InitOpenConfig() { ReadIntoStore(); }

std::optional<Entries> ReadConfigFile(const platform::FolderItem& file) {
  if (file.IsNull() || !file.Exists() || file.IsFolder()) return std::nullopt;
  std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return std::nullopt;
  Entries entries;
  // The end is tested only before a name, so entries always come in pairs: a file of 3 lines gives
  // 2 entries, the second with an empty value.
  while (!in->EndOfFile()) {
    entries.names.append(in->ReadLine());
    entries.items.append(in->ReadLine());
  }
  return entries;
}

bool LoadConfigFile(const platform::FolderItem& file) {
  std::optional<Entries> entries = ReadConfigFile(file);
  if (!entries) return false;
  state.ConfigFile = file;
  state.ConfigNames = std::move(entries->names);
  state.ConfigItems = std::move(entries->items);
  return true;
}

QString GetConfigString(const QString& name, const QString& defaultValue) {
  const qsizetype k = IndexOf(name);
  return k < 0 ? defaultValue : state.ConfigItems[k];
}

void SetConfigString(const QString& name, const QString& value) {
  const qsizetype k = IndexOf(name);
  if (k >= 0) {
    state.ConfigItems[k] = value;
    return;
  }
  state.ConfigNames.append(name);
  state.ConfigItems.append(value);
}

platform::SaveOutcome WriteConfigFile() {
  // Worked out on a copy: "show" becomes "show.cfg" in the same folder, while "SHOW.CFG" stays as
  // it is.
  platform::FolderItem target = state.ConfigFile;
  // The extension is settled before writing, so the file is written once
  // under its final name and an existing file is never left half renamed.
  if (!target.IsNull() && !target.Name().endsWith(kExtension, Qt::CaseInsensitive))
    target = target.Parent().Child(target.Name() + kExtension);
  if (target.IsNull()) return platform::SaveOutcome::Failed(QString());
  // Set before the write, so the new name stays current even when the write fails.
  state.ConfigFile = target;

  std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(target);
  // Stays false when the file cannot be created, so that failure and a failed Close are reported
  // the same way.
  bool written = false;
  if (out) {
    out->SetDelimiter(QStringLiteral("\r"));
    for (qsizetype k = 0; k < state.ConfigNames.size(); ++k) {
      out->WriteLine(state.ConfigNames[k]);
      out->WriteLine(state.ConfigItems[k]);
    }
    written = out->Close();
  }
  return platform::SaveOutcome::Of(written);
}

platform::FolderItem GetConfigFolderItem(const QString& name, const platform::FolderItem& defaultValue) {
  return platform::ExistingFromColonPath(GetConfigString(name, platform::ColonPath(defaultValue)), defaultValue);
}

}  // namespace ConfigStore
