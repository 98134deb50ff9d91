// The sign-up's form post, as the local HTTPS server receives it.
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QtCore/qtestsupport_core.h>
#include <QUrlQuery>

#include "app/PrefsStore.h"
#include "online/MailingListSignup.h"
#include "platform/Clock.h"
#include "tests/support/LocalHttpsServer.h"

using testsupport::LocalHttpsServer;

namespace {

// The form field as a web form's server decodes it ("+" is a blank).
QString DecodedField(const QByteArray& body, const QString& name) {
  QByteArray spaced = body;
  spaced.replace('+', ' ');
  const QUrlQuery query(QString::fromLatin1(spaced));
  if (query.queryItems().size() != 1) return QStringLiteral("<not one field>");
  return query.queryItemValue(name, QUrl::FullyDecoded);
}

TEST(MailingListSignupTest, PostsTheAddressAsTyped) {
  LocalHttpsServer server;
  server.TrustInThisProcess();
  server.Serve("/qrvnelistregistrationform.php", {200, "thanks", "text/html"});
  const QString typed[] = {
      "player@example.org",
      "  blanks@example.org ",       // not trimmed
      "a+tag@example.org",           // "+" is not a blank
      "x&Email=evil@example.org",    // cannot add a field
      "not an address",              // not checked
      QString::fromUtf8("jos\xc3\xa9@exampl\xc3\xa9.org"),
  };
  for (const QString& email : typed) {
    SCOPED_TRACE(email.toStdString());
    const size_t before = server.Requests().size();
    ASSERT_TRUE(online::SendMailingListSignup(server.BaseAddress(), email));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() > before; }, 30000));
    const LocalHttpsServer::Request& r = server.Requests().back();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/qrvnelistregistrationform.php");
    EXPECT_EQ(r.headers.value("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(DecodedField(r.body, "Email"), email);
  }
}

TEST(MailingListSignupTest, OnlyHttpsAddressesAreUsed) {
  const struct {
    const char* server;
    bool used;
  } cases[] = {
      {"https://www.quorvane.example", true},
      {"https://www.quorvane.example/lists", true},
      {"http://www.quorvane.example", false},
      {"www.quorvane.example", false},
      {"", false},
  };
  for (const auto& c : cases) {
    const QUrl url = online::MailingListFormAddress(c.server);
    EXPECT_EQ(url.isValid(), c.used) << c.server;
    if (c.used) {
      EXPECT_EQ(url.toString(), QString(c.server) + "/qrvnelistregistrationform.php");
    }
  }
  EXPECT_FALSE(online::SendMailingListSignup("http://127.0.0.1:9", "a@example.org"));
}

TEST(MailingListSignupTest, TheServerIsAPreference) {
  EXPECT_TRUE(online::MailingListServerSetting().startsWith("https://"));
  PrefsStore::SetPrefString("MailingListServerAddress", "https://lists.example/");
  EXPECT_EQ(online::MailingListServerSetting(), "https://lists.example");
}

TEST(MailingListSignupTest, AServerThatNeverAnswersIsCutOffAtItsTime) {
  // The cut-off counts on the program's clock, not on how long the request
  // took to reach the server.
  platform::HandClock& clock = platform::Clock::InstallHandClock();
  LocalHttpsServer server;
  server.TrustInThisProcess();
  server.NeverAnswer();
  const auto underWay = [] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return QCoreApplication::instance()->findChild<QNetworkAccessManager*>() != nullptr;
  };
  ASSERT_TRUE(online::SendMailingListSignup(server.BaseAddress(), "a@example.org", 200));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == 1; }, 30000));
  clock.AdvanceMilliseconds(199);
  EXPECT_TRUE(underWay());
  // Nothing waits on the reply; the request must not be left open forever.
  clock.AdvanceMilliseconds(1);
  EXPECT_FALSE(underWay());
}

}  // namespace
