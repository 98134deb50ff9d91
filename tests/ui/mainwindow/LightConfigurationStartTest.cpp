// Start-up reads the light configuration the preferences name, and the main
// window's opening takes the DMX addresses from it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/ui/MainEvents.h"
#include "lighting/ConfigStore.h"
#include "footcontroller/ui/FootControllerStatusWindow.h"
#include "platform/FolderItem.h"
#include "platform/UserFolders.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

qint64 PlentyOfSpace(const QString&) { return 1 << 20; }

class LightConfigurationStart : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetFreeSpaceProbeForTesting(&PlentyOfSpace);
    responder = testsupport::ScriptedResponder::Install();
    RunWindow::OpenForTheShow = true;  // as the program sets it before start-up
  }
  void TearDown() override {
    RunWindow::OpenForTheShow = false;
    if (RunWindow* window = GlobalMethods::PlayListEditor.data()) {
      if (window->FootControllerStatusPalette) delete window->FootControllerStatusPalette.data();
      delete window;
    }
  }
  // A preferences file whose "ConfigFile" holds `value`.
  static void WritePrefs(const QString& value) {
    const QString prefs = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("Quorvane Prefs");
    QFile file(prefs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("ConfigFile\n" + value + "\n").toUtf8());
  }
  bool AlertShown() const {
    for (const auto& shown : responder->shown)
      if (shown.window == "GeneralAlertBox") return true;
    return false;
  }
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

TEST_F(LightConfigurationStart, TheAddressesComeFromTheConfigurationThePreferencesName) {
  const platform::FolderItem file(
      testsupport::WriteFile("Lights/Club.cfg", "Name1\rFront\rChannel5\r17\rChannel6\rabc\rChannel7\r"));
  WritePrefs(platform::ColonPath(file));
  Main app;

  ASSERT_EQ(MainEvents::Event_Open(app), Main::Startup::Running);

  EXPECT_EQ(ConfigStore::ConfigFile, file);
  EXPECT_EQ(ConfigStore::GetConfigString("Name1", "---"), "Front");
  EXPECT_EQ(app.Channel[1], 1);
  EXPECT_EQ(app.Channel[5], 17);
  EXPECT_EQ(app.Channel[6], 0);  // no number
  EXPECT_EQ(app.Channel[7], 0);  // the file ends after the name: an empty value
  EXPECT_EQ(app.Channel[32], 32);
  EXPECT_FALSE(AlertShown());
}

TEST_F(LightConfigurationStart, AConfigurationThatIsGoneLeavesEveryChannelAtItsOwnAddress) {
  WritePrefs(platform::ColonPath(platform::FolderItem(QDir(testsupport::TestHome()).filePath("Lights/Gone.cfg"))));
  Main app;

  ASSERT_EQ(MainEvents::Event_Open(app), Main::Startup::Running);

  EXPECT_TRUE(ConfigStore::ConfigNames.isEmpty());
  for (int n = 1; n <= 32; ++n) EXPECT_EQ(app.Channel[n], n) << n;
  EXPECT_FALSE(AlertShown());
}

}  // namespace
