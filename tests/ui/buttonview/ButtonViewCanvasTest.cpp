// The button canvas as drawn: pages, the off-screen picture, button pictures
// per look, draw order, and paints that cannot get memory. Checked on the
// canvas's grabbed image by pixel colours and regions.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "playlist/ButtonViewGrid.h"
#include "playlist/SongButtonLook.h"
#include "ui/buttonview/ButtonViewCanvas.h"

namespace {

// A canvas whose pictures can be refused, as when memory runs out, and that
// counts the pictures it makes.
class StarvedCanvas : public ButtonViewCanvas {
 public:
  bool refuse = false;
  int refused = 0;
  int made = 0;

 protected:
  QImage NewPicture(int width, int height) override {
    if (refuse) {
      ++refused;
      return QImage();
    }
    ++made;
    return ButtonViewCanvas::NewPicture(width, height);
  }
};

bool Near(QRgb a, const QColor& b, int tolerance = 12) {
  return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
         std::abs(qBlue(a) - b.blue()) <= tolerance;
}
std::string Hex(QRgb c) { return QColor(c).name().toStdString(); }

struct CanvasFixture : ::testing::Test {
  StarvedCanvas canvas;
  QString events;

  void SetUp() override {
    canvas.resize(330, 200);
    canvas.PagesExistAboveCurrentPage = [this] { events += "above "; };
    canvas.NoPagesExistAboveCurrentPage = [this] { events += "noAbove "; };
    canvas.PagesExistBelowCurrentPage = [this] { events += "below "; };
    canvas.NoPagesExistBelowCurrentPage = [this] { events += "noBelow "; };
  }

  // count songs, positions 1..count unless given, colour = row mod 6.
  void Build(int count, QList<qint32> positions = {}, QStringList titles = {}) {
    QList<qint32> colours;
    for (int i = 0; i < count; ++i) {
      if (positions.size() <= i) positions << i + 1;
      if (titles.size() <= i) titles << QStringLiteral("Song %1").arg(i + 1);
      colours << i % 6;
    }
    canvas.SetupButtons(titles, positions, colours, 42, 3);
  }

  QRect RectOf(int n) const {
    const auto* b = canvas.Grid().Button(n);
    return ButtonViewGrid::PictureRect(b->x, b->y, canvas.Grid().ButtonWidth, canvas.Grid().ButtonHeight);
  }
  // A point of button n's body clear of its title and edge: just inside the
  // middle slice, half way down.
  QPoint BodyPoint(int n) const {
    const QRect r = RectOf(n);
    return QPoint(r.left() + int(SongButtonLook::EndWidth(r.height())) + 2, r.top() + r.height() / 2);
  }
  QImage Shot() { return canvas.grab().toImage(); }
  // The buttons of the displayed page.
  QList<qint32> Shown() const {
    QList<qint32> shown;
    for (qint32 n = 1; n <= canvas.Grid().ButtonCount(); ++n)
      if (canvas.Grid().Button(n)->Visible) shown << n;
    return shown;
  }
  // Each of the given buttons shows its own colour on the shot.
  void ExpectDrawn(const QImage& shot, const QList<qint32>& buttons) const {
    for (const qint32 n : buttons) {
      const QColor body = SongButtonLook::LookOf(canvas.Grid().Button(n)->ButtonColor, false, false).body;
      EXPECT_TRUE(Near(shot.pixel(BodyPoint(n)), body)) << n << " " << Hex(shot.pixel(BodyPoint(n)));
    }
  }
};

bool IsStage(QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) >= 0xB2 && qRed(c) <= 0xE2; }

TEST_F(CanvasFixture, PageEventsReportPagesAboveAndBelow) {
  Build(40);
  const int pages = canvas.Grid().PageCount;
  ASSERT_GE(pages, 3);
  const struct {
    int page;
    QString expected;
  } cases[] = {{1, "noAbove below "}, {2, "above below "}, {pages, "above noBelow "}};
  for (const auto& c : cases) {
    events.clear();
    canvas.Grid().DisplayedPage = c.page;
    canvas.ShowButtonsAppropriateForPage();
    EXPECT_EQ(events, c.expected) << c.page;
  }
  events.clear();
  Build(2);
  EXPECT_EQ(events, "noAbove noBelow ");  // a build reports its pages too
}

