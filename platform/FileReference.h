#pragma once
// The persistent reference to a file that documents store as Base64 text:
// here the Base64 of the file's absolute path in UTF-8.
#include <QString>

#include "platform/FolderItem.h"

namespace platform {

// Base64 text (no line breaks) of the item's reference; "" for none.
QString MakePersistentReference(const FolderItem& item);
// The item the Base64 text names, when that item exists; none otherwise
// (bad Base64, a relative path, an empty text, a vanished file).
FolderItem ResolvePersistentReference(const QString& base64Text);

}  // namespace platform
