// The main window's layout pass, header bar, minimum size and toolbars.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/PrefsStore.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "platform/widgets/MoviePlayer.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "platform/PictureRegistry.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/controls/SuperSlider.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// Maps the control's top left corner into the content widget, so a control nested in another
// widget is compared in the same coordinates as a direct child. Qt's mapTo needs the content
// widget to be an ancestor of the control.
QRect WindowRect(RunWindow& w, QWidget* c) { return QRect(c->mapTo(w.Content(), QPoint(0, 0)), c->size()); }
int LeftOf(RunWindow& w, QWidget* c) { return WindowRect(w, c).left(); }

struct RectCase {
  const char* name;
  QRect bounds;  // window coordinates
};

// Looks the controls up by name. The assertion on a missing control returns from this helper
// alone: the rest of the table goes unchecked, while the calling test runs on with a recorded
// failure. A wrong rectangle does not stop the loop.
void ExpectRects(RunWindow& w, const std::vector<RectCase>& cases) {
  for (const auto& c : cases) {
    QWidget* control = w.Control(QString::fromLatin1(c.name));
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(WindowRect(w, control), c.bounds) << c.name;
  }
}

class LayoutTest : public ::testing::Test {
 protected:
  // Runs before the window of a test is built. PassBeforeTheOpeningHasFinishedPlacesOnlyTheHeader
  // counts on no playlist width being stored when it starts, as it expects to read back the
  // default of -1.
  void SetUp() override { PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs")); }

  // A window whose opening has finished, with 12-point rows 18 pixels high.
  static void Open(RunWindow& w, int width, int height) {
    w.PlayListTextSize = 12;
    w.Playlist->SetDefaultRowHeight(18);
    w.SetContentSize(width, height);
    // Must be set before the pass below: with the flag false, that pass places the header and
    // leaves the panes and toolbars where they were.
    w.WindowIsOpen = true;
    w.SetupControlPositions();
  }
};

}  // namespace

TEST_F(LayoutTest, DesignSizePlacesEveryControl) {
  RunWindow w;
  Open(w, 1280, 558);
  ASSERT_EQ(w.Width(), 1280);
  // The header panel is 1180 wide and centred: (1280 - 1180) / 2 = 50 on either side. Panes get
  // 558 - 84 - 22 - 1 = 451 in height, the toolbar row starts at 84 + 451 = 535, and one pixel
  // stays free below it. The library reaches to 188 and so overlaps the playlist by one pixel. The
  // row at 568 lies below the window's 558 pixels: those buttons belong to the button view, which
  // is not up.
  ExpectRects(w, {
                     {"HeaderBarLeft", {0, 0, 50, 84}},
                     {"HeaderControlsBackground", {50, 0, 1180, 84}},
                     {"HeaderBarRight", {1230, 0, 50, 84}},
                     {"SystemVolume", {924, 7, 125, 24}},
                     {"GlobalTuning", {1099, 7, 125, 24}},
                     {"WaveformPlayer1", {868, 31, 356, 16}},
                     {"MovieLooper2", {868, 31, 356, 16}},
                     {"RewindAll", {868, 47, 62, 29}},
                     {"Rewind", {930, 47, 62, 29}},
                     {"PlayButton", {992, 47, 108, 29}},
                     {"StopButton", {1100, 47, 62, 29}},
                     {"FastForward", {1162, 47, 62, 29}},
                     {"PlayListLibraryList", {0, 84, 188, 451}},
                     {"Playlist", {187, 84, 682, 451}},
                     {"LyricDisplay", {869, 84, 411, 451}},
                     {"ButtonViewCanvas1", {188, 84, 681, 451}},
                     {"AddPlayListButton", {0, 535, 30, 22}},
                     {"ActionButton", {30, 535, 31, 22}},
                     {"LeftSplitter", {61, 535, 127, 22}},
                     {"ShowButtonViewButton", {187, 535, 30, 22}},
                     {"LockButton", {217, 535, 30, 22}},
                     {"PlaylistActionButton", {247, 535, 31, 22}},
                     {"VolumeSliderButton", {278, 535, 42, 22}},
                     {"TunerSliderButton", {320, 535, 42, 22}},
                     {"TunerOptionsButton", {362, 535, 31, 22}},
                     {"PlayTunerButton", {393, 535, 30, 22}},
                     {"PlayListExpandButton", {423, 535, 30, 22}},
                     {"PlaylistToolbarFiller", {453, 535, 416, 22}},
                     {"RightSplitter", {869, 535, 411, 22}},
                     {"ShowPlayListButton", {187, 568, 30, 22}},
                     {"LockBtn", {217, 568, 30, 22}},
                     {"ButtonViewActionButton", {247, 568, 31, 22}},
                     {"PageUpBtn", {423, 568, 30, 22}},
                     {"ButtonViewToolbarFiller", {453, 568, 386, 22}},
                     {"PageDownBtn", {839, 568, 30, 22}},
                 });
  EXPECT_FALSE(w.ShowingNarrowHeader);
  // The window is never shown here, so isVisible() would be false for any control; isVisibleTo()
  // asks whether the control would appear if the window did.
  EXPECT_FALSE(w.ButtonViewCanvas1->isVisibleTo(&w));
  // The pass also stores the width it settled on, 869 - 187 = 682.
  EXPECT_EQ(PrefsStore::GetPrefNumber(QStringLiteral("PlaylistWidth"), -1), 682);
  EXPECT_EQ(w.minimumWidth(), 1200);
}

