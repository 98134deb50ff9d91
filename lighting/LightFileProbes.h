#pragma once
// The first-line probes of scene and light-show files: their readers choose
// the layout by them before they read the file. Neither changes the file or
// tells the user anything.
#include <QtGlobal>

#include "platform/FolderItem.h"

namespace GlobalMethods {

// The number of a first line "Channels=N" (name in any letter case; only the
// text between the first and a second "=" counts), else 16: scene files of 16
// channels have no header line. None, an unreadable or an empty file give 16.
// A line "Channels=" gives 0. Readers bound the count to their tables.
qint32 GetChannelsInSavedScene(const platform::FolderItem& file);
// The same with "Version=N" for light-show files; 0 by default (files before
// version 3 have no header line).
qint32 GetVersionOfLightshowFile(const platform::FolderItem& file);

}  // namespace GlobalMethods
