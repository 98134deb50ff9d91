// The printed playlist's layout: column scaling, text and picture places,
// page breaks, shading and the frame, drawn on a surface that records.
#include <gtest/gtest.h>

#include <cmath>

#include "playlist/PlaylistPrintLayout.h"
#include "playlist/PlaylistRow.h"

namespace {

using namespace PlaylistPrint;

// A list of fixed cells.
class FakeList : public Source {
 public:
  std::vector<int> widths;
  QStringList headings;
  std::vector<QStringList> rows;
  std::vector<int> alignments;
  bool heading = true;

  int RowCount() const override { return static_cast<int>(rows.size()); }
  int ColumnCount() const override { return static_cast<int>(widths.size()); }
  bool HasHeading() const override { return heading; }
  QString Heading(int column) const override { return headings.value(column); }
  QString Cell(int row, int column) const override { return rows.at(row).value(column); }
  bool CellBold(int, int) const override { return false; }
  bool CellItalic(int, int) const override { return false; }
  int ColumnAlignment(int column) const override {
    return column < static_cast<int>(alignments.size()) ? alignments[column] : 0;
  }
  int ColumnWidth(int column) const override { return widths.at(column); }
  QString FontName() const override { return QStringLiteral("System"); }
  int TextSize() const override { return 12; }
};

// Metrics of a plain monospaced font: 7 units a character, ascent 11, line
// height 17; records everything drawn, page by page.
class Recorder : public Surface {
 public:
  struct Text {
    QString text;
    int x, baseline, maxWidth, page;
  };
  struct Fill {
    QRect rect;
    QColor color;
    int page;
  };
  struct Line {
    QLine line;
    QColor color;
    int page;
  };
  struct Picture {
    QString name;
    QRect rect;
    int page;
  };
  std::vector<Text> texts;
  std::vector<Fill> fills;
  std::vector<Line> lines;
  std::vector<Picture> pictures;
  int page = 1;
  int fontSize = 0;
  QColor color = Qt::black;

  void SetForeColor(const QColor& c) override { color = c; }
  void SetFont(const QString&, int size, bool, bool) override { fontSize = size; }
  int TextAscent() const override { return 11; }
  int LineHeight() const override { return 17; }
  double TextWidth(const QString& text) const override { return 7.0 * text.size(); }
  int TextHeight(const QString& text, int wrapWidth) const override {
    const int perLine = std::max(1, wrapWidth / 7);
    return 17 * std::max(1, static_cast<int>((text.size() + perLine - 1) / perLine));
  }
  void DrawText(const QString& text, int x, int baseline, int maxWidth) override {
    texts.push_back({text, x, baseline, maxWidth, page});
  }
  void FillRect(int x, int y, int w, int h) override { fills.push_back({QRect(x, y, w, h), color, page}); }
  void DrawLine(int x1, int y1, int x2, int y2) override { lines.push_back({QLine(x1, y1, x2, y2), color, page}); }
  QSize PictureSize(const QString&) const override { return QSize(160, 110); }
  void DrawPicture(const QString& name, int x, int y, int w, int h) override {
    pictures.push_back({name, QRect(x, y, w, h), page});
  }
  void NextPage() override { ++page; }

