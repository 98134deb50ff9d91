#pragma once
// What the window manager says about our windows, for the tests that run on
// a real X server with a window manager (scripts/test.sh runs them under Xvfb
// and openbox; elsewhere they skip themselves).
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <vector>

#include "tests/support/ChildProgram.h"

namespace testsupport {

// The value of a window-list property of the root window, bottom to top for
// the stacking list; empty when it cannot be read.
inline std::vector<WId> RootWindowList(const char* property) {
  QByteArray said;
  if (RunProgram(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(property)}, 5000, &said) != 0)
    return {};
  const QString out = QString::fromLocal8Bit(said);
  std::vector<WId> ids;
  const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
  for (auto it = hex.globalMatch(out.section(QLatin1Char('#'), 1)); it.hasNext();)
    ids.push_back(static_cast<WId>(it.next().captured().toULongLong(nullptr, 16)));
  return ids;
}

inline WId ActiveWindow() {
  const std::vector<WId> ids = RootWindowList("_NET_ACTIVE_WINDOW");
  return ids.empty() ? 0 : ids.front();
}

// Position in the window manager's stacking order (0 at the bottom), -1 when
// it does not list the window.
inline int StackingPosition(const QWidget* w) {
  const std::vector<WId> stack = RootWindowList("_NET_CLIENT_LIST_STACKING");
  for (size_t i = 0; i < stack.size(); ++i)
    if (stack[i] == w->winId()) return static_cast<int>(i);
  return -1;
}

// The windows the window manager lists for a process, with their titles and
// whether the window manager holds them modal.
struct ClientWindow {
  WId id;
  QString title;
  bool modal;
};
inline std::vector<ClientWindow> ClientWindowsOf(qint64 pid) {
  std::vector<ClientWindow> found;
  for (WId id : RootWindowList("_NET_CLIENT_LIST")) {
    QByteArray said;
    if (RunProgram(QStringLiteral("xprop"),
                   {QStringLiteral("-id"), QString::number(id), QStringLiteral("_NET_WM_PID"), QStringLiteral("_NET_WM_NAME"),
                    QStringLiteral("_NET_WM_STATE")},
                   10000, &said) < 0)
      continue;
    const QString out = QString::fromLocal8Bit(said);
    const QRegularExpressionMatch owner = QRegularExpression(QStringLiteral("_NET_WM_PID\\(CARDINAL\\) = (\\d+)")).match(out);
    if (!owner.hasMatch() || owner.captured(1).toLongLong() != pid) continue;
    const QRegularExpressionMatch name = QRegularExpression(QStringLiteral("_NET_WM_NAME\\(UTF8_STRING\\) = \"(.*)\"")).match(out);
    found.push_back({id, name.captured(1), out.contains(QStringLiteral("_NET_WM_STATE_MODAL"))});
  }
  return found;
}

// The numbers after the "=" of a property xprop prints, in order; empty when
// it cannot be read.
inline std::vector<int> PropertyNumbers(const QStringList& where, const char* property) {
  QByteArray said;
  if (RunProgram(QStringLiteral("xprop"), where + QStringList{QString::fromLatin1(property)}, 5000, &said) != 0) return {};
  const QString value = QString::fromLocal8Bit(said).section(QLatin1Char('='), 1);
  std::vector<int> numbers;
  const QRegularExpression number(QStringLiteral("-?\\d+"));
  for (auto it = number.globalMatch(value); it.hasNext();) numbers.push_back(it.next().captured().toInt());
  return numbers;
}

// The free area of the screen as the window manager works it out
// (_NET_WORKAREA), in the X server's pixels; empty when it is not told.
inline QRect ServerWorkArea() {
  const std::vector<int> area = PropertyNumbers({QStringLiteral("-root")}, "_NET_WORKAREA");
  return area.size() >= 4 ? QRect(area[0], area[1], area[2], area[3]) : QRect();
}