TEST_F(LayoutTest, MinimumSizeCentresTheHeaderAndShortensThePanes) {
  RunWindow w;
  Open(w, 1200, 280);
  ASSERT_EQ(w.Width(), 1200);
  ASSERT_EQ(w.Height(), 280);
  // The strips shrink to (1200 - 1180) / 2 = 10. Height is lost by the panes alone, 280 - 84 - 22
  // - 1 = 173, and width by the lyrics alone, 1200 - 869 = 331; library and playlist keep their
  // widths from the design size.
  ExpectRects(w, {
                     {"HeaderBarLeft", {0, 0, 10, 84}},
                     {"HeaderControlsBackground", {10, 0, 1180, 84}},
                     {"HeaderBarRight", {1190, 0, 10, 84}},
                     {"SystemVolume", {884, 7, 125, 24}},
                     {"GlobalTuning", {1059, 7, 125, 24}},
                     {"WaveformPlayer1", {828, 31, 356, 16}},
                     {"RewindAll", {828, 47, 62, 29}},
                     {"Rewind", {890, 47, 62, 29}},
                     {"PlayButton", {952, 47, 108, 29}},
                     {"StopButton", {1060, 47, 62, 29}},
                     {"FastForward", {1122, 47, 62, 29}},
                     {"PlayListLibraryList", {0, 84, 188, 173}},
                     {"Playlist", {187, 84, 682, 173}},
                     {"LyricDisplay", {869, 84, 331, 173}},
                     {"AddPlayListButton", {0, 257, 30, 22}},
                     {"LeftSplitter", {61, 257, 127, 22}},
                     {"ShowButtonViewButton", {187, 257, 30, 22}},
                     {"PlayListExpandButton", {423, 257, 30, 22}},
                     {"PlaylistToolbarFiller", {453, 257, 416, 22}},
                     {"RightSplitter", {869, 257, 331, 22}},
                 });
}

