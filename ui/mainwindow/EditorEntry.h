#pragma once
// What the main window gives an editor it opens: the song of its selected
// playlist row, and its commands the editors forward (the lyrics editor's
// word that it closed included).
#include <memory>

#include "lighting/ui/DeviceEditor.h"
#include "lyrics/ui/LyricEdit.h"
#include "timeline/ui/EditorHost.h"

class RunWindow;
namespace platform {
class ListBox;
}

namespace EditorEntry {

// The song of the playlist's row `row` (-1: none): its file by its saved
// reference (the reference only: no path reading, no question), its title,
// whether it is a MIDI song, its channel volumes, and how its lyrics are
// read and shown (also with no row: the pane keeps the lyric look).
timeline::EditorSong SongOfRow(const platform::ListBox& playlist, int row);

// The song of the main window's selected playlist row.
timeline::EditorSong SelectedSong(const RunWindow& main);

// The main window's commands as an editor forwards them; once the main
// window has gone they do nothing.
// They also open the device editor and the track tool for an editor.
std::shared_ptr<LyricEditorCommands> Commands(RunWindow& main);

// The main window's commands as a device editor forwards them.
std::shared_ptr<DeviceEditorHost> DeviceHost(RunWindow& main);

}  // namespace EditorEntry
