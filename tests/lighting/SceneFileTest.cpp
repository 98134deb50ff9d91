// Scene files: reading every layout, writing, the event row of a scene, the
// slider position of a scene value (saving through the dialog: ui/SceneEditorFileTest).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "lighting/SceneFile.h"
#include "platform/FolderItem.h"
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
      "Odd.scn", "Channels=32\n" + values32 + "25\n-1\n7.8\nslow\n" + QByteArray("3\n").repeated(28) + "16\n")));
  ASSERT_TRUE(odd.has_value());
  EXPECT_EQ(odd->Content.FadeTimes[0], 20);
  EXPECT_EQ(odd->Content.FadeTimes[1], 0);
  EXPECT_EQ(odd->Content.FadeTimes[2], 7);
  EXPECT_EQ(odd->Content.FadeTimes[3], 0);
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
