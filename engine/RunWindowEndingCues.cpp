// The ending cues of the selected song: a light scene, a MIDI event and a
// hotkey event, each a file sent once when the song's performance ends.
#include <optional>

#include "app/FileTypes.h"
#include "app/PrefsStore.h"
#include "platform/Dialogs.h"
#include "platform/ListBox.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// Stores the chosen file in `column` of the selected row; the file itself is
// neither opened nor looked at here (its senders read it at the song's end).
void ChooseEndingCue(RunWindowShowEngine& w, const char* folderPref, const QString& fileType, int column) {
  const int row = w.Playlist->ListIndex();
  if (row < 0) return;
  // A folder that no longer exists leaves the dialog at the platform's default place.
  const platform::FolderItem folder = PrefsStore::GetPrefFolderItem(QString::fromLatin1(folderPref), platform::FolderItem());
  const std::optional<platform::FolderItem> chosen = platform::Dialogs::GetOpenFile(folder.Path(), fileType);
  if (!chosen) return;
  w.Playlist->SetCell(row, column, MakeSavedFileReference(*chosen));
  // A built-in library view (or no entry) keeps its rows in the song
  // database; an open playlist file is saved by its own commands.
  if (w.PlayListLibraryList->ListIndex() < 4)
    DatabaseModule::SaveSongToDatabase(row);
  else
    w.MarkToBeSaved();
}

}  // namespace

void RunWindowShowEngine::AddLightSceneEnding() {
  ChooseEndingCue(*this, "LightSceneFolder", FileTypes::pSceneFile.Name, PlaylistRow::LightSceneEnding);
}

void RunWindowShowEngine::AddMIDIEventEnding() {
  ChooseEndingCue(*this, "MIDIEventsFolder", FileTypes::pMIDIEvent.Name, PlaylistRow::MIDIEventEnding);
}

void RunWindowShowEngine::AddHotkeyEventEnding() {
  ChooseEndingCue(*this, "HotkeyEventsFolder", FileTypes::pHotkey.Name, PlaylistRow::HotkeyEventEnding);
}
