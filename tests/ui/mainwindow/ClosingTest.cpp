/*
 * Exercises what happens to a changed playlist, the stored preferences and the program's quitting
 * state when the window is closed or a quit is requested. The fixture writes a playlist file,
 * loads the same rows into a RunWindow and replaces the quit hook and the dialog responder, so
 * quits are counted and questions are answered from a script. A test then calls QuitProgram or
 * close, and many compare the file with the bytes read at the start. The quitting flags are global
 * and outlast a window, so tables of cases go through StartAgain between runs.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/Main.h"
#include "app/PrefsStore.h"
#include "app/ShowSettings.h"
#include "app/ui/WindowUtilities.h"
#include "platform/widgets/ListBox.h"
#include "platform/UserFolders.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistRow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;

namespace {

// Enough songs that the file outgrows the stream's buffer: the disk error
// then shows on a write and not only on the last flush.
constexpr int kSongs = 800;

QStringList SongRow(int n) {
  QStringList cells;
  for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
  cells[PlaylistRow::Song] = QStringLiteral("A song with a long title, number %1").arg(n);
  cells[PlaylistRow::Vol] = "100";
  cells[PlaylistRow::Tun] = "0";
  return cells;
}

// Answers the save question from a list and can lift a disk failure when it
// is asked, as a user who freed space and pressed Save again.
class QuitResponder : public testsupport::ScriptedResponder {
 public:
  std::function<void()> onQuestion;
  QString Answer(const platform::Dialogs::Shown& window) override {
    // The hook runs before the answer is handed back, so a save that follows the answer already
    // meets the changed disk.
    if (window.window == "SaveChangesQuestion" && onQuestion) onQuestion();
    return ScriptedResponder::Answer(window);
  }
};

class Closing : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    responder = std::make_shared<QuitResponder>();
    platform::Dialogs::SetResponder(responder);
    quits = 0;
    // Counts the request instead of letting it end the test process. The hook is static and
    // captures this fixture, so TearDown has to clear it before the fixture goes away.
    RunWindow::QuitApplication = [this] { ++quits; };
    window = new RunWindow;
    // The tests read the window after it has closed and TearDown deletes it, so Qt must not delete
    // it on close.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // What the opening leaves: a window that runs the show.
    window->WindowIsOpen = true;
    playlist = FolderItem(testsupport::WriteFile("Playlists/Set.pls", QByteArray()));
    std::vector<QStringList> rows;
    for (int n = 0; n < kSongs; ++n) rows.push_back(SongRow(n).mid(PlaylistRow::FirstStoredColumn));
    ASSERT_TRUE(PlaylistFile::Write(playlist, rows, Main::MajorVersion));
    original = testsupport::ReadFile(playlist.Path());
    // At least twice the 1024 bytes that the disk failure tests allow, so writing the playlist
    // there cannot succeed.
    ASSERT_GT(original.size(), 2048);
    for (int n = 0; n < kSongs; ++n) window->Playlist->AddRow(SongRow(n));
    window->PlaylistFilename = playlist;
    window->PlaylistFileExists = true;
  }
  void TearDown() override {
    delete window;
    RunWindow::QuitApplication = nullptr;
  }
  // Each case of a table starts as a new run of the program would: nothing
  // quitting and the preferences read afresh from the file.
  void StartAgain() {
    // gtest has already run SetUp once, so its window must be deleted before another is made. The
    // flags are cleared between the two because SetUp builds the new window, which must not find
    // the last case's quit still in force.
    TearDown();
    platform::Window::SetAppQuitting(false);
    GlobalMethods::ProgramIsQuitting = false;
    GlobalMethods::WindowsAreClosing = false;
    PrefsStore::Reset();
    SetUp();
  }
  // An unsaved change: one more song.
  void ModifyPlaylist() {
    window->Playlist->AddRow(SongRow(99));
    window->WindowNeedsSaving = true;
  }
  int SaveQuestions() const {
    int n = 0;
    for (const auto& s : responder->shown) n += s.window == "SaveChangesQuestion";
    return n;
  }

  // Made once for each test and kept across StartAgain, which renews the window, the responder and
  // the count but not this.
  Main app;
  RunWindow* window = nullptr;
  std::shared_ptr<QuitResponder> responder;
  FolderItem playlist;
  QByteArray original;
  int quits = 0;
};

}  // namespace

TEST_F(Closing, QuitSavesOnlyAChangedUnlockedPlaylistWithoutAsking) {
  struct Case {
    const char* name;
    bool modified, locked, rewritten;
  } cases[] = {
      {"unchanged", false, false, false},
      {"changed, unlocked", true, false, true},
      {"changed, locked", true, true, false},
  };
  for (const Case& c : cases) {
    StartAgain();
    if (c.modified) ModifyPlaylist();
    window->LockButton->SetValue(c.locked);
    window->QuitProgram();
    // A difference in bytes stands for a save. The locked case loses its change without a
    // question, which the empty list of shown windows confirms.
    EXPECT_EQ(testsupport::ReadFile(playlist.Path()) != original, c.rewritten) << c.name;
    if (c.rewritten) {
      EXPECT_TRUE(testsupport::ReadFile(playlist.Path()).contains("number 99")) << c.name;
    }
    EXPECT_TRUE(responder->shown.empty()) << c.name;
    EXPECT_TRUE(GlobalMethods::ProgramIsQuitting) << c.name;
    EXPECT_EQ(quits, 1) << c.name;
  }
}

TEST_F(Closing, QuitRunsOnceAndClosingTheWindowStoresItsState) {
  window->show();
  window->LeftSplitterIsCollapsed = true;
  window->RightSplitterIsCollapsed = false;
  window->PlaylistWidthWithUncollapsedRightSplitter = 512;
  window->PlaylistLeftWithUncollapsedLeftSplitter = 201;
  window->ShowingButtonView = true;
  ModifyPlaylist();
  // Quit closes every window, this one too; its closing asks for the quit again.
  window->QuitProgram();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(window->WindowNeedsSaving);
  const struct {
    const char* key;
    QString value;
  } stored[] = {
      {"LeftSplitterCollapsed", "true"},
      {"RightSplitterCollapsed", "false"},
      {"PlaylistLeft", QString::number(window->Playlist->x())},
      {"PlaylistWidth", QString::number(window->Playlist->width())},
      {"PlaylistWidthWithUncollapsedRightSplitter", "512"},
      {"PlaylistLeftWithUncollapsedLeftSplitter", "201"},
      {"ShowButtonView", "true"},
  };
  for (const auto& s : stored) EXPECT_EQ(PrefsStore::GetPrefString(s.key, "(none)"), s.value) << s.key;
  // geometry() leaves out the window frame. A window at (10, 20) of 800 by 558 is stored as
  // "10,20,800,558".
  const QRect g = window->geometry();
  EXPECT_EQ(PrefsStore::GetPrefString("RunWindow", ""),
            QStringLiteral("%1,%2,%3,%4").arg(g.left()).arg(g.top()).arg(g.width()).arg(g.height()));
}

TEST_F(Closing, ClosingTheWindowSavesAndEndsTheProgram) {
  window->show();
  ModifyPlaylist();
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(testsupport::ReadFile(playlist.Path()).contains("number 99"));
  EXPECT_TRUE(GlobalMethods::ProgramIsQuitting);
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(Closing, AFailedSaveAsksBeforeTheChangesAreDropped) {
  struct Case {
    const char* answer;
    bool closes;
    bool fileKept;  // the old playlist file is still the same
  } cases[] = {
      {"Don't Save", true, true},
      {"Cancel", false, true},
  };
  for (const Case& c : cases) {
    StartAgain();
    window->show();
    ModifyPlaylist();
    responder->answers = {c.answer};
    {
      // The limit lasts for this block, so just the close runs on the full disk and the checks
      // below do not.
      testsupport::FileSizeLimit limit(1024);
      EXPECT_EQ(window->close(), c.closes) << c.answer;

    }
    EXPECT_EQ(SaveQuestions(), 1) << c.answer;
    bool alerted = false;
    for (const auto& s : responder->shown) alerted = alerted || s.texts.contains("Check your disk storage medium.");
    EXPECT_TRUE(alerted) << c.answer;
    // The old file must survive the failed write in both cases, even after "Don't Save".
    EXPECT_EQ(testsupport::ReadFile(playlist.Path()) == original, c.fileKept) << c.answer;
    EXPECT_EQ(quits, c.closes ? 1 : 0) << c.answer;
    EXPECT_EQ(GlobalMethods::ProgramIsQuitting, c.closes) << c.answer;
    EXPECT_EQ(window->isVisible(), !c.closes) << c.answer;
  }
}

TEST_F(Closing, SaveAgainAfterTheDiskRecoveredSavesAndQuits) {
  ModifyPlaylist();
  auto limit = std::make_unique<testsupport::FileSizeLimit>(1024);
  // limit is a unique_ptr so that it can be lifted from inside the question. The save that failed
  // is then tried again and succeeds, which is why one question is expected.
  responder->onQuestion = [&limit] { limit.reset(); };
  responder->answers = {"Save"};
  window->QuitProgram();
  EXPECT_EQ(SaveQuestions(), 1);
  EXPECT_TRUE(testsupport::ReadFile(playlist.Path()).contains("number 99"));
  EXPECT_EQ(quits, 1);
}

TEST_F(Closing, QuitCancelledLeavesTheProgramRunningAndCanBeAskedAgain) {
  ModifyPlaylist();
  {
    testsupport::FileSizeLimit limit(1024);
    responder->answers = {"Cancel"};
    window->QuitProgram();
  }
  EXPECT_EQ(quits, 0);
  // A cancelled quit must not leave the flag set, as the second QuitProgram has to run in full.
  EXPECT_FALSE(GlobalMethods::ProgramIsQuitting);
  // The disk is fine again: the next Quit saves and ends the program.
  window->QuitProgram();
  EXPECT_TRUE(testsupport::ReadFile(playlist.Path()).contains("number 99"));
  EXPECT_EQ(quits, 1);
}

TEST_F(Closing, OnlyTheProgramsOwnTemporaryMIDIFilesAreDeleted) {
  const FolderItem own = platform::SpecialFolder::Temporary();
  ASSERT_FALSE(own.IsNull());
  // The three files vary folder and name: ours has the Temp prefix in the program's own folder,
  // keep lacks the prefix, and foreign has it in the system folder. Deletion needs both to match.
  const QString ours = QDir(own.Path()).filePath("TempMy Song.mid");
  const QString keep = QDir(own.Path()).filePath("Notes.mid");
  const QString foreign = QDir(QDir::tempPath()).filePath("TempOther Program.mid");
  for (const QString& path : {ours, keep, foreign}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("MThd");
  }
  window->show();
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(QFile::exists(ours));
  EXPECT_TRUE(QFile::exists(keep));
  EXPECT_TRUE(QFile::exists(foreign));
}

TEST_F(Closing, AWindowThatNeverOpenedClosesQuietly) {
  // Undoes what SetUp set. With the flag off, closing is accepted but the change is not saved, no
  // quit is requested and no geometry is stored.
  window->WindowIsOpen = false;
  ModifyPlaylist();
  window->show();
  EXPECT_TRUE(window->close());
  EXPECT_EQ(testsupport::ReadFile(playlist.Path()), original);
  EXPECT_EQ(quits, 0);
  EXPECT_EQ(PrefsStore::GetPrefString("RunWindow", "(none)"), "(none)");
}
