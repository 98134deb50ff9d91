// Open Configuration and Save Configuration of the Lights menu.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "app/Main.h"
#include "app/PrefsStore.h"
#include "lighting/ConfigStore.h"
#include "lighting/DeviceValueTable.h"
#include "lighting/LightConfiguration.h"
#include "lighting/ui/LightConfigurationMenu.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"

using platform::FolderItem;
using SliderValueHolder::SliderValues;

namespace {

// The light-show editor as Open and Save Configuration reach it: `opened`
// runs at each refresh, `strips` are its channel strips.
struct FakeStrips final : GlobalMethods::ConfiguredStrips {
  std::function<void()> opened = [] {};
  std::vector<GlobalMethods::LightChannelSettings> strips;
  void ConfigurationOpened() override { opened(); }
  std::vector<GlobalMethods::LightChannelSettings> ChannelSettings() const override { return strips; }
};

FolderItem Fixture(const QString& name) { return FolderItem(testsupport::TestFixture("lighting/config/" + name)); }

// Entries `first`..`last` of a row of the channel value table.
QStringList Entries(int row, int first, int last) {
  QStringList texts;
  for (int e = first; e <= last; ++e) texts << SliderValues[row][e];
  return texts;
}

QStringList AlertsShown(const testsupport::ScriptedResponder& responder) {
  QStringList alerts;
  for (const auto& shown : responder.shown)
    if (shown.window == "GeneralAlertBox") alerts << shown.texts.join(" / ");
  return alerts;
}

const QString kDamaged = "The file is either damaged, missing, or of the wrong format.";

class LightConfiguration : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    configFolder = FolderItem(QDir(testsupport::TestHome()).filePath("Documents/Configurations"));
    ASSERT_TRUE(configFolder.CreateAsFolder());
    PrefsStore::SetPrefFolderItem("ConfigFolder", configFolder);
    PrefsStore::SetPrefFolderItem("DeviceFolder", Fixture("devices"));
    // The configuration the preferences chose for start-up.
    startUpFile = FolderItem(testsupport::WriteFile("Documents/Configurations/Start.cfg", "Name1\rStart\r"));
    PrefsStore::SetPrefFolderItem("ConfigFile", startUpFile);
    startUpPreference = PrefsStore::GetPrefString("ConfigFile", "");
    ConfigStore::InitConfigFile();
    for (int n = 0; n <= 32; ++n) app.Channel[n] = 99;
    // Marks in every row, to see which rows a command wrote.
    for (int row = 1; row <= SliderValueHolder::kLastRow; ++row)
      for (int e = 1; e <= 3; ++e) SliderValues[row][e] = "mark";
  }

  Main app;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
  FolderItem configFolder;
  FolderItem startUpFile;
  QString startUpPreference;
};

// --- Open -------------------------------------------------------------------------

