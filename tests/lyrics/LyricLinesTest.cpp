// A song's lyric lines held once: every cell reads back as it went in, the
// seconds as the show loop reads a time cell, a copy shares the lines and a
// change leaves the copies that share them as they were; the lyric list
// shows the lines it is given as they are.
#include <gtest/gtest.h>

#include <functional>

#include "lyrics/LyricLines.h"
#include "platform/NumberText.h"

namespace {

using Rows = std::vector<LyricRow>;

// Order and number matter: the tests below use fixed indexes. Row 3 must keep seconds that read as
// 0, and with six rows index 6 is the first past the end.
const Rows kRows = {
    {"{\\rtf1 first}", "00:00:00:000", "0", "7"},
    {"", "", "", ""},  // every cell empty
    {"{\\rtf1 \\u233? caf\u00e9 \u6b4c \U0001F3B5}", "00:00:01:500", "1.5", ""},
    {"{\\rtf1 no number}", "00:00:02:000", "abc", "15"},
    {"{\\rtf1 early}", "00:00:00:000", "-2.25", "0"},
    {"{\\rtf1 a number first}", "00:00:03:000", "3x", "3"},
};

}  // namespace

TEST(LyricLines, EveryCellReadsBackAndTheSecondsAsTheShowReadsThem) {
  const LyricLines lines(kRows);
  // Fatal on a mismatch, because the loop below indexes by the size of kRows.
  ASSERT_EQ(lines.Count(), static_cast<int>(kRows.size()));
  EXPECT_EQ(lines.Rows(), kRows);
  EXPECT_EQ(lines, kRows);
  for (size_t r = 0; r < kRows.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(lines[r], kRows[r]);
    EXPECT_EQ(lines.Cell(int(r), LyricLines::kText), kRows[r].Text);
    EXPECT_EQ(lines.Cell(int(r), LyricLines::kTimeCode), kRows[r].TimeCode);
    EXPECT_EQ(lines.Cell(int(r), LyricLines::kSeconds), kRows[r].Seconds);
    EXPECT_EQ(lines.Cell(int(r), LyricLines::kColor), kRows[r].Color);
    // The expected number comes from platform::Val on the stored text, so cells such as "abc",
    // "3x" and the empty one follow its parsing rules.
    EXPECT_EQ(lines.Seconds()[r], platform::Val(kRows[r].Seconds));
  }
  // Rows -1 and 6 and column 4 lie outside the table and read as empty text. QString compares null
  // and empty as equal, so either passes.
  EXPECT_EQ(lines.Cell(-1, 0), QString());
  EXPECT_EQ(lines.Cell(6, 0), QString());
  EXPECT_EQ(lines.Cell(0, 4), QString());
  Rows walked;
  for (const LyricRow& row : lines) walked.push_back(row);
  EXPECT_EQ(walked, kRows);
  EXPECT_TRUE(LyricLines().empty());
  EXPECT_TRUE(LyricLines(Rows{}).Seconds().empty());
}

TEST(LyricLines, AChangeLeavesTheCopiesThatShareTheLinesAsTheyWere) {
  // Each case states one change twice, on the shared lines and on a plain vector as the model;
  // edit both together.
  const struct {
    const char* name;
    std::function<void(LyricLines&)> change;
    std::function<void(Rows&)> expected;
  } cases[] = {
      {"a line added", [](LyricLines& l) { l.Append({"{\\rtf1 added}", "00:00:09:000", "9", "1"}); },
       [](Rows& r) { r.push_back({"{\\rtf1 added}", "00:00:09:000", "9", "1"}); }},
      {"a line inserted", [](LyricLines& l) { l.Insert(1, {"{\\rtf1 in}", "", "0.5", ""}); },
       [](Rows& r) { r.insert(r.begin() + 1, {"{\\rtf1 in}", "", "0.5", ""}); }},
      {"a line removed", [](LyricLines& l) { l.Remove(2); }, [](Rows& r) { r.erase(r.begin() + 2); }},
      {"a line's seconds set", [](LyricLines& l) { l.SetCell(3, LyricLines::kSeconds, "4.75"); },
       [](Rows& r) { r[3].Seconds = "4.75"; }},
      {"a line's text set", [](LyricLines& l) { l.SetCell(0, LyricLines::kText, "{\\rtf1 longer than it was}"); },
       [](Rows& r) { r[0].Text = "{\\rtf1 longer than it was}"; }},
      {"out of range", [](LyricLines& l) {
         // Neither call may alter anything, so the model's step is empty.
         l.Remove(6);
         l.SetCell(0, 4, "x");
       },
       [](Rows&) {}},
      {"cleared", [](LyricLines& l) { l.Clear(); }, [](Rows& r) { r.clear(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LyricLines original(kRows);
    LyricLines copy = original;
    // Checked before the change: without sharing at this point, an untouched original would prove
    // nothing.
    EXPECT_TRUE(copy.SharesLinesWith(original));
    c.change(copy);
    Rows expected = kRows;
    c.expected(expected);
    EXPECT_EQ(copy.Rows(), expected);
    // Fatal, since the next loop would read past the end of a shorter list.
    ASSERT_EQ(copy.Seconds().size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(copy.Seconds()[r], platform::Val(expected[r].Seconds));
    EXPECT_EQ(original.Rows(), kRows);
    // The numbers are checked apart from the text: "abc" reads 0, and the case that writes 4.75 to
    // row 3 of the copy must not show here.
    EXPECT_EQ(original.Seconds()[3], 0.0);
  }
}