  std::vector<Text> TextsOnPage(int p) const {
    std::vector<Text> out;
    for (const Text& t : texts)
      if (t.page == p) out.push_back(t);
    return out;
  }
  std::vector<QLine> LinesOnPage(int p) const {
    std::vector<QLine> out;
    for (const Line& l : lines)
      if (l.page == p) out.push_back(l.line);
    return out;
  }
};

// Three columns 50, 100, 60 wide: "No", "Title", "Artist"; rows "r<n>".
FakeList ThreeColumns(int rows) {
  FakeList list;
  list.widths = {50, 100, 60};
  list.headings = {"No", "Title", "Artist"};
  for (int r = 0; r < rows; ++r)
    list.rows.push_back({QString::number(r + 1), QStringLiteral("Song %1").arg(r + 1), QStringLiteral("A")});
  return list;
}

TEST(PlaylistPrintLayout, PrintSizeIsTheListSizeTimesOnePointTwo) {
  const std::pair<int, int> table[] = {{12, 14}, {10, 12}, {5, 6}, {28, 33}, {0, 0}};
  for (const auto& [size, print] : table) EXPECT_EQ(PrintSize(size), print) << size;
}

TEST(PlaylistPrintLayout, FitToPageScalesTheColumnsWiderThanTwo) {
  // The playlist's own widths on a 540-unit page: the sum 301 leaves two
  // units free at the right because every width is truncated.
  std::vector<int> widths = {32, 0, 125, 32, 38, 33, 0, 0, 41};
  widths.resize(33, 0);
  const float scale = FitScale(widths, 540);
  EXPECT_FLOAT_EQ(scale, static_cast<float>(540.0 / 301.0));
  const std::vector<int> scaled = {57, 0, 224, 57, 68, 59, 0, 0, 73};
  for (size_t i = 0; i < scaled.size(); ++i) EXPECT_EQ(ScaledWidth(widths[i], scale), scaled[i]) << i;
  const std::vector<int> positions = ColumnPositions(widths, scale);
  const std::vector<int> expected = {0, 57, 57, 281, 338, 406, 465, 465, 465};
  for (size_t i = 0; i < positions.size(); ++i)
    EXPECT_EQ(positions[i], i < expected.size() ? expected[i] : 538) << i;
  EXPECT_EQ(RightEdge(widths, scale), 538);

  // Columns 1 or 2 wide do not count; a narrow list is enlarged.
  EXPECT_FLOAT_EQ(FitScale({2, 1, 100, 0}, 300), 3.0f);
  // No column wider than 2: nothing to fit, and no division by zero.
  for (const std::vector<int>& none : {std::vector<int>{}, {0, 0}, {1, 2, 2}}) {
    const float s = FitScale(none, 540);
    EXPECT_TRUE(std::isfinite(s));
    EXPECT_FLOAT_EQ(s, 1.0f);
  }
}

TEST(PlaylistPrintLayout, TextStartsByAlignmentAndFallsBackToTheMargin) {
  struct Case {
    const char* name;
    int alignment, x, width;
    double textWidth;
    int left;
  };
  const Case cases[] = {
      {"default", 0, 100, 80, 20, 103},
      {"left", 1, 100, 80, 20, 103},
      {"left, too wide", 1, 100, 80, 200, 103},
      {"centred", 2, 100, 80, 20, 133},          // 100 + 3 + 40 - 10
      {"centred, odd widths", 2, 100, 81, 21.9, 133},  // trunc(103 + 40.5 - 10.5)
      {"centred, 6 wider than the cell", 2, 100, 80, 86, 100},
      {"centred, 7 wider", 2, 100, 80, 87, 103},
      {"right", 3, 100, 80, 20, 157},            // 100 - 3 + 80 - 20
      {"right, width - 3 exactly", 3, 100, 80, 77, 100},
      {"right, wider than width - 3", 3, 100, 80, 78, 103},
  };
  for (const Case& c : cases) EXPECT_EQ(CellTextLeft(c.alignment, c.x, c.width, c.textWidth), c.left) << c.name;

  const std::tuple<int, double, int> headings[] = {{100, 20, 40}, {100, 99.5, 0}, {100, 100, 3}, {100, 300, 3}};
  for (const auto& [width, text, offset] : headings) EXPECT_EQ(HeadingOffset(width, text), offset) << text;
}

TEST(PlaylistPrintLayout, PicturesAreCentredInTheirCellAtPrintSizeOver75) {
  // A 160 x 110 picture at print size 14: f = 14/75, scaled to 29 x 20.
  const double f = 14 / 75.0;
  struct Case {
    PictureKind kind;
    int x, y, width;
    PicturePlace place;
  };
  const Case cases[] = {
      {PictureKind::FX, 100, 40, 57, {static_cast<int>(100 + 28.5 - 80 * f), static_cast<int>(40 + 12 - 55 * f + 1), 29, 20}},
      {PictureKind::Ending, 100, 40, 57,
       {static_cast<int>(100 + 28.5 - 80 * f + f), static_cast<int>(40 + 12 - 55 * f + f + 2), 29, 20}},
      {PictureKind::SongType, 0, 0, 40, {static_cast<int>(20 - 80 * f + f), static_cast<int>(12 - 55 * f + f + 2), 29, 20}},
  };
  for (const Case& c : cases) {
    const PicturePlace p = PlacePicture(c.kind, c.x, c.y, c.width, 14, QSize(160, 110));
    EXPECT_EQ(p.x, c.place.x);
    EXPECT_EQ(p.y, c.place.y);
    EXPECT_EQ(p.width, c.place.width);
    EXPECT_EQ(p.height, c.place.height);
  }
  // The numbers themselves for the FX case: 128.5 - 14.93 = 113.57, 52 - 10.27 + 1 = 42.73.
  EXPECT_EQ(PlacePicture(PictureKind::FX, 100, 40, 57, 14, QSize(160, 110)).x, 113);
  EXPECT_EQ(PlacePicture(PictureKind::FX, 100, 40, 57, 14, QSize(160, 110)).y, 42);
}

TEST(PlaylistPrintLayout, RowPicturesComeFromTheRowsCells) {
  auto row = [](const QString& ending, const QString& light, const QString& midi, const QString& hotkey,
                const QString& type) {
    QStringList cells;
    PlaylistRow::MakeWhole(cells);
    cells[PlaylistRow::StopOnOff] = ending;
    cells[PlaylistRow::LightshowFilename] = light;
    cells[PlaylistRow::MIDIEventsFilename] = midi;
    cells[PlaylistRow::HotkeyEventsFilename] = hotkey;
    cells[PlaylistRow::FileTypeString] = type;
    return cells;
  };
  FakeList list;
  list.widths.assign(33, 10);
  list.rows = {row("loopgo", "", "", "", "MIDI"), row("Nonsense", "a", "", "", "midi"),
               row("", "", "m", "h", "Audio"), row("Off", " ", "m", "h", ""), row("ON", "", "", "", "mp3")};
  const QStringList endings = {"LoopAndGo", "", "", "PlayArrowSmall", "StopSignIcon"};
  const QStringList fx = {"", "LightshowIndicator", "MIDIHotkeyIndicator", "LightshowMIDIHotkeyIndicator", ""};
  const QStringList types = {"MIDIKeyboard", "MIDIKeyboard", "AudioWave", "AudioWave", "AudioWave"};
  for (int r = 0; r < list.RowCount(); ++r) {
    EXPECT_EQ(PictureFor(PictureKind::Ending, list, r), endings[r]) << r;
    EXPECT_EQ(PictureFor(PictureKind::FX, list, r), fx[r]) << r;
    EXPECT_EQ(PictureFor(PictureKind::SongType, list, r), types[r]) << r;
  }
}

TEST(PlaylistPrintLayout, HeadingsCellsAndShadingOfOnePage) {
  FakeList list = ThreeColumns(3);
  list.alignments = {3, 0, 2};
  Recorder page;
  TablePrinter(list, page, 500, 700).Print(false);

  ASSERT_EQ(page.page, 1);
  EXPECT_EQ(page.fontSize, 14);
  const std::vector<Recorder::Text> texts = page.TextsOnPage(1);
  ASSERT_EQ(texts.size(), 3u + 9u);
  // Headings centred in their columns, baseline at the ascent, within w - 6.
  EXPECT_EQ(texts[0].text, "No");
  EXPECT_EQ(texts[0].x, 18);  // 25 - 7
  EXPECT_EQ(texts[0].baseline, 11);
  EXPECT_EQ(texts[0].maxWidth, 44);
  EXPECT_EQ(texts[1].x, 50 + 32);  // 50 - 17.5 -> 32
  EXPECT_EQ(texts[2].x, 150 + 9);
  // The line under the headings, one line high (17).
  EXPECT_EQ(page.lines.front().line, QLine(0, 17, 210, 17));
  EXPECT_EQ(page.lines.front().color, kLineColor);
  // Rows from y = 20, 27 high and 2 apart; baselines 5 below the ascent.
  EXPECT_EQ(texts[3].text, "1");
  EXPECT_EQ(texts[3].x, 50 - 3 - 7);  // right-aligned
  EXPECT_EQ(texts[3].baseline, 20 + 11 + 5);
  EXPECT_EQ(texts[4].x, 53);          // left
  EXPECT_EQ(texts[5].x, 179);  // centred "A": trunc(150 + 3 + 30 - 3.5)
  EXPECT_EQ(texts[6].baseline, 49 + 16);
  EXPECT_EQ(texts[9].baseline, 78 + 16);
  // Rows 0 and 2 shaded across all three columns; row 1 not.
  ASSERT_EQ(page.fills.size(), 6u);
  for (const Recorder::Fill& f : page.fills) {
    EXPECT_EQ(f.color, kBackColor);
    EXPECT_TRUE(f.rect.top() == 20 || f.rect.top() == 78) << f.rect.top();
    EXPECT_EQ(f.rect.height(), 27);
  }
  // The frame: column lines, top, bottom and right edge down to the last row.
  const int bottom = 20 + 3 * 29;
  const std::vector<QLine> lines = page.LinesOnPage(1);
  const std::vector<QLine> frame(lines.begin() + 1, lines.end());
  const std::vector<QLine> expected = {QLine(0, 0, 0, bottom),     QLine(50, 0, 50, bottom),
                                       QLine(150, 0, 150, bottom), QLine(0, 0, 210, 0),
                                       QLine(0, bottom, 210, bottom), QLine(210, 0, 210, bottom)};
  EXPECT_EQ(frame, expected);
}

TEST(PlaylistPrintLayout, AnEmptyListPrintsItsHeadingsAndFrameOnOnePage) {
  FakeList list = ThreeColumns(0);
  Recorder page;
  TablePrinter(list, page, 500, 700).Print(true);
  EXPECT_EQ(page.page, 1);
  EXPECT_EQ(page.texts.size(), 3u);
  EXPECT_TRUE(page.fills.empty());
  // Fit to page: 500 / 210 -> widths 119, 238, 142.
  const int right = 119 + 238 + 142;
  const std::vector<QLine> expected = {QLine(0, 17, right, 17),  QLine(0, 0, 0, 20),    QLine(119, 0, 119, 20),
                                       QLine(357, 0, 357, 20),   QLine(0, 0, right, 0), QLine(0, 20, right, 20),
                                       QLine(right, 0, right, 20)};
  EXPECT_EQ(page.LinesOnPage(1), expected);
}

TEST(PlaylistPrintLayout, PagesBreakWhenTwiceTheAscentNoLongerFits) {
  // Headings 17 high, rows from y = 20 every 29: on a page 200 high a new
  // page follows a row that leaves y + 22 > 200, that is after six rows.
  struct Case {
    int rows, height, pages;
  };
  const Case cases[] = {
      {6, 200, 1},   // the sixth row ends the list: no page with headings only
      {7, 200, 2},
      {12, 200, 2},
      {13, 200, 3},
      {5, 187, 1},   // after five rows y = 165: 165 + 22 = 187 still fits
      {6, 187, 1},
      {7, 186, 2},   // 187 > 186: the sixth row goes to a new page
      {1, 10, 1},    // a page too small still prints each row
      {3, 10, 3},
  };
  for (const Case& c : cases) {
    FakeList list = ThreeColumns(c.rows);
    Recorder out;
    TablePrinter(list, out, 500, c.height).Print(false);
    EXPECT_EQ(out.page, c.pages) << c.rows << " rows on " << c.height;
  }

  // Seven rows: the second page repeats the headings and starts with row 7,
  // which is shaded because shading follows the list's row index.
  FakeList list = ThreeColumns(7);
  Recorder out;
  TablePrinter(list, out, 500, 200).Print(false);
  const std::vector<Recorder::Text> second = out.TextsOnPage(2);
  ASSERT_EQ(second.size(), 6u);
  EXPECT_EQ(second[0].text, "No");
  EXPECT_EQ(second[3].text, "7");
  EXPECT_EQ(second[3].baseline, 20 + 16);
  int shadedOnSecond = 0;
  for (const Recorder::Fill& f : out.fills) shadedOnSecond += f.page == 2 ? 1 : 0;
  EXPECT_EQ(shadedOnSecond, 3);
  // Every page carries its whole frame, right edge included.
  const int firstBottom = 20 + 6 * 29, secondBottom = 20 + 29;
  for (const auto& [p, bottom] : {std::pair{1, firstBottom}, std::pair{2, secondBottom}}) {
    const std::vector<QLine> lines = out.LinesOnPage(p);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), QLine(210, 0, 210, bottom)) << p;
    EXPECT_EQ(lines[lines.size() - 2], QLine(0, bottom, 210, bottom)) << p;
  }
}