TEST_F(LayoutTest, NarrowWindowGetsTheTwoRowHeader) {
  RunWindow w;
  // One pixel below the 1200 at which the header still has its wide form.
  Open(w, 1199, 558);
  EXPECT_TRUE(w.ShowingNarrowHeader);
  // The panel is as wide as the narrow picture, so the left strip is derived from that picture and
  // not written as a number. The division drops a remainder, which is why the right strip may come
  // out a pixel wider than hl.
  const int hl = (1199 - w.DisplayedHeaderBarImage.width()) / 2;
  // The transport row starts where the waveform ends, 73 + 16 = 89, and shares its top with the
  // sliders. FastForward follows four buttons: 62 + 62 + 108 + 62 = 294.
  ExpectRects(w, {
                     {"HeaderControlsBackground", {hl, 0, w.DisplayedHeaderBarImage.width(), 124}},
                     {"HeaderBarLeft", {0, 0, hl, 124}},
                     {"SystemVolume", {hl + 459, 89, 125, 24}},
                     {"GlobalTuning", {hl + 634, 89, 125, 24}},
                     {"WaveformPlayer1", {hl + 25, 73, 356, 16}},
                     {"RewindAll", {hl + 25, 89, 62, 29}},
                     {"FastForward", {hl + 25 + 294, 89, 62, 29}},
                 });
  EXPECT_EQ(WindowRect(w, w.Playlist).top(), 124);
  EXPECT_EQ(w.Playlist->height(), 558 - 124 - 22 - 1);
  // The sliders and the transport row stay inside the panel, apart.
  const QRect panel = WindowRect(w, w.HeaderControlsBackground);
  // The casts give the braced list a single element type; pointers to different widget classes
  // would not let the compiler deduce one.
  for (QWidget* c : {static_cast<QWidget*>(w.SystemVolume), static_cast<QWidget*>(w.GlobalTuning),
                     static_cast<QWidget*>(w.FastForward)})
    EXPECT_TRUE(panel.contains(WindowRect(w, c))) << c->objectName().toStdString();
  // FastForward ends at hl + 25 + 294 + 62 = hl + 381, and the volume slider starts at hl + 459,
  // so 78 pixels lie between them.
  EXPECT_FALSE(WindowRect(w, w.SystemVolume).intersects(WindowRect(w, w.FastForward)));
}

TEST_F(LayoutTest, PassBeforeTheOpeningHasFinishedPlacesOnlyTheHeader) {
  RunWindow w;
  w.SetContentSize(1000, 558);
  // Taken after the resize and before the pass, so a difference further down can come only from
  // the pass itself.
  const QRect playlist = WindowRect(w, w.Playlist);
  const QRect lyrics = WindowRect(w, w.LyricDisplay);
  const QRect filler = WindowRect(w, w.PlaylistToolbarFiller);
  w.WindowIsOpen = false;
  w.SetupControlPositions();
  EXPECT_TRUE(w.ShowingNarrowHeader);
  EXPECT_EQ(WindowRect(w, w.WaveformPlayer1).top(), 73);
  EXPECT_EQ(WindowRect(w, w.MovieLooper2), WindowRect(w, w.WaveformPlayer1));
  EXPECT_EQ(WindowRect(w, w.Playlist), playlist);
  EXPECT_EQ(WindowRect(w, w.LyricDisplay), lyrics);
  EXPECT_EQ(WindowRect(w, w.PlaylistToolbarFiller), filler);
  // Getting the default back shows that the early pass stored no width either; a stored one would
  // be taken up by later layouts.
  EXPECT_EQ(PrefsStore::GetPrefNumber(QStringLiteral("PlaylistWidth"), -1), -1);
}

TEST_F(LayoutTest, FirstShowingRunsTheCompleteLayout) {
  // Any left edge other than the 187 of the design would do; it tells a pass that reads the stored
  // position from one that does not.
  PrefsStore::SetPrefNumber(QStringLiteral("PlaylistLeft"), 250);
  RunWindow w;
  w.PlayListTextSize = 12;
  // The opening's own pass ran before the opening had finished.
  w.SetupControlPositions();
  w.WindowIsOpen = true;
  ASSERT_EQ(WindowRect(w, w.Playlist).left(), 187);
  // Nothing has called the layout since the flag was set, so the positions checked next come from
  // the showing alone.
  w.show();
  EXPECT_EQ(WindowRect(w, w.Playlist).left(), 250);
  // One more than the left edge, the same one-pixel overlap as 188 against 187 at the design size.
  EXPECT_EQ(w.PlayListLibraryList->width(), 251);
  EXPECT_EQ(WindowRect(w, w.LyricDisplay).left(), 250 + w.Playlist->width());
  w.hide();
}

