#pragma once
// The floating window that shows the foot controller's six buttons: the
// picture of the function each runs on its next press with a short readout
// under it. A click on a picture presses that pedal; a contextual click
// offers the pedal mapping. Closing it only hides it.
#include <QString>
#include <array>

#include "platform/widgets/Canvas.h"
#include "platform/widgets/Window.h"

namespace platform {
class ContextualMenu;
}

class FootControllerStatusWindow : public platform::Window {
  Q_OBJECT
 public:
  explicit FootControllerStatusWindow(QWidget* parent = nullptr);

  static constexpr int kButtons = 6;
  static constexpr int kWidth = 450;
  static constexpr int kHeight = 48;
  static constexpr int kReadoutWidth = 60;
  static constexpr int kReadoutHeight = 16;
  static constexpr int kReadoutTop = 27;
  // What a readout's text may take before it is shortened with an ellipsis.
  static constexpr int kReadoutTextWidth = 54;
  static int ReadoutLeft(int index) { return 15 + 74 * index; }

  // A canvas that also reports the contextual click (the right button, or
  // the left one with Ctrl) to ContextualMouseDown, instead of MouseDown.
  class ClickCanvas : public platform::Canvas {
   public:
    using platform::Canvas::Canvas;
    std::function<void(int x, int y)> ContextualMouseDown;

   protected:
    void mousePressEvent(QMouseEvent* event) override;
  };

  ClickCanvas* Canvas1 = nullptr;
  // Button n's picture is member n - 1.
  std::array<ClickCanvas*, kButtons> FootControllerIcon{};
  platform::ContextualMenu* FootControllerStatusMenu = nullptr;
  // Button n's text is entry n - 1; the main window writes them and repaints.
  std::array<QString, kButtons> ControllerFunctionReadout;

  // The readout text as it fits its patch: shortened with an ellipsis when
  // wider than kReadoutTextWidth in the readout font.
  QString ShownReadout(int index) const;

  // Whether the foot controller's line is open; the title says when it is not.
  void SetLineConnected(bool connected);
  bool LineConnected() const { return lineConnected_; }

  bool Canvas1_MouseDown(int x, int y, bool contextual);
  void Canvas1_Paint(QPainter& g);
  void Canvas1_Open();
  bool FootControllerIcon_MouseDown(int index, int x, int y, bool contextual);
  void FootControllerStatusMenu_Open();
  void FootControllerStatusMenu_Action();
  bool Event_CancelClose();
  bool Event_MouseDown(int x, int y);
  void PaintReadout(QPainter& g, int index);

 protected:
  bool CancelClose(bool appQuitting) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void PopUpMenu();
  bool lineConnected_ = false;
  bool placed_ = false;
};
