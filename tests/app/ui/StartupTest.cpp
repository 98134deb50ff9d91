#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QMainWindow>
#include <QTimer>

#include "app/ui/AboutBox.h"
#include "app/ui/AlertWindows.h"
#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/ui/MainEvents.h"
#include "app/util/SystemFacts.h"
#include "app/PrefsStore.h"
#include "footcontroller/ui/FootControllerStatusWindow.h"
#include "lyrics/ChordNames.h"
#include "platform/Clock.h"
#include "platform/UserFolders.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

QString PrefsPath() { return QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("Quorvane Prefs"); }
QString TreeRoot() { return QDir(testsupport::TestHome()).filePath("Documents/Quorvane"); }

qint64 g_freeKB = 1 << 20;
qint64 FakeFreeSpace(const QString&) { return g_freeKB; }

// Start-up as the program runs it, with a fresh store, and the main window
// closed again afterwards.
class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    g_freeKB = 1 << 20;
    platform::SetFreeSpaceProbeForTesting(&FakeFreeSpace);
    responder = testsupport::ScriptedResponder::Install();
  }
  void TearDown() override {
    if (GlobalMethods::PlayListEditor) delete GlobalMethods::PlayListEditor.data();
  }
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

QStringList TreeListing() {
  QStringList entries;
  QDirIterator it(TreeRoot(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) entries << it.next();
  entries.sort();
  return entries;
}

}  // namespace

TEST_F(Startup, EmptyHomeCreatesPrefsAndTheTwelveFolders) {
  Main app;
  ASSERT_FALSE(QFile::exists(PrefsPath()));
  EXPECT_EQ(MainEvents::Event_Open(app), Main::Startup::Running);

  ASSERT_TRUE(QFile::exists(PrefsPath()));
  const QString prefs = QString::fromUtf8(testsupport::ReadFile(PrefsPath()));
  const QStringList lines = prefs.split('\n');
  QMap<QString, QString> written;
  for (int l = 0; l + 1 < lines.size(); l += 2) written.insert(lines[l], lines[l + 1]);
  for (const auto& [key, folder] : Main::DocumentFolders()) {
    const QString path = QDir(TreeRoot()).filePath(QString::fromLatin1(folder));
    EXPECT_TRUE(QFileInfo(path).isDir()) << folder;
    EXPECT_EQ(written.value(QString::fromLatin1(key)), platform::ColonPath(platform::FolderItem(path))) << key;
    EXPECT_EQ(PrefsStore::GetPrefFolderItem(QString::fromLatin1(key), {}).Path(), path);
  }
  ASSERT_TRUE(GlobalMethods::PlayListEditor);
  EXPECT_TRUE(GlobalMethods::PlayListEditor->isVisible());
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(Startup, SecondStartChangesNothing) {
  {
    Main app;
    ASSERT_EQ(MainEvents::Event_Open(app), Main::Startup::Running);
    delete GlobalMethods::PlayListEditor.data();
  }
  const QByteArray prefsBefore = testsupport::ReadFile(PrefsPath());
  const QStringList treeBefore = TreeListing();
  PrefsStore::Reset();
  Main again;
  ASSERT_EQ(MainEvents::Event_Open(again), Main::Startup::Running);
  EXPECT_EQ(testsupport::ReadFile(PrefsPath()), prefsBefore);
  EXPECT_EQ(TreeListing(), treeBefore);
}

TEST_F(Startup, MenuStatesAfterStartup) {
  Main app;
  ASSERT_EQ(MainEvents::Event_Open(app), Main::Startup::Running);
  for (bool on : {app.NewMenuState, app.OpenPlaylistMenuState, app.OpenRecentMenuState, app.QuitMenuState,
                  app.PreferencesMenuState, app.LyricsSeparateWindowMenuState, app.HelpMenuMenuState})
    EXPECT_TRUE(on);
  for (bool off : {app.FileSaveMenuState, app.FileSavePlaylistAsMenuState, app.RemoveFromPlaylistMenuState,
                   app.UpdateCheckMenuState, app.WindowsMenuState, app.GetInfoMenuState})
    EXPECT_FALSE(off);
  EXPECT_EQ(app.DefaultFont, "Geneva");
  EXPECT_FALSE(app.NotEnoughFreeSpaceFlag);
}

TEST_F(Startup, TooLittleFreeSpaceShowsTheQuittingAlertAndCreatesNothing) {
  g_freeKB = 19;
  bool quitCalled = false;
  QuittingAlertBox::QuitProgram = [&] { quitCalled = true; };
  responder->answers.push_back("Quit");
  Main app;
  EXPECT_EQ(MainEvents::Event_Open(app), Main::Startup::Stopped);

  EXPECT_TRUE(app.NotEnoughFreeSpaceFlag);
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "QuittingAlertBox");
  EXPECT_TRUE(responder->shown[0].texts.contains("Not enough free space available to initialize preferences."));
  EXPECT_TRUE(responder->shown[0].texts.contains("Free up at least 20KB of disk space and retry."));
  EXPECT_EQ(responder->shown[0].buttons, QStringList{"Quit"});
  EXPECT_TRUE(quitCalled);

  EXPECT_FALSE(QFile::exists(PrefsPath()));
  EXPECT_FALSE(QFileInfo::exists(TreeRoot()));
  EXPECT_FALSE(GlobalMethods::PlayListEditor);
  // Quitting from the alert writes no preferences either.
  MainEvents::Event_Close(app);
  EXPECT_FALSE(QFile::exists(PrefsPath()));
}

