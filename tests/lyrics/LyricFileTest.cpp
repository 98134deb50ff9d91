// Lyric files: the version-4 and older formats read into rows and written
// back byte for byte, the separators kept out of the fields, safe saves, and
// finding a song's file in the lyric files folder by its title.
#include <gtest/gtest.h>

#include <QDir>
#include <QTextDocument>

#include "app/PrefsStore.h"
#include "lyrics/LyricFile.h"
#include "lyrics/LyricRichText.h"
#include "platform/FolderItem.h"
#include "platform/Rtf.h"
#include "tests/support/CueFileSamples.h"
#include "tests/support/TestSupport.h"
#include "tests/support/lyrics/LyricFolder.h"

using platform::FolderItem;
using Kind = LyricFile::Kind;
using Rows = std::vector<LyricRow>;


namespace {

QString Fixture(const QString& name) { return testsupport::TestFixture(QStringLiteral("lyrics/") + name); }

// A failed read is reported and the test goes on with an empty text, because a function that
// returns a value cannot use the ASSERT macros.
QString FixtureText(const QString& name) {
  const std::optional<QString> text = LyricFile::ReadText(FolderItem(Fixture(name)));
  EXPECT_TRUE(text.has_value()) << name.toStdString();
  return text.value_or(QString());
}

QString Rich(const QString& text) { return GlobalMethods::MakeRichText(text); }

const QString kSep = QStringLiteral("<\t>");

using testsupport::LyricFolderTest;

}  // namespace

// --- reading ----------------------------------------------------------------

