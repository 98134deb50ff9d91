/*
 * Shows the current marker colour as a swatch on a toolbar face and lets the user replace it from
 * a pop-up of sixteen colours. Prepare builds the background pictures, RenderFace lays the swatch
 * from MakeColorRect over one of them, and HandlePaint copies the result to the screen. A mouse
 * release inside the button runs Action, which asks ChooseFromMenu for an index, stores the colour
 * and then tells MarkerColorChanged.
 */
#include "ui/controls/ColorPatchButton.h"

#include <QAction>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QPainter>

#include "platform/EventGuard.h"
#include "platform/PictureRegistry.h"

namespace {
// The position in this table is the index that callers pass and MarkerColorChanged reports, so
// reordering entries changes what existing indices mean.
constexpr QRgb kMarkerColors[16] = {0xE94023, 0x248FEA, 0x8EC3F4, 0x659AA3, 0x7BEA24, 0x00A81B,
                                    0x0FDCFF, 0xF50DF7, 0x6600AD, 0xFFFC54, 0xFF9C0D, 0x672C22,
                                    0xF495A3, 0x999999, 0xFEFBFA, 0x000000};
}

ColorPatchButton::ColorPatchButton(QWidget* parent) : UtilityButtonToggle(parent) {
  ChooseFromMenu = [this] { return ShowColorMenu(); };
}

// An index outside 0-15 gives an invalid QColor, not a fallback colour.
QColor ColorPatchButton::ColorOfIndex(int index) {
  if (index < 0 || index > 15) return QColor();
  return QColor::fromRgb(kMarkerColors[index]);
}

void ColorPatchButton::SetColorByColorIndexNumber(int index) {
  if (index >= 0 && index <= 15) MarkerColor = ColorOfIndex(index);
  update();
}

void ColorPatchButton::SetType(int type) {
  Type = type;
  Prepare();
  update();
}

// Casting to int cuts the fraction: red 0xE9 (233) at 0.8 is 186.4 and becomes 186.
void ColorPatchButton::DarkenColorByPercent(double factor, QColor& color) {
  color = QColor(static_cast<int>(color.red() * factor), static_cast<int>(color.green() * factor),
                 static_cast<int>(color.blue() * factor));
}

void ColorPatchButton::Prepare() {
  // The face is composed for the control's size: the toolbar strip and its caps.
  const int w = std::max(1, width()), h = std::max(1, height());
  QPixmap normal(w, h);
  normal.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is assigned, as QPixmap makes a deep copy
    // of one still being painted.
    QPainter g(&normal);
    const QPixmap& strip = Pictures::Get(QStringLiteral("ToolbarBackgroundImage"));
    // A single pixel column of the strip is stretched over the whole width, so any button width
    // works.
    g.drawPixmap(QRect(0, 0, w, h), strip, QRect(0, 0, 1, strip.height()));
    g.drawPixmap(0, 0, Pictures::Get(QStringLiteral("ToolbarCapLeftImage")));
    g.drawPixmap(w - 1, 0, Pictures::Get(QStringLiteral("ToolbarCapRightImage")));
  }
  NormalPicture = normal;
  PressedPicture = Pictures::Get(QStringLiteral("LyricColorButtonPressedImage"));
  DisabledPicture = Pictures::Get(QStringLiteral("LyricColorButtonInactiveImage"));
  NormalToggledPicture = PressedPicture;
  PressedToggledPicture = PressedPicture;
  DisabledToggledPicture = DisabledPicture;
}

// A 40 x 30 button gets a 28 x 18 swatch: a one-pixel outer ring, a one-pixel inner ring and a 24
// x 14 centre in the plain colour.
QImage ColorPatchButton::MakeColorRect() const {
  const int w = std::max(1, width() - 12), h = std::max(1, height() - 12);
  QImage swatch(w, h, QImage::Format_RGB32);
  QColor outer = MarkerColor, inner = MarkerColor;
  DarkenColorByPercent(0.8, outer);
  DarkenColorByPercent(0.9, inner);
  QPainter g(&swatch);
  g.fillRect(QRect(0, 0, w, h), outer);
  g.fillRect(QRect(1, 1, w - 2, h - 2), inner);
  g.fillRect(QRect(2, 2, w - 4, h - 4), MarkerColor);
  return swatch;
}

QImage ColorPatchButton::RenderFace() const {
  QImage face(size(), QImage::Format_ARGB32_Premultiplied);
  face.fill(Qt::transparent);
  QPainter g(&face);
  // Dragging the pointer off a held button shows the normal face again, matching HandleMouseUp,
  // which ignores a release outside.
  const QPixmap& back = !isEnabled() ? DisabledPicture : (Pressed && MouseIn ? PressedPicture : NormalPicture);
  g.drawPixmap(0, 0, back);
  const QImage swatch = MakeColorRect();
  const int x = static_cast<int>(width() / 2.0 - swatch.width() / 2.0);
  const int y = static_cast<int>(height() / 2.0 - swatch.height() / 2.0);
  g.drawImage(x, y, swatch);
  return face;
}

void ColorPatchButton::HandlePaint(QPainter& g) { g.drawImage(0, 0, RenderFace()); }

void ColorPatchButton::HandleMouseUp(int x, int y) {
  // Cleared before Action, because the menu blocks there and the button would otherwise look
  // pressed for as long as it is open.
  Pressed = false;
  update();
  if (isEnabled() && IsInside(x, y)) Action();
}

void ColorPatchButton::Action() {
  const std::optional<int> chosen = ChooseFromMenu ? ChooseFromMenu() : std::nullopt;
  if (!chosen || *chosen < 0 || *chosen > 15) return;
  MarkerColor = ColorOfIndex(*chosen);
  update();
  if (MarkerColorChanged) platform::GuardedCall([&] { MarkerColorChanged(*chosen); });
}

std::optional<int> ColorPatchButton::ShowColorMenu() {
  QMenu menu;
  QList<QAction*> items;
  for (int i = 0; i < 16; ++i) {
    QPixmap icon(50, 16);
    icon.fill(ColorOfIndex(i));
    items << menu.addAction(QIcon(icon), QString());
  }
  menu.setStyleSheet(QStringLiteral("QMenu { icon-size: 50px 16px; }"));
  QAction* chosen = menu.exec(QCursor::pos());
  // The entries have no text, so the choice is found by its action pointer; a dismissed menu
  // returns null, which matches none.
  for (int i = 0; i < items.size(); ++i)
    if (items[i] == chosen) return i;
  return std::nullopt;
}
