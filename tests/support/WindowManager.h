#pragma once
// What the window manager says about our windows, for the tests that run on
// a real X server with a window manager (scripts/test.sh runs them under Xvfb
// and openbox; elsewhere they skip themselves).
#include <QPoint>
#include <QRegularExpression>
#include <QString>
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

// A real click of the left button at a point of the screen, as the window
// manager sees it.
inline bool ClickAt(const QPoint& p) {
  return RunProgram(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                                                QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

}  // namespace testsupport
