// MIDI event sequences: the row, the ".mds" file in its current and older
// forms, and the document's silent saves and open (the editor's dialogs and
// messages: ui/MIDISequenceEditorFileTest).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/PrefsStore.h"
#include "midievents/MIDISequenceFile.h"
#include "midievents/MIDISequenceSchema.h"
#include "platform/FolderItem.h"
#include "tests/midievents/SequenceFileFixture.h"
#include "tests/support/CueFileSamples.h"
#include "tests/support/SequenceRoundTrip.h"
#include "tests/support/TestSupport.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"

using platform::FolderItem;
using namespace sequencefixture;

namespace {

// EXPECT is used because gtest's ASSERT macros need a function that returns void. A refused file
// therefore marks the test as failed but still hands back an empty list, so callers that index the
// rows check the size first.
std::vector<MIDISequenceRow> ReadRows(const QString& path) {
  std::optional<std::vector<MIDISequenceRow>> rows = MIDISequenceFile::Read(FolderItem(path));
  EXPECT_TRUE(rows.has_value()) << path.toStdString();
  return rows.value_or(std::vector<MIDISequenceRow>{});
}

// Builds the expected bytes without going through MIDISequenceFile::Write, so a fault in the
// writer can't hide itself. Cutting at 34 drops the marker id at index 34. A shorter list is not
// padded here, so callers pass rows that already have their 34 fields.
QByteArray FileOf(const std::vector<QStringList>& rows) {
  QByteArray bytes;
  for (const QStringList& r : rows) bytes += r.mid(0, 34).join('\t').toUtf8() + '\r';
  return bytes;
}

}  // namespace

// --- the row ------------------------------------------------------------------

TEST(MIDISequenceRow, AFileLineGivesFields0To33) {
  // Joining 34 fields gives 33 TABs, so one more TAB starts the 35th field.
  const QString intro = kIntro.join('\t');
  const struct {
    QString line;
    QStringList fields;
  } cases[] = {
      {intro, kIntro},
      // A 35th field left by the rewrite of saved sequences, and any later, are dropped.
      {intro + "\tOld Intro", kIntro},
      {intro + "\ta\tb\tc", kIntro},
      {"Short\t00:00:01:000\t3", Fields({"Short", "00:00:01:000", "3"})},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.left(40).toStdString());
    const MIDISequenceRow row = MIDISequenceRow::FromFileLine(c.line);
    // The marker stays blank even for the line ending in "Old Intro": the text at index 34 of a
    // line is not taken as the marker id. Short lines are filled up with empty fields.
    EXPECT_EQ(row.Fields(), WithMarker(c.fields, ""));
    EXPECT_EQ(row.FileLine(), WithMarker(c.fields, "").mid(0, 34).join('\t'));
    // The cells stop before index 33, the colour, so they are one fewer than the fields of a file
    // line.
    EXPECT_EQ(row.CueCells(), WithMarker(c.fields, "").mid(0, 33));
  }
  // 34 empty fields need 33 separators between them.
  EXPECT_EQ(MIDISequenceRow().FileLine(), QString(33, QLatin1Char('\t')));
  // The marker id is never written.
  EXPECT_EQ(MIDISequenceRow(WithMarker(kIntro, "7")).FileLine(), intro);
}

TEST(MIDISequenceRow, FieldsByNumberAndTheirValues) {
  MIDISequenceRow row(WithMarker(kIntro, "0"));
  EXPECT_EQ(row.Name(), "Intro");
  // Sub-event n takes five fields from index 2 + 5 * (n - 1): the first is 2 to 6, the sixth 27 to
  // 31. A seventh would start at 32, the seconds, so asking for it must give an empty sub-event
  // and not the seconds and colour.
  EXPECT_EQ(row.SubEvent(1), (MIDISubEvent{"1", "Synth A", "0", "5", "0"}));
  EXPECT_EQ(row.SubEvent(6), (MIDISubEvent{"1", "None Selected", "0", "1", "0"}));
  EXPECT_EQ(row.SubEvent(7), MIDISubEvent{});
  EXPECT_DOUBLE_EQ(row.Seconds(), 5.25);
  EXPECT_EQ(row.Color(), 3);
  // Index 34 is the last field. Reading one past it gives an empty text, and setting it neither
  // fails nor makes the row longer.
  EXPECT_EQ(row.Field(35), "");
  row.SetField(35, "ignored");
  EXPECT_EQ(row.Fields().size(), 35);

  // Both values are read from the start of the text: "2.5s" gives 2.5 and "7.9" gives 7, not 8. A
  // colour outside 0-15 becomes 0 and is not clamped, so 16 gives 0 and not 15. Seconds have no
  // lower limit here, so "-1" stays -1.
  const struct {
    const char* seconds;
    const char* color;
    double s;
    qint32 c;
  } cases[] = {{"62.034", "15", 62.034, 15}, {"", "", 0, 0},      {"abc", "16", 0, 0},
               {"2.5s", "7.9", 2.5, 7},      {"-1", "-3", -1, 0}};
  for (const auto& c : cases) {
    row.SetField(MIDISequenceRow::SecondsField, c.seconds);
    row.SetField(MIDISequenceRow::ColorField, c.color);
    EXPECT_DOUBLE_EQ(row.Seconds(), c.s) << c.seconds;
    EXPECT_EQ(row.Color(), c.c) << c.color;
  }
}

