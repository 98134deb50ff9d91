// How the lyrics editor's list draws a row: the stripe, the bar of the
// marker's colour, the selection's blue, the text's colour, and the bars
// drawn once per colour and size.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "lyrics/ui/LyricRowCells.h"
#include "platform/TimelineArt.h"

namespace {

constexpr QSize kCell(110, 18);

QImage Painted(int row, bool isRow, int colour, bool selected) {
  QImage image(kCell, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter g(&image);
  LyricRowCells::PaintBackground(g, kCell, row, isRow, colour, selected);
  return image;
}

}  // namespace

TEST(LyricRowCells, EachRowIsABarOfItsMarkersColourOnItsStripe) {
  const QColor stripe(0xE8, 0xF3, 0xFE);
  const QColor blue(61, 128, 223);
  struct Case {
    const char* name;
    int row;
    bool isRow;
    int colour;
    bool selected;
    QColor corner, middle;  // at the cell's top left, in the bar's middle
  };
  const Case cases[] = {
      {"an even row", 0, true, 3, false, stripe, Pictures::EventMarkerSwatch(3)},
      {"an odd row", 1, true, 3, false, Qt::white, Pictures::EventMarkerSwatch(3)},
      {"another colour", 2, true, 12, false, stripe, Pictures::EventMarkerSwatch(12)},
      {"selected", 1, true, 3, true, blue, blue},
      {"an even place below the rows", 4, false, 3, false, stripe, stripe},
      {"an odd place below the rows", 5, false, 3, true, Qt::white, Qt::white},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage image = Painted(c.row, c.isRow, c.colour, c.selected);
    EXPECT_EQ(image.pixelColor(0, 0), c.corner);
    EXPECT_EQ(image.pixelColor(kCell.width() / 2, kCell.height() / 2), c.middle);
    // The bar ends 3 pixels before the cell's right edge.
    EXPECT_EQ(image.pixelColor(kCell.width() - 1, kCell.height() / 2), c.corner);
  }
}

TEST(LyricRowCells, TheTextIsDarkOnLightBarsAndWhiteOnDarkOnesAndOnTheSelection) {
  const QColor black(0, 0, 0);
  const QColor white(255, 255, 255);
  for (int colour = 0; colour < 16; ++colour) {
    SCOPED_TRACE(colour);
    const QColor bar = Pictures::EventMarkerSwatch(colour);
    const bool dark = 0.299 * bar.red() + 0.587 * bar.green() + 0.114 * bar.blue() < 128;
    EXPECT_EQ(LyricRowCells::TextColour(true, colour, false), dark ? white : black);
    EXPECT_EQ(LyricRowCells::TextColour(true, colour, true), white);
  }
  EXPECT_EQ(LyricRowCells::TextColour(false, 0, true), black);
}

// A paint of the list copies the bar of each row's colour: it is drawn the
// first time a colour shows at a size, and never again.
TEST(LyricRowCells, EachColoursBarIsDrawnOnceForACellSize) {
  ASSERT_EQ(LyricRowCells::KeptBars(), 0);
  QImage image(kCell, QImage::Format_ARGB32_Premultiplied);
  QPainter g(&image);
  for (int paint = 0; paint < 3; ++paint)
    for (int row = 0; row < 40; ++row) LyricRowCells::PaintBackground(g, kCell, row, true, row % 2 ? 5 : 9, false);
  EXPECT_EQ(LyricRowCells::KeptBars(), 2);
  // A wider list draws its bars again.
  LyricRowCells::PaintBackground(g, QSize(200, 18), 0, true, 5, false);
  EXPECT_EQ(LyricRowCells::KeptBars(), 3);
}

// The cell drawn from the kept pictures is what drawing it step by step
// shows: the stripe, the bar drawn on its own over it, the selection's blue;
// on a list's picture with and without an alpha channel.
TEST(LyricRowCells, AKeptCellLooksAsTheCellDrawnStepByStep) {
  const auto reference = [](QImage& image, int row, bool isRow, int colour, bool selected) {
    QPainter g(&image);
    const QRect whole(QPoint(0, 0), kCell);
    if (row % 2 == 0) g.fillRect(whole, QColor(0xE8, 0xF3, 0xFE));
    if (!isRow) return;
    QImage bar(kCell, QImage::Format_ARGB32_Premultiplied);
    bar.fill(Qt::transparent);
    {
      QPainter p(&bar);
      const int h = kCell.height() - 4;
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(Qt::NoPen);
      p.setBrush(Pictures::EventMarkerSwatch(colour));
      p.drawRoundedRect(QRectF(1, 2, kCell.width() - 4, h), h / 2.0, h / 2.0);
    }
    g.drawImage(0, 0, bar);
    if (selected) g.fillRect(whole, QColor(61, 128, 223));
  };
  for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
    for (int colour = 0; colour < 16; ++colour) {
      for (int row = 0; row < 4; ++row) {
        for (const bool isRow : {true, false}) {
          for (const bool selected : {false, true}) {
            SCOPED_TRACE(testing::Message() << "format " << format << " colour " << colour << " row " << row
                                            << (isRow ? " a row" : " below the rows") << (selected ? " selected" : ""));
            QImage drawn(kCell, format);
            drawn.fill(Qt::white);
            QImage expected = drawn;
            QImage scratch = drawn;
            for (QImage* image : {&scratch, &drawn}) {  // drawn, then from what was kept
              QPainter g(image);
              LyricRowCells::PaintBackground(g, kCell, row, isRow, colour, selected);
            }
            reference(expected, row, isRow, colour, selected);
            EXPECT_EQ(drawn, expected);
          }
        }
      }
    }
  }
}

// A selected row is all blue: no bar is drawn or kept for it.
TEST(LyricRowCells, ASelectedRowNeedsNoBar) {
  QImage image(kCell, QImage::Format_ARGB32_Premultiplied);
  QPainter g(&image);
  for (int row = 0; row < 40; ++row) LyricRowCells::PaintBackground(g, kCell, row, true, row % 16, true);
  EXPECT_EQ(LyricRowCells::KeptBars(), 0);
  EXPECT_EQ(image.pixelColor(0, 0), QColor(61, 128, 223));
}
