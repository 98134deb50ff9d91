// Light event rows, light-show files of every version and the light-show
// editor's document: save, save as, open and new.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <QFile>

#include "app/PrefsStore.h"
#include "lighting/LightEventRow.h"
#include "lighting/LightShowFile.h"
#include "lighting/LightShowSchema.h"
#include "platform/FolderItem.h"
#include "tests/lighting/LightShowFileFixture.h"
#include "tests/support/CueFileSamples.h"
#include "tests/support/ShowSizedCues.h"
#include "tests/support/TestSupport.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"

using platform::FolderItem;
using namespace lightshowfixture;

namespace {

std::vector<LightEventRow> ReadRows(const FolderItem& file, const Disabled& disabled = {}) {
  std::optional<std::vector<LightEventRow>> rows = LightShowFile::Read(file, disabled);
  EXPECT_TRUE(rows.has_value()) << file.Path().toStdString();
  return rows.value_or(std::vector<LightEventRow>{});
}

QStringList Numbers(int first, int count, int step = 1) {
  QStringList list;
  for (int i = 0; i < count; ++i) list << QString::number(first + i * step);
  return list;
}

QStringList FieldRange(const LightEventRow& row, int first, int count) { return row.Cells().mid(first, count); }

// --- rows -----------------------------------------------------------------

TEST(LightEventRow, TheThreeFormsCarryTheSameFieldsEmptyOnesIncluded) {
  // A scene added at a time ends with an empty field: the separator stays.
  QStringList cells = QStringList{"Wash", "00:00:01.500"} + Numbers(0, 32) + QStringList{"1.5"} + Numbers(0, 32) +
                      QStringList{"3", "0", ""};
  ASSERT_EQ(cells.size(), 70);
  const LightEventRow row = LightEventRow::FromCells(cells);
  EXPECT_TRUE(row.MemoryText().endsWith(QLatin1String(",3,0,")));
  EXPECT_EQ(row.FileLine(), row.MemoryText().replace(QLatin1Char(','), QLatin1Char('\t')));
  EXPECT_EQ(LightEventRow::FromMemoryText(row.MemoryText()).Cells(), cells);
  EXPECT_EQ(LightEventRow::FromFileLine(row.FileLine()).Cells(), cells);
  EXPECT_EQ(row.Name(), "Wash");
  EXPECT_EQ(row.TimeCode(), "00:00:01.500");
  EXPECT_EQ(row.Value(31), "31");
  EXPECT_DOUBLE_EQ(row.Seconds(), 1.5);
  EXPECT_EQ(row.Field(200), "");
}

TEST(LightEventRow, SpeedsAndColoursStayInsideTheirTables) {
  const struct {
    const char* text;
    int speed, color;
  } cases[] = {
      {"", 0, 0},      // a row without speeds or colour (a MIDI import)
      {"7", 7, 7},
      {"15", 15, 15},
      {"20", 20, 0},   // no colour 20
      {"16", 16, 0},
      {"35", 20, 0},   // beyond the slowest fade
      {"-2", 0, 0},
      {"x", 0, 0},
      {"4.9", 4, 4},
  };
  for (const auto& c : cases) {
    LightEventRow row;
    row.SetField(LightEventRow::FirstSpeedField + 5, QString::fromLatin1(c.text));
    row.SetField(LightEventRow::ColorField, QString::fromLatin1(c.text));
    EXPECT_EQ(row.Speed(5), c.speed) << c.text;
    EXPECT_EQ(row.Color(), c.color) << c.text;
    EXPECT_EQ(row.Speed(6), 0);
  }
}

TEST(LightEventRow, NamesWithSeparatorsOrLineEndsAreNotUsable) {
  for (const char* name : {"Wash", "", "Blue 2", "Wash.scn", "a;b"}) EXPECT_TRUE(IsUsableEventName(name)) << name;
  for (const char* name : {"Red,Blue", "Red\tBlue", "Red\rBlue", "Red\nBlue", ","})
    EXPECT_FALSE(IsUsableEventName(name)) << name;
}

// --- reading every version ------------------------------------------------

// No header: the first line is an event; 16 channels with the seconds in
// field 18, which moves to field 34. Only channels 1-16 take the "999" rule.
TEST(LightShowFileRead, VersionZeroMovesTheSecondsAndReadsTheFirstLineAsAnEvent) {
  const std::vector<LightEventRow> rows =
      ReadRows(FolderItem(Fixture("version0.lsh")), DisabledChannels({0, 16, 19}));
  ASSERT_EQ(rows.size(), 2u);
  const LightEventRow& wash = rows[0];
  EXPECT_EQ(wash.FieldCount(), 68);
  EXPECT_EQ(wash.Name(), "Wash");
  EXPECT_EQ(wash.TimeCode(), "00:00:01.500");
  EXPECT_EQ(FieldRange(wash, 2, 16), QStringList{"999"} + Numbers(10, 15, 10));
  EXPECT_EQ(wash.Field(18), "");  // channel 17 held the seconds
  EXPECT_EQ(FieldRange(wash, 19, 15), QStringList(15, QString()));  // no "999" past channel 16
  EXPECT_EQ(wash.Field(34), "1.5");
  EXPECT_DOUBLE_EQ(wash.Seconds(), 1.5);
  EXPECT_EQ(rows[1].Name(), "Blue");
  EXPECT_DOUBLE_EQ(rows[1].Seconds(), 2.25);
}

// Versions 1 and 2 have no header either: a first line that looks like one is
// an event all the same.
TEST(LightShowFileRead, VersionTwoReadsEveryLineAsAnEvent) {
  const std::vector<LightEventRow> rows = ReadRows(FolderItem(Fixture("version2.lsh")), DisabledChannels({1}));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Name(), "Version=2");
  EXPECT_EQ(rows[0].FieldCount(), 68);
  EXPECT_DOUBLE_EQ(rows[0].Seconds(), 0);
  EXPECT_EQ(rows[0].Value(1), "999");
  EXPECT_EQ(rows[1].Name(), "Wash");
  EXPECT_EQ(rows[1].Value(1), "999");
  EXPECT_EQ(rows[1].Value(2), "20");
  EXPECT_DOUBLE_EQ(rows[1].Seconds(), 1.5);
}

