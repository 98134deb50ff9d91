#pragma once
// The announcement to upgraders shown before an older installation is copied
// into the document tree (Main::MigrateAppFolderFilesToDocumentsFolder).

namespace MigrationAnnouncement {

// Shows the announcement modally and returns when OK was pressed.
void Show();

}  // namespace MigrationAnnouncement
