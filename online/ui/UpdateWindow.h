#pragma once
// The update window: shows the running and the new version with the change
// notes, and downloads, verifies and installs the update when asked.
#include <QDialog>
#include <QPixmap>
#include <QString>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace update {
class UpdateSession;
}

// The action and cancel buttons of a dialog as one unit: cancel on the left,
// the action (the default button) on the right.
class OKCancelControl : public QWidget {
 public:
  explicit OKCancelControl(QWidget* parent);
  // Applies the two captions; the owner sets them first.
  void Open();

  QString ActionButtonText;
  QString CancelButtonText = QStringLiteral("Cancel");
  QPushButton* LeftButton;
  QPushButton* RightButton;
  std::function<void()> OKAction;
  std::function<void()> CancelAction;
};

class UpdaterWindow : public QDialog {
 public:
  // The version check's values, in its order. On Linux the check hands over
  // the Linux elements of the version description: the archive's address,
  // the item the archive unpacks to (a folder holding the program, or an
  // AppImage) and the program file inside that folder. The volume name has
  // no use here and is kept only for the order of the arguments.
  UpdaterWindow(const QString& newVersion, const QString& changes, const QString& downloadURL,
                const QString& appName, const QPixmap& logo, const QString& installerFileName,
                const QString& executableFileName, const QString& diskImageName, QWidget* parent = nullptr);
  ~UpdaterWindow() override;

  // The running version, e.g. "2.3.4".
  static QString FullVersion();
  QString GetDownloadFileName() const;

  // Opens the folder of a verified package that the user installs by hand;
  // replaceable in tests.
  static std::function<void(const QString& folder)>& ShowFolder;

  QLabel* UpdateLabel;
  QLabel* CurrentVersionText;
  QLabel* NewVersionText;
  QPlainTextEdit* ChangesArea;
  QLabel* InfoLabel;
  QLabel* DownloadLabel;
  QProgressBar* DownloadProgress;
  OKCancelControl* OKCancelControl1;

 private:
  void OKCancelControl1_OKAction();
  void OKCancelControl1_CancelAction();
  void Progress(qint64 received, qint64 total);
  void PackageReady();
  void SetStatus(const QString& text);
  void reject() override;

  QString mDownloadURL;
  QPixmap mLogo;
  QString InstallerFileName;
  QString ExecutableFileName;
  QString DiskImageName;
  QString appName_;
  update::UpdateSession* session_ = nullptr;
};
