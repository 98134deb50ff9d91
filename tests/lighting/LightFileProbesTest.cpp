// The first-line probes of scene and light-show files.
#include <gtest/gtest.h>

#include <QDir>

#include "lighting/LightFileProbes.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;

namespace {

FolderItem FileHolding(const QByteArray& bytes) { return FolderItem(testsupport::WriteFile("probe.txt", bytes)); }

TEST(LightFileProbes, TheFirstLineDecides) {
  const struct {
    const char* content;
    qint32 channels, version;
  } cases[] = {
      {"Channels=32\n255\n0\n", 32, 0},
      {"255\n0\n", 16, 0},                    // a 16-channel scene: no header line
      {"channels=32\n", 32, 0},               // any letter case
      {"CHANNELS=24\r\n", 24, 0},
      {"Channels=\n", 0, 0},                  // the name matches, the number is empty
      {"Channels\n", 0, 0},                   // no "=": the whole line is the name
      {"Channels =32\n", 16, 0},              // a blank makes another name
      {"Channels=x\n", 0, 0},
      {"Version=6\n1,2,3\n", 16, 6},
      {"version=4=99\n", 16, 4},              // only the second field counts
      {"Version=5=\n", 16, 5},
      {"00:00:01.00,Song\n", 16, 0},          // a light show before version 3
      {"", 16, 0},
  };
  for (const auto& c : cases) {
    const FolderItem file = FileHolding(c.content);
    EXPECT_EQ(GlobalMethods::GetChannelsInSavedScene(file), c.channels) << c.content;
    EXPECT_EQ(GlobalMethods::GetVersionOfLightshowFile(file), c.version) << c.content;
    EXPECT_EQ(testsupport::ReadFile(file.Path()), QByteArray(c.content)) << "the probe changed the file";
  }
}

TEST(LightFileProbes, NoFileOrNoReadableFileGivesTheDefaults) {
  const FolderItem folder(testsupport::TestHome());
  const FolderItem missing(QDir(testsupport::TestHome()).filePath("missing.scn"));
  for (const FolderItem& f : {FolderItem(), folder, missing}) {
    EXPECT_EQ(GlobalMethods::GetChannelsInSavedScene(f), 16) << f.Path().toStdString();
    EXPECT_EQ(GlobalMethods::GetVersionOfLightshowFile(f), 0) << f.Path().toStdString();
  }
}

}  // namespace
