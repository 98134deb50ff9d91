#pragma once
// The update check's HTTP client (online services).
#include <QPixmap>
#include <QString>

class VersionChecker {
 public:
  // Keeps the product id, the update server's address and the picture the
  // update window shows.
  VersionChecker(const QString& productId, const QString& serverAddress, const QPixmap& logo);

  // Will fetch the version description (5 s time-out), show the update window
  // when a newer version is offered and, unless silent, tell the user that the
  // running version is the most recent one.
  void CheckForNewVersion(bool silent);

  QString ProductId;
  QString ServerAddress;
  QPixmap Logo;
};
