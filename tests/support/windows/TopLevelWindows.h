#pragma once
// Finding and taking down what a test opened: the top-level windows of some
// classes.
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <vector>

namespace testsupport {

// Deletes every top-level window that is one of `Windows`, after
// `beforeDelete` (if any) has seen it. Deleting one window can take others
// with it, so they are held guarded.
template <class... Windows>
void DeleteTopLevelWindows(const std::function<void(QWidget*)>& beforeDelete = nullptr) {
  std::vector<QPointer<QWidget>> windows;
  for (QWidget* w : QApplication::topLevelWidgets()) windows.emplace_back(w);
  for (const QPointer<QWidget>& w : windows) {
    if (!w || !(dynamic_cast<Windows*>(w.data()) || ...)) continue;
    if (beforeDelete) beforeDelete(w.data());
    delete w.data();
  }
}

// The windows of a kind on the screen (shown; a closed one is hidden).
template <class Window>
std::vector<Window*> ShownWindows() {
  std::vector<Window*> shown;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = dynamic_cast<Window*>(w); window && window->isVisible()) shown.push_back(window);
  return shown;
}

// The window of a kind that `open` put on the screen; none when it put none
// there, or more than one.
template <class Window>
Window* ShownBy(const std::function<void()>& open) {
  const std::vector<Window*> before = ShownWindows<Window>();
  open();
  Window* found = nullptr;
  for (Window* w : ShownWindows<Window>()) {
    if (std::find(before.begin(), before.end(), w) != before.end()) continue;
    if (found) return nullptr;
    found = w;
  }
  return found;
}

// The one window of a kind on the screen, else the one `open` puts there.
template <class Window>
Window* ShownOrOpened(const std::function<void()>& open) {
  const std::vector<Window*> shown = ShownWindows<Window>();
  return shown.size() == 1 ? shown.front() : ShownBy<Window>(open);
}

}  // namespace testsupport
