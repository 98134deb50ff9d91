#pragma once
// The folders the program keeps its files in.
#include "platform/FolderItem.h"

namespace platform::SpecialFolder {

// The user's Documents folder (XDG documents folder, ~/Documents by default).
FolderItem Documents();
// The preferences folder: $XDG_CONFIG_HOME, ~/.config by default.
FolderItem Preferences();
// The program's private temporary folder for this run, created on first use
// and removed when the program ends. Nothing outside it is ever deleted.
FolderItem Temporary();

}  // namespace platform::SpecialFolder

namespace platform {
// Free space in KB of the volume that holds `item` (or its nearest existing
// ancestor); -1 when it cannot be read.
qint64 VolumeFreeSizeKB(const FolderItem& item);
// Tests replace the probe to simulate a full disk; nullptr restores the real one.
void SetFreeSpaceProbeForTesting(qint64 (*probe)(const QString& path));
}  // namespace platform
