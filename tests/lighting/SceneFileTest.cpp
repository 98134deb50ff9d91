// Scene files: reading every layout, writing, the event row of a scene, the
// slider position of a scene value (saving through the dialog: ui/SceneEditorFileTest).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "lighting/SceneFile.h"
#include "platform/FolderItem.h"
#include "tests/support/CueFileSamples.h"
#include "tests/lighting/SceneFileFixture.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;
using namespace scenefixture;

namespace {

void ExpectSameScene(const SceneFile::Scene& read, const SceneFile::Scene& expected) {
  for (int c = 0; c < 32; ++c) {
    EXPECT_EQ(read.Values[c], expected.Values[c]) << "channel " << c + 1;
    EXPECT_EQ(read.FadeTimes[c], expected.FadeTimes[c]) << "channel " << c + 1;
  }
  EXPECT_EQ(read.Color, expected.Color);
}

TEST(SceneFile, AWrittenSceneHasSixtySixLinesAndReadsBack) {
  const FolderItem file(QDir(testsupport::TestHome()).filePath("Wash.scn"));
  ASSERT_TRUE(SceneFile::Write(file, WashScene()));
  const QByteArray bytes = testsupport::ReadFile(file.Path());
  EXPECT_EQ(bytes, testsupport::ReadFile(Fixture("Wash.scn")));
  EXPECT_EQ(bytes.count('\n'), 66);
  EXPECT_FALSE(bytes.contains('\r'));
  EXPECT_TRUE(bytes.startsWith("Channels=32\n0\n8\n999\n"));

  const std::optional<SceneFile::ReadScene> read = SceneFile::Read(file);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Channels, 32);
  ExpectSameScene(read->Content, WashScene());
}

TEST(SceneFile, SixteenChannelFilesHaveNoHeaderAndMayEndEarly) {
  const std::optional<SceneFile::ReadScene> old = SceneFile::Read(FolderItem(Fixture("Old16.scn")));
  ASSERT_TRUE(old.has_value());
  EXPECT_EQ(old->Channels, 16);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(old->Content.Values[c], QString::number(200 - c));  // the first line is a value
    EXPECT_EQ(old->Content.FadeTimes[c], c);
  }
  for (int c = 16; c < 32; ++c) {
    EXPECT_EQ(old->Content.Values[c], "");
    EXPECT_EQ(old->Content.FadeTimes[c], 0);
  }
  EXPECT_EQ(old->Content.Color, 4);

  // Ending after the values: fade times 0 s and colour 0.
  const std::optional<SceneFile::ReadScene> short16 = SceneFile::Read(FolderItem(Fixture("ValuesOnly.scn")));
  ASSERT_TRUE(short16.has_value());
  EXPECT_EQ(short16->Channels, 16);
  EXPECT_EQ(short16->Content.Values[0], "1");
  EXPECT_EQ(short16->Content.Values[15], "16");
  for (int c = 0; c < 32; ++c) EXPECT_EQ(short16->Content.FadeTimes[c], 0);
  EXPECT_EQ(short16->Content.Color, 0);
}

// Headers this program never writes, and numbers outside the tables, must not
// reach past the 32 channels, the fade slider or the colour table.
TEST(SceneFile, DamagedHeadersAreRefusedAndNumbersKeptInRange) {
  const QByteArray values32 = QByteArray("1\n").repeated(32);
  const struct {
    const char* what;
    QByteArray bytes;
    bool readable;
  } headers[] = {
      {"forty channels", "Channels=40\n" + QByteArray("1\n").repeated(40), false},
      {"no channels", "Channels=0\n1\n", false},
      {"an empty count", "Channels=\n1\n", false},
      {"a negative count", "Channels=-5\n1\n", false},
      {"thirty-two", "Channels=32\n" + values32, true},
      {"any letter case", "CHANNELS=32\n" + values32, true},
  };
  for (const auto& c : headers) {
    const FolderItem file(testsupport::WriteFile("Header.scn", c.bytes));
    EXPECT_EQ(SceneFile::Read(file).has_value(), c.readable) << c.what;
  }

  const std::optional<SceneFile::ReadScene> odd = SceneFile::Read(FolderItem(testsupport::WriteFile(
      "Odd.scn", "Channels=32\n" + values32 + "25\n-1\n7.8\n\n" + QByteArray("3\n").repeated(28) + "16\n")));
  ASSERT_TRUE(odd.has_value());
  EXPECT_EQ(odd->Content.FadeTimes[0], 20);
  EXPECT_EQ(odd->Content.FadeTimes[1], 0);
  EXPECT_EQ(odd->Content.FadeTimes[2], 7);
  EXPECT_EQ(odd->Content.FadeTimes[3], 0);  // an empty line: no fade
  EXPECT_EQ(odd->Content.FadeTimes[31], 3);
  EXPECT_EQ(odd->Content.Color, 0);  // no colour 16

  // A 32-channel file cut short inside its values.
  const std::optional<SceneFile::ReadScene> cut =
      SceneFile::Read(FolderItem(testsupport::WriteFile("Cut.scn", "Channels=32\n5\n6")));
  ASSERT_TRUE(cut.has_value());
  EXPECT_EQ(cut->Content.Values[1], "6");
  EXPECT_EQ(cut->Content.Values[2], "");
  EXPECT_EQ(cut->Content.FadeTimes[0], 0);
}

