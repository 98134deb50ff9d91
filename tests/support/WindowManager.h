#pragma once
// What the window manager says about our windows, for the tests that run on
// a real X server with a window manager (scripts/test.sh runs them under Xvfb
// and openbox; elsewhere they skip themselves).
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QWidget>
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

// A real click of the left button at a point of the screen, as the window
// manager sees it.
inline bool ClickAt(const QPoint& p) {
  return RunProgram(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                                                QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

}  // namespace testsupport
