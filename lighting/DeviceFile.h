#pragma once
// Device files (".dmx"): line 1 the icon index, then one line per used value,
// its description, a TAB and its value string (the value and the device
// type's letter). Every reader of the format starts from ReadDeviceFile.
#include <QString>
#include <optional>
#include <vector>

#include "platform/FolderItem.h"

namespace DeviceFile {

struct Line {
  QString label;        // the text before the first TAB
  QString valueString;  // the text between the first and the second TAB
};

struct Content {
  qint32 icon = 0;          // the leading number of line 1 (0 for none)
  std::vector<Line> lines;  // the lines after line 1, in file order; at least one
};

// A device line: a line without a TAB is all label with an empty value.
Line SplitLine(const QString& line);

// The file's lines. A file of line 1 alone still yields one (empty) line, as
// the readers have always read at least one line after the icon. Nothing
// when the file cannot be opened.
std::optional<Content> ReadDeviceFile(const platform::FolderItem& file);

}  // namespace DeviceFile
