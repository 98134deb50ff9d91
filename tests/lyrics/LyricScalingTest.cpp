// Display copies of lyric documents at full-screen and half size: the numbers
// behind "\fs" and "\tx" are rewritten, nothing else.
#include <gtest/gtest.h>

#include "app/PrefsStore.h"
#include "lyrics/LyricRichText.h"
#include "lyrics/LyricScaling.h"
#include "tests/support/TestSupport.h"

TEST(GetLyricScale, MapsTheStoredIndexToTheFactor) {
  EXPECT_EQ(GlobalMethods::GetLyricScale(), 2.0);  // no preference: index 4
  const struct {
    const char* stored;
    double factor;
  } cases[] = {
      {"0", 1.0},   {"1", 1.25}, {"2", 1.5}, {"3", 1.75}, {"4", 2.0},           {"5", 2.25},   {"6", 2.5},
      {"7", 3.0},   {"8", 4.0},  {"9", 2.0}, {"-1", 2.0}, {"99999999999", 2.0}, {"1.9", 1.25},  // fraction dropped
      {"abc", 1.0}, {"", 1.0},                                                                  // no number: index 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    PrefsStore::SetPrefString("FullscreenLyricScale", c.stored);
    EXPECT_EQ(GlobalMethods::GetLyricScale(), c.factor);
  }
}

TEST(LyricScaling, FullScreenAndSampleCopies) {
  const struct {
    const char* name;
    const char* scaleIndex;  // nullptr: the sample copy
    const char* lyric;
    const char* copy;
  } cases[] = {
      {"factor 1.25", "1", "{\\rtf1 \\fs36 a \\fs18 b}", "{\\rtf1 \\fs45 a \\fs22 b}"},
      {"factor 4", "8", "{\\rtf1 \\fs36 a}", "{\\rtf1 \\fs144 a}"},
      {"factor 2 tab stop", "4", "{\\rtf1 \\tx720\\fs36 a}", "{\\rtf1 \\tx1440\\fs72 a}"},
      {"factor 1 drops leading zeros", "0", "{\\rtf1 \\fs036\\tx0720}", "{\\rtf1 \\fs36\\tx720}"},
      {"sample size", nullptr, "{\\rtf1 \\fs37\\tx720\\tx1\\fs1}", "{\\rtf1 \\fs18\\tx360\\tx0\\fs0}"},
      {"size 0 and no digits stay", "4", "{\\rtf1\\fswiss\\fs0\\fs00 \\fs}", "{\\rtf1\\fswiss\\fs0\\fs00 \\fs}"},
      {"tab stop 0 is rewritten", "4", "{\\rtf1\\tx000\\txx\\tx}", "{\\rtf1\\tx0\\txx\\tx}"},
      {"words next to each other", "4", "{\\rtf1\\fs12\\fs0\\fs13\\tx5\\tx6}", "{\\rtf1\\fs24\\fs0\\fs26\\tx10\\tx12}"},
      {"other numbers stay", "4", "{\\rtf1\\deftab720\\paperw12240\\margl1800\\f0\\cf0 fs36 tx720}",
       "{\\rtf1\\deftab720\\paperw12240\\margl1800\\f0\\cf0 fs36 tx720}"},
      // The scan does not parse RTF: an escaped backslash of the lyric text
      // followed by "fs" and digits counts as a size word.
      {"escaped backslash", "4", "{\\rtf1 C:\\\\fs10}", "{\\rtf1 C:\\\\fs20}"},
      {"RTF1 in capitals is a document", "4", "{\\RTF1\\fs10}", "{\\RTF1\\fs20}"},
      {"plain text unchanged", "4", "\\fs36 \\tx720", "\\fs36 \\tx720"},
      {"plain text unchanged at half size", nullptr, "x\\fs36", "x\\fs36"},
      {"empty text", "4", "", ""},
      // Values past 2^31 - 1 count as 2^31 - 1.
      {"huge size", nullptr, "{\\rtf1\\fs99999999999999999999}", "{\\rtf1\\fs1073741823}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.scaleIndex) {
      PrefsStore::SetPrefString("FullscreenLyricScale", c.scaleIndex);
      EXPECT_EQ(GlobalMethods::ConvertLyricsToFullScreenSize(c.lyric), c.copy);
    } else {
      PrefsStore::SetPrefString("FullscreenLyricScale", "8");  // not read by the sample copy
      EXPECT_EQ(GlobalMethods::ConvertLyricsToSampleSize(c.lyric), c.copy);
    }
  }
}

// A document as the program builds it: only its size word changes, the
// margins, paper, default tab and colour stay; the stored text is untouched.
TEST(LyricScaling, ChangesOnlyTheSizeOfABuiltDocument) {
  const QString stored = GlobalMethods::MakeRichText("Line one\rLine two\tTabbed");
  const QString keep = stored;
  QString expected = stored;
  expected.replace("\\fs36", "\\fs81");
  PrefsStore::SetPrefString("FullscreenLyricScale", "5");  // 2.25: 81
  EXPECT_EQ(GlobalMethods::ConvertLyricsToFullScreenSize(stored), expected);
  expected = stored;
  expected.replace("\\fs36", "\\fs18");
  EXPECT_EQ(GlobalMethods::ConvertLyricsToSampleSize(stored), expected);
  EXPECT_EQ(stored, keep);
}

TEST(LyricScaling, TabStopScanAlone) {
  EXPECT_EQ(GlobalMethods::ConvertLyricTabStopsToScale("\\tx720 \\fs36 \\tx1001", 1.5), "\\tx1080 \\fs36 \\tx1501");
  EXPECT_EQ(GlobalMethods::ConvertLyricTabStopsToScale("plain \\tx10", 0.5), "plain \\tx5");  // no document test here
}

// The size scan with another rule, as Bigger and Smaller use it.
TEST(LyricScaling, SizeScanWithARule) {
  const auto bigger = [](qint64 v) { return v + 2; };
  EXPECT_EQ(GlobalMethods::ScaleLyricFontSizes("{\\rtf1\\fswiss\\fs36 a\\fs0\\fs9}", bigger),
            "{\\rtf1\\fswiss\\fs38 a\\fs0\\fs11}");
  // The scan goes on behind a rewritten number, so a result is never scanned again.
  const auto toFs = [](qint64) { return qint64(1); };
  EXPECT_EQ(GlobalMethods::ScaleLyricFontSizes("\\fs5\\fs5", toFs), "\\fs1\\fs1");
}
