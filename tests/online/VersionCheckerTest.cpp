// The update check against a local HTTPS server: which versions open the
// update window, what an explicit and a silent check tell the user, and how
// failures are reported.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QtCore/qtestsupport_core.h>

#include "app/PrefsStore.h"
#include "online/VersionChecker.h"
#include "platform/Clock.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/TestSupport.h"

using testsupport::LocalHttpsServer;

namespace {

// Compared as whole texts through MessageTexts().contains(), so both constants must match the
// checker's wording exactly.
const QString UpToDate = QStringLiteral("You have the most recent version of Quorvane.");
const QString CouldNotCheck = QStringLiteral("Could not check for a newer version of Quorvane.");

// Needs a version of three parts, since the parts are taken by index. The product "Other" comes
// first with major version 99: a check that read the wrong product would offer 99 and fail the
// test. extra goes in as raw XML.
QByteArray Description(const QString& version, const QByteArray& extra = {}) {
  const QStringList n = version.split('.');
  return "<?xml version=\"1.0\"?><versions><Other><CurrentMajorVersion>99</CurrentMajorVersion></Other><Quorvane>"
         "<CurrentMajorVersion>" + n[0].toUtf8() + "</CurrentMajorVersion>"
         "<CurrentMinorVersion>" + n[1].toUtf8() + "</CurrentMinorVersion>"
         "<CurrentBugVersion>" + n[2].toUtf8() + "</CurrentBugVersion>" + extra +
         "</Quorvane></versions>";
}

// Replaces the checker's windows by lists. The hooks are static and capture this fixture, so a
// check must have ended before its test returns, or it would report to an object that is gone.
class VersionCheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.TrustInThisProcess();
    VersionChecker::ShowUpdateWindow = [this](const UpdateOffer& offer) { offers.push_back(offer); };
    VersionChecker::ShowMessage = [this](const QString& text, const QString& detail) {
      messages.push_back({text, detail});
    };
    VersionChecker::CheckEnded = [this] { ++ended; };
  }

  // The path is the one the checker adds to the server's address, so another path here would leave
  // the request without this answer.
  void Serve(const QByteArray& xml, int status = 200) { server.Serve("/ZazedEdareva.xml", {status, xml, "text/xml"}); }

  // A null address stands for the local server's; the test is for null, not for empty.
  void Start(bool silent, const QString& product = QStringLiteral("Quorvane"), QString address = {}) {
    if (address.isNull()) address = server.BaseAddress();
    // The checker is a temporary and is gone at the end of this statement, while the answer comes
    // later. A check under way must not depend on it.
    VersionChecker(product, address, QPixmap(4, 4)).CheckForNewVersion(silent);
  }
  void Check(bool silent, const QString& product = QStringLiteral("Quorvane"), const QString& address = {}) {
    // Counted before the start, so a check that ends within the call is seen too. The ASSERT below
    // leaves only this helper; the calling test goes on.
    const int before = ended;
    Start(silent, product, address);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended > before; }, 30000));
  }
  QStringList OffersVersions() const {
    QStringList versions;
    for (const UpdateOffer& offer : offers) versions << offer.newVersion;
    return versions;
  }

  // The texts of the messages told, each text followed by its detail.
  QStringList MessageTexts() const {
    QStringList texts;
    for (const auto& [text, detail] : messages) texts << text << detail;
    return texts;
  }

  LocalHttpsServer server;
  std::vector<UpdateOffer> offers;
  std::vector<std::pair<QString, QString>> messages;
  int ended = 0;
};

