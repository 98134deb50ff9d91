// The real program asked to end by a signal, as a logout or shutdown
// (SIGTERM), a closed terminal (SIGHUP) or Ctrl+C (SIGINT) asks it, under a
// window manager (scripts/test.sh runs these under Xvfb and openbox; without
// an X display they skip themselves): it ends as File > Quit ends it, with
// what Quit saves saved, unsaved work asked about, and nothing of the run
// left behind.
#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/FolderItem.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"

namespace {

using testsupport::ClientWindow;

bool Xdotool(const QStringList& arguments) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), arguments);
  return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

void Type(WId window, const QString& keys) {
  Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
  Xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

// A home of the program's own, as after an earlier run (the first start's
// questions answered, the audio folder chosen), with a temporary folder of
// its own, and a playlist to open.
struct Home {
  explicit Home(const QString& name) : root(QDir(testsupport::TestHome()).filePath(name)) {
    for (const QString& folder : {config(), music(), root + QStringLiteral("/Documents"), temporary()})
      EXPECT_TRUE(QDir().mkpath(folder));
    QFile prefs(this->prefs());
    const QByteArray old = "UserChoseElistOption\ntrue\nAudioFileFolder\n" +
                           platform::ColonPath(platform::FolderItem(music())).toUtf8() + "\n";
    EXPECT_TRUE(prefs.open(QIODevice::WriteOnly) && prefs.write(old) == old.size());
    // One MIDI song: the program plays it from a copy in its temporary folder.
    const QString song = music() + QStringLiteral("/Scale.mid");
    EXPECT_TRUE(QFile::copy(testsupport::SharedFixture(QStringLiteral("midi/test-c-major-scale.mid")), song));
    QStringList row(PlaylistRow::ColumnCount, QString());
    row[PlaylistRow::Song] = QStringLiteral("Scale");
    row[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(song));
    const QByteArray lines = "QRVNVersion4\n" + PlaylistFile::SongLine(row).toUtf8() + "\n";
    QFile gig(playlist());
    EXPECT_TRUE(gig.open(QIODevice::WriteOnly) && gig.write(lines) == lines.size());
  }
  QString config() const { return root + QStringLiteral("/.config"); }
  QString music() const { return root + QStringLiteral("/Music"); }
  QString temporary() const { return root + QStringLiteral("/tmp"); }
  QString prefs() const { return config() + QStringLiteral("/Quorvane Prefs"); }
  QString lock() const { return config() + QStringLiteral("/Quorvane.lock"); }
  QString playlist() const { return root + QStringLiteral("/Documents/Gig.pls"); }
  // What the program's runs left in the temporary folder.
  QStringList LeftInTemporary() const {
    return QDir(temporary()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("TMPDIR"), temporary());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // No sound device here: without one the program's notice about it would
    // stand beside the windows the tests look for.
    env.insert(QStringLiteral("QUORVANE_NULL_AUDIO"), QStringLiteral("1"));
    return env;
  }
  QString root;
};

// The program started on a home, its main window up and showing the
// home's playlist (handed to it by a second start, as a file manager does).
class Program {
 public:
  explicit Program(const Home& home) : home_(home) {
    process_.setProcessEnvironment(home.Environment());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(QUORVANE_PROGRAM), {});
    process_.waitForStarted();
  }
  ~Program() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(10000);
  }
  qint64 Pid() const { return process_.processId(); }
  bool Running() const { return process_.state() == QProcess::Running; }

  // Waits, while the program runs, until `ready` holds for its windows.
  bool WaitFor(const std::function<bool(const std::vector<ClientWindow>&)>& ready, int tries = 300) {
    for (int i = 0; i < tries && Running(); ++i) {
      if (ready(testsupport::ClientWindowsOf(Pid()))) return true;
      process_.waitForFinished(100);
    }
    return false;
  }

  // The main window with the playlist open, else 0.
  WId OpenThePlaylist() {
    if (!WaitFor([this](const std::vector<ClientWindow>& windows) { return (main_ = Titled(windows, "Library")); }))
      return 0;
    QProcess second;
    second.setProcessEnvironment(home_.Environment());
    second.start(QStringLiteral(QUORVANE_PROGRAM), {home_.playlist()});
    if (!second.waitForFinished(30000) || second.exitCode() != 0) return 0;
    if (!WaitFor([this](const std::vector<ClientWindow>& windows) { return Titled(windows, "Gig") == main_; })) return 0;
    return main_;
  }

  // Its exit once it ended by itself (within 30 s).
  struct Exit {
    bool ended = false;
    bool normal = false;  // not ended by a signal
    int code = -1;
  };
  Exit Ended() {
    Exit exit;
    exit.ended = process_.waitForFinished(30000);
    exit.normal = exit.ended && process_.exitStatus() == QProcess::NormalExit;
    exit.code = exit.normal ? process_.exitCode() : -1;
    return exit;
  }

 private:
  static WId Titled(const std::vector<ClientWindow>& windows, const char* part) {
    for (const ClientWindow& w : windows)
      if (w.title.contains(QLatin1String(part))) return w.id;
    return 0;
  }

  const Home& home_;
  QProcess process_;
  WId main_ = 0;
};

// The windows, for a failure's message.
std::string Describe(const std::vector<ClientWindow>& windows) {
  std::string text = "; windows:";
  for (const ClientWindow& w : windows)
    text += " \"" + w.title.toStdString() + "\"" + (w.modal ? " (modal)" : "");
  return text;
}

