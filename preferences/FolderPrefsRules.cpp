#include "preferences/FolderPrefsRules.h"

#include <memory>

#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "app/util/FileLists.h"
#include "playlist/DatabaseModule.h"
#include "playlist/SongDatabase.h"

namespace FolderPrefsRules {

namespace {

const std::array<RowInfo, kRowCount> kRows = {{
    {Row::AudioFileFolder, "AudioFileFolder", "Audio File Folder", "AudioFileBox", "AudioFileButton", false, nullptr},
    {Row::ConfigFile, "ConfigFile", "Configuration File", "ConfigFileBox", "ConfigFileButton", true, "ConfigFolder"},
    {Row::ConfigFolder, "ConfigFolder", "Configuration Folder", "ConfigFolderBox", "ConfigFolderButton", false,
     "ConfigFolder"},
    {Row::DeviceFolder, "DeviceFolder", "Device Folder", "DeviceBox", "DeviceButton", false, "DeviceFolder"},
    {Row::LightSceneFolder, "LightSceneFolder", "Light Scene Folder", "LightSceneBox", "LightSceneButton", false,
     "LightSceneFolder"},
    {Row::LightShowFolder, "LightShowFolder", "Light Show Folder", "LightShowBox", "LightShowButton", false,
     "LightShowFolder"},
    {Row::LightChaseFolder, "LightChaseFolder", "Light Chase Folder", "LightChaseBox", "LightChaseButton", false,
     "LightChaseFolder"},
    {Row::LyricsFolder, "LyricsFolder", "Lyrics Folder", "LyricsBox", "LyricsButton", false, "LyricsFolder"},
    {Row::PlaylistFolder, "PlaylistFolder", "Playlist Folder", "PlaylistBox", "PlaylistButton", false,
     "PlaylistFolder"},
    {Row::MIDIEventsFolder, "MIDIEventsFolder", "MIDI Events Folder", "MIDIEventsBox", "MIDIEventsButton", false,
     "MIDIEventsFolder"},
    {Row::MIDISequencesFolder, "MIDISequencesFolder", "Sequences Folder", "MIDISequencesBox", "MIDISequencesButton",
     false, "MIDISequencesFolder"},
    {Row::HotkeyEventsFolder, "HotkeyEventsFolder", "Hotkey Folder", "HotkeyBox", "HotkeyButton", false,
     "HotkeyEventsFolder"},
    {Row::HotkeySequencesFolder, "HotkeySequencesFolder", "Sequences Folder", "HotkeySequencesBox",
     "HotkeySequencesButton", false, "HotkeySequencesFolder"},
}};

// The audio folder in use, or the default folder item while none is set.
platform::FolderItem AudioFolderOrDefault() {
  const platform::FolderItem& audio = GlobalMethods::TheAudioFolder;
  return audio.IsNull() ? DefaultFolderItem() : audio;
}

}  // namespace

const std::array<RowInfo, kRowCount>& Rows() { return kRows; }

const RowInfo& Info(Row row) { return kRows[static_cast<size_t>(row)]; }

platform::FolderItem DefaultFolderItem() { return platform::FolderItem::DefaultFolder(); }

platform::FolderItem StoredItem(const QString& key) { return PrefsStore::GetPrefFolderItem(key, DefaultFolderItem()); }

QString DisplayName(const platform::FolderItem& item) {
  if (item.IsNull()) return {};
  const QString name = item.Name();
  // The root has no name of its own; its path is what a file browser shows.
  return name.isEmpty() ? item.Path() : name;
}

QString OpeningBoxText(Row row) {
  switch (row) {
    case Row::AudioFileFolder: return DisplayName(AudioFolderOrDefault());
    case Row::ConfigFile: {
      // A folder comes back when no file is stored or the stored one is gone.
      const platform::FolderItem file = StoredItem(QString::fromLatin1(Info(row).key));
      return file.IsFolder() ? QString() : DisplayName(file);
    }
    default: return DisplayName(StoredItem(QString::fromLatin1(Info(row).key)));
  }
}

QString DialogStartFolder(Row row) {
  const RowInfo& info = Info(row);
  if (!info.startKey) return AudioFolderOrDefault().Path();
  return StoredItem(QString::fromLatin1(info.startKey)).Path();
}

QString DialogFilter(Row row) { return Info(row).choosesFile ? QStringLiteral("ConfigurationFile") : QString(); }

bool ApplyAudioFolder(const platform::FolderItem& chosen) {
  if (chosen.IsNull()) return false;
  const platform::FolderItem old = GlobalMethods::TheAudioFolder;
  // The same folder again keeps every stored path exactly as it was; without
  // an audio folder in use no stored path has a base to be re-based from.
  // A move the file cannot take now (another program holds it, a full disk)
  // waits in the song writer, ahead of every write keyed from the new folder.
  if (!old.IsNull() && old != chosen && !DatabaseModule::ChangeDatabasePathReferences(old, chosen)) return false;
  PrefsStore::SetPrefFolderItem(QString::fromLatin1(Info(Row::AudioFileFolder).key), chosen);
  GlobalMethods::TheAudioFolder = chosen;
  return true;
}

void StorePending(const std::vector<Pending>& rows) {
  for (const Pending& pending : rows) {
    if (!pending.changed) continue;
    PrefsStore::SetPrefFolderItem(QString::fromLatin1(Info(pending.row).key), pending.item);
    if (pending.row == Row::AudioFileFolder) GlobalMethods::TheAudioFolder = pending.item;
  }
}

}  // namespace FolderPrefsRules
