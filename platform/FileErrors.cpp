/*
 * Keeps the reason for a thread's last failed file operation and turns errno values into text.
 * Writers clear the reason when they start and set it when they fail; SaveOutcome::Failed()
 * without an argument reads it, so it must be called on the same thread before another operation
 * clears it. DeleteFile bypasses it and puts its reason straight into the outcome.
 */
#include "platform/FileErrors.h"

#include <sys/stat.h>

#include <QFile>

#include "platform/FolderItem.h"
#include <QFileDevice>
#include <cerrno>
#include <system_error>

#include "platform/ModuleState.h"

namespace platform {

namespace {

struct State {
  QString lastFileError;
};
// One per thread; the reset (run on the test's thread) empties that thread's.
thread_local State state;

ModuleReset reset("platform.FileErrors", [] { state = State(); });

}  // namespace

QString LastFileError() { return state.lastFileError; }

void ClearLastFileError() { state.lastFileError.clear(); }

void SetLastFileError(const QString& reason) { state.lastFileError = reason; }

QString SystemErrorText(int errorNumber) {
  // std::system_category().message is the thread-safe form of strerror.
  return QString::fromStdString(std::system_category().message(errorNumber));
}

QString WriteFailure(const QFileDevice& file, int savedErrno) {
  return savedErrno != 0 ? SystemErrorText(savedErrno) : file.errorString();
}

QString UnreachableReason(const QString& path) {
  if (path.isEmpty()) return SystemErrorText(ENOENT);
  struct stat info {};
  // stat follows links, so a link whose target is gone gives "No such file or directory".
  if (::stat(QFile::encodeName(path).constData(), &info) == 0) return {};
  return SystemErrorText(errno);
}

QString WithReason(const QString& text, const QString& reason) {
  return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

}  // namespace platform

namespace platform {

SaveOutcome DeleteFile(const FolderItem& file) {
  if (file.IsNull()) return SaveOutcome::Failed(QStringLiteral("The name cannot be a file name."));
  if (file.IsFolder()) return SaveOutcome::Failed(QStringLiteral("A folder has that name."));
  if (!file.Exists()) return SaveOutcome::Written();
  QFile target(file.Path());
  // The disk is asked again after the removal, so a true from remove() alone does not count as
  // Written.
  if (target.remove() && !file.Exists()) return SaveOutcome::Written();
  return SaveOutcome::Failed(target.errorString());
}

}  // namespace platform
