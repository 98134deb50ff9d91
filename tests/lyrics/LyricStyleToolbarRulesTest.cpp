/*
 * Feeds toolbar states, styles and texts to the rule functions and compares what they return,
 * without building a toolbar. One parameterised table covers the event in which the buttons follow
 * the selection or caret; the plain tests after it mostly loop over small tables of their own.
 * Alignment codes (1 left, 2 centre, 3 right) and size indexes (5 for 18 points) mean the same
 * from test to test, so changing one touches several. The preference test is the one that writes
 * stored state, and it has to read the defaults before it does so.
 */
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>
#include <functional>

#include "app/PrefsStore.h"
#include "lyrics/LyricStyleToolbarRules.h"

namespace {

using namespace LyricStyleToolbarRules;

// The toolbar as a test leaves it before an event: font "Old", size "14",
// green swatch, every toggle on so that each change shows.
ToolbarState Before() {
  ToolbarState s;
  s.bold = s.italic = s.underline = true;
  s.alignLeft = s.alignCenter = s.alignRight = true;
  s.fontCaption = QStringLiteral("Old");
  s.sizeCaption = QStringLiteral("14");
  s.buttonColor = Qt::green;
  return s;
}

// One row: the inputs, then the toolbar expected after the event. Rows are filled by position and
// the six expected flags share one type, so two swapped flags still compile and only show as a
// failing or misleading case.
struct FollowCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  bool opened;
  const char* text;
  TextStyle style;
  // expected
  bool bold, italic, underline, left, centre, right;
  const char* font;
  const char* size;
  QColor colour;
};

// Empty on purpose: it only ties the suite's name to its parameter type.
class ToolbarFollowsTheText : public ::testing::TestWithParam<FollowCase> {};

TEST_P(ToolbarFollowsTheText, AsTheStyleOfTheSelectionOrCaret) {
  const FollowCase& c = GetParam();
  // The text reaches the rule only as a yes or no from StringContainsText, so a row's wording
  // matters solely for whether it counts as text.
  const ToolbarState after =
      MakeButtonsMatchCurrentStyle(Before(), c.opened, StringContainsText(QString::fromUtf8(c.text)), c.style);
  EXPECT_EQ(after.bold, c.bold);
  EXPECT_EQ(after.italic, c.italic);
  EXPECT_EQ(after.underline, c.underline);
  EXPECT_EQ(after.alignLeft, c.left);
  EXPECT_EQ(after.alignCenter, c.centre);
  EXPECT_EQ(after.alignRight, c.right);
  EXPECT_EQ(after.fontCaption, QString::fromLatin1(c.font));
  EXPECT_EQ(after.sizeCaption, QString::fromLatin1(c.size));
  EXPECT_EQ(after.buttonColor, c.colour);
  // The clear and slice buttons are the text change's, never this event's.
  EXPECT_EQ(after.clearEnabled, Before().clearEnabled);
  EXPECT_EQ(after.sliceEnabled, Before().sliceEnabled);
}

// Alignment 2 lights the centre button alone, and the row using this style expects the other two
// to go off although Before() had them on.
const TextStyle kBoldAndPlain{false, false, false, 2, QStringLiteral("Serif"), 24, Qt::white};
// Alignment 0, for paragraphs that differ, lights the left button just as 1 does.
const TextStyle kCentredAndRight{false, false, false, 0, QStringLiteral("Serif"), 24, Qt::white};
// An empty font name and a size of 0 stand for "no single value": the captions stay "Old" and
// "14", while the toggles, alignment and swatch still follow the style.
const TextStyle kTwoFontsTwoSizes{true, true, true, 3, QString(), 0, Qt::white};
// Differs from Before() in everything but the lit left button, so the rows that expect no change
// would fail if the style were applied.
const TextStyle kRedThenBlue{false, false, false, 1, QStringLiteral("Serif"), 18, Qt::red};

