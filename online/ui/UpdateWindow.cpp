/*
 * Shows an available update and takes it from download to installation. The action button starts
 * an UpdateSession, whose signals drive the status line and the progress bar. When the session
 * reports the package ready, PackageReady has a plan decided from the facts of the running
 * program, then either opens the package's folder for the user or asks and installs. Every way of
 * cancelling ends in OKCancelControl1_CancelAction, which stops the session before the window
 * closes. OKCancelControl is the button pair, told what to do through its two callbacks.
 */
#include "online/ui/UpdateWindow.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include "app/ui/AlertWindows.h"
#include "online/UpdateInstaller.h"
#include "online/UpdateSession.h"
#include "platform/ui/Dialogs.h"
#include "platform/ModuleState.h"

// The callbacks are looked up at each click, so the owner may set or change them after
// construction; an empty one makes the click do nothing.
OKCancelControl::OKCancelControl(QWidget* parent) : QWidget(parent) {
  LeftButton = new QPushButton(this);
  LeftButton->setGeometry(20, 14, 80, 20);
  RightButton = new QPushButton(this);
  RightButton->setGeometry(112, 14, 80, 20);
  connect(LeftButton, &QPushButton::clicked, this, [this] {
    if (CancelAction) CancelAction();
  });
  connect(RightButton, &QPushButton::clicked, this, [this] {
    if (OKAction) OKAction();
  });
}

// Qt makes push buttons in a dialog auto-default, so a focused cancel button would take the Enter
// key. Switching that off leaves Enter to the action button.
void OKCancelControl::Open() {
  LeftButton->setText(CancelButtonText);
  LeftButton->setAutoDefault(false);
  LeftButton->setDefault(false);
  RightButton->setText(ActionButtonText);
  RightButton->setDefault(true);
}

namespace {
struct State {
  std::function<void(const QString&)> ShowFolder = [](const QString& folder) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
  };
};
State state;
// The reset assigns into the existing object instead of replacing it, so the public reference to
// its ShowFolder member stays valid.
platform::ModuleReset reset("UpdaterWindow", [] { state = State(); });

// The icon area paints the logo scaled to its whole 64 x 64.
class LogoArea : public QWidget {
 public:
  LogoArea(QWidget* parent, const QPixmap& logo) : QWidget(parent), logo_(logo) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    if (logo_.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(rect(), logo_);
  }

 private:
  QPixmap logo_;
};

QLabel* Text(QWidget* parent, const QRect& bounds, const QString& text, bool small = false) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(bounds);
  if (small) {
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    label->setWordWrap(true);
  }
  return label;
}

// Asks before anything is installed; true for "Install".
bool AskToInstall(const QString& question) {
  platform::AlertDialog window("UpdateQuestion", 420, 130);
  window.AddText(QRect(20, 14, 380, 70), 12, false, true, question);
  // Stays false unless "Install" is clicked, so closing the question in another way counts as a
  // no.
  bool install = false;
  QPushButton* cancel = window.AddButton("Cancel", 220, 96, [&] { window.reject(); });
  QPushButton* ok = window.AddButton("Install", 320, 96, [&] {
    install = true;
    window.accept();
  });
  window.SetCancelButton(cancel);
  window.SetDefaultButton(ok);
  platform::Dialogs::ShowModal(window);
  return install;
}
}  // namespace

std::function<void(const QString&)>& UpdaterWindow::ShowFolder = state.ShowFolder;

UpdaterWindow::UpdaterWindow(const QString& newVersion, const QString& changes, const QString& downloadURL,
                             const QString& appName, const QPixmap& logo, const QString& installerFileName,
                             const QString& executableFileName, const QString& diskImageName, QWidget* parent)
    : QDialog(parent),
      mDownloadURL(downloadURL),
      mLogo(logo),
      InstallerFileName(installerFileName),
      ExecutableFileName(executableFileName),
      DiskImageName(diskImageName),
      appName_(appName) {
  setObjectName("UpdaterWindow");
  setWindowTitle("Update Information");
  setModal(true);
  setFixedSize(600, 366);

  auto* appIcon = new LogoArea(this, mLogo);
  appIcon->setGeometry(20, 14, 64, 64);
  UpdateLabel = Text(this, QRect(146, 14, 434, 20),
                     QStringLiteral("There is an update available for %AppName%.").replace("%AppName%", appName));
  QFont bold = UpdateLabel->font();
  bold.setBold(true);
  UpdateLabel->setFont(bold);
  Text(this, QRect(146, 40, 100, 20), "Your Version:")->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  CurrentVersionText = Text(this, QRect(267, 40, 289, 20), FullVersion());
  Text(this, QRect(146, 63, 100, 20), "New Version:")->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  NewVersionText = Text(this, QRect(267, 63, 289, 20), newVersion);
  ChangesArea = new QPlainTextEdit(this);
  ChangesArea->setGeometry(20, 95, 560, 181);
  ChangesArea->setReadOnly(true);
  // Set as plain text, so markup in the change notes appears as typed and is not interpreted.
  ChangesArea->setPlainText(changes);
  ChangesArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  InfoLabel = Text(this, QRect(20, 281, 560, 18),
                   "If you are not ready to update now, you can check again later using Help->Check For Software Updates.",
                   true);
  // Nothing is installed and the program never quits without the user's say.
  DownloadLabel = Text(this, QRect(20, 302, 356, 30),
                       QStringLiteral("%AppName% will ask before it installs the update when the download is "
                                      "complete and verified.")
                           .replace("%AppName%", appName),
                       true);
  DownloadLabel->hide();
  DownloadProgress = new QProgressBar(this);
  DownloadProgress->setGeometry(20, 337, 356, 20);
  // Progress supplies a percentage, so this range and its calculation belong together.
  DownloadProgress->setRange(0, 100);
  DownloadProgress->setValue(0);
  DownloadProgress->hide();

  OKCancelControl1 = new OKCancelControl(this);
  OKCancelControl1->setGeometry(388, 311, 212, 55);
  OKCancelControl1->ActionButtonText = "Download";
  // The action caption must be set before Open, which copies it to the button. The callbacks can
  // follow, as they are not read until a click.
  OKCancelControl1->Open();
  OKCancelControl1->OKAction = [this] { OKCancelControl1_OKAction(); };
  OKCancelControl1->CancelAction = [this] { OKCancelControl1_CancelAction(); };
}