TEST(LyricFileVersion4, ReadsEveryFormOfTheFile) {
  const struct {
    const char* file;
    // No value means the text was refused as version 4, an empty list that it was accepted and
    // holds no rows. HeaderOnly.ly4 and Empty.ly4 differ in just this.
    std::optional<Rows> rows;
  } cases[] = {
      {"Full.ly4", Rows{{Rich("Amazing grace"), "00:00:00:000", "0", "3"},
                        {Rich("Hello world"), "00:00:05:250", "5.25", "7"},  // plain text made a document
                        {"{\\RTF1 upper}", "00:00:10:000", "10", ""},        // a document in capitals stays
                        {Rich("Two fields"), "00:00:12:000", "", ""},
                        {"{\\rtf1 six}", "00:00:15:000", "15", "2"},  // fields after the fourth ignored
                        {Rich(""), "", "", ""},                       // an empty record
                        {Rich("Final"), "00:01:00:000", "60", "0"}}},
      // The record after the last terminator is never read.
      {"Unterminated.ly4", Rows{{"{\\rtf1 kept}", "00:00:01:000", "1", "1"}}},
      // A first record of just "Version", or any first field before "4".
      {"VersionOnly.ly4", Rows{{"{\\rtf1 a}", "00:00:01:000", "1", "4"}}},
      {"AnyFirstField.ly4", Rows{{"{\\rtf1 b}", "00:00:02:000", "2", "5"}}},
      {"HeaderOnly.ly4", Rows{}},
      {"Version5.ly4", std::nullopt},
      {"Empty.ly4", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(LyricFile::ParseVersion4(FixtureText(QStringLiteral("v4/") + c.file)), c.rows);
  }
}

// The header is the text up to the first "<rs>". It passes if it is just "Version" in any case, or
// if its second field is exactly "4", whatever the other fields hold. So the fields "x", "4", "5"
// pass, while " 4" fails for its space and a leading "<rs>" makes the header empty.
TEST(LyricFileVersion4, HeaderTest) {
  const struct {
    QString text;
    bool passes;
  } cases[] = {
      {"Version", true},
      {"vErSiOn<rs>", true},
      {"Version" + kSep + "4" + kSep + "<rs>", true},
      {"Lyrics" + kSep + "4" + kSep + "<rs>", true},
      {kSep + "4<rs>", true},
      {"Version" + kSep + "4", true},  // no terminator: the whole text is the header
      {"x" + kSep + "4" + kSep + "5<rs>", true},
      {"Version" + kSep + "5" + kSep + "<rs>", false},
      {"Version" + kSep + " 4" + kSep + "<rs>", false},
      {"Version " + kSep + "3<rs>", false},
      {"Version4<rs>", false},
      {"<rs>Version" + kSep + "4" + kSep + "<rs>", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LyricFile::PassesHeaderTest(c.text), c.passes) << c.text.toStdString();
    // ParseVersion4 has to accept exactly what the header test accepts; a bare "Version" has no
    // rows but must still give a value.
    EXPECT_EQ(LyricFile::ParseVersion4(c.text).has_value(), c.passes) << c.text.toStdString();
  }
}

TEST(LyricFileOlder, ReadsTriplesOfTabEndedFields) {
  const Rows seven{{Rich("First"), "00:00:01:000", "1", ""}, {Rich("Second line"), "00:00:02:500", "2.5", ""}};
  // 7 and 8 fields: the incomplete last triple is dropped.
  EXPECT_EQ(LyricFile::ParseOlder(FixtureText("older/Seven.lyr"), LyricFile::OldMargins::Keep), seven);
  EXPECT_EQ(LyricFile::ParseOlder(FixtureText("older/Eight.lyr"), LyricFile::OldMargins::Keep), seven);

  // The lyric editor and the main window narrow the margins of every text.
  Rows narrowed = seven;
  for (LyricRow& row : narrowed) row.Text = GlobalMethods::ConvertOldLyricMargins(row.Text);
  // If the conversion changed nothing, Keep and Convert would give equal rows and the next check
  // would prove nothing.
  ASSERT_NE(narrowed, seven);
  EXPECT_EQ(LyricFile::ParseOlder(FixtureText("older/Seven.lyr"), LyricFile::OldMargins::Convert), narrowed);

  // Earlier versions wrote plain texts in the Mac character set.
  EXPECT_EQ(LyricFile::ParseOlder(FixtureText("older/MacRoman.lyr"), LyricFile::OldMargins::Keep),
            (Rows{{Rich(QString::fromUtf8("Caf\u00e9\u2026")), "00:00:03:000", "3", ""}}));

  // A TAB ends a field, and a last field without one counts only if it is not empty; each full
  // three make a row. So "a\tb\tc" has three fields and one row, "a\tb\t" has two and none, and
  // "a\tb\t\t" has an empty third field and one row.
  const struct {
    const char* text;
    size_t rows;
  } counts[] = {{"", 0},
                {"a\t", 0},
                {"a\tb\t", 0},
                {"a\tb\tc", 1},
                {"a\tb\tc\t", 1},
                {"a\tb\t\t", 1},
                {"a\tb\tc\td\t", 1},
                {"a\tb\tc\td\te\t", 1},
                {"a\tb\tc\td\te\tf\t", 2},
                {"\t\t\t", 1}};
  for (const auto& c : counts)
    EXPECT_EQ(LyricFile::ParseOlder(c.text, LyricFile::OldMargins::Keep).size(), c.rows) << c.text;
}

TEST(LyricFileOlder, LyricDocumentsOfAFileThatIsNotUtf8ReadInTheirOwnCodePages) {
  // A document of code page 1251 with its text as raw bytes, beside a plain
  // lyric in the Mac character set, in a file that is not UTF-8.
  const QString path = testsupport::WriteFile(
      "Cyrillic.lyr",
      "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0 \xcf\xf0\xe8\xe2\xe5\xf2\\par}\t00:00:01:000\t1\t"
      "Caf\x8e\t00:00:02:000\t2\t");
  // The byte cf opens a two-byte UTF-8 sequence that f0 cannot continue, so the file does not
  // decode as UTF-8. ReadText makes one string of it before the rows are split, and that string
  // must still let the document's bytes be read as code page 1251 and the plain lyric's as Mac
  // Roman.
  const std::optional<QString> text = LyricFile::ReadText(FolderItem(path));
  ASSERT_TRUE(text.has_value());
  const Rows rows = LyricFile::ParseOlder(*text, LyricFile::OldMargins::Keep);
  ASSERT_EQ(rows.size(), 2u);
  QTextDocument doc;
  platform::Rtf::ReadInto(rows[0].Text, doc);
  // The row goes through the RTF reader so that the check is on the characters shown, not on how
  // the row spells them. In code page 1251 the bytes cf f0 e8 e2 e5 f2 are six Cyrillic letters.
  EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442"));
  EXPECT_EQ(rows[1], (LyricRow{Rich(QString::fromUtf8("Caf\u00e9")), "00:00:02:000", "2", ""}));
}

// ReadRows is stricter than the parsers, but must give the same rows for a file of the kind.
// Full.ly4 is among the accepted files although some of its rows have an empty time code, seconds
// or colour, so empty numbers are no reason to refuse.
TEST(LyricFile, EveryFileOfTheKindReadsAsItsParserReadsItAndNoOtherDoes) {
  for (const char* name : {"v4/AnyFirstField.ly4", "v4/Empty.ly4", "v4/Full.ly4", "v4/HeaderOnly.ly4",
                           "v4/Unterminated.ly4", "v4/VersionOnly.ly4", "v4/Written.ly4"}) {
    SCOPED_TRACE(name);
    const QString text = FixtureText(name);
    if (text.isEmpty()) {
      EXPECT_FALSE(LyricFile::ReadRows(text, Kind::Version4, LyricFile::OldMargins::Keep).has_value());
      continue;  // an empty text fails the header test
    }
    EXPECT_EQ(LyricFile::ReadRows(text, Kind::Version4, LyricFile::OldMargins::Keep), LyricFile::ParseVersion4(text));
  }
  for (const char* name : {"older/Eight.lyr", "older/MacRoman.lyr", "older/Seven.lyr", "older/Written.lyr"}) {
    SCOPED_TRACE(name);
    const QString text = FixtureText(name);
    for (const auto margins : {LyricFile::OldMargins::Keep, LyricFile::OldMargins::Convert})
      EXPECT_EQ(LyricFile::ReadRows(text, Kind::Older, margins), LyricFile::ParseOlder(text, margins));
  }
  // An empty text is a valid older file, the very one written for no rows, though version 4
  // refuses it.
  EXPECT_EQ(LyricFile::ReadRows("", Kind::Older, LyricFile::OldMargins::Keep), Rows{});

  const QString header = "Version" + kSep + "4" + kSep + "<rs>";
  // Each text is wrong in one thing only, so a refusal points at that check. The parsers alone are
  // laxer: ParseOlder gives an empty list for "a\tb\t", but ReadRows refuses it, as the text is
  // not empty and still yields no row.
  const struct {
    const char* what;
    QString text;
    Kind kind;
  } others[] = {
      {"seconds that are no number", header + "a" + kSep + "00:00:01:000" + kSep + "soon" + kSep + "0<rs>",
       Kind::Version4},
      {"a time code of letters", header + "a" + kSep + "later" + kSep + "1" + kSep + "0<rs>", Kind::Version4},
      {"a colour that is no number", header + "a" + kSep + "00:00:01:000" + kSep + "1" + kSep + "red<rs>",
       Kind::Version4},
      {"a failed header test", "Version" + kSep + "5" + kSep + "<rs>", Kind::Version4},
      {"older seconds that are no number", "a\t00:00:01:000\tsoon\t", Kind::Older},
      {"an older time code of letters", "a\tlater\t1\t", Kind::Older},
      {"an older text without a row", "a\tb\t", Kind::Older},
      {"a control character", header + "a\x01" + kSep + "00:00:01:000" + kSep + "1" + kSep + "0<rs>",
       Kind::Version4},
  };
  for (const auto& o : others) {
    EXPECT_FALSE(LyricFile::ReadRows(o.text, o.kind, LyricFile::OldMargins::Keep).has_value()) << o.what;
  }
  for (const auto& sample : cuefilesamples::NotOfTheKind("lyrics/")) {
    const QString path = testsupport::WriteFile("Lyrics/Other.ly4", sample.bytes);
    // An unreadable sample cannot slip through as an empty text: the older kind accepts that, so
    // the check below would fail.
    const QString text = LyricFile::ReadText(FolderItem(path)).value_or(QString());
    for (const Kind kind : {Kind::Version4, Kind::Older})
      EXPECT_FALSE(LyricFile::ReadRows(text, kind, LyricFile::OldMargins::Keep).has_value()) << sample.what;
  }
}

// A path with no file, a folder and a null item all give no value rather than an empty text, which
// would pass for an older lyric file without rows.
TEST(LyricFile, ReadTextOfWhatCannotBeOpenedIsNothing) {
  EXPECT_FALSE(LyricFile::ReadText(FolderItem(QDir(testsupport::TestHome()).filePath("Missing.ly4"))));
  EXPECT_FALSE(LyricFile::ReadText(FolderItem(testsupport::TestHome())));
  EXPECT_FALSE(LyricFile::ReadText(FolderItem()));
}

// --- writing ----------------------------------------------------------------

TEST(LyricFileVersion4, WritesWhatItReadByteForByte) {
  // Byte equality can hold only for a file already in the writer's own form. Full.ly4 would not
  // do: its plain text is made a document, its fields after the fourth are dropped and its empty
  // colours would be written as "0".
  const QString path = Fixture("v4/Written.ly4");
  const std::optional<Rows> rows = LyricFile::ParseVersion4(FixtureText("v4/Written.ly4"));
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ((*rows)[1].Color, "0");
  EXPECT_EQ(LyricFile::Version4Text(*rows), FixtureText("v4/Written.ly4"));

  const FolderItem copy(QDir(testsupport::TestHome()).filePath("Copy.ly4"));
  ASSERT_TRUE(LyricFile::Write(copy, Kind::Version4, *rows));
  EXPECT_EQ(testsupport::ReadFile(copy.Path()), testsupport::ReadFile(path));
}

TEST(LyricFileVersion4, LayoutOfWrittenRecords) {
  EXPECT_EQ(LyricFile::Version4Header(), "Version" + kSep + "4" + kSep + "<rs>");
  // 7 for "Version", 3 for the separator, 1 for "4", 3 for the second separator and 4 for "<rs>"
  // make 18.
  EXPECT_EQ(LyricFile::Version4Header().size(), 18);
  EXPECT_EQ(LyricFile::Version4Text({}), LyricFile::Version4Header());

  // An empty colour is written as "0" and reads back as "0".
  const Rows rows{{"{\\rtf1 a}", "00:00:01:500", "1.5", ""}, {"{\\rtf1 b}", "00:00:02:000", "2", "12"}};
  // A row puts three separators between its four fields and none before its "<rs>", unlike the
  // header, which has one there.
  const QString text = "Version" + kSep + "4" + kSep + "<rs>" + "{\\rtf1 a}" + kSep + "00:00:01:500" + kSep + "1.5" +
                       kSep + "0<rs>" + "{\\rtf1 b}" + kSep + "00:00:02:000" + kSep + "2" + kSep + "12<rs>";
  EXPECT_EQ(LyricFile::Version4Text(rows), text);
  Rows back = rows;
  back[0].Color = "0";
  EXPECT_EQ(LyricFile::ParseVersion4(text), back);

  // UTF-8, no line end added.
  const FolderItem file(QDir(testsupport::TestHome()).filePath("Song.ly4"));
  // Write accepts "t" as a time code: it looks for separators in the numbers, not at their form.
  // It is ReadRows that refuses a time code of letters.
  ASSERT_TRUE(LyricFile::Write(file, Kind::Version4, Rows{{QString::fromUtf8("{\\rtf1 \u00e9}"), "t", "0", "1"}}));
  EXPECT_EQ(testsupport::ReadFile(file.Path()), QByteArray("Version<\t>4<\t><rs>{\\rtf1 \xc3\xa9}<\t>t<\t>0<\t>1<rs>"));
}

// No field may hold a separator: TABs in the lyric become "\tab ", the "<" of
// "<rs>" its hex form, and a plain text that needs it is made a document.
TEST(LyricFileVersion4, KeepsTheSeparatorsOutOfTheLyric) {
  // The written text is the lyric as it stands in the file, readBack what the parser makes of it.
  // They differ only in the last case: the writer has nothing to escape and leaves the plain text
  // alone, and the reader then turns it into a document. Changing the "<" of "<rs>" is enough, as
  // "\'3crs>" no longer matches the terminator.
  const struct {
    const char* name;
    QString text;
    QString written;
    QString readBack;
  } cases[] = {
      {"TAB in a document", "{\\rtf1 a\tb\t}", "{\\rtf1 a\\tab b\\tab }", "{\\rtf1 a\\tab b\\tab }"},
      {"separator in a document", "{\\rtf1 <\t>}", "{\\rtf1 <\\tab >}", "{\\rtf1 <\\tab >}"},
      {"terminator in a document", "{\\rtf1 x<rs>y<rs>}", "{\\rtf1 x\\'3crs>y\\'3crs>}", "{\\rtf1 x\\'3crs>y\\'3crs>}"},
      {"TAB in plain text", "p\tq", Rich("p\tq"), Rich("p\tq")},
      {"terminator in plain text", "m<rs>n", QString(Rich("m<rs>n")).replace("<rs>", "\\'3crs>"),
       QString(Rich("m<rs>n")).replace("<rs>", "\\'3crs>")},
      {"plain text without separators as it stands", "fine <r s>", "fine <r s>", Rich("fine <r s>")},
  };
  Rows rows;
  for (const auto& c : cases) rows.push_back(LyricRow{c.text, "00:00:01:000", "1", "2"});
  const std::optional<QString> text = LyricFile::Version4Text(rows);
  ASSERT_TRUE(text);
  // The header holds 2 TABs and each row 3, so six rows give 20, and 7 terminators with the
  // header's. One more of either would come from a lyric and shift the fields or split the record
  // when read.
  EXPECT_EQ(text->count('\t'), 2 + 3 * static_cast<qsizetype>(rows.size()));
  EXPECT_EQ(text->count("<rs>"), 1 + static_cast<qsizetype>(rows.size()));
  const std::optional<Rows> back = LyricFile::ParseVersion4(*text);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // The leading "<rs>" ends the record before, or the header for the first row, so the match
    // covers the whole record and nothing can stand before the lyric.
    EXPECT_TRUE(text->contains("<rs>" + cases[i].written + kSep + "00:00:01:000" + kSep + "1" + kSep + "2<rs>"));
    EXPECT_EQ((*back)[i], (LyricRow{cases[i].readBack, "00:00:01:000", "1", "2"}));
  }
}

