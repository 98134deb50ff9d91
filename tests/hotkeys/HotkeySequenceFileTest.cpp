// Hotkey sequence rows and files: the eight fields, the lines other writers
// and older versions left, and writing a sequence back byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <cmath>
#include <limits>

#include "hotkeys/HotkeySequenceFile.h"
#include "hotkeys/HotkeySequenceRow.h"
#include "platform/FolderItem.h"
#include "tests/support/CueFileSamples.h"
#include "tests/support/SequenceRoundTrip.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;

namespace {

// Checks hotkey rows and files down to the byte: splitting a line into fields, reading values from
// them, building a row for a given time, and taking rows to disk and back. Stored samples come in
// through Fixture and ReadRows, while files that a test writes go under the test home, so the
// samples stay unchanged. Read gives the rows or nothing, and Load also tells why a file gave
// none. The two constant rows serve as the expected content of several samples.
QString Fixture(const QString& name) { return testsupport::TestFixture(QStringLiteral("hotkeys/sequences/") + name); }

// An unreadable file is reported as a failure but the test goes on with an empty list, so callers
// check the size before they index.
std::vector<HotkeySequenceRow> ReadRows(const QString& path) {
  std::optional<std::vector<HotkeySequenceRow>> rows = HotkeySequenceFile::Read(FolderItem(path));
  EXPECT_TRUE(rows.has_value()) << path.toStdString();
  return rows.value_or(std::vector<HotkeySequenceRow>{});
}

QStringList Fields(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* t : texts) list << QString::fromUtf8(t);
  return list;
}

// The second and third fields give the same moment twice: 00:00:01:500 is 1.5 seconds, the last
// group being milliseconds.
const QStringList kNextSlide =
    Fields({"Next Slide", "00:00:01:500", "1.5", "Keynote", "<right>", "Yes", "Show Window", "3"});
const QStringList kIntroLights =
    Fields({"Intro Lights", "00:01:02:034", "62.034", "Light Desk", "<command>1", "No", "", "0"});

}  // namespace

// --- the row ----------------------------------------------------------------

TEST(HotkeySequenceRow, ALineAlwaysGivesEightFields) {
  // Missing fields are filled with empty text and those past the eighth are dropped. The line
  // ending in old and more has ten fields and still gives a row here, although Load refuses a
  // whole file for such a line.
  const struct {
    const char* line;
    QStringList fields;
  } cases[] = {
      {"Next Slide\t00:00:01:500\t1.5\tKeynote\t<right>\tYes\tShow Window\t3", kNextSlide},
      // A ninth field (left by the re-saved event update) is dropped.
      {"Next Slide\t00:00:01:500\t1.5\tKeynote\t<right>\tYes\tShow Window\t3\t", kNextSlide},
      {"Next Slide\t00:00:01:500\t1.5\tKeynote\t<right>\tYes\tShow Window\t3\told\tmore", kNextSlide},
      {"Intro\t00:00:02:000", Fields({"Intro", "00:00:02:000", "", "", "", "", "", ""})},
      {"", QStringList(8, QString())},
      {"\t\t\t\t\t\t\t", QStringList(8, QString())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const HotkeySequenceRow row = HotkeySequenceRow::FromFileLine(QString::fromUtf8(c.line));
    EXPECT_EQ(row.Fields(), c.fields);
  }
  const HotkeySequenceRow row(kNextSlide);
  EXPECT_EQ(row.FileLine(), "Next Slide\t00:00:01:500\t1.5\tKeynote\t<right>\tYes\tShow Window\t3");
  // Eight empty fields are joined by seven TABs. The line end is not part of FileLine; it appears
  // only in the written file.
  EXPECT_EQ(HotkeySequenceRow().FileLine(), "\t\t\t\t\t\t\t");
}

TEST(HotkeySequenceRow, FieldsByNumberAndTheirValues) {
  HotkeySequenceRow row(kNextSlide);
  EXPECT_EQ(row.Name(), "Next Slide");
  EXPECT_EQ(row.TimeCode(), "00:00:01:500");
  EXPECT_DOUBLE_EQ(row.Seconds(), 1.5);
  EXPECT_EQ(row.Application(), "Keynote");
  EXPECT_EQ(row.KeyText(), "<right>");
  EXPECT_TRUE(row.ReturnWhenDone());
  EXPECT_EQ(row.WindowTitle(), "Show Window");
  EXPECT_EQ(row.Color(), 3);
  // Valid field numbers run from 0 to 7. Outside them reading gives empty text and setting does
  // nothing, so the row keeps its eight fields.
  EXPECT_EQ(row.Field(8), "");
  EXPECT_EQ(row.Field(-1), "");
  row.SetField(8, "ignored");
  EXPECT_EQ(row.Fields().size(), 8);

  // Values are read leniently from the text. Seconds take the leading number, so 2.5s gives 2.5
  // and abc gives 0. The flag ignores case but not a trailing space. A colour loses its fraction,
  // 7.9 giving 7, and anything outside 0 to 15, such as 16 or -3, gives 0.
  const struct {
    const char* seconds;
    const char* flag;
    const char* color;
    double s;
    bool back;
    int c;
  } cases[] = {
      {"62.034", "yes", "15", 62.034, true, 15}, {"", "No", "", 0, false, 0},
      {"abc", "", "16", 0, false, 0},            {"2.5s", "YES", "7.9", 2.5, true, 7},
      {"-1", "Yes ", "-3", -1, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    // The same row is reused, so each case sets all three fields and nothing carries over from the
    // case before.
    row.SetField(HotkeySequenceRow::SecondsField, c.seconds);
    row.SetField(HotkeySequenceRow::ReturnField, c.flag);
    row.SetField(HotkeySequenceRow::ColorField, c.color);
    EXPECT_DOUBLE_EQ(row.Seconds(), c.s);
    EXPECT_EQ(row.ReturnWhenDone(), c.back);
    EXPECT_EQ(row.Color(), c.c);
  }
}

TEST(HotkeySequenceRow, AnEventPlacedAtATimeGetsItsTimeCodeAndSeconds) {
  // Only the seconds are passed in, and both time fields are derived from them: 62.034 is 1
  // minute, 2 seconds and 34 milliseconds, hence 00:01:02:034.
  std::optional<HotkeySequenceRow> row =
      HotkeySequenceRow::Make("Next Slide", 62.034, "Keynote", "<right>", "Yes", "Show Window", "3");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->Fields(),
            Fields({"Next Slide", "00:01:02:034", "62.034", "Keynote", "<right>", "Yes", "Show Window", "3"}));

  // Times before the start, and NaN, are placed at zero in both fields. NaN needs its own case
  // because it compares false with every number, so a plain less-than-zero test would let it
  // through.
  for (const double before : {-2.5, std::numeric_limits<double>::quiet_NaN()}) {
    row = HotkeySequenceRow::Make("Early", before, "A", "k", "No", "", "0");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->TimeCode(), "00:00:00:000");
    EXPECT_EQ(row->Field(HotkeySequenceRow::SecondsField), "0");
  }
}

