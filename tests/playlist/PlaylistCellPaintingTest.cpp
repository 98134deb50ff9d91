// The playlist's cells: which picture stands for a row, the colours of the
// bands, separators and text highlight for each kind of row, where pictures
// and text go at each text size, and what the two paint hooks leave in a cell.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/widgets/ListBox.h"
#include "platform/PictureRegistry.h"
#include "playlist/PlaylistCellPainting.h"
#include "playlist/PlaylistListSetup.h"
#include "playlist/PlaylistRow.h"
#include "playlist/PlaylistRowPictures.h"

namespace {

namespace Cells = PlaylistCellPainting;
using platform::ListBox;

TEST(PlaylistRowPictures, EndingModeIgnoresCaseAndRefusesAnythingElse) {
  const struct {
    const char* mode;
    const char* picture;
  } cases[] = {
      {"Off", "PlayArrowSmall"},       {"off", "PlayArrowSmall"},          {"ON", "StopSignIcon"},
      {"LoopGo", "LoopAndGo"},         {"loopstop", "LoopAndStop"},        {"LoopPartialGo", "LoopPartialAndGo"},
      {"LoopPartialStop", "LoopPartialAndStop"}, {"", ""},                 {"Offf", ""},
      {" Off", ""},                    {"Loop", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaylistRowPictures::EndingPicture(c.mode), c.picture) << c.mode;
}

TEST(PlaylistRowPictures, EventFileCodeChoosesTheIndicator) {
  const struct {
    const char* light;
    const char* midi;
    const char* hotkeys;
    const char* code;
    const char* picture;
  } cases[] = {
      {"", "", "", "---", ""},
      {"a.lsh", "", "", "L--", "LightshowIndicator"},
      {"", "b.mev", "", "-M-", "MIDIIndicator"},
      {"a", "b", "", "LM-", "LightShowMIDIIndicator"},
      {"", "", "c", "--H", "HotkeyIndicator"},
      {"a", "", "c", "L-H", "LightshowHotkeyIndicator"},
      {"", "b", "c", "-MH", "MIDIHotkeyIndicator"},
      {"a", "b", "c", "LMH", "LightshowMIDIHotkeyIndicator"},
      {" ", "", "", "L--", "LightshowIndicator"},  // any text counts as a file
  };
  for (const auto& c : cases) {
    const QString code = PlaylistRowPictures::FXIndicator(c.light, c.midi, c.hotkeys);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(PlaylistRowPictures::FXPicture(code), c.picture) << c.code;
  }
  EXPECT_EQ(PlaylistRowPictures::FXPicture("lmh"), "LightshowMIDIHotkeyIndicator");
  EXPECT_EQ(PlaylistRowPictures::FXPicture("LMHX"), "");
}

TEST(PlaylistRowPictures, SongTypeIsKeyboardOnlyForMidi) {
  EXPECT_EQ(PlaylistRowPictures::SongTypePicture("MIDI"), "MIDIKeyboard");
  EXPECT_EQ(PlaylistRowPictures::SongTypePicture("midi"), "MIDIKeyboard");
  for (const char* type : {"MP3", "Unknown", "", "MIDI file"})
    EXPECT_EQ(PlaylistRowPictures::SongTypePicture(type), "AudioWave") << type;
}

TEST(PlaylistRowPictures, EveryNamedPictureExistsAndHasArtwork) {
  QStringList names;
  for (const char* m : {"Off", "On", "LoopGo", "LoopStop", "LoopPartialGo", "LoopPartialStop"})
    names << PlaylistRowPictures::EndingPicture(m);
  for (const char* c : {"L--", "-M-", "LM-", "--H", "L-H", "-MH", "LMH"}) names << PlaylistRowPictures::FXPicture(c);
  names << "AudioWave" << "MIDIKeyboard" << "GreenGlossyImage" << "YellowGlossyImage";
  for (const QString& name : names) {
    ASSERT_TRUE(Pictures::Has(name)) << name.toStdString();
    const QImage image = Pictures::Get(name).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    // Not a blank: some pixels are opaque and they are not all one colour.
    int opaque = 0;
    QRgb first = 0;
    bool varied = false;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        if (qAlpha(p) < 200) continue;
        if (opaque++ == 0) first = p;
        else if (p != first) varied = true;
      }
    EXPECT_GT(opaque, 0) << name.toStdString();
    EXPECT_TRUE(varied) << name.toStdString();
  }
  // The seven indicators are seven different pictures.
  QSet<QString> distinct;
  for (const char* c : {"L--", "-M-", "LM-", "--H", "L-H", "-MH", "LMH"}) {
    const QImage i = Pictures::Get(PlaylistRowPictures::FXPicture(c)).toImage();
    distinct.insert(QString::number(i.cacheKey()) + QString::number(qHashBits(i.constBits(), i.sizeInBytes())));
  }
  EXPECT_EQ(distinct.size(), 7);
  EXPECT_TRUE(Pictures::MissingNames().isEmpty()) << Pictures::MissingNames().join(",").toStdString();
}

TEST(PlaylistCellColours, SeparatorAndHighlightFollowTheRowKind) {
  const struct {
    const char* what;
    Cells::RowState row;
    QColor separator;
    QColor highlight;
  } cases[] = {
      {"plain", {true, false, false, false}, Cells::kSeparator, Cells::kHighlight},
      {"playing", {true, true, false, false}, Cells::kPlayingSeparator, Cells::kPlayingHighlight},
      {"playing and current", {true, true, true, true}, Cells::kSeparator, Cells::kPlayingHighlight},
      {"playing, one of several selected", {true, true, true, false}, Cells::kPlayingSeparator,
       Cells::kPlayingHighlight},
      {"selected, not current", {true, false, true, false}, Cells::kSeparator, Cells::kHighlight},
      {"current", {true, false, true, true}, Cells::kSeparator, Cells::kHighlight},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cells::SeparatorColour(c.row), c.separator) << c.what;
    EXPECT_EQ(Cells::HighlightColour(c.row), c.highlight) << c.what;
  }
}

