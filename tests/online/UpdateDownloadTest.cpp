// An update fetched from the local HTTPS server: the archive and its
// signature are downloaded into the private folder and unpacked only when
// the signature holds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtCore/qtestsupport_core.h>

#include "online/UpdateSession.h"
#include "tests/online/UpdateFixtures.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::LocalHttpsServer;
using update::UpdateSession;

// Runs an update session against the local HTTPS server and checks which end each kind of download
// reaches. Download starts a session, waits for one of its four closing signals and condenses
// them, with the progress signal and the files left in the folder, into a DownloadRun. The table
// test varies the archive, the signature and their statuses. The remaining tests cover a stopped
// server and a cancelled download, the latter driving the session directly because it must act
// midway.
enum class Outcome { Ready, NotFound, NetworkError, Failed };

struct DownloadRun {
  // Also the result when no closing signal arrives in time; the message is then empty.
  Outcome outcome = Outcome::Failed;
  QString message;
  bool progressSeen = false;
  QStringList leftInFolder;
};

// The spies must be connected before Start so that no signal is missed.
DownloadRun Download(LocalHttpsServer& server, const QString& publicKey) {
  UpdateSession session("Quorvane", publicKey);
  QSignalSpy ready(&session, &UpdateSession::Ready);
  QSignalSpy notFound(&session, &UpdateSession::NotFound);
  QSignalSpy networkError(&session, &UpdateSession::NetworkError);
  QSignalSpy failed(&session, &UpdateSession::Failed);
  QSignalSpy progress(&session, &UpdateSession::Progress);
  session.Start(server.BaseAddress() + "/files/Update.zip");
  auto ended = [&] { return ready.size() + notFound.size() + networkError.size() + failed.size() > 0; };
  // Up to 200 rounds of 100 ms, about 20 seconds. Ready ends a round early; the other signals are
  // noticed when the current round runs out.
  for (int i = 0; i < 200 && !ended(); ++i) ready.wait(100);
  DownloadRun run;
  if (!ready.isEmpty()) run.outcome = Outcome::Ready;
  if (!notFound.isEmpty()) run.outcome = Outcome::NotFound;
  if (!networkError.isEmpty()) run.outcome = Outcome::NetworkError;
  if (!failed.isEmpty()) run.message = failed.first().first().toString();
  run.progressSeen = !progress.isEmpty();
  // Counts plain files directly in the folder, not subfolders, and is read while the session still
  // exists.
  run.leftInFolder = QDir(session.Folder()).entryList(QDir::Files);
  if (run.outcome == Outcome::Ready) {
    EXPECT_TRUE(QFileInfo(QDir(session.PackagePath()).filePath("quorvane")).isFile());
  }
  return run;
}

TEST(UpdateDownload, FetchesVerifiesAndUnpacksOrRefuses) {
  const updatetest::TestKey key;
  const QByteArray archive = updatetest::ZipBytes(updatetest::GoodPackage());
  QByteArray tampered = archive;
  // Flips one bit and keeps the length. The first entry takes 39 bytes (30 of header, 9 of name),
  // so byte 50 is offset 11 in the second local header, part of its modification time. File
  // contents and checksums stay intact, which leaves the signature to reveal the change.
  tampered[50] = char(tampered[50] ^ 0x01);
  const struct {
    const char* what;
    int archiveStatus;
    QByteArray served;
    int signatureStatus;
    QByteArray signature;
    Outcome outcome;
    QString message;
  } cases[] = {
      {"genuine", 200, archive, 200, key.Sign(archive), Outcome::Ready, ""},
      {"tampered on the way", 200, tampered, 200, key.Sign(archive), Outcome::Failed, "not signed"},
      {"signed by someone else", 200, archive, 200, updatetest::TestKey().Sign(archive), Outcome::Failed, "not signed"},
      {"no signature on the server", 200, archive, 404, "", Outcome::Failed, "signature could not be downloaded"},
      {"no archive on the server", 404, "missing", 200, key.Sign(archive), Outcome::NotFound, ""},
  };
  for (const auto& c : cases) {
    // A new server for each case keeps one case's table from answering the next.
    LocalHttpsServer server;
    server.TrustInThisProcess();
    server.Serve("/files/Update.zip", {c.archiveStatus, c.served, "application/zip"});
    // The session is given the archive's address alone; the signature is served at that address
    // plus ".sig".
    server.Serve("/files/Update.zip.sig", {c.signatureStatus, c.signature, "application/octet-stream"});
    const DownloadRun run = Download(server, key.PublicBase64());
    EXPECT_EQ(run.outcome, c.outcome) << c.what << ": " << run.message.toStdString();
    EXPECT_TRUE(run.message.contains(c.message)) << c.what << ": " << run.message.toStdString();
    // A refused or missing download is deleted at once.
    if (c.outcome != Outcome::Ready) {
      EXPECT_EQ(run.leftInFolder, QStringList()) << c.what;
    } else {
      EXPECT_TRUE(run.progressSeen);
    }
  }
}

TEST(UpdateDownload, AnUnreachableServerIsANetworkError) {
  LocalHttpsServer server;
  server.TrustInThisProcess();
  server.Stop();
  // A refused connection is reported apart from NotFound, which needs an answer from the server.
  EXPECT_EQ(Download(server, updatetest::TestKey().PublicBase64()).outcome, Outcome::NetworkError);
}

TEST(UpdateDownload, CancelEndsADownloadThatNeverAnswers) {
  LocalHttpsServer server;
  server.TrustInThisProcess();
  server.NeverAnswer();
  UpdateSession session("Quorvane", updatetest::TestKey().PublicBase64());
  QSignalSpy failed(&session, &UpdateSession::Failed);
  QSignalSpy networkError(&session, &UpdateSession::NetworkError);
  session.Start(server.BaseAddress() + "/Update.zip");
  // However long the handshake before the request takes.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.Requests().empty(); }, 30000));
  // While the archive is unanswered, no second request, such as one for the signature, has been
  // made.
  ASSERT_EQ(server.Requests().size(), 1u);
  session.Cancel();
  // Its result is ignored: the wait keeps events running for 300 ms so that a late signal from the
  // cancelled request would still be caught by either spy.
  failed.wait(300);
  EXPECT_TRUE(failed.isEmpty());
  EXPECT_TRUE(networkError.isEmpty());
}

}  // namespace