UpdaterWindow::~UpdaterWindow() = default;

QString UpdaterWindow::FullVersion() { return QCoreApplication::applicationVersion(); }

QString UpdaterWindow::GetDownloadFileName() const { return update::FileNameOfAddress(mDownloadURL); }

// Repaints at once instead of waiting for the event loop, so the text is visible even when the
// caller goes straight on to work that blocks.
void UpdaterWindow::SetStatus(const QString& text) {
  DownloadLabel->setText(text);
  DownloadLabel->repaint();
}

void UpdaterWindow::OKCancelControl1_OKAction() {
  // A window runs one session at most: the pointer is never cleared and the action button stays
  // disabled, even after an error. Another attempt needs a new window.
  if (session_) return;
  DownloadProgress->show();
  DownloadLabel->show();
  OKCancelControl1->RightButton->setEnabled(false);
  session_ = new update::UpdateSession(InstallerFileName, update::TrustedPublicKey(), this);
  // All signals are connected before Start, so an early result cannot be missed.
  connect(session_, &update::UpdateSession::Progress, this, &UpdaterWindow::Progress);
  connect(session_, &update::UpdateSession::NotFound, this, [this] {
    SetStatus("The download file was not found.  Be sure it is located in the location specified in the XML "
              "file on the server.");
  });
  connect(session_, &update::UpdateSession::NetworkError, this, [this](int code, const QString& text) {
    SetStatus(text);
    ShowAlertAndWait("Download Error Code " + QString::number(code), text);
  });
  connect(session_, &update::UpdateSession::Failed, this, &UpdaterWindow::SetStatus);
  connect(session_, &update::UpdateSession::Ready, this, &UpdaterWindow::PackageReady);
  session_->Start(mDownloadURL);
}

void UpdaterWindow::Progress(qint64 received, qint64 total) {
  // An unknown total arrives as zero or less and shows 0 percent, which also avoids dividing by
  // zero. Multiplying first keeps the integer result useful: 50 of 200 bytes is 5000 / 200 = 25,
  // while 50 / 200 would already be 0.
  DownloadProgress->setValue(total > 0 ? int(received * 100 / total) : 0);
  SetStatus(QString("Receiving %1 bytes of %2").arg(received).arg(total));
}

// Runs on the session's Ready signal. The facts are gathered once, and the same facts and plan go
// on to Install, so what is carried out is what was decided here.
void UpdaterWindow::PackageReady() {
  const update::InstallFacts facts = update::RunningProgramFacts(session_->PackagePath(), ExecutableFileName);
  const update::InstallPlan plan = update::DecideInstall(facts);
  if (plan == update::InstallPlan::ShowPackage) {
    // The user installs it; the folder must outlive this window.
    session_->KeepFolder();
    const QString folder = QFileInfo(facts.packagePath).absolutePath();
    SetStatus("The update is verified. Install it by hand from the folder that opens.");
    ShowAlertAndWait("The update to " + NewVersionText->text() + " is downloaded and verified.",
                     "Quorvane cannot replace its own files here. The verified update is in " +
                         QDir::toNativeSeparators(facts.packagePath) + ".");
    // Opened after the alert has been answered, so the folder does not appear while the message is
    // still waiting.
    ShowFolder(folder);
    return;
  }
  SetStatus("The update is downloaded and verified.");
  if (!AskToInstall("The update to " + NewVersionText->text() +
                    " is downloaded and verified. Install it now? It is used from the next start of " +
                    appName_ + " on.")) {
    SetStatus("The update was not installed.");
    return;
  }
  // An empty string means success; any other text is the reason and goes to the status line as it
  // is.
  const QString failure = update::Install(plan, facts);
  if (!failure.isEmpty()) {
    SetStatus(failure);
    return;
  }
  SetStatus("The update is installed. It is used from the next start of " + appName_ + " on.");
}

void UpdaterWindow::OKCancelControl1_CancelAction() {
  if (session_) session_->Cancel();
  // Calls done() and not reject(), because reject() is overridden below to call this method and
  // the two would recurse without end.
  done(QDialog::Rejected);
}

// Qt sends the Escape key and the window's close button through reject(), so these stop a running
// download just as the cancel button does.
void UpdaterWindow::reject() { OKCancelControl1_CancelAction(); }
