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

// What a save came to: the document was written, the user cancelled it (a
// dialog or a question), it failed, with the system's reason ("" when it
// failed before reaching the disk), or the document refused to write, with
// why in words for the user (a name or value a file cannot carry; nothing
// was written). The document classes return it and show nothing; the window
// layer tells the user (app/ui/SaveFlow).
struct SaveOutcome;
class FolderItem;
// Deletes the file: Written when it is gone (also when it was not there),
// Failed with the system's reason when it stays; a folder of that name or an
// item that cannot be a file is refused as Failed.
SaveOutcome DeleteFile(const FolderItem& file);

struct SaveOutcome {
  enum class Kind { Written, Cancelled, Failed, Refused };
  Kind kind = Kind::Failed;
  QString reason;

  static SaveOutcome Written() { return {Kind::Written, QString()}; }
  static SaveOutcome Cancelled() { return {Kind::Cancelled, QString()}; }
  // A failure for the reason given; the calling thread's LastFileError when none is.
  static SaveOutcome Failed() { return {Kind::Failed, LastFileError()}; }
  static SaveOutcome Failed(const QString& why) { return {Kind::Failed, why}; }
  static SaveOutcome Refused(const QString& why) { return {Kind::Refused, why}; }
  // From a writer's true or false: a false takes LastFileError as its reason.
  static SaveOutcome Of(bool written) { return written ? Written() : Failed(); }

  bool IsWritten() const { return kind == Kind::Written; }
  bool IsCancelled() const { return kind == Kind::Cancelled; }
  // Failed or refused: nothing was written.
  bool IsFailed() const { return kind == Kind::Failed || kind == Kind::Refused; }
  bool IsRefused() const { return kind == Kind::Refused; }
  bool operator==(const SaveOutcome&) const = default;
};

}  // namespace platform
