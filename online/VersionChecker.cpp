#include "online/VersionChecker.h"

VersionChecker::VersionChecker(const QString& productId, const QString& serverAddress, const QPixmap& logo)
    : ProductId(productId), ServerAddress(serverAddress), Logo(logo) {}

void VersionChecker::CheckForNewVersion(bool silent) {
  // The fetch, the comparison and the update window come with the online services.
  (void)silent;
}
