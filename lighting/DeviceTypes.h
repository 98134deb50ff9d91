#pragma once
// What a device is made of besides its file lines: the five device types, the
// 34 icons, the value list the device editor shows for a type, and the
// editor's own reading and writing of device files.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "lighting/DeviceFile.h"
#include "platform/FileErrors.h"
#include "platform/FolderItem.h"

namespace DeviceTypes {

inline constexpr int TypeCount = 5;
inline constexpr int IconCount = 34;
inline constexpr int ValueCount = 256;  // DMX values 0-255; TempArray's size

struct DeviceType {
  QString menuText;  // the type menu's item
  int top;           // the highest value; every type starts at 0
  QString heading;   // the value column's heading
  QString letter;    // behind every value in the file; "" for DMX512
};

// Index = the type menu's position.
const std::array<DeviceType, TypeCount>& Types();

struct DeviceIcon {
  QString caption;  // the radio button's text
  QString picture;  // the picture's name
};

// Index = the icon number of line 1 of a device file.
const std::array<DeviceIcon, IconCount>& Icons();

// Descriptions by value, as loaded from a device file.
using TempArray = std::array<QString, ValueCount>;

// The type a value field's last character names (1-4 for "N", "A", "C",
// "P" in either case), or nothing.
std::optional<int> TypeForLetter(QChar last);

struct ValueRow {
  QString value;        // decimal, not editable
  QString description;  // "" = the value is not in use
};

struct ValueList {
  QStringList headings;  // the type's value heading, then "Description"
  std::vector<ValueRow> rows;
  QString valueSuffix;
};

// The list for a type (0-4): one row per value in ascending order, each
// holding the TempArray entry of its row number.
ValueList BuildValueList(int type, const TempArray& descriptions);

// The lines of a device file: the icon, then every row with a description,
// in row order, as description TAB value + suffix.
QStringList DeviceFileLines(int icon, const std::vector<ValueRow>& rows, const QString& valueSuffix);

// Why a device of these rows is not saved, or nothing when it may be: with
// no value described its file would hold the icon alone, which says nothing
// of the device's type, and no value a strip could send.
std::optional<QString> SaveRefusal(const std::vector<ValueRow>& rows);

// Writes those lines, each ending in CR, through a temporary file that
// replaces the target only when every write succeeded. Refused (nothing
// written) for a device SaveRefusal refuses; Failed with the system's reason
// on a failed write, an older file of that name then left as it was.
platform::SaveOutcome WriteDeviceFile(const platform::FolderItem& file, int icon, const std::vector<ValueRow>& rows,
                                      const QString& valueSuffix);

// A device file as the device editor takes it in.
struct EditorDevice {
  std::optional<int> icon;  // set once line 1 was read and is 0-33
  int type = 0;             // the type the value letters name; DMX512 without any
  TempArray descriptions;   // by value; entries the file did not name stay ""
  bool damaged = false;     // line 1 outside 0-33 or a value outside 0-255:
                            // reading stopped there, type not yet decided
};

// Reads the file's lines into `descriptions` (which starts with what the
// editor holds). Each description goes to the entry of its value, so the
// order of the lines does not matter; a later line for a value wins.
EditorDevice ReadForEditor(const DeviceFile::Content& content, const TempArray& descriptions);

}  // namespace DeviceTypes