TEST(PlaylistCellPlaces, IconsScaleWithTheTextSizeAndCentre) {
  // An 85-pixel picture is drawn at the text size; a 145-pixel one at 12
  // points is 20 pixels.
  EXPECT_EQ(Cells::IconSize({85, 85}, 12), QSize(12, 12));
  EXPECT_EQ(Cells::IconSize({145, 145}, 12), QSize(20, 20));
  EXPECT_EQ(Cells::IconSize({145, 145}, 28), QSize(47, 47));
  EXPECT_EQ(Cells::IconSize({210, 120}, 28), QSize(69, 39));
  const struct {
    int cellWidth, rowHeight, w, h, size;
    bool end;
    QPoint at;
  } cases[] = {
      // 85 x 85 at 12 points: 12 x 12 in the middle of a 32 x 21 cell.
      {32, 21, 85, 85, 12, false, {10, 4}},
      // The End column sits s = 12/85 lower and right: 10.14 and 4.64.
      {32, 21, 85, 85, 12, true, {10, 4}},
      // At 28 points (s = 0.329): 145 px drawn 47.76 wide in an 88 x 50 cell.
      {88, 50, 145, 145, 28, false, {20, 1}},
      {88, 50, 145, 145, 28, true, {20, 1}},
      // At 85 points (s = 1) the End offset is one whole pixel.
      {200, 153, 100, 50, 85, false, {50, 51}},
      {200, 153, 100, 50, 85, true, {51, 52}},
      // A picture wider than the cell starts left of it (truncation toward zero).
      {10, 10, 85, 85, 28, false, {-9, -9}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Cells::IconOrigin(c.cellWidth, c.rowHeight, {c.w, c.h}, c.size, c.end), c.at)
        << c.cellWidth << " " << c.size << " " << c.end;
}

TEST(PlaylistCellPlaces, TextMarginsAndBaselineGrowWithTheTextSize) {
  const struct {
    int alignment, cellWidth, textWidth, size, x;
  } cases[] = {
      {ListBox::AlignDefault, 125, 40, 12, 5},  {ListBox::AlignLeft, 125, 40, 12, 5},
      {ListBox::AlignRight, 125, 40, 12, 80},   {ListBox::AlignCenter, 125, 40, 12, 42},
      {ListBox::AlignDefault, 300, 40, 28, 11}, {ListBox::AlignRight, 74, 30, 28, 32},  // 74-30-11.67
      {ListBox::AlignCenter, 91, 30, 28, 30},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Cells::TextX(c.alignment, c.cellWidth, c.textWidth, c.size), c.x) << c.alignment << " " << c.size;
  EXPECT_EQ(Cells::Baseline(21, 11, 12), 15);  // 10.5 + 5.5 - 1
  EXPECT_EQ(Cells::Baseline(50, 26, 28), 35);  // 25 + 13 - 2.33 = 35.67
  EXPECT_EQ(Cells::HighlightY(35, 33), 32);    // 35 - 2.2
  EXPECT_EQ(Cells::HighlightY(15, 14), 14);    // 15 - 0.93
}

TEST(PlaylistCellPlaces, RowNumberShrinksByFifthsAndStopsAtOnePoint) {
  // Ten pixels a point: at 90 points 900 px, fits 280 at 28 points.
  std::vector<int> tried;
  const int size = Cells::RowNumberTextSize(90, 280, [&](int s) {
    tried.push_back(s);
    return s * 10;
  });
  EXPECT_EQ(size, 28);
  EXPECT_EQ(tried, (std::vector<int>{90, 72, 57, 45, 36, 28}));
  // Fits at once: no change.
  EXPECT_EQ(Cells::RowNumberTextSize(28, 500, [](int s) { return s * 10; }), 28);
  // Never fits (a cell narrower than 8 px leaves no room at all): the loop
  // ends at 1 point instead of running on at size 0.
  int calls = 0;
  EXPECT_EQ(Cells::RowNumberTextSize(28, -4, [&](int) {
              ++calls;
              return 5;
            }),
            1);
  EXPECT_LT(calls, 20);
  EXPECT_EQ(Cells::RowNumberTextSize(0, 10, [](int) { return 50; }), 1);
}

TEST(PlaylistCellPlaces, RatingTextAsWholeStars) {
  const struct {
    const char* text;
    int stars;
  } cases[] = {{"3", 3}, {"0", 0}, {"5", 5}, {"9", 9}, {"-1", -1}, {"3.7", 3}, {"", 0}, {"abc", 0}, {" 4 ", 4},
               {"nan", 0}, {"1e99", 1000000}};
  for (const auto& c : cases) EXPECT_EQ(Cells::RatingValue(c.text), c.stars) << c.text;
}

// --- painting a cell ------------------------------------------------------------

class PaintedCell : public ::testing::Test {
 protected:
  void SetUp() override {
    list.SetDefaultRowHeight(50);
    list.SetSelectionType(ListBox::SelectionMultiple);
    list.SetColumnWidths(QStringLiteral("74,0,300,74,88,77,0,0,95"));
    PlaylistListSetup::ApplyColumns(list);
    for (int r = 0; r < 4; ++r) {
      QStringList cells;
      PlaylistRow::MakeWhole(cells);
      cells[PlaylistRow::RowNumber] = QString::number(r + 1);
      cells[PlaylistRow::Song] = QStringLiteral("Song %1").arg(r + 1);
      list.AddRow(cells);
    }
    show.rowHeight = list.DefaultRowHeight();
    show.textSize = 28;
  }

  // Paints the background of a cell into its own picture.
  QImage Background(int row, int column, int width, bool* answer = nullptr) {
    QImage image(width, 50, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter g(&image);
    const bool a = Cells::Background(g, list, row, column, show);
    if (answer) *answer = a;
    return image;
  }

  QImage Both(int row, int column, int width, std::vector<int>* ratings = nullptr) {
    QImage image = Background(row, column, width);
    QPainter g(&image);
    QFont f;
    f.setPixelSize(12);  // the list's own size; the hook must set its own
    g.setFont(f);
    EXPECT_TRUE(Cells::Text(g, list, row, column, show, [&](QPainter&, QSize, int r) {
      if (ratings) ratings->push_back(r);
    }));
    return image;
  }

  // Pixels of a rectangle that differ from the fill.
  static int Marked(const QImage& image, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (QColor(image.pixel(x, y)) != Cells::kFill) ++n;
    return n;
  }

  static bool Greenish(QRgb p) { return qGreen(p) > qRed(p) + 20 && qGreen(p) > qBlue(p) + 20; }
  static bool Yellowish(QRgb p) { return qRed(p) > qBlue(p) + 60 && qGreen(p) > qBlue(p) + 60; }

  ListBox list{nullptr, 33};
  Cells::Show show;
};

TEST_F(PaintedCell, BandsSeparatorsAndAnswerForEachKindOfRow) {
  const struct {
    const char* what;
    bool running;
    int playing;
    std::vector<int> selected;
    int row;
    const char* band;  // "", "green", "yellow"
    QColor separator;
    bool answer;
  } cases[] = {
      {"plain row", false, -2, {}, 1, "", Cells::kSeparator, false},
      {"not running, playing index still set", false, 1, {}, 1, "", Cells::kSeparator, false},
      {"playing row", true, 1, {}, 1, "green", Cells::kPlayingSeparator, false},
      {"playing and current", true, 1, {1}, 1, "yellow", Cells::kSeparator, true},
      {"playing, one of several selected", true, 2, {1, 2}, 2, "yellow", Cells::kPlayingSeparator, true},
      {"selected, not current", false, -2, {1, 2}, 2, "yellow", Cells::kSeparator, true},
      {"row below the last", true, 6, {}, 6, "", Cells::kSeparator, false},
  };
  for (const auto& c : cases) {
    list.SetListIndex(-1);
    for (int r : c.selected) list.SetSelected(r, true);
    show.showIsRunning = c.running;
    show.indexOfPlayingSong = c.playing;
    bool answer = !c.answer;
    const QImage image = Background(c.row, PlaylistRow::Song, 300, &answer);
    EXPECT_EQ(answer, c.answer) << c.what;
    EXPECT_EQ(QColor(image.pixel(299, 25)), c.separator) << c.what;
    const QRgb middle = image.pixel(150, 25);
    if (QString(c.band) == "green") EXPECT_TRUE(Greenish(middle)) << c.what;
    else if (QString(c.band) == "yellow") EXPECT_TRUE(Yellowish(middle)) << c.what;
    else EXPECT_EQ(QColor(middle), Cells::kFill) << c.what;
    // The band is one column stretched: the same colour all along a line.
    EXPECT_EQ(image.pixel(3, 10), image.pixel(290, 10)) << c.what;
  }
}

TEST_F(PaintedCell, PicturesOnlyWhereTheRowAsksForThem) {
  const QRect inside(1, 1, 70, 48);  // within an FX cell, off the separator
  list.SetCell(0, PlaylistRow::StopOnOff, QStringLiteral("off"));
  list.SetCell(1, PlaylistRow::StopOnOff, QStringLiteral("Offf"));
  list.SetCell(2, PlaylistRow::StopOnOff, QString());
  EXPECT_GT(Marked(Background(0, PlaylistRow::End, 88), inside), 200);
  EXPECT_EQ(Marked(Background(1, PlaylistRow::End, 88), inside), 0);
  EXPECT_EQ(Marked(Background(2, PlaylistRow::End, 88), inside), 0);

  list.SetCell(0, PlaylistRow::LightshowFilename, QStringLiteral("show.lsh"));
  list.SetCell(0, PlaylistRow::HotkeyEventsFilename, QStringLiteral("keys.hke"));
  list.SetCell(1, PlaylistRow::FX, QStringLiteral("LMH"));  // the cell's own text plays no part
  EXPECT_GT(Marked(Background(0, PlaylistRow::FX, 74), inside), 200);
  EXPECT_EQ(Marked(Background(1, PlaylistRow::FX, 74), inside), 0);

  // Every row has a type picture, the empty type included.
  list.SetCell(0, PlaylistRow::FileTypeString, QStringLiteral("MIDI"));
  const QImage midi = Background(0, PlaylistRow::Type, 91);
  const QImage audio = Background(1, PlaylistRow::Type, 91);
  EXPECT_GT(Marked(midi, inside), 200);
  EXPECT_GT(Marked(audio, inside), 200);
  EXPECT_NE(midi, audio);
  // The title column has no picture.
  EXPECT_EQ(Marked(Background(0, PlaylistRow::Song, 300), QRect(1, 1, 290, 48)), 0);
  // Nor has a row below the last, whatever the column.
  EXPECT_EQ(Marked(Background(9, PlaylistRow::Type, 91), inside), 0);
}

TEST_F(PaintedCell, TextIsDrawnAtThePlaylistSize) {
  list.SetCell(0, PlaylistRow::Song, QStringLiteral("HMH"));
  const QImage image = Both(0, PlaylistRow::Song, 300);
  // Rows that hold dark text pixels: capitals at 28 px are about 20 px tall,
  // where the list's own 12 px would give 9.
  int top = 50, bottom = -1, left = 300;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 299; ++x)
      if (qGray(image.pixel(x, y)) < 110) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
      }
  ASSERT_GE(bottom, 0);
  EXPECT_GE(bottom - top + 1, 17);
  EXPECT_LE(bottom - top + 1, 26);
  // Left margin 5 x 28/12 = 11 px (the glyph's own bearing adds a little).
  EXPECT_GE(left, 11);
  EXPECT_LE(left, 15);
  // Centred on the row: as much room above as below, give or take.
  EXPECT_LE(std::abs(top - (49 - bottom)), 6);
}