TEST(LyricFileOlder, WritesTabEndedTriplesByteForByte) {
  const Rows rows = LyricFile::ParseOlder(FixtureText("older/Written.lyr"), LyricFile::OldMargins::Keep);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(LyricFile::OlderText(rows), FixtureText("older/Written.lyr"));
  const FolderItem file(QDir(testsupport::TestHome()).filePath("Song.lyr"));
  ASSERT_TRUE(LyricFile::Write(file, Kind::Older, rows));
  EXPECT_EQ(testsupport::ReadFile(file.Path()), testsupport::ReadFile(Fixture("older/Written.lyr")));

  // No header and no colour; no rows, no bytes.
  EXPECT_EQ(LyricFile::OlderText(Rows{{"{\\rtf1 a}", "t", "1", "9"}}), "{\\rtf1 a}\tt\t1\t");
  ASSERT_TRUE(LyricFile::Write(file, Kind::Older, {}));
  EXPECT_EQ(testsupport::ReadFile(file.Path()), QByteArray());
}

TEST(LyricFileOlder, KeepsTabsOutOfTheLyric) {
  const Rows rows{{"{\\rtf1 a\tb}", "t1", "1", ""}, {"p\tq", "t2", "2", ""}, {"x<rs>", "t3", "3", ""}};
  const std::optional<QString> text = LyricFile::OlderText(rows);
  ASSERT_TRUE(text);
  // "<rs>" means nothing in the older kind and stays.
  EXPECT_EQ(*text, "{\\rtf1 a\\tab b}\tt1\t1\t" + Rich("p\tq") + "\tt2\t2\tx<rs>\tt3\t3\t");
  // The third lyric went into the file as plain text, so only the reader makes it a document; the
  // second was made one by the writer, because its TAB had to go.
  EXPECT_EQ(
      LyricFile::ParseOlder(*text, LyricFile::OldMargins::Keep),
      (Rows{{"{\\rtf1 a\\tab b}", "t1", "1", ""}, {Rich("p\tq"), "t2", "2", ""}, {Rich("x<rs>"), "t3", "3", ""}}));
}