TEST_F(CanvasFixture, EachColourIndexPaintsItsBodyOnTheStage) {
  Build(6);
  const QImage shot = Shot();
  for (int n = 1; n <= 6; ++n) {
    const QColor body = SongButtonLook::LookOf(n - 1, false, false).body;
    EXPECT_TRUE(Near(shot.pixel(BodyPoint(n)), body)) << n << " " << Hex(shot.pixel(BodyPoint(n)));
    // The last two columns of a button show the stage behind it.
    const QRect r = RectOf(n);
    EXPECT_TRUE(IsStage(shot.pixel(r.right(), r.center().y()))) << n;
    EXPECT_TRUE(IsStage(shot.pixel(r.right() - 1, r.center().y()))) << n;
    // The rounded corner is not the button's.
    EXPECT_TRUE(IsStage(shot.pixel(r.topLeft()))) << n;
  }
  // Below the lowest button lies only the stage.
  int lowest = 0;
  for (int n = 1; n <= 6; ++n) lowest = std::max(lowest, RectOf(n).bottom());
  ASSERT_LT(lowest + 1, canvas.height());
  for (int x = 0; x < canvas.width(); x += 7) EXPECT_TRUE(IsStage(shot.pixel(x, lowest + 1))) << x;
}

TEST_F(CanvasFixture, TitlesAreInkedInTheTitleColourWithinTheirBand) {
  const QString longTitle = QStringLiteral("Ünïcødé — Øresund Nights and a Very Long Encore Medley Title");
  Build(3, {}, {QStringLiteral("Hi"), longTitle, QStringLiteral("日本の歌")});
  const QImage shot = Shot();
  const int w = canvas.Grid().ButtonWidth;
  const int h = canvas.Grid().ButtonHeight;
  const int band = SongButtonLook::AvailableWidth(w, h);
  for (int n = 1; n <= 3; ++n) {
    const QColor title = SongButtonLook::LookOf(n - 1, false, false).title;
    const QRect r = RectOf(n);
    int ink = 0;
    int inkLeft = r.right();
    int inkRight = r.left();
    // Only the rows between the rounded ends' corners: the edge line shares
    // the title's colour.
    for (int y = r.top() + 12; y <= r.bottom() - 12; ++y)
      for (int x = r.left() + 4; x <= r.right() - 4; ++x)
        if (Near(shot.pixel(x, y), title, 6)) {
          ++ink;
          inkLeft = std::min(inkLeft, x);
          inkRight = std::max(inkRight, x);
        }
    EXPECT_GT(ink, 20) << n;
    // Shortened or not, the title keeps within its band (plus the shadow's
    // rounding and a pixel of glyph overhang).
    EXPECT_GE(inkLeft - r.left(), (w - band) / 2 - 2) << n;
    EXPECT_LE(inkRight - r.left(), (w + band) / 2 + 2) << n;
  }
}

TEST_F(CanvasFixture, OnlyTheDisplayedPageIsDrawn) {
  Build(40);
  const qint64 perPage = canvas.Grid().PerPage();
  ASSERT_GT(perPage, 0);
  // The first button of page 2 lands in the cell of button 1.
  const int second = int(perPage) + 1;
  canvas.Grid().Button(second)->ButtonColor = 3;  // button 1 is Teal
  canvas.Grid().DisplayedPage = 2;
  canvas.ShowButtonsAppropriateForPage();
  EXPECT_FALSE(canvas.Grid().Button(1)->Visible);
  EXPECT_EQ(RectOf(second), RectOf(1));
  const QImage shot = Shot();
  EXPECT_TRUE(Near(shot.pixel(BodyPoint(second)), SongButtonLook::LookOf(3, false, false).body))
      << Hex(shot.pixel(BodyPoint(second)));
}

TEST_F(CanvasFixture, PlayingMarkMovesBetweenButtons) {
  Build(4);
  const QColor playing = SongButtonLook::LookOf(0, true, false).body;
  canvas.SetButtonPlaying(2);
  EXPECT_TRUE(canvas.Grid().Button(2)->PlayingSong);
  QImage shot = Shot();
  EXPECT_TRUE(Near(shot.pixel(BodyPoint(2)), playing)) << Hex(shot.pixel(BodyPoint(2)));
  canvas.SetButtonPlaying(3);
  shot = Shot();
  EXPECT_FALSE(canvas.Grid().Button(2)->PlayingSong);
  EXPECT_TRUE(Near(shot.pixel(BodyPoint(2)), SongButtonLook::LookOf(1, false, false).body));
  EXPECT_TRUE(Near(shot.pixel(BodyPoint(3)), playing));
  canvas.SetButtonPlaying(-1);
  EXPECT_EQ(canvas.PlayingButton, 0);
  EXPECT_TRUE(Near(Shot().pixel(BodyPoint(3)), SongButtonLook::LookOf(2, false, false).body));
  // A rebuild keeps the playing song's mark.
  canvas.SetButtonPlaying(1);
  Build(4);
  EXPECT_TRUE(canvas.Grid().Button(1)->PlayingSong);
  EXPECT_TRUE(Near(Shot().pixel(BodyPoint(1)), playing));
}