TEST_F(PaintedCell, LongAndNonAsciiTitlesStayOnOneLineInsideTheMargins) {
  const QString titles[] = {
      QStringLiteral("A very long song title that goes on and on well past any column width"),
      QStringLiteral("Ærøskøbing Ça plane pour moi – Łódź Straße Ελληνικά Кириллица 東京の夜 ♪♫"),
  };
  for (const QString& title : titles) {
    list.SetCell(0, PlaylistRow::Song, title);
    const QImage image = Both(0, PlaylistRow::Song, 300);
    // Text reached well along the cell ...
    EXPECT_GT(Marked(image, QRect(150, 5, 120, 40)), 20) << title.toStdString();
    // ... but the right margin (11 px) holds no text, and neither does a
    // second line below the row's middle band.
    EXPECT_EQ(Marked(image, QRect(289, 0, 10, 50)), 0) << title.toStdString();
  }
}

TEST_F(PaintedCell, RightAlignedRowNumberKeepsItsDigits) {
  // A four-digit number in a 74 px row-number cell at 28 points.
  list.SetCell(0, PlaylistRow::RowNumber, QStringLiteral("4999"));
  const QImage image = Both(0, PlaylistRow::RowNumber, 74);
  int left = 74, right = -1;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 73; ++x)
      if (qGray(image.pixel(x, y)) < 110) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_GE(right, 0);
  EXPECT_GE(left, 1);      // not cut at the left edge
  EXPECT_LE(right, 72);    // nor at the right
  EXPECT_GE(right - left, 30);  // and not shrunk to a speck
}