// The time code, seconds and colour are not escaped: a row whose numbers hold
// a separator is refused whole, and the old file stays.
TEST_F(LyricFolderTest, RefusesARowWhoseNumbersHoldASeparator) {
  const QString path = Put("Song.ly4", "old");
  const QString oldPath = Put("Song.lyr", "old");
  const LyricRow good{"{\\rtf1 a}", "00:00:01:000", "1", "0"};
  // Each case has one bad number, behind a good row, so a writer that skipped the bad row or
  // stopped at it would still return a text and fail the check.
  const struct {
    Kind kind;
    LyricRow row;
  } cases[] = {
      {Kind::Version4, {"{\\rtf1 b}", "00:00<rs>", "2", "0"}},
      {Kind::Version4, {"{\\rtf1 b}", "00:00:02:000", "2<\t>", "0"}},
      {Kind::Version4, {"{\\rtf1 b}", "00:00:02:000", "2", "1<rs>"}},
      {Kind::Older, {"{\\rtf1 b}", "00:00:02:000", "2\t", ""}},
      {Kind::Older, {"{\\rtf1 b}", "\t", "2", ""}},
  };
  for (const auto& c : cases) {
    const Rows rows{good, c.row};
    if (c.kind == Kind::Version4) {
      EXPECT_FALSE(LyricFile::Version4Text(rows));
    } else {
      EXPECT_FALSE(LyricFile::OlderText(rows));
    }
    EXPECT_FALSE(LyricFile::Write(FolderItem(c.kind == Kind::Version4 ? path : oldPath), c.kind, rows));
  }
  // A TAB alone is no separator of version 4, and the colour is not in older files.
  EXPECT_TRUE(LyricFile::Version4Text(Rows{{"{\\rtf1 b}", "00:00:02:000", "2\t", "0"}}));
  EXPECT_TRUE(LyricFile::OlderText(Rows{{"{\\rtf1 b}", "00:00:02:000", "2", "\t"}}));

  // Rows count from 1 in the message: the good row is row 1, and the refused one, at index 1, is
  // row 2.
  EXPECT_EQ(LyricFile::Save(FolderItem(path), Kind::Version4, Rows{good, cases[0].row}),
            platform::SaveOutcome::Refused("Lyric row 2 holds a separator of the lyrics file in its time or colour."));
  EXPECT_EQ(testsupport::ReadFile(path), "old");
  EXPECT_EQ(testsupport::ReadFile(oldPath), "old");
}

