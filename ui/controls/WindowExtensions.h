#pragma once
// Operations every window offers. On Linux they do nothing: Qt coalesces
// updates by itself and the windows are shown and hidden without animation.
// Callers may rely on nothing happening.
class QWidget;

namespace WindowExtensions {

void FreezeUpdate(QWidget* window);
void UnfreezeUpdate(QWidget* window);
void AnimateWindow(QWidget* window, int duration, int flags);

}  // namespace WindowExtensions