TEST_F(LayoutTest, StoredPlaylistWidthFallsBackWhenUnusable) {
  struct Case {
    int stored;
    int remembered;  // PlaylistWidthWithUncollapsedRightSplitter
    int windowWidth; // the playlist's left edge is 187
    int expected;
  };
  // The room is the window width less 187. A stored 0 falls back to the remembered width if that
  // lies above 30 and below the room, otherwise to 682. In the last case 787 - 187 = 600 is less
  // than the stored 700, and the result is 682 at once: the remembered 500 is not used although it
  // would fit.
  const Case cases[] = {
      {0, 500, 1187, 500},    // 1000 pixels of room
      {0, 30, 1187, 682},     // must exceed 30
      {0, 1000, 1187, 682},   // must be less than the room
      {30, 500, 1387, 30},    // exactly 30 passes the first check
      {700, 500, 787, 682},   // wider than the room of 600
  };
  for (const Case& c : cases) {
    PrefsStore::SetPrefNumber(QStringLiteral("PlaylistWidth"), c.stored);
    PrefsStore::SetPrefNumber(QStringLiteral("PlaylistWidthWithUncollapsedRightSplitter"), c.remembered);
    RunWindow w;
    w.PlayListTextSize = 12;
    w.SetContentSize(c.windowWidth, 558);
    w.WindowIsOpen = true;
    // Given to the member as well as to the preference, so the pass finds the same value whichever
    // of the two it reads.
    w.PlaylistWidthWithUncollapsedRightSplitter = c.remembered;
    // The expanded column set never narrows the list, so the width rule shows alone.
    PrefsStore::SetPrefBoolean(QStringLiteral("PlayListViewOpened"), true);
    w.SetupControlPositions();
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(w.Playlist->width(), c.expected);
    // The pass writes the width it chose back over the stored one, so an unusable value does not
    // outlive it.
    EXPECT_EQ(PrefsStore::GetPrefNumber(QStringLiteral("PlaylistWidth"), -1), c.expected);
  }
}

TEST_F(LayoutTest, HeaderFormSwitchesAt1200AndRepeatedSetupTouchesNothing) {
  RunWindow w;
  // The widths alternate between the two forms on one window, so each step has to change the form
  // in place. 1199 and 1200 lie on either side of the limit.
  const struct {
    int width;
    bool narrow;
    int height;
  } cases[] = {{1199, true, 124}, {1200, false, 84}, {800, true, 124}, {1500, false, 84}};
  for (const auto& c : cases) {
    w.SetContentSize(c.width, 558);
    w.SetupHeaderBarBackground();
    SCOPED_TRACE(c.width);
    EXPECT_EQ(w.ShowingNarrowHeader, c.narrow);
    EXPECT_EQ(w.HeaderControlsBackground->height(), c.height);
    EXPECT_EQ(w.HeaderBarLeft->height(), c.height);
    EXPECT_EQ(w.HeaderBarRight->height(), c.height);
    const QString picture =
        c.narrow ? QStringLiteral("HeaderControlsNarrowBackgroundImage") : QStringLiteral("HeaderControlsBackgroundImage");
    // Equal cache keys mean the very same pixmap data, which is stricter than pictures that merely
    // look alike.
    EXPECT_EQ(w.DisplayedHeaderBarImage.cacheKey(), Pictures::Get(picture).cacheKey());
    EXPECT_EQ(w.HeaderControlsBackground->width(), Pictures::Get(picture).width());
    const QString fill = c.narrow ? QStringLiteral("HeaderSliderNarrowFillImage") : QStringLiteral("HeaderSliderFillImage");
    EXPECT_EQ(w.SystemVolume->BackgroundImage.cacheKey(), Pictures::Get(fill).cacheKey());
  }
  // Same form again: the sliders are not put back where the form wants them.
  w.SystemVolume->move(5, 5);
  // The width is still 1500 from the last case, so the form does not change, and the slider moved
  // by hand shows whether it was placed again.
  w.SetupHeaderBarBackground();
  EXPECT_EQ(w.SystemVolume->pos(), QPoint(5, 5));
  // Null pixmaps share one cache key, so the comparisons above could not reveal pictures that came
  // back null.
  EXPECT_TRUE(Pictures::MissingNames().isEmpty()) << Pictures::MissingNames().join(", ").toStdString();
}

