// The pointer over a text field during a show, on a real X server: the text
// cursor, like every other shape the windows take, was loaded at start, so
// the show's thread reads no cursor-theme file when the pointer first takes it (scripts/test.sh runs this under Xvfb
// and openbox; elsewhere it skips itself).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <string>

#include "app/ui/PointerShapes.h"
#include "platform/widgets/ListBox.h"
#include "playlist/DatabaseModule.h"
#include "songinfo/ui/InfoGeneralPage.h"
#include "songinfo/ui/InfoWindow.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

class PointerUnderWindowManager : public ShowFixture {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display";
    if (testsupport::RootWindowList("_NET_SUPPORTING_WM_CHECK").empty()) GTEST_SKIP() << "needs a window manager";
    ShowFixture::SetUp();
    OpenSongLibrary();
  }

  void TearDown() override {
    delete info.data();
    ShowFixture::TearDown();
    DatabaseModule::CloseDatabase();
  }

  // Waits for the X server's pointer events to reach `field`, in the event
  // loop (its wait for the server is no file call), at most 3000 turns of a
  // toolkit timer.
  static bool PointerReaches(QWidget* field) {
    QEventLoop loop;
    QTimer tick;
    int turns = 0;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
      if (field->underMouse() || ++turns > 3000) loop.quit();
    });
    tick.start(1);
    loop.exec();
    QCoreApplication::processEvents();
    return field->underMouse();
  }

  // Two songs, the main window up and its shapes loaded as the program's
  // start loads them once its first window is up; the pointer off every
  // window until the show plays.
  void ShowTheWindowWithShapesLoaded() {
    AddSong("Opener", "Off", 5.0);
    AddSong("Next", "Off", 5.0);
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight() - QPoint(1, 1));
    window->show();
    ASSERT_TRUE(testsupport::WaitUntilFramed(window));
    PointerShapes::LoadAhead();
  }

  QPointer<InfoWindow> info;
};

}  // namespace

TEST_F(PointerUnderWindowManager, ATextFieldFirstReachedDuringAShowAndEveryOtherShapeReadNoFileOnTheShowsThread) {
  ASSERT_NO_FATAL_FAILURE(ShowTheWindowWithShapesLoaded());
  window->Playlist->SetListIndex(1);
  window->GetInfoForPlayListItem();
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<InfoWindow*>(widget); found && found->isVisible()) info = found;
  ASSERT_TRUE(info);
  ASSERT_TRUE(testsupport::WaitUntilFramed(info));
  info->TabPanel1->setCurrentIndex(0);
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  ASSERT_TRUE(window->ShowIsRunning);
  Run(0.1);

  QLineEdit* field = info->GeneralPage->SongTitle;
  testsupport::FileCalls calls;
  QCursor::setPos(field->mapToGlobal(field->rect().center()));
  const bool reached = PointerReaches(field);
  calls.Stop();
  ASSERT_TRUE(reached) << "the pointer's move did not reach the text field";
  EXPECT_EQ(field->cursor().shape(), Qt::IBeamCursor);
  const std::string report = calls.Report();
  EXPECT_EQ(report, "") << report;
  // Every other shape the program's windows take, taken there in the show.
  for (const Qt::CursorShape shape : {Qt::WaitCursor, Qt::PointingHandCursor, Qt::SplitHCursor, Qt::SplitVCursor,
                                      Qt::ForbiddenCursor, Qt::DragMoveCursor, Qt::DragCopyCursor, Qt::DragLinkCursor,
                                      Qt::ArrowCursor}) {
    SCOPED_TRACE(shape);
    testsupport::FileCalls taken;
    field->setCursor(shape);
    QCoreApplication::processEvents();
    taken.Stop();
    const std::string shapeReport = taken.Report();
    EXPECT_EQ(shapeReport, "") << shapeReport;
  }
  Run(0.05);
  EXPECT_TRUE(window->ShowIsRunning);
}

namespace {

// A monitor added to the X display and taken away again.
class AddedMonitor {
 public:
  AddedMonitor() {
    added_ = QProcess::execute(QStringLiteral("xrandr"), {QStringLiteral("--setmonitor"), kName,
                                                          QStringLiteral("800/211x600/158+1600+0"),
                                                          QStringLiteral("none")}) == 0;
  }
  ~AddedMonitor() {
    if (added_) QProcess::execute(QStringLiteral("xrandr"), {QStringLiteral("--delmonitor"), kName});
  }
  bool Added() const { return added_; }

 private:
  static inline const QString kName = QStringLiteral("quorvane-added");
  bool added_ = false;
};

}  // namespace

// A screen added while a show plays (a projector plugged in mid-show): the
// platform keeps one set of the pointer's shapes for the monitors of its X
// screen, so those loaded at start serve the new one too. Neither its coming
// nor a window on it taking every shape reads a file on the show's thread.
TEST_F(PointerUnderWindowManager, AScreenAddedDuringAShowTakesEveryShapeReadingNoFile) {
  if (QStandardPaths::findExecutable(QStringLiteral("xrandr")).isEmpty()) GTEST_SKIP() << "needs xrandr";
  ASSERT_NO_FATAL_FAILURE(ShowTheWindowWithShapesLoaded());
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  ASSERT_TRUE(window->ShowIsRunning);
  Run(0.1);

  QScreen* added = nullptr;
  QObject::connect(qGuiApp, &QGuiApplication::screenAdded, [&added](QScreen* screen) { added = screen; });
  AddedMonitor monitor;
  ASSERT_TRUE(monitor.Added()) << "xrandr could not add a monitor";
  {
    // The screen comes, in the event loop, during the show.
    testsupport::FileCalls coming;
    for (int turn = 0; turn < 3000 && !added; ++turn) {
      QCoreApplication::processEvents();
      Run(0.001);
    }
    Run(0.1);
    coming.Stop();
    ASSERT_TRUE(added) << "the added monitor never came as a screen";
    const std::string report = coming.Report();
    EXPECT_EQ(report, "") << "the show's thread read files as the screen came:\n" << report;
  }
  QWindow onAdded(added);
  onAdded.create();
  for (const Qt::CursorShape shape : {Qt::ArrowCursor, Qt::IBeamCursor, Qt::WaitCursor, Qt::PointingHandCursor,
                                      Qt::SplitHCursor, Qt::SplitVCursor, Qt::ForbiddenCursor, Qt::DragMoveCursor,
                                      Qt::DragCopyCursor, Qt::DragLinkCursor}) {
    SCOPED_TRACE(shape);
    testsupport::FileCalls taken;
    onAdded.setCursor(shape);
    QCoreApplication::processEvents();
    taken.Stop();
    const std::string report = taken.Report();
    EXPECT_EQ(report, "") << "the show's thread read files for a shape on the added screen:\n" << report;
  }
  Run(0.05);
  EXPECT_TRUE(window->ShowIsRunning);
}