// From version 3 on the header is skipped and 32 channels stand as written;
// version 3 alone still gives disabled channels "999".
TEST(LightShowFileRead, DisabledChannelsReadUnchangedBelowVersionFourOnly) {
  const Disabled disabled = DisabledChannels({0, 17, 31});
  for (const char* name : {"version3.lsh", "version4.lsh"}) {
    SCOPED_TRACE(name);
    const std::vector<LightEventRow> rows = ReadRows(FolderItem(Fixture(name)), disabled);
    ASSERT_EQ(rows.size(), 1u);
    const LightEventRow& red = rows[0];
    EXPECT_EQ(red.Name(), "Red");
    EXPECT_DOUBLE_EQ(red.Seconds(), 3);
    QStringList expected = Numbers(100, 32);
    if (QString::fromLatin1(name) == "version3.lsh") {
      for (int c : {0, 17, 31}) expected[c] = "999";
    }
    EXPECT_EQ(FieldRange(red, 2, 32), expected);
    // A 35-field line: no speeds and no colour, read as 0.
    EXPECT_EQ(red.FieldCount(), 68);
    for (int c = 0; c < 32; ++c) EXPECT_EQ(red.Speed(c), 0);
    EXPECT_EQ(red.Color(), 0);
  }
}

TEST(LightShowFileRead, VersionsFiveToSevenReadTheirSpeedsAndColourAsWritten) {
  const struct {
    const char* file;
    const char* name;
    double seconds;
    int color;
  } cases[] = {
      {"version5.lsh", "Amber", 4.125, 7},
      {"version6.lsh", "Wash", 1.5, 3},
      {"version7.lsh", "Green", 5, 9},  // a later version reads like 6
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<LightEventRow> rows = ReadRows(FolderItem(Fixture(c.file)), DisabledChannels({0, 1, 2}));
    ASSERT_FALSE(rows.empty());
    const LightEventRow& row = rows[0];
    EXPECT_EQ(row.Name(), c.name);
    EXPECT_DOUBLE_EQ(row.Seconds(), c.seconds);
    EXPECT_EQ(FieldRange(row, 2, 32), Numbers(100, 32));
    for (int ch = 0; ch < 32; ++ch) EXPECT_EQ(row.Speed(ch), ch % 21);
    EXPECT_EQ(row.Color(), c.color);
    // Fields past 67 (the stored marker id and anything after it) are dropped.
    EXPECT_EQ(row.FieldCount(), 68);
  }
}

