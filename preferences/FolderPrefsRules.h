#pragma once
// The folder and file preferences the Files & Folders page edits, as plain
// data: the thirteen rows, what each row's box shows, where each dialog
// starts, the audio folder change (which re-bases the song database at once)
// and the writing of the pending choices when the preferences window closes.
#include <QString>
#include <array>
#include <vector>

#include "platform/FolderItem.h"

namespace FolderPrefsRules {

// The rows in the order the window reads them when it opens and writes them
// when it closes.
enum class Row {
  AudioFileFolder,
  ConfigFile,
  ConfigFolder,
  DeviceFolder,
  LightSceneFolder,
  LightShowFolder,
  LightChaseFolder,
  LyricsFolder,
  PlaylistFolder,
  MIDIEventsFolder,
  MIDISequencesFolder,
  HotkeyEventsFolder,
  HotkeySequencesFolder,
};
inline constexpr int kRowCount = 13;

struct RowInfo {
  Row row;
  const char* key;       // preference key, also the name of the window's property
  const char* caption;   // the row's label
  const char* box;       // the read-only box that shows the choice
  const char* button;    // its "Choose..." button
  bool choosesFile;      // a file dialog (the configuration file) instead of a folder dialog
  const char* startKey;  // the stored folder the dialog starts in; null: the audio folder in use
};

// All thirteen rows, in Row order.
const std::array<RowInfo, kRowCount>& Rows();
const RowInfo& Info(Row row);

// The folder item made without a path: the default of every folder read.
platform::FolderItem DefaultFolderItem();
// The stored item of a key, or the default folder item when the key is
// missing, empty or names an item that is gone.
platform::FolderItem StoredItem(const QString& key);

// The name the user sees for an item: its own name, without the path.
QString DisplayName(const platform::FolderItem& item);

// What a row's box shows when the window opens.
QString OpeningBoxText(Row row);

// The folder a row's dialog starts in (an absolute path).
QString DialogStartFolder(Row row);
// The file type filter of a row's dialog; empty for folder dialogs.
QString DialogFilter(Row row);

// Makes `chosen` the audio folder at once: re-bases every stored song path
// from the audio folder in use to it, stores the preference and replaces
// GlobalMethods::TheAudioFolder. Without an open song database only the
// preference and the audio folder change. A rewrite the file cannot take now
// (another program holds it, a full disk) waits in the song writer and the
// folder changes. When a rule of the database's own refuses the rewrite,
// nothing changes (the problem is reported) and the result is false: its
// records would otherwise name files relative to a folder they were not
// written for.
bool ApplyAudioFolder(const platform::FolderItem& chosen);

// One row's pending choice, as the window holds it.
struct Pending {
  Row row;
  platform::FolderItem item;
  bool changed = false;
};

// The closing's folder step: stores every changed row under its key, in the
// order given; the audio folder row also becomes the audio folder in use.
// Rows not changed are not written.
void StorePending(const std::vector<Pending>& rows);

}  // namespace FolderPrefsRules
