// The skinned button family: what each gesture raises, which face shows,
// how Type chooses the pictures, and the double-click rule of the splitters.
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QtTest/qtestmouse.h>
#include <stdexcept>

#include "platform/PictureRegistry.h"
#include "ui/controls/SkinnedButtons.h"

namespace {

struct Util : UtilityButton {
  using UtilityButton::Face;
};
struct Toggle : UtilityButtonToggle {
  using UtilityButtonToggle::Face;
};
struct Act : ActButton {
  using ActButton::Face;
};

const QPixmap& Pic(const char* name) { return Pictures::Get(QString::fromLatin1(name)); }
// Compares identity, not pixels: copies of a QPixmap share a cacheKey until one of them is
// changed, while two pixmaps loaded apart differ even with equal content. The tests count on
// Face() giving the registry's own pixmap.
bool Same(const QPixmap& a, const QPixmap& b) { return a.cacheKey() == b.cacheKey(); }

void Enter(QWidget* w) {
  QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QCoreApplication::sendEvent(w, &e);
}
void Leave(QWidget* w) {
  QEvent e(QEvent::Leave);
  QCoreApplication::sendEvent(w, &e);
}

// One gesture of the tables below.
enum class Gesture { ClickInside, ReleaseRightOf, ReleaseBelow, ReleaseAtWidth, ReleaseLeftOf, DragOutAndBack };

// The press lands at (5, 5) whatever the gesture, so the cases differ just in where the pointer
// goes afterwards. The points past the right and bottom edges come from the widget's current size,
// so the button must have its final size before this is called.
void Perform(QWidget* w, Gesture g) {
  const QPoint in(5, 5);
  QTest::mousePress(w, Qt::LeftButton, {}, in);
  QPoint release = in;
  switch (g) {
    case Gesture::ClickInside: break;
    case Gesture::ReleaseRightOf: release = QPoint(w->width() + 1, 5); break;
    case Gesture::ReleaseBelow: release = QPoint(5, w->height() + 3); break;
    case Gesture::ReleaseAtWidth: release = QPoint(w->width(), 5); break;
    case Gesture::ReleaseLeftOf: release = QPoint(-1, 5); break;
    case Gesture::DragOutAndBack:
      QTest::mouseMove(w, QPoint(w->width() + 10, 5));
      QTest::mouseMove(w, in);
      break;
  }
  QTest::mouseRelease(w, Qt::LeftButton, {}, release);
}

struct ReleaseCase {
  Gesture gesture;
  bool acts;
};

const ReleaseCase kReleaseCases[] = {
    {Gesture::ClickInside, true},     {Gesture::ReleaseRightOf, false}, {Gesture::ReleaseBelow, false},
    // One pixel past the last column is outside, and so is any negative position.
    {Gesture::ReleaseAtWidth, false}, {Gesture::ReleaseLeftOf, false},  {Gesture::DragOutAndBack, true},
};

}  // namespace

TEST(SkinnedButtons, UtilityButtonActsOnReleaseInsideOnly) {
  for (const auto& c : kReleaseCases) {
    // A new button for each gesture, so no state carries over. Type comes before RaiseOpen because
    // opening takes the size from that type's picture, and Perform measures from it.
    Util b;
    b.Type = 0;
    b.RaiseOpen();
    int actions = 0;
    b.Action = [&] { ++actions; };
    Perform(&b, c.gesture);
    EXPECT_EQ(actions, c.acts ? 1 : 0) << int(c.gesture);
    // Holds for the releases outside too: a press that raises nothing must still be ended, or the
    // button would stay down.
    EXPECT_FALSE(b.Pressed);
  }
}

TEST(SkinnedButtons, ToggleFlipsBeforeActionAndOnlyOnReleaseInside) {
  for (const auto& c : kReleaseCases) {
    Toggle b;
    b.Type = 3;
    b.RaiseOpen();
    std::vector<bool> valuesSeen;
    // Value() is sampled inside the handler, the one place where the order of flip and action
    // shows; reading it after the click would give true either way.
    b.Action = [&] { valuesSeen.push_back(b.Value()); };
    Perform(&b, c.gesture);
    if (c.acts) {
      ASSERT_EQ(valuesSeen.size(), 1u) << int(c.gesture);
      EXPECT_TRUE(valuesSeen[0]);  // the handler reads the new value
      Perform(&b, Gesture::ClickInside);
      EXPECT_FALSE(b.Value());
    } else {
      EXPECT_TRUE(valuesSeen.empty()) << int(c.gesture);
      EXPECT_FALSE(b.Value());
    }
  }
}

TEST(SkinnedButtons, ActButtonActsAtThePressWithThePressedFaceShowing) {
  Act b;
  b.Type = 0;
  b.RaiseOpen();
  std::vector<std::pair<bool, bool>> seen;  // Pressed, face is the pressed picture
  // The state has to be recorded from within Action: by the time mousePress returns, the button is
  // already back to normal, so a check afterwards would miss the pressed face.
  b.Action = [&] { seen.push_back({b.Pressed, Same(b.Face(), Pic("ActionButtonPushed"))}); };
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(4, 4));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].first);
  EXPECT_TRUE(seen[0].second);
  EXPECT_FALSE(b.Pressed);  // normal again once the menu closed
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_EQ(seen.size(), 1u);  // the release raises nothing
}