TEST_F(LyricFolderTest, AFailedSaveGivesTheReasonAndKeepsTheOldFile) {
  const QString path = Put("Song.ly4", "old content");
  const Rows rows{{GlobalMethods::MakeRichText("A line long enough to pass the limit"), "00:00:01:000", "1", "0"}};
  for (const Kind kind : {Kind::Version4, Kind::Older}) {
    {
      // The lyric alone has 36 characters, so neither format fits into the limit of 20. The inner
      // block ends the limit before the old file is read back and before the last save, which has
      // to succeed.
      testsupport::FileSizeLimit limit(20);
      const platform::SaveOutcome outcome = LyricFile::Save(FolderItem(path), kind, rows);
      EXPECT_EQ(outcome.kind, platform::SaveOutcome::Kind::Failed);
      EXPECT_FALSE(outcome.reason.isEmpty());
    }
    EXPECT_EQ(testsupport::ReadFile(path), "old content");
  }

  // A folder that does not exist.
  const platform::SaveOutcome outcome = LyricFile::Save(folder.Child("No Folder").Child("Song.ly4"), Kind::Version4, rows);
  EXPECT_EQ(outcome.kind, platform::SaveOutcome::Kind::Failed);
  EXPECT_FALSE(outcome.reason.isEmpty());

  EXPECT_EQ(LyricFile::Save(FolderItem(path), Kind::Version4, rows), platform::SaveOutcome::Written());
  // The rows come back equal because the text is already a document and the colour is already "0";
  // a plain text or an empty colour would return changed.
  EXPECT_EQ(LyricFile::ParseVersion4(*LyricFile::ReadText(FolderItem(path))), rows);
}

