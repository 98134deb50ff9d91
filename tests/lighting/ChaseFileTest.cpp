// Chase files: what a step holds after a round trip, older files of 16
// channels and one fade time, the header's forms, steps copied from scenes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "lighting/ChaseFile.h"
#include "lighting/SceneFile.h"
#include "platform/FolderItem.h"
#include "tests/support/CueFileSamples.h"
#include "tests/support/TestSupport.h"

namespace {

using ChaseFile::Step;

// The loops below write case after case under one name, so an item returned here stands for the
// bytes written last.
platform::FolderItem Written(const QString& name, const QByteArray& bytes) {
  return platform::FolderItem(testsupport::WriteFile(name, bytes));
}

// A step of every cell: its name, values "v1".."v32", speeds, colour.
Step FullStep(const QString& name) {
  Step step{name};
  // Values are text, a number followed by a letter, so the round trip also shows that the letter
  // is kept.
  for (int c = 1; c <= 32; ++c) step << QStringLiteral("%1N").arg(c);
  for (int c = 1; c <= 32; ++c) step << QString::number(c % 21);
  step << QStringLiteral("7");
  return step;
}

TEST(ChaseFile, EveryCellOfEveryStepComesBackInOrder) {
  const platform::FolderItem file(QDir(testsupport::TestHome()).filePath("Run.lcs"));
  // The first and third steps are equal on purpose: a repeated step must be written and read back
  // in its own place.
  const std::vector<Step> steps{FullStep("Red"), FullStep("Blue"), FullStep("Red")};
  ASSERT_TRUE(ChaseFile::Write(file, steps));
  QFile raw(file.Path());
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = raw.readAll().split('\n');
  EXPECT_EQ(lines[0], "Version=3");
  // 65 tabs separate 66 cells: the name, 32 values, 32 speeds and the colour.
  EXPECT_EQ(lines[1].count('\t'), 65);
  EXPECT_EQ(ChaseFile::ChannelsInChaseFile(file), 32);
  const std::optional<ChaseFile::Reading> read = ChaseFile::Read(file);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->steps, steps);
  // No steps: the header alone, and reading it gives none.
  ASSERT_TRUE(ChaseFile::Write(file, {}));
  // This write went over the file of three steps, so nothing of them may remain. A chase without
  // steps is still a successful reading with an empty list, unlike a file that cannot be read,
  // which gives no reading at all.
  ASSERT_TRUE(ChaseFile::Read(file));
  EXPECT_TRUE(ChaseFile::Read(file)->steps.empty());
}

// Only a header of version 3, in either case, makes a file one of 32 channels. In all other files
// the first line is already a step, and 16 channels are assumed.
TEST(ChaseFile, OlderFilesAndHeadersReadAsTheirWritersMeantThem) {
  QByteArray v3OneSpeed = "VERSION=3\n";  // a writer that kept the first fade time only
  v3OneSpeed += "Old";
  for (int c = 1; c <= 32; ++c) v3OneSpeed += "\t" + QByteArray::number(c);
  // The single fade time goes to channel 1 alone (cell 33); it is not spread over the other
  // channels, so cells 34-64 and the colour stay empty.
  v3OneSpeed += "\t5\n";
  QByteArray sixteen = "Sixteen";
  // Fields 17-20 must not reach cells 17-20, which belong to channels an older file does not have.
  for (int c = 1; c <= 20; ++c) sixteen += "\t" + QByteArray::number(c);  // extra fields ignored
  sixteen += "\n\nShort\t1\t2\n";
  const struct {
    const char* what;
    QByteArray bytes;
    int channels;
    std::vector<std::pair<int, QString>> cells;  // (step, cell=text) checks, "step:cell"
    // The newline at the end adds no step, but a blank line between others does: the older sample
    // has "Sixteen", an empty line and "Short", so 3. With "Version=2" the unknown header counts
    // as a step too, giving 2.
    size_t steps;
  } cases[] = {
      {"version 3 in capitals with one fade time", v3OneSpeed, 32,
       {{0, "Old"}, {32, "32"}, {33, "5"}, {34, ""}, {65, ""}}, 1},
      {"16 channels: a blank line and a short line are steps too", sixteen, 16,
       {{0, "Sixteen"}, {16, "16"}, {17, ""}}, 3},
      {"another version: the first line is a step", "Version=2\nStep\t1\n", 16, {{0, "Version=2"}, {1, ""}}, 2},
      {"an empty file", "", 16, {}, 0},
  };
  for (const auto& c : cases) {
    const platform::FolderItem file = Written("chase.lcs", c.bytes);
    EXPECT_EQ(ChaseFile::ChannelsInChaseFile(file), c.channels) << c.what;
    const std::optional<ChaseFile::Reading> read = ChaseFile::Read(file);
    ASSERT_TRUE(read) << c.what;
    ASSERT_EQ(read->steps.size(), c.steps) << c.what;
    // However short its line, a step is filled up to the full size, so later code can index any
    // cell without asking how many fields the file had.
    for (const Step& s : read->steps) EXPECT_EQ(s.size(), ChaseFile::StepCells) << c.what;
    // Each pair is a cell number and its text, and they are checked in the first step only.
    for (const auto& [cell, text] : c.cells) EXPECT_EQ(read->steps[0][cell], text) << c.what << " cell " << cell;
  }
  EXPECT_FALSE(ChaseFile::Read(platform::FolderItem(QDir(testsupport::TestHome()).filePath("none.lcs"))));
  // An item without a path answers 16 as well, so this number does not tell whether a file could
  // be read.
  EXPECT_EQ(ChaseFile::ChannelsInChaseFile(platform::FolderItem()), 16);
}

