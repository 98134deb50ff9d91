#include "ui/controls/AquaSwitch.h"

#include <QPainter>

#include "platform/EventGuard.h"
#include "platform/PictureRegistry.h"

AquaSwitch::AquaSwitch(QWidget* parent) : platform::Canvas(parent) {
  platform::Canvas::Open = [this] { Opening(); };
}

void AquaSwitch::Opening() {
  resize(35, 19);
  // The masks are drawn into the shared strips when the registry loads them.
  if (Open) platform::GuardedCall(Open);
}

void AquaSwitch::SetValue(bool value) {
  if (value == State) return;
  State = value;
  update();
}

int AquaSwitch::FrameX() const {
  if (State) return Pressed ? 35 : 0;
  return Pressed ? 105 : 70;
}

void AquaSwitch::HandlePaint(QPainter& g) {
  const QPixmap& strip = Pictures::Get(Variation == 1 ? QStringLiteral("switchgraphite") : QStringLiteral("switchblue"));
  g.drawPixmap(QRect(0, 0, 35, 19), strip, QRect(FrameX(), 0, 35, 19));
}

bool AquaSwitch::HandleMouseDown(int x, int y) {
  Pressed = true;
  update();
  if (MouseDown) platform::GuardedCall([&] { MouseDown(x, y); });
  return true;
}

void AquaSwitch::HandleMouseUp(int, int) {
  State = !State;
  Pressed = false;
  update();
  if (Action) platform::GuardedCall(Action);
}