// A window's whole frame, title bar included, as the X server holds it, in
// its pixels: the program's own coordinates are scaled and rounded at a
// scale such as 150 %, the server's are what the screen shows. Its place on
// the root window grown by the frame extents the window manager set; empty
// when they cannot be read.
inline QRect ServerFrame(const QWidget* w) {
  QByteArray said;
  if (RunProgram(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w->winId())}, 5000, &said) != 0)
    return QRect();
  const QString info = QString::fromLocal8Bit(said);
  const auto field = [&info](const char* name) {
    const QRegularExpressionMatch m =
        QRegularExpression(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  };
  const int x = field("Absolute upper-left X"), y = field("Absolute upper-left Y");
  const int width = field("Width"), height = field("Height");
  if (width <= 0 || height <= 0) return QRect();
  const std::vector<int> extents = PropertyNumbers({QStringLiteral("-id"), QString::number(w->winId())}, "_NET_FRAME_EXTENTS");
  if (extents.size() < 4) return QRect(x, y, width, height);
  // left, right, top, bottom
  return QRect(x - extents[0], y - extents[2], width + extents[0] + extents[1], height + extents[2] + extents[3]);
}

// Whether the window manager has taken the window in and framed it, as the
// X server holds it: it sets the frame extents on every window it manages,
// a window without a frame among them (0 0 0 0).
inline std::vector<int> ServerFrameExtents(const QWidget* w) {
  const std::vector<int> extents = PropertyNumbers({QStringLiteral("-id"), QString::number(w->winId())}, "_NET_FRAME_EXTENTS");
  return extents.size() >= 4 ? extents : std::vector<int>{};
}

// A rectangle of the X server's pixels in the program's coordinates: its
// edges over the scale, rounded.
inline QRect ProgramRect(const QRect& server, qreal ratio) {
  const int left = qRound(server.left() / ratio), top = qRound(server.top() / ratio);
  const int right = qRound((server.left() + server.width()) / ratio);
  const int bottom = qRound((server.top() + server.height()) / ratio);
  return QRect(left, top, right - left, bottom - top);
}

// The window's frame, title bar included, in the program's coordinates, as
// the X server holds it once the window manager has framed it. Qt reads a
// window's frame extents again only at a configure notice: when the window
// manager set them after its last one, Qt keeps a stale frame (equal to the
// window, or of 0 x 0 at its corner) for good.
inline QRect FrameOf(const QWidget* w) {
  const QRect server = ServerFrameExtents(w).empty() ? QRect() : ServerFrame(w);
  return server.isEmpty() ? w->frameGeometry() : ProgramRect(server, w->devicePixelRatioF());
}

// Waits until the window manager has framed the window (its frame extents on
// the X server) and Qt has taken in where it stands: a slow machine only
// makes this slower. False when that did not come within `boundMs`.
inline bool WaitUntilFramed(QWidget* w, int boundMs = 30000) {
  QPointer<QWidget> window = w;
  if (!window || !QTest::qWaitForWindowExposed(window, boundMs)) return false;
  QString last;  // what was seen at the last look, told when it never came
  const bool framed = QTest::qWaitFor(
      [&window, &last] {
        if (!window) return true;
        last = QStringLiteral("no frame extents on the X server");
        if (ServerFrameExtents(window).empty()) return false;
        // Settled: the place and size the program last asked for (a notice
        // grown to a longer text) are what the X server holds, and Qt has
        // taken them in, its layouts too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect server = ServerFrame(window);
        const std::vector<int> extents = ServerFrameExtents(window);
        if (server.isEmpty() || extents.empty() || !window->windowHandle()) return false;
        const qreal ratio = window->devicePixelRatioF();
        const QRect held = ProgramRect(server.adjusted(extents[0], extents[2], -extents[1], -extents[3]), ratio);
        const auto near = [](const QRect& a, const QRect& b) {
          return (a.topLeft() - b.topLeft()).manhattanLength() <= 2 &&
                 std::abs(a.width() - b.width()) <= 2 && std::abs(a.height() - b.height()) <= 2;
        };
        const auto text = [](const QRect& r) {
          return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
        };
        last = QStringLiteral("the X server holds %1, the program asked for %2, Qt has %3")
                   .arg(text(held), text(window->windowHandle()->geometry()), text(window->geometry()));
        return near(held, window->windowHandle()->geometry()) && near(held, window->geometry());
      },
      boundMs);
  if (!framed) std::printf("not framed or not settled: %s\n", qPrintable(last));
  return framed && window;
}

// A real click of the left button at a point of the screen, as the window
// manager sees it.
inline bool ClickAt(const QPoint& p) {
  return RunProgram(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                                                QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

}  // namespace testsupport
