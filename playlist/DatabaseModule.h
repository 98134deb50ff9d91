#pragma once
// The song database: per-song settings, play counts and dates.
#include <QtGlobal>

namespace platform {
class FolderItem;
}

namespace DatabaseModule {

// True when both are none or both name the same file: the same name without
// regard to letter case, in the same folder (Linux has one volume).
bool Equal(const platform::FolderItem& a, const platform::FolderItem& b);

// Writes the per-song settings of the main window's playlist row to the database.
void SaveSongToDatabase(qint32 row);

}  // namespace DatabaseModule
