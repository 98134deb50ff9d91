// Dragging, clicking, collapsing and expanding the two splitter strips, and
// the pane state carried across a restart through the preferences.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "app/PrefsStore.h"
#include "app/ShowSettings.h"
#include "app/ui/WindowUtilities.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "platform/Timer.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "platform/PictureRegistry.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

QRect WindowRect(RunWindow& w, QWidget* c) { return QRect(c->mapTo(w.Content(), QPoint(0, 0)), c->size()); }
int LeftOf(RunWindow& w, QWidget* c) { return WindowRect(w, c).left(); }

class SplittersTest : public ::testing::Test {
 protected:
  void SetUp() override { PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs")); }

  // Design size, 12-point text, rows 18 high: the minimum Song width is 40.
  static void Open(RunWindow& w) {
    w.PlayListTextSize = 12;
    w.Playlist->SetDefaultRowHeight(18);
    w.SetContentSize(1280, 558);
    w.WindowIsOpen = true;
    w.SetupControlPositions();
  }

  // A drag of the left grip by `dx`, as one press, one drag event and a release.
  static void DragLeft(RunWindow& w, int dx) {
    const int x = w.LeftSplitter->width() - 10;
    ASSERT_TRUE(w.LeftSplitter_MouseDown(x, 5));
    w.LeftSplitter_MouseDrag(x + dx, 5);
    w.LeftSplitter_MouseUp(x + dx, 5);
  }
  // The right strip moves during its drag: events carry the pointer relative to it.
  static void DragRightTo(RunWindow& w, int windowX) {
    w.RightSplitter_MouseDrag(windowX - LeftOf(w, w.RightSplitter), 5);
  }
  static void DragRight(RunWindow& w, int dx) {
    const int start = LeftOf(w, w.RightSplitter) + 5;
    ASSERT_TRUE(w.RightSplitter_MouseDown(5, 5));
    DragRightTo(w, start + dx);
    w.RightSplitter_MouseUp(0, 5);
  }
};

}  // namespace

TEST_F(SplittersTest, LeftDragMovesTheBorderAndTheLyricsGiveTheRoom) {
  RunWindow w;
  Open(w);
  DragLeft(w, 40);
  EXPECT_EQ(WindowRect(w, w.Playlist), QRect(227, 84, 682, 451));
  EXPECT_EQ(w.PlayListLibraryList->width(), 228);
  EXPECT_EQ(WindowRect(w, w.LeftSplitter), QRect(61, 535, 167, 22));
  EXPECT_EQ(WindowRect(w, w.LyricDisplay), QRect(909, 84, 371, 451));
  EXPECT_EQ(WindowRect(w, w.RightSplitter), QRect(909, 535, 371, 22));
  EXPECT_EQ(LeftOf(w, w.ShowButtonViewButton), 227);
  EXPECT_EQ(LeftOf(w, w.PlaylistToolbarFiller), 493);
  EXPECT_EQ(LeftOf(w, w.PageUpBtn), 463);
  EXPECT_EQ(LeftOf(w, w.PageDownBtn), 879);
  EXPECT_EQ(PrefsStore::GetPrefNumber(QStringLiteral("PlaylistLeft"), -1), 227);
  // The layout pass restores the moved border from the preference.
  w.SetContentSize(1300, 600);
  w.SetupControlPositions();
  EXPECT_EQ(LeftOf(w, w.Playlist), 227);
}

TEST_F(SplittersTest, LeftDragRefusedStepsAreCarriedIntoTheNextEvent) {
  RunWindow w;
  Open(w);
  const int x = w.LeftSplitter->width() - 10;
  ASSERT_TRUE(w.LeftSplitter_MouseDown(x, 5));
  w.LeftSplitter_MouseDrag(x + 300, 5);  // lyrics would be 111 wide
  EXPECT_EQ(LeftOf(w, w.Playlist), 187);
  EXPECT_EQ(w.LyricDisplay->width(), 411);
  w.LeftSplitter_MouseDrag(x + 291, 5);  // measured from the last applied position
  EXPECT_EQ(LeftOf(w, w.Playlist), 187 + 291);
  EXPECT_EQ(w.LyricDisplay->width(), 120);
  // The window may not get narrower than the lyrics' 120 pixels allow.
  EXPECT_EQ(w.minimumWidth(), 478 + 682 + 120);
}

