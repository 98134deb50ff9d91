#pragma once
// The buttons of the event editors' dark blue toolbar strips: a label with a
// chosen value and a menu arrow, a test button with an icon, and a check
// button with an icon and a label. They track the mouse like the skinned
// buttons but draw their faces themselves: darkened while pressed, washed
// out while disabled. Writing a property does not repaint: the writer does.
#include <QPixmap>
#include <QString>
#include <functional>

#include "ui/controls/SkinnedButtons.h"

// The face every strip button shares: strip, caps, content, overlays.
// The dark blue strip the editors' toolbars and panels stand on: its
// background picture's first column stretched over `width` x `height`, a
// plain dark blue while the picture is missing.
void PaintDarkBlueStrip(QPainter& g, int width, int height);

class ToolbarStripButtonBase : public SkinnedButtonBase {
  Q_OBJECT
 public:
  explicit ToolbarStripButtonBase(QWidget* parent = nullptr);

  bool HasLeftCap = false;
  bool HasRightCap = false;

  // The face as it is drawn now (what a paint puts on the screen).
  QImage RenderFace() const;

 protected:
  void HandlePaint(QPainter& g) override;
  virtual void DrawContent(QPainter& g, int w, int h) const = 0;
};

// Acts at the press: the window answers with a menu or a small dialog.
class DescriptionMenuButton : public ToolbarStripButtonBase {
  Q_OBJECT
 public:
  explicit DescriptionMenuButton(QWidget* parent = nullptr);

  QString DescriptionText;
  QString SelectedItem;

  // Where the value is drawn and how wide it may be (for the face and tests).
  struct ValuePlace {
    int x;
    int limit;
  };
  ValuePlace PlaceValue(int labelWidth, double labelWidthExact, int valueWidth, int arrowWidth) const;

 protected:
  bool HandleMouseDown(int x, int y) override;
  void HandleMouseUp(int x, int y) override;
  void DrawContent(QPainter& g, int w, int h) const override;
};

// Acts on a release inside, after Value has flipped.
class TestIconButton : public ToolbarStripButtonBase {
  Q_OBJECT
 public:
  explicit TestIconButton(QWidget* parent = nullptr);

  bool Value = false;
  QPixmap Icon;
  int IconDx = 0;
  int IconDy = 0;

 protected:
  bool HandleMouseDown(int x, int y) override;
  void HandleMouseUp(int x, int y) override;
  void DrawContent(QPainter& g, int w, int h) const override;
  void DrawIcon(QPainter& g, const QPixmap& icon, int w, int h) const;
};

class IconButtonToggle : public TestIconButton {
  Q_OBJECT
 public:
  explicit IconButtonToggle(QWidget* parent = nullptr);

  QPixmap ToggledIcon;
  bool HasText = false;
  QString Text;
  int TextDx = 0;

 protected:
  void DrawContent(QPainter& g, int w, int h) const override;
};
