// Chase files: what a step holds after a round trip, older files of 16
// channels and one fade time, the header's forms, steps copied from scenes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "lighting/ChaseFile.h"
#include "lighting/SceneFile.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

namespace {

using ChaseFile::Step;

platform::FolderItem Written(const QString& name, const QByteArray& bytes) {
  return platform::FolderItem(testsupport::WriteFile(name, bytes));
}

// A step of every cell: its name, values "v1".."v32", speeds, colour.
Step FullStep(const QString& name) {
  Step step{name};
  for (int c = 1; c <= 32; ++c) step << QStringLiteral("%1N").arg(c);
  for (int c = 1; c <= 32; ++c) step << QString::number(c % 21);
  step << QStringLiteral("7");
  return step;
}

TEST(ChaseFile, EveryCellOfEveryStepComesBackInOrder) {
  const platform::FolderItem file(QDir(testsupport::TestHome()).filePath("Run.lcs"));
  const std::vector<Step> steps{FullStep("Red"), FullStep("Blue"), FullStep("Red")};
  ASSERT_TRUE(ChaseFile::Write(file, steps));
  QFile raw(file.Path());
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = raw.readAll().split('\n');
  EXPECT_EQ(lines[0], "Version=3");
  EXPECT_EQ(lines[1].count('\t'), 65);
  EXPECT_EQ(ChaseFile::ChannelsInChaseFile(file), 32);
  const std::optional<ChaseFile::Reading> read = ChaseFile::Read(file);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->steps, steps);
  // No steps: the header alone, and reading it gives none.
  ASSERT_TRUE(ChaseFile::Write(file, {}));
  ASSERT_TRUE(ChaseFile::Read(file));
  EXPECT_TRUE(ChaseFile::Read(file)->steps.empty());
}

TEST(ChaseFile, OlderFilesAndHeadersReadAsTheirWritersMeantThem) {
  QByteArray v3OneSpeed = "VERSION=3\n";  // a writer that kept the first fade time only
  v3OneSpeed += "Old";
  for (int c = 1; c <= 32; ++c) v3OneSpeed += "\t" + QByteArray::number(c);
  v3OneSpeed += "\t5\n";
  QByteArray sixteen = "Sixteen";
  for (int c = 1; c <= 20; ++c) sixteen += "\t" + QByteArray::number(c);  // extra fields ignored
  sixteen += "\n\nShort\t1\t2\n";
  const struct {
    const char* what;
    QByteArray bytes;
    int channels;
    std::vector<std::pair<int, QString>> cells;  // (step, cell=text) checks, "step:cell"
    size_t steps;
  } cases[] = {
      {"version 3 in capitals with one fade time", v3OneSpeed, 32,
       {{0, "Old"}, {32, "32"}, {33, "5"}, {34, ""}, {65, ""}}, 1},
      {"16 channels: a blank line and a short line are steps too", sixteen, 16,
       {{0, "Sixteen"}, {16, "16"}, {17, ""}}, 3},
      {"another version: the first line is a step", "Version=2\n", 16, {{0, "Version=2"}, {1, ""}}, 1},
      {"an empty file", "", 16, {}, 0},
  };
  for (const auto& c : cases) {
    const platform::FolderItem file = Written("chase.lcs", c.bytes);
    EXPECT_EQ(ChaseFile::ChannelsInChaseFile(file), c.channels) << c.what;
    const std::optional<ChaseFile::Reading> read = ChaseFile::Read(file);
    ASSERT_TRUE(read) << c.what;
    ASSERT_EQ(read->steps.size(), c.steps) << c.what;
    for (const Step& s : read->steps) EXPECT_EQ(s.size(), ChaseFile::StepCells) << c.what;
    for (const auto& [cell, text] : c.cells) EXPECT_EQ(read->steps[0][cell], text) << c.what << " cell " << cell;
  }
  EXPECT_FALSE(ChaseFile::Read(platform::FolderItem(QDir(testsupport::TestHome()).filePath("none.lcs"))));
  EXPECT_EQ(ChaseFile::ChannelsInChaseFile(platform::FolderItem()), 16);
}

TEST(ChaseFile, AStepWhoseNameWouldSplitALightEventIsLeftOutAndNamed) {
  const platform::FolderItem file = Written("names.lcs", "Version=3\nGood\t1\nBad,Name\t2\nAlso Good\t3\n");
  const std::optional<ChaseFile::Reading> read = ChaseFile::Read(file);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->steps.size(), 2u);
  EXPECT_EQ(read->steps[1][0], "Also Good");
  EXPECT_EQ(read->refusedNames, QStringList{"Bad,Name"});
}

TEST(ChaseFile, AStepCopiesItsSceneOfThirtyTwoOrSixteenChannels) {
  SceneFile::Scene scene;
  for (int c = 0; c < 32; ++c) {
    scene.Values[static_cast<size_t>(c)] = QString::number(c * 8);
    scene.FadeTimes[static_cast<size_t>(c)] = c % 21;
  }
  scene.Color = 4;
  const platform::FolderItem full(QDir(testsupport::TestHome()).filePath("Full.scn"));
  ASSERT_TRUE(SceneFile::Write(full, scene));
  const std::optional<Step> step = ChaseFile::StepFromScene("Full", full);
  ASSERT_TRUE(step);
  EXPECT_EQ((*step)[0], "Full");
  EXPECT_EQ((*step)[32], "248");
  EXPECT_EQ((*step)[33 + 20], "20");
  EXPECT_EQ((*step)[65], "4");

  // An old scene: 16 values, 16 fade times, a colour; channels 17-32 stay empty.
  QByteArray old;
  for (int c = 0; c < 16; ++c) old += QByteArray::number(c) + "\n";
  for (int c = 0; c < 16; ++c) old += "3\n";
  old += "2\n";
  const std::optional<Step> oldStep = ChaseFile::StepFromScene("Old", Written("Old.scn", old));
  ASSERT_TRUE(oldStep);
  EXPECT_EQ((*oldStep)[16], "15");
  EXPECT_EQ((*oldStep)[17], "");
  EXPECT_EQ((*oldStep)[33 + 15], "3");
  EXPECT_EQ((*oldStep)[33 + 16], "");
  EXPECT_EQ((*oldStep)[65], "2");
  EXPECT_FALSE(ChaseFile::StepFromScene("Gone", platform::FolderItem(QDir(testsupport::TestHome()).filePath("Gone.scn"))));
}

}  // namespace
