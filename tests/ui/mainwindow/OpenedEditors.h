#pragma once
// The main window's entry points to the editors, as the editor window tests
// use them: the four timeline editors, the device editor and the chase
// editor, each opened by its command on a selected playlist row with a song,
// and all of them closed again with their unsaved changes dropped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QtWidgets/qtestsupport_widgets.h>
#include <QDir>
#include <QPointer>
#include <QRect>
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
#include "midievents/ui/MIDIEventEdit.h"
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "tests/support/windows/TopLevelWindows.h"
#include "timeline/ui/TimelineEditorWindow.h"
#include "ui/mainwindow/RunWindow.h"

namespace openededitors {

inline std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// Each window as its command opens it.
struct Opener {
  const char* name;
  std::function<QWidget*(RunWindow&)> open;
};

inline ChaseListWindow* OpenChaseEditor(Window1& editor) {
  editor.DefineChase();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* chase = dynamic_cast<ChaseListWindow*>(w); chase && chase->isVisible()) return chase;
  return nullptr;
}

inline const std::vector<Opener>& Openers() {
  static const std::vector<Opener> openers = {
      {"light-show editor",
       [](RunWindow& w) -> QWidget* {
         w.BuildLightshow();
         return GlobalMethods::LightshowEditor.data();
       }},
      {"MIDI events editor",
       [](RunWindow& w) -> QWidget* {
         return testsupport::ShownBy<MIDIEventEdit>([&] { w.BuildMIDI(); });
       }},
      {"hotkey editor",
       [](RunWindow& w) -> QWidget* {
         return testsupport::ShownBy<HotkeyEventEdit>([&] { w.BuildHotkeys(); });
       }},
      {"lyrics editor",
       [](RunWindow& w) -> QWidget* {
         return testsupport::ShownBy<LyricEdit>([&] { w.EditLyricsRoutine(); });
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
inline void SelectSong(RunWindow& window) {
  const QString path =
      mediatest::WriteTestFile(QStringLiteral("Opener.wav"), mediatest::MakeWav(8000 * 4, 8000, 1));
  QStringList cells(PlaylistRow::ColumnCount, QString());
  cells[PlaylistRow::Song] = QStringLiteral("Opener");
  cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(path));
  window.Playlist->AddRow(cells);
  window.Playlist->SetListIndex(window.Playlist->ListCount() - 1);
}

// Every window the openers made, unsaved changes dropped.
inline void CloseEditors() {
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

inline void PrepareEditors(RunWindow& window) {
  ConfigStore::InitOpenConfig();
  const platform::FolderItem lyrics(QDir(testsupport::TestHome()).filePath(QStringLiteral("Lyric Files")));
  ASSERT_TRUE(lyrics.CreateAsFolder());
  PrefsStore::SetPrefFolderItem(QStringLiteral("LyricsFolder"), lyrics);
  SelectSong(window);
}

// The main window at the top of the screen (offscreen, where there is no
// window manager to maximise it), its frame as the platform draws it, with a
// song for the editors selected.
class EditorsBesideTheMainWindow : public OpenedMainWindow {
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

// --- under a window manager ------------------------------------------------------
//
// scripts/test.sh runs these on Xvfb with openbox, on a 1280 x 720 and on a
// 1920 x 1080 screen; without an X display and a window manager they are
// skipped. With QUORVANE_SCREENSHOTS naming a folder, the screen with each
// window open is saved there.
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

}  // namespace openededitors
