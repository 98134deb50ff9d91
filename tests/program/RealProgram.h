#pragma once
// The real program started on a home of its own, as after an earlier run,
// under a window manager, for the tests that drive it from outside (its
// windows found through the window manager, keys typed through the X
// server).
#include <sys/stat.h>

#include <QDir>
#include <algorithm>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/FolderItem.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"

namespace realprogram {

using testsupport::ClientWindow;


using testsupport::ClientWindow;

inline bool Xdotool(const QStringList& arguments) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), arguments);
  return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

inline void Type(WId window, const QString& keys) {
  Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
  Xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

// Why the tests cannot drive the program here; empty when they can.
inline QString WhyNotUnderWindowManager() {
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      testsupport::RootWindowList("_NET_SUPPORTING_WM_CHECK").empty())
    return QStringLiteral("needs an X server with a window manager (scripts/test.sh)");
  if (!Xdotool({QStringLiteral("version")})) return QStringLiteral("needs xdotool");
  return {};
}

// A home of the program's own, as after an earlier run (the first start's
// questions answered, the audio folder chosen), with a temporary folder of
// its own, and a playlist to open.
struct Home {
  explicit Home(const QString& name, const QString& sessionManager = {})
      : root(QDir(testsupport::TestHome()).filePath(name)), sessionManager(sessionManager) {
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
    // The desktop session the program reports to: none unless a test runs one.
    env.remove(QStringLiteral("SESSION_MANAGER"));
    if (!sessionManager.isEmpty()) env.insert(QStringLiteral("SESSION_MANAGER"), sessionManager);
    return env;
  }
  QString root;
  QString sessionManager;  // the address of the session manager, if any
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
      QTest::qWait(100);  // the events of the test's own (its session manager's) go on
    }
    return false;
  }

  // The main window with the playlist open, else 0.
  WId OpenThePlaylist() {
    if (!WaitFor([this](const std::vector<ClientWindow>& windows) { return (main_ = Titled(windows, "Library")); }))
      return 0;
    QProcess second;
    // The second start is no client of the session: it only hands over.
    QProcessEnvironment env = home_.Environment();
    env.remove(QStringLiteral("SESSION_MANAGER"));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(QUORVANE_PROGRAM), {home_.playlist()});
    if (!second.waitForFinished(30000) || second.exitCode() != 0) return 0;
    if (!WaitFor([this](const std::vector<ClientWindow>& windows) { return Titled(windows, "Gig") == main_; })) return 0;
    return main_;
  }

  // Waits until the message that a save failed and the question after it
  // stand beside the main window (`asked`, sorted); the question is the one
  // in front (the two look alike to the window manager).
  bool WaitForMessageAndQuestion(WId main, std::vector<WId>& asked, int tries = 300) {
    return WaitFor(
        [&](const std::vector<ClientWindow>& windows) {
          asked.clear();
          for (const ClientWindow& w : windows)
            if (w.modal && w.id != main) asked.push_back(w.id);
          std::sort(asked.begin(), asked.end());
          return asked.size() == 2;
        },
        tries);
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

// The play count the song database holds for the song named, read by another
// program (python3's sqlite3); empty when it cannot be read.
inline QString StoredCount(const QString& database, const QString& title) {
  QProcess python;
  python.start(QStringLiteral("python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sqlite3, sys\n"
                               "c = sqlite3.connect(sys.argv[1], timeout=5)\n"
                               "r = c.execute('select Count from songinfo where SongName = ?', (sys.argv[2],)).fetchone()\n"
                               "print(r[0] if r else '')\n"),
                database, title});
  if (!python.waitForFinished(20000) || python.exitCode() != 0) return {};
  return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

// The windows, for a failure's message.
inline std::string Describe(const std::vector<ClientWindow>& windows) {
  std::string text = "; windows:";
  for (const ClientWindow& w : windows)
    text += " \"" + w.title.toStdString() + "\"" + (w.modal ? " (modal)" : "");
  return text;
}

inline ino_t Inode(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace realprogram