TEST_F(Startup, ExactlyTwentyKBFreeGoesOn) {
  g_freeKB = 20;
  Main app;
  EXPECT_EQ(MainEvents::Event_Open(app), Main::Startup::Running);
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(Startup, ClosingWritesThePreferences) {
  Main app;
  ASSERT_EQ(MainEvents::Event_Open(app), Main::Startup::Running);
  PrefsStore::SetPrefString("ShowClock", "true");
  MainEvents::Event_Close(app);
  EXPECT_TRUE(QString::fromUtf8(testsupport::ReadFile(PrefsPath())).contains("ShowClock\ntrue\n"));
}

// Start-up as the program runs it, with the main window's whole opening.
class ShowStartup : public Startup {
 protected:
  void SetUp() override {
    Startup::SetUp();
    RunWindow::OpenForTheShow = true;  // as the program sets it before start-up
  }
  void TearDown() override {
    RunWindow::OpenForTheShow = false;
    if (RunWindow* window = GlobalMethods::PlayListEditor.data())
      if (window->FootControllerStatusPalette) delete window->FootControllerStatusPalette.data();
    Startup::TearDown();
  }
};

// What the user sees first, in the order it comes: the splash is drawn
// before the main window is built (which takes a while), and before the
// work only the window needs (the system mixer's test, which opens the
// sound system, the help pages written into the document tree, the stand-ins
// for the window's fonts); the window's own tables are made while the splash
// stands, not after it has gone; the main window's opening shows that same
// box as its modal splash, once.
TEST_F(ShowStartup, TheSplashIsDrawnBeforeTheMainWindowIsBuilt) {
  struct Order : QObject {
    QStringList seen;
    void See(const QString& what) {
      if (!seen.contains(what)) seen << what;
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint && qobject_cast<aboutDlog*>(watched)) {
        // The help pages are in the tree once their engine is made: are
        // they there when the splash is first drawn?
        if (!seen.contains(QStringLiteral("splash drawn")) &&
            !QDir(TreeRoot() + QStringLiteral("/Help")).isEmpty(QDir::Files))
          See(QStringLiteral("help pages written"));
        if (!seen.contains(QStringLiteral("splash drawn")) && !QFont::substitutes(QStringLiteral("Geneva")).isEmpty())
          See(QStringLiteral("font stand-ins set"));
        See(QStringLiteral("splash drawn"));
      }
      if (event->type() == QEvent::Hide && qobject_cast<aboutDlog*>(watched) && !seen.contains("splash closed")) {
        if (MIDIPlayer::ChordDictionary[1]) See(QStringLiteral("chord names made"));
        See(QStringLiteral("splash closed"));
      }
      // A window's children are added while it is built.
      if (event->type() == QEvent::ChildAdded && qobject_cast<QMainWindow*>(watched))
        See(QStringLiteral("main window built"));
      return false;
    }
  } order;
  // The system mixer, which tells when the start reads it.
  struct Mixer : GlobalMethods::SystemMixer {
    explicit Mixer(Order& o) : order(o) {}
    std::optional<double> Read() override {
      order.See(QStringLiteral("mixer tested"));
      return 0.5;
    }
    bool Write(double) override { return true; }
    std::optional<bool> GetMute() override { return false; }
    bool SetMute(bool) override { return true; }
    Order& order;
  };
  GlobalMethods::SetSystemMixer(std::make_shared<Mixer>(order));
  // The splash's wait for its drawing is bounded on the program's clock: on
  // the hand clock, which stands still, only the drawing ends it, however
  // slow the machine is to draw.
  platform::Clock::InstallHandClock(0);
  // This test system has none of the window's fonts (the stand-ins are
  // looked for afresh).
  ASSERT_FALSE(QFontDatabase::hasFamily(QStringLiteral("Geneva")));
  QFont::removeSubstitutions(QStringLiteral("Geneva"));
  qApp->installEventFilter(&order);
  Main app;
  const Main::Startup state = MainEvents::Event_Open(app);
  qApp->removeEventFilter(&order);
  GlobalMethods::ResetSystemMixer();

  ASSERT_EQ(state, Main::Startup::Running);
  EXPECT_EQ(order.seen,
            QStringList({"splash drawn", "mixer tested", "main window built", "chord names made", "splash closed"}));
  EXPECT_FALSE(QFont::substitutes(QStringLiteral("Geneva")).isEmpty());
  // Tested, the mixer serves the window's volume controls.
  EXPECT_TRUE(GlobalMethods::SystemVolumeIsObtainable);
  EXPECT_FALSE(QDir(TreeRoot() + QStringLiteral("/Help")).isEmpty(QDir::Files));
  QStringList splashes;
  for (const auto& shown : responder->shown)
    if (shown.window == "aboutDlog") splashes << (shown.modal ? "modal" : "modeless");
  EXPECT_EQ(splashes, QStringList{"modal"});
  ASSERT_TRUE(GlobalMethods::PlayListEditor);
  EXPECT_TRUE(GlobalMethods::PlayListEditor->isVisible());
}