// The fourth number of the running version tells a pre-release (1) from a release (3), which is
// why 2.4.0 is offered to one build while an equal release gets nothing. For 1.100.0 against
// 2.0.0, a hundred minor versions weigh as much as one major version, so the keys are equal.
TEST_F(VersionCheckerTest, NewerSameAndOlderVersions) {
  const struct {
    VersionChecker::Version running;
    const char* server;
    bool offered;
  } cases[] = {
      {{2, 3, 4, 3}, "2.3.5", true},
      {{2, 3, 5, 3}, "2.3.5", false},
      {{2, 3, 6, 3}, "2.3.5", false},
      {{2, 4, 0, 1}, "2.4.0", true},    // a pre-release build is offered its release
      {{2, 0, 0, 3}, "1.100.0", false}, // same key: not newer
      {{1, 9, 9, 3}, "02.0.0", true},   // shown without leading zeros
  };
  for (const auto& c : cases) {
    for (const bool silent : {false, true}) {
      SCOPED_TRACE(QStringLiteral("server %1, silent %2").arg(c.server).arg(silent).toStdString());
      // The fixture is shared by all the rounds, so what the round before collected has to go
      // first.
      offers.clear();
      messages.clear();
      VersionChecker::RunningVersion = c.running;
      Serve(Description(c.server));
      Check(silent);
      if (c.offered) {
        // Takes off one leading zero: "02.0.0" is expected as "2.0.0", and the other versions stay
        // as they are.
        EXPECT_EQ(OffersVersions(), QStringList{QString(c.server).remove(QRegularExpression("^0"))});
        EXPECT_TRUE(messages.empty());
      } else {
        EXPECT_TRUE(offers.empty());
        // A silent check that finds nothing newer must not say so; an explicit one must.
        EXPECT_EQ(MessageTexts().contains(UpToDate), !silent) << MessageTexts().join('|').toStdString();
      }
    }
  }
  ASSERT_FALSE(server.Requests().empty());
  EXPECT_EQ(server.Requests().front().method, "GET");
  EXPECT_EQ(server.Requests().front().path, "/ZazedEdareva.xml");
}

// Two elements match the product because their names differ only in case, and each gives an offer.
// The second states just a minor version of 1; the rest carries over from the first, so 2.0.0 is
// followed by 2.1.0.
TEST_F(VersionCheckerTest, TheOfferCarriesTheDescriptionsValues) {
  VersionChecker::RunningVersion = {1, 0, 0, 3};
  server.Serve("/ZazedEdareva.xml",
               {200,
                "<v><QUORVANE_LIVE><CurrentMajorVersion>2</CurrentMajorVersion><Changes>New things</Changes>"
                "<OSXDownload>https://h/m.zip</OSXDownload><MacInstallerFileName>M.dmg</MacInstallerFileName>"
                "<MacExecutableFileName>Installer</MacExecutableFileName><MacDiskImageName>Vol</MacDiskImageName>"
                "<LinuxDownload>https://h/l.zip</LinuxDownload><LinuxInstallerFileName>Q-2</LinuxInstallerFileName>"
                "<LinuxExecutableFileName>quorvane</LinuxExecutableFileName></QUORVANE_LIVE>"
                "<Quorvane_Live><CurrentMinorVersion>1</CurrentMinorVersion></Quorvane_Live></v>",
                "text/xml"});
  Check(false, "Quorvane_Live");
  ASSERT_EQ(OffersVersions(), (QStringList{"2.0.0", "2.1.0"}));
  // The second offer is the one examined, as its values can only have come from the first element.
  const UpdateOffer& o = offers[1];
  EXPECT_EQ(o.changes, "New things");
  EXPECT_EQ(o.displayName, "Quorvane Live");
  EXPECT_FALSE(o.logo.isNull());
  EXPECT_EQ(o.download, "https://h/m.zip");
  EXPECT_EQ(o.installerFileName, "M.dmg");
  EXPECT_EQ(o.executableFileName, "Installer");
  EXPECT_EQ(o.diskImageName, "Vol");
  EXPECT_EQ(o.linuxDownload, "https://h/l.zip");
  EXPECT_EQ(o.linuxInstallerFileName, "Q-2");
  EXPECT_EQ(o.linuxExecutableFileName, "quorvane");
}

