#pragma once
// The folder of the user's song files, apart from the rest of the shared
// state so that the editors' song dialogs start there without reaching the
// main window.
#include "platform/FolderItem.h"

namespace GlobalMethods {

// The folder of the user's audio and MIDI song files (preference
// "AudioFileFolder"): base of the song paths in the song database and start
// folder of the dialogs that add songs. None until the main window sets it.
extern platform::FolderItem& TheAudioFolder;

}  // namespace GlobalMethods
