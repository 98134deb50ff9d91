// Row drag tracking: a table of pointer positions and button states against
// a main window stand-in with a library list at (0, 84), 188 x 451.
#include <gtest/gtest.h>

#include <QWidget>

#include "ui/controls/DragModule.h"
#include "platform/PictureArt.h"
#include "platform/PictureRegistry.h"

namespace {

struct FakeMainWindow : DragModule::DropFeedback {
  int scroll = 0;
  int rows = 30;
  int selected = 5;           // the open playlist
  int dropRowUnderPointer = -1;
  int overRow = -1;
  int drops = 0;
  int dropTargetAtDrop = -99;
  QPoint imageAt;
  QSize imageSize{34, 37};
  QPixmap image;
  bool imageHidden = false;
  int hilitesHidden = 0;

  QRect LibraryBounds() const override { return {0, 84, 188, 451}; }
  int LibraryScrollPosition() const override { return scroll; }
  void SetLibraryScrollPosition(int row) override { scroll = row; }
  int LibraryRowCount() const override { return rows; }
  int LibrarySelectedRow() const override { return selected; }
  void RepaintLibraryColumn0(int) override {}
  int RowMouseOver() override { return overRow; }
  int CalculateRowToTakeDrop() override { return dropRowUnderPointer; }
  void SongDroppedOnPlayList() override {
    ++drops;
    dropTargetAtDrop = RowToTakeDrop;
  }
  QSize DragImageSize() const override { return imageSize; }
  void SetDragImage(const QPixmap& p) override {
    image = p;
    imageSize = p.size();
  }
  void MoveDragImage(QPoint p) override { imageAt = p; }
  void HideDragImage() override { imageHidden = true; }
  void HideDragHilite() override { ++hilitesHidden; }
};

bool LooksLike(const QPixmap& shown, const char* name) {
  // The shown picture is the named one with its mask drawn into its mask.
  const QString n = QString::fromLatin1(name);
  return shown.toImage() == Pictures::Masked(Pictures::Get(n), Pictures::Get(n + QStringLiteral("Mask"))).toImage();
}

}  // namespace

TEST(DragModule, TrackingStepsOverTheLibrary) {
  struct Step {
    QPoint pointer;
    bool buttonDown;
    int dropRow;       // what the main window calculates under the pointer
    int expectTarget;  // RowToTakeDrop after the step
    bool expectInList;
    const char* picture;  // picture shown (decided from the previous step's target)
  };
  FakeMainWindow w;
  w.IsDragging = true;
  const Step steps[] = {
      {{400, 300}, true, 7, -1, false, "SongDragImage"},  // outside the list
      {{100, 200}, true, 7, 7, true, "SongDragImage"},    // over row 7: target from now on
      {{100, 220}, true, 7, 7, true, "SongDragAddImage"},
      {{100, 240}, true, 5, 5, true, "SongDragAddImage"},  // over the open playlist
      {{100, 260}, true, 2, 2, true, "SongDragImage"},
      {{0, 300}, true, 7, -1, false, "SongDragAddImage"},  // on the list's edge: not strictly inside
  };
  for (const Step& s : steps) {
    w.dropRowUnderPointer = s.dropRow;
    EXPECT_EQ(DragModule::TrackDrag(DragModule::kMessageInWindow, s.pointer, s.buttonDown, w), 0);
    EXPECT_EQ(w.RowToTakeDrop, s.expectTarget) << s.pointer.x() << "," << s.pointer.y();
    EXPECT_EQ(w.IsDragInListbox, s.expectInList);
    EXPECT_TRUE(LooksLike(w.image, s.picture)) << s.picture;
    // Bottom edge at the pointer, centred on it.
    EXPECT_EQ(w.imageAt, QPoint(s.pointer.x() - 17, s.pointer.y() - 37));
  }
  EXPECT_EQ(w.drops, 0);
}

TEST(DragModule, ReleaseOverATargetDropsOnce) {
  FakeMainWindow w;
  w.IsDragging = true;
  w.dropRowUnderPointer = 9;
  DragModule::TrackDrag(3, {100, 200}, true, w);
  DragModule::TrackDrag(3, {100, 200}, false, w);
  EXPECT_EQ(w.drops, 1);
  EXPECT_EQ(w.dropTargetAtDrop, 9);
  EXPECT_TRUE(w.imageHidden);
  EXPECT_FALSE(w.IsDragging);
  EXPECT_FALSE(w.IsDragInListbox);
  EXPECT_EQ(w.RowToTakeDrop, -1);
  DragModule::TrackDrag(3, {100, 200}, false, w);  // no drag any more: nothing added
  EXPECT_EQ(w.drops, 1);
}

TEST(DragModule, ReleaseOutsideAddsNothingButCallsTheDropWithNoTarget) {
  FakeMainWindow w;
  w.IsDragging = true;
  DragModule::TrackDrag(3, {500, 200}, false, w);
  EXPECT_EQ(w.drops, 1);  // the main window's drop adds nothing for row -1
  EXPECT_EQ(w.dropTargetAtDrop, -1);
  EXPECT_FALSE(w.IsDragging);
}

TEST(DragModule, ScrollsUpOverTheFirstVisibleRowAndDownAfterTheLastOne) {
  FakeMainWindow w;
  w.IsDragging = true;
  w.scroll = 3;
  for (int expected : {2, 1, 0, 0}) {
    w.overRow = w.scroll;  // pointer over the first visible row
    DragModule::TrackDrag(3, {100, 110}, true, w);
    EXPECT_EQ(w.scroll, expected);
  }
  // 17 rows visible ((451 - 22) / 24, fraction dropped); the last visible is row 16.
  w.overRow = -1;
  w.dropRowUnderPointer = 16;
  DragModule::TrackDrag(3, {100, 520}, true, w);
  EXPECT_EQ(w.scroll, 0);  // waits one step
  DragModule::TrackDrag(3, {100, 520}, true, w);
  EXPECT_EQ(w.scroll, 1);
  w.rows = 18;  // stops at the last row of the list (row 17, now the last visible)
  w.dropRowUnderPointer = 17;
  DragModule::TrackDrag(3, {100, 520}, true, w);
  DragModule::TrackDrag(3, {100, 520}, true, w);
  EXPECT_EQ(w.scroll, 1);
}

TEST(DragModule, LeavingTheWindowHidesTheHighlightOnly) {
  FakeMainWindow w;
  w.RowToTakeDrop = 4;
  DragModule::TrackDrag(DragModule::kMessageLeaveWindow, {}, true, w);
  EXPECT_EQ(w.hilitesHidden, 1);
  EXPECT_EQ(w.RowToTakeDrop, 4);
  DragModule::TrackDrag(7, {100, 200}, true, w);  // other messages: nothing
  EXPECT_EQ(w.RowToTakeDrop, 4);
}

TEST(DragModule, SwitchingTrackingOnAndOff) {
  QWidget window;
  auto* list = new QWidget(&window);
  EXPECT_FALSE(DragModule::RowDropTrackingEnabled(list));
  DragModule::SetRowDropTrackingEnabled(list, true);
  DragModule::SetRowDropTrackingEnabled(list, true);  // once is enough
  EXPECT_TRUE(DragModule::RowDropTrackingEnabled(list));
  DragModule::SetRowDropTrackingEnabled(list, false);
  EXPECT_FALSE(DragModule::RowDropTrackingEnabled(list));
  DragModule::SetRowDropTrackingEnabled(list, false);
  EXPECT_FALSE(DragModule::RowDropTrackingEnabled(list));
}
