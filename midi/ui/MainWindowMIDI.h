#pragma once
// The MIDI song player's steps that read the main window: its selected or
// playing row stands in for what the model functions of midi/MIDIPlayer.h
// take as arguments.
#include <QtGlobal>

#include "platform/FolderItem.h"

namespace MIDIPlayer {

// Reads the file and publishes it as the buffered song (see the overload with
// the channel volumes in midi/MIDIPlayer.h), with the volumes of the main
// window's selected row; the file already buffered is not read again. Before
// the main window exists: full volume, not recorded as the parsed song.
void ParseMIDIFile(const platform::FolderItem& file);
// Writes the temporary copy for the main window's selected row.
void CreateMIDIFile();
// Sends again every control change and program change of the live song
// before event startEvent, with controller 7 scaled by the main window's
// playing row's volume (column 5).
void SendMIDIPreEvents(qint32 startEvent);

}  // namespace MIDIPlayer