TEST_F(PaintedCell, RatingColumnDrawsStarsAndNoText) {
  list.SetCell(0, PlaylistRow::Rating, QStringLiteral("3"));
  list.SetCell(1, PlaylistRow::Rating, QStringLiteral("x"));
  std::vector<int> ratings;
  // The stars are drawn into a cell scaled down by the text unit (28 / 12),
  // so that the drawer's fixed-size band comes out larger and still centred.
  QSize seen;
  QImage drawn(90, 50, QImage::Format_ARGB32);
  drawn.fill(Qt::white);
  {
    QPainter g(&drawn);
    Cells::Text(g, list, 0, PlaylistRow::Rating, show, [&](QPainter& p, QSize cell, int) {
      seen = cell;
      p.fillRect(QRect(0, 0, 10, 10), Qt::black);
    });
  }
  EXPECT_EQ(seen, QSize(38, 21));
  EXPECT_EQ(drawn.pixelColor(22, 22), QColor(Qt::black));  // 10 units are 23 px
  EXPECT_EQ(drawn.pixelColor(25, 25), QColor(Qt::white));
  const QImage three = Both(0, PlaylistRow::Rating, 90, &ratings);
  Both(1, PlaylistRow::Rating, 90, &ratings);
  EXPECT_EQ(ratings, (std::vector<int>{3, 0}));
  // No text was drawn: the painter drew nothing but what the stars did.
  EXPECT_EQ(Marked(three, QRect(0, 0, 88, 50)), 0);
}