// --- the folder and the names -----------------------------------------------

TEST_F(LyricFolderTest, FindsTheSongsFileByTitle) {
  // These two names differ only in case, so the file system has to tell them apart; otherwise the
  // second file would take the place of the first and the list of matches below would have one
  // entry.
  Put("My Song.ly4", "upper");
  Put("my song.ly4", "lower");
  Put("My Song.lyr", "older");
  Put("My Song.lyrics", "x");
  Put("My Song.txt", "x");
  Put("Other.LY4", "other");
  Put("Sub/Nested.ly4", "nested");
  ASSERT_TRUE(folder.Child("Folder.ly4").CreateAsFolder());
  testsupport::WriteFile("Outside.ly4", "outside");  // beside the lyric folder

  EXPECT_EQ(LyricFile::LyricsFolder(), folder);

  // Case does not matter; the folder's order decides between names equal but
  // for case: "My Song.ly4" comes before "my song.ly4".
  EXPECT_EQ(LyricFile::FindLyricFile("MY SONG", Kind::Version4), folder.Child("My Song.ly4"));
  // MatchingFiles gives every match in the folder's order, and FindLyricFile's answer for the same
  // title is the first of them.
  const std::vector<FolderItem> all = LyricFile::MatchingFiles("my song", Kind::Version4);
  EXPECT_EQ(all, (std::vector<FolderItem>{folder.Child("My Song.ly4"), folder.Child("my song.ly4")}));
  EXPECT_EQ(LyricFile::FindLyricFile("my song", Kind::Older), folder.Child("My Song.lyr"));
  EXPECT_EQ(LyricFile::FindLyricFile("other", Kind::Version4), folder.Child("Other.LY4"));

  const struct {
    const char* title;
    Kind kind;
  } none[] = {
      {"Other", Kind::Older},           // only a version-4 file
      {"My Song.lyrics", Kind::Older},  // wrong type: the extension is not removed
      {"My Song.lyrics", Kind::Version4},
      {"My Song.txt", Kind::Version4},
      {"My Song ", Kind::Version4},
      {"Folder", Kind::Version4},  // a folder is no lyric file
      {"Nested", Kind::Version4},  // subfolders are not searched
      {"Sub/Nested", Kind::Version4},
      {"../Outside", Kind::Version4},  // a title never leads out of the folder
      {"Outside", Kind::Version4},
      {"", Kind::Version4},
  };
  for (const auto& c : none) {
    EXPECT_TRUE(LyricFile::FindLyricFile(c.title, c.kind).IsNull()) << c.title;
    EXPECT_TRUE(LyricFile::MatchingFiles(c.title, c.kind).empty()) << c.title;
  }
}

