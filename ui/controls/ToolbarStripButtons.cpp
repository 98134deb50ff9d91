/*
 * Draws the strip buttons and turns mouse presses into actions. HandlePaint shows the image
 * RenderFace builds: strip, end caps, the subclass's DrawContent, then the tint for a disabled or
 * pressed button. The mouse handlers change Pressed and Value and ask for a repaint; the face is
 * built afresh from those fields at each paint, with nothing cached. The menu button raises its
 * action during the press, the icon buttons on a release inside.
 */
#include "ui/controls/ToolbarStripButtons.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "platform/PictureRegistry.h"

namespace {

const QColor kStripInk(0xC2, 0xD3, 0xE4);

// The labels' size 10 of the layouts is in pixels there; 12 pixels keep the
// same fit and read better on a dark strip.
QFont StripFont(const QFont& base) {
  QFont f = base;
  f.setPixelSize(12);
  return f;
}

}  // namespace

void PaintDarkBlueStrip(QPainter& g, int width, int height) {
  const QPixmap& strip = Pictures::Get(QStringLiteral("DarkBlueToolbarBackgroundImage"));
  if (strip.isNull())
    g.fillRect(QRect(0, 0, width, height), QColor(0x2B, 0x3A, 0x5C));
  else
    g.drawPixmap(QRect(0, 0, width, height), strip, QRect(0, 0, 1, strip.height()));
}

ToolbarStripButtonBase::ToolbarStripButtonBase(QWidget* parent) : SkinnedButtonBase(parent) {}

QImage ToolbarStripButtonBase::RenderFace() const {
  const int w = width(), h = height();
  QImage face(w, h, QImage::Format_ARGB32_Premultiplied);
  face.fill(Qt::transparent);
  QPainter g(&face);
  // Set before DrawContent runs, because the menu button measures and elides its texts with the
  // painter's font.
  g.setFont(StripFont(font()));
  const QPixmap& strip = Pictures::Get(QStringLiteral("DarkBlueToolbarBackgroundImage"));
  g.drawPixmap(QRect(0, 0, w, h), strip, QRect(0, 0, 1, strip.height()));
  const QPixmap& cap = Pictures::Get(QStringLiteral("DarkBlueToolbarEndCapImage"));
  if (HasLeftCap) g.drawPixmap(0, 1, cap);
  // Only the cap's first two columns fall inside the face; the image edge clips the rest.
  if (HasRightCap) g.drawPixmap(w - 2, 1, cap);
  // Content goes under the two overlays, so label, icon and arrow are tinted along with the strip.
  DrawContent(g, w, h);
  // White at 64/255 washes out; black at 64/255 darkens.
  if (!isEnabled()) g.fillRect(QRect(0, 0, w, h), QColor(255, 255, 255, 64));
  if (Pressed) g.fillRect(QRect(0, 0, w, h), QColor(0, 0, 0, 64));
  return face;
}

void ToolbarStripButtonBase::HandlePaint(QPainter& g) { g.drawImage(0, 0, RenderFace()); }

// --- DescriptionMenuButton ----------------------------------------------------

DescriptionMenuButton::DescriptionMenuButton(QWidget* parent) : ToolbarStripButtonBase(parent) {
  // The face depends on Pressed and the enabled state but not on MouseIn, so entering changes
  // nothing that is drawn.
  repaintOnEnter_ = false;
}

// The value ends 4 pixels before the arrow, but never starts closer than 6 pixels past the label's
// width. With width 200, label 60, arrow 12 and value 50, x is 200 - 12 - 4 - 50 = 134 and the
// limit is 200 - 5 - 60 - 2 - 12 - 4 = 117. A value 150 wide would start at 34, so x is raised to
// 66, and the elided text ends by 183, short of the arrow at 188. The right cap's shift comes
// after the clamp.
DescriptionMenuButton::ValuePlace DescriptionMenuButton::PlaceValue(int labelWidth, double labelWidthExact,
                                                                    int valueWidth, int arrowWidth) const {
  const int w = width();
  int x = w - arrowWidth - 4 - valueWidth;
  if (x < labelWidth + 6) x = labelWidth + 6;
  const int limit = static_cast<int>(w - 5 - labelWidthExact - 2 - arrowWidth - 4);
  if (HasRightCap) x -= 2;
  return {x, limit};
}

