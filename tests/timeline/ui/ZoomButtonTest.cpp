// The zoom control: the level of each of its five parts, the right edge,
// a release outside, and the veil when disabled.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QSignalSpy>
#include <QtTest/qtestmouse.h>

#include "platform/PictureRegistry.h"
#include "timeline/ui/ZoomButton.h"

namespace {

using timeline::ZoomButton;

// One button takes all the clicks in turn, so the level left by one case is the starting level of
// the next and the order of the table matters.
TEST(ZoomButton, ReleaseChoosesTheLevelOfItsPartAndAlwaysRaisesAction) {
  struct Case {
    int x, level;
  };
  // The x values come in pairs, the first and last column of each part: 0 to 11 gives level 1, 12
  // to 22 gives 4. The closing 57 expects 32 only because 56 was clicked just before it.
  const Case cases[] = {{0, 1},   {11, 1},  {12, 4},  {22, 4},  {23, 8},  {34, 8},
                        {35, 16}, {45, 16}, {46, 32}, {56, 32}, {57, 32}};  // 57 keeps the last level
  ZoomButton b;
  ASSERT_EQ(b.size(), QSize(57, 15));
  QSignalSpy actions(&b, &ZoomButton::Action);
  for (const Case& c : cases) {
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(c.x, 7));
    EXPECT_EQ(b.ZoomLevel(), c.level) << c.x;
  }
  // Clicks that leave the level as it was, such as 11 after 0, count too.
  EXPECT_EQ(actions.count(), static_cast<int>(std::size(cases)));
  // Starting from 4 tells keeping the level apart from choosing 32, the level of the neighbouring
  // part. The count below also shows that setting the level in code raises no Action.
  b.SetZoomLevel(4);
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(57, 7));
  EXPECT_EQ(b.ZoomLevel(), 4);  // the right edge keeps the level, yet zooms again
  EXPECT_EQ(actions.count(), static_cast<int>(std::size(cases)) + 1);
}

TEST(ZoomButton, ReleaseOutsideAfterAPressDoesNothing) {
  ZoomButton b;
  QSignalSpy actions(&b, &ZoomButton::Action);
  // One point beyond each side: right, below, left, above. The right one is 58 because 57 still
  // counts as the edge.
  for (QPoint outside : {QPoint(58, 7), QPoint(30, 16), QPoint(-1, 7), QPoint(30, -2)}) {
    // The press lands in the part for 32, so a level still at 1 shows that the press alone chooses
    // nothing.
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(50, 7));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, outside);
  }
  EXPECT_EQ(actions.count(), 0);
  EXPECT_EQ(b.ZoomLevel(), 1);
}

TEST(ZoomButton, DrawsThePictureOfItsLevelPaledWhenDisabled) {
  ZoomButton b;
  for (int level : {1, 4, 8, 16, 32}) {
    b.SetZoomLevel(level);
    const QImage shown = b.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = Pictures::Get(ZoomButton::PictureName(level)).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, picture) << level;
  }
  // Equal images alone would not prove that each picture was found.
  EXPECT_TRUE(Pictures::MissingNames().isEmpty()) << Pictures::MissingNames().join(',').toStdString();
  b.SetZoomLevel(8);
  const QImage enabled = b.grab().toImage().convertToFormat(QImage::Format_RGB32);
  b.setEnabled(false);
  const QImage veiled = b.grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (QPoint p : {QPoint(3, 7), QPoint(28, 7), QPoint(50, 3)}) {
    const QColor before = enabled.pixelColor(p), after = veiled.pixelColor(p);
    // Half way to white: still the picture, paled.
    EXPECT_NEAR(after.red(), (before.red() + 255) / 2, 2) << p.x();
    // A blue of 100 must come out near (100 + 255) / 2 = 177, with 2 either way for rounding.
    EXPECT_NEAR(after.blue(), (before.blue() + 255) / 2, 2) << p.x();
  }
}

}  // namespace