// The last three rows expect exactly the values of Before(): two because the text holds nothing
// that counts, one because the opened flag is false even though there is text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolbarFollowsTheText,
    ::testing::Values(
        FollowCase{"BoldAndPlainWord", true, "Bold plain", kBoldAndPlain, false, false, false, false, true, false,
                   "Serif", "24", Qt::white},
        FollowCase{"CentredAndRightParagraphs", true, "a\rb", kCentredAndRight, false, false, false, true, false,
                   false, "Serif", "24", Qt::white},
        FollowCase{"TwoFontsTwoSizesKeepCaptions", true, "ab", kTwoFontsTwoSizes, true, true, true, false, false,
                   true, "Old", "14", Qt::white},
        FollowCase{"RedThenBlue", true, "red blue", kRedThenBlue, false, false, false, true, false, false, "Serif",
                   "18", Qt::red},
        FollowCase{"SingleSpaceFollows", true, " ", kRedThenBlue, false, false, false, true, false, false, "Serif",
                   "18", Qt::red},
        FollowCase{"EmptyLeavesAll", true, "", kRedThenBlue, true, true, true, true, true, true, "Old", "14",
                   Qt::green},
        FollowCase{"ReturnsAndTabsLeaveAll", true, "\r\t\r\n\t", kRedThenBlue, true, true, true, true, true, true,
                   "Old", "14", Qt::green},
        FollowCase{"BeforeTheWindowOpened", false, "text", kRedThenBlue, true, true, true, true, true, true, "Old",
                   "14", Qt::green}),
    [](const auto& info) { return std::string(info.param.name); });

// The border lies between 31 and 32: QChar(31) does not count, a space does, and so does 127. One
// counting character is enough, as in "\r\tx", where the x outweighs the return and tab before it.
TEST(LyricStyleToolbarRules, TextCountsFromTheSpaceOnwardByCodePoint) {
  struct Case {
    QString text;
    bool counts;
  };
  const Case cases[] = {
      {QString(), false},
      {QStringLiteral("\r\r\t"), false},
      {QString(QChar(31)), false},
      {QStringLiteral(" "), true},
      {QString(QChar(127)), true},
      {QStringLiteral("\r\tx"), true},
      {QString::fromUcs4(U"\U0001F3B5"), true},
  };
  for (const Case& c : cases) EXPECT_EQ(StringContainsText(c.text), c.counts) << c.text.toStdString();
  // The buttons follow the same test.
  ToolbarState s;
  s = UpdateButtonsOnTextChange(s, StringContainsText(QStringLiteral("\r\t")));
  EXPECT_FALSE(s.clearEnabled);
  EXPECT_FALSE(s.sliceEnabled);
  // Starts from the state the call before left, so this shows the buttons going from off to on.
  s = UpdateButtonsOnTextChange(s, StringContainsText(QStringLiteral(" ")));
  EXPECT_TRUE(s.clearEnabled);
  EXPECT_TRUE(s.sliceEnabled);
}

