// The sign-up window's buttons: what is sent and what is remembered.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QtCore/qtestsupport_core.h>
#include <QtTest/qtestmouse.h>

#include "app/PrefsStore.h"
#include "online/ui/JoinMailingList.h"
#include "tests/support/LocalHttpsServer.h"

using testsupport::LocalHttpsServer;

namespace {

TEST(JoinMailingListTest, TheButtonsSendAndRemember) {
  // Cancel counts as an answer too: it sends nothing but sets JoinedeList. Join with an empty
  // field does neither.
  const struct {
    const char* typed;
    bool join;         // else Cancel
    bool sent;
    bool joined;       // JoinedeList afterwards
  } cases[] = {
      {"", true, false, false},
      {" player@example.org ", true, true, true},
      {"player@example.org", false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.join ? " Join" : " Cancel"));
    // A fresh server and a reset preference for each case keep the requests and the answer of one
    // case out of the next.
    LocalHttpsServer server;
    server.TrustInThisProcess();
    server.Serve("/qrvnelistregistrationform.php", {200, "thanks", "text/html"});
    PrefsStore::SetPrefString("MailingListServerAddress", server.BaseAddress());
    PrefsStore::SetPrefBoolean("JoinedeList", false);
    JoinMailingList window;
    EXPECT_EQ(window.windowTitle(), "eList Signup");
    EXPECT_TRUE(window.EmailAddress->text().isEmpty());
    window.show();
    window.EmailAddress->setText(c.typed);
    QTest::mouseClick(c.join ? window.JoinButton : window.CancelButton, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(PrefsStore::GetPrefBoolean("JoinedeList", false), c.joined);
    if (c.sent) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == 1; }, 30000));
      // The blanks around the address are sent as typed, percent-encoded: " " becomes %20 and "@"
      // becomes %40.
      EXPECT_EQ(server.Requests()[0].body, "Email=%20player%40example.org%20");
      // The request outlives the closed window, its manager hanging under the application object.
      // Waiting until that is gone matters for the next case, which takes a manager found there as
      // a sign of a post.
      ASSERT_TRUE(QTest::qWaitFor([] { return !QCoreApplication::instance()->findChild<QNetworkAccessManager*>(); }, 30000));
    } else {
      // Nothing was posted: no request is under way.
      EXPECT_FALSE(QCoreApplication::instance()->findChild<QNetworkAccessManager*>());
      EXPECT_TRUE(server.Requests().empty());
    }
  }
}

}  // namespace