// A splash the window system never draws holds the start up for a moment
// only, on the program's clock, and no longer.
TEST_F(ShowStartup, ASplashNeverDrawnHoldsTheStartForAMomentOnly) {
  struct NoPaint : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      return event->type() == QEvent::Paint && qobject_cast<aboutDlog*>(watched);
    }
  } noPaint;
  platform::HandClock& clock = platform::Clock::InstallHandClock(0);
  // The clock moves a millisecond at each turn of the splash's wait.
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&clock] { clock.AdvanceMilliseconds(1); });
  tick.start(0);
  qApp->installEventFilter(&noPaint);
  aboutDlog::PutUpSplash();
  qApp->removeEventFilter(&noPaint);
  tick.stop();
  EXPECT_EQ(platform::Clock::NowMilliseconds(), 100) << "the wait for a splash never drawn did not end at its moment";
  ASSERT_TRUE(aboutDlog::TheBox());
  EXPECT_TRUE(aboutDlog::TheBox()->isVisible());
}

class FolderSetup : public Startup {};

TEST_F(FolderSetup, KeysNamingUsableFoldersStayOthersGetTheirDefault) {
  const QString outside = QDir(testsupport::TestHome()).filePath("Elsewhere/MyShows");
  QDir().mkpath(outside);
  const QString gone = QDir(testsupport::TestHome()).filePath("Vanished");
  PrefsStore::InitPrefFile("Quorvane Prefs");
  PrefsStore::SetPrefFolderItem("LightShowFolder", platform::FolderItem(outside));
  QDir().mkpath(gone);
  PrefsStore::SetPrefFolderItem("PlaylistFolder", platform::FolderItem(gone));
  QDir(gone).removeRecursively();
  PrefsStore::SetPrefFolderItem("LyricsFolder", platform::FolderItem::DefaultFolder());
  // A tree folder that already exists is used with its content.
  QDir().mkpath(QDir(TreeRoot()).filePath("Playlists"));
  testsupport::WriteFile("Documents/Quorvane/Playlists/Show.pls", "QRVNVersion4\n");

  Main app;
  app.PrefFolderSetup();

  EXPECT_EQ(PrefsStore::GetPrefFolderItem("lightshowfolder", {}).Path(), outside);
  EXPECT_EQ(PrefsStore::GetPrefFolderItem("PlaylistFolder", {}).Path(), QDir(TreeRoot()).filePath("Playlists"));
  EXPECT_EQ(PrefsStore::GetPrefFolderItem("LyricsFolder", {}).Path(), QDir(TreeRoot()).filePath("Lyric Files"));
  EXPECT_TRUE(QFile::exists(QDir(TreeRoot()).filePath("Playlists/Show.pls")));
  // The tree root exists even though one key names a folder elsewhere.
  EXPECT_TRUE(QFileInfo(TreeRoot()).isDir());
  EXPECT_FALSE(QFileInfo::exists(QDir(TreeRoot()).filePath("Lightshows")));
}

TEST(ConvertFontSize, IndexToPoints) {
  const std::pair<int, int> cases[] = {{0, 9},   {1, 10},  {2, 12},  {3, 14},  {4, 16},
                                       {5, 18},  {6, 20},  {7, 24},  {8, 28},  {9, 32},
                                       {10, 36}, {11, 48}, {12, 72}, {13, 0},  {-1, 0}};
  for (auto [index, points] : cases) EXPECT_EQ(Main::ConvertFontSize(index), points) << index;
}