TEST_F(SplittersTest, DraggingTheLibraryNarrowCollapsesItAndAPressOpensItAgain) {
  RunWindow w;
  Open(w);
  const int x = w.LeftSplitter->width() - 10;
  ASSERT_TRUE(w.LeftSplitter_MouseDown(x, 5));
  w.LeftSplitter_MouseDrag(x - 50, 5);
  EXPECT_EQ(w.PlayListLibraryList->width(), 138);
  w.LeftSplitter_MouseDrag(x - 100, 5);  // library would be 88
  EXPECT_TRUE(w.LeftSplitterIsCollapsed);
  EXPECT_TRUE(w.DisallowDragging);
  EXPECT_FALSE(w.PlayListLibraryList->isVisibleTo(&w));
  EXPECT_EQ(WindowRect(w, w.LeftSplitter), QRect(0, 535, 30, 22));
  EXPECT_EQ(WindowRect(w, w.Playlist).left(), 0);
  const QRect collapsed = WindowRect(w, w.Playlist);
  w.LeftSplitter_MouseDrag(x + 50, 5);  // the same press moves nothing more
  EXPECT_EQ(WindowRect(w, w.Playlist), collapsed);
  w.LeftSplitter_MouseUp(x + 50, 5);
  EXPECT_FALSE(w.DisallowDragging);
  EXPECT_TRUE(PrefsStore::GetPrefBoolean(QStringLiteral("LeftSplitterCollapsed"), false));

  // A press on the handle opens the pane and starts no drag.
  EXPECT_FALSE(w.LeftSplitter_MouseDown(20, 5));
  EXPECT_FALSE(w.LeftSplitterIsCollapsed);
  EXPECT_EQ(LeftOf(w, w.Playlist), 137);
  EXPECT_EQ(w.PlayListLibraryList->width(), 138);
  EXPECT_TRUE(w.PlayListLibraryList->isVisibleTo(&w));
  EXPECT_EQ(WindowRect(w, w.LeftSplitter), QRect(61, 535, 77, 22));
  EXPECT_FALSE(PrefsStore::GetPrefBoolean(QStringLiteral("LeftSplitterCollapsed"), true));
}

TEST_F(SplittersTest, LeftDragWithTheLyricsCollapsedKeepsThePlaylistsRightEdge) {
  RunWindow w;
  Open(w);
  w.CollapseRightSplitter();
  ASSERT_EQ(WindowRect(w, w.Playlist), QRect(187, 84, 1093, 451));
  const int fillerRight = WindowRect(w, w.PlaylistToolbarFiller).right();
  DragLeft(w, 50);
  EXPECT_EQ(WindowRect(w, w.Playlist), QRect(237, 84, 1043, 451));
  EXPECT_EQ(WindowRect(w, w.RightSplitter), QRect(1250, 535, 30, 22));
  EXPECT_EQ(WindowRect(w, w.PlaylistToolbarFiller).right(), fillerRight);
  EXPECT_EQ(w.PlaylistWidthWithUncollapsedRightSplitter, 682 - 50);
  EXPECT_EQ(PrefsStore::GetPrefNumber(QStringLiteral("PlaylistWidth"), -1), 1043);

  // A step that would leave the Song column under 40 pixels is refused.
  const int song = w.Playlist->ColumnWidthActual(2);
  const int x = w.LeftSplitter->width() - 10;
  ASSERT_TRUE(w.LeftSplitter_MouseDown(x, 5));
  w.LeftSplitter_MouseDrag(x + song - 39, 5);
  EXPECT_EQ(LeftOf(w, w.Playlist), 237);
}

