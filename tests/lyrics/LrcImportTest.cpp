// LRC files made into version-4 lyric files: time tags, information tags,
// several times on one line, word stamps, line ends and character sets.
#include <gtest/gtest.h>

#include <QDir>
#include <optional>

#include "app/PrefsStore.h"
#include "lyrics/LrcImport.h"
#include "lyrics/LyricRichText.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"
#include "tests/support/lyrics/LyricFolder.h"  // how a row prints

using platform::FolderItem;
using Rows = std::vector<LyricRow>;

namespace {

// The document of an imported lyric: the words alone, with no empty
// paragraphs before them.
QString Imported(const QString& words) { return GlobalMethods::MakeRichText(words); }

LyricRow Row(const QString& words, const char* timeCode, const char* seconds) {
  return LyricRow{Imported(words), timeCode, seconds, "0"};
}

QByteArray FixtureBytes(const QString& name) {
  return testsupport::ReadFile(testsupport::TestFixture("lyrics/lrc/" + name));
}

}  // namespace

TEST(ConvertLRCTime, ReadsTheTimeTagsOfLrcReaders) {
  const struct {
    const char* tag;
    std::optional<double> seconds;
  } cases[] = {
      {"00:12.50", 12.5},
      {"01:02.03", 62.03},
      {"00:12", 12},
      {"1:05", 65},
      {"123:04", 7384},
      // Fractions of one to three digits, behind "." or a second ":".
      {"00:12.5", 12.5},
      {"00:12.345", 12.345},
      {"00:12:50", 12.5},
      {"00:12:5", 12.5},
      {"5999:59.999", 359999.999},
      // Other forms are no time: information tags, blanks, signs, exponents.
      {"00:12.3456", std::nullopt},
      {"00:123", std::nullopt},
      {"00:12.", std::nullopt},
      {"1.9:30", std::nullopt},
      {"[01:02.00", std::nullopt},
      {" 00:12", std::nullopt},
      {"00:12 ", std::nullopt},
      {"ab:cd", std::nullopt},
      {"ar:Someone", std::nullopt},
      {"offset:500", std::nullopt},
      {"", std::nullopt},
      {"5", std::nullopt},
      {"-1:30", std::nullopt},
      {"+1:30", std::nullopt},
      {"0:1e999", std::nullopt},
      {"0:1e9", std::nullopt},
      {"0:inf", std::nullopt},
      {"0:nan", std::nullopt},
      // At or past 100 hours no time code holds the time.
      {"6000:00", std::nullopt},
      {"99999999999999999999:00", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<double> time = GlobalMethods::ConvertLRCTime(QString::fromLatin1(c.tag));
    ASSERT_EQ(time.has_value(), c.seconds.has_value()) << c.tag;
    if (time) {
      EXPECT_DOUBLE_EQ(*time, *c.seconds) << c.tag;
    }
  }
  // More digits than a double holds read as infinity, which is no time.
  EXPECT_EQ(GlobalMethods::ConvertLRCTime(QString(400, QLatin1Char('9')) + QStringLiteral(":00")), std::nullopt);
}

TEST(RemoveSyllableTimes, RemovesWordStampsAndTimeTags) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"Hel<00:12.50>lo", "Hello"},
      {"<00:01.00>a <00:02.00>b", "a b"},
      {"<0:12.5>x", "x"},
      {"<000:12.50>x", "x"},
      {"<00:12:50>x<00:13.125>", "x"},
      {"Tags [00:10.50]in mid[00:11]line", "Tags in midline"},
      // Brackets that hold no time stay.
      {"<00:12x50>x", "<00:12x50>x"},
      {"<00:12.3456>x", "<00:12.3456>x"},
      {"<0:1e999>x", "<0:1e999>x"},
      {"Rock [live] version", "Rock [live] version"},
      {"[ar:x]y", "[ar:x]y"},
      {"[00:12.00>x", "[00:12.00>x"},
      {"a < b", "a < b"},
  };
  for (const auto& c : cases) EXPECT_EQ(GlobalMethods::RemoveSyllableTimes(c.text), c.result) << c.text;
}

TEST(LrcImport, RowsOfAFileWithInformationTagsRepeatsAndCrlf) {
  const QString text = LrcImport::DecodeLrc(FixtureBytes("Utf8Crlf.lrc"));
  const QString chorus = QString::fromUtf8("Chorus \u00e9t\u00e9 \u2026");
  // Information tags ("[ar:...]", "[offset:500]") give no row; the repeated
  // chorus is there at both times, and the rows run in time order. Word
  // stamps of every digit count go.
  EXPECT_EQ(LrcImport::RowsFromLrc(text), (Rows{
                                              Row("Hello", "00:00:12:500", "12.5"),
                                              Row(chorus, "00:00:20:000", "20"),
                                              Row("Hello there", "00:00:30:000", "30"),
                                              Row("Rock [live] version", "00:00:40:000", "40"),
                                              Row("", "00:00:50:000", "50"),
                                              Row(chorus, "00:01:05:250", "65.25"),
                                          }));
}

