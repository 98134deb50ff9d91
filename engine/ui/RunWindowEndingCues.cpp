// The ending cues of the selected song: a light scene, a MIDI event and a
// hotkey event, each a file sent once when the song's performance ends.
#include <optional>

#include "app/FileTypes.h"
#include "app/PrefsStore.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/ListBox.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// Stores the chosen file in `column` of `row`; the file itself is neither
// opened nor looked at here (its senders read it at the song's end).
void ChooseEndingCue(RunWindowShowEngine& w, const char* folderPref, const QString& fileType, int column, int row) {
  if (row < 0 || row >= w.Playlist->ListCount()) return;
  // A folder that no longer exists leaves the dialog at the platform's default place.
  const platform::FolderItem folder = PrefsStore::GetPrefFolderItem(QString::fromLatin1(folderPref), platform::FolderItem());
  const std::optional<platform::FolderItem> chosen = platform::Dialogs::GetOpenFile(folder.Path(), fileType);
  if (!chosen) return;
  w.Playlist->SetCell(row, column, MakeSavedFileReference(*chosen));
  w.KeepRowChange(row);
}

}  // namespace

void RunWindowShowEngine::AddLightSceneEnding() { AddLightSceneEndingToRow(Playlist->ListIndex()); }
void RunWindowShowEngine::AddMIDIEventEnding() { AddMIDIEventEndingToRow(Playlist->ListIndex()); }
void RunWindowShowEngine::AddHotkeyEventEnding() { AddHotkeyEventEndingToRow(Playlist->ListIndex()); }

void RunWindowShowEngine::AddLightSceneEndingToRow(int row) {
  ChooseEndingCue(*this, "LightSceneFolder", FileTypes::pSceneFile.Name, PlaylistRow::LightSceneEnding, row);
}

void RunWindowShowEngine::AddMIDIEventEndingToRow(int row) {
  ChooseEndingCue(*this, "MIDIEventsFolder", FileTypes::pMIDIEvent.Name, PlaylistRow::MIDIEventEnding, row);
}

void RunWindowShowEngine::AddHotkeyEventEndingToRow(int row) {
  ChooseEndingCue(*this, "HotkeyEventsFolder", FileTypes::pHotkey.Name, PlaylistRow::HotkeyEventEnding, row);
}
