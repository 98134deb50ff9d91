// The yardstick of the start-up benchmark: the least Qt Widgets program
// there is, one window with a line of text. With QUORVANE_STARTUP_REPORT set
// it reports as the program does (app/ui/StartupReport.h), once its window
// has been drawn, and quits:
//   startup main=<ns> splash-shown=-1 splash-closed=-1 window-drawn=<ns>
#include <time.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

namespace {

long long Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

class Window : public QWidget {
 public:
  explicit Window(long long mainEntered) : main_(mainEntered) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Hello, world")));
    report_ = qEnvironmentVariableIsSet("QUORVANE_STARTUP_REPORT");
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::Paint && report_ && !drawn_) {
      drawn_ = true;
      QTimer::singleShot(0, this, [this] {
        std::printf("startup main=%lld splash-shown=-1 splash-closed=-1 window-drawn=%lld\n", main_, Now());
        std::fflush(stdout);
        QCoreApplication::quit();
      });
    }
    return QWidget::event(event);
  }

 private:
  long long main_;
  bool report_ = false;
  bool drawn_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const long long mainEntered = Now();
  QApplication app(argc, argv);
  Window window(mainEntered);
  window.resize(400, 200);
  window.show();
  return app.exec();
}
