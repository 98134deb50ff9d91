// Device files as the device editor writes and reads them, and the value
// list it builds for a device type.
#include <gtest/gtest.h>

#include <QDir>

#include "lighting/DeviceFile.h"
#include "lighting/DeviceTypes.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;
using namespace DeviceTypes;

namespace {

QByteArray Fixture(const char* name) {
  return testsupport::ReadFile(testsupport::TestFixture(QStringLiteral("lighting/devices/") + name));
}

EditorDevice OpenFixture(const char* name, const TempArray& before = {}) {
  const std::optional<DeviceFile::Content> content =
      DeviceFile::ReadDeviceFile(FolderItem(testsupport::TestFixture(QStringLiteral("lighting/devices/") + name)));
  EXPECT_TRUE(content.has_value()) << name;
  return ReadForEditor(content.value_or(DeviceFile::Content{}), before);
}

// The value list of a type with descriptions on some rows.
std::vector<ValueRow> Rows(int type, const std::vector<std::pair<int, QString>>& described) {
  TempArray descriptions;
  for (const auto& [value, text] : described) descriptions[static_cast<size_t>(value)] = text;
  return BuildValueList(type, descriptions).rows;
}

QString Written(const QString& name) { return QDir(testsupport::TestHome()).filePath(name); }

// --- value list ------------------------------------------------------------

TEST(DeviceValueList, EachTypeHasItsRangeHeadingAndLetter) {
  const struct {
    int type;
    int rows;
    const char* heading;
    const char* suffix;
  } cases[] = {
      {0, 256, "DMX Value", ""}, {1, 128, "Velocity", "N"}, {2, 128, "Amount", "A"},
      {3, 128, "Ctl Value", "C"}, {4, 128, "Prog No", "P"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const ValueList list = BuildValueList(c.type, TempArray{});
    EXPECT_EQ(list.headings, (QStringList{c.heading, "Description"}));
    ASSERT_EQ(list.rows.size(), static_cast<size_t>(c.rows));
    for (int r = 0; r < c.rows; ++r) EXPECT_EQ(list.rows[static_cast<size_t>(r)].value, QString::number(r));
    EXPECT_EQ(list.valueSuffix, c.suffix);
  }
}

TEST(DeviceValueList, ATypeChangeShowsTheLoadedDescriptionsAndNothingTyped) {
  // A new device: DMX512 -> MIDI Note -> DMX512 leaves every row empty.
  TempArray none;
  for (int type : {0, 1, 0})
    for (const ValueRow& row : BuildValueList(type, none).rows) EXPECT_TRUE(row.description.isEmpty()) << type;

  // Loaded descriptions stand in the rows of their values; those past a MIDI
  // type's range wait in TempArray and come back with DMX512.
  TempArray loaded;
  loaded[0] = "Off";
  loaded[127] = "Top";
  loaded[200] = "High";
  const ValueList midi = BuildValueList(3, loaded);
  EXPECT_EQ(midi.rows[0].description, "Off");
  EXPECT_EQ(midi.rows[127].description, "Top");
  const ValueList dmx = BuildValueList(0, loaded);
  EXPECT_EQ(dmx.rows[200].description, "High");
  EXPECT_EQ(dmx.rows[127].description, "Top");
  EXPECT_EQ(dmx.rows[201].description, "");
}

// --- writing -----------------------------------------------------------------

TEST(DeviceFileWriter, WritesTheIconThenEveryDescribedRowWithCarriageReturns) {
  const struct {
    const char* name;
    int icon;
    std::vector<ValueRow> rows;
    QString suffix;
    QByteArray expected;
  } cases[] = {
      // The format's own example.
      {"ctl", 10, Rows(3, {{0, "Off"}, {64, "Half"}}), "C", Fixture("midi-ctl-off-half.dmx")},
      {"dmx", 3, Rows(0, {{0, "Closed"}, {128, "Half"}, {255, "Open"}}), "", Fixture("dmx-three-rows.dmx")},
      // Rows dragged out of order are written in the order they stand.
      {"reordered", 7, {{"200", "High"}, {"3", ""}, {"5", "Low"}, {"100", "Mid"}}, "", Fixture("reordered.dmx")},
      {"note", 0, Rows(1, {{127, "Full"}}), "N", "0\rFull\t127N\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FolderItem file(Written(QString::fromLatin1(c.name) + ".dmx"));
    ASSERT_EQ(WriteDeviceFile(file, c.icon, c.rows, c.suffix), platform::SaveOutcome::Written());
    EXPECT_EQ(testsupport::ReadFile(file.Path()), c.expected);
  }
}

// With nothing described the file would be its icon line alone: no value to
// send and no letter to tell a MIDI device from a DMX one, so a strip given
// it would send DMX frames to a MIDI note device's address. It is refused,
// whatever the type, and a file already there is left as it was.
TEST(DeviceFileWriter, ADeviceWithNothingDescribedIsRefusedAndNothingWritten) {
  const struct {
    const char* name;
    int type;
    QString suffix;
  } cases[] = {{"dmx", 0, ""}, {"note", 1, "N"}, {"prg", 4, "P"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ValueRow> rows = Rows(c.type, {});
    ASSERT_TRUE(SaveRefusal(rows).has_value());
    const FolderItem file(Written(QString::fromLatin1(c.name) + ".dmx"));
    const platform::SaveOutcome outcome = WriteDeviceFile(file, 12, rows, c.suffix);
    EXPECT_TRUE(outcome.IsRefused());
    EXPECT_EQ(outcome.reason, *SaveRefusal(rows));
    EXPECT_FALSE(file.Exists());

    const QString old = testsupport::WriteFile(QStringLiteral("Devices/%1.dmx").arg(c.name), "5\rOld\t1N\r");
    EXPECT_TRUE(WriteDeviceFile(FolderItem(old), 12, rows, c.suffix).IsRefused());
    EXPECT_EQ(testsupport::ReadFile(old), QByteArray("5\rOld\t1N\r"));
  }
  // One description is enough.
  EXPECT_FALSE(SaveRefusal(Rows(1, {{127, "Full"}})).has_value());
}

TEST(DeviceFileWriter, AFailedWriteLeavesTheOldFile) {
  const QString path = testsupport::WriteFile("Devices/Spot.dmx", "5\rOld\t1\r");
  {
    // Room for the first bytes only: the write fails half way.
    testsupport::FileSizeLimit limit(4);
    std::vector<ValueRow> rows = Rows(0, {});
    for (ValueRow& row : rows) row.description = QStringLiteral("a long description for every value");
    EXPECT_TRUE(WriteDeviceFile(FolderItem(path), 1, rows, QString()).IsFailed());
  }
  EXPECT_EQ(testsupport::ReadFile(path), QByteArray("5\rOld\t1\r"));
  // A folder that is not there: nothing is written.
  const platform::SaveOutcome missing =
      WriteDeviceFile(FolderItem(Written("Missing/Spot.dmx")), 1, Rows(0, {{1, "x"}}), QString());
  EXPECT_EQ(missing.kind, platform::SaveOutcome::Kind::Failed);
  EXPECT_FALSE(missing.reason.isEmpty());
}

TEST(DeviceFileWriter, WhatIsWrittenReadsBackTheSame) {
  const struct {
    int type;
    int icon;
    std::vector<std::pair<int, QString>> described;
  } cases[] = {
      {0, 33, {{0, "Closed"}, {128, "Half"}, {255, "Open"}}},
      {2, 17, {{5, "Soft"}, {127, "Hard"}}},
      {4, 0, {{0, "Program one"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const FolderItem file(Written("roundtrip.dmx"));
    ASSERT_TRUE(
        WriteDeviceFile(file, c.icon, Rows(c.type, c.described), Types()[static_cast<size_t>(c.type)].letter).IsWritten());
    const EditorDevice read = ReadForEditor(*DeviceFile::ReadDeviceFile(file), TempArray{});
    EXPECT_FALSE(read.damaged);
    EXPECT_EQ(read.icon, c.icon);
    EXPECT_EQ(read.type, c.type);
    TempArray expected;
    for (const auto& [value, text] : c.described) expected[static_cast<size_t>(value)] = text;
    EXPECT_EQ(read.descriptions, expected);
  }
}

// --- reading into the editor -------------------------------------------------------

TEST(DeviceFileEditorReader, GoodShortAndDamagedFiles) {
  const struct {
    const char* file;
    bool damaged;
    std::optional<int> icon;
    int type;
    std::vector<std::pair<int, const char*>> descriptions;  // the entries that are set
  } cases[] = {
      {"midi-ctl-off-half.dmx", false, 10, 3, {{0, "Off"}, {64, "Half"}}},
      {"dmx-three-rows.dmx", false, 3, 0, {{0, "Closed"}, {128, "Half"}, {255, "Open"}}},
      // Lines out of value order: each description lands on its own value.
      {"reordered.dmx", false, 7, 0, {{5, "Low"}, {100, "Mid"}, {200, "High"}}},
      {"icon-only.dmx", false, 12, 0, {}},
      {"no-line-end.dmx", false, 5, 0, {}},
      // No number on line 1 chooses icon 0.
      {"no-icon-number.dmx", false, 0, 0, {{7, "Dim"}}},
      {"lowercase-letters.dmx", false, 4, 1, {{0, "Off"}, {1, "On"}}},
      {"mixed-line-ends.dmx", false, 6, 4, {{0, "Stop"}, {1, "Go"}}},
      // Damaged: reading stops at the bad line, what came before is kept.
      {"icon-34.dmx", true, std::nullopt, 0, {}},
      {"value-256.dmx", true, 2, 0, {{1, "Low"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const EditorDevice device = OpenFixture(c.file);
    EXPECT_EQ(device.damaged, c.damaged);
    EXPECT_EQ(device.icon, c.icon);
    if (!c.damaged) {
      EXPECT_EQ(device.type, c.type);
    }
    TempArray expected;
    for (const auto& [value, text] : c.descriptions) expected[static_cast<size_t>(value)] = text;
    EXPECT_EQ(device.descriptions, expected);
  }
}

TEST(DeviceFileEditorReader, NumbersOutsideTheTablesAreDamageNeverAnIndex) {
  const struct {
    QByteArray content;
    bool damaged;
  } cases[] = {
      {"-1\rA\t0\r", true},          {"33\rA\t255\r", false},      {"0\rA\t-1\r", true},
      {"0\rA\t256N\r", true},        {"0\rA\t99999999999\r", true}, {"2147483648\r", true},
      {"0\rA\t255.9\r", false},      // the fraction is dropped
      {"0\rNo tab here\r", false},   // no value field: value 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.toStdString());
    const FolderItem file(testsupport::WriteFile("odd.dmx", c.content));
    EXPECT_EQ(ReadForEditor(*DeviceFile::ReadDeviceFile(file), TempArray{}).damaged, c.damaged);
  }
}

TEST(DeviceFileEditorReader, KeepsWhatTheEditorHeldForValuesTheFileDoesNotName) {
  TempArray before;
  before[3] = "Earlier";
  before[0] = "Replaced";
  const EditorDevice device = OpenFixture("midi-ctl-off-half.dmx", before);
  EXPECT_EQ(device.descriptions[3], "Earlier");
  EXPECT_EQ(device.descriptions[0], "Off");
}

}  // namespace
