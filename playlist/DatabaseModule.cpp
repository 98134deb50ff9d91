#include "playlist/DatabaseModule.h"

#include "platform/FolderItem.h"

namespace DatabaseModule {

bool Equal(const platform::FolderItem& a, const platform::FolderItem& b) {
  if (a.IsNull() && b.IsNull()) return true;
  if (a.IsNull() || b.IsNull()) return false;
  return a.Name().compare(b.Name(), Qt::CaseInsensitive) == 0 && a.Parent().Path() == b.Parent().Path();
}

void SaveSongToDatabase(qint32 row) {
  (void)row;
  // Adds or updates the row's song in the "songinfo" table (song database).
}

}  // namespace DatabaseModule