TEST(HotkeySequenceRow, TabsAndLineEndsAreRefusedInEveryField) {
  for (const char* text : {"", "Next Slide", "<command>s, +", "Fenêtre"})
    EXPECT_TRUE(IsUsableHotkeyField(QString::fromUtf8(text))) << text;
  for (const char* text : {"a\tb", "a\rb", "a\nb", "\r\n", "\t"})
    EXPECT_FALSE(IsUsableHotkeyField(QString::fromUtf8(text)));

  // The six texts that Make takes, in its order but without the seconds. An index here is
  // therefore not the field number of a row.
  const QStringList good = Fields({"Next Slide", "Keynote", "<right>", "Yes", "Show Window", "3"});
  for (int field = 0; field < good.size(); ++field) {
    for (const char* bad : {"\t", "\r", "\n"}) {
      SCOPED_TRACE(field);
      QStringList f = good;
      // Adds one forbidden character to one field at a time, so each refusal can be traced to a
      // single field.
      f[field] += QString::fromLatin1(bad);
      EXPECT_FALSE(HotkeySequenceRow::Make(f[0], 1.0, f[1], f[2], f[3], f[4], f[5]));
    }
  }
  // The unchanged texts are accepted, which shows that the refusals above come from the added
  // character.
  EXPECT_TRUE(HotkeySequenceRow::Make(good[0], 1.0, good[1], good[2], good[3], good[4], good[5]));
}