// A scene is read with the field rules of a light event: a file that breaks
// them is no scene, and nothing of it can be placed in a light show or a
// chase, where a comma or TAB in a value would move every later field.
TEST(SceneFile, AFileThatBreaksTheFieldRulesOfAnEventIsNoScene) {
  const QByteArray noise = cuefilesamples::RandomBytes(2500, 7);
  const QByteArray rest31 = QByteArray("1\n").repeated(31);
  const QByteArray fades = QByteArray("2\n").repeated(32);
  const struct {
    const char* what;
    QByteArray bytes;
  } damaged[] = {
      {"2,500 random bytes", noise},
      {"a value with a comma", "Channels=32\n255,N\n" + rest31},
      {"a value with a TAB", "Channels=32\n255\tN\n" + rest31},
      {"a value of words", "Channels=32\nbright\n" + rest31},
      {"a letter alone", "Channels=32\nN\n" + rest31},
      {"a fade time of words", "Channels=32\n1\n" + rest31 + "slow\n" + fades.mid(2)},
      {"a colour of words", "Channels=32\n1\n" + rest31 + fades + "blue\n"},
      {"an older scene's first value of words", "Blue Wash\n1\n"},
      {"a light show", "Version=6\rWash\t00:00:01.500\t100\r"},
  };
  std::vector<cuefilesamples::Sample> samples = cuefilesamples::NotOfTheKind(QStringLiteral("scenes/"));
  for (const auto& c : damaged) samples.push_back({c.what, c.bytes});
  for (const auto& c : samples) {
    const SceneFile::Reading reading = SceneFile::Load(FolderItem(testsupport::WriteFile("Bad.scn", c.bytes)));
    EXPECT_EQ(reading.outcome, platform::FileReading::NotOfItsKind) << c.what;
    EXPECT_FALSE(reading.scene.has_value()) << c.what;
  }
  for (const char* name : {"scene-value-with-comma.scn", "scene-value-with-tab.scn"}) {
    const FolderItem file(testsupport::TestFixture(QStringLiteral("reproducers/scene/") + name));
    EXPECT_EQ(SceneFile::Load(file).outcome, platform::FileReading::NotOfItsKind) << name;
  }
  // What the cases change is what makes them no scene.
  for (const QByteArray& first : {QByteArray("255"), QByteArray("64N"), QByteArray("999"), QByteArray()}) {
    const SceneFile::Reading reading =
        SceneFile::Load(FolderItem(testsupport::WriteFile("Good.scn", "Channels=32\n" + first + "\n" + rest31 + fades + "3\n")));
    ASSERT_EQ(reading.outcome, platform::FileReading::Read) << first.constData();
    EXPECT_EQ(reading.scene->Content.Values[0], QString::fromLatin1(first));
  }
  EXPECT_EQ(SceneFile::Load(FolderItem(testsupport::TestHome()).Child("missing.scn")).outcome,
            platform::FileReading::CannotOpen);
}

