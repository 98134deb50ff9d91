#pragma once
// The folders the program keeps its files in.
#include <memory>

#include "platform/FolderItem.h"

namespace platform {
class WorkQueue;
}  // namespace platform

namespace platform::SpecialFolder {

// The user's Documents folder (XDG documents folder, ~/Documents by default).
FolderItem Documents();
// The preferences folder: $XDG_CONFIG_HOME, ~/.config by default.
FolderItem Preferences();
// The program's private temporary folder for this run, created on first use
// and removed when the program ends. Nothing outside it is ever deleted.
FolderItem Temporary();
// The file in the temporary folder that names the run owning it (its
// process number), locked by the run while it lasts, so that a later start
// can tell a folder left by a run that was killed from one of a copy that
// still runs.
inline constexpr char TemporaryOwnerFile[] = ".quorvane-owner.lock";
// Removes the temporary folders that runs which no longer run left in the
// system's temporary folder (a run that was killed cannot remove its own).
// Only this user's "quorvane-XXXXXX" folders directly in it whose owner file
// names a run that has ended are removed; a folder without one is kept.
// Returns how many were removed.
int RemoveTemporaryFoldersOfEndedRuns();
// The same on a worker thread of its own, made when this is: the start does
// not wait for a temporary folder that is large or slow to read. Its end
// waits for a sweep under way, so the program holds it in main's scope: a
// sweep still running when the program's static objects are destroyed (a
// quit right after the start) would use what the exit has already taken.
class BackgroundSweep {
 public:
  BackgroundSweep();
  ~BackgroundSweep();
  BackgroundSweep(const BackgroundSweep&) = delete;
  BackgroundSweep& operator=(const BackgroundSweep&) = delete;

 private:
  std::unique_ptr<WorkQueue> sweeping_;
};

}  // namespace platform::SpecialFolder

namespace platform {
// Free space in KB of the volume that holds `item` (or its nearest existing
// ancestor); -1 when it cannot be read.
qint64 VolumeFreeSizeKB(const FolderItem& item);
// Tests replace the probe to simulate a full disk; nullptr restores the real one.
void SetFreeSpaceProbeForTesting(qint64 (*probe)(const QString& path));
}  // namespace platform
