#include "ui/controls/ClockWindow.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <utility>

#include "app/GlobalState.h"
#include "platform/widgets/Canvas.h"
#include "platform/ModuleState.h"
#include "platform/Timer.h"

namespace {

constexpr FloatingDisplayWindow::Keys kKeys = {"Clock",      "ClockTop",  "ClockLeft", "ClockHeight", "ClockWidth",
                                               "ShowClock",  "FileShowClock", 174,    68,
                                               WindowPlacement::Corner::TopRight};

struct State {
  QPointer<ClockWindow> window;
  std::function<void(bool on)> Announced;
};
State state;

QPointer<ClockWindow>& Instance() { return state.window; }

// The one window is the module's own: a fresh start has none, and nobody to
// tell about it until a main window asks.
platform::ModuleReset reset("ClockWindow", [] {
  State old = std::exchange(state, State());
  delete old.window.data();
});

}  // namespace

std::function<void(bool on)>& ClockWindow::Announced = state.Announced;

ClockWindow::ClockWindow(QWidget* parent) : FloatingDisplayWindow(kKeys, parent) {
  ClockDisplay = new platform::Canvas(Content());
  PlaceControl(ClockDisplay, QStringLiteral("ClockDisplay"), QRect(10, 7, 155, 57), platform::Anchors::All());
  ClockDisplay->Paint = [this](QPainter& g) {
    if (shownText_.isEmpty()) return;
    QFont font(QStringLiteral("Lucida Grande"));
    font.setPixelSize(std::max(1, clockTextSize_));  // the design's points are screen pixels
    g.setFont(font);
    const QFontMetrics fm(font);
    const int w = fm.horizontalAdvance(shownText_);
    const int x = static_cast<int>(ClockDisplay->width() / 2.0 - w / 2.0);  // may be negative: cut both sides
    const int h = fm.boundingRect(QRect(0, 0, 1000, 10000), Qt::TextWordWrap, shownText_).height();
    const int y = static_cast<int>(ClockDisplay->height() / 2.0 + h / 2.0 - Height() / 68.0 * 12);
    g.setPen(palette().color(QPalette::WindowText));
    g.drawText(x, y, shownText_);
  };
  DrawTimer = new platform::Timer(this, platform::Timer::ModeMultiple, 1000);
  DrawTimer->Action = [this] { DrawClockTime(); };
}

ClockWindow* ClockWindow::Shared() {
  // A closed window waits for its deletion until the event loop runs again
  // (after a dialog's, say): it is not shown again, a new one takes its place.
  if (!Instance() || Instance()->Closed()) Instance() = new ClockWindow;
  return Instance();
}

ClockWindow* ClockWindow::Existing() { return Instance() && !Instance()->Closed() ? Instance().data() : nullptr; }

QString ClockWindow::TimeText(const QTime& time) {
  int h = time.hour();
  if (h > 12) h -= 12;
  if (h == 0) h = 12;
  const int m = time.minute();
  const QString minutes = m < 10 ? QStringLiteral("0") + QString::number(m) : QString::number(m);
  return QString::number(h) + QStringLiteral(":") + minutes;
}

void ClockWindow::DrawClockTime() {
  // Qt draws only inside a paint: the text is kept and the canvas repainted.
  shownText_ = TimeText(Now());
  ClockDisplay->update();
}

void ClockWindow::SetAnnounced(bool on) {
  if (Announced) Announced(on);
}

void ClockWindow::Event_Open() {
  AspectRatio = 174.0 / 68.0;
  clockTextSize_ = 56;
  FloatingDisplayWindow::Event_Open();
}

void ClockWindow::Event_Resized() {
  KeepProportions();
  clockTextSize_ = static_cast<int>(Height() / 68.0 * 56);
}