TEST_F(VersionCheckerTest, FailuresAreReportedOnlyWhenAsked) {
  // The time-out counts on the program's clock: only the server that never
  // answers sees it, however long the others take to fail (a millisecond of
  // wall time would cut them all off).
  platform::HandClock& clock = platform::Clock::InstallHandClock();
  VersionChecker::TimeoutMilliseconds = 1;
  VersionChecker::RunningVersion = {1, 0, 0, 3};
  // The error-status row sends a description of 9.0.0, newer than the running 1.0.0. Reading the
  // body in spite of the status would therefore show up as an offer.
  const struct {
    const char* name;
    std::function<void(LocalHttpsServer&)> prepare;
    QString address;  // null: the server's
    QString why;      // part of the reported reason
  } cases[] = {
      {"unreachable", [](LocalHttpsServer& s) { s.Stop(); }, {}, "could not be reached"},
      {"time-out", [](LocalHttpsServer& s) { s.NeverAnswer(); }, {}, "did not answer in time"},
      {"bad XML", [](LocalHttpsServer& s) { s.Serve("/ZazedEdareva.xml", {200, "<versions><Quorvane>", "text/xml"}); },
       {}, "not a version description"},
      {"empty body", [](LocalHttpsServer& s) { s.Serve("/ZazedEdareva.xml", {200, "", "text/xml"}); }, {},
       "not a version description"},
      {"error status", [](LocalHttpsServer& s) { s.Serve("/ZazedEdareva.xml", {500, Description("9.0.0"), "text/xml"}); },
       {}, "error 500"},
      {"no product", [](LocalHttpsServer& s) { s.Serve("/ZazedEdareva.xml", {200, "<versions><Other/></versions>", "text/xml"}); },
       {}, "no version information for Quorvane"},
      {"plain HTTP", [](LocalHttpsServer&) {}, "http://127.0.0.1:9", "not an https:// address"},
  };
  for (const auto& c : cases) {
    for (const bool silent : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (silent ? " silent" : " explicit"));
      // A new server for each run, because some rows stop or silence theirs and the next run needs
      // one in working order.
      LocalHttpsServer failing;
      failing.TrustInThisProcess();
      c.prepare(failing);
      messages.clear();
      const QString address = c.address.isNull() ? failing.BaseAddress() : c.address;
      if (std::string(c.name) == "time-out") {
        const int before = ended;
        Start(silent, "Quorvane", address);
        // Once the request has arrived, 50 ms of real time pass while the hand clock stands still,
        // so the check must still be open. Moving that clock by 1 ms reaches the limit set above
        // and ends it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return failing.Requests().size() == 1; }, 30000));
        QTest::qWait(50);
        EXPECT_EQ(ended, before) << "ended before its time-out";
        clock.AdvanceMilliseconds(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended > before; }, 30000));
      } else {
        Check(silent, "Quorvane", address);
      }
      // The offers are not cleared between runs, so this covers the earlier runs as well.
      EXPECT_TRUE(offers.empty());
      const QStringList texts = MessageTexts();
      EXPECT_FALSE(texts.contains(UpToDate));
      if (silent) {
        EXPECT_TRUE(messages.empty()) << texts.join('|').toStdString();
      } else {
        ASSERT_EQ(messages.size(), 1u);
        // The main message has to be one whole text of the list, while the reason may be any part
        // of the joined texts.
        EXPECT_TRUE(texts.contains(CouldNotCheck)) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.join(' ').contains(c.why)) << texts.join('|').toStdString();
      }
    }
  }
}

TEST_F(VersionCheckerTest, TheCheckReturnsBeforeTheServerAnswers) {
  // The time-out counts on the program's clock, which only the test moves:
  // however long the request takes to reach the server, it is not cut off
  // on the way.
  platform::HandClock& clock = platform::Clock::InstallHandClock();
  server.NeverAnswer();
  Start(false);
  // The window stays live: the request is under way while the caller goes on.
  EXPECT_EQ(ended, 0);
  // Waits for the request to arrive before the clock is moved; otherwise the time-out could end
  // the check before the server had seen it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == 1u; }, 30000));
  EXPECT_EQ(ended, 0);
  clock.AdvanceMilliseconds(VersionChecker::TimeoutMilliseconds);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ended == 1; }, 30000));
  // Still one request: a time-out is reported, not followed by another try.
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_TRUE(MessageTexts().join(' ').contains("did not answer in time")) << MessageTexts().join('|').toStdString();
}

TEST(VersionCheckerSettingsTest, AddressAndProductComeFromThePreferences) {
  // The built-in server is asked over HTTPS.
  EXPECT_TRUE(VersionChecker::ServerAddressSetting().startsWith("https://"));
  EXPECT_FALSE(VersionChecker::ServerAddressSetting().endsWith("/"));
  EXPECT_EQ(VersionChecker::ProductIdSetting(), "Quorvane");
  // The defaults are read above, before these are written. Both slashes at the end are dropped, as
  // the path added to the address begins with its own.
  PrefsStore::SetPrefString("UpdateServerAddress", "https://mirror.example/q//");
  PrefsStore::SetPrefString("UpdateProductId", "Quorvane_Live");
  EXPECT_EQ(VersionChecker::ServerAddressSetting(), "https://mirror.example/q");
  EXPECT_EQ(VersionChecker::ProductIdSetting(), "Quorvane_Live");
}

}  // namespace
