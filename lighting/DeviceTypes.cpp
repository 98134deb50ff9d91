/*
 * Holds the fixed tables of device types and icons, and turns device files into the editor's value
 * list and back. Parsed file lines go through ReadForEditor, which yields a type and descriptions
 * by value, and BuildValueList makes the rows from those. Saving passes the rows through
 * SaveRefusal and DeviceFileLines on the way to WriteDeviceFile. The file has no entry for the
 * type: it survives only as the letter behind the values, which TypeForLetter turns back into a
 * table index.
 */
#include "lighting/DeviceTypes.h"

#include <algorithm>
#include <memory>

#include "platform/NumberText.h"
#include "platform/TextStreams.h"

namespace DeviceTypes {

const std::array<DeviceType, TypeCount>& Types() {
  // Position is meaning here: TypeForLetter returns it and BuildValueList indexes by it. DMX512
  // has to stay at 0, the type an EditorDevice has until a letter says otherwise.
  static const std::array<DeviceType, TypeCount> types = {{
      {QStringLiteral("DMX512"), 255, QStringLiteral("DMX Value"), QString()},
      {QStringLiteral("MIDI Note"), 127, QStringLiteral("Velocity"), QStringLiteral("N")},
      {QStringLiteral("MIDI ATouch"), 127, QStringLiteral("Amount"), QStringLiteral("A")},
      {QStringLiteral("MIDI Ctl"), 127, QStringLiteral("Ctl Value"), QStringLiteral("C")},
      {QStringLiteral("MIDI Prg"), 127, QStringLiteral("Prog No"), QStringLiteral("P")},
  }};
  return types;
}

const std::array<DeviceIcon, IconCount>& Icons() {
  // The index is what a device file stores as its icon, so inserting or reordering entries would
  // give devices already saved another picture.
  static const std::array<DeviceIcon, IconCount> icons = {{
      {QStringLiteral("Lamp Control"), QStringLiteral("DeviceLamp")},
      {QStringLiteral("Color"), QStringLiteral("DeviceColor")},
      {QStringLiteral("Speed"), QStringLiteral("DeviceSpeed")},
      {QStringLiteral("Dimmer / Intensity"), QStringLiteral("DeviceDimmer")},
      {QStringLiteral("Relay"), QStringLiteral("DeviceRelay")},
      {QStringLiteral("Time / Duration"), QStringLiteral("DeviceTimer")},
      {QStringLiteral("Position X"), QStringLiteral("DeviceXPos")},
      {QStringLiteral("Position X Fine"), QStringLiteral("DeviceXPosFine")},
      {QStringLiteral("Position Y"), QStringLiteral("DeviceYPos")},
      {QStringLiteral("Position Y Fine"), QStringLiteral("DeviceYPosFine")},
      {QStringLiteral("Rotation"), QStringLiteral("DeviceRotate")},
      {QStringLiteral("Rotation Fine"), QStringLiteral("DeviceRotateFine")},
      {QStringLiteral("Pan"), QStringLiteral("DevicePan")},
      {QStringLiteral("Pan Fine"), QStringLiteral("DevicePanFine")},
      {QStringLiteral("Tilt"), QStringLiteral("DeviceTilt")},
      {QStringLiteral("Tilt Fine"), QStringLiteral("DeviceTiltFine")},
      {QStringLiteral("Gobo"), QStringLiteral("DeviceGobo")},
      {QStringLiteral("Strobe"), QStringLiteral("DeviceStrobe")},
      {QStringLiteral("Iris / Beam Size"), QStringLiteral("DeviceIris")},
      {QStringLiteral("Focus / Lens"), QStringLiteral("DeviceLens")},
      {QStringLiteral("Zoom"), QStringLiteral("DeviceZoom")},
      {QStringLiteral("Frost"), QStringLiteral("DeviceFrost")},
      {QStringLiteral("Filter"), QStringLiteral("DeviceFilter")},
      {QStringLiteral("Effect / Prism"), QStringLiteral("DevicePrism")},
      {QStringLiteral("Effect Rotate"), QStringLiteral("DevicePrismRotate")},
      {QStringLiteral("Gobo Rotate"), QStringLiteral("DeviceGoboRotate")},
      {QStringLiteral("Fog"), QStringLiteral("DeviceFog")},
      {QStringLiteral("Special Function"), QStringLiteral("DeviceSpecialFunction")},
      {QStringLiteral("Red"), QStringLiteral("DeviceRed")},
      {QStringLiteral("Green"), QStringLiteral("DeviceGreen")},
      {QStringLiteral("Blue"), QStringLiteral("DeviceBlue")},
      {QStringLiteral("Cyan"), QStringLiteral("DeviceCyan")},
      {QStringLiteral("Yellow"), QStringLiteral("DeviceYellow")},
      {QStringLiteral("Magenta"), QStringLiteral("DeviceMagenta")},
  }};
  return icons;
}

std::optional<int> TypeForLetter(QChar last) {
  // Starts at 1 because type 0 has no letter to match. A digit matches none of the others, so a
  // plain "64" yields nothing.
  for (int t = 1; t < TypeCount; ++t)
    if (QString(last).compare(Types()[static_cast<size_t>(t)].letter, Qt::CaseInsensitive) == 0) return t;
  return std::nullopt;
}

ValueList BuildValueList(int type, const TempArray& descriptions) {
  // Clamped before it is used as an index: -1 gives DMX512 and 9 gives MIDI Prg.
  const DeviceType& t = Types()[static_cast<size_t>(std::clamp(type, 0, TypeCount - 1))];
  ValueList list;
  list.headings = {t.heading, QStringLiteral("Description")};
  list.rows.reserve(static_cast<size_t>(t.top) + 1);
  // Row number and value are the same, which is why top is included: 256 rows for DMX512, 128 for
  // a MIDI type. The index is not checked, so top must stay below ValueCount.
  for (int v = 0; v <= t.top; ++v) list.rows.push_back({QString::number(v), descriptions[static_cast<size_t>(v)]});
  list.valueSuffix = t.letter;
  return list;
}

QStringList DeviceFileLines(int icon, const std::vector<ValueRow>& rows, const QString& valueSuffix) {
  QStringList lines{QString::number(icon)};
  // With icon 3, suffix "N" and only value 64 described as "Half", the result is "3" and then
  // "Half", a tab and "64N".
  for (const ValueRow& row : rows)
    if (!row.description.isEmpty()) lines << row.description + QLatin1Char('\t') + row.value + valueSuffix;
  return lines;
}

std::optional<QString> SaveRefusal(const std::vector<ValueRow>& rows) {
  // An empty row list has no described row either, so it is refused too.
  if (std::any_of(rows.begin(), rows.end(), [](const ValueRow& row) { return !row.description.isEmpty(); }))
    return std::nullopt;
  return QStringLiteral("The device has no values: give at least one value a description, then save it.");
}

platform::SaveOutcome WriteDeviceFile(const platform::FolderItem& file, int icon, const std::vector<ValueRow>& rows,
                                      const QString& valueSuffix) {
  // Tested before the stream is created, so a refused device never gets as far as opening its
  // target.
  if (const std::optional<QString> refusal = SaveRefusal(rows)) return platform::SaveOutcome::Refused(*refusal);
  std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return platform::SaveOutcome::Failed();
  // Has to come before the first WriteLine, so that the icon line gets the same ending as the
  // rest.
  out->SetDelimiter(QStringLiteral("\r"));
  for (const QString& line : DeviceFileLines(icon, rows, valueSuffix)) out->WriteLine(line);
  // The loop looks at no single write; the outcome rests on what Close reports.
  return platform::SaveOutcome::Of(out->Close());
}

EditorDevice ReadForEditor(const DeviceFile::Content& content, const TempArray& descriptions) {
  EditorDevice device;
  device.descriptions = descriptions;
  // Checked ahead of the lines, so on a bad icon the descriptions go back exactly as they were
  // passed in and icon stays unset.
  if (content.icon < 0 || content.icon >= IconCount) {
    device.damaged = true;
    return device;
  }
  device.icon = content.icon;
  for (const DeviceFile::Line& line : content.lines) {
    QString field = line.valueString;
    if (!field.isEmpty()) {
      // "64n" sets type 1 and leaves "64" to be read as the number. A line without a letter does
      // not reset the type, so the last line that has one decides.
      if (const std::optional<int> type = TypeForLetter(field.back())) {
        device.type = *type;
        field.chop(1);
      }
    }
    const qint32 value = platform::ValInt(field);
    // Guards the array index below: 255 is the last value accepted. Lines handled before a bad one
    // have already changed the descriptions.
    if (value < 0 || value >= ValueCount) {
      device.damaged = true;
      return device;
    }
    device.descriptions[static_cast<size_t>(value)] = line.label;
  }
  return device;
}

}  // namespace DeviceTypes