void DescriptionMenuButton::DrawContent(QPainter& g, int w, int h) const {
  const QFontMetricsF fm(g.font());
  const double labelExact = fm.horizontalAdvance(DescriptionText);
  const int valueWidth = static_cast<int>(fm.horizontalAdvance(SelectedItem));
  const QPixmap& arrow = Pictures::Get(QStringLiteral("MenuButtonArrowImage"));
  const ValuePlace place = PlaceValue(static_cast<int>(labelExact), labelExact, valueWidth, arrow.width());
  // The two pixels given up to the right cap match the shift PlaceValue applies to the value.
  g.drawPixmap(HasRightCap ? w - arrow.width() - 2 : w - arrow.width(), 1, arrow);
  g.setPen(kStripInk);
  g.drawText(5, h - 7, DescriptionText);
  // A limit of nothing shows nothing rather than a lone ellipsis.
  if (place.limit > 0) {
    const QString shown = QFontMetrics(g.font()).elidedText(SelectedItem, Qt::ElideRight, place.limit);
    g.drawText(place.x, h - 7, shown);
  }
}

bool DescriptionMenuButton::HandleMouseDown(int x, int y) {
  Pressed = true;
  MouseIn = true;
  update();
  if (isEnabled() && IsInside(x, y)) {
    // update() only queues a paint; repaint() draws now, before RaiseAction holds up the event
    // loop.
    repaint();  // darkened while the window's menu or dialog is open
    RaiseAction();
    // Cleared once the action returns, without waiting for HandleMouseUp.
    Pressed = false;
    update();
  }
  return true;
}

void DescriptionMenuButton::HandleMouseUp(int, int) {
  Pressed = false;
  update();
}

// --- TestIconButton -------------------------------------------------------------

TestIconButton::TestIconButton(QWidget* parent) : ToolbarStripButtonBase(parent) {}

void TestIconButton::DrawIcon(QPainter& g, const QPixmap& icon, int w, int h) const {
  if (icon.isNull()) return;
  // The offset is added before the cast drops the fraction: width 25, icon 16 and IconDx 1 give
  // 12.5 - 8 + 1 = 5.5, so x is 5.
  const int x = static_cast<int>(w / 2.0 - icon.width() / 2.0 + IconDx);
  const int y = static_cast<int>(h / 2.0 - icon.height() / 2.0 + IconDy);
  g.drawPixmap(x, y, icon);
}

void TestIconButton::DrawContent(QPainter& g, int w, int h) const { DrawIcon(g, Icon, w, h); }

bool TestIconButton::HandleMouseDown(int, int) {
  Pressed = true;
  MouseIn = true;
  update();
  return true;
}

void TestIconButton::HandleMouseUp(int x, int y) {
  Pressed = false;
  update();
  if (isEnabled() && IsInside(x, y)) {
    // Flipped before the action, so a handler reads the new Value. The update() above only queued
    // a paint, which therefore shows the new state too.
    Value = !Value;
    RaiseAction();
  }
}

// --- IconButtonToggle -------------------------------------------------------------

IconButtonToggle::IconButtonToggle(QWidget* parent) : TestIconButton(parent) {}

void IconButtonToggle::DrawContent(QPainter& g, int w, int h) const {
  // A null ToggledIcon draws no icon while Value is true; there is no fallback to Icon.
  DrawIcon(g, Value ? ToggledIcon : Icon, w, h);
  if (HasText) {
    g.setPen(kStripInk);
    g.drawText(TextDx, h - 7, Text);
  }
}