TEST_F(LayoutTest, HeaderBarKeepsItsPiecesWhenThePanelDoesNotMove) {
  RunWindow w;
  Open(w, 1280, 558);
  // A width no layout would give, used as a marker: a pass that laid the bars out again would put
  // back 50.
  w.HeaderBarRight->resize(7, w.HeaderBarRight->height());
  // Taller, not wider: the centred panel stays, so the bars are not touched.
  w.SetContentSize(1280, 600);
  w.SetupControlPositions();
  EXPECT_EQ(w.HeaderBarRight->width(), 7);
}

TEST_F(LayoutTest, SideStripsStretchTheHeaderPicturesFirstColumn) {
  RunWindow w;
  w.SetContentSize(1280, 558);
  // Painting before any layout pass chooses the form first.
  ASSERT_TRUE(w.DisplayedHeaderBarImage.isNull());
  // Painted off screen at a size of the test's own choosing. The magenta fill makes a pixel the
  // handler left out show up in the comparison below.
  QImage strip(40, 84, QImage::Format_ARGB32);
  strip.fill(Qt::magenta);
  {
    QPainter g(&strip);
    w.HeaderBarRight_Paint(g);
  }
  // Painting without a picture would have nothing to stretch, so the handler has to pick the form
  // itself; at 1280 wide that is the header 84 pixels high.
  ASSERT_FALSE(w.DisplayedHeaderBarImage.isNull());
  const QImage picture = w.DisplayedHeaderBarImage.toImage();
  // Top, middle and last row of the 84. Across the strip the expected colour stays that of column
  // 0, so the picture is stretched sideways and not repeated.
  for (int y : {0, 40, 83}) {
    for (int x : {0, 20, 39}) EXPECT_EQ(strip.pixel(x, y), picture.pixel(0, y)) << x << "," << y;
  }
}

TEST_F(LayoutTest, FullScreenLyricsKeepTheHeaderAndSkipTheSplitters) {
  RunWindow w;
  Open(w, 1280, 558);
  // The test itself puts the left edge at 0, the left edge expected after the pass.
  w.LyricDisplay->move(0, w.LyricDisplay->y());
  w.LyricsFullScreen = true;
  // A probe: a splitter pass would pick this up and set LeftSplitterIsCollapsed.
  PrefsStore::SetPrefBoolean(QStringLiteral("LeftSplitterCollapsed"), true);
  w.SetupControlPositions();
  // The lyrics reach the bottom edge, 558 - 84 = 474; the 23 pixels that the toolbar row and its
  // spare pixel take from the panes are not subtracted.
  EXPECT_EQ(WindowRect(w, w.LyricDisplay), QRect(0, 84, 1280, 558 - 84));
  // No splitter pass ran: the stored collapse was not applied.
  EXPECT_FALSE(w.LeftSplitterIsCollapsed);
}

