#pragma once
// The one-time copy of an older installation into the document tree. The
// steps themselves are methods of Main (Migration.cpp); these are the text
// routines they rest on.
#include <QChar>
#include <QString>

namespace Migration {

// The preference that remembers that the migration has run.
inline constexpr const char* MarkerKey = "V3.6Migration";

// The texts of the announcement shown before the copy.
QString AnnouncementHeadline();
QString AnnouncementBody();

// `path` moved from `oldRoot` to the same place below `newRoot` when it is
// `oldRoot` or lies below it (ignoring letter case); any other path comes back
// as it is. All three are absolute native paths.
QString RepointPath(const QString& path, const QString& oldRoot, const QString& newRoot);

// Every occurrence of the path `oldPrefix` in `text` (ignoring letter case)
// replaced by `newPrefix`, where it stands as a whole path of its own or the
// start of one: at the start of a line (or after a blank, "," ";" "=" or a
// quote) and followed by `separator` or the line's end. An occurrence that is
// already the start of `newPrefix` is left alone.
QString ReplacePathPrefix(const QString& text, const QString& oldPrefix, const QString& newPrefix, QChar separator);

// The version of an older playlist from its first line: 2 for "QRVNVersion2",
// 3 for "QRVNVersion3" (ignoring case), otherwise 1 (no header line).
int PlaylistVersion(const QString& firstLine);

}  // namespace Migration