TEST_F(SplittersTest, RightDragResizesThePlaylistRefusesAndCollapses) {
  RunWindow w;
  Open(w);
  DragRight(w, -100);
  EXPECT_EQ(WindowRect(w, w.Playlist), QRect(187, 84, 582, 451));
  EXPECT_EQ(w.PlayListWidth, 582);
  EXPECT_EQ(WindowRect(w, w.LyricDisplay), QRect(769, 84, 511, 451));
  EXPECT_EQ(WindowRect(w, w.RightSplitter), QRect(769, 535, 511, 22));
  EXPECT_EQ(WindowRect(w, w.PlaylistToolbarFiller).right() + 1, 769);
  EXPECT_EQ(LeftOf(w, w.PageDownBtn), 739);
  EXPECT_EQ(PrefsStore::GetPrefNumber(QStringLiteral("PlaylistWidth"), -1), 582);

  // Under the Song column's 40 pixels: refused, and the motion is dropped.
  const int song = w.Playlist->ColumnWidthActual(2);
  ASSERT_TRUE(w.RightSplitter_MouseDown(5, 5));
  const int start = 769 + 5;
  DragRightTo(w, start - song + 30);
  EXPECT_EQ(w.Playlist->width(), 582);
  DragRightTo(w, start - song + 40);
  EXPECT_EQ(w.Playlist->width(), 592);
  w.RightSplitter_MouseUp(0, 0);

  // Lyrics under 100 pixels: the pane collapses instead.
  DragRight(w, w.LyricDisplay->width() - 99);
  EXPECT_TRUE(w.RightSplitterIsCollapsed);
  EXPECT_FALSE(w.LyricDisplay->isVisibleTo(&w));
  EXPECT_EQ(WindowRect(w, w.RightSplitter), QRect(1250, 535, 30, 22));
  EXPECT_EQ(w.Playlist->width(), 1280 - 187);
  EXPECT_EQ(w.PlaylistWidthWithUncollapsedRightSplitter, 592);
  // A press on the collapsed handle opens it without a drag.
  EXPECT_FALSE(w.RightSplitter_MouseDown(5, 5));
  EXPECT_FALSE(w.RightSplitterIsCollapsed);
  EXPECT_EQ(WindowRect(w, w.LyricDisplay), QRect(187 + 592, 84, 1280 - 187 - 592, 451));
}