TEST_F(LayoutTest, MinimumWidthFollowsThePanes) {
  RunWindow w;
  Open(w, 1280, 558);
  EXPECT_EQ(w.minimumWidth(), 1200);  // lyrics at 869: 989, raised to 1200
  w.LyricDisplay->move(1150, w.LyricDisplay->y());
  w.SetupMinimumWindowSize();
  // The lyrics' left edge plus 120, 1150 + 120 = 1270, now above the floor of 1200.
  EXPECT_EQ(w.minimumWidth(), 1270);

  // With both sides collapsed the minimum comes from the playlist instead: its width less the
  // column at index 2, plus 40, plus 240 for the handles.
  w.LeftSplitterIsCollapsed = true;
  w.RightSplitterIsCollapsed = true;
  w.Playlist->SetDefaultRowHeight(18);
  w.Playlist->SetColumnWidths(QStringLiteral("32,0,300,32,38,33,0,0,41"));
  // 1000 - 300 + 40 + 240 = 980 is raised to 1200; 1500 - 300 + 40 + 240 = 1480 stands.
  const struct {
    int playlistWidth;
    int expected;
  } cases[] = {{1000, 1200}, {1500, 1480}};
  for (const auto& c : cases) {
    w.Playlist->setGeometry(0, 84, c.playlistWidth, 451);
    // The expected numbers rest on this column really being 300 at either list width, so a list
    // that resized it would have to stop the test here.
    ASSERT_EQ(w.Playlist->ColumnWidthActual(2), 300);
    w.SetupMinimumWindowSize();
    EXPECT_EQ(w.minimumWidth(), c.expected) << c.playlistWidth;
  }
  // With the library open the lyrics' 120 replace the two handles' 240.
  w.LeftSplitterIsCollapsed = false;
  // The playlist is still 1500 wide from the last case above, which the sum below relies on.
  w.SetupMinimumWindowSize();
  EXPECT_EQ(w.minimumWidth(), 1500 - 300 + 40 + 120);
}

TEST_F(LayoutTest, TooSmallWindowIsEnlargedToTheMinimum) {
  RunWindow w;
  Open(w, 1280, 558);
  w.SetContentSize(900, 200);
  // SetContentSize goes below the minimum without being held back. Were it held back, the call
  // below would have nothing to enlarge and the test would prove nothing.
  ASSERT_LT(w.Width(), 1200);
  w.EnsureWindowNotSmallerThanMinimumSize();
  EXPECT_EQ(w.Width(), 1200);
  EXPECT_EQ(w.Height(), 280);
}

TEST_F(LayoutTest, FrameOfAWindowNotShownIsLeftAsItWas) {
  RunWindow w;
  EXPECT_EQ(w.FrameTopHeight, 0);
  // A marker: with 0 left in place, a measurement that returned 0 could not be told from no
  // measurement.
  w.FrameTopHeight = 5;
  w.GetWindowFrameDimensions(&w);
  EXPECT_EQ(w.FrameTopHeight, 5);
  EXPECT_EQ(w.FrameLeftWidth, 0);
  EXPECT_EQ(w.FrameBottomHeight, 0);
  EXPECT_EQ(w.FrameRightWidth, 0);
}

// --- toolbars of the two views ------------------------------------------------------

