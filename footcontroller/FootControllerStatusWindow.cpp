#include "footcontroller/FootControllerStatusWindow.h"

FootControllerStatusWindow::FootControllerStatusWindow(QWidget* parent) : platform::Window(parent) {
  setWindowFlag(Qt::Tool, true);
  // The pedal indicators and hiding instead of closing come with the foot controller.
}