TEST(LrcImport, Latin1FileKeepsItsLetters) {
  const QString text = LrcImport::DecodeLrc(FixtureBytes("Latin1.lrc"));
  EXPECT_EQ(text, QString::fromUtf8("[00:01.00]Caf\u00e9 it") + QChar(0x92) + "s\n[00:02.00]C:\\Songs" + QChar(0x7f) +
                      QChar(0x85) + "\n");
  // The Windows apostrophe becomes "'"; backslashes and control characters go.
  EXPECT_EQ(LrcImport::RowsFromLrc(text),
            (Rows{Row(QString::fromUtf8("Caf\u00e9 it's"), "00:00:01:000", "1"), Row("C:Songs", "00:00:02:000", "2")}));
  EXPECT_EQ(LrcImport::DecodeLrc("\xEF\xBB\xBF[00:01.00]\xC3\xA9"), QString::fromUtf8("[00:01.00]\u00e9"));
}

// A file with the layouts LRC writers use: a line without a time tag, one to
// three fraction digits, hundredths behind a colon, blanks before and between
// the tags, word stamps of the enhanced form and tags inside the line.
TEST(LrcImport, RowsOfTheLayoutsOfLrcWriters) {
  const QString text = LrcImport::DecodeLrc(FixtureBytes("Layouts.lrc"));
  const QString thrice = QStringLiteral("Three times, blanks between");
  // The untagged line after "Intro" gives no row, so the intro is the row
  // due from 0 s on; the tags that hold no time give none either.
  EXPECT_EQ(LrcImport::RowsFromLrc(text), (Rows{
                                              Row("Intro", "00:00:00:000", "0"),
                                              Row("One digit", "00:00:02:500", "2.5"),
                                              Row("Three digits", "00:00:03:125", "3.125"),
                                              Row("Hundredths behind a colon", "00:00:04:500", "4.5"),
                                              Row(thrice, "00:00:07:000", "7"),
                                              Row("Word by word", "00:00:08:000", "8"),
                                              Row("Tags in midline", "00:00:10:000", "10"),
                                              Row("Brackets [live] stay, [ar:x] too", "00:00:12:000", "12"),
                                              Row("", "00:00:13:000", "13"),
                                              Row(thrice, "00:00:47:000", "47"),
                                              Row(thrice, "00:00:57:000", "57"),
                                              Row("Blank before the tag", "00:01:05:000", "65"),
                                              Row("Tab before the tag", "00:01:06:000", "66"),
                                          }));
}

