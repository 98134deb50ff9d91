#pragma once
// The small button with which the timeline editors pick the colour of new
// event markers: a swatch of MarkerColor on a toolbar face; a click opens a
// menu of the 16 marker colours and reports the chosen index.
#include <QColor>
#include <functional>
#include <optional>

#include "ui/controls/SkinnedButtons.h"

class ColorPatchButton : public UtilityButtonToggle {
  Q_OBJECT
 public:
  explicit ColorPatchButton(QWidget* parent = nullptr);

  // The 16 marker colours by index (white is FEFBFA).
  static QColor ColorOfIndex(int index);

  QColor MarkerColor = QColor(0xE9, 0x40, 0x23);

  // Sets MarkerColor from the table and repaints; an index outside 0-15
  // keeps the colour. Raises nothing.
  void SetColorByColorIndexNumber(int index);
  void SetType(int type) override;

  // Raised after the user chose a colour from the menu (also the current one).
  std::function<void(int index)> MarkerColorChanged;

  // Shows the colour menu and returns the chosen index, or nothing when it
  // was dismissed. Tests replace it; by default a pop-up menu at the mouse.
  std::function<std::optional<int>()> ChooseFromMenu;

  // Multiplies red, green and blue by `factor`, dropping the fractions.
  static void DarkenColorByPercent(double factor, QColor& color);
  // The swatch: (width - 12) x (height - 12), rings at 80 % and 90 %.
  QImage MakeColorRect() const;
  // The face as a paint draws it.
  QImage RenderFace() const;

 protected:
  void Prepare() override;
  void HandlePaint(QPainter& g) override;
  void HandleMouseUp(int x, int y) override;
  void Action();

 private:
  std::optional<int> ShowColorMenu();
};
