// The light configuration without its dialogs: loading a file into the
// store, the addresses and the value table, and writing it, both silent (the
// Lights menu's dialogs and messages: ui/LightConfigurationMenuTest).
#include <gtest/gtest.h>

#include <QDir>

#include "app/Main.h"
#include "app/PrefsStore.h"
#include "lighting/ConfigStore.h"
#include "lighting/DeviceValueTable.h"
#include "lighting/LightConfiguration.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;

namespace {

FolderItem Fixture(const QString& name) { return FolderItem(testsupport::TestFixture("lighting/config/" + name)); }

TEST(LightConfigurationModel, LoadingAndSavingShowNothingAndSayWhatFailed) {
  PrefsStore::SetPrefFolderItem("DeviceFolder", Fixture("devices"));
  Main app;
  QStringList unreadable;
  ASSERT_TRUE(GlobalMethods::LoadLightConfiguration(Fixture("stage.cfg"), unreadable));
  EXPECT_EQ(ConfigStore::ConfigFile, Fixture("stage.cfg"));

  // A file that cannot be read changes nothing.
  const QStringList names = ConfigStore::ConfigNames;
  QStringList none;
  EXPECT_FALSE(GlobalMethods::LoadLightConfiguration(FolderItem(testsupport::TestHome() + "/Gone.cfg"), none));
  EXPECT_EQ(ConfigStore::ConfigNames, names);
  EXPECT_TRUE(none.isEmpty());

  // A configured device whose file is missing is named, not shown.
  const FolderItem missing(testsupport::WriteFile("Missing.cfg", "Device1\rNo Such Light\r"));
  QStringList devices;
  ASSERT_TRUE(GlobalMethods::LoadLightConfiguration(missing, devices));
  EXPECT_EQ(devices, QStringList{"No Such Light.dmx"});

  const FolderItem target(QDir(testsupport::TestHome()).filePath("Rig.cfg"));
  EXPECT_EQ(GlobalMethods::SaveLightConfigurationTo(target), platform::SaveOutcome::Written());
  EXPECT_EQ(ConfigStore::ConfigFile, target);
  EXPECT_EQ(testsupport::ReadFile(target.Path()), QByteArray("Device1\rNo Such Light\r"));
  const platform::SaveOutcome failed =
      GlobalMethods::SaveLightConfigurationTo(FolderItem(testsupport::TestHome() + "/No Such Folder/Rig.cfg"));
  EXPECT_EQ(failed.kind, platform::SaveOutcome::Kind::Failed);
  EXPECT_FALSE(failed.reason.isEmpty());
}

}  // namespace
