// The test server itself: it must answer from its table over real TLS,
// record what it was sent, and be trusted only when asked to.
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QtCore/qtestsupport_core.h>

#include "tests/support/LocalHttpsServer.h"

using testsupport::LocalHttpsServer;

namespace {

// Exercises the local HTTPS server with a real Qt network client, so that tests relying on it can
// believe its answers and its request log. Most tests start a server, trust its certificate for
// the process, fill its table and call Fetch, which turns one exchange into a Result. They then
// compare the client's view with the requests the server recorded. The last test drives the reply
// itself, because it must look at a request that is still open.
struct Result {
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  // Stays 0 when no HTTP answer came, since the missing status attribute converts to 0.
  int status = 0;
  QByteArray body;
};

// A null body means GET and a non-null one means POST, so an explicit "" would post an empty body.
// The call blocks in an event loop until the reply finishes or 20 seconds pass.
Result Fetch(const QUrl& url, const QByteArray& postBody = {}) {
  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  request.setTransferTimeout(20000);
  QNetworkReply* reply = nullptr;
  if (postBody.isNull()) {
    reply = manager.get(request);
  } else {
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    reply = manager.post(request, postBody);
  }
  // Attaching the spy after the request was issued loses nothing, because the reply finishes
  // later, from the event loop.
  QSignalSpy finished(reply, &QNetworkReply::finished);
  EXPECT_TRUE(finished.wait(20000));
  Result result{reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
  reply->deleteLater();
  return result;
}

TEST(LocalHttpsServerTest, ServesItsTableOverTrustedTls) {
  LocalHttpsServer server;
  server.TrustInThisProcess();
  server.Serve("/v.xml", {200, "<x/>", "text/xml"});
  // The table entry has no query, yet this address matches it; the log below keeps the query.
  const Result found = Fetch(server.Url("/v.xml?id=1"));
  EXPECT_EQ(found.error, QNetworkReply::NoError);
  EXPECT_EQ(found.status, 200);
  EXPECT_EQ(found.body, "<x/>");
  const Result missing = Fetch(server.Url("/other"));
  EXPECT_EQ(missing.status, 404);
  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(server.Requests()[0].method, "GET");
  EXPECT_EQ(server.Requests()[0].path, "/v.xml?id=1");
  EXPECT_EQ(server.Requests()[1].path, "/other");
}

TEST(LocalHttpsServerTest, RecordsAPostedBodyAndItsHeaders) {
  LocalHttpsServer server;
  server.TrustInThisProcess();
  server.Serve("/join", {200, "ok", "text/plain"});
  EXPECT_EQ(Fetch(server.Url("/join"), "a=1&b=2").body, "ok");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].method, "POST");
  EXPECT_EQ(server.Requests()[0].body, "a=1&b=2");
  // The header is looked up by its lower-case name.
  EXPECT_EQ(server.Requests()[0].headers.value("content-type"), "application/x-www-form-urlencoded");
}

TEST(LocalHttpsServerTest, IsRefusedWhenNotTrusted) {
  LocalHttpsServer server;
  server.Serve("/v.xml", {200, "<x/>", "text/xml"});
  const Result result = Fetch(server.Url("/v.xml"));
  EXPECT_EQ(result.error, QNetworkReply::SslHandshakeFailedError);
  // The handshake fails before any HTTP is sent, so nothing reaches the log.
  EXPECT_TRUE(server.Requests().empty());
}

TEST(LocalHttpsServerTest, TrustEndsWithTheServer) {
  // Declared outside the block so that it outlives the server whose trust is checked.
  QSslCertificate certificate;
  {
    LocalHttpsServer server;
    server.TrustInThisProcess();
    certificate = server.Certificate();
    // Shows the certificate was really added; otherwise its absence afterwards would prove
    // nothing.
    ASSERT_TRUE(QSslConfiguration::defaultConfiguration().caCertificates().contains(certificate));
  }
  EXPECT_FALSE(QSslConfiguration::defaultConfiguration().caCertificates().contains(certificate));
}

TEST(LocalHttpsServerTest, AStoppedServerRefusesTheConnection) {
  LocalHttpsServer server;
  server.TrustInThisProcess();
  server.Stop();
  EXPECT_EQ(Fetch(server.Url("/v.xml")).error, QNetworkReply::ConnectionRefusedError);
}

TEST(LocalHttpsServerTest, ASilentServerRecordsButNeverAnswers) {
  LocalHttpsServer server;
  server.TrustInThisProcess();
  server.NeverAnswer();
  QNetworkAccessManager manager;
  QNetworkReply* reply = manager.get(QNetworkRequest(server.Url("/v.xml")));
  QSignalSpy finished(reply, &QNetworkReply::finished);
  // Recorded once it is in, however long the handshake before it took.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == 1u; }, 30000));
  // An answer would have been written as the request was recorded.
  EXPECT_FALSE(finished.wait(200)) << "the silent server answered";
  // Aborting emits finished at once, so the spy is checked without another wait.
  reply->abort();
  ASSERT_EQ(finished.size(), 1);
  EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
  EXPECT_FALSE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) << "an answer's status came";
  EXPECT_EQ(server.Requests().size(), 1u);
  reply->deleteLater();
}

}  // namespace
