#include "lighting/LightFileProbes.h"

#include <memory>

#include "platform/NumberText.h"
#include "platform/TextStreams.h"

namespace GlobalMethods {

namespace {

// The number of the file's first line when its name is `name`, else `otherwise`.
qint32 ProbeFirstLine(const platform::FolderItem& file, const QString& name, qint32 otherwise) {
  if (file.IsNull() || file.IsFolder()) return otherwise;
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return otherwise;
  const QStringList fields = in->ReadLine().split(QLatin1Char('='));
  // The name is the whole line when it holds no "=" (and then has no number).
  if (fields[0].compare(name, Qt::CaseInsensitive) != 0) return otherwise;
  return fields.size() > 1 ? platform::ValInt(fields[1]) : 0;
}

}  // namespace

qint32 GetChannelsInSavedScene(const platform::FolderItem& file) {
  return ProbeFirstLine(file, QStringLiteral("Channels"), 16);
}

qint32 GetVersionOfLightshowFile(const platform::FolderItem& file) {
  return ProbeFirstLine(file, QStringLiteral("Version"), 0);
}

}  // namespace GlobalMethods
