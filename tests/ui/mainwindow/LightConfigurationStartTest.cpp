// Start-up reads the light configuration the preferences name, and the main
// window's opening takes the DMX addresses and the channels' devices from it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "engine/ShowCueList.h"
#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/ui/MainEvents.h"
#include "lighting/ConfigStore.h"
#include "lighting/LightEventRow.h"
#include "lighting/LightOutputState.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "platform/widgets/ListBox.h"
#include "platform/SerialPort.h"
#include "tests/support/PtyPair.h"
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
  // A preferences file whose "ConfigFile" holds `value`, and any further
  // preference lines after it.
  static void WritePrefs(const QString& value, const QString& more = {}) {
    const QString prefs = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("Quorvane Prefs");
    QFile file(prefs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("ConfigFile\n" + value + "\n" + more).toUtf8());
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

// A blackout scene made on strips before any device was set holds plain
// "0"s. Played in the show once the configuration gives channel 1 a MIDI
// note device at address 38, that channel's 0 reaches the MIDI light device
// as a note-on, not the serial line as a DMX frame for address 38.
TEST_F(LightConfigurationStart, FromStartUpEachChannelIsSentTheWayItsDeviceTakesValues) {
  testsupport::WriteFile("Lights/Devices/Strobe Note.dmx", "5\rOff\t0N\rOn\t127N\r");
  const platform::FolderItem devices(QDir(testsupport::TestHome()).filePath("Lights/Devices"));
  const platform::FolderItem file(testsupport::WriteFile("Lights/Club.cfg", "Device1\rStrobe Note\rChannel1\r38\r"));
  WritePrefs(platform::ColonPath(file),
             "DeviceFolder\n" + platform::ColonPath(devices) + "\nMIDILightDevice\nLight Desk\n");
  MidiSystem::Virtual::AddDestination(QStringLiteral("Light Desk"));
  Main app;
  ASSERT_EQ(MainEvents::Event_Open(app), Main::Startup::Running);
  RunWindow* window = GlobalMethods::PlayListEditor.data();
  ASSERT_TRUE(window);
  ASSERT_EQ(app.Channel[1], 38);

  testsupport::PtyPair pty;
  ASSERT_TRUE(pty.IsOpen());
  window->Serial1->Port().setPortName(pty.PortName());
  ASSERT_TRUE(window->Serial1->Port().open(QIODevice::ReadWrite));
  GlobalMethods::FootControllerHasLumivexCard = true;
  QStringList cue;
  for (int c = 0; c < LightEventRow::CueListColumns; ++c) cue << QString();
  for (int c = 0; c < 32; ++c) {
    cue[LightEventRow::FirstValueField + c] = QStringLiteral("0");
    cue[LightEventRow::FirstSpeedField + c] = QStringLiteral("0");
  }
  window->LightShowSequence->AddRow(LightCueRowOf(cue));
  window->LightShowSequence->SetListIndex(0);  // the first pass goes out with the cue
  MidiLink::WaitForPendingJobs();

  std::vector<std::vector<quint8>> delivered;
  for (const MidiSystem::Virtual::Message& m : MidiSystem::Virtual::Delivered())
    if (m.Destination == QStringLiteral("Light Desk")) delivered.push_back(m.Bytes);
  EXPECT_EQ(delivered, (std::vector<std::vector<quint8>>{{0x90, 38, 0}}));
  // Channels 2-32 have no device: DMX 0 at their own addresses, in the
  // pass's two copies.
  QByteArray pass;
  for (int n = 2; n <= 32; ++n) pass += QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')).toLatin1() + "000*";
  EXPECT_EQ(pty.ReadMasterWithoutEvents(int(3 * pass.size())), pass + pass);
  EXPECT_FALSE(AlertShown());
}

}  // namespace
