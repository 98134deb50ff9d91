/*
 * Filters the events of the whole application to note when the splash and the main window are
 * first painted, then prints one line from a timer. InstallIfAsked hangs the watcher on the
 * application object, which must therefore exist already. Stage times start at -1, and that sign
 * tells which stages are still open.
 */
#include "app/ui/StartupReport.h"

#include <time.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "app/ui/AboutBox.h"
#include "ui/mainwindow/RunWindow.h"

namespace StartupReport {

namespace {

class Watcher : public QObject {
 public:
  Watcher(qint64 mainEntered, bool keepRunning)
      : QObject(QCoreApplication::instance()), main_(mainEntered), keepRunning_(keepRunning) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Paint && type != QEvent::Hide) return false;
    if (qobject_cast<aboutDlog*>(watched)) {
      // Only the first paint counts, and a hide only after a paint, so showing the same dialog
      // again later changes neither time.
      if (type == QEvent::Paint && splashShown_ < 0) splashShown_ = Now();
      if (type == QEvent::Hide && splashShown_ >= 0 && splashClosed_ < 0) splashClosed_ = Now();
    } else if (type == QEvent::Paint && windowDrawn_ < 0 && dynamic_cast<RunWindow*>(watched)) {
      // The window's children are drawn in the same pass, after it: the
      // report waits for the pass to end.
      QTimer::singleShot(0, this, [this] {
        windowDrawn_ = Now();
        std::printf("startup main=%lld splash-shown=%lld splash-closed=%lld window-drawn=%lld\n",
                    static_cast<long long>(main_), static_cast<long long>(splashShown_),
                    static_cast<long long>(splashClosed_), static_cast<long long>(windowDrawn_));
        std::fflush(stdout);
        QCoreApplication::instance()->removeEventFilter(this);
        if (!keepRunning_) QCoreApplication::quit();
      });
      // Zero is no longer negative, so paints that come before the timer fires queue no second
      // report; the timer then stores the real time.
      windowDrawn_ = 0;
    }
    return false;
  }

 private:
  qint64 main_;
  bool keepRunning_;
  qint64 splashShown_ = -1;
  qint64 splashClosed_ = -1;
  qint64 windowDrawn_ = -1;
};

}  // namespace

qint64 Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  // Widened before multiplying: 2 s and 5 ns give 2000000005.
  return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void InstallIfAsked(qint64 mainEntered) {
  if (qEnvironmentVariableIsEmpty("QUORVANE_STARTUP_REPORT") || !QCoreApplication::instance()) return;
  const bool keep = qgetenv("QUORVANE_STARTUP_REPORT") == "keep";
  QCoreApplication::instance()->installEventFilter(new Watcher(mainEntered, keep));
}

}  // namespace StartupReport