TEST(LrcImport, WhichLinesGiveRows) {
  const struct {
    const char* line;
    Rows rows;
  } cases[] = {
      {"[01:02.03]Hi", {Row("Hi", "00:01:02:030", "62.03")}},
      {"[00:12]x", {Row("x", "00:00:12:000", "12")}},
      {"[00:12:50]x", {Row("x", "00:00:12:500", "12.5")}},
      {" [01:05.00]x", {Row("x", "00:01:05:000", "65")}},
      {"\t \t[01:05.00]  x  ", {Row("x", "00:01:05:000", "65")}},
      {"[00:12.00]", {Row("", "00:00:12:000", "12")}},
      {"[00:12.00]<00:12.00>", {Row("", "00:00:12:000", "12")}},
      {"[00:12.00][00:45.00]", {Row("", "00:00:12:000", "12"), Row("", "00:00:45:000", "45")}},
      {"[00:45.00][00:12.00]Hi", {Row("Hi", "00:00:12:000", "12"), Row("Hi", "00:00:45:000", "45")}},
      {"[00:45.00] [00:12.00]\tHi", {Row("Hi", "00:00:12:000", "12"), Row("Hi", "00:00:45:000", "45")}},
      {"[00:12.00][ar:x]y", {Row("[ar:x]y", "00:00:12:000", "12")}},
      {"[00:12.00][6000:00]y", {Row("y", "00:00:12:000", "12")}},
      {"[00:12.00][0:1e999]y", {Row("[0:1e999]y", "00:00:12:000", "12")}},
      // A time tag of 100 hours or more gives no row, but the tags after it do.
      {"[12234:02.16]  [00:02.16]x", {Row("x", "00:00:02:160", "2.16")}},
      {"[6000:00.00][00:03.00]x", {Row("x", "00:00:03:000", "3")}},
      {"[6000:00][99999999999999999999:00] [00:03]x", {Row("x", "00:00:03:000", "3")}},
      {"[00:01.00][6000:00][00:02.00]x", {Row("x", "00:00:01:000", "1"), Row("x", "00:00:02:000", "2")}},
      {"[6000:00.00][ar:x][00:03.00]y", {}},
      {"[6000:00.00]", {}},
      {"[00:12.00]a\\b{c}", {Row("ab{c}", "00:00:12:000", "12")}},
      {"[00:12.00]Hel<00:12.5>lo <00:13.125>you", {Row("Hello you", "00:00:12:000", "12")}},
      // No time tag at the start of the line: no row.
      {"Hello", {}},
      {"...and so it goes on", {}},
      {"* * *", {}},
      {"1:05 in", {}},
      {"x[00:12.00]y", {}},
      {"[ar:Someone]", {}},
      {"[offset:500]", {}},
      {"[ar:Someone][00:12.00]y", {}},
      {"", {}},
      {" \t", {}},
      {"x", {}},
      {"[]a", {}},
      {"[:a", {}},
      {"[00:12.00", {}},
      {"[-00:01.00]x", {}},
      {"[0:1e999]x", {}},
      {"[0:inf]x", {}},
      {"[6000:00.00]x", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(LrcImport::RowsFromLrc(c.line), c.rows) << c.line;
}

// A line whose first time tag is refused (no time code holds 100 hours)
// keeps the times of the tags after it.
TEST(LrcImport, ARefusedTimeTagLeavesTheTagsAfterIt) {
  EXPECT_EQ(LrcImport::RowsFromLrc(LrcImport::DecodeLrc(FixtureBytes("RefusedFirstTag.lrc"))),
            (Rows{
                Row("Before", "00:00:01:000", "1"),
                Row("Second tag kept", "00:00:02:160", "2.16"),
                Row("Two refused, then one", "00:00:03:500", "3.5"),
                Row("Refused between", "00:00:04:000", "4"),
                Row("Refused between", "00:00:05:000", "5"),
            }));
}

// Tags whose seconds read as no finite number once gave a row at "0" seconds
// that sorted last and hid every lyric: such a tag gives no row.
TEST(LrcImport, TimesThatAreNoNumberGiveNoRow) {
  const struct {
    const char* file;
    Rows rows;
  } cases[] = {
      {"time-1e999-row-hides-the-others.lrc", {Row("early", "00:00:05:000", "5")}},
      {"time-1e999-seconds-text-0.lrc", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QByteArray bytes = testsupport::ReadFile(testsupport::TestFixture(QStringLiteral("reproducers/lrc/") + c.file));
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(LrcImport::RowsFromLrc(LrcImport::DecodeLrc(bytes)), c.rows);
  }
}

TEST(LrcImport, ImportWritesTheSongsVersion4File) {
  const FolderItem folder(QDir(testsupport::TestHome()).filePath("Lyric Files"));
  ASSERT_TRUE(folder.CreateAsFolder());
  PrefsStore::SetPrefFolderItem("LyricsFolder", folder);
  testsupport::WriteFile("Lyric Files/Song.ly4", "old");
  testsupport::WriteFile("Lyric Files/Song.lyr", "older");
  const FolderItem lrc(testsupport::WriteFile("in.lrc", "[00:01.00]One\n[00:02.00]Two\n"));

  ASSERT_EQ(LrcImport::ImportLrcFile(lrc, "Song"), platform::SaveOutcome::Written());
  EXPECT_EQ(testsupport::ReadFile(folder.Child("Song.ly4").Path()),
            LyricFile::Version4Text({Row("One", "00:00:01:000", "1"), Row("Two", "00:00:02:000", "2")})->toUtf8());
  EXPECT_EQ(testsupport::ReadFile(folder.Child("Song.lyr").Path()), "older");

  // An LRC file without rows gives the header alone.
  ASSERT_EQ(LrcImport::ImportLrcFile(FolderItem(testsupport::WriteFile("empty.lrc", "[ti:x]\n")), "Empty"),
            platform::SaveOutcome::Written());
  EXPECT_EQ(testsupport::ReadFile(folder.Child("Empty.ly4").Path()), "Version<\t>4<\t><rs>");

  // An LRC file that cannot be read writes nothing.
  EXPECT_FALSE(LrcImport::ImportLrcFile(FolderItem(testsupport::TestHome() + "/missing.lrc"), "Missing").has_value());
  EXPECT_FALSE(folder.Child("Missing.ly4").Exists());
}
