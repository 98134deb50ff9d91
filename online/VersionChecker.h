#pragma once
// The update check: asks the update server for its version description and
// compares the newest release with the running build.
#include <QPixmap>
#include <QString>
#include <functional>

// What the update window opens with when the server offers a newer version.
struct UpdateOffer {
  QString newVersion;          // "2.4.1"
  QString changes;
  QString displayName;         // the product's name with blanks
  QPixmap logo;
  // The older description's values, handed on as they came.
  QString download;            // OSXDownload
  QString installerFileName;   // MacInstallerFileName
  QString executableFileName;  // MacExecutableFileName
  QString diskImageName;       // MacDiskImageName
  // The Linux update.
  QString linuxDownload;
  QString linuxInstallerFileName;
  QString linuxExecutableFileName;
};

class VersionChecker {
 public:
  // Keeps the product id, the update server's address (without a trailing
  // "/") and the picture the update window shows.
  VersionChecker(const QString& productId, const QString& serverAddress, const QPixmap& logo);

  // Starts the check and returns at once: the answer is handled on the event
  // loop, so a slow server never freezes a window, and the check outlives
  // this object. A newer version opens the update window (ShowUpdateWindow);
  // otherwise, unless silent, the user hears that this version is the most
  // recent one, or why the server could not tell (ShowMessage). Nothing is
  // shown here: the window layer installs both (online/ui/UpdateCheckWindows).
  void CheckForNewVersion(bool silent);

  static qint64 GetVersionNumberForComparison(qint32 major, qint32 minor, qint32 fix, qint32 stage);

  // The built-in update server and the product id it knows the program by.
  static constexpr const char* DefaultServerAddress = "https://www.quorvane.example/updates";
  static constexpr const char* DefaultProductId = "Quorvane";
  // The settings the callers pass: the preferences "UpdateServerAddress"
  // (trailing "/" removed) and "UpdateProductId", by default the built-in ones.
  static QString ServerAddressSetting();
  static QString ProductIdSetting();

  struct Version {
    qint32 major = 0;
    qint32 minor = 0;
    qint32 bug = 0;
    qint32 stage = 0;  // 3: a final release
  };
  // The running build's version; tests replace it.
  static Version& RunningVersion;
  // How long the server has to answer, 5 s; tests shorten it.
  static int& TimeoutMilliseconds;
  // Opens the update window modally and returns when it has closed.
  static std::function<void(const UpdateOffer&)>& ShowUpdateWindow;
  // Tells the user the answer of a check asked for: a text ("You have the
  // most recent version of Quorvane.", "Could not check for a newer version
  // of Quorvane.") over a detail (why, or ""); returns when it was read.
  static std::function<void(const QString& text, const QString& detail)>& ShowMessage;
  // Called when a check has ended, whatever its outcome (tests wait on it).
  static std::function<void()>& CheckEnded;

  QString ProductId;
  QString ServerAddress;
  QPixmap Logo;
};