// A row is savable exactly when its file reads back: the same fields, not refused.
TEST(HotkeySequenceRow, ARowIsSavableExactlyWhenItsFileReadsItBack) {
  // Replaces one field of a good row by its number: 2 is the seconds, 3 the application, 4 the key
  // text, 5 the return flag, 6 the window title and 7 the colour.
  const auto with = [](int field, const char* text) {
    QStringList f = kNextSlide;
    f[field] = QString::fromUtf8(text);
    return f;
  };
  const struct {
    const char* name;
    QStringList fields;
    bool savable;
  } cases[] = {
      {"a placed row", kNextSlide, true},
      {"commas, quotes and other scripts", with(4, "<shift>a,\"b\" \u00e9\u4e2d"), true},
      {"the return flag in other letters", with(5, "yES"), true},
      {"no return flag or colour", Fields({"Cue", "00:00:01:000", "1", "App", "a", "", "", ""}), true},
      {"a return flag other than Yes or No", with(5, "Maybe"), false},
      {"a colour that is no number", with(7, "red"), false},
      {"seconds that are no number", with(2, "soon"), false},
      {"a TAB in the key text", with(4, "a\tb"), false},
      {"a line end in the title", with(6, "Main\rWindow"), false},
      {"a control character in the application", with(3, "Key\x01note"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rule is tested twice against one expected value: by asking IsSavable, and by really
    // writing the row and loading it. If the reader's checks change, IsSavable must change with
    // them, or a sequence could be saved that won't open again.
    EXPECT_EQ(HotkeySequenceRow::IsSavable(c.fields), c.savable);
    const std::vector rows{HotkeySequenceRow(c.fields)};
    EXPECT_EQ(
        testsupport::WrittenRowsReadBack(rows, "Savable.hks", &HotkeySequenceFile::Write, &HotkeySequenceFile::Load),
        c.savable);
  }
}

// --- the file ---------------------------------------------------------------

TEST(HotkeySequenceFile, ASequenceComesBackByteForByte) {
  for (const char* name : {"Show.hks", "Empty.hks"}) {
    SCOPED_TRACE(name);
    const std::vector<HotkeySequenceRow> rows = ReadRows(Fixture(name));
    const FolderItem copy(QDir(testsupport::TestHome()).filePath(name));
    ASSERT_TRUE(HotkeySequenceFile::Write(copy, rows));
    // Compares raw bytes instead of rows, so a change in line ends or in the number of TABs also
    // shows.
    EXPECT_EQ(testsupport::ReadFile(copy.Path()), testsupport::ReadFile(Fixture(name)));
  }
  const std::vector<HotkeySequenceRow> rows = ReadRows(Fixture("Show.hks"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].Fields(), kNextSlide);
  EXPECT_EQ(rows[1].Fields(), kIntroLights);
  EXPECT_EQ(rows[2].Fields(), QStringList(8, QString()));  // an empty row stays a row
  // The name also occurs in the first row, so duplicates are kept. Sorting by time happens when
  // the document opens a sequence, not in the file reader.
  EXPECT_EQ(rows[3].Name(), "Next Slide");                 // file order, not sorted
  EXPECT_EQ(rows[3].Color(), 15);
  EXPECT_TRUE(ReadRows(Fixture("Empty.hks")).empty());
}

TEST(HotkeySequenceFile, WritesEveryLineWithACr) {
  const FolderItem file(QDir(testsupport::TestHome()).filePath("Out.hks"));
  ASSERT_TRUE(HotkeySequenceFile::Write(file, {HotkeySequenceRow(kIntroLights), HotkeySequenceRow()}));
  EXPECT_EQ(testsupport::ReadFile(file.Path()),
            "Intro Lights\t00:01:02:034\t62.034\tLight Desk\t<command>1\tNo\t\t0\r\t\t\t\t\t\t\t\r");
  // Writing no rows over an existing file must empty it; none of the earlier lines may remain.
  ASSERT_TRUE(HotkeySequenceFile::Write(file, {}));
  EXPECT_EQ(testsupport::ReadFile(file.Path()), "");
}

// Files from other systems and from the re-saved event update read as the
// same rows, and are written back in the current form.
TEST(HotkeySequenceFile, ReadsTheLinesOtherWritersLeft) {
  const struct {
    const char* file;
    std::vector<QStringList> rows;
  } cases[] = {
      {"Line Feeds.hks", {kNextSlide, kIntroLights}},
      {"CRLF No Final End.hks", {kNextSlide, kIntroLights}},
      {"Nine Fields.hks", {kNextSlide, kIntroLights}},
      {"Short Lines.hks",
       {Fields({"Next Slide", "00:00:01:500", "1.5", "Keynote", "<right>", "Yes", "", ""}),
        Fields({"Intro Lights", "", "", "", "", "", "", ""}), QStringList(8, QString())}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<HotkeySequenceRow> rows = ReadRows(Fixture(c.file));
    ASSERT_EQ(rows.size(), c.rows.size());
    // Built from the table and not from the rows just read, so a reading error can't hide itself.
    // Whatever the line ends or field count of the source, each row is written as eight fields and
    // a CR.
    QByteArray expected;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].Fields(), c.rows[i]) << i;
      expected += c.rows[i].join('\t').toUtf8() + '\r';
    }
    const FolderItem copy(QDir(testsupport::TestHome()).filePath(c.file));
    ASSERT_TRUE(HotkeySequenceFile::Write(copy, rows));
    EXPECT_EQ(testsupport::ReadFile(copy.Path()), expected);
  }
}

TEST(HotkeySequenceFile, AFileThatCannotBeReadGivesNothing) {
  // Three ways to have nothing to read: a missing file, a folder, and an item with no path.
  EXPECT_FALSE(HotkeySequenceFile::Read(FolderItem(Fixture("Gone.hks"))));
  EXPECT_FALSE(HotkeySequenceFile::Read(FolderItem(testsupport::TestHome())));
  EXPECT_FALSE(HotkeySequenceFile::Read(FolderItem()));
}

