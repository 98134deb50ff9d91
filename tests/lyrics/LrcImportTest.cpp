// LRC files made into version-4 lyric files: time tags, information tags,
// several times on one line, word stamps, line ends and character sets.
#include <gtest/gtest.h>

#include <QDir>

#include "app/PrefsStore.h"
#include "lyrics/LrcImport.h"
#include "lyrics/LyricRichText.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;
using Rows = std::vector<LyricRow>;

static void PrintTo(const LyricRow& row, std::ostream* os) {
  *os << "{" << row.Text.toStdString() << " | " << row.TimeCode.toStdString() << " | " << row.Seconds.toStdString()
      << " | " << row.Color.toStdString() << "}";
}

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

TEST(ConvertLRCTime, ReadsMinutesAndSeconds) {
  const struct {
    const char* tag;
    double seconds;
  } cases[] = {
      {"00:12.50", 12.5}, {"01:02.03", 62.03},
      {"00:12", 12},      {"00:12:50", 12},
      {"1.9:30", 90},     {"[01:02.00", 2},  // a blank before the tag: "[01" is no number
      {"ab:cd", 0},       {"", 0},
      {"5", 300},         {"-1:30", -30},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(GlobalMethods::ConvertLRCTime(c.tag), c.seconds) << c.tag;
}

TEST(RemoveSyllableTimes, RemovesStampsOfExactlyTwoDigits) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"Hel<00:12.50>lo", "Hello"},     {"<00:01.00>a <00:02.00>b", "a b"}, {"<0:12.5>x", "<0:12.5>x"},
      {"<000:12.50>x", "<000:12.50>x"}, {"<00:12x50>x", "<00:12x50>x"},     {"a < b", "a < b"},
  };
  for (const auto& c : cases) EXPECT_EQ(GlobalMethods::RemoveSyllableTimes(c.text), c.result) << c.text;
}

TEST(LrcImport, RowsOfAFileWithInformationTagsRepeatsAndCrlf) {
  const QString text = LrcImport::DecodeLrc(FixtureBytes("Utf8Crlf.lrc"));
  const QString chorus = QString::fromUtf8("Chorus \u00e9t\u00e9 \u2026");
  // Information tags ("[ar:...]", "[offset:500]") give no row; the repeated
  // chorus is there at both times, and the rows run in time order.
  EXPECT_EQ(LrcImport::RowsFromLrc(text), (Rows{
                                              Row("Hello", "00:00:12:500", "12.5"),
                                              Row(chorus, "00:00:20:000", "20"),
                                              Row("Hello <0:31.5>there", "00:00:30:000", "30"),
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

TEST(LrcImport, WhichLinesGiveRows) {
  const struct {
    const char* line;
    Rows rows;
  } cases[] = {
      {"[01:02.03]Hi", {Row("Hi", "00:01:02:030", "62.03")}},
      {"[00:12]x", {Row("x", "00:00:12:000", "12")}},
      {"[00:12:50]x", {Row("x", "00:00:12:000", "12")}},
      {" [01:02.00]x", {Row("x", "00:00:02:000", "2")}},
      {"[00:12.00]", {Row("", "00:00:12:000", "12")}},
      {"[00:12.00][00:45.00]", {Row("", "00:00:12:000", "12"), Row("", "00:00:45:000", "45")}},
      {"[00:45.00][00:12.00]Hi", {Row("Hi", "00:00:12:000", "12"), Row("Hi", "00:00:45:000", "45")}},
      {"[00:12.00][ar:x]y", {Row("[ar:x]y", "00:00:12:000", "12")}},
      {"[00:12.00]a\\b{c}", {Row("ab{c}", "00:00:12:000", "12")}},
      {"Hello", {}},
      {"[ar:Someone]", {}},
      {"[offset:500]", {}},
      {"", {}},
      {"x", {}},
      {"[]a", {}},
      {"[:a", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(LrcImport::RowsFromLrc(c.line), c.rows) << c.line;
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
