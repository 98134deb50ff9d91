#include "tests/support/FileOpens.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QFile>

namespace testsupport {

FileOpens::FileOpens(const QString& path) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  // The closes are watched too: the kernel folds an event into the one before
  // it when the two are alike and unread, so two openings in turn, each
  // closed, would read as one.
  watch_ = inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE);
}

FileOpens::~FileOpens() {
  if (fd_ >= 0) close(fd_);
}

int FileOpens::Count() {
  if (fd_ < 0) return count_;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if ((event->mask & IN_OPEN) != 0) ++count_;
      at += ssize_t(sizeof(inotify_event) + event->len);
    }
  }
  return count_;
}

}  // namespace testsupport
