#pragma once
// Taking down what a test opened: the top-level windows of some classes.
#include <QApplication>
#include <QPointer>
#include <QWidget>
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

}  // namespace testsupport