// Steps become comma-separated text when the chase is defined, so "Bad,Name" would put "Name" into
// the time code's field and push every later field on by one. Only that step is dropped; the rest
// of the file is kept.
TEST(ChaseFile, AStepWhoseNameWouldSplitALightEventIsLeftOutAndNamed) {
  const platform::FolderItem file = Written("names.lcs", "Version=3\nGood\t1\nBad,Name\t2\nAlso Good\t3\n");
  const std::optional<ChaseFile::Reading> read = ChaseFile::Read(file);
  ASSERT_TRUE(read);
  // The steps after a dropped one move up, so "Also Good", third in the file, is found at index 1.
  ASSERT_EQ(read->steps.size(), 2u);
  EXPECT_EQ(read->steps[1][0], "Also Good");
  EXPECT_EQ(read->refusedNames, QStringList{"Bad,Name"});
}

TEST(ChaseFile, AStepCopiesItsSceneOfThirtyTwoOrSixteenChannels) {
  SceneFile::Scene scene;
  // A scene counts channels from 0 and a step from 1. Values[31] is 31 * 8 = 248 and lands in cell
  // 32; FadeTimes[20] is 20 and lands in cell 33 + 20 = 53.
  for (int c = 0; c < 32; ++c) {
    scene.Values[static_cast<size_t>(c)] = QString::number(c * 8);
    scene.FadeTimes[static_cast<size_t>(c)] = c % 21;
  }
  scene.Color = 4;
  const platform::FolderItem full(QDir(testsupport::TestHome()).filePath("Full.scn"));
  ASSERT_TRUE(SceneFile::Write(full, scene));
  // The step's name is the one passed in; it is not taken from the scene's content.
  const ChaseFile::SceneStep read = ChaseFile::StepFromScene("Full", full);
  ASSERT_EQ(read.outcome, platform::FileReading::Read);
  const Step* step = &read.step;
  EXPECT_EQ((*step)[0], "Full");
  EXPECT_EQ((*step)[32], "248");
  EXPECT_EQ((*step)[33 + 20], "20");
  EXPECT_EQ((*step)[65], "4");

  // An old scene: 16 values, 16 fade times, a colour; channels 17-32 stay empty.
  QByteArray old;
  // The old form has no header, just one number a line, 33 in all. The colour is its 33rd line yet
  // must land in cell 65, so the fields cannot be copied straight across: value 16 goes to cell 16
  // and fade time 16 to cell 48.
  for (int c = 0; c < 16; ++c) old += QByteArray::number(c) + "\n";
  for (int c = 0; c < 16; ++c) old += "3\n";
  old += "2\n";
  const ChaseFile::SceneStep oldRead = ChaseFile::StepFromScene("Old", Written("Old.scn", old));
  ASSERT_EQ(oldRead.outcome, platform::FileReading::Read);
  const Step* oldStep = &oldRead.step;
  EXPECT_EQ((*oldStep)[16], "15");
  EXPECT_EQ((*oldStep)[17], "");
  EXPECT_EQ((*oldStep)[33 + 15], "3");
  EXPECT_EQ((*oldStep)[33 + 16], "");
  EXPECT_EQ((*oldStep)[65], "2");
  EXPECT_EQ(
      ChaseFile::StepFromScene("Gone", platform::FolderItem(QDir(testsupport::TestHome()).filePath("Gone.scn"))).outcome,
      platform::FileReading::CannotOpen);
  // A scene that breaks the field rules gives no step: its values would
  // move the fields of the events recorded from it.
  for (const char* name : {"scene-value-with-comma.scn", "scene-value-with-tab.scn"}) {
    const ChaseFile::SceneStep damaged =
        ChaseFile::StepFromScene("X", platform::FolderItem(testsupport::TestFixture(QStringLiteral("reproducers/scene/") + name)));
    EXPECT_EQ(damaged.outcome, platform::FileReading::NotOfItsKind) << name;
    // A refused scene gives a step without cells, not one of 66 empty cells, so it can be told
    // from a scene with empty values.
    EXPECT_TRUE(damaged.step.isEmpty()) << name;
  }
}


