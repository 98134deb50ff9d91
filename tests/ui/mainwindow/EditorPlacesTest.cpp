// Where the four editors, the device editor and the chase editor open: on the
// screen, title bar and all, and clear of the main window's menus and
// transport, as the floating windows do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <functional>
#include <string>
#include <vector>

#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "hotkeys/ui/HotkeyEventEdit.h"
#include "lighting/ConfigStore.h"
#include "lighting/ui/ChaseListWindow.h"
#include "lighting/ui/DeviceEditor.h"
#include "lighting/ui/LightShowEditor.h"
#include "lyrics/ui/LyricEdit.h"
#include "platform/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "timeline/ui/TimelineEditorWindow.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// Each window as its command opens it.
struct Opener {
  const char* name;
  std::function<QWidget*(RunWindow&)> open;
};

ChaseListWindow* OpenChaseEditor(Window1& editor) {
  editor.DefineChase();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* chase = dynamic_cast<ChaseListWindow*>(w); chase && chase->isVisible()) return chase;
  return nullptr;
}

const std::vector<Opener>& Openers() {
  static const std::vector<Opener> openers = {
      {"light-show editor",
       [](RunWindow& w) -> QWidget* {
         w.BuildLightshow();
         return GlobalMethods::LightshowEditor.data();
       }},
      {"MIDI events editor",
       [](RunWindow& w) -> QWidget* {
         w.BuildMIDI();
         return GlobalMethods::MIDIEditor.data();
       }},
      {"hotkey editor",
       [](RunWindow& w) -> QWidget* {
         w.BuildHotkeys();
         return GlobalMethods::HotkeyEditor.data();
       }},
      {"lyrics editor",
       [](RunWindow& w) -> QWidget* {
         w.EditLyricsRoutine();
         return GlobalMethods::LyricEditor.data();
       }},
      {"device editor",
       [](RunWindow& w) -> QWidget* {
         w.LightsNewDeviceFile_Action();
         return GlobalMethods::devicewin.data();
       }},
      {"chase editor",
       [](RunWindow& w) -> QWidget* {
         w.BuildLightshow();
         Window1* editor = GlobalMethods::LightshowEditor.data();
         return editor ? OpenChaseEditor(*editor) : nullptr;
       }},
  };
  return openers;
}

// A selected playlist row with a song, so that every editor has one to open.
void SelectSong(RunWindow& window) {
  const QString path =
      mediatest::WriteTestFile(QStringLiteral("Opener.wav"), mediatest::MakeWav(8000 * 4, 8000, 1));
  QStringList cells(PlaylistRow::ColumnCount, QString());
  cells[PlaylistRow::Song] = QStringLiteral("Opener");
  cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(path));
  window.Playlist->AddRow(cells);
  window.Playlist->SetListIndex(window.Playlist->ListCount() - 1);
}

// Every window the openers made, unsaved changes dropped.
void CloseEditors() {
  std::vector<QPointer<QWidget>> windows;
  for (QWidget* w : QApplication::topLevelWidgets()) windows.emplace_back(w);
  for (const QPointer<QWidget>& w : windows) {
    if (!w) continue;
    if (auto* editor = dynamic_cast<TimelineEditorWindow*>(w.data())) editor->WindowNeedsSaving = false;
    if (dynamic_cast<TimelineEditorWindow*>(w.data()) || dynamic_cast<DeviceEditor*>(w.data()) ||
        dynamic_cast<ChaseListWindow*>(w.data()))
      delete w.data();
  }
}

void PrepareEditors(RunWindow& window) {
  ConfigStore::InitOpenConfig();
  const platform::FolderItem lyrics(QDir(testsupport::TestHome()).filePath(QStringLiteral("Lyric Files")));
  ASSERT_TRUE(lyrics.CreateAsFolder());
  PrefsStore::SetPrefFolderItem(QStringLiteral("LyricsFolder"), lyrics);
  SelectSong(window);
}

// The main window at the top of the screen (offscreen, where there is no
// window manager to maximise it), its frame as the platform draws it.
class EditorPlaces : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    PrepareEditors(*window);
    window->setGeometry(QRect(QPoint(2, 2), QSize(1400, 700)));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  void TearDown() override {
    CloseEditors();
    OpenedMainWindow::TearDown();
  }
};

}  // namespace

