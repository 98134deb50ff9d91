/*
 * Reads a device file in one pass: the icon number first, then each further line split into label
 * and value.
 */
#include "lighting/DeviceFile.h"

#include <QStringList>
#include <memory>

#include "platform/NumberText.h"
#include "platform/TextStreams.h"

namespace DeviceFile {

Line SplitLine(const QString& line) {
  const qsizetype tab = line.indexOf(QLatin1Char('\t'));
  if (tab < 0) return Line{line, QString()};
  const qsizetype next = line.indexOf(QLatin1Char('\t'), tab + 1);
  // For "Red", TAB, "12", TAB, "x" the tabs are at 3 and 6, so the value has 6 - 3 - 1 = 2
  // characters.
  return Line{line.left(tab), next < 0 ? line.mid(tab + 1) : line.mid(tab + 1, next - tab - 1)};
}

std::optional<Content> ReadDeviceFile(const platform::FolderItem& file) {
  if (file.IsNull() || file.IsFolder()) return std::nullopt;
  std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return std::nullopt;
  Content content;
  content.icon = platform::ValInt(in->ReadLine());
  do {
    content.lines.push_back(SplitLine(in->ReadLine()));
  } while (!in->EndOfFile());
  return content;
}

}  // namespace DeviceFile