TEST_F(LayoutTest, SwitchingToolbarSetsKeepsTheSharedButtonsAndTheRow) {
  RunWindow w;
  Open(w, 1280, 558);
  // These four appear in both toolbar sets, so they must come through the switches without moving.
  QWidget* shared[] = {w.VolumeSliderButton, w.TunerSliderButton, w.TunerOptionsButton, w.PlayTunerButton};
  std::vector<QRect> before;
  for (QWidget* c : shared) before.push_back(WindowRect(w, c));
  const int rowTop = WindowRect(w, w.ShowButtonViewButton).top();

  for (int round = 0; round < 2; ++round) {  // twice gives the same row as once
    w.ShowButtonViewToolbarButtons();
    SCOPED_TRACE(round);
    for (QWidget* c : {static_cast<QWidget*>(w.ShowPlayListButton), static_cast<QWidget*>(w.LockBtn),
                       static_cast<QWidget*>(w.ButtonViewActionButton), static_cast<QWidget*>(w.PageUpBtn),
                       static_cast<QWidget*>(w.ButtonViewToolbarFiller), static_cast<QWidget*>(w.PageDownBtn)}) {
      EXPECT_TRUE(c->isVisibleTo(&w)) << c->objectName().toStdString();
      EXPECT_EQ(WindowRect(w, c).top(), rowTop) << c->objectName().toStdString();
    }
    for (QWidget* c : {static_cast<QWidget*>(w.ShowButtonViewButton), static_cast<QWidget*>(w.LockButton),
                       static_cast<QWidget*>(w.PlaylistActionButton), static_cast<QWidget*>(w.PlayListExpandButton),
                       static_cast<QWidget*>(w.PlaylistToolbarFiller)})
      EXPECT_FALSE(c->isVisibleTo(&w)) << c->objectName().toStdString();
    // QRect::right() is the last pixel inside, 61 + 127 - 1 = 187, so the button overlaps the
    // splitter by one pixel, just as ShowButtonViewButton does.
    EXPECT_EQ(WindowRect(w, w.ShowPlayListButton).left(), WindowRect(w, w.LeftSplitter).right());
    EXPECT_EQ(WindowRect(w, w.PageUpBtn).left(), WindowRect(w, w.PlayTunerButton).left() + 30);
    EXPECT_EQ(WindowRect(w, w.ButtonViewToolbarFiller).left(), WindowRect(w, w.PageUpBtn).left() + 30);
    EXPECT_EQ(WindowRect(w, w.ButtonViewToolbarFiller).left() + w.ButtonViewToolbarFiller->width(),
              WindowRect(w, w.PageDownBtn).left());
    // 1280 - 411 - 30 = 839, directly left of the right splitter, with the filler taking up what
    // remains from 453.
    EXPECT_EQ(WindowRect(w, w.PageDownBtn).left(), 1280 - w.RightSplitter->width() - 30);
  }
  for (int round = 0; round < 2; ++round) {
    w.ShowPlaylistToolbarButtons();
    SCOPED_TRACE(round);
    // Compared with the rectangles from before the first switch, so a drift of even one pixel per
    // switch would show.
    for (size_t i = 0; i < std::size(shared); ++i) EXPECT_EQ(WindowRect(w, shared[i]), before[i]);
    EXPECT_EQ(WindowRect(w, w.ShowButtonViewButton).left(), 187);
    EXPECT_EQ(WindowRect(w, w.LockButton).left(), 217);
    EXPECT_EQ(WindowRect(w, w.PlaylistActionButton).left(), 247);
    EXPECT_EQ(WindowRect(w, w.PlayListExpandButton).left(), 423);
    EXPECT_EQ(WindowRect(w, w.PlaylistToolbarFiller), QRect(453, rowTop, 869 - 453, 22));
    EXPECT_FALSE(w.PageDownBtn->isVisibleTo(&w));
    EXPECT_TRUE(w.PlaylistToolbarFiller->isVisibleTo(&w));
  }
}

TEST_F(LayoutTest, WithTheLyricsCollapsedBothFillersEndAtTheHandle) {
  RunWindow w;
  Open(w, 1280, 558);
  w.CollapseRightSplitter();
  w.SetupControlPositions();  // the layout pass re-applies the collapse
  // The collapsed handle is 30 wide and sits at the window's right edge, 1280 - 30 = 1250. The
  // panes run on to 1280 above it, while the toolbar row has to stop at the handle.
  const int handleLeft = WindowRect(w, w.RightSplitter).left();
  ASSERT_EQ(handleLeft, 1250);
  // The + 1 turns QRect::right(), the last pixel inside, into the edge where a neighbour would
  // start.
  EXPECT_EQ(WindowRect(w, w.Playlist).right() + 1, 1280);
  EXPECT_EQ(WindowRect(w, w.ButtonViewCanvas1).right() + 1, 1280);
  // Checked while the playlist toolbar is up: the layout pass places this button even though it is
  // hidden.
  EXPECT_EQ(LeftOf(w, w.PageDownBtn), 1280 - 30 - 30);
  EXPECT_EQ(WindowRect(w, w.PlaylistToolbarFiller).right() + 1, handleLeft);
  w.ShowButtonViewToolbarButtons();
  EXPECT_EQ(WindowRect(w, w.PageDownBtn).right() + 1, handleLeft);
  w.ShowPlaylistToolbarButtons();
  EXPECT_EQ(WindowRect(w, w.PlaylistToolbarFiller).right() + 1, handleLeft);
}