TEST_F(LyricFolderTest, WithoutAFolderPreferenceTheDefaultFolderIsUsed) {
  // The fixture has already pointed the preference at its own folder, so it must be removed here.
  PrefsStore::DeletePref("LyricsFolder");
  EXPECT_EQ(LyricFile::LyricsFolder(), FolderItem::DefaultFolder());
  // A preference that names no existing folder is treated like none at all.
  PrefsStore::SetPrefString("LyricsFolder", "/:no:such:folder");
  EXPECT_EQ(LyricFile::LyricsFolder(), FolderItem::DefaultFolder());
}

TEST_F(LyricFolderTest, WritersNameTheFileAfterTheTitle) {
  EXPECT_EQ(LyricFile::FileForTitle("My Song", Kind::Version4), folder.Child("My Song.ly4"));
  EXPECT_EQ(LyricFile::FileForTitle("My Song", Kind::Older), folder.Child("My Song.lyr"));
  // The extension is added to the title before it is used as a name, so ".." becomes "...ly4" and
  // no longer means the parent folder.
  EXPECT_EQ(LyricFile::FileForTitle("..", Kind::Version4), folder.Child("...ly4"));  // one name, inside the folder
  // A slash would split the name into a path and a NUL cannot be in a file name, so the answer is
  // a null item, which callers must check before writing.
  for (const QString& title :
       {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("/"), QString(QStringLiteral("x") + QChar(0))})
    EXPECT_TRUE(LyricFile::FileForTitle(title, Kind::Version4).IsNull()) << title.toStdString();

  const Rows rows{{"{\\rtf1 a}", "00:00:01:000", "1", "0"}};
  ASSERT_TRUE(LyricFile::SaveForTitle("New Song", Kind::Version4, rows).IsWritten());
  EXPECT_EQ(testsupport::ReadFile(folder.Child("New Song.ly4").Path()), LyricFile::Version4Text(rows)->toUtf8());
  ASSERT_TRUE(LyricFile::SaveForTitle("New Song", Kind::Older, rows).IsWritten());
  EXPECT_EQ(testsupport::ReadFile(folder.Child("New Song.lyr").Path()), LyricFile::OlderText(rows)->toUtf8());

  // A title that cannot be a file name is refused, never written elsewhere.
  const QString outside = testsupport::WriteFile("x.ly4", "outside");
  // Joined to the folder as it stands, "../x" with its extension would lead to the file written
  // just above, next to the folder, so that file's content shows whether the title was followed.
  EXPECT_EQ(LyricFile::SaveForTitle("../x", Kind::Version4, rows),
            platform::SaveOutcome::Refused("The song title \"../x\" cannot be used as a file name: a file name "
                                           "cannot hold a \"/\" or a NUL character."));
  EXPECT_EQ(testsupport::ReadFile(outside), "outside");
  // Just the two files saved above are listed, so the refused title left no visible file here
  // either.
  EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files, QDir::Name), (QStringList{"New Song.ly4", "New Song.lyr"}));
}