TEST(LightShowFileRead, EveryLineEndAndAnEmptyLineGiveTheSameEvents) {
  const QByteArray a = "A\t00:00:01.000\t1\t2";
  const QByteArray b = "B\t00:00:02.000";
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"CR", "Version=6\r" + a + "\r\r" + b + "\r"},
      {"LF", "Version=6\n" + a + "\n\n" + b + "\n"},
      {"CRLF", "Version=6\r\n" + a + "\r\n\r\n" + b + "\r\n"},
      {"no end on the last line", "Version=6\r" + a + "\r\r" + b},
      {"mixed", "Version=6\r\n" + a + "\n\r" + b},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<LightEventRow> rows = ReadRows(FolderItem(testsupport::WriteFile("ends.lsh", c.bytes)));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Name(), "A");
    EXPECT_EQ(rows[0].Value(1), "2");
    // The empty line is an event without name or time code, at 0 s.
    EXPECT_EQ(rows[1].Cells(), QStringList(68, QString()));
    EXPECT_DOUBLE_EQ(rows[1].Seconds(), 0);
    EXPECT_EQ(rows[2].Name(), "B");
  }
}

TEST(LightShowFileRead, OnlyAHeaderOrNothingGivesNoEvents) {
  for (const QByteArray& bytes : {QByteArray("Version=6\r"), QByteArray("Version=6"), QByteArray()}) {
    EXPECT_TRUE(ReadRows(FolderItem(testsupport::WriteFile("empty.lsh", bytes))).empty()) << bytes.constData();
  }
}

TEST(LightShowFileRead, AFileThatCannotBeReadGivesNothing) {
  const FolderItem home(testsupport::TestHome());
  for (const FolderItem& file : {FolderItem(), home, home.Child("missing.lsh")}) {
    EXPECT_FALSE(LightShowFile::Read(file, {}).has_value()) << file.Path().toStdString();
  }
}