// Files that are no chase are refused whole: no step of them reaches the
// list, where Done and the space bar would record them.
TEST(ChaseFile, AFileThatIsNoChaseIsRefusedWhole) {
  const QByteArray noise = cuefilesamples::RandomBytes(2500, 2500);
  // Each value brings its own leading tab, so the block can follow a name directly, and whatever
  // is appended after it starts at the first fade time.
  const QByteArray values = QByteArray("\t1").repeated(32);
  const struct {
    const char* what;
    // Bytes and not a C string, because one case holds a NUL in the middle, and only a
    // construction with an explicit length carries the text past it.
    QByteArray bytes;
  } cases[] = {
      {"2,500 random bytes", noise},
      {"a NUL in a name", QByteArray("Version=3\nRe\0d", 15) + values + "\n"},
      {"a value that is no channel value", "Version=3\nRed\tbright" + values + "\n"},
      {"a letter alone as a value", "Version=3\nRed\tN\n"},
      {"a fade time that is no whole number", "Version=3\nRed" + values + "\tslow\n"},
      {"a colour that is no whole number", "Version=3\nRed" + values + QByteArray("\t0").repeated(32) + "\tblue\n"},
      {"text past the 66 cells", "Version=3\nRed" + values + QByteArray("\t0").repeated(33) + "\t\textra\n"},
      {"an older file's value that is no value", "Red\t1\t2\tthree\n"},
      {"plain text: lines without a value", "Dear diary,\ntoday the lights went out.\n"},
      {"a light show", "Version=6\rWash\t00:00:01.500\t100\r"},
      {"a scene file", "Channels=32\n255\n8\n"},
  };
  std::vector<cuefilesamples::Sample> samples = cuefilesamples::NotOfTheKind(QStringLiteral("chases/"));
  for (const auto& c : cases) samples.push_back({c.what, c.bytes});
  for (const auto& c : samples) {
    // Load tells why there is no chase, while Read further down gives just an empty optional for
    // the same bytes.
    const ChaseFile::Reading reading = ChaseFile::Load(Written("other.lcs", c.bytes));
    EXPECT_EQ(reading.outcome, platform::FileReading::NotOfItsKind) << c.what;
    EXPECT_TRUE(reading.steps.empty()) << c.what;
    // Names are reported only for a file that is accepted. The plain text begins with "Dear
    // diary,", whose comma would otherwise count as a refused name, but here the refusal covers
    // the whole file.
    EXPECT_TRUE(reading.refusedNames.isEmpty()) << c.what;
    EXPECT_FALSE(ChaseFile::Read(Written("other.lcs", c.bytes))) << c.what;
  }
  // What the cases change is what makes them no chase.
  const struct {
    const char* what;
    QByteArray bytes;
  } good[] = {
      {"values with MIDI letters, empty values, 999", "Version=3\nRed\t64N\t\t999\n"},
      {"66 cells and empty ones after them", "Version=3\nRed" + values + QByteArray("\t0").repeated(33) + "\t\t\n"},
      {"an older file's fields past its 16 values", "Red" + values + "\tanything\n"},
      {"only the header", "Version=3\n"},
  };
  // Each of these lies close to a refused case. "64N" is a value while "N" alone is not, empty
  // cells may follow the 66th while text may not, and an older file may hold any text after its 16
  // values, though not among them.
  for (const auto& c : good) EXPECT_EQ(ChaseFile::Load(Written("good.lcs", c.bytes)).outcome, platform::FileReading::Read) << c.what;
  // A missing file has an outcome of its own, so it can be told from one that opens but is no
  // chase.
  EXPECT_EQ(ChaseFile::Load(platform::FolderItem(QDir(testsupport::TestHome()).filePath("none.lcs"))).outcome,
            platform::FileReading::CannotOpen);
}

TEST(ChaseFile, TheLeftOutStepsAreCountedAndNamedPrintablyAndShort) {
  const struct {
    QStringList names;
    const char* text;
  } cases[] = {
      {{"Red,Blue"}, "1 step of the chase file was left out: \"Red,Blue\"."},
      {{"A,B", "C,D"}, "2 steps of the chase file were left out: \"A,B\", \"C,D\"."},
      {{QString::fromUtf8("Bad\u200B,\u00E9\uFFFE")}, "1 step of the chase file was left out: \"Bad?,\u00E9?\"."},
      {{"A very long step name, longer than any list shows"},
       "1 step of the chase file was left out: \"A very long step name, l\u2026\"."},
      {{"1,", "2,", "3,", "4,", "5,", "6,", "7,"},
       "7 steps of the chase file were left out: \"1,\", \"2,\", \"3,\", \"4,\", \"5,\" and 2 more."},
  };
  // The expected texts are decoded as UTF-8 because two of them hold characters outside ASCII, the
  // accented letter and the ellipsis.
  for (const auto& c : cases) EXPECT_EQ(ChaseFile::LeftOutText(c.names), QString::fromUtf8(c.text)) << c.text;
}

}  // namespace
