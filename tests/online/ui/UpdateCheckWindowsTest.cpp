// What the user sees of an update check asked for, through the windows the
// program installs: the answer in an alert that waits for OK.
#include <gtest/gtest.h>

#include <QtCore/qtestsupport_core.h>

#include "online/VersionChecker.h"
#include "online/ui/UpdateCheckWindows.h"
#include "platform/Clock.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"

namespace {

using testsupport::LocalHttpsServer;

class UpdateCheckWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    UpdateCheckWindows::Install();
    VersionChecker::CheckEnded = [this] { ++ended; };
    // The check's time-out counts on the program's clock, which no test here
    // moves: the answer is waited for however slow the machine.
    platform::Clock::InstallHandClock();
  }

  void Check(const QString& address) {
    const int before = ended;
    VersionChecker(QStringLiteral("Quorvane"), address, QPixmap(4, 4)).CheckForNewVersion(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended > before; }, 30000));
  }

  std::shared_ptr<testsupport::ScriptedResponder> responder;
  int ended = 0;
};

TEST_F(UpdateCheckWindowsTest, TheNewestVersionIsToldInAnAlertThatWaits) {
  LocalHttpsServer server;
  server.TrustInThisProcess();
  server.Serve("/ZazedEdareva.xml",
               {200, "<versions><Quorvane><CurrentMajorVersion>2</CurrentMajorVersion></Quorvane></versions>",
                "text/xml"});
  VersionChecker::RunningVersion = {2, 0, 0, 3};
  Check(server.BaseAddress());
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "GeneralAlertBox");
  EXPECT_TRUE(responder->shown[0].modal);
  EXPECT_EQ(responder->shown[0].texts.value(0), "You have the most recent version of Quorvane.");
  EXPECT_EQ(responder->shown[0].buttons, QStringList{"OK"});
}

TEST_F(UpdateCheckWindowsTest, AFailedCheckSaysWhy) {
  Check(QStringLiteral("http://127.0.0.1:9"));
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "GeneralAlertBox");
  EXPECT_TRUE(responder->shown[0].modal);
  const QStringList texts = responder->shown[0].texts;
  EXPECT_EQ(texts.value(0), "Could not check for a newer version of Quorvane.");
  EXPECT_TRUE(texts.value(1).contains("not an https:// address")) << texts.join('|').toStdString();
}

}  // namespace