TEST_F(EditorPlaces, EveryEditorOpensOnTheScreenClearOfTheMainWindowsMenusAndTransport) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect keepClear = MenusAndTransport(*window);
  ASSERT_GT(keepClear.height(), 84);
  for (const Opener& opener : Openers()) {
    SCOPED_TRACE(opener.name);
    QWidget* w = opener.open(*window);
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QRect frame = w->frameGeometry();
    EXPECT_FALSE(frame.intersects(keepClear)) << Text(frame);
    EXPECT_TRUE(screen.contains(frame)) << Text(frame);
    CloseEditors();
  }
}

// --- under a window manager ------------------------------------------------------
//
// scripts/test.sh runs these on Xvfb with openbox, on a 1280 x 720 and on a
// 1920 x 1080 screen; without an X display and a window manager they are
// skipped. With QUORVANE_SCREENSHOTS naming a folder, the screen with each
// window open is saved there.

namespace {

class EditorsUnderWindowManager : public OpenedMainWindow {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display";
    if (testsupport::RootWindowList("_NET_SUPPORTING_WM_CHECK").empty()) GTEST_SKIP() << "needs a window manager";
    OpenMainWindow();
    PrepareEditors(*window);
  }
  void TearDown() override {
    CloseEditors();
    OpenedMainWindow::TearDown();
  }
  void Screenshot(const QString& name) {
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QTest::qWait(200);  // the frames drawn
    const QSize size = QGuiApplication::primaryScreen()->size();
    QGuiApplication::primaryScreen()
        ->grabWindow(0)
        .save(QDir(folder).filePath(QStringLiteral("%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height())));
  }
};

}  // namespace

TEST_F(EditorsUnderWindowManager, EveryEditorOpensOnTheScreenWithItsTitleBarAndTheMenusFree) {
  ASSERT_TRUE(ShowMaximisedInFront(*window));
  const QRect screen = window->screen()->availableGeometry();
  const QRect keepClear = MenusAndTransport(*window);
  ASSERT_TRUE(window->menuWidget() && keepClear.contains(QRect(window->menuWidget()->mapToGlobal(QPoint(0, 0)),
                                                               window->menuWidget()->size())));
  for (const Opener& opener : Openers()) {
    SCOPED_TRACE(opener.name);
    QWidget* w = opener.open(*window);
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Framed by the window manager, and settled where it put it.
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->frameGeometry().height() > w->height(); }, 3000));
    QTest::qWait(200);
    const QRect frame = w->frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << Text(frame) << " (own " << Text(w->geometry()) << ") on " << Text(screen);
    EXPECT_FALSE(frame.intersects(keepClear)) << Text(frame) << " over " << Text(keepClear);
    Screenshot(QString::fromUtf8(opener.name).replace(QLatin1Char(' '), QLatin1Char('-')));
    CloseEditors();
  }
}

// A place stored at 0,0 (the window's own corner, its title bar above the
// screen), as an earlier opening left it: each editor opens with its title
// bar on the screen.
TEST_F(EditorsUnderWindowManager, AStoredPlaceAtTheTopLeftCornerOpensWithTheTitleBarOnTheScreen) {
  ASSERT_TRUE(ShowMaximisedInFront(*window));
  const QRect screen = window->screen()->availableGeometry();
  const struct {
    const char* key;
    size_t opener;
  } cases[] = {{"LightShowWindow", 0}, {"MidiEditWindow", 1}, {"HotkeyEditWindow", 2}, {"LyricEditWindow", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    PrefsStore::SetPrefString(QString::fromUtf8(c.key), QStringLiteral("0,0,1280,749"));
    QWidget* w = Openers()[c.opener].open(*window);
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->frameGeometry().height() > w->height(); }, 3000));
    QTest::qWait(200);
    EXPECT_TRUE(screen.contains(w->frameGeometry())) << Text(w->frameGeometry()) << " on " << Text(screen);
    if (c.opener == 0) Screenshot(QStringLiteral("stored-at-0-0"));
    CloseEditors();
  }
}