TEST(SkinnedButtons, DisabledButtonsNeverActAndShowTheirDisabledFace) {
  Util u;
  u.Type = 3;
  u.RaiseOpen();
  Toggle t;
  t.Type = 0;
  t.RaiseOpen();
  // Set before the button is disabled, so the later checks can show two things: a click leaves the
  // value at true, and the inactive picture wins over the toggled one.
  t.SetValue(true);
  Act a;
  a.RaiseOpen();
  int actions = 0;
  u.Action = t.Action = a.Action = [&] { ++actions; };
  for (QWidget* w : std::initializer_list<QWidget*>{&u, &t, &a}) {
    w->setEnabled(false);
    Perform(w, Gesture::ClickInside);
  }
  EXPECT_EQ(actions, 0);
  EXPECT_TRUE(t.Value());
  EXPECT_TRUE(Same(u.Face(), Pic("PageUpButtonInactive")));
  EXPECT_TRUE(Same(t.Face(), Pic("LockButtonInactive")));
  EXPECT_TRUE(Same(a.Face(), Pic("ActionButtonInactive")));
}

TEST(SkinnedButtons, FaceFollowsPressedAndMouseIn) {
  Util b;
  b.Type = 0;
  b.RaiseOpen();
  EXPECT_TRUE(Same(b.Face(), Pic("PlusButton")));
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_TRUE(Same(b.Face(), Pic("PlusButtonPushed")));
  QTest::mouseMove(&b, QPoint(100, 3));  // held and dragged off: normal face
  EXPECT_FALSE(b.MouseIn);
  EXPECT_TRUE(Same(b.Face(), Pic("PlusButton")));
  QTest::mouseMove(&b, QPoint(3, 3));
  // The pressed face returns without a second press, so dragging off changes MouseIn and leaves
  // the hold itself in force.
  EXPECT_TRUE(Same(b.Face(), Pic("PlusButtonPushed")));
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(3, 3));
  Enter(&b);
  EXPECT_TRUE(b.MouseIn);
  Leave(&b);
  EXPECT_FALSE(b.MouseIn);
}

TEST(SkinnedButtons, ToggledTypesTwoToEightLookPressedAtRest) {
  Toggle b;
  b.Type = 3;
  b.RaiseOpen();
  b.SetValue(true);
  EXPECT_TRUE(Same(b.Face(), Pic("BoldPressedImage")));
  Toggle lock;
  lock.Type = 0;
  lock.RaiseOpen();
  lock.SetValue(true);
  EXPECT_TRUE(Same(lock.Face(), Pic("LockButtonPict")));
}

TEST(SkinnedButtons, SettingValueFromCodeIsSilent) {
  Toggle b;
  b.RaiseOpen();
  int actions = 0;
  b.Action = [&] { ++actions; };
  b.SetValue(true);
  b.SetValue(false);
  EXPECT_EQ(actions, 0);
}

TEST(SkinnedButtons, OpeningSizesToTheNormalPictureThenRaisesOpen) {
  UtilityButton b;
  b.Type = 7;
  // A size that differs from the expected one, so the change to 42 by 22 has to come from
  // RaiseOpen. Recording the size inside Open shows that the sizing is done before the handler
  // runs.
  b.resize(100, 50);
  QSize sizeAtOpen;
  b.Open = [&] { sizeAtOpen = b.size(); };
  b.RaiseOpen();
  EXPECT_EQ(sizeAtOpen, QSize(42, 22));
  EXPECT_EQ(b.size(), Pic("VolumeButtonBackgroundImage").size());
}

TEST(SkinnedButtons, TypeOutsideTheTable) {
  Util u;
  u.SetType(4);
  EXPECT_THROW(u.SetType(13), std::out_of_range);
  EXPECT_TRUE(Same(u.Face(), Pic("PageDownButton")));  // pictures unchanged
  Toggle t;
  EXPECT_THROW(t.SetType(11), std::out_of_range);

  Act a;
  a.SetType(1);
  // ActButton does not throw for 5 as the other two do for their numbers: Type takes the new value
  // while face and size stay as they were, so Type and picture can disagree afterwards.
  a.SetType(5);  // keeps the Type 1 pictures and size
  EXPECT_EQ(a.Type, 5);
  EXPECT_TRUE(Same(a.Face(), Pic("TunerOptionsImage")));
  EXPECT_EQ(a.size(), QSize(31, 22));
}

TEST(SkinnedButtons, UtilityButtonRaisesPaintAfterItsFace) {
  UtilityButton b;
  b.RaiseOpen();
  QColor under;
  b.Paint = [&](QPainter& g) {
    under = QColor(0, 0, 0);
    g.fillRect(QRect(0, 0, 2, 2), Qt::red);
  };
  const QImage shot = b.grab().toImage();
  EXPECT_TRUE(under.isValid());
  // The 2 by 2 square covers pixels 0 and 1 both ways: (1, 1) is red only if the handler paints
  // over the face, and (15, 11) lies outside the square and must not be red.
  EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::red));
  EXPECT_NE(shot.pixelColor(15, 11), QColor(Qt::red));
}