// Empty rows are written as lines of TABs alone, and read again as a
// sequence: a file the reader takes is never written into one it refuses.
TEST(HotkeySequenceFile, ASequenceOfEmptyRowsIsReadAgainOnceWritten) {
  // One line end alone is one empty row and two are two empty rows. The last sample is the form in
  // which Write puts an empty row: seven TABs and a CR.
  for (const QByteArray& bytes : {QByteArray("\n"), QByteArray("\r\r"), QByteArray(7, '\t') + '\r'})
    EXPECT_TRUE(
        testsupport::EmptyRowsReadAgain(bytes, "Rows.hks", &HotkeySequenceFile::Write, &HotkeySequenceFile::Load))
        << bytes.toStdString();
}

TEST(HotkeySequenceFile, EveryFileOfTheKindReadsAndNoOtherDoes) {
  for (const char* file : {"Show.hks", "Empty.hks", "Line Feeds.hks", "CRLF No Final End.hks", "Nine Fields.hks",
                           "Short Lines.hks"}) {
    // Checks the outcome and not the rows, because an empty file is a valid sequence without rows
    // and would otherwise look like a refused one.
    EXPECT_EQ(HotkeySequenceFile::Load(FolderItem(Fixture(file))).outcome, platform::FileReading::Read) << file;
  }
  // A good first line goes before each bad one below, so a refusal shows that later lines are
  // checked too.
  const QByteArray next = "Next Slide\t00:00:01:500\t1.5\tKeynote\t<right>\tYes\tShow Window\t3\r";
  std::vector<cuefilesamples::Sample> samples = cuefilesamples::NotOfTheKind("hotkeys/");
  // Nine fields are still accepted, as the sample with nine shows; the tenth is what makes this
  // line foreign.
  samples.push_back({"ten fields", next + "Intro\t00:00:02:000\t2\tKeynote\t<left>\tNo\t\t0\tx\ty\r"});
  // Lines with fewer than eight fields are allowed, so the word in the seconds field is the reason
  // for the refusal, not the line's length.
  samples.push_back({"seconds that are no number", next + "Intro\t00:00:02:000\ttwo\tKeynote\r"});
  samples.push_back({"a time code of letters", next + "Intro\tsoon\t2\r"});
  samples.push_back({"a return flag other than Yes or No", next + "Intro\t00:00:02:000\t2\tKeynote\t<left>\tMaybe\r"});
  samples.push_back({"a colour that is no number", next + "Intro\t00:00:02:000\t2\tKeynote\t<left>\tNo\t\tred\r"});
  // The length is given because a QByteArray made from a plain literal would end at the NUL and
  // the sample would lose the byte it is about.
  samples.push_back({"a NUL byte", next + QByteArray("Intro\0\t00:00:02:000\t2\r", 20)});
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.what);
    const FolderItem file(testsupport::WriteFile("Seq/Other.hks", sample.bytes));
    const HotkeySequenceFile::Reading reading = HotkeySequenceFile::Load(file);
    EXPECT_EQ(reading.outcome, platform::FileReading::NotOfItsKind);
    // The good first line must not be handed out either: a file is taken whole or not at all.
    EXPECT_TRUE(reading.rows.empty());
  }
  // A missing file has its own outcome, so a caller can tell it from a file of the wrong kind.
  EXPECT_EQ(HotkeySequenceFile::Load(FolderItem(Fixture("Gone.hks"))).outcome, platform::FileReading::CannotOpen);
}

TEST(HotkeySequenceFile, AFailedWriteLeavesTheOldFile) {
  // Works on a copy under the test home, since the write would otherwise go to the stored sample.
  const QString path = testsupport::WriteFile("Seq/Show.hks", testsupport::ReadFile(Fixture("Show.hks")));
  std::vector<HotkeySequenceRow> rows = ReadRows(path);
  rows.insert(rows.end(), rows.begin(), rows.end());
  {
    // The limit is the old file's own size and ends with the block, so the last check below fails
    // because of its path and not for lack of room.
    testsupport::FileSizeLimit limit(static_cast<unsigned long long>(testsupport::ReadFile(path).size()));
    EXPECT_FALSE(HotkeySequenceFile::Write(FolderItem(path), rows));
  }
  EXPECT_EQ(testsupport::ReadFile(path), testsupport::ReadFile(Fixture("Show.hks")));
  // Write doesn't create missing folders; it reports failure.
  EXPECT_FALSE(HotkeySequenceFile::Write(FolderItem(QDir(testsupport::TestHome()).filePath("No/Such/x.hks")), rows));
}
