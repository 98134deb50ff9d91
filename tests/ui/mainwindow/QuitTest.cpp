// Quitting with unsaved work in an editor, through the real main window and
// the real light-show editor: one question, and a Cancel or a save that
// fails leaves the program as it was, able to quit again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <QImage>
#include <QPointer>
#include <QWindow>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>

#include "app/GlobalState.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/ShowSettings.h"
#include "app/ui/SessionEnd.h"
#include "app/ui/WindowUtilities.h"
#include "lighting/ui/LightShowEditor.h"
#include "platform/UserFolders.h"
#include "platform/widgets/Window.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/mainwindow/OpenedEditors.h"
#include "ui/controls/ClockWindow.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

using namespace openededitors;

int Questions(const testsupport::ScriptedResponder& responder) {
  int n = 0;
  for (const auto& s : responder.shown) n += s.window == QStringLiteral("SaveChangesQuestion");
  return n;
}

// What the user sees of the program between the questions: which windows are
// open, the work in the editor and the volume readout in the bottom bar.
struct Scene {
  bool mainOpen, editorOpen, editorUnsaved, clockOpen;
  QImage volumeReadout;
};

// The quit path of the program with the application's own ending counted.
template <class Base>
class QuitWithAnUnsavedEditor : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    if (this->IsSkipped()) return;
    RunWindow::QuitApplication = [this] { ++quits; };
    lockedFolder = QDir(testsupport::TestHome()).filePath(QStringLiteral("Locked"));
    ASSERT_TRUE(QDir().mkpath(lockedFolder));
  }
  void TearDown() override {
    RunWindow::QuitApplication = nullptr;
    delete ClockWindow::Existing();
    Base::TearDown();
  }

  // The clock behind the light-show editor, the editor with a light show
  // that was never saved.
  void OpenTheShow() {
    ClockWindow::Shared()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ClockWindow::Shared()));
    this->window->BuildLightshow();
    editor = GlobalMethods::LightshowEditor.data();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    editor->WindowNeedsSaving = true;
    this->window->activateWindow();
    QCoreApplication::processEvents();
    before = Now();
    ASSERT_TRUE(before.mainOpen && before.editorOpen && before.editorUnsaved && before.clockOpen);
    ASSERT_FALSE(before.volumeReadout.isNull());
  }

  Scene Now() {
    QCoreApplication::processEvents();
    ClockWindow* clock = ClockWindow::Existing();
    return {this->window->isVisible(), editor && editor->isVisible(), editor && editor->WindowNeedsSaving,
            clock && clock->isVisible(), this->window->VolumeSliderButton->grab().toImage()};
  }

  void ExpectAsBefore(const char* when) {
    SCOPED_TRACE(when);
    const Scene now = Now();
    EXPECT_TRUE(now.mainOpen);
    EXPECT_TRUE(now.editorOpen) << "the editor went from the screen";
    EXPECT_TRUE(now.editorUnsaved) << "the editor lost its unsaved show";
    EXPECT_TRUE(now.clockOpen) << "the clock behind the editor was closed";
    EXPECT_EQ(now.volumeReadout, before.volumeReadout) << "the bottom bar's volume readout changed";
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(GlobalMethods::ProgramIsQuitting);
    EXPECT_FALSE(platform::Window::AppQuitting());
    EXPECT_FALSE(GlobalMethods::WindowsAreClosing);
  }

  // The answer that keeps the editor open: Cancel, or Save into a folder
  // that refuses the file.
  struct Stay {
    const char* name;
    bool saveFails;
  };
  static constexpr Stay kStays[] = {{"Cancel", false}, {"a save that fails", true}};

  // Quit once with the answer that keeps the editor open.
  void QuitAndStay(const Stay& stay, const std::function<void()>& quit) {
    this->responder->shown.clear();
    if (!stay.saveFails) {
      this->responder->answers = {QStringLiteral("Cancel")};
      quit();
      return;
    }
    testsupport::ImmutableFolder locked(lockedFolder);
    if (!locked.Held()) GTEST_SKIP() << "the file system cannot make a folder read-only here";
    this->responder->answers = {QStringLiteral("Save")};
    this->responder->files = {QDir(lockedFolder).filePath(QStringLiteral("Encore.lsh"))};
    quit();
    bool told = false;
    for (const auto& s : this->responder->shown) told = told || s.texts.join(' ').contains("Operation not permitted");
    EXPECT_TRUE(told) << "the failed save was not told with its reason";
  }

  QPointer<Window1> editor;
  Scene before{};
  QString lockedFolder;
  int quits = 0;
};

class QuitCancelled : public QuitWithAnUnsavedEditor<EditorsBesideTheMainWindow> {};
class SessionSaveRequest : public QuitWithAnUnsavedEditor<EditorsBesideTheMainWindow> {};
class QuitAskedFromOutside : public QuitWithAnUnsavedEditor<EditorsBesideTheMainWindow> {};

// scripts/test.sh runs these on Xvfb with openbox; without an X display and
// a window manager they are skipped.
class QuitUnderWindowManager : public QuitWithAnUnsavedEditor<EditorsUnderWindowManager> {
 protected:
  // On the screen, as the window manager shows it.
  static bool OnScreen(QWidget* w) {
    return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed() && !w->isMinimized();
  }
};

}  // namespace

