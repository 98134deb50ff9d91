#pragma once
// The persistent reference to a file that documents store as Base64 text:
// here the Base64 of the file's absolute path in UTF-8.
#include <QString>

#include "platform/FolderItem.h"

namespace platform {

// Base64 text (no line breaks) of the item's reference; "" for none.
QString MakePersistentReference(const FolderItem& item);
// The absolute path the Base64 text names, without looking at the disk; ""
// when the text names none (bad Base64, a relative path, an empty text).
QString PersistentReferencePath(const QString& base64Text);
// The item the Base64 text names, when that item exists; none otherwise
// (bad Base64, a relative path, an empty text, a vanished file).
FolderItem ResolvePersistentReference(const QString& base64Text);

}  // namespace platform