// --- the file ---------------------------------------------------------------------

// A row is savable exactly when its file reads back: the same fields, not refused.
TEST(MIDISequenceRow, ARowIsSavableExactlyWhenItsFileReadsItBack) {
  // Starts from a row known to be savable and changes one field, so a refusal can have no other
  // cause. Indexes 2 to 6 are the first sub-event: type, destination, channel and two parameters.
  // Index 33 is the colour.
  const auto with = [](int field, const char* text) {
    QStringList f = kIntro;
    f[field] = QString::fromUtf8(text);
    return f;
  };
  const struct {
    const char* name;
    QStringList fields;
    bool savable;
  } cases[] = {
      {"a placed row", kIntro, true},
      {"a destination of commas, quotes and other scripts", with(3, "Synth, \"A\" \u00e9\u4e2d"), true},
      {"empty values", with(2, ""), true},
      {"a sub-event type outside 0-4", with(2, "7"), false},
      {"a type with a fraction", with(2, "1.5"), false},
      {"a channel outside 0-15", with(4, "16"), false},
      {"a parameter outside 0-127", with(5, "128"), false},
      {"a colour that is no number", with(33, "red"), false},
      {"a TAB in the destination", with(3, "Synth\tA"), false},
      {"a line end in the name", with(0, "In\ntro"), false},
      {"a control character in the name", with(0, "In\x01tro"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One flag is expected of both the check and the round trip through a real file. If a limit is
    // changed in IsSavable but not in the reader, or the other way round, a case here fails.
    EXPECT_EQ(MIDISequenceRow::IsSavable(WithMarker(c.fields, "0")), c.savable);
    // The marker is blank because it is not written, and a row read from a file has a blank one.
    const std::vector rows{MIDISequenceRow(WithMarker(c.fields, ""))};
    EXPECT_EQ(testsupport::WrittenRowsReadBack(rows, "Savable.mds", &MIDISequenceFile::Write, &MIDISequenceFile::Load),
              c.savable);
  }
}

TEST(MIDISequenceFile, ASequenceComesBackByteForByte) {
  for (const char* name : {"Show.mds", "Empty.mds"}) {
    SCOPED_TRACE(name);
    const std::vector<MIDISequenceRow> rows = ReadRows(Fixture(name));
    const FolderItem copy(QDir(testsupport::TestHome()).filePath(name));
    ASSERT_TRUE(MIDISequenceFile::Write(copy, rows));
    // This holds only while the fixtures are in the current form, with CR ends and 34 fields a
    // line. An editor or tool that changes their line ends breaks this check, though the code is
    // unchanged.
    EXPECT_EQ(testsupport::ReadFile(copy.Path()), testsupport::ReadFile(Fixture(name)));
  }
  const std::vector<MIDISequenceRow> rows = ReadRows(Fixture("Show.mds"));
  // Stops the test here if the size is wrong, as the next lines index the rows.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Fields(), WithMarker(kIntro, ""));
  EXPECT_EQ(rows[1].Fields(), WithMarker(kChorus, ""));
  EXPECT_EQ(rows[2].Fields(), WithMarker(kOutro, ""));  // file order, not sorted by time
  // An empty file is a sequence without rows, not a failed read: ReadRows would report a missing
  // result.
  EXPECT_TRUE(ReadRows(Fixture("Empty.mds")).empty());
}

// A sequence row as the format writes it: 34 fields, 33 TABs, ended by CR.
TEST(MIDISequenceFile, WritesEveryLineWithACrAndNoMarkerId) {
  const FolderItem file(QDir(testsupport::TestHome()).filePath("Out.mds"));
  // The first row carries marker "4" to show that it is left out. The second is a default row,
  // which still gets its full line of 33 TABs, so the two lines hold 66 together.
  ASSERT_TRUE(MIDISequenceFile::Write(file, {MIDISequenceRow(WithMarker(kIntro, "4")), MIDISequenceRow()}));
  const QByteArray bytes = testsupport::ReadFile(file.Path());
  EXPECT_EQ(bytes, kIntro.join('\t').toUtf8() + "\r" + QByteArray(33, '\t') + "\r");
  EXPECT_EQ(bytes.count('\t'), 66);
  // Writing no rows over the longer file must leave it empty, with nothing of the earlier two
  // lines behind.
  ASSERT_TRUE(MIDISequenceFile::Write(file, {}));
  EXPECT_EQ(testsupport::ReadFile(file.Path()), "");
}

// LF and CRLF ends, a missing final end, a 35th field, a short line, an
// empty line and Mac Roman text read as rows and are written in the current form.
TEST(MIDISequenceFile, ReadsTheOlderForms) {
  const QStringList empty;
  const struct {
    const char* file;
    std::vector<QStringList> rows;
  } cases[] = {
      {"Older Forms.mds", {kIntro, kChorus, Fields({"Short", "00:00:01:000", "3", "Synth A"}), empty, kOutro}},
      {"Mac Roman.mds", {kChorus}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<MIDISequenceRow> rows = ReadRows(Fixture(c.file));
    ASSERT_EQ(rows.size(), c.rows.size());
    std::vector<QStringList> expected;
    for (size_t i = 0; i < rows.size(); ++i) {
      // The short line is filled up on reading: "Short" comes in with 4 fields and goes out with
      // 34. The empty line likewise counts as a row of empty fields and is not skipped, which
      // keeps kOutro at index 4.
      expected.push_back(WithMarker(c.rows[i], ""));
      EXPECT_EQ(rows[i].Fields(), expected.back()) << i;
    }
    const FolderItem copy(QDir(testsupport::TestHome()).filePath(c.file));
    ASSERT_TRUE(MIDISequenceFile::Write(copy, rows));
    EXPECT_EQ(testsupport::ReadFile(copy.Path()), FileOf(expected));
  }
}

TEST(MIDISequenceFile, AFileThatCannotBeReadGivesNothing) {
  // The three cases are a missing file, a folder and an item without a path. Each gives no value
  // at all, which callers can tell from the empty list of an empty file.
  EXPECT_FALSE(MIDISequenceFile::Read(FolderItem(Fixture("Gone.mds"))));
  EXPECT_FALSE(MIDISequenceFile::Read(FolderItem(testsupport::TestHome())));
  EXPECT_FALSE(MIDISequenceFile::Read(FolderItem()));
}

// Empty rows are written as lines of TABs alone, and read again as a
// sequence: a file the reader takes is never written into one it refuses.
TEST(MIDISequenceFile, ASequenceOfEmptyRowsIsReadAgainOnceWritten) {
  // The first two inputs are one and two blank lines in older forms; the third is what a blank row
  // looks like once written. A reader that refused lines of TABs alone would lock the user out of
  // a file just saved from the first two.
  for (const QByteArray& bytes : {QByteArray("\n"), QByteArray("\r\r"), QByteArray(33, '\t') + '\r'})
    EXPECT_TRUE(
        testsupport::EmptyRowsReadAgain(bytes, "Rows.mds", &MIDISequenceFile::Write, &MIDISequenceFile::Load))
        << bytes.toStdString();
}

TEST(MIDISequenceFile, EveryFileOfTheKindReadsAndNoOtherDoes) {
  for (const char* file : {"Show.mds", "Empty.mds", "Older Forms.mds", "Mac Roman.mds"})
    EXPECT_EQ(MIDISequenceFile::Load(FolderItem(Fixture(file))).outcome, platform::FileReading::Read) << file;
  // An event of one program change to channel 1, with its sub-event fields replaced.
  const auto line = [](int field, const char* text) {
    // The counts must add up to 34: 7 fields here, 5 for each of the sub-events 2 to 6, then
    // seconds and colour, so 7 + 25 + 2. That puts the seconds at index 32, which the "soon" case
    // below relies on.
    QStringList fields = Fields({"Intro", "00:00:05:250", "1", "Synth A", "0", "5", "0"});
    for (int k = 2; k <= 6; ++k) fields += Fields({"0", "None Selected", "0", "0", "0"});
    fields += Fields({"5.25", "3"});
    fields[field] = QString::fromUtf8(text);
    return fields.join('\t').toUtf8() + '\r';
  };
  std::vector<cuefilesamples::Sample> samples = cuefilesamples::NotOfTheKind("midievents/");
  // Replacing the name with itself leaves the line as it was. The CR is cut off so that two more
  // fields can follow, 36 in all. A 35th field is accepted as an older form, but Load refuses a
  // 36th, although FromFileLine by itself would drop it.
  samples.push_back({"36 fields", line(0, "Intro") .chopped(1) + "\tcarried\tmore\r"});
  samples.push_back({"seconds that are no number", line(32, "soon")});
  samples.push_back({"a time code of letters", line(1, "soon")});
  samples.push_back({"a sub-event type beyond 4", line(2, "9")});
  // Channels are stored from 0, so 16 would be the seventeenth.
  samples.push_back({"a channel beyond 16", line(4, "16")});
  samples.push_back({"a data byte beyond 127", line(6, "128")});
  samples.push_back({"a parameter that is no number", line(5, "loud")});
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.what);
    const FolderItem file(testsupport::WriteFile("Seq/Other.mds", sample.bytes));
    const MIDISequenceFile::Reading reading = MIDISequenceFile::Load(file);
    EXPECT_EQ(reading.outcome, platform::FileReading::NotOfItsKind);
    // A refused file hands over no rows, not even those read before the fault.
    EXPECT_TRUE(reading.rows.empty());
    // The editor's document refuses it the same way.
    timeline::TimelineRows rows(MIDISequenceSchema::Rows());
    MIDISequenceDocument document(rows);
    EXPECT_FALSE(document.LoadMIDISequence(file));
    EXPECT_EQ(rows.RowCount(), 0);
  }
  // The line the cases start from is one.
  const FolderItem good(testsupport::WriteFile("Seq/Good.mds", line(0, "Intro")));
  EXPECT_EQ(MIDISequenceFile::Load(good).outcome, platform::FileReading::Read);
}

// --- the editor's document --------------------------------------------------------

TEST(MIDISequenceDocument, SavesAndOpensSayHowTheyWentAndShowNothing) {
  timeline::TimelineRows rows(MIDISequenceSchema::Rows());
  // The document works on these rows directly: it saves what the test adds to them, and opening a
  // file fills them. They are declared first so that they outlive it.
  MIDISequenceDocument document(rows);
  // No file yet: the save fails before reaching the disk.
  EXPECT_EQ(document.SaveToOwnFile(), platform::SaveOutcome::Failed(QString()));

  const QStringList intro = WithMarker(kIntro, "0");
  rows.AddRow(5.25, timeline::Row(intro.begin(), intro.end()), false, false);
  // Sets both flags before the save, so that finding them cleared afterwards shows that the save
  // did it.
  document.WindowModified();
  document.SaveCancelled();
  const FolderItem file(QDir(testsupport::TestHome()).filePath("Show.mds"));
  EXPECT_EQ(document.SaveToFile(file), platform::SaveOutcome::Written());
  EXPECT_EQ(document.CurrentlyOpenedMIDI, file);
  EXPECT_TRUE(document.MIDIEventFileExists);
  EXPECT_FALSE(document.WindowNeedsSaving);
  EXPECT_FALSE(document.SaveWasCancelled);
  EXPECT_EQ(testsupport::ReadFile(file.Path()), FileOf({kIntro}));

  // A failed write gives the reason and keeps the file the document had.
  document.WindowModified();
  // The parent folder does not exist, so the write itself fails.
  const platform::SaveOutcome failed =
      document.SaveToFile(FolderItem(QDir(testsupport::TestHome()).filePath("No Such Folder/Other.mds")));
  EXPECT_TRUE(failed.IsFailed());
  EXPECT_FALSE(failed.reason.isEmpty());
  EXPECT_EQ(document.CurrentlyOpenedMIDI, file);
  // The changes are still unsaved, so a failed write must not clear the flag, or they could be
  // lost on closing.
  EXPECT_TRUE(document.WindowNeedsSaving);

  EXPECT_FALSE(document.LoadMIDISequence(FolderItem()));
  EXPECT_FALSE(document.LoadMIDISequence(FolderItem(QDir(testsupport::TestHome()).filePath("Gone.mds"))));
  // The row added above is still there, so a failed open does not clear the list first.
  EXPECT_EQ(rows.RowCount(), 1);
  EXPECT_TRUE(document.LoadMIDISequence(FolderItem(Fixture("Show.mds"))));
  // Three rows and not four: an open replaces the list and does not add to it.
  EXPECT_EQ(rows.RowCount(), 3);
}
