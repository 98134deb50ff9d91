#include "platform/FileReference.h"

#include <QByteArray>
#include <QDir>

namespace platform {

QString MakePersistentReference(const FolderItem& item) {
  if (item.IsNull()) return {};
  return QString::fromLatin1(item.Path().toUtf8().toBase64());
}

QString PersistentReferencePath(const QString& base64Text) {
  const QString trimmed = base64Text.trimmed();
  if (trimmed.isEmpty()) return {};
  const auto decoded =
      QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return {};
  const QByteArray& bytes = *decoded;
  const QString path = QString::fromUtf8(bytes);
  // Text that is not UTF-8 (for example an old platform's binary reference)
  // does not survive the round trip and names no file of ours.
  if (path.toUtf8() != bytes || path.contains(QChar(0)) || !path.startsWith(QLatin1Char('/'))) return {};
  return path;
}

FolderItem ResolvePersistentReference(const QString& base64Text) {
  const QString path = PersistentReferencePath(base64Text);
  if (path.isEmpty()) return {};
  const FolderItem item(path);
  return item.Exists() ? item : FolderItem();
}

}  // namespace platform