TEST(PlaylistPrintLayout, NarrowColumnsPrintAsTheirWidthsSay) {
  // Widths 0, 2, 3 and 10 scaled by 8/13: 0, 1, 1, 6. The hidden column
  // takes no room, the 2-wide one prints nothing yet moves the others, the
  // 3-wide one prints its cells but no heading.
  FakeList list;
  list.widths = {0, 2, 3, 10};
  list.headings = {"H0", "H1", "H2", "H3"};
  list.rows = {{"a", "b", "c", "d"}};
  Recorder out;
  TablePrinter(list, out, 8, 700).Print(true);
  QStringList drawn;
  for (const Recorder::Text& t : out.texts) drawn << t.text + QStringLiteral("@") + QString::number(t.x);
  EXPECT_EQ(drawn, QStringList({"H3@5", "c@4", "d@5"}));
  ASSERT_EQ(out.fills.size(), 2u);
  // The heading wraps to two lines in its 6 units: the rows start at 34 + 3.
  EXPECT_EQ(out.fills[0].rect, QRect(1, 37, 1, 27));
  EXPECT_EQ(out.fills[1].rect, QRect(2, 37, 6, 27));
  // Texts never run past their cell: the width left is w - 6, however small.
  EXPECT_EQ(out.texts[1].maxWidth, -5);
  EXPECT_EQ(out.texts[2].maxWidth, 0);
}