TEST_F(CanvasFixture, SelectionRingOnlyWhileButtonsCanMove) {
  Build(2);
  canvas.Grid().Button(1)->Selected = true;
  const QPoint onRing(3, canvas.Grid().ButtonHeight / 2);
  for (const bool editing : {false, true}) {
    canvas.PositionEditingEnabled = editing;
    canvas.PaintButton(1);
    const QImage picture = canvas.Picture(1);
    ASSERT_FALSE(picture.isNull());
    const QRgb pixel = picture.pixel(onRing);
    EXPECT_EQ(Near(pixel, SongButtonLook::RingColour(), 4), editing) << Hex(pixel);
    EXPECT_EQ(qAlpha(pixel), 255) << editing;  // the ring belongs to the shape
    EXPECT_TRUE(Near(picture.pixel(BodyPoint(1) - RectOf(1).topLeft()),
                     SongButtonLook::LookOf(0, false, true).body));
  }
}

TEST_F(CanvasFixture, LaterOfTwoButtonsInOneCellIsOnTopUntilTheOtherIsBroughtToFront) {
  Build(2, {1, 1});
  const QPoint p = BodyPoint(1);
  ASSERT_EQ(p, BodyPoint(2));
  EXPECT_TRUE(Near(Shot().pixel(p), SongButtonLook::LookOf(1, false, false).body));
  canvas.BringToFront(1);
  EXPECT_TRUE(Near(Shot().pixel(p), SongButtonLook::LookOf(0, false, false).body));
  // Numbers stay with their rows.
  EXPECT_EQ(canvas.Grid().Button(1)->Title, "Song 1");
  EXPECT_EQ(canvas.Grid().Button(1)->SongListIndex, 0);
}

TEST_F(CanvasFixture, NoMemoryForAButtonPictureKeepsTheOldOne) {
  Build(2);
  const QImage before = canvas.Picture(1);
  ASSERT_FALSE(before.isNull());
  (void)Shot();
  canvas.refuse = true;
  canvas.SetButtonPlaying(1);
  EXPECT_GT(canvas.refused, 0);
  EXPECT_TRUE(canvas.Grid().Button(1)->PlayingSong);  // the state is kept
  EXPECT_EQ(canvas.Picture(1), before);
  canvas.refuse = false;
  canvas.RefreshPic(1);
  EXPECT_TRUE(Near(Shot().pixel(BodyPoint(1)), SongButtonLook::LookOf(0, true, false).body));
}

TEST_F(CanvasFixture, NoMemoryForTheOffScreenPictureSkipsThePaintAndKeepsTheButtons) {
  Build(3);
  canvas.refuse = true;
  (void)Shot();  // the first paint cannot make its picture
  EXPECT_GT(canvas.refused, 0);
  EXPECT_EQ(canvas.Grid().ButtonCount(), 3);
  EXPECT_FALSE(canvas.Picture(3).isNull());
  canvas.RefreshPic(1);  // no off-screen picture yet: only the button's own
  canvas.refuse = false;
  EXPECT_TRUE(Near(Shot().pixel(BodyPoint(3)), SongButtonLook::LookOf(2, false, false).body));
  // A grown canvas that cannot get a new picture skips its paint too; the
  // next paint with memory draws at the new size.
  canvas.refuse = true;
  canvas.resize(400, 260);
  (void)Shot();
  canvas.refuse = false;
  const QImage shot = Shot();
  EXPECT_EQ(shot.size(), QSize(400, 260));
  EXPECT_TRUE(IsStage(shot.pixel(395, 255))) << Hex(shot.pixel(395, 255));
}

TEST_F(CanvasFixture, RelayoutForANewWidthRepaintsButtonsAtTheNewWidth) {
  Build(3);
  const int before = canvas.Grid().ButtonWidth;
  canvas.resize(480, 200);
  canvas.WidthChanged();
  const int after = canvas.Grid().ButtonWidth;
  ASSERT_GT(after, before);
  EXPECT_EQ(canvas.Picture(1).width(), after);
  const QImage shot = Shot();
  const QRect r = RectOf(3);
  EXPECT_TRUE(Near(shot.pixel(r.right() - 10, r.center().y()), SongButtonLook::LookOf(2, false, false).body));
  int layouts = 0;
  canvas.ButtonLayoutChanged = [&] { ++layouts; };
  canvas.resize(480, 400);
  canvas.UpdateButtonLayout();
  EXPECT_EQ(layouts, 1);
  EXPECT_EQ(canvas.Picture(2).height(), canvas.Grid().ButtonHeight);
}

