#pragma once
// Why a file operation failed, in the system's words ("Permission denied",
// "No space left on device"), so that a message about a failed save can say
// more than that it failed.
#include <QString>

class QFileDevice;

namespace platform {

// The reason the last file operation of the calling thread failed, as the
// platform's file writers (TextOutputStream, SaveBytes, FolderItem's
// CreateAsFolder and CopyFileTo) keep it; "" when the last one succeeded or
// failed before reaching the disk. Kept per thread, as errno is, so that a
// worker's failure never shows up in the user interface's message.
QString LastFileError();
// Called by those writers: one when it starts, one when it fails.
void ClearLastFileError();
void SetLastFileError(const QString& reason);

// The system's text for an errno value.
QString SystemErrorText(int errorNumber);
// Why a write or flush of the file failed. A write the disk cut short leaves
// the device with no reason of its own ("Unknown error"), so the reason is
// errno as the failing call left it (`savedErrno`; set errno to 0 before the
// call), and the device's own text only when that is 0.
QString WriteFailure(const QFileDevice& file, int savedErrno);
// The system's reason why nothing can be reached at the path ("No such file or
// directory", "Not a directory", "Permission denied"); "" when something is there.
QString UnreachableReason(const QString& path);

// `text` with the reason on a line of its own after it; `text` alone when
// there is no reason.
QString WithReason(const QString& text, const QString& reason);

}  // namespace platform