TEST(LightShowFileRead, EveryFileOfTheKindReadsAndNoOtherDoes) {
  // The "-scene-added" files end a line with the empty field that a scene
  // added at a time leaves after the marker id: 70 fields.
  for (const char* name : {"version0.lsh", "version2.lsh", "version3.lsh", "version4.lsh", "version5.lsh",
                           "version6.lsh", "version7.lsh", "version6-scene-added.lsh", "version7-scene-added.lsh"}) {
    const LightShowFile::Reading reading = LightShowFile::Load(FolderItem(Fixture(name)), {});
    EXPECT_EQ(reading.outcome, platform::FileReading::Read) << name;
    EXPECT_FALSE(reading.rows.empty()) << name;
  }
  // A version-6 event with one field replaced.
  const auto show = [](int field, const QString& text) {
    QStringList fields = QStringList{"Wash", "00:00:01.500"} + Numbers(100, 32) + QStringList{"1.5"} +
                         Numbers(0, 32) + QStringList{"3", "0"};
    fields[field] = text;
    return "Version=6\r" + fields.join('\t').toUtf8() + '\r';
  };
  std::vector<cuefilesamples::Sample> samples = cuefilesamples::NotOfTheKind("lighting/");
  samples.push_back({"seconds that are no number", show(34, "soon")});
  samples.push_back({"a channel value that is no number", show(5, "bright")});
  samples.push_back({"a letter alone as a value", show(5, "N")});
  samples.push_back({"a fade speed that is no number", show(40, "slow")});
  samples.push_back({"a time code of letters", show(1, "soon")});
  samples.push_back({"a version that is no number", "Version=six\r" + show(0, "Wash").mid(10)});
  samples.push_back({"a header-less line of letters", "Wash\tsoon\r"});
  samples.push_back({"a NUL byte", show(0, QString(QChar(0)))});
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.what);
    const FolderItem file(testsupport::WriteFile("Shows/Other.lsh", sample.bytes));
    const LightShowFile::Reading reading = LightShowFile::Load(file, {});
    EXPECT_EQ(reading.outcome, platform::FileReading::NotOfItsKind);
    EXPECT_TRUE(reading.rows.empty());
    // The editor's document refuses it the same way.
    timeline::TimelineRows rows(LightShowSchema::Rows());
    LightShowDocument document(rows);
    EXPECT_FALSE(document.LoadLightShow(file, {}));
    EXPECT_EQ(document.EventCount(), 0);
  }
  // What the cases change is what makes them no light show; MIDI light
  // values carry their kind's letter.
  for (const QString& value : {QString("64N"), QString("999"), QString()}) {
    const FolderItem file(testsupport::WriteFile("Shows/Good.lsh", show(5, value)));
    EXPECT_EQ(LightShowFile::Load(file, {}).outcome, platform::FileReading::Read) << value.toStdString();
  }
  EXPECT_EQ(LightShowFile::Load(FolderItem(Fixture("gone.lsh")), {}).outcome, platform::FileReading::CannotOpen);
}

// A scene added at a time was saved with one more, empty field after the
// marker id: the editor and the song load read such a line as any other.
TEST(LightShowFileRead, TheEmptySeventiethFieldOfAnAddedSceneIsNoDamage) {
  for (const char* name : {"version6-scene-added.lsh", "version7-scene-added.lsh"}) {
    SCOPED_TRACE(name);
    const LightShowFile::Reading reading = LightShowFile::Load(FolderItem(Fixture(name)), {});
    ASSERT_EQ(reading.outcome, platform::FileReading::Read);
    ASSERT_EQ(reading.rows.size(), 2u);
    const LightEventRow& added = reading.rows[0];
    EXPECT_EQ(added.FieldCount(), LightEventRow::ReadFieldCount);
    EXPECT_EQ(added.Name(), "Wash");
    EXPECT_EQ(added.TimeCode(), "00:00:12:500");
    EXPECT_DOUBLE_EQ(added.Seconds(), 12.5);
    EXPECT_EQ(added.Value(0), "200");
    EXPECT_EQ(added.Value(5), "64N");
    EXPECT_EQ(added.Value(31), "231");
    EXPECT_EQ(added.Speed(20), 20);
    EXPECT_EQ(added.Color(), 4);
    EXPECT_EQ(added.CueCells(reading.version)[LightEventRow::SecondsField], "12.5");
    EXPECT_EQ(reading.rows[1].Name(), "Blue");
    timeline::TimelineRows rows(LightShowSchema::Rows());
    LightShowDocument document(rows);
    EXPECT_TRUE(document.LoadLightShow(FolderItem(Fixture(name)), {}));
    EXPECT_EQ(document.EventCount(), 2);
  }
  // What follows the fields a reader keeps is not looked at, in any version:
  // empty or not, however many, the marker id too.
  const QStringList row = QStringList{"Wash", "00:00:01:000"} + Numbers(1, 32) + QStringList{"1"} +
                          Numbers(0, 32, 0) + QStringList{"3", "0"};
  for (int version : {0, 3, 6, 7}) {
    SCOPED_TRACE(version);
    EXPECT_TRUE(LightEventRow::IsEventLine(row + QStringList{""}, version));
    EXPECT_TRUE(LightEventRow::IsEventLine(row + QStringList{"", "", ""}, version));
    EXPECT_TRUE(LightEventRow::IsEventLine(row + QStringList{"", "x"}, version));
    EXPECT_TRUE(LightEventRow::IsEventLine(row + QStringList{"x", "", "7"}, version));
    QStringList marker = row;
    marker[LightEventRow::MarkerIdField] = "first";
    EXPECT_TRUE(LightEventRow::IsEventLine(marker, version));
    QStringList colour = row;
    colour[LightEventRow::ColorField] = "red";
    EXPECT_FALSE(LightEventRow::IsEventLine(colour, version));
  }
}

