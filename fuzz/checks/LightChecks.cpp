// Promises of the light file readers: light-show files, scene files, chase
// files and device files never give the show a value outside its tables,
// and what they read is written back and read again unchanged.
#include <QFile>

#include "fuzz/FuzzChecks.h"
#include "lighting/ChaseFile.h"
#include "lighting/ConfigStore.h"
#include "lighting/DeviceFile.h"
#include "lighting/DeviceTypes.h"
#include "lighting/LightEventRow.h"
#include "lighting/LightShowFile.h"
#include "lighting/SceneFile.h"
#include "platform/FolderItem.h"

namespace fuzzchecks {

// Tests each row's ranges while collecting its memory text, then writes the collected texts and
// compares the rows cell by cell.
QString CheckLightShowFile(const uint8_t* data, size_t size) {
  const platform::FolderItem file(WriteScratchFile(QStringLiteral(".lsh"), data, size));
  std::bitset<LightEventRow::Channels> disabled;
  // Two channels are disabled so that this path of the reader runs too. Both readings must get the
  // same set, or the rows could differ for that reason alone.
  disabled.set(0).set(20);
  const auto rows = LightShowFile::Read(file, disabled);
  if (!rows) return {};  // an unreadable file is refused, which is allowed
  QStringList memory;
  bool commaInAField = false;
  for (const LightEventRow& row : *rows) {
    // Comes first, so a row of the wrong size is reported as such before its speeds and colour are
    // asked for.
    if (row.Cells().size() != LightEventRow::ReadFieldCount) return QStringLiteral("a row without its 68 fields");
    for (int c = 0; c < LightEventRow::Channels; ++c) {
      const qint32 speed = row.Speed(c);
      if (speed < 0 || speed > LightEventRow::MaxFadeSpeed) return QStringLiteral("a fade speed outside 0-20");
    }
    const qint32 color = row.Color();
    if (color < 0 || color > LightEventRow::MaxColorIndex) return QStringLiteral("a marker colour outside 0-15");
    // Once set, the flag stays set: one comma in one row skips the round trip for the whole file.
    // The loop still runs on, so the range checks cover each row.
    for (const QString& field : row.Cells()) commaInAField = commaInAField || field.contains(QLatin1Char(','));
    memory << row.MemoryText();
  }
  // A field with a comma cannot keep its place in memory form; other rows
  // are written as version 6 and come back as they were.
  if (commaInAField) return {};
  const platform::FolderItem copy(WriteScratchFile(QStringLiteral("-copy.lsh"), nullptr, 0));
  if (!LightShowFile::Write(copy, memory)) return QStringLiteral("the light show could not be written");
  const auto again = LightShowFile::Read(copy, disabled);
  // Equal row counts are settled here so that the loop below can index both lists with one i.
  if (!again || again->size() != rows->size()) return QStringLiteral("the written light show reads back otherwise");
  for (size_t i = 0; i < rows->size(); ++i) {
    if ((*again)[i].Cells() != (*rows)[i].Cells()) return QStringLiteral("a row differs after writing and reading");
  }
  return {};
}

// The scene read first is the reference: its values are checked against the limits, then it is
// written and the second reading is compared with it. A refused file passes, since arbitrary bytes
// need not be a scene.
QString CheckSceneFile(const uint8_t* data, size_t size) {
  const platform::FolderItem file(WriteScratchFile(QStringLiteral(".scn"), data, size));
  const auto scene = SceneFile::Read(file);
  if (!scene) return {};
  // The count also bounds the last loop of this check, which uses it to index Values, so it must
  // be known to be in range before that.
  if (scene->Channels < 1 || scene->Channels > SceneFile::Channels) return QStringLiteral("a channel count outside 1-32");
  // What a scene holds keeps its place in a light show or a chase.
  for (const QString& value : scene->Content.Values) {
    // Runs over all the values held, not just the first scene->Channels of them, because the whole
    // content is what gets written.
    if (!LightEventRow::IsValueText(value)) return QStringLiteral("a scene value that is no channel value");
  }
  // Asked before the write, so a scene that breaks the writer's own condition is told apart from a
  // write that failed.
  if (!SceneFile::IsWritable(scene->Content)) return QStringLiteral("a scene read that could not be written");
  for (qint32 fade : scene->Content.FadeTimes) {
    if (fade < 0 || fade > LightEventRow::MaxFadeSpeed) return QStringLiteral("a fade time outside 0-20");
  }
  if (scene->Content.Color < 0 || scene->Content.Color > LightEventRow::MaxColorIndex) {
    return QStringLiteral("a marker colour outside 0-15");
  }
  const platform::FolderItem copy(WriteScratchFile(QStringLiteral("-copy.scn"), nullptr, 0));
  if (!SceneFile::Write(copy, scene->Content)) return QStringLiteral("the scene could not be written");
  const auto again = SceneFile::Read(copy);
  // The written file has the full 32 channels even when the scene read had fewer, so the count is
  // compared with the constant and not with scene->Channels.
  if (!again || again->Channels != SceneFile::Channels) return QStringLiteral("a written scene is not a 32-channel file");
  // Fades and colour are compared whole, whatever the channel count of the input.
  if (again->Content.FadeTimes != scene->Content.FadeTimes || again->Content.Color != scene->Content.Color) {
    return QStringLiteral("a scene's fades or colour differ after writing");
  }
  // Compares just the channels the input had. A scene read with 24 channels comes back with 32,
  // and values 0 to 23 must match.
  for (int c = 0; c < scene->Channels; ++c) {
    // A value line holds no line break, so it comes back as it was read.
    if (again->Content.Values[size_t(c)] != scene->Content.Values[size_t(c)]) {
      return QStringLiteral("a scene value differs after writing");
    }
  }
  return {};
}

// Load sorts the input into outcomes, and each has its own rule: failing to open is broken because
// the file was just written, a refusal must come empty-handed, and a reading must hold well-formed
// steps.
QString CheckChaseFile(const uint8_t* data, size_t size) {
  const platform::FolderItem file(WriteScratchFile(QStringLiteral(".lcs"), data, size));
  const ChaseFile::Reading reading = ChaseFile::Load(file);
  if (reading.outcome == platform::FileReading::CannotOpen) return QStringLiteral("an existing chase file was not opened");
  if (reading.outcome == platform::FileReading::NotOfItsKind) {
    // A caller that looks at the steps without the outcome must find nothing in a refused file,
    // neither steps nor names.
    if (!reading.steps.empty() || !reading.refusedNames.isEmpty()) return QStringLiteral("a refused chase gave steps");
    return {};
  }
  for (const ChaseFile::Step& step : reading.steps) {
    // The size is settled before the cells are indexed. The loops below run up to the last cell,
    // StepCells - 1.
    if (step.size() != ChaseFile::StepCells) return QStringLiteral("a step without its 66 cells");
    if (!IsUsableEventName(step[ChaseFile::NameCell])) return QStringLiteral("a step name that splits a light event");
    for (int c = 0; c < LightEventRow::Channels; ++c) {
      if (!LightEventRow::IsValueText(step[ChaseFile::FirstValueCell + c])) return QStringLiteral("a step value that is no channel value");
    }
    // The loop runs to the end of the step, so it takes in the cells after the fade times as well,
    // the colour among them.
    for (int c = ChaseFile::FirstSpeedCell; c < ChaseFile::StepCells; ++c) {
      if (!LightEventRow::IsWholeText(step[c])) return QStringLiteral("a fade time or colour that is no whole number");
    }
  }
  for (const QString& name : reading.refusedNames) {
    // The reverse of the name test above: kept steps have usable names and refused ones do not, so
    // no step is dropped without cause.
    if (IsUsableEventName(name)) return QStringLiteral("a usable step name was left out");
  }
  // The text is asked for only when something was left out. Names refused for odd characters still
  // have to be shown in a form that prints.
  if (!reading.refusedNames.isEmpty()) {
    for (const QChar c : ChaseFile::LeftOutText(reading.refusedNames)) {
      if (!c.isPrint()) return QStringLiteral("the steps left out are named with a character that does not print");
    }
  }
  // Saved and read again, the chase has the same steps.
  const platform::FolderItem copy(WriteScratchFile(QStringLiteral("-copy.lcs"), nullptr, 0));
  // Only the kept steps are written. With four kept and one refused, the second reading must give
  // those four and refuse none.
  if (!ChaseFile::Write(copy, reading.steps)) return QStringLiteral("the chase could not be written");
  const ChaseFile::Reading again = ChaseFile::Load(copy);
  if (again.outcome != platform::FileReading::Read || !again.refusedNames.isEmpty() || again.steps != reading.steps) {
    return QStringLiteral("the written chase reads back otherwise");
  }
  return {};
}

// Icon and type have to be in range even for a damaged device, so they are tested before the
// damaged case leaves. The round trip is for undamaged devices only.
QString CheckDeviceFile(const uint8_t* data, size_t size) {
  const platform::FolderItem file(WriteScratchFile(QStringLiteral(".dmx"), data, size));
  const auto content = DeviceFile::ReadDeviceFile(file);
  if (!content) return QStringLiteral("an existing device file was not read");
  if (content->lines.empty()) return QStringLiteral("no line after the icon line");
  // Both readings start from a fresh TempArray, so what they return cannot depend on an earlier
  // device.
  const DeviceTypes::EditorDevice device = DeviceTypes::ReadForEditor(*content, DeviceTypes::TempArray{});
  // No icon at all is allowed here. Only an icon that was taken has to lie in the range, 0 to
  // IconCount - 1.
  if (device.icon && (*device.icon < 0 || *device.icon >= DeviceTypes::IconCount)) {
    return QStringLiteral("an icon outside 0-33 was taken");
  }
  if (device.type < 0 || device.type >= DeviceTypes::TypeCount) return QStringLiteral("a device type outside 0-4");
  if (device.damaged) return {};
  // An undamaged device written from its value list opens as the same device.
  const DeviceTypes::ValueList list = DeviceTypes::BuildValueList(device.type, device.descriptions);
  bool breakInADescription = false;
  for (const DeviceTypes::ValueRow& row : list.rows) {
    // The flag is set by a tab in any row's description, and one is enough to skip the writing
    // below.
    breakInADescription = breakInADescription || row.description.contains(QLatin1Char('\t'));
  }
  // The missing icon has to end the check here, because the write below dereferences device.icon.
  if (breakInADescription || !device.icon) return {};
  const platform::FolderItem copy(WriteScratchFile(QStringLiteral("-copy.dmx"), nullptr, 0));
  const platform::SaveOutcome written = DeviceTypes::WriteDeviceFile(copy, *device.icon, list.rows, list.valueSuffix);
  // A device with nothing described is not saved, and says so.
  if (written.IsRefused() && DeviceTypes::SaveRefusal(list.rows)) return {};
  if (!written.IsWritten()) return QStringLiteral("the device could not be written");
  const auto back = DeviceFile::ReadDeviceFile(copy);
  if (!back) return QStringLiteral("the written device file was not read");
  const DeviceTypes::EditorDevice again = DeviceTypes::ReadForEditor(*back, DeviceTypes::TempArray{});
  if (again.damaged || again.icon != device.icon) return QStringLiteral("the written device reads back damaged");
  // What the list of the device's type shows is what was saved.
  for (size_t v = 0; v < list.rows.size(); ++v) {
    // Row v of the list belongs to description v. The loop stops at the rows of this device's
    // type, so descriptions beyond them are not compared.
    if (again.descriptions[v] != device.descriptions[v]) return QStringLiteral("descriptions differ after writing");
  }
  return {};
}

// Reads the file twice, once into a plain result and once into the shared store, and requires both
// to agree before the store is saved and read back.
QString CheckConfigFile(const uint8_t* data, size_t size) {
  const platform::FolderItem file(WriteScratchFile(QStringLiteral(".cfg"), data, size));
  const auto entries = ConfigStore::ReadConfigFile(file);
  if (!entries) return QStringLiteral("an existing configuration file was not read");
  // Names and items are two lists matched by position, so a difference in length would leave a
  // name without its value.
  if (entries->names.size() != entries->items.size()) return QStringLiteral("names and values differ in number");
  if (!ConfigStore::LoadConfigFile(file)) return QStringLiteral("a readable configuration was not loaded");
  if (ConfigStore::ConfigNames != entries->names || ConfigStore::ConfigItems != entries->items) {
    return QStringLiteral("the store holds other entries than the file");
  }
  // Saved elsewhere and read again, the store is the same.
  ConfigStore::ConfigFile = platform::FolderItem(WriteScratchFile(QStringLiteral("-copy.cfg"), nullptr, 0));
  if (!ConfigStore::WriteConfigFile().IsWritten()) return QStringLiteral("the configuration could not be written");
  const auto again = ConfigStore::ReadConfigFile(ConfigStore::ConfigFile);
  // Compared with the entries first read from the input and not with the store, so the result
  // covers the whole way from file to store to file.
  if (!again || again->names != entries->names || again->items != entries->items) {
    return QStringLiteral("the configuration differs after writing and reading");
  }
  return {};
}

}  // namespace fuzzchecks