// Works in HSV: value drops by 0.2 and stops at 0, while hue and saturation stay. The pixel (10,
// 10, 10), with a value of about 0.04, therefore turns black, and a value of 0.5 becomes 0.3.
TEST(PressedIcon, DarkensEveryPixelByTwoTenthsOfValue) {
  QImage source(3, 2, QImage::Format_ARGB32);
  const QColor colours[] = {Qt::white, QColor::fromHsvF(0.6f, 0.5f, 0.9f), QColor(10, 10, 10),
                            QColor::fromHsvF(0.1f, 1.0f, 0.5f), Qt::black, QColor(128, 128, 128)};
  // Fills the 3 by 2 image row by row: colour 4 goes to column 4 % 3 = 1, row 4 / 3 = 1.
  for (int i = 0; i < 6; ++i) source.setPixelColor(i % 3, i / 3, colours[i]);
  const QImage pressed = RunWindow::makePressedIcon(QPixmap::fromImage(source)).toImage();
  ASSERT_EQ(pressed.size(), source.size());
  EXPECT_EQ(pressed.pixelColor(0, 0), QColor(204, 204, 204));  // white becomes grey 0.8
  for (int i = 0; i < 6; ++i) {
    const QColor in = colours[i];
    const QColor out = pressed.pixelColor(i % 3, i / 3);
    SCOPED_TRACE(i);
    // One step of an 8-bit channel is 1/255; the small extra absorbs floating-point error.
    EXPECT_NEAR(out.valueF(), std::max(0.0f, in.valueF() - 0.2f), 1.0 / 255 + 1e-6);
    // Greys have no hue, and in nearly black pixels rounding to 8 bits distorts hue and saturation
    // too much to compare.
    if (in.hsvSaturationF() > 0 && out.valueF() > 0.05) {
      EXPECT_NEAR(out.hsvHueF(), in.hsvHueF(), 0.01);
      EXPECT_NEAR(out.hsvSaturationF(), in.hsvSaturationF(), 0.02);
    }
  }
  // The source is not changed.
  EXPECT_EQ(source.pixelColor(0, 0), QColor(Qt::white));
}

TEST(PressedIcon, TransportPicturesAreMadeOnce) {
  RunWindow w;
  w.makeAlternateButtonStates();
  const QPixmap* made[] = {&w.RewindAllSelected, &w.RewindSelected, &w.PlayButtonOffSelected,
                           &w.StopButtonOffSelected, &w.FastForwardButtonSelected};
  // Paired with the array above by index, so both must keep the same order, and the loop's 5 has
  // to grow with them.
  const char* sources[] = {"RewindAllButton", "RewindButton", "PlayButtonOff", "StopButtonOff", "FastForwardButton"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(made[i]->size(), Pictures::Get(QLatin1String(sources[i])).size()) << sources[i];
    // A plain copy of the source pixmap would share its cache key; a different key shows that the
    // member holds picture data of its own.
    EXPECT_NE(made[i]->cacheKey(), Pictures::Get(QLatin1String(sources[i])).cacheKey()) << sources[i];
  }
  EXPECT_TRUE(Pictures::MissingNames().isEmpty()) << Pictures::MissingNames().join(", ").toStdString();
}
