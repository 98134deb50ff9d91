/*
 * Fills a dialog with the headline and body that Migration supplies, both set before ShowModal,
 * which blocks until the dialog closes.
 */
#include "playlist/ui/MigrationAnnouncement.h"

#include <QLabel>

#include "app/ui/AlertWindows.h"
#include "playlist/Migration.h"

namespace MigrationAnnouncement {

void Show() {
  BigAnnouncementDialog announcement;
  announcement.BigText->setText(Migration::AnnouncementHeadline());
  announcement.SmallText->setText(Migration::AnnouncementBody());
  platform::Dialogs::ShowModal(announcement);
}

}  // namespace MigrationAnnouncement
