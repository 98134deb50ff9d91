/*
 * Compares a freshly built RunWindow with tables of its design: place, visibility and anchors of
 * the controls, modes and periods of the timers, the order of creation and the starting values.
 * Controls and timers in the tables are fetched by name through Member(), so the names are part of
 * what is checked. Each test builds its own window, and just the last one shows and resizes it, to
 * see the anchors at work.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "engine/ShowCueList.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "ui/buttonview/ButtonViewDir.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/PictureRegistry.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/controls/SuperSlider.h"
#include "ui/mainwindow/RunWindow.h"

using platform::Timer;

namespace {

struct ControlCase {
  const char* name;
  QRect bounds;  // window coordinates
  bool shown;
  platform::Anchors anchors;
};

// Maps the corner of the control into the content area, because a control inside a panel has a
// position relative to that panel. PlayButton, for instance, is listed at x 992 but stands at 942
// within the header panel, which begins at 50.
QRect WindowRect(RunWindow& w, QWidget* c) {
  return QRect(c->mapTo(w.Content(), QPoint(0, 0)), c->size());
}

bool SameAnchors(platform::Anchors a, platform::Anchors b) {
  // "top" alone and "left, top" behave alike: neither moves on resize.
  auto norm = [](platform::Anchors x) {
    // A side that is not tied to the right counts as tied to the left, and one not tied to the
    // bottom as tied to the top. So None, Top and LeftTop come out equal, as do Bottom and
    // LeftBottom. Right without left is kept apart from both together, since the first moves a
    // control and the second stretches it.
    if (!x.right) x.left = true;
    if (!x.bottom) x.top = true;
    return std::tuple(x.left, x.top, x.right, x.bottom);
  };
  return norm(a) == norm(b);
}

}  // namespace

TEST(RunWindowDesign, ControlsStandAtTheirDesignBounds) {
  using A = platform::Anchors;
  RunWindow w;
  EXPECT_EQ(w.Width(), 1280);
  EXPECT_EQ(w.Height(), 558);
  EXPECT_EQ(w.windowTitle(), " ");
  // The columns meet at shared edges: Playlist ends at 187 + 682 = 869, where LyricDisplay begins,
  // and that ends at 869 + 411 = 1280, the window's width. Some neighbours overlap by one pixel,
  // such as the two slider buttons at 278 + 42 = 320 and 319. The rows marked false have a y
  // beyond the height of 558, so they lie below the window as well as being hidden.
  const ControlCase cases[] = {
      {"HeaderControlsBackground", {50, 0, 1180, 84}, true, A::Top()},
      {"WaveformPlayer1", {868, 31, 356, 16}, true, A::Top()},
      {"RewindAll", {868, 47, 62, 29}, true, A::Top()},
      {"Rewind", {930, 47, 62, 29}, true, A::Top()},
      {"PlayButton", {992, 47, 108, 29}, true, A::Top()},
      {"StopButton", {1100, 47, 62, 29}, true, A::Top()},
      {"FastForward", {1162, 47, 62, 29}, true, A::Top()},
      {"SystemVolume", {924, 7, 125, 24}, true, A::None()},
      {"GlobalTuning", {1099, 7, 125, 24}, true, A::None()},
      {"Playlist", {187, 84, 682, 451}, true, A::LeftTopBottom()},
      {"PlayListLibraryList", {0, 84, 188, 451}, true, A::LeftTopBottom()},
      {"AddPlayListButton", {0, 535, 30, 22}, true, A::LeftBottom()},
      {"ActionButton", {30, 535, 31, 22}, true, A::LeftBottom()},
      {"PlayListExpandButton", {421, 535, 30, 22}, true, A::LeftBottom()},
      {"MovieLooper2", {635, 616, 306, 27}, false, A::LeftRightBottom()},
      {"LyricDisplay", {869, 84, 411, 451}, true, A::All()},
      {"LockButton", {217, 535, 30, 22}, true, A::LeftBottom()},
      {"ShowButtonViewButton", {187, 535, 30, 22}, true, A::LeftBottom()},
      {"HeaderBarLeft", {0, 0, 50, 84}, true, A::LeftTop()},
      {"HeaderBarRight", {1230, 0, 50, 84}, true, A::Top()},
      {"LeftSplitter", {61, 535, 127, 22}, true, A::LeftBottom()},
      {"PlaylistActionButton", {247, 535, 31, 22}, true, A::LeftBottom()},
      {"TunerOptionsButton", {360, 535, 31, 22}, true, A::LeftBottom()},
      {"PlayTunerButton", {391, 535, 30, 22}, true, A::LeftBottom()},
      {"PlaylistToolbarFiller", {451, 535, 418, 22}, true, A::LeftBottom()},
      {"RightSplitter", {869, 535, 411, 22}, true, A::LeftRightBottom()},
      {"VolumeSliderButton", {278, 535, 42, 22}, true, A::Bottom()},
      {"TunerSliderButton", {319, 535, 42, 22}, true, A::Bottom()},
      {"ButtonViewDirectory", {1186, 573, 35, 27}, false, A::RightBottom()},
      {"NoteDragImage", {1246, 611, 34, 37}, false, A::None()},
      {"ButtonViewCanvas1", {50, 618, 318, 307}, false, A::LeftTopBottom()},
      {"ShowPlayListButton", {187, 568, 30, 22}, false, A::LeftBottom()},
      {"LockBtn", {217, 568, 30, 22}, false, A::LeftBottom()},
      {"ButtonViewActionButton", {247, 568, 31, 22}, false, A::LeftBottom()},
      {"PageUpBtn", {421, 568, 30, 22}, false, A::LeftBottom()},
      {"ButtonViewToolbarFiller", {451, 568, 388, 22}, false, A::LeftRightBottom()},
      {"PageDownBtn", {839, 568, 30, 22}, false, A::RightBottom()},
  };
  for (const ControlCase& c : cases) {
    auto* control = qobject_cast<QWidget*>(w.Member(c.name));
    // The cast gives null for an unknown name and for a member that is no widget. The test has to
    // stop there, because the following lines use the pointer.
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(WindowRect(w, control), c.bounds) << c.name;
    // isHidden tells the control's own state. isVisible would be false for all of them here, as
    // the window itself is never shown in this test.
    EXPECT_EQ(!control->isHidden(), c.shown) << c.name;
    EXPECT_TRUE(SameAnchors(w.AnchorsOf(control), c.anchors)) << c.name;
  }
  // The sliders and the transport sit inside the header panel.
  EXPECT_EQ(w.PlayButton->parentWidget(), w.HeaderControlsBackground);
  EXPECT_EQ(w.SystemVolume->parentWidget(), w.HeaderControlsBackground);
}

TEST(RunWindowDesign, TimersStartInTheirDesignModes) {
  RunWindow w;
  struct TimerCase {
    const char* name;
    int mode;
    int period;
  };
  // Mode and period are read straight after the window is built, with no event processing in the
  // test before that, so they are the values the timers start with.
  const TimerCase cases[] = {
      {"MainEventLoop", 0, 200},       {"TunerTimer", 0, 30000},        {"SystemVolumeCheck", 0, 500},
      {"LoadNextSongTimer", 0, 1},     {"LoadSongAndWait", 0, 1},       {"PlayListScrollTimer", 0, 2000},
      {"LoopingMIDIAsAudio", 0, 1},    {"ShowClockTimer", 0, 250},      {"SplitterClickTimer", 0, 10},
      {"DragImageTimer", 0, 1},        {"PlayListLibrarySetup", 0, 500}, {"PlaylistScrollUpTimer", 0, 2000},
      {"KaraokeRefreshTimer", 0, 1},   {"RenumberTimer", 0, 1},         {"ShowNextSongDisplayTimer", 0, 250},
      {"FullScreenTimer", 0, 1},       {"ChangeLibraryRow", 0, 500},    {"ConnectFootController", 0, 2000},
      {"NewPlaylistButtonLockoutTimer", 1, 2000}, {"SelectFirstItemOnPage", 0, 100},
      {"ButtonViewDoubleClickTimer", 0, 1}, {"SerialPollTimer", 2, 50}, {"RefreshTimcodeTimer", 0, 100},
      {"LoopAudio", 0, 1000},          {"WaitForAudioToEnd", 0, 1},     {"LightshowSender", 0, 35},
      {"UpdateChecker", 1, 5000},
  };
  for (const TimerCase& c : cases) {
    auto* t = qobject_cast<Timer*>(w.Member(c.name));
    ASSERT_NE(t, nullptr) << c.name;
    EXPECT_EQ(t->Mode(), c.mode) << c.name;
    EXPECT_EQ(t->Period(), c.period) << c.name;
  }
}

TEST(RunWindowDesign, MembersAreCreatedInDesignOrder) {
  RunWindow w;
  // Holds the controls and the timers in one list, in the order they were made. It is not const
  // because the last check changes it.
  QStringList names = w.MemberNames();
  EXPECT_EQ(names.size(), 67);  // the cue rows are no controls
  EXPECT_EQ(names.first(), "HeaderControlsBackground");
  EXPECT_EQ(names.last(), "UpdateChecker");
  EXPECT_LT(names.indexOf("Playlist"), names.indexOf("MainEventLoop"));
  EXPECT_LT(names.indexOf("Serial1"), names.indexOf("NotePlayer1"));
  EXPECT_LT(names.indexOf("LyricDisplay"), names.indexOf("LockButton"));
  // removeDuplicates returns how many names it took out, so 0 means that each name occurs once. It
  // alters the list, which is why it comes after the checks of size and order.
  EXPECT_EQ(names.removeDuplicates(), 0);
}

TEST(RunWindowDesign, DesignStateOfListsButtonsAndSliders) {
  RunWindow w;
  EXPECT_EQ(w.Playlist->ColumnCount(), 33);
  EXPECT_EQ(w.Playlist->SelectionType(), 1);
  EXPECT_EQ(w.PlayListLibraryList->ColumnCount(), 2);
  EXPECT_EQ(w.PlayListLibraryList->SelectionType(), 0);
  EXPECT_EQ(w.PlayListLibraryList->Heading(0), "Play Lists");
  EXPECT_EQ(w.LightShowSequence->ListIndex(), -1);
  EXPECT_EQ(w.PLLyricList->ListIndex(), -1);
  EXPECT_EQ(w.PLLyricList->ListCount(), 0);
  // An index of -1 means that no row is selected.
  EXPECT_EQ(w.ButtonViewDirectory->ListIndex(), -1);
  // LockBtn and LockButton are two separate controls that start with opposite values: the first
  // belongs to the hidden row at y 568, the second to the toolbar on show.
  EXPECT_TRUE(w.LockBtn->Value());
  EXPECT_FALSE(w.LockButton->Value());
  EXPECT_FALSE(w.PlayTunerButton->Value());
  EXPECT_EQ(w.SystemVolume->Value(), 100);
  EXPECT_EQ(w.GlobalTuning->Minimum(), -20);
  EXPECT_EQ(w.GlobalTuning->Maximum(), 20);
  EXPECT_EQ(w.GlobalTuning->Value(), 0);
  EXPECT_TRUE(w.LyricDisplay->isReadOnly());
  EXPECT_EQ(w.PlayButton->toolTip(), "Play Show");
  EXPECT_EQ(w.FastForward->toolTip(), "Fast Foward");
  EXPECT_EQ(&w.HeaderControlsBackground->Backdrop(), &w.HeaderControlsBackground->Backdrop());
  EXPECT_TRUE(Pictures::MissingNames().isEmpty()) << Pictures::MissingNames().join(", ").toStdString();
}

TEST(RunWindowDesign, ResizingKeepsAnchoredControlsAtTheEdges) {
  RunWindow w;
  w.show();
  // Grows the content by 120 in width and 100 in height from the design's 1280 x 558. Each
  // expected number is the design value plus one of these: 451 + 100 = 551, 535 + 100 = 635 and
  // 411 + 120 = 531.
  w.SetContentSize(1400, 658);
  // Lets pending resize events reach the window before the geometry is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(w.Playlist->height(), 551);                 // stretched with the bottom edge
  EXPECT_EQ(w.AddPlayListButton->y(), 635);             // moved with the bottom edge
  EXPECT_EQ(w.LyricDisplay->width(), 531);              // stretched to the right edge
  // Tied to left, right and bottom: x stays at 869 and the height at 22, while the width grows and
  // the splitter moves down.
  EXPECT_EQ(w.RightSplitter->geometry(), QRect(869, 635, 531, 22));
}
