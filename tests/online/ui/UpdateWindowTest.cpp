// The update window: what it shows, its buttons, and a whole update from the
// local HTTPS server up to the question before installing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include "app/PrefsStore.h"
#include "online/ui/UpdateWindow.h"
#include "tests/online/UpdateFixtures.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"

namespace {

std::unique_ptr<UpdaterWindow> Window(const QString& address, const QString& executable = "quorvane") {
  return std::make_unique<UpdaterWindow>("4.2.0", "Faster start-up.\nFixed the tempo readout.", address,
                                         "Quorvane", QPixmap(), "Quorvane", executable, "");
}

TEST(UpdateWindow, ShowsTheOfferWithCancelAndDownload) {
  const auto window = Window("https://127.0.0.1:9/Update.zip");
  EXPECT_EQ(window->windowTitle(), "Update Information");
  EXPECT_EQ(window->UpdateLabel->text(), "There is an update available for Quorvane.");
  EXPECT_EQ(window->NewVersionText->text(), "4.2.0");
  EXPECT_EQ(window->ChangesArea->toPlainText(), "Faster start-up.\nFixed the tempo readout.");
  EXPECT_EQ(window->OKCancelControl1->LeftButton->text(), "Cancel");
  EXPECT_EQ(window->OKCancelControl1->RightButton->text(), "Download");
  EXPECT_TRUE(window->OKCancelControl1->RightButton->isDefault());
  // The window is never shown in this test, so isVisible() would be false for every child.
  // isHidden() is true just for a child that was hidden explicitly.
  EXPECT_TRUE(window->DownloadLabel->isHidden());
  EXPECT_TRUE(window->DownloadProgress->isHidden());
  EXPECT_EQ(window->GetDownloadFileName(), "Update.zip");
}

TEST(UpdateWindow, APlainHttpAddressIsRefusedAndDownloadStaysDisabled) {
  const auto window = Window("http://127.0.0.1:9/Update.zip");
  // The refusal is already on the label when click() returns, so no event loop has to run here,
  // unlike in the download tests.
  window->OKCancelControl1->RightButton->click();
  EXPECT_TRUE(window->DownloadLabel->text().contains("https://"));
  EXPECT_FALSE(window->OKCancelControl1->RightButton->isEnabled());
}

TEST(UpdateWindow, CancelClosesTheWindow) {
  const auto window = Window("https://127.0.0.1:9/Update.zip");
  // The spy must exist before the click, as it records only signals emitted after it was made.
  QSignalSpy finished(window.get(), &QDialog::finished);
  window->OKCancelControl1->LeftButton->click();
  ASSERT_EQ(finished.size(), 1);
  EXPECT_EQ(window->result(), QDialog::Rejected);
}

// Waits until the label shows `text`, letting the download run.
bool WaitForLabel(UpdaterWindow& window, const QString& text) {
  // The spy serves as a timer that runs the event loop: up to 200 waits of 100 ms, about 20
  // seconds, ending once the text appears. If the window finishes, wait() returns early and the
  // tries go by faster.
  QSignalSpy never(&window, &QDialog::finished);
  for (int i = 0; i < 200 && !window.DownloadLabel->text().contains(text); ++i) never.wait(100);
  return window.DownloadLabel->text().contains(text);
}

// A local server offering the good package at /Update.zip, signed by the key
// the program trusts or by another one.
struct UpdateServer {
  explicit UpdateServer(bool signedByTheTrustedKey = true) {
    // Signatures are checked against this stored key, so it has to be in place before a test
    // starts a download.
    PrefsStore::SetPrefString("UpdatePublicKey", key.PublicBase64());
    const QByteArray archive = updatetest::ZipBytes(updatetest::GoodPackage());
    server.TrustInThisProcess();
    server.Serve("/Update.zip", {200, archive, "application/zip"});
    // The signature covers the exact archive bytes served above. In the bad case a second,
    // temporary key signs them, so the archive is the same and just the signer differs from the
    // stored key.
    const QByteArray signature = signedByTheTrustedKey ? key.Sign(archive) : updatetest::TestKey().Sign(archive);
    server.Serve("/Update.zip.sig", {200, signature, "application/octet-stream"});
  }
  QString Address() const { return server.BaseAddress() + "/Update.zip"; }

  const updatetest::TestKey key;
  testsupport::LocalHttpsServer server;
};

TEST(UpdateWindow, AVerifiedUpdateIsInstalledOnlyWhenTheUserAgrees) {
  const auto responder = testsupport::ScriptedResponder::Install();
  // The answer is set before the click because the question comes up in the middle of the update,
  // while the test is waiting for the label.
  responder->answers = {"Cancel"};
  const UpdateServer update;
  // The test program's own folder is writable, so the window offers to
  // replace its files and is told no.
  const auto window = Window(update.Address());
  window->OKCancelControl1->RightButton->click();
  ASSERT_TRUE(WaitForLabel(*window, "not installed")) << window->DownloadLabel->text().toStdString();
  // The download has run to its end; what the user turned down is the installing alone.
  EXPECT_EQ(window->DownloadProgress->value(), 100);
  ASSERT_FALSE(responder->shown.empty());
  EXPECT_TRUE(responder->ShownTexts().join(" ").contains("Install it now?"));
  // This also fails if notes.txt lay in the program's folder beforehand, so nothing else may put
  // it there.
  EXPECT_FALSE(QFileInfo::exists(QDir(QCoreApplication::applicationDirPath()).filePath("notes.txt")));
}

TEST(UpdateWindow, APackageItCannotInstallIsShownInItsFolder) {
  const auto responder = testsupport::ScriptedResponder::Install();
  QString shownFolder;
  UpdaterWindow::ShowFolder = [&](const QString& folder) { shownFolder = folder; };
  const UpdateServer update;
  // The package lacks the program file the description names.
  const auto window = Window(update.Address(), "quorvane-missing");
  window->OKCancelControl1->RightButton->click();
  ASSERT_TRUE(WaitForLabel(*window, "by hand")) << window->DownloadLabel->text().toStdString();
  // This has to stop the test on an empty path: QDir("") stands for the current folder, and the
  // removeRecursively() below would delete that.
  ASSERT_FALSE(shownFolder.isEmpty());
  EXPECT_TRUE(QFileInfo(QDir(shownFolder).filePath("Quorvane/quorvane")).isFile());
  EXPECT_TRUE(responder->ShownTexts().join(" ").contains("downloaded and verified"));
  // The unpacked folder stays on disk for the user, so the test has to remove it.
  QDir(shownFolder).removeRecursively();
}

TEST(UpdateWindow, AWrongSignatureIsReportedInTheWindow) {
  const UpdateServer update(/*signedByTheTrustedKey=*/false);
  const auto window = Window(update.Address());
  window->OKCancelControl1->RightButton->click();
  EXPECT_TRUE(WaitForLabel(*window, "not signed by the maker")) << window->DownloadLabel->text().toStdString();
}

}  // namespace