TEST_F(QuitCancelled, OneQuestionKeepsEverythingAsItWasAndTheNextQuitQuits) {
  const struct {
    const char* name;
    std::function<void(RunWindow&)> quit;
  } ways[] = {
      {"File > Quit", [](RunWindow& w) { w.FileQuit_Action(); }},
      {"the main window's close box", [](RunWindow& w) { w.close(); }},
  };
  for (const auto& way : ways) {
    for (const Stay& stay : kStays) {
      SCOPED_TRACE(std::string(way.name) + ", " + stay.name);
      OpenTheShow();
      QuitAndStay(stay, [&] { way.quit(*window); });
      if (IsSkipped()) return;
      EXPECT_EQ(Questions(*responder), 1) << responder->ShownTexts().join(" | ").toStdString();
      ExpectAsBefore("after the first quit");
      // A second time: asked once again, and the same answer holds again.
      QuitAndStay(stay, [&] { way.quit(*window); });
      EXPECT_EQ(Questions(*responder), 1);
      ExpectAsBefore("after the second quit");
      editor->WindowNeedsSaving = false;
      delete editor.data();
      delete ClockWindow::Existing();
    }
  }
  // At last the work is let go: one question, every window closes and the
  // program ends.
  OpenTheShow();
  responder->shown.clear();
  responder->answers = {QStringLiteral("Don't Save")};
  window->FileQuit_Action();
  EXPECT_EQ(Questions(*responder), 1);
  EXPECT_FALSE(editor && editor->isVisible());
  EXPECT_FALSE(ClockWindow::Existing() && ClockWindow::Existing()->isVisible());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(GlobalMethods::ProgramIsQuitting);
}

TEST_F(QuitUnderWindowManager, ACancelledQuitLeavesTheEditorAndTheMainWindowOnTheScreenAndQuitWorksAgain) {
  ASSERT_TRUE(ShowMaximisedInFront(*window));
  OpenTheShow();
  for (const Stay& stay : kStays) {
    SCOPED_TRACE(stay.name);
    QuitAndStay(stay, [&] { window->FileQuit_Action(); });
    if (IsSkipped()) return;
    EXPECT_EQ(Questions(*responder), 1);
    QTest::qWait(200);  // what the window manager does with the windows
    EXPECT_TRUE(OnScreen(window));
    EXPECT_TRUE(OnScreen(editor)) << "the editor went from the screen";
    EXPECT_TRUE(OnScreen(ClockWindow::Existing()));
    ExpectAsBefore("after the quit");
    Screenshot(QStringLiteral("quit-cancelled"));
  }
  responder->shown.clear();
  responder->answers = {QStringLiteral("Don't Save")};
  window->FileQuit_Action();
  EXPECT_EQ(Questions(*responder), 1);
  EXPECT_EQ(quits, 1);
  QTest::qWait(200);
  EXPECT_FALSE(OnScreen(editor));
  EXPECT_FALSE(OnScreen(window));
}

// The desktop session's request to save (at a logout, before the session
// ends the program): the editor with unsaved work asks as at a quit when the
// session lets the program ask, the main window's state and the settings are
// written, and nothing closes; a Cancel refuses the session's end.
TEST_F(SessionSaveRequest, AsksAsAQuitDoesWritesTheSettingsAndClosesNothing) {
  const QString prefs = platform::SpecialFolder::Preferences().Child(QStringLiteral("Quorvane Prefs")).Path();
  const struct {
    const char* name;
    bool mayAsk;
    QStringList answers;
    bool goesOn;
    int questions;
  } cases[] = {
      {"the user keeps the work", true, {QStringLiteral("Cancel")}, false, 1},
      {"the user lets the work go", true, {QStringLiteral("Don't Save")}, true, 1},
      {"the session lets ask nothing", false, {}, true, 0},
  };
  OpenTheShow();
  // Changed since start: the main window stores it as it closes.
  window->LeftSplitterIsCollapsed = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(prefs);
    responder->shown.clear();
    responder->answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(SessionEnd::SaveForSession(c.mayAsk), c.goesOn);
    EXPECT_EQ(Questions(*responder), c.questions) << responder->ShownTexts().join(" | ").toStdString();
    ExpectAsBefore("after the session's request");
    EXPECT_EQ(testsupport::ReadFile(prefs).contains("LeftSplitterCollapsed\ntrue\n"), c.goesOn);
  }
  editor->WindowNeedsSaving = false;
}

// A signal that comes while a dialog of the user's own waits (a file dialog
// of Add To Playlist): the quit asks about the editor's work as File > Quit
// does, closes the dialog with the rest, and the program ends.
TEST_F(QuitAskedFromOutside, AQuitAskedForWhileADialogWaitsClosesItWithTheRest) {
  OpenTheShow();
  responder->shown.clear();
  responder->answers = {QStringLiteral("Don't Save")};
  QPointer<QDialog> dialog = new QDialog(window);
  QTimer::singleShot(0, [] { SessionEnd::QuitAsAsked(); });
  // Had the quit left it open, it would still wait here.
  QTimer::singleShot(10000, dialog, &QDialog::accept);
  EXPECT_EQ(dialog->exec(), QDialog::Rejected) << "the dialog was not closed by the quit";
  QCoreApplication::processEvents();
  EXPECT_EQ(Questions(*responder), 1);
  EXPECT_FALSE(editor && editor->isVisible());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(quits, 1);
  delete dialog.data();
}