// The editors never write a scene their reader refuses or reads otherwise.
TEST(SceneFile, AWriteOfAValueThatWouldNotReadBackIsRefused) {
  const struct {
    const char* what;
    std::function<void(SceneFile::Scene&)> change;
  } cases[] = {
      {"a comma", [](SceneFile::Scene& s) { s.Values[3] = "1,2"; }},
      {"a TAB", [](SceneFile::Scene& s) { s.Values[3] = "1\t"; }},
      {"a line break", [](SceneFile::Scene& s) { s.Values[3] = "1\n2"; }},
      {"a fade time of 21 s", [](SceneFile::Scene& s) { s.FadeTimes[0] = 21; }},
      {"a colour 16", [](SceneFile::Scene& s) { s.Color = 16; }},
  };
  const FolderItem file(QDir(testsupport::TestHome()).filePath("Refused.scn"));
  for (const auto& c : cases) {
    SceneFile::Scene scene = WashScene();
    c.change(scene);
    EXPECT_FALSE(SceneFile::IsWritable(scene)) << c.what;
    EXPECT_FALSE(SceneFile::Write(file, scene)) << c.what;
    EXPECT_FALSE(QFile::exists(file.Path())) << c.what;
  }
  EXPECT_TRUE(SceneFile::IsWritable(WashScene()));
}

TEST(SceneFile, AFileThatCannotBeOpenedGivesNothing) {
  const FolderItem home(testsupport::TestHome());
  EXPECT_FALSE(SceneFile::Read(home.Child("missing.scn")).has_value());
  EXPECT_FALSE(SceneFile::Read(home).has_value());
  EXPECT_FALSE(SceneFile::Read(FolderItem()).has_value());
}

TEST(SceneFile, TheEventRowIsNamedAfterTheFileWithoutItsExtension) {
  const std::optional<QStringList> row = SceneFile::CreateEventArray(QStringLiteral("Wash.scn"), WashScene());
  ASSERT_TRUE(row.has_value());
  ASSERT_EQ(row->size(), 69);
  EXPECT_EQ((*row)[0], "Wash");
  for (int empty : {1, 34, 68}) EXPECT_EQ((*row)[empty], "") << empty;
  EXPECT_EQ((*row)[2], "0");
  EXPECT_EQ((*row)[4], "999");
  EXPECT_EQ((*row)[7], "64N");
  EXPECT_EQ((*row)[33], "255");
  EXPECT_EQ((*row)[35], "0");
  EXPECT_EQ((*row)[36], "1");
  EXPECT_EQ((*row)[66], "10");
  EXPECT_EQ((*row)[67], "11");

  EXPECT_EQ(SceneFile::CreateEventArray(QStringLiteral("WASH.SCN"), WashScene())->at(0), "WASH");
  // A name that would shift the fields of every light show holding it.
  EXPECT_FALSE(SceneFile::CreateEventArray(QStringLiteral("Red,Blue.scn"), WashScene()).has_value());
  EXPECT_FALSE(SceneFile::CreateEventArray(QStringLiteral("Red\tBlue.scn"), WashScene()).has_value());
}

// A channel's value row: entry 0 unused, entry 1 "999" ("Previous"), then the
// device's values; the slider's maximum M stands on entry 1, M - k on entry k + 1.
TEST(SceneFile, TheLastEntryWithTheValuesNumberPlacesTheSlider) {
  const std::vector<QString> entries{"", "999", "0", "64", "128", "64", "255"};
  const qint32 maximum = 5;
  const struct {
    const char* value;
    qint32 position;
  } cases[] = {
      {"128", 2},
      {"255", 0},
      {"64", 1},    // two entries carry 64: the later one decides
      {"64N", 1},   // the letter takes no part
      {"64C", 1},
      {"999", 5},   // entry 1: the channel stays as it is
      {"77", 5},    // no entry: the slider stays at its maximum
      {"", 4},      // no number reads as 0
      {"abc", 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SceneFile::SliderValueForSceneValue(entries, maximum, QString::fromLatin1(c.value)), c.position)
        << c.value;
  }
  // Entries past the slider's range cannot be chosen, nor past the row.
  EXPECT_EQ(SceneFile::SliderValueForSceneValue(entries, 2, QStringLiteral("255")), 2);
  EXPECT_EQ(SceneFile::SliderValueForSceneValue(entries, 2, QStringLiteral("64")), 0);
  EXPECT_EQ(SceneFile::SliderValueForSceneValue({"", "999", "10"}, 9, QStringLiteral("10")), 8);
  EXPECT_EQ(SceneFile::SliderValueForSceneValue({}, 3, QStringLiteral("0")), 3);
}

}  // namespace