ino_t Inode(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

const struct {
  const char* name;
  int signal;
} kSignals[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};

class ShutdownSignalsUnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        testsupport::RootWindowList("_NET_SUPPORTING_WM_CHECK").empty())
      GTEST_SKIP() << "needs an X server with a window manager (scripts/test.sh)";
    if (!Xdotool({QStringLiteral("version")})) GTEST_SKIP() << "needs xdotool";
    // The program starts with the signals as a terminal gives them (a test
    // run in the background of a shell would hand it SIGINT ignored, which
    // the program then leaves ignored).
    for (const auto& s : kSignals) ::signal(s.signal, SIG_DFL);
  }
};

TEST_F(ShutdownSignalsUnderWindowManager, EachSignalQuitsAsFileQuitDoes) {
  for (const auto& s : kSignals) {
    SCOPED_TRACE(s.name);
    const Home home(QString::fromLatin1(s.name));
    Program program(home);
    const WId main = program.OpenThePlaylist();
    ASSERT_NE(main, 0u) << "the main window with the playlist never came up";
    // Changed since start: the button view shown (a setting the main
    // window's closing stores) and the playlist's ending (unsaved changes,
    // which a quit saves without asking).
    Type(main, QStringLiteral("ctrl+t"));
    Type(main, QStringLiteral("ctrl+alt+2"));
    QTest::qWait(1000);  // the keys taken in before the signal comes
    // The run's temporary folder holds the song's copy.
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.LeftInTemporary().size() == 1; }, 10000))
        << home.LeftInTemporary().join(QLatin1Char(',')).toStdString();
    const ino_t playlistBefore = Inode(home.playlist());
    ASSERT_NE(playlistBefore, 0u);
    ASSERT_FALSE(testsupport::ReadFile(home.prefs()).contains("ShowButtonView\ntrue\n"));

    ASSERT_EQ(::kill(static_cast<pid_t>(program.Pid()), s.signal), 0);
    const Program::Exit exit = program.Ended();
    ASSERT_TRUE(exit.ended) << "the program did not end";
    EXPECT_TRUE(exit.normal) << "the signal ended the program at once";
    EXPECT_EQ(exit.code, 0);
    EXPECT_TRUE(testsupport::ReadFile(home.prefs()).contains("ShowButtonView\ntrue\n"))
        << "the setting changed since start was lost";
    EXPECT_NE(Inode(home.playlist()), playlistBefore) << "the modified playlist was not saved";
    EXPECT_FALSE(QFile::exists(home.lock())) << "the lock of the settings was left";
    EXPECT_EQ(home.LeftInTemporary(), QStringList()) << "the run left its temporary folder";
  }
}

// Unsaved work a quit asks about: a playlist whose file cannot be written
// (its name is taken by a folder). The signal brings up the question (beside
// the message that says the save failed); more signals while it is up change
// nothing; the answer ends the program.
TEST_F(ShutdownSignalsUnderWindowManager, UnsavedWorkIsAskedAboutAndARepeatedSignalKeepsTheQuestion) {
  for (const auto& s : kSignals) {
    SCOPED_TRACE(s.name);
    const Home home(QStringLiteral("asked-") + QString::fromLatin1(s.name));
    Program program(home);
    const WId main = program.OpenThePlaylist();
    ASSERT_NE(main, 0u) << "the main window with the playlist never came up";
    Type(main, QStringLiteral("ctrl+alt+2"));
    QTest::qWait(1000);  // the key taken in before the signal comes
    ASSERT_TRUE(QFile::remove(home.playlist()) && QDir().mkdir(home.playlist()));

    ASSERT_EQ(::kill(static_cast<pid_t>(program.Pid()), s.signal), 0);
    // The message that the save failed and the question (the two look alike
    // to the window manager: the question is the one shown last, in front).
    std::vector<WId> asked;
    const auto messageAndQuestion = [&](const std::vector<ClientWindow>& windows) {
      asked.clear();
      for (const ClientWindow& w : windows)
        if (w.modal && w.id != main) asked.push_back(w.id);
      std::sort(asked.begin(), asked.end());
      return asked.size() == 2;
    };
    ASSERT_TRUE(program.WaitFor(messageAndQuestion))
        << "the program ended without asking about the unsaved playlist"
        << Describe(testsupport::ClientWindowsOf(program.Pid()));
    const WId question = testsupport::ActiveWindow();
    ASSERT_TRUE(std::find(asked.begin(), asked.end(), question) != asked.end()) << "the question is not in front";

    // Asked again (a second Ctrl+C, a session that insists): the question
    // stays, and no second one comes.
    for (const auto& again : kSignals) ASSERT_EQ(::kill(static_cast<pid_t>(program.Pid()), again.signal), 0);
    QTest::qWait(1000);
    const std::vector<WId> before = asked;
    EXPECT_TRUE(program.WaitFor(messageAndQuestion, 1))
        << "the question went, or a second one came" << Describe(testsupport::ClientWindowsOf(program.Pid()));
    EXPECT_EQ(asked, before);

    // The file can be written again: Save (the default answer) saves and ends.
    ASSERT_TRUE(QDir().rmdir(home.playlist()));
    Type(question, QStringLiteral("Return"));
    const Program::Exit exit = program.Ended();
    ASSERT_TRUE(exit.ended) << "the answer did not end the program";
    EXPECT_TRUE(exit.normal);
    EXPECT_EQ(exit.code, 0);
    EXPECT_TRUE(testsupport::ReadFile(home.playlist()).startsWith("QRVNVersion4")) << "the playlist was not saved";
    EXPECT_FALSE(QFile::exists(home.lock()));
    EXPECT_EQ(home.LeftInTemporary(), QStringList());
  }
}

}  // namespace