TEST_F(LightConfiguration, OpenFillsTheAddressesAndTheValueTableFromTheFile) {
  const FolderItem stage = Fixture("stage.cfg");
  responder->files.push_back(stage.Path());
  int refreshes = 0;
  FakeStrips editor;
  editor.opened = [&] {
    ++refreshes;
    // The editor is brought up to date from the store and table already loaded.
    EXPECT_EQ(ConfigStore::GetConfigString("Name3", "---"), "Back Light");
    EXPECT_EQ(SliderValues[2][2], "0");
  };

  GlobalMethods::OpenLightConfiguration(&editor);

  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].kind, platform::Dialogs::FileRequest::Open);
  EXPECT_EQ(responder->fileRequests[0].startFolder, configFolder.Path());
  EXPECT_EQ(responder->fileRequests[0].filter, "ConfigurationFile");

  EXPECT_EQ(ConfigStore::ConfigFile, stage);
  EXPECT_EQ(ConfigStore::GetConfigString("Name1", "---"), "Front Wash");
  EXPECT_EQ(ConfigStore::GetConfigString("Name32", "---"), "---");  // the old entries are gone
  EXPECT_EQ(refreshes, 1);

  // Addresses: as configured, a channel without an entry keeps its own number,
  // a value that is no number gives 0.
  EXPECT_EQ(app.Channel[1], 1);
  EXPECT_EQ(app.Channel[3], 3);
  EXPECT_EQ(app.Channel[5], 17);
  EXPECT_EQ(app.Channel[6], 0);
  EXPECT_EQ(app.Channel[32], 32);
  EXPECT_EQ(app.Channel[0], 99);

  // Channel 1: the four-line device.
  EXPECT_EQ(Entries(1, 1, 4), QStringList({"Previous", "Off", "Half", "Full"}));
  EXPECT_EQ(Entries(2, 1, 4), QStringList({"999", "0", "128", "255"}));
  // Channel 2: "&&" in the configuration finds the file with one "&".
  EXPECT_EQ(Entries(3, 1, 3), QStringList({"Previous", "Off", "On"}));
  EXPECT_EQ(Entries(4, 1, 3), QStringList({"999", "0C", "127C"}));
  // Channel 3: "none" in any letter case is no device; only entry 1 is written.
  EXPECT_EQ(Entries(5, 1, 2), QStringList({"0", "mark"}));
  EXPECT_EQ(Entries(6, 1, 2), QStringList({"0", "mark"}));
  // Channel 4: no device entry at all.
  EXPECT_EQ(Entries(7, 1, 2), QStringList({"0", "mark"}));
  // Channel 5: its device file is missing, so its rows stay as they were.
  EXPECT_EQ(Entries(9, 1, 3), QStringList({"mark", "mark", "mark"}));
  EXPECT_EQ(Entries(10, 1, 3), QStringList({"mark", "mark", "mark"}));
  // Channel 6: a device file of its icon line alone still gives one empty step.
  EXPECT_EQ(Entries(11, 1, 3), QStringList({"Previous", "", "mark"}));
  EXPECT_EQ(Entries(12, 1, 3), QStringList({"999", "", "mark"}));

  EXPECT_EQ(AlertsShown(*responder), QStringList{"Could not open the file Missing Light.dmx. / " + kDamaged});
  // The next start-up still reads the file the preferences chose.
  EXPECT_EQ(PrefsStore::GetPrefString("ConfigFile", ""), startUpPreference);
}