// The field's document is asked as its plain text would be, without
// copying it: breaks are returns, a non-breaking space a space.
TEST(LyricStyleToolbarRules, ADocumentHoldsTextAsItsPlainTextDoes) {
  struct Case {
    const char* name;
    // Fills a fresh, empty document through its cursor.
    std::function<void(QTextCursor&)> write;
    bool counts;
  };
  const Case cases[] = {
      {"empty", [](QTextCursor&) {}, false},
      {"empty paragraphs", [](QTextCursor& c) { c.insertBlock(); c.insertBlock(); }, false},
      {"a tab and a line break", [](QTextCursor& c) { c.insertText(QStringLiteral("\t") + QChar(QChar::LineSeparator)); },
       false},
      {"a space", [](QTextCursor& c) { c.insertText(QStringLiteral(" ")); }, true},
      {"a non-breaking space", [](QTextCursor& c) { c.insertText(QString(QChar(QChar::Nbsp))); }, true},
      {"a word on the third line",
       [](QTextCursor& c) {
         // Two empty paragraphs come first, so a search that stopped at the first block would miss
         // the word.
         c.insertBlock();
         c.insertBlock();
         c.insertText(QStringLiteral("la"));
       },
       true},
      {"an empty table", [](QTextCursor& c) { c.insertTable(2, 2); }, false},
      {"a word in a table's last cell",
       [](QTextCursor& c) {
         c.insertTable(2, 2);
         c.movePosition(QTextCursor::PreviousBlock);
         c.insertText(QStringLiteral("x"));
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    c.write(cursor);
    EXPECT_EQ(DocumentContainsText(doc), c.counts);
    // Both checks share one expected value, which keeps the document's answer and the plain text's
    // answer from drifting apart.
    EXPECT_EQ(StringContainsText(doc.toPlainText()), c.counts);
  }
}

// The sum of red, green and blue decides: 128 + 128 + 128 = 384 still gives a white caret, 129 +
// 128 + 128 = 385 a black one.
TEST(LyricStyleToolbarRules, CaretIsWhiteUpToABackgroundSumOf384) {
  EXPECT_EQ(CaretColorFor(QColor(128, 128, 128)), QColor(255, 255, 255));
  EXPECT_EQ(CaretColorFor(QColor(129, 128, 128)), QColor(0, 0, 0));
  EXPECT_EQ(CaretColorFor(QColor(0, 0, 0)), QColor(255, 255, 255));
  EXPECT_EQ(CaretColorFor(QColor(255, 255, 255)), QColor(0, 0, 0));
}

TEST(LyricStyleToolbarRules, FontSizeDictionaryAndCaptions) {
  // Maps a point size to its place in the menu, counted from 0; KeyAt goes the other way, from
  // place to size.
  const FontSizeDictionary sizes = CreateFontSizeDictionary();
  EXPECT_EQ(sizes.Count(), 13);
  EXPECT_EQ(sizes.Value(18), 5);
  EXPECT_EQ(sizes.Value(11), std::nullopt);
  EXPECT_EQ(sizes.KeyAt(12), 72);
  EXPECT_EQ(sizes.KeyAt(0), 9);
  EXPECT_EQ(SizeCaption(sizes, QStringLiteral("5")), QStringLiteral("18"));
  // A stored index outside the list is kept within it.
  EXPECT_EQ(SizeCaption(sizes, QStringLiteral("40")), QStringLiteral("72"));
  EXPECT_EQ(SizeCaption(sizes, QStringLiteral("-3")), QStringLiteral("9"));
  // Text that is no number gives the first size, as index 0 would.
  EXPECT_EQ(SizeCaption(sizes, QStringLiteral("x")), QStringLiteral("9"));
  EXPECT_EQ(SizeMenuEntries(), (QStringList{"9", "10", "12", "14", "16", "18", "20", "24", "28", "32", "36", "48",
                                            "72"}));
  EXPECT_EQ(CheckedSizeEntry(QStringLiteral("18")), 5);
  // 11 is not in the list, so no entry is checked; -1 cannot be mistaken for the first entry,
  // which is 0.
  EXPECT_EQ(CheckedSizeEntry(QStringLiteral("11")), -1);
}

// The result has one flag for each font, in the order of the list. Two names differing only in
// case are both checked, so the search must not stop at its first match.
TEST(LyricStyleToolbarRules, FontMenuChecksEveryEntryEqualIgnoringCase) {
  const QStringList fonts{"DejaVu Sans", "dejavu sans", "DejaVu Serif"};
  EXPECT_EQ(FontMenuChecks(fonts, QStringLiteral("DEJAVU SANS")), (std::vector<bool>{true, true, false}));
  // A font Linux lacks: nothing checked.
  EXPECT_EQ(FontMenuChecks(fonts, QStringLiteral("Geneva")), (std::vector<bool>{false, false, false}));
}

// The second argument is the current colour, red. Picking red again changes nothing on a uniform
// selection but evens out a mixed one; with no colour picked, nothing applies even when the
// selection is mixed.
TEST(LyricStyleToolbarRules, PickedColourAppliesWhenNewOrWhenTheSelectionIsMixed) {
  const QColor red(255, 0, 0);
  struct Case {
    std::optional<QColor> picked;
    bool mixed;
    bool applies;
  };
  const Case cases[] = {
      {std::nullopt, false, false}, {std::nullopt, true, false},   {red, false, false},
      {red, true, true},            {QColor(0, 0, 255), false, true},
  };
  for (const Case& c : cases) EXPECT_EQ(PickedColorApplies(c.picked, red, c.mixed), c.applies);
}

TEST(LyricStyleToolbarRules, SwatchHasTwoDarkerRings) {
  EXPECT_EQ(DarkenColorByPercent(0.9, QColor(250, 250, 250)), QColor(225, 225, 225));
  // Each channel is scaled by itself and ends as a whole number: 250 gives 200, 100 gives 80, and
  // 3 gives 2.4, kept as 2.
  EXPECT_EQ(DarkenColorByPercent(0.8, QColor(250, 100, 3)), QColor(200, 80, 2));
  // The swatch is 12 less than the given size both ways: 25 x 22 leaves 13 x 10.
  EXPECT_EQ(SwatchSize(QSize(25, 22)), QSize(13, 10));
  // The rectangles come outermost first, each one pixel further in on every side, at 0.8, 0.9 and
  // the full colour. Painted in that order, the later ones leave a ring of each earlier one
  // showing; reversed, the outer one would cover the rest.
  const auto rects = SwatchRects(QSize(13, 10), QColor(250, 250, 250));
  EXPECT_EQ(rects[0].rect, QRect(0, 0, 13, 10));
  EXPECT_EQ(rects[0].color, QColor(200, 200, 200));
  EXPECT_EQ(rects[1].rect, QRect(1, 1, 11, 8));
  EXPECT_EQ(rects[1].color, QColor(225, 225, 225));
  EXPECT_EQ(rects[2].rect, QRect(2, 2, 9, 6));
  EXPECT_EQ(rects[2].color, QColor(250, 250, 250));
}

TEST(LyricStyleToolbarRules, ClearingTakesTheToolbarsStyleRightWinsOverLeftOverCentre) {
  ToolbarState s;
  s.buttonColor = Qt::red;
  s.sizeCaption = QStringLiteral("24");
  s.fontCaption = QStringLiteral("DejaVu Serif");
  struct Case {
    bool left, centre, right;
    int alignment;
  };
  // With no button lit the code is 0, not a default of left.
  const Case cases[] = {{false, true, false, 2}, {true, false, false, 1}, {false, false, true, 3},
                        {true, true, false, 1},  {true, true, true, 3},   {false, false, false, 0}};
  for (const Case& c : cases) {
    s.alignLeft = c.left;
    s.alignCenter = c.centre;
    s.alignRight = c.right;
    const ClearStyle style = StyleAfterClear(s);
    EXPECT_EQ(style.alignment, c.alignment);
    EXPECT_EQ(style.color, QColor(Qt::red));
    // The size is read back from the caption's text, "24", as a number.
    EXPECT_EQ(style.pointSize, 24);
    EXPECT_EQ(style.fontName, QStringLiteral("DejaVu Serif"));
  }
}

TEST(LyricStyleToolbarRules, ControlsAndHelpTexts) {
  EXPECT_EQ(LockHelpText(true), QStringLiteral("Lyrics are Locked"));
  EXPECT_EQ(LockHelpText(false), QStringLiteral("Lyrics are Unlocked"));
  EXPECT_EQ(SliceLockHelpText(), QStringLiteral("Unlock Lyrics"));
  EXPECT_EQ(Control("SliceButton").left, 683);
  EXPECT_STREQ(Control("ClearLyricsButton").help, "Clear the Lyrics Display");
  EXPECT_EQ(Control("FontMenuButton").width, 130);
  // An unknown name throws, so a misspelt control cannot pass for a real one.
  EXPECT_THROW(Control("NoSuchButton"), std::out_of_range);
  // The controls follow each other along the strip.
  const auto& controls = ToolbarControls();
  // Starts at 1 because each control is compared with the one before it. It may begin at or before
  // that one's right edge, so overlaps pass and gaps fail.
  for (size_t i = 1; i < controls.size(); ++i)
    EXPECT_LE(controls[i].left, controls[i - 1].left + controls[i - 1].width) << controls[i].name;
}

TEST(LyricStyleToolbarRules, LyricPreferencesWithTheirDefaultsAndAClampedSize) {
  LyricTextPrefs prefs = ReadLyricTextPrefs();
  EXPECT_EQ(prefs.sizeIndex, 5);
  EXPECT_EQ(prefs.pointSize, 18);
  EXPECT_EQ(prefs.background, QColor(0, 0, 0));
  EXPECT_EQ(prefs.text, QColor(255, 255, 255));
  EXPECT_TRUE(prefs.recolorPasted);
  // No particular default font is expected, only that there is a name.
  EXPECT_FALSE(prefs.font.isEmpty());
  PrefsStore::SetPrefString(QStringLiteral("LyricSmallFontSize"), QStringLiteral("17"));
  PrefsStore::SetPrefString(QStringLiteral("LyricFont"), QStringLiteral("Geneva"));
  PrefsStore::SetPrefBoolean(QStringLiteral("ReColorPastedLyrics"), false);
  // The struct is a snapshot, so the preferences must be read again for the new values to show.
  prefs = ReadLyricTextPrefs();
  // The stored 17 lies past the last index, 12, so the index itself comes back clamped, and the
  // point size follows it to 72.
  EXPECT_EQ(prefs.sizeIndex, 12);
  EXPECT_EQ(prefs.pointSize, 72);
  EXPECT_EQ(prefs.font, QStringLiteral("Geneva"));  // the stored name, whatever draws it
  EXPECT_FALSE(prefs.recolorPasted);
}

}  // namespace