TEST(PlaylistPrintLayout, RowPicturesAreDrawnInTheFXEndAndTypeColumns) {
  FakeList list;
  list.widths.assign(33, 0);
  list.widths[PlaylistRow::Song] = 100;
  list.widths[PlaylistRow::FX] = 40;
  list.widths[PlaylistRow::End] = 40;
  list.widths[PlaylistRow::Type] = 40;
  QStringList cells;
  PlaylistRow::MakeWhole(cells);
  cells[PlaylistRow::Song] = QStringLiteral("Title");
  cells[PlaylistRow::StopOnOff] = QStringLiteral("LoopStop");
  cells[PlaylistRow::MIDIEventsFilename] = QStringLiteral("x.mev");
  list.rows = {cells};
  cells[PlaylistRow::StopOnOff] = QStringLiteral("Other");
  cells[PlaylistRow::MIDIEventsFilename].clear();
  cells[PlaylistRow::FileTypeString] = QStringLiteral("MIDI");
  list.rows.push_back(cells);
  Recorder out;
  TablePrinter(list, out, 1000, 700).Print(false);
  QStringList drawn;
  for (const Recorder::Picture& p : out.pictures)
    drawn << QStringLiteral("%1@%2,%3").arg(p.name).arg(p.rect.x()).arg(p.rect.y());
  // Row 0 at y 20, row 1 at y 49; FX at x 100, End at 140, Type at 180.
  const double f = 14 / 75.0;
  auto at = [&](int x, int y, double a, double b) {
    return QStringLiteral("%1,%2").arg(static_cast<int>(x + 20 - 80 * f + a)).arg(static_cast<int>(y + 12 - 55 * f + b));
  };
  EXPECT_EQ(drawn, QStringList({"MIDIIndicator@" + at(100, 20, 0, 1), "LoopAndStop@" + at(140, 20, f, f + 2),
                                "AudioWave@" + at(180, 20, f, f + 2), "MIDIKeyboard@" + at(180, 49, f, f + 2)}));
  for (const Recorder::Picture& p : out.pictures) EXPECT_EQ(p.rect.size(), QSize(29, 20));
}

TEST(PlaylistPrintLayout, AListWithoutHeadingsStillPlacesItsCells) {
  FakeList list = ThreeColumns(2);
  list.heading = false;
  Recorder out;
  TablePrinter(list, out, 500, 700).Print(false);
  ASSERT_EQ(out.texts.size(), 6u);
  EXPECT_EQ(out.texts[0].text, "1");
  EXPECT_EQ(out.texts[1].x, 53);
  EXPECT_EQ(out.texts[2].x, 153);
  EXPECT_EQ(out.texts[0].baseline, 3 + 16);
}

}  // namespace