TEST_F(LightConfiguration, ACancelledOpenChangesNothing) {
  responder->files.push_back(std::nullopt);
  bool refreshed = false;
  FakeStrips editor;
  editor.opened = [&] { refreshed = true; };

  GlobalMethods::OpenLightConfiguration(&editor);

  EXPECT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(ConfigStore::ConfigFile, startUpFile);
  EXPECT_EQ(ConfigStore::GetConfigString("Name1", "---"), "Start");
  EXPECT_EQ(app.Channel[1], 99);
  EXPECT_EQ(Entries(1, 1, 3), QStringList({"mark", "mark", "mark"}));
  EXPECT_FALSE(refreshed);
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(LightConfiguration, AFileThatCannotBeReadChangesNothingAndIsNamed) {
  const FolderItem folder = configFolder.Child("Looks Like A File.cfg");
  ASSERT_TRUE(folder.CreateAsFolder());
  const struct {
    FolderItem chosen;
    QString alert;
  } cases[] = {
      {folder, "Could not open the file Looks Like A File.cfg. / " + kDamaged},
      {configFolder.Child("Deleted.cfg"), "Could not open the file Deleted.cfg. / " + kDamaged},
  };
  bool refreshed = false;
  FakeStrips editor;
  editor.opened = [&] { refreshed = true; };
  for (const auto& c : cases) {
    responder->shown.clear();
    responder->files.push_back(c.chosen.Path());

    GlobalMethods::OpenLightConfiguration(&editor);

    EXPECT_EQ(AlertsShown(*responder), QStringList{c.alert});
    EXPECT_EQ(ConfigStore::ConfigFile, startUpFile);
    EXPECT_EQ(ConfigStore::ConfigNames, QStringList{"Name1"});
    EXPECT_EQ(ConfigStore::GetConfigString("Name1", "---"), "Start");
    EXPECT_EQ(app.Channel[1], 99);
    EXPECT_EQ(Entries(1, 1, 3), QStringList({"mark", "mark", "mark"}));
    EXPECT_EQ(Entries(2, 1, 3), QStringList({"mark", "mark", "mark"}));
  }
  EXPECT_FALSE(refreshed);
}

TEST_F(LightConfiguration, ADeviceNameNeverReachesOutsideTheDeviceFolder) {
  // Device files that a name with a path in it would reach.
  const FolderItem devices = FolderItem(QDir(testsupport::TestHome()).filePath("Devices"));
  testsupport::WriteFile("Outside.dmx", "3\rOut\t1\r");
  testsupport::WriteFile("Devices/Sub/Inner.dmx", "3\rIn\t1\r");
  testsupport::WriteFile("Devices/Fine.dmx", "3\rFine\t1\r");
  PrefsStore::SetPrefFolderItem("DeviceFolder", devices);
  const FolderItem file(testsupport::WriteFile("Documents/Configurations/Paths.cfg",
                                               "Device1\r../Outside\rDevice2\rSub/Inner\rDevice3\r" +
                                                   QDir(testsupport::TestHome()).filePath("Outside").toUtf8() +
                                                   "\rDevice4\rFine\r"));
  responder->files.push_back(file.Path());

  GlobalMethods::OpenLightConfiguration();

  EXPECT_EQ(AlertsShown(*responder),
            QStringList({"Could not open the file ../Outside.dmx. / " + kDamaged,
                         "Could not open the file Sub/Inner.dmx. / " + kDamaged,
                         "Could not open the file " + QDir(testsupport::TestHome()).filePath("Outside") + ".dmx. / " +
                             kDamaged}));
  for (int row = 1; row <= 6; ++row) EXPECT_EQ(SliderValues[row][1], "mark") << row;
  EXPECT_EQ(Entries(7, 1, 2), QStringList({"Previous", "Fine"}));
}

// --- Save ---------------------------------------------------------------------------

// The strips of a light-show editor: channel 1 named, channel 2 with a device
// whose menu row shows "&" doubled, channel 5 at address 17.
std::vector<GlobalMethods::LightChannelSettings> Strips() {
  std::vector<GlobalMethods::LightChannelSettings> strips;
  for (int n = 1; n <= 32; ++n) strips.push_back({"---", "None", QString::number(n)});
  strips[0].name = "Front Wash";
  strips[0].deviceRow = "Dimmer";
  strips[1].deviceRow = "Fog && Haze";
  strips[4].addressCaption = "17";
  return strips;
}

TEST_F(LightConfiguration, SaveFromAnEmptyStoreWritesTheStripsInChannelOrder) {
  ConfigStore::ConfigNames.clear();
  ConfigStore::ConfigItems.clear();
  FakeStrips editor;
  editor.strips = Strips();
  responder->files.push_back(configFolder.Child("Rig").Path());

  GlobalMethods::SaveLightConfiguration(&editor);

  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].kind, platform::Dialogs::FileRequest::Save);
  EXPECT_EQ(responder->fileRequests[0].startFolder, configFolder.Path());
  EXPECT_EQ(responder->fileRequests[0].filter, "ConfigurationFile");
  EXPECT_EQ(responder->fileRequests[0].suggestedName, "");

  const FolderItem written = configFolder.Child("Rig.cfg");
  EXPECT_EQ(ConfigStore::ConfigFile, written);
  EXPECT_FALSE(configFolder.Child("Rig").Exists());
  const QByteArray bytes = testsupport::ReadFile(written.Path());
  EXPECT_EQ(bytes, testsupport::ReadFile(Fixture("saved-strips.cfg").Path()));
  EXPECT_EQ(bytes.count('\r'), 192);
  EXPECT_FALSE(bytes.contains('\n'));
  EXPECT_EQ(PrefsStore::GetPrefString("ConfigFile", ""), startUpPreference);
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(LightConfiguration, SaveAfterOpenKeepsTheFileOrderAndTheOtherEntries) {
  FakeStrips editor;
  responder->files.push_back(Fixture("stage.cfg").Path());
  GlobalMethods::OpenLightConfiguration(&editor);
  editor.strips = Strips();
  responder->files.push_back(configFolder.Child("Again.CFG").Path());

  GlobalMethods::SaveLightConfiguration(&editor);

  const QStringList lines =
      QString::fromUtf8(testsupport::ReadFile(configFolder.Child("Again.CFG").Path())).split('\r');
  // The file's entries first, in its order, with the strips' values ...
  const QStringList fileOrder{"Name1",    "Front Wash", "Device1",  "Dimmer", "Channel1", "1",
                              "Device2",  "Fog & Haze", "Channel2", "2",      "name3",    "---",
                              "Device3",  "None",       "Tempo",    "120",    "Channel5", "17",
                              "Device5",  "None",       "Channel6", "6",      "Device6",  "None",
                              "Name1",    "Shadow"};
  EXPECT_EQ(lines.mid(0, 26), fileOrder);
  // ... then the keys it lacked, Name, Device, Channel for each channel.
  EXPECT_EQ(lines.mid(26, 6), QStringList({"Name2", "---", "Channel3", "3", "Name4", "---"}));
  EXPECT_EQ(lines.size(), 192 + 4 + 1);  // two entries more than the 96 keys, and the text after the last CR
  EXPECT_EQ(ConfigStore::ConfigFile, configFolder.Child("Again.CFG"));
}