TEST_F(SplittersTest, DoubleClickTogglesOnlyOnTheGrip) {
  RunWindow w;
  Open(w);
  const struct {
    bool left;
    int x;
    bool toggles;
  } cases[] = {
      {true, 127 - 89, true}, {true, 127 - 90, false}, {true, 5, false},
      {false, 89, true},      {false, 90, false},      {false, 300, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    bool& state = c.left ? w.LeftSplitterIsCollapsed : w.RightSplitterIsCollapsed;
    const bool before = state;
    if (c.left)
      w.LeftSplitter_DoubleClicked(c.x, 5);
    else
      w.RightSplitter_DoubleClicked(c.x, 5);
    EXPECT_EQ(state, c.toggles ? !before : before);
    // Back to open, for the next case.
    if (state) {
      if (c.left)
        w.LeftSplitter_DoubleClicked(29, 5);
      else
        w.RightSplitter_DoubleClicked(5, 5);
    }
    ASSERT_FALSE(state);
  }
}

TEST_F(SplittersTest, MouseOnTheStripReachesTheHandlers) {
  RunWindow w;
  Open(w);
  double now = 5.0e6;
  w.LeftSplitter->Microseconds = [&now] { return now; };
  auto send = [&](QEvent::Type type, int x) {
    QMouseEvent e(type, QPointF(x, 5), w.LeftSplitter->mapToGlobal(QPointF(x, 5)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.LeftSplitter, &e);
  };
  // A press outside the grip drags nothing but locks the new-playlist button.
  w.NewPlaylistButtonLockoutTimer->SetMode(platform::Timer::ModeOff);
  send(QEvent::MouseButtonPress, 5);
  send(QEvent::MouseMove, 25);
  send(QEvent::MouseButtonRelease, 25);
  EXPECT_EQ(w.NewPlaylistButtonLockoutTimer->Mode(), platform::Timer::ModeSingle);
  EXPECT_EQ(w.NewPlaylistButtonLockoutTimer->Period(), 2000);
  EXPECT_EQ(LeftOf(w, w.Playlist), 187);

  // On the grip: the drag moves the border.
  now += 1.0e6;
  send(QEvent::MouseButtonPress, 110);
  send(QEvent::MouseMove, 130);
  send(QEvent::MouseButtonRelease, 130);
  EXPECT_EQ(LeftOf(w, w.Playlist), 207);

  // A second press within 0.3 s is a double click: it collapses the pane and
  // does not restart the lock.
  w.NewPlaylistButtonLockoutTimer->SetMode(platform::Timer::ModeOff);
  now += 200000;
  send(QEvent::MouseButtonPress, 140);
  send(QEvent::MouseButtonRelease, 140);
  EXPECT_TRUE(w.LeftSplitterIsCollapsed);
  EXPECT_EQ(w.NewPlaylistButtonLockoutTimer->Mode(), platform::Timer::ModeOff);
}

TEST_F(SplittersTest, RepeatedLayoutKeepsTheRememberedPaneSizes) {
  RunWindow w;
  Open(w);
  DragLeft(w, 63);
  DragRight(w, -100);
  ASSERT_EQ(WindowRect(w, w.Playlist), QRect(250, 84, 582, 451));
  w.CollapseRightSplitter();
  w.CollapseLeftSplitter();
  for (int i = 0; i < 2; ++i) {  // as at every resize
    w.SetContentSize(1280 + 10 * i, 558);
    w.SetupControlPositions();
  }
  w.SetContentSize(1280, 558);
  w.SetupControlPositions();
  EXPECT_TRUE(w.LeftSplitterIsCollapsed);
  EXPECT_TRUE(w.RightSplitterIsCollapsed);
  w.ExpandLeftSplitter();
  EXPECT_EQ(LeftOf(w, w.Playlist), 250);
  w.ExpandRightSplitter();
  EXPECT_EQ(WindowRect(w, w.Playlist), QRect(250, 84, 582, 451));
  EXPECT_EQ(WindowRect(w, w.LyricDisplay), QRect(832, 84, 448, 451));
}

TEST_F(SplittersTest, PaneStateAndSizesSurviveARestart) {
  {
    RunWindow w;
    Open(w);
    DragLeft(w, 63);
    DragRight(w, -100);
    w.LeftSplitter_DoubleClicked(w.LeftSplitter->width() - 5, 5);
    w.RightSplitter_DoubleClicked(5, 5);
    ASSERT_TRUE(PrefsStore::WritePrefsFile());
  }
  PrefsStore::Reset();
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  RunWindow w;
  Open(w);
  EXPECT_TRUE(w.LeftSplitterIsCollapsed);
  EXPECT_TRUE(w.RightSplitterIsCollapsed);
  EXPECT_FALSE(w.PlayListLibraryList->isVisibleTo(&w));
  EXPECT_FALSE(w.LyricDisplay->isVisibleTo(&w));
  EXPECT_EQ(WindowRect(w, w.Playlist), QRect(0, 84, 1280, 451));
  EXPECT_EQ(WindowRect(w, w.LeftSplitter), QRect(0, 535, 30, 22));
  EXPECT_EQ(WindowRect(w, w.RightSplitter), QRect(1250, 535, 30, 22));
  // Opened in the reverse order, the panes come back as they were left.
  w.RightSplitter_MouseDown(5, 5);
  w.LeftSplitter_MouseDown(5, 5);
  EXPECT_EQ(WindowRect(w, w.Playlist), QRect(250, 84, 582, 451));
  EXPECT_EQ(w.PlayListLibraryList->width(), 251);
  EXPECT_EQ(WindowRect(w, w.LyricDisplay), QRect(832, 84, 448, 451));
  EXPECT_EQ(WindowRect(w, w.RightSplitter), QRect(832, 535, 448, 22));
}

// Quitting with the library collapsed stores its collapsed edge (0) as
// "PlaylistLeft"; opening the pane in the next run must survive the next
// layout pass instead of shrinking the library to nothing.
TEST_F(SplittersTest, LibraryOpenedAfterARestartStaysOpenThroughTheNextLayout) {
  {
    RunWindow w;
    Open(w);
    DragLeft(w, 63);
    w.LeftSplitter_DoubleClicked(w.LeftSplitter->width() - 5, 5);
    ASSERT_TRUE(w.LeftSplitterIsCollapsed);
    RunWindow::QuitApplication = [] {};
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(w.close());
    RunWindow::QuitApplication = nullptr;
    platform::Window::SetAppQuitting(false);
    GlobalMethods::ProgramIsQuitting = false;
    GlobalMethods::WindowsAreClosing = false;
    ASSERT_EQ(PrefsStore::GetPrefNumber(QStringLiteral("PlaylistLeft"), -1), 0);
    ASSERT_TRUE(PrefsStore::WritePrefsFile());
  }
  PrefsStore::Reset();
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  RunWindow w;
  Open(w);
  ASSERT_TRUE(w.LeftSplitterIsCollapsed);
  EXPECT_FALSE(w.LeftSplitter_MouseDown(20, 5));
  for (int width : {1280, 1300, 1280}) {  // as at every resize
    SCOPED_TRACE(width);
    w.SetContentSize(width, 558);
    w.SetupControlPositions();
    EXPECT_FALSE(w.LeftSplitterIsCollapsed);
    EXPECT_EQ(LeftOf(w, w.Playlist), 250);
    EXPECT_EQ(w.PlayListLibraryList->width(), 251);
    EXPECT_EQ(WindowRect(w, w.LeftSplitter), QRect(61, 535, 190, 22));
    EXPECT_EQ(LeftOf(w, w.ShowButtonViewButton), 250);
  }
}

// When the lyrics take their 120 pixels from the library, the next layout
// pass keeps the library's new edge.
TEST_F(SplittersTest, LyricsMinimumTakenFromTheLibrarySurvivesTheNextLayout) {
  RunWindow w;
  Open(w);
  PrefsStore::SetPrefNumber(QStringLiteral("PlaylistLeft"), 187);  // as an earlier drag or closing left it
  w.CollapseRightSplitter();
  w.PlayListExpanded = true;
  w.Playlist->SetColumnWidths(QStringLiteral("32,0,40,32,38,33,0,0,41"));
  w.PlaylistWidthWithUncollapsedRightSplitter = 1023;
  w.ExpandRightSplitter();
  ASSERT_EQ(WindowRect(w, w.Playlist), QRect(137, 84, 1023, 451));
  w.SetupControlPositions();
  EXPECT_EQ(LeftOf(w, w.Playlist), 137);
  EXPECT_EQ(w.PlayListLibraryList->width(), 138);
  EXPECT_EQ(WindowRect(w, w.LyricDisplay).left(), WindowRect(w, w.Playlist).right() + 1);
  EXPECT_GE(w.LyricDisplay->width(), 120);
}

// --- collapse and expand edge cases -------------------------------------------------

TEST_F(SplittersTest, ExpandingTheLibraryOpensItAtLeast110Wide) {
  RunWindow w;
  Open(w);
  w.CollapseLeftSplitter();
  w.PlaylistLeftWithUncollapsedLeftSplitter = 50;
  w.ExpandLeftSplitter();
  EXPECT_EQ(LeftOf(w, w.Playlist), 110);
  EXPECT_EQ(w.PlayListLibraryList->width(), 111);
  EXPECT_EQ(w.PlaylistLeftWithUncollapsedLeftSplitter, 110);
  EXPECT_EQ(WindowRect(w, w.ShowButtonViewButton).left(), 110);
}

TEST_F(SplittersTest, ExpandingTheLibraryKeepsTheSongMinimumAtTheLyricsExpense) {
  RunWindow w;
  Open(w);
  w.CollapseLeftSplitter();
  ASSERT_EQ(WindowRect(w, w.Playlist), QRect(0, 84, 869, 451));
  w.PlayListExpanded = true;
  w.Playlist->SetColumnWidths(QStringLiteral("32,0,100,32,38,33,0,0,41"));
  w.ExpandLeftSplitter();
  EXPECT_EQ(WindowRect(w, w.Playlist), QRect(187, 84, 869 - 100 + 40, 451));
  EXPECT_EQ(WindowRect(w, w.LyricDisplay), QRect(187 + 809, 84, 1280 - 996, 451));
  EXPECT_EQ(WindowRect(w, w.RightSplitter).left(), 996);
  EXPECT_EQ(w.Width(), 1280);
}

TEST_F(SplittersTest, ExpandingTheLyricsGivesThemAtLeast120) {
  struct Case {
    const char* what;
    int songWidth;   // fixed Song column (expanded column set)
    int remembered;  // playlist width to restore
    QRect playlist;
    int libraryWidth;
  };
  const Case cases[] = {
      // Song column at its minimum, lyrics 50 short: the library gives all 50.
      {"from the library", 40, 1023, {137, 84, 1023, 451}, 138},
      // Song column with room to spare: the playlist narrows.
      {"from the playlist", 400, 1023, {187, 84, 973, 451}, 188},
      // Song column 30 wide: the playlist first widens by the 10 missing.
      {"song minimum", 30, 600, {187, 84, 610, 451}, 188},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from fresh preferences: a case may move the library's edge.
    PrefsStore::Reset();
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    RunWindow w;
    Open(w);
    w.CollapseRightSplitter();
    w.PlayListExpanded = true;
    w.Playlist->SetColumnWidths(QStringLiteral("32,0,%1,32,38,33,0,0,41").arg(c.songWidth));
    w.PlaylistWidthWithUncollapsedRightSplitter = c.remembered;
    w.ExpandRightSplitter();
    EXPECT_EQ(WindowRect(w, w.Playlist), c.playlist);
    EXPECT_EQ(w.PlayListLibraryList->width(), c.libraryWidth);
    EXPECT_EQ(WindowRect(w, w.LyricDisplay).left(), WindowRect(w, w.Playlist).right() + 1);
    EXPECT_GE(w.LyricDisplay->width(), 120);
    EXPECT_EQ(WindowRect(w, w.RightSplitter).left(), WindowRect(w, w.LyricDisplay).left());
    EXPECT_EQ(LeftOf(w, w.ShowButtonViewButton), c.playlist.left());
  }
}

TEST_F(SplittersTest, CollapsingTheLyricsWidensANarrowSongColumnForTheTextSize) {
  RunWindow w;
  Open(w);
  w.PlayListTextSize = 8;
  w.PlayListExpanded = true;
  w.Playlist->SetColumnWidths(QStringLiteral("32,0,60,32,38,33,0,0,41"));
  w.CollapseRightSplitter();
  EXPECT_EQ(w.Playlist->ColumnWidthActual(2), 83);
  EXPECT_EQ(PrefsStore::GetPrefNumber(QStringLiteral("PlaylistWidthWithUncollapsedRightSplitter"), -1), 682);
  EXPECT_EQ(w.Width(), 1280);
}

TEST_F(SplittersTest, ButtonViewFollowsTheLibraryPane) {
  RunWindow w;
  Open(w);
  w.ShowingButtonView = true;
  w.SetupControlPositions();
  ASSERT_EQ(WindowRect(w, w.ButtonViewCanvas1).left(), 188);
  const int width = w.ButtonViewCanvas1->width();
  w.CollapseLeftSplitter();
  EXPECT_EQ(LeftOf(w, w.ButtonViewCanvas1), 0);
  EXPECT_EQ(w.ButtonViewCanvas1->width(), width + 187);
  w.ExpandLeftSplitter();
  EXPECT_EQ(LeftOf(w, w.ButtonViewCanvas1), LeftOf(w, w.Playlist) + 1);
  EXPECT_EQ(w.ButtonViewCanvas1->width(), w.Playlist->width() - 2);
}

TEST_F(SplittersTest, StripsDrawTheirGripAtTheSongAreasSide) {
  RunWindow w;
  Open(w);
  const QImage filler = Pictures::Get(QStringLiteral("ToolbarFillerImage")).toImage();
  const struct {
    bool left;
    const char* grip;
  } cases[] = {{true, "ToolbarSplitterLeft"}, {false, "ToolbarSplitterRight"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grip);
    QWidget* strip = c.left ? static_cast<QWidget*>(w.LeftSplitter) : static_cast<QWidget*>(w.RightSplitter);
    const QImage grip = Pictures::Get(QLatin1String(c.grip)).toImage();
    QImage image(strip->size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    {
      QPainter g(&image);
      // Through the strip's own Paint event, as the canvas raises it.
      if (c.left)
        w.LeftSplitter->Paint(g);
      else
        w.RightSplitter->Paint(g);
    }
    const int gripLeft = c.left ? strip->width() - grip.width() : 0;
    for (int x = 0; x < grip.width(); ++x)
      EXPECT_EQ(image.pixel(gripLeft + x, 11), grip.pixel(x, 11)) << x;
    // Away from the grip the strip continues the toolbar's face.
    const int away = c.left ? 30 : strip->width() - 5;
    const QRgb expected = c.left ? filler.pixel(2, 11) : grip.pixel(grip.width() - 1, 11);
    EXPECT_EQ(image.pixel(away, 11), expected);
    EXPECT_NE(image.pixel(away, 11), QColor(Qt::magenta).rgb());
  }
}