TEST(SkinnedButtons, ActionTextButtonShortensItsText) {
  ActionTextButton b;
  b.Type = 1;
  b.RaiseOpen();
  EXPECT_EQ(b.size(), QSize(39, 22));
  b.DisplayText = QStringLiteral("A rather long font size text");
  const QImage shot = b.grab().toImage();
  // Nothing is drawn past width - 23 + 10 (the text's right limit), except the face's own arrow.
  int inkPastLimit = 0;
  const QImage face = Pic("FontSizeButtonImage").toImage();
  // At width 39 the limit is 39 - 23 + 10 = 26, so columns 27 to 29 are the first ones past it.
  // Comparing with the bare face leaves its own drawing out of the count.
  for (int x = 27; x < 30; ++x)
    for (int y = 2; y < 20; ++y)
      if (shot.pixel(x, y) != face.pixel(x, y)) ++inkPastLimit;
  EXPECT_EQ(inkPastLimit, 0);
}

TEST(SkinnedButtons, IconButtonCentresItsIcon) {
  IconButton b;
  b.RaiseOpen();
  EXPECT_EQ(b.size(), QSize(25, 22));
  QPixmap icon(13, 10);
  icon.fill(QColor(0x12, 0x34, 0x56));
  b.Icon = icon;
  const QImage shot = b.grab().toImage();
  // The icon starts at ((25 - 13) / 2, (22 - 10) / 2) = (6, 6) and ends at (18, 15). Those corners
  // must have its colour, and columns 5 and 19 beside it must not.
  EXPECT_EQ(shot.pixelColor(6, 6), QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(shot.pixelColor(18, 15), QColor(0x12, 0x34, 0x56));
  EXPECT_NE(shot.pixelColor(5, 6), QColor(0x12, 0x34, 0x56));
  EXPECT_NE(shot.pixelColor(19, 6), QColor(0x12, 0x34, 0x56));
}

TEST(SkinnedButtons, KeysAndMouseStopAtTheButton) {
  QWidget parent;
  auto* b = new UtilityButton(&parent);
  b->RaiseOpen();
  bool windowSawMouse = false;
  b->MouseDown = [&](int, int) { return windowSawMouse = true; };
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_FALSE(windowSawMouse);
  // A key event starts out accepted, so a false flag afterwards means that the button, and the
  // plain parent it is passed on to, ignored it.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QCoreApplication::sendEvent(b, &key);
  EXPECT_FALSE(key.isAccepted());  // left to the window's own key handling
}

// --- the splitters' double click ------------------------------------------

TEST(DoubleClickCanvas, TellsDoubleClicksByTheTimeSinceTheLastRelease) {
  struct Step {
    double pressAt, releaseAt;
  };
  struct Case {
    const char* name;
    std::vector<Step> clicks;
    bool claim;
    std::vector<std::string> expected;
  };
  // Times are in microseconds. 1.35e6 - 1.1e6 is 0.25 s and makes a double click; 1.4e6 - 1.1e6 is
  // exactly 0.3 s and does not. With three clicks the third press is measured from the second
  // release, 0.05 s earlier, so the release of a double click can itself lead to another.
  const Case cases[] = {
      {"quick second press", {{1e6, 1.1e6}, {1.35e6, 1.4e6}}, true, {"down", "up", "double", "up"}},
      {"exactly 0.3 s", {{1e6, 1.1e6}, {1.4e6, 1.5e6}}, true, {"down", "up", "down", "up"}},
      {"three quick clicks",
       {{1e6, 1.1e6}, {1.2e6, 1.25e6}, {1.3e6, 1.35e6}},
       true,
       {"down", "up", "double", "up", "double", "up"}},
      // An unclaimed first click leaves no release time behind.
      {"unclaimed", {{1e6, 1.1e6}, {1.2e6, 1.3e6}}, false, {"down", "down"}},
  };
  for (const auto& c : cases) {
    DoubleClickCanvas canvas;
    canvas.resize(100, 20);
    double now = 0;
    canvas.Microseconds = [&] { return now; };
    std::vector<std::string> log;
    canvas.MouseDown = [&](int, int) {
      log.push_back("down");
      // The return value decides what follows: with false the release raises no "up", as in the
      // unclaimed case, and the quick second press is a plain "down" again.
      return c.claim;
    };
    canvas.MouseUp = [&](int, int) { log.push_back("up"); };
    canvas.DoubleClicked = [&](int x, int) {
      EXPECT_EQ(x, 50);  // no distance rule: anywhere on the control
      log.push_back("double");
    };
    bool first = true;
    for (const auto& s : c.clicks) {
      const QPoint at = first ? QPoint(5, 5) : QPoint(50, 5);
      first = false;
      now = s.pressAt;
      QTest::mousePress(&canvas, Qt::LeftButton, {}, at);
      now = s.releaseAt;
      QTest::mouseRelease(&canvas, Qt::LeftButton, {}, at);
    }
    EXPECT_EQ(log, c.expected) << c.name;
  }
}
