/*
 * Empty bodies: each call returns at once, leaving the window untouched.
 */
#include "ui/controls/WindowExtensions.h"

namespace WindowExtensions {

void FreezeUpdate(QWidget*) {}
void UnfreezeUpdate(QWidget*) {}
void AnimateWindow(QWidget*, int, int) {}

}  // namespace WindowExtensions