// Pictures: made for the displayed page only, none while hidden, dropped on
// hiding and on turning the page, and never more bytes than the budget.

TEST_F(CanvasFixture, OnlyTheDisplayedPageHasPictures) {
  Build(40);
  const QList<qint32> firstPage = Shown();
  ASSERT_GT(canvas.Grid().PageCount, 1);
  ASSERT_LT(firstPage.size(), 40);
  EXPECT_EQ(canvas.PictureCount(), firstPage.size());
  EXPECT_EQ(canvas.made, firstPage.size());
  EXPECT_EQ(canvas.PictureBytes(), qint64(firstPage.size()) * canvas.Picture(1).sizeInBytes());
  canvas.Grid().DisplayedPage = 2;
  canvas.ShowButtonsAppropriateForPage();
  const QList<qint32> secondPage = Shown();
  EXPECT_EQ(canvas.PictureCount(), secondPage.size()) << "the first page's pictures are dropped";
  ExpectDrawn(Shot(), secondPage);
  // A button of another page has no picture and gets none by asking.
  EXPECT_TRUE(canvas.Picture(firstPage.first()).isNull());
  EXPECT_FALSE(canvas.Picture(secondPage.first()).isNull());
}

TEST_F(CanvasFixture, AHiddenCanvasMakesNoPicturesUntilItIsShown) {
  canvas.hide();
  Build(40);
  canvas.SetButtonPlaying(2);
  canvas.SetButtonSelected(3);
  canvas.Grid().DisplayedPage = 2;
  canvas.ShowButtonsAppropriateForPage();
  canvas.Grid().DisplayedPage = 1;
  canvas.ShowButtonsAppropriateForPage();
  canvas.UpdateButtonLayout();
  EXPECT_EQ(canvas.made, 0);
  EXPECT_EQ(canvas.PictureCount(), 0);
  EXPECT_EQ(canvas.PictureBytes(), 0);
  // Shown, the page is drawn in its present state.
  canvas.show();
  const QImage shot = Shot();
  EXPECT_EQ(canvas.PictureCount(), Shown().size());
  EXPECT_TRUE(Near(shot.pixel(BodyPoint(2)), SongButtonLook::LookOf(1, true, false).body))
      << Hex(shot.pixel(BodyPoint(2)));
  EXPECT_TRUE(Near(shot.pixel(BodyPoint(3)), SongButtonLook::LookOf(2, false, true).body))
      << Hex(shot.pixel(BodyPoint(3)));
  ExpectDrawn(shot, Shown().mid(3));
  // Hidden again, it lets go of them.
  canvas.hide();
  EXPECT_EQ(canvas.PictureCount(), 0);
  EXPECT_EQ(canvas.PictureBytes(), 0);
}

TEST_F(CanvasFixture, PicturesNeverPassTheBudgetAndThePageStillDrawsInFull) {
  Build(12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 1, 1});  // three buttons stacked on cell 1
  const QList<qint32> shown = Shown();
  ASSERT_EQ(shown.size(), 12);
  const qint64 onePicture = canvas.Picture(1).sizeInBytes();
  ASSERT_GT(onePicture, 0);
  const struct {
    qint64 budget;
    int held;
  } cases[] = {{0, 1}, {onePicture, 1}, {3 * onePicture + onePicture / 2, 3}, {100 * onePicture, 12}};
  for (const auto& c : cases) {
    canvas.SetPictureBudget(c.budget);
    EXPECT_LE(canvas.PictureBytes(), std::max(c.budget, onePicture)) << c.budget;
    const QImage shot = Shot();
    EXPECT_LE(canvas.PictureBytes(), std::max(c.budget, onePicture)) << c.budget;
    EXPECT_EQ(canvas.PictureCount(), c.held) << c.budget;
    // The topmost of the stacked buttons is on cell 1.
    ExpectDrawn(shot, {2, 3, 4, 5, 6, 7, 8, 9, 12});
    canvas.SetButtonPlaying(5);
    EXPECT_TRUE(Near(Shot().pixel(BodyPoint(5)), SongButtonLook::LookOf(4, true, false).body)) << c.budget;
    canvas.SetButtonPlaying(0);
    for (const qint32 n : shown) canvas.RefreshPic(n);
    EXPECT_LE(canvas.PictureBytes(), std::max(c.budget, onePicture)) << c.budget;
  }
  // A hit needs the pressed button's picture, made again when it was dropped.
  canvas.SetPictureBudget(0);
  (void)Shot();
  EXPECT_EQ(canvas.PicHit(BodyPoint(5).x(), BodyPoint(5).y()), 5);
}

}  // namespace
