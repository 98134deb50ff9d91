// The next-song and clock windows: what they show, their resize rule, and
// their preferences across real and temporary closes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QtWidgets/qtestsupport_widgets.h>
#include <QWindow>
#include <functional>
#include <memory>

#include "app/GlobalState.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/Timer.h"
#include "tests/support/TestSupport.h"
#include "ui/controls/ClockWindow.h"
#include "ui/controls/NextSongWindow.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

class FloatingWindows : public ::testing::Test {
 protected:
  // Sets up the preferences before each test body, because the tests and the floating windows read
  // and write them through PrefsStore.
  void SetUp() override { PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs")); }
};

// Builds a three-row playlist state without any window. The three rows end differently, and "on"
// is in lower case on purpose: the modes must be matched without regard to case. A negative
// selected or playing row stands for none.
NextSongWindow::ShowState Playlist(int selected, bool running, int playing) {
  NextSongWindow::ShowState s;
  s.rowCount = 3;
  s.titles = {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")};
  s.endingModes = {QStringLiteral("Off"), QStringLiteral("on"), QStringLiteral("LoopPartialStop")};
  s.selectedRow = selected;
  // With no row selected the first row comes next: Playlist(-1, false, -1) gives nextRow 0, hence
  // the title "First".
  s.nextRow = selected >= 0 ? selected : 0;  // as the show engine reckons it
  s.showIsRunning = running;
  s.indexOfPlayingSong = playing;
  return s;
}

}  // namespace

TEST(NextSongContent, TitleAndEndingIconForTheMainWindowsState) {
  struct Case {
    const char* name;
    NextSongWindow::ShowState state;
    const char* title;
    const char* picture;
  };
  // The title comes from the next row, the picture from the row that is playing. Playlist(0, true,
  // 2) shows "First" from row 0 but LoopPartialAndStop from the "LoopPartialStop" of row 2. With
  // no show running, or no playing row, the picture is the stop sign whatever the row's own mode
  // says.
  const Case cases[] = {
      {"empty playlist", NextSongWindow::ShowState{}, "", ""},
      {"nothing selected, no show", Playlist(-1, false, -1), "First", "StopSignIcon"},
      {"row selected, no show", Playlist(1, false, -1), "Second", "StopSignIcon"},
      {"show plays the last row", Playlist(0, true, 2), "First", "LoopPartialAndStop"},
      {"playing row ends Off", Playlist(1, true, 0), "Second", "PlayArrowSmall"},
      {"playing row ends on (any case)", Playlist(2, true, 1), "Third", "StopSignIcon"},
      {"show running, no playing row", Playlist(1, true, -2), "Second", "StopSignIcon"},
  };
  for (const Case& c : cases) {
    const auto shown = NextSongWindow::WhatToShow(c.state);
    EXPECT_EQ(shown.title, QString::fromLatin1(c.title)) << c.name;
    EXPECT_EQ(shown.picture, QString::fromLatin1(c.picture)) << c.name;
  }
  // An unknown ending mode gives an empty picture name instead of falling back to one of the
  // icons.
  EXPECT_EQ(NextSongWindow::EndingPicture(QStringLiteral("bogus")), QString());
}

TEST(ClockText, TwelveHourWithoutLeadingZero) {
  struct Case {
    int h, m;
    const char* text;
  };
  // Both hours that show as 12 are covered, 0 and 12, each at its first and last minute. From 13
  // on, 12 is taken off, and the minutes keep two digits: 13:07 reads "1:07".
  for (const Case& c : {Case{0, 0, "12:00"}, Case{0, 59, "12:59"}, Case{12, 0, "12:00"}, Case{12, 59, "12:59"},
                        Case{13, 0, "1:00"}, Case{23, 59, "11:59"}, Case{9, 5, "9:05"}, Case{9, 30, "9:30"},
                        Case{13, 7, "1:07"}}) {
    EXPECT_EQ(ClockWindow::TimeText(QTime(c.h, c.m)), QString::fromLatin1(c.text)) << c.h << ":" << c.m;
  }
}

TEST_F(FloatingWindows, AreToolWindowsThatTakeNoFocus) {
  // The element type is spelled out because the two pointers have different types, from which no
  // common list type could be deduced.
  for (platform::Window* w : std::initializer_list<platform::Window*>{NextSongWindow::Shared(), ClockWindow::Shared()}) {
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
  }
  // Repeated calls must hand out the same window while it exists, or the program could end up with
  // several.
  EXPECT_EQ(NextSongWindow::Shared(), NextSongWindow::Shared());
  EXPECT_EQ(NextSongWindow::Shared()->windowTitle(), QStringLiteral("Next Song"));
  EXPECT_EQ(ClockWindow::Shared()->windowTitle(), QStringLiteral("Clock"));
}

// The window manager keeps a window above the one it is transient for. The
// floating windows are tied to the main window only that way: they are not
// its children, so they close by their own path when the program quits.
TEST_F(FloatingWindows, AreTransientForTheMainWindow) {
  auto main = std::make_unique<RunWindow>();
  GlobalMethods::PlayListEditor = main.get();
  // Shown first because a widget has no window handle before its native window is made. Without it
  // the comparison below would have no main window to compare with.
  main->show();
  for (FloatingDisplayWindow* w :
       std::initializer_list<FloatingDisplayWindow*>{NextSongWindow::Shared(), ClockWindow::Shared()}) {
    SCOPED_TRACE(w->windowTitle().toStdString());
    w->show();
    ASSERT_TRUE(w->windowHandle());
    EXPECT_EQ(w->windowHandle()->transientParent(), main->windowHandle());
    EXPECT_EQ(w->parentWidget(), nullptr);
    // Having no parent, the window is not deleted along with the main window, so the test does it,
    // while the main window is still alive.
    delete w;
  }
}

TEST_F(FloatingWindows, GeometryIsRestoredAndStored) {
  // Stored before the clock is first asked for, so that it opens with them. The size is twice 174
  // by 68, the proportions the clock keeps.
  PrefsStore::SetPrefNumber(QStringLiteral("ClockTop"), 120);
  PrefsStore::SetPrefNumber(QStringLiteral("ClockLeft"), 340);
  PrefsStore::SetPrefNumber(QStringLiteral("ClockWidth"), 348);
  PrefsStore::SetPrefNumber(QStringLiteral("ClockHeight"), 136);
  ClockWindow* clock = ClockWindow::Shared();
  clock->show();
  EXPECT_EQ(clock->Width(), 348);
  EXPECT_EQ(clock->Height(), 136);
  EXPECT_EQ(clock->geometry().topLeft(), QPoint(340, 120));
  EXPECT_EQ(clock->ClockTextSize(), 112);
  EXPECT_EQ(clock->ClockDisplay->size(), QSize(329, 125));
  clock->SetContentSize(200, 78);  // the height follows the width
  // Lets the resize be handled before the close stores the geometry.
  QCoreApplication::processEvents();
  clock->close();
  EXPECT_EQ(PrefsStore::GetPrefNumber(QStringLiteral("ClockWidth"), 0), 200);
  // 200 / (174 / 68) is about 78.16, stored as the whole number 78. The left edge, which nothing
  // moved, keeps its 340.
  EXPECT_EQ(PrefsStore::GetPrefNumber(QStringLiteral("ClockHeight"), 0), int(200 / (174.0 / 68.0)));
  EXPECT_EQ(PrefsStore::GetPrefNumber(QStringLiteral("ClockLeft"), 0), 340);
}

TEST_F(FloatingWindows, NextSongResizeRuleKeepsProportionsAndASquareIcon) {
  NextSongWindow* w = NextSongWindow::Shared();
  w->show();
  EXPECT_EQ(w->SongNameTextSize(), 50);
  // The height of 300 is deliberately out of proportion: the window must not keep it but settle at
  // 128 for this width.
  w->SetContentSize(1300, 300);
  QCoreApplication::processEvents();
  EXPECT_EQ(w->Height(), 128);
  EXPECT_EQ(w->SongNameTextSize(), 100);
  EXPECT_EQ(w->SongTitleDisplay->x(), 134);
  EXPECT_EQ(w->EndingIcon->size(), QSize(121, 121));
}

TEST_F(FloatingWindows, ShowPreferenceSurvivesTemporaryClosesOnly) {
  struct Case {
    const char* pref;
    // A function rather than a pointer, because each round below deletes the window and needs a
    // new one.
    std::function<FloatingDisplayWindow*()> shared;
  };
  const Case cases[] = {{"ShowNextSongDisplay", [] { return NextSongWindow::Shared(); }},
                        {"ShowClock", [] { return ClockWindow::Shared(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pref);
    const QString pref = QString::fromLatin1(c.pref);
    // The preference starts out on, as if the user had opened the window. The QPointer is needed
    // because a close may or may not delete the window: the test deletes it only if it is still
    // there.
    PrefsStore::SetPrefBoolean(pref, true);
    // The main window hides it while it is inactive, then shows it again.
    QPointer<FloatingDisplayWindow> w = c.shared();
    w->show();
    w->CloseTemporarily();
    // The default passed to each read is the opposite of the expected answer, so a missing
    // preference fails the test instead of passing by its default.
    EXPECT_TRUE(PrefsStore::GetPrefBoolean(pref, false));
    if (w) delete w.data();
    w = c.shared();
    w->show();
    // Closed by the user: not reopened at the next start.
    w->close();
    EXPECT_FALSE(PrefsStore::GetPrefBoolean(pref, true));
    if (w) delete w.data();
    // Closed because the program quits: reopened at the next start.
    w = c.shared();
    w->show();
    // The flag is shared by all windows, so it is taken back right after the close. Left on, later
    // closes would count as part of quitting.
    platform::Window::SetAppQuitting(true);
    w->close();
    platform::Window::SetAppQuitting(false);
    // The user's close above left the preference off, so finding it on here shows that it was
    // turned on again and that the quitting close did not clear it.
    EXPECT_TRUE(PrefsStore::GetPrefBoolean(pref, false));
    if (w) delete w.data();
  }
}

TEST_F(FloatingWindows, ClosingUnticksTheMenuItem) {
  // Ticked by hand so that the close has something to undo.
  MainMenu::Menu().SetChecked(QStringLiteral("FileShowClock"), true);
  ClockWindow::Shared()->show();
  ClockWindow::Shared()->close();
  EXPECT_FALSE(MainMenu::Menu().Find(QStringLiteral("FileShowClock"))->Checked);
}

TEST_F(FloatingWindows, ClockDrawsFromTheFirstTickOn) {
  ClockWindow* clock = ClockWindow::Shared();
  // A fixed time in place of the real one makes the drawn text predictable.
  clock->Now = [] { return QTime(13, 7); };
  clock->show();
  EXPECT_EQ(clock->ShownText(), QString());  // blank until the first tick
  EXPECT_EQ(clock->DrawTimer->Mode(), platform::Timer::ModeMultiple);
  EXPECT_EQ(clock->DrawTimer->Period(), 1000);
  // Runs the tick directly, so the test need not wait out the period of one second.
  clock->DrawTimer->Fire();
  EXPECT_EQ(clock->ShownText(), QStringLiteral("1:07"));
  EXPECT_EQ(clock->Timer1->Period(), 200);
}

// What the next-song window has on screen follows the playlist: each change
// of its rows or selection repaints it, once the window has announced itself.
TEST_F(FloatingWindows, NextSongWindowFollowsThePlaylist) {
  auto main = std::make_unique<RunWindow>();
  GlobalMethods::PlayListEditor = main.get();
  platform::ListBox& list = *main->Playlist;
  // Fills only the two cells the window depends on: the title in cell 2 and the ending mode in
  // cell 9, the last of ten.
  const auto row = [](const char* title, const char* ending) {
    QStringList cells(10);
    cells[2] = QString::fromLatin1(title);
    cells[9] = QString::fromLatin1(ending);
    return cells;
  };
  // Several rounds, because handling one event may post another, as a request to update leads to a
  // paint.
  const auto settle = [] {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  };
  list.AddRow(row("Opener", "On"));
  list.AddRow(row("Ballad", "Off"));
  list.AddRow(row("Encore", "LoopGo"));
  NextSongWindow* w = NextSongWindow::Shared();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  settle();
  EXPECT_EQ(w->LastPainted().title, QStringLiteral("Opener"));
  // For its first 200 ms the window is not announced: no request reaches it.
  list.SetListIndex(1);
  settle();
  EXPECT_EQ(w->LastPainted().title, QStringLiteral("Opener"));
  // Fires the timer by hand instead of waiting. This announces the window to the main window, and
  // the steps below rely on it to have their changes painted.
  w->Timer1->Fire();
  ASSERT_TRUE(main->ShowNextSongDisplay);

  struct Step {
    const char* name;
    std::function<void()> change;
    const char* title;
    const char* picture;
  };
  // The steps build on one another and must stay in this order. Selecting row 2 shows "Encore";
  // removing it leaves no selection, so the first row, "Opener", is shown again. Later steps rely
  // on the title edited to "Overture" and on the rows that remain.
  const Step steps[] = {
      {"another row selected", [&] { list.SetListIndex(2); }, "Encore", "StopSignIcon"},
      {"the shown song removed", [&] { list.RemoveRow(2); }, "Opener", "StopSignIcon"},
      {"a row added to an empty selection", [&] { list.SetSelected(1, true); }, "Ballad", "StopSignIcon"},
      {"the selection cleared", [&] { list.SetListIndex(-1); }, "Opener", "StopSignIcon"},
      {"the first title edited", [&] { list.SetCell(0, 2, QStringLiteral("Overture")); }, "Overture", "StopSignIcon"},
      {"a show plays row 1",
       [&] {
         // Chosen first: these rows have no song file, and a row chosen
         // during a show whose song cannot be opened is passed over.
         list.SetListIndex(0);
         // Row 0 stays selected and gives the title, while row 1, "Ballad", plays and gives the
         // picture: its ending is "Off", hence the arrow.
         main->Show.Start(StartReason::Play);
         main->Show.SetPlayingRow(1);
       },
       "Overture", "PlayArrowSmall"},
      {"the playing row's ending changed", [&] { list.SetCell(1, 9, QStringLiteral("LoopStop")); }, "Overture",
       "LoopAndStop"},
      {"the playlist emptied", [&] { list.DeleteAllRows(); }, "", ""},
      {"a song added after the show",
       [&] {
         // The show is ended before the row is added. The new row ends "Off", yet the stop sign is
         // expected because nothing is running.
         main->Show.Stop(StopReason::User);
         list.AddRow(row("Intro", "Off"));
       },
       "Intro", "StopSignIcon"},
  };
  for (const Step& step : steps) {
    step.change();
    settle();
    EXPECT_EQ(w->LastPainted().title, QString::fromLatin1(step.title)) << step.name;
    EXPECT_EQ(w->LastPainted().picture, QString::fromLatin1(step.picture)) << step.name;
  }
  // Deleted while the main window it follows still exists.
  delete w;
}

// The windows as the main window's state draws them (QUORVANE_GALLERY=<x>.png
// also writes <x>-nextsong.png and <x>-clock.png to be looked at).
TEST_F(FloatingWindows, NextSongWindowDrawsTheSelectedTitleAndTheEndingIcon) {
  auto* main = new RunWindow;
  GlobalMethods::PlayListEditor = main;
  main->Playlist->AddRow(QStringList{"1", "", "Sweet Home Tonight", "", "", "", "", "", "", "LoopGo"});
  main->Playlist->AddRow(QStringList{"2", "", "Last Dance", "", "", "", "", "", "", "On"});
  // Row 1 is selected and row 0 plays, so one picture shows both sources: the title "Last Dance"
  // and the loop icon for the "LoopGo" of row 0.
  main->Playlist->SetListIndex(1);
  main->Show.Start(StartReason::Play);
  main->Show.SetPlayingRow(0);
  NextSongWindow* w = NextSongWindow::Shared();
  w->show();
  const QImage shot = w->grab().toImage();
  // The icon canvas is white behind the loop picture, framed in B49691.
  const QPoint icon = w->EndingIcon->geometry().topLeft();
  // The point at x 0 lies on the left frame line, and the one at (3, 3) just inside the frame,
  // clear of the loop picture.
  EXPECT_EQ(shot.pixelColor(icon + QPoint(0, 20)), QColor(0xB4, 0x96, 0x91));
  EXPECT_EQ(shot.pixelColor(icon + QPoint(3, 3)), QColor(Qt::white));
  // Some ink of the title in the title canvas.
  const QRect title = w->SongTitleDisplay->geometry();
  // Counts dark pixels rather than comparing with a stored image, so the test does not depend on
  // the exact shapes of the font. Lightness runs from 0 to 255, and below 80 counts as ink.
  int dark = 0;
  for (int x = title.left(); x < title.right(); ++x)
    for (int y = title.top(); y < title.bottom(); ++y)
      if (shot.pixelColor(x, y).lightness() < 80) ++dark;
  EXPECT_GT(dark, 200);
  ClockWindow* clock = ClockWindow::Shared();
  // A fixed time and one tick by hand give the clock something to draw, since it stays blank until
  // then. Here it serves only the gallery picture.
  clock->Now = [] { return QTime(21, 45); };
  clock->show();
  clock->DrawTimer->Fire();
  const QByteArray out = qgetenv("QUORVANE_GALLERY");
  if (!out.isEmpty()) {
    shot.save(QString::fromLocal8Bit(out).replace(QStringLiteral(".png"), QStringLiteral("-nextsong.png")));
    clock->grab().save(QString::fromLocal8Bit(out).replace(QStringLiteral(".png"), QStringLiteral("-clock.png")));
  }
  delete w;
  delete main;
}
