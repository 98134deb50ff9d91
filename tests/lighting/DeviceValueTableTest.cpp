// The channel value table and its fillers, and finding devices in the device folder.
#include <gtest/gtest.h>

#include <QDir>

#include "app/PrefsStore.h"
#include "lighting/ConfigStore.h"
#include "lighting/DeviceFile.h"
#include "lighting/DeviceValueTable.h"
#include "platform/FolderItem.h"
#include "platform/ModuleState.h"
#include "tests/support/TestSupport.h"

using DeviceFile::Content;
using DeviceFile::Line;
using platform::FolderItem;
using SliderValueHolder::SliderValues;

namespace {

// Both ends are included, so entries 1 to 3 give three texts. The indexes are used as given: row
// must stay within 0 to 64 and last must not pass 512.
QStringList Entries(int row, int first, int last) {
  QStringList texts;
  for (int e = first; e <= last; ++e) texts << SliderValues[row][e];
  return texts;
}

// QHash has no fixed order, so the pairs are sorted before they are compared. The order is that of
// text, not of numbers: "128=2" comes before "20=1", and the pair of an empty key, "=1", comes
// after those starting with a digit because '=' sorts behind '9'.
QStringList SortedSteps(const QHash<QString, int>& steps) {
  QStringList pairs;
  for (auto it = steps.begin(); it != steps.end(); ++it) pairs << it.key() + "=" + QString::number(it.value());
  pairs.sort();
  return pairs;
}

TEST(DeviceValueTable, TheTableHasRows0To64OfEntries0To512) {
  // Row 0 plus two rows for each of 32 channels makes 65. Channel n owns rows 2n - 1 and 2n, so
  // channel 1 has rows 1 and 2 and channel 32 has rows 63 and 64.
  ASSERT_EQ(SliderValues.size(), 65u);
  for (const auto& row : SliderValues) {
    ASSERT_EQ(row.size(), 513u);
    for (const QString& text : row) ASSERT_TRUE(text.isEmpty());
  }
}

TEST(DeviceValueTable, ADeviceFillsItsChannelsTwoRows) {
  const struct {
    const char* what;
    Content device;
    int icon;
    int maximum;
    QStringList labels, values;  // entries 1 .. maximum + 1
    QStringList steps;
  } cases[] = {
      {"three values",
       {3, {{"Off", "0"}, {"Half", "128"}, {"Full", "255"}}},
       3,
       3,
       {"Previous", "Off", "Half", "Full"},
       {"999", "0", "128", "255"},
       {"0=1", "128=2", "255=3", "999=0"}},
      {"the icon line alone", {7, {{"", ""}}}, 7, 1, {"Previous", ""}, {"999", ""}, {"999=0", "=1"}},
      {"a value on two lines maps to the later",
       {0, {{"Low", "10"}, {"Mid", "20"}, {"Low again", "10"}}},
       0,
       3,
       {"Previous", "Low", "Mid", "Low again"},
       {"999", "10", "20", "10"},
       {"10=3", "20=2", "999=0"}},
      {"letters stay with the values",
       {10, {{"Off", "0C"}, {"Half", "64C"}}},
       10,
       2,
       {"Previous", "Off", "Half"},
       {"999", "0C", "64C"},
       {"0C=1", "64C=2", "999=0"}},
      {"the last icon", {33, {{"On", "255"}}}, 33, 1, {"Previous", "On"}, {"999", "255"}, {"255=1", "999=0"}},
      {"an icon past the table", {34, {{"On", "255"}}}, -1, 1, {"Previous", "On"}, {"999", "255"}, {"255=1", "999=0"}},
      {"a negative icon", {-1, {{"On", "255"}}}, -1, 1, {"Previous", "On"}, {"999", "255"}, {"255=1", "999=0"}},
  };
  for (const auto& c : cases) {
    // A shorter device does not clear what a longer one left behind, so the table is reset before
    // each case; otherwise the check that the entry after the last is empty would see old text.
    platform::ResetAllModules();
    const std::optional<SliderValueHolder::ChannelSetup> setup = SliderValueHolder::LoadDevice(5, c.device);
    ASSERT_TRUE(setup) << c.what;
    // Icons 0 to 33 pass through, and a number on either side of that range becomes -1 while the
    // rest of the device still loads.
    EXPECT_EQ(setup->icon, c.icon) << c.what;
    // The maximum is the number of device lines. Entry 1 is taken by "Previous" with "999", so
    // line k stands in entry k + 1 and the last filled entry is maximum + 1.
    EXPECT_EQ(setup->maximum, c.maximum) << c.what;
    // A step is the entry number less one: "999" in entry 1 is step 0, and "128" on the second
    // line, in entry 3, is step 2. When a value occurs twice the later line overwrites the step,
    // hence "10=3".
    EXPECT_EQ(SortedSteps(setup->steps), c.steps) << c.what;
    // Channel 5 owns rows 9 (labels) and 10 (value strings).
    EXPECT_EQ(Entries(9, 1, c.maximum + 1), c.labels) << c.what;
    EXPECT_EQ(Entries(10, 1, c.maximum + 1), c.values) << c.what;
    EXPECT_EQ(SliderValues[9][c.maximum + 2], "") << c.what;
    EXPECT_EQ(SliderValues[9][0], "") << c.what;
    // Row 8 is the value row of channel 4 and row 11 the label row of channel 6, the direct
    // neighbours that a wrong row calculation would hit first.
    for (int row : {0, 8, 11}) EXPECT_EQ(Entries(row, 0, 4), QStringList(5, QString())) << c.what << " row " << row;
  }
}

TEST(DeviceValueTable, LinesPastTheTablesEndAreIgnored) {
  Content device{2, {}};
  // More lines than a row can take. Entry 1 is reserved, which leaves entries 2 to 512 for the
  // first 511 lines.
  for (int i = 1; i <= 600; ++i) device.lines.push_back(Line{QString("L%1").arg(i), QString::number(i)});
  // Row 64 is channel 32's own value row, so loading the device replaces this text with "999".
  SliderValues[64][1] = "untouched";

  // Channel 32 has the last two rows of the table, so writing too far would leave the table
  // altogether and not just spill into another channel.
  const auto setup = SliderValueHolder::LoadDevice(32, device);

  ASSERT_TRUE(setup);
  EXPECT_EQ(setup->maximum, 511);
  EXPECT_EQ(setup->steps.size(), 512);  // "999" and the 511 values
  EXPECT_FALSE(setup->steps.contains("512"));
  EXPECT_EQ(SliderValues[63][512], "L511");
  EXPECT_EQ(SliderValues[64][512], "511");
  EXPECT_EQ(SliderValues[64][1], "999");
  ASSERT_EQ(SliderValues.size(), 65u);
  for (const auto& row : SliderValues) ASSERT_EQ(row.size(), 513u);
}

TEST(DeviceValueTable, ChannelsOutsideTheTableAreRefused) {
  // A copy of the whole table, so that a refused call that still wrote somewhere is noticed.
  const SliderValueHolder::ValueTable before = SliderValues;
  const Content device{3, {{"Off", "0"}}};
  // By the row rule, channel 0 would need row -1 and channel 33 rows 65 and 66. 64 is a valid row
  // number but not a valid channel.
  for (int channel : {-1, 0, 33, 64, 512}) {
    EXPECT_FALSE(SliderValueHolder::LoadDevice(channel, device)) << channel;
    EXPECT_FALSE(SliderValueHolder::SetNoDevice(channel)) << channel;
  }
  EXPECT_TRUE(SliderValues == before);
  // The lowest and highest channels are accepted, which fixes the range at 1 to 32.
  EXPECT_TRUE(SliderValueHolder::LoadDevice(1, device));
  EXPECT_TRUE(SliderValueHolder::SetNoDevice(32));
}

TEST(DeviceValueTable, NoDeviceWritesEntryOneOnly) {
  // Fills entries 1 to 3 of rows 3 and 4, so there is something for SetNoDevice to leave in place.
  ASSERT_TRUE(SliderValueHolder::LoadDevice(2, Content{3, {{"Off", "0"}, {"On", "255"}}}));

  const auto setup = SliderValueHolder::SetNoDevice(2);

  ASSERT_TRUE(setup);
  EXPECT_EQ(setup->icon, -1);
  EXPECT_EQ(setup->maximum, 1);
  // The former steps for "0", "255" and "999" are gone; the one value known now is "0", at step 0.
  EXPECT_EQ(SortedSteps(setup->steps), QStringList{"0=0"});
  // What an earlier device left above entry 1 is never reached again.
  EXPECT_EQ(Entries(3, 1, 3), QStringList({"0", "Off", "On"}));
  // Entry 1 changed from "999" to "0", while the device's own "0" and "255" remain in entries 2
  // and 3.
  EXPECT_EQ(Entries(4, 1, 3), QStringList({"0", "0", "255"}));
}

TEST(DeviceValueTable, AFullSetUpStartsWithEntryOneOfEveryChannelRow) {
  for (int row = 0; row <= 64; ++row) SliderValues[row][1] = SliderValues[row][2] = "old";
  SliderValueHolder::ResetRestEntries(32);
  // Row 0 belongs to no channel, so the reset starts at row 1.
  EXPECT_EQ(SliderValues[0][1], "old");
  for (int row = 1; row <= 64; ++row) {
    EXPECT_EQ(SliderValues[row][1], "0") << row;
    EXPECT_EQ(SliderValues[row][2], "old") << row;
  }

  // Fewer channels reset fewer rows; more than the table holds stop at its end.
  SliderValues[3][1] = SliderValues[4][1] = SliderValues[5][1] = "old";
  // Two channels cover rows 1 to 4, so row 5, the label row of channel 3, keeps its text.
  SliderValueHolder::ResetRestEntries(2);
  EXPECT_EQ(Entries(3, 1, 1) + Entries(4, 1, 1) + Entries(5, 1, 1), QStringList({"0", "0", "old"}));
  // Taken literally, 512 channels would reach row 1024; the reset stops at row 64 instead.
  SliderValueHolder::ResetRestEntries(512);
  EXPECT_EQ(SliderValues[5][1], "0");
  ASSERT_EQ(SliderValues.size(), 65u);
}

// What a channel's device makes of its values on the way out: the letter of
// its first line with a value, as written, or nothing at all from a device
// without values; each filler sets it, the reset clears it.
TEST(DeviceValueTable, EachFillerSetsTheOutputOfTheChannelsDevice) {
  const struct {
    const char* what;
    std::vector<Line> lines;
    QChar letter;
    bool noValues;
  } cases[] = {
      {"DMX", {{"Off", "0"}, {"Full", "255"}}, QChar(), false},
      {"note-on", {{"Off", "0N"}, {"On", "127N"}}, QLatin1Char('N'), false},
      {"pressure", {{"On", "64A"}}, QLatin1Char('A'), false},
      {"control change in lower case", {{"On", "127c"}}, QLatin1Char('c'), false},
      {"program change", {{"One", "1P"}}, QLatin1Char('P'), false},
      {"a line without a value before the first value", {{"Label only", ""}, {"On", "127N"}}, QLatin1Char('N'), false},
      // A file of its icon line alone reads as one empty line.
      {"a device saved with no value", {{"", ""}}, QChar(), true},
      {"lines without values only", {{"Label only", ""}, {"Another", ""}}, QChar(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The same channel is loaded again in each pass without a reset, so a letter or flag left from
    // the device before would show up here.
    ASSERT_TRUE(SliderValueHolder::LoadDevice(5, Content{1, c.lines}));
    const SliderValueHolder::DeviceOutput output = SliderValueHolder::ChannelDeviceOutput(5);
    EXPECT_TRUE(output.device);
    EXPECT_EQ(output.letter, c.letter);
    // A DMX device and a device without values both have a null letter; noValues is what tells
    // them apart.
    EXPECT_EQ(output.noValues, c.noValues);
  }
  // Channel 4 was never loaded, so filling channel 5 has not marked its neighbour.
  EXPECT_FALSE(SliderValueHolder::ChannelDeviceOutput(4).device);

  // No device, and a full set-up's start, leave the channel's values to say.
  ASSERT_TRUE(SliderValueHolder::SetNoDevice(5));
  EXPECT_FALSE(SliderValueHolder::ChannelDeviceOutput(5).device);
  ASSERT_TRUE(SliderValueHolder::LoadDevice(5, Content{1, {{"On", "127N"}}}));
  ASSERT_TRUE(SliderValueHolder::LoadDevice(6, Content{1, {{"On", "127N"}}}));
  // The count includes channel 5 and stops before channel 6, which therefore keeps its device.
  SliderValueHolder::ResetRestEntries(5);
  EXPECT_FALSE(SliderValueHolder::ChannelDeviceOutput(5).device);
  EXPECT_TRUE(SliderValueHolder::ChannelDeviceOutput(6).device);
  // Channels outside the table can be asked about and are answered as having no device.
  for (const int outside : {0, 33, -1}) EXPECT_FALSE(SliderValueHolder::ChannelDeviceOutput(outside).device);
}

// --- The device folder ------------------------------------------------------------

class DeviceFolder : public ::testing::Test {
 protected:
  // Runs before every test of this fixture. DeviceFileOf finds the folder through the preference,
  // so both are set up here, and a failed assertion keeps the test body from running.
  void SetUp() override {
    folder = FolderItem(QDir(testsupport::TestHome()).filePath("Devices"));
    ASSERT_TRUE(folder.CreateAsFolder());
    PrefsStore::SetPrefFolderItem("DeviceFolder", folder);
  }
  FolderItem folder;
};

TEST_F(DeviceFolder, ADeviceNameIsOneFileNameInsideTheFolder) {
  // This file really exists, so the null item for "Sub/Inner" comes from the slash in the name and
  // not from a missing file.
  testsupport::WriteFile("Devices/Sub/Inner.dmx", "0\r");
  const struct {
    QString name;
    FolderItem file;
  } cases[] = {
      {"Dimmer", folder.Child("Dimmer.dmx")},
      {"Fog && Haze", folder.Child("Fog & Haze.dmx")},
      {"Fog & Haze", folder.Child("Fog & Haze.dmx")},
      {"..", folder.Child("...dmx")},
      {"../Outside", FolderItem()},
      {"Sub/Inner", FolderItem()},
      {"/etc/passwd", FolderItem()},
      {QString("a") + QChar(0) + "b", FolderItem()},
  };
  for (const auto& c : cases) {
    // No Dimmer.dmx has been written, yet its item is expected: the function builds the path and
    // leaves the question of existence to its caller. A doubled ampersand becomes a single one,
    // and a single one stays.
    const FolderItem file = DeviceValueTable::DeviceFileOf(c.name);
    EXPECT_EQ(file, c.file) << c.name.toStdString();
    if (!file.IsNull()) {
      EXPECT_EQ(file.Parent(), folder) << c.name.toStdString();
    }
  }
}

TEST_F(DeviceFolder, WithoutAUsableDeviceFolderNoDeviceFileIsFound) {
  // Two ways to have no usable folder: first no preference at all, then one that names an ordinary
  // file.
  PrefsStore::DeletePref("DeviceFolder");
  EXPECT_TRUE(DeviceValueTable::DeviceFileOf("Dimmer").IsNull());
  PrefsStore::SetPrefFolderItem("DeviceFolder", FolderItem(testsupport::WriteFile("NotAFolder", "")));
  EXPECT_TRUE(DeviceValueTable::DeviceFileOf("Dimmer").IsNull());
}

TEST_F(DeviceFolder, TheMenuListsTheDeviceFilesInFolderOrder) {
  // Written out of alphabetical order and with mixed extensions, so the result shows the sorting,
  // the extension check that ignores case, and the removal of other kinds of file.
  for (const char* name : {"Zeta.dmx", "B&W.dmx", "notes.txt", "Alpha.DMX", "Gobo Wheel.dmx", "Dimmer.scn"})
    testsupport::WriteFile(QString("Devices/") + name, "0\r");
  // A folder is left out even when its name ends like a device file.
  ASSERT_TRUE(folder.Child("Folder.dmx").CreateAsFolder());

  // "None" always takes row 0. The extension is cut off and an ampersand is doubled, since a
  // single one in menu text would mark a shortcut letter.
  EXPECT_EQ(DeviceValueTable::DeviceMenuRows(), QStringList({"None", "Alpha", "B&&W", "Gobo Wheel", "Zeta"}));
}

TEST_F(DeviceFolder, TheConfigurationSelectsAMenuRow) {
  const QStringList rows{"None", "Alpha", "B&&W", "Zeta"};
  // The stored name has its ampersand doubled and is then compared ignoring case, so "b&w" finds
  // "B&&W" in row 2.
  ConfigStore::SetConfigString("Device1", "b&w");
  ConfigStore::SetConfigString("Device2", "ZETA");
  ConfigStore::SetConfigString("Device3", "Gone");
  ConfigStore::SetConfigString("Device4", "NONE");
  ConfigStore::SetConfigString("Device6", "B&&W");  // doubled once more: no row shows that
  const struct {
    int channel;
    int row;
  } cases[] = {{1, 2}, {2, 3}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
  // A name without a row and a channel without an entry, such as channel 5, both give row 0, the
  // same as choosing "None".
  for (const auto& c : cases) EXPECT_EQ(DeviceValueTable::ConfiguredDeviceRow(rows, c.channel), c.row) << c.channel;
}

}  // namespace