TEST(PlaylistListSetup, HeadingsAlignmentsAndSortDirections) {
  ListBox list(nullptr, 33);
  for (int c = 0; c < 33; ++c) list.SetColumnSortDirection(c, ListBox::SortDescending);
  PlaylistListSetup::ApplyColumns(list);
  EXPECT_EQ(list.ColumnCount(), 33);
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(list.Heading(0), " ");
  EXPECT_EQ(list.Heading(22), "Reserved for Future");
  EXPECT_EQ(list.Heading(23), "Reserved for Future");
  EXPECT_EQ(list.Heading(32), "Rating");
  for (int c = 0; c < 33; ++c) {
    EXPECT_EQ(list.ColumnSortDirection(c), ListBox::SortAscending) << c;
    EXPECT_EQ(list.Heading(c), PlaylistRow::Headings()[c]) << c;
  }
  std::map<int, int> expected = {{0, 3}, {5, 3}, {8, 3}, {13, 3}, {15, 2}, {27, 2}, {16, 1}, {17, 1}, {18, 1}};
  for (int c = 0; c < 33; ++c) {
    const int want = expected.count(c) ? expected[c] : 0;
    EXPECT_EQ(list.ColumnAlignment(c), want) << c;
  }
}

TEST(PlaylistListSetup, StarStripShowsTheColourOnlyWhereTheArtworkIsDark) {
  QPixmap art(68, 66);
  art.fill(Qt::white);
  {
    QPainter g(&art);
    g.fillRect(QRect(0, 33, 10, 11), Qt::black);  // rating 3, first place
  }
  const QImage strip = PlaylistListSetup::StarStrip(art, QColor(0x38, 0x38, 0x38)).toImage();
  EXPECT_EQ(strip.size(), QSize(68, 66));
  EXPECT_EQ(strip.pixelColor(5, 38), QColor(0x38, 0x38, 0x38));
  EXPECT_EQ(strip.pixelColor(30, 38).alpha(), 0);
  EXPECT_EQ(strip.pixelColor(5, 5).alpha(), 0);
}

}  // namespace