TEST_F(LightConfiguration, SaveWithoutALightShowEditorWritesTheStoreAsItIs) {
  ConfigStore::SetConfigString("Device1", "Dimmer");
  responder->files.push_back(configFolder.Child("Plain.cfg").Path());

  GlobalMethods::SaveLightConfiguration();

  EXPECT_EQ(testsupport::ReadFile(configFolder.Child("Plain.cfg").Path()),
            QByteArray("Name1\rStart\rDevice1\rDimmer\r"));
  EXPECT_EQ(ConfigStore::ConfigFile, configFolder.Child("Plain.cfg"));
  EXPECT_EQ(PrefsStore::GetPrefString("ConfigFile", ""), startUpPreference);
}

TEST_F(LightConfiguration, ACancelledSaveWritesNothing) {
  FakeStrips editor;
  editor.strips = Strips();
  responder->files.push_back(std::nullopt);

  GlobalMethods::SaveLightConfiguration(&editor);

  EXPECT_EQ(ConfigStore::ConfigFile, startUpFile);
  EXPECT_EQ(ConfigStore::ConfigNames, QStringList{"Name1"});
  EXPECT_EQ(configFolder.Count(), 1);  // Start.cfg alone
}

// A save that cannot be written is reported once, with the system's reason,
// about the file that was to be written.
TEST_F(LightConfiguration, AFailedSaveIsReportedWithTheReason) {
  responder->files.push_back(QDir(testsupport::TestHome()).filePath("No Such Folder/Rig"));
  GlobalMethods::SaveLightConfiguration();
  const QStringList alerts = AlertsShown(*responder);
  ASSERT_EQ(alerts.size(), 1) << alerts.join(" | ").toStdString();
  EXPECT_TRUE(alerts[0].startsWith("Could not save the light configuration file Rig.cfg. / A disk error has occurred.\n"))
      << alerts[0].toStdString();
  EXPECT_FALSE(FolderItem(QDir(testsupport::TestHome()).filePath("No Such Folder")).Exists());
}

}  // namespace