// A line longer than the writer makes keeps its event: the reader takes
// fields 0-67 and drops the rest. A line that is no event at all is left
// out and named; the lines around it keep their events, in the editor and
// in the song's cue rows.
TEST(LightShowFileRead, ALineThatCannotBeReadIsLeftOutAndTheOthersKept) {
  const QStringList event = QStringList{"Wash", "00:00:01:500"} + Numbers(100, 32) + QStringList{"1.5"} +
                            Numbers(0, 32, 0) + QStringList{"3", "0"};
  QStringList longer = event;
  longer[LightEventRow::NameField] = "Long";
  longer << "" << "7" << "x";
  ASSERT_EQ(longer.size(), 72);
  QStringList damaged = event;
  damaged[LightEventRow::SecondsField] = "soon";
  QStringList last = event;
  last[LightEventRow::NameField] = "Last";
  const struct {
    const char* what;
    QList<QStringList> lines;
    std::vector<QString> names;
    std::vector<int> leftOut;
  } cases[] = {
      {"one line of 72 fields", {event, longer}, {"Wash", "Long"}, {}},
      {"a line with seconds of letters", {event, damaged, last}, {"Wash", "Last"}, {3}},
      {"two such lines", {damaged, longer, damaged, last}, {"Long", "Last"}, {2, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray bytes = "Version=6\r";
    for (const QStringList& line : c.lines) bytes += line.join('\t').toUtf8() + '\r';
    const FolderItem file(testsupport::WriteFile("Shows/Long.lsh", bytes));
    const LightShowFile::Reading reading = LightShowFile::Load(file, {});
    ASSERT_EQ(reading.outcome, platform::FileReading::Read);
    std::vector<QString> names;
    for (const LightEventRow& row : reading.rows) {
      names.push_back(row.Name());
      EXPECT_EQ(row.FieldCount(), LightEventRow::ReadFieldCount);
      EXPECT_DOUBLE_EQ(row.Seconds(), 1.5);
      EXPECT_EQ(row.Value(31), "131");
      EXPECT_EQ(row.Color(), 3);
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(reading.linesLeftOut, c.leftOut);
    timeline::TimelineRows rows(LightShowSchema::Rows());
    LightShowDocument document(rows);
    ASSERT_TRUE(document.LoadLightShow(file, {}));
    EXPECT_EQ(document.EventCount(), static_cast<int>(c.names.size()));
    EXPECT_EQ(document.LinesLeftOut(), c.leftOut);
  }
  // A file whose every line of text is left out is no light show.
  const QByteArray bytes = "Version=6\r" + damaged.join('\t').toUtf8() + '\r';
  const FolderItem file(testsupport::WriteFile("Shows/Long.lsh", bytes));
  EXPECT_EQ(LightShowFile::Load(file, {}).outcome, platform::FileReading::NotOfItsKind);
}

TEST(LightShowFileRead, TheLinesLeftOutAreNamed) {
  const struct {
    std::vector<int> lines;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{4}, "Line 4 was left out."},
      {{4, 9}, "Lines 4 and 9 were left out."},
      {{2, 3, 5, 7, 11, 13}, "Lines 2, 3, 5, 7, 11 and 13 were left out."},
      {{2, 3, 5, 7, 11, 13, 17}, "Lines 2, 3, 5, 7, 11, 13 and 1 more were left out."},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, "Lines 1, 2, 3, 4, 5, 6 and 3 more were left out."},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::LinesLeftOutText(c.lines), c.text);
}

// The main window's cue list takes of each line the fields its version has.
TEST(LightEventRow, TheCueListTakesTheFieldsOfTheVersion) {
  // A line of the current form: channel c holds "c", the speeds "5", the seconds "9".
  const QString line =
      (QStringList{"Wash", "00:00:09.000"} + Numbers(1, 32) + QStringList{"9"} + QStringList(32, "5") +
       QStringList{"3", "0"})
          .join('\t');
  const struct {
    int version;
    int lastChannel;     // channels 1 to this hold their value, the others none
    const char* seconds;
    bool speeds;
  } cases[] = {
      // Without a header the line is a 16-channel one: its field 18 (here
      // channel 17's value) is its seconds.
      {0, 16, "17", false},
      {2, 16, "17", false},
      {3, 32, "9", false},
      {4, 32, "9", false},
      {5, 32, "9", true},
      {6, 32, "9", true},
      {7, 32, "9", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    const QStringList cells = LightEventRow::FromFileLine(line, c.version, {}).CueCells(c.version);
    ASSERT_EQ(cells.size(), 67);
    EXPECT_EQ(cells[0], "Wash");
    EXPECT_EQ(cells[1], "00:00:09.000");
    for (int ch = 1; ch <= 32; ++ch)
      EXPECT_EQ(cells[ch + 1], ch <= c.lastChannel ? QString::number(ch) : QString()) << "channel " << ch;
    EXPECT_EQ(cells[34], c.seconds);
    EXPECT_EQ(cells.mid(35, 32), QStringList(32, c.speeds ? "5" : "")) << "fade speeds";
  }
}

TEST(LightShowFileWrite, HeaderThenTabbedRowsEachEndedByCR) {
  const FolderItem file(QDir(testsupport::TestHome()).filePath("written.lsh"));
  ASSERT_TRUE(LightShowFile::Write(file, {}));
  EXPECT_EQ(testsupport::ReadFile(file.Path()), "Version=6\r");
  ASSERT_TRUE(LightShowFile::Write(file, {"A,1,,", "B,2"}));
  EXPECT_EQ(testsupport::ReadFile(file.Path()), "Version=6\rA\t1\t\t\rB\t2\r");
}

// --- the editor's document ------------------------------------------------
// The document reads and writes and says how it went; it shows nothing (the
// editor's File menu, tests/lighting/ui/LightShowEditorFileTest, reports).

// An event of the rows: a name, a time code and its seconds.
timeline::Row EventCells(const QString& name, const QString& timeCode, const QString& seconds) {
  timeline::Row cells(LightEventRow::FileFieldCount);
  cells[LightEventRow::NameField] = name;
  cells[LightEventRow::TimeCodeField] = timeCode;
  cells[LightEventRow::SecondsField] = seconds;
  return cells;
}
// Its file line, with the marker id the rows gave it.
QByteArray EventLine(const QString& name, const QString& timeCode, const QString& seconds, int marker) {
  timeline::Row cells = EventCells(name, timeCode, seconds);
  cells[LightEventRow::MarkerIdField] = QString::number(marker);
  return QStringList(cells.begin(), cells.end()).join(QLatin1Char('\t')).toUtf8() + "\r";
}

TEST(LightShowDocument, WritingAFileTiesTheDocumentToItAndShowsNothing) {
  timeline::TimelineRows rows(LightShowSchema::Rows());
  LightShowDocument document(rows);
  rows.Load({EventCells("A", "00:00:01.000", "1")});
  document.WindowModified();
  document.SaveCancelled();
  const FolderItem file(QDir(testsupport::TestHome()).filePath("Encore.lsh"));
  EXPECT_EQ(document.SaveToFile(file), platform::SaveOutcome::Written());
  EXPECT_EQ(document.CurrentlyOpenedLS, file);
  EXPECT_TRUE(document.LightShowFileExists);
  EXPECT_FALSE(document.WindowNeedsSaving);
  EXPECT_FALSE(document.SaveWasCancelled);
  EXPECT_EQ(testsupport::ReadFile(file.Path()), "Version=6\r" + EventLine("A", "00:00:01.000", "1", 0));
  // An event added afterwards is in the next save: the document reads the rows.
  rows.AddRow(2, EventCells("B", "", ""), false, false);
  EXPECT_TRUE(document.SaveToOwnFile().IsWritten());
  EXPECT_EQ(QString::fromUtf8(testsupport::ReadFile(file.Path())),
            QString::fromUtf8("Version=6\r" + EventLine("A", "00:00:01.000", "1", 0) +
                              EventLine("B", rows.Cell(1, LightEventRow::TimeCodeField), "2", 1)));
}

// LightEvents, LightEventTimes and Rows are views of the rows: after any
// change of the rows, each tells what the rows hold at that moment, in the
// rows' order, with each row's own marker id; read before the change, they
// are not left behind by it.
TEST(LightShowDocument, TheViewsFollowEveryChangeOfTheRows) {
  timeline::TimelineRows rows(LightShowSchema::Rows());
  LightShowDocument document(rows);
  const auto scene = [](const QString& name, const QString& value) {
    timeline::Row cells = EventCells(name, "", "");
    cells[LightEventRow::FirstValueField] = value;
    return cells;
  };
  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {
      {"three events added", [&] {
         for (const auto& [t, n] : {std::pair(3.0, "C"), std::pair(1.0, "A"), std::pair(2.0, "B")})
           rows.AddRow(t, scene(n, "10"), false, false);
       }},
      {"two events at the same time", [&] {
         rows.AddRow(2, scene("Tie 1", "20"), false, false);
         rows.AddRow(2, scene("Tie 2", "21"), false, false);
       }},
      {"an event moved before the others", [&] { rows.RetimeMarkers({{rows.MarkerOfRow(4), 0.5}}); }},
      {"its time code typed", [&] { rows.ApplyTimeCodeEdit(0, "00:00:09.000"); }},
      {"an event retimed between its neighbours", [&] {
         rows.RetimeMarkers({{rows.MarkerOfRow(0), (rows.Time(0) + rows.Time(1)) / 2}});
       }},
      {"events pasted", [&] { rows.PasteRows({{4, scene("Pasted", "30")}, {0.25, scene("First", "31")}}); }},
      {"a value changed", [&] { rows.SetCell(1, LightEventRow::FirstValueField + 3, "98"); }},
      {"a marker's colour changed", [&] { rows.SetMarkerColour(rows.MarkerOfRow(0), 5); }},
      {"a value changed, marked changed", [&] {
         rows.SetCell(1, LightEventRow::FirstValueField, "99");
         document.WindowModified();
       }},
      {"two events removed", [&] { rows.RemoveRows({0, 2}); }},
      {"a new light show", [&] { document.NewLightShow(); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    (void)document.Rows();
    (void)document.LightEventTimes();
    c.change();
    QStringList events;
    std::vector<double> times;
    for (int r = 0; r < rows.RowCount(); ++r) {
      const timeline::Row cells = rows.RowCells(r);
      events << QStringList(cells.begin(), cells.end()).join(QLatin1Char(','));
      times.push_back(rows.Time(r));
    }
    EXPECT_EQ(document.LightEvents(), events);
    EXPECT_EQ(document.LightEventTimes(), times);
    ASSERT_EQ(static_cast<int>(document.Rows().size()), rows.RowCount());
    for (int r = 0; r < rows.RowCount(); ++r) {
      EXPECT_EQ(document.Rows()[static_cast<size_t>(r)].Field(LightEventRow::MarkerIdField),
                QString::number(rows.MarkerOfRow(r)));
      EXPECT_EQ(document.Rows()[static_cast<size_t>(r)].Seconds(), rows.Time(r));
    }
    EXPECT_EQ(document.EventCount(), rows.RowCount());
  }
}

// A failed write gives the system's reason and changes nothing: not the
// document's file, not its state, not the old file.
TEST(LightShowDocument, AFailedWriteGivesTheReasonAndChangesNothing) {
  const FolderItem file = CopyOfFixture("version6.lsh");
  const QByteArray old = testsupport::ReadFile(file.Path());
  timeline::TimelineRows rows(LightShowSchema::Rows());
  LightShowDocument document(rows);
  ASSERT_TRUE(document.LoadLightShow(file, {}));
  rows.AddRow(12345, timeline::Row(69, QStringLiteral("12345")), false, false);
  document.WindowModified();
  const FolderItem other(QDir(testsupport::TestHome()).filePath("Shows/Other.lsh"));
  platform::SaveOutcome own, elsewhere;
  {
    testsupport::FileSizeLimit limit(static_cast<unsigned long long>(old.size()));
    own = document.SaveToOwnFile();
    elsewhere = document.SaveToFile(other);
  }
  for (const platform::SaveOutcome& outcome : {own, elsewhere}) {
    EXPECT_TRUE(outcome.IsFailed());
    EXPECT_FALSE(outcome.reason.isEmpty());
  }
  EXPECT_EQ(document.CurrentlyOpenedLS, file);
  EXPECT_TRUE(document.WindowNeedsSaving);
  EXPECT_FALSE(document.SaveWasCancelled);
  EXPECT_EQ(testsupport::ReadFile(file.Path()), old);
  EXPECT_FALSE(QFile::exists(other.Path()));
  // A file that cannot be read is refused the same way, silently.
  EXPECT_FALSE(document.LoadLightShow(FolderItem(), {}));
  EXPECT_FALSE(document.LoadLightShow(other, {}));
  EXPECT_EQ(document.CurrentlyOpenedLS, file);
}

}  // namespace

// A load its caller no longer wants stops part-way, well before the end of
// a long light show: no rows, and no verdict on the file. A load that is
// never told to stop gives what a plain load gives, row for row.
TEST(LightShowFileRead, ALoadStopsPartWayOnceSupersededAndOtherwiseReadsAsAPlainLoad) {
  const FolderItem file(testsupport::WriteFile("Long.lsh", showcues::LightShow(3000)));
  const LightShowFile::Reading plain = LightShowFile::Load(file, {});
  ASSERT_EQ(plain.outcome, platform::FileReading::Read);
  ASSERT_EQ(plain.rows.size(), 3000u);

  int asked = 0;
  const LightShowFile::Reading kept = LightShowFile::Load(file, {}, [&] { return ++asked < 0; });
  EXPECT_GT(asked, 10) << "the load never asked whether it was still wanted";
  EXPECT_FALSE(kept.stopped);
  EXPECT_EQ(kept.outcome, plain.outcome);
  EXPECT_EQ(kept.version, plain.version);
  ASSERT_EQ(kept.rows.size(), plain.rows.size());
  for (size_t i = 0; i < plain.rows.size(); ++i) ASSERT_EQ(kept.rows[i].Cells(), plain.rows[i].Cells()) << i;

  const int everyAsk = asked;
  asked = 0;
  const LightShowFile::Reading stopped = LightShowFile::Load(file, {}, [&] { return ++asked >= 3; });
  EXPECT_TRUE(stopped.stopped);
  EXPECT_TRUE(stopped.rows.empty());
  EXPECT_EQ(stopped.outcome, platform::FileReading::CannotOpen);
  EXPECT_EQ(asked, 3) << "it went on reading after it was told to stop";
  EXPECT_LT(asked, everyAsk / 4);
}
