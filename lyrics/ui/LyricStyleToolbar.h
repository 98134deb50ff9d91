#pragma once
// The lyrics editor's style toolbar: the bold, italic and underline
// toggles, the text colour button with its swatch, the three alignment
// toggles, the font and size buttons with their menus, the lock, the clear
// and the slice buttons, and the fillers between them. It styles the text
// field it is given and follows the field's style as the caret moves.
//
// The toolbar covers the window's bottom strip from x 196 (the bold
// button) to the end of the widening filler; the time display left of it
// and the time-code list's buttons right of it are the window's.
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QTextDocument>
#include <QWidget>
#include <functional>
#include <optional>

#include "lyrics/LyricStyleToolbarRules.h"

class LyricEditorField;
class UtilityButton;
class UtilityButtonToggle;
class IconButton;
class ActionTextButton;
namespace platform {
class Canvas;
}

class LyricStyleToolbar : public QWidget {
  Q_OBJECT
 public:
  // The toolbar's left edge in the window at the design size.
  static constexpr int kLeft = 196;

  explicit LyricStyleToolbar(LyricEditorField& field, QWidget* parent = nullptr);

  // The controls, by the names the window's layout gives them, section by
  // section from the left, each section ended by its filler.
  UtilityButtonToggle *BoldButton = nullptr, *ItalicButton = nullptr, *UnderlineButton = nullptr;
  IconButton* TextColorButton = nullptr;
  platform::Canvas* MIDIEdiorToolbarFiller111 = nullptr;
  UtilityButtonToggle *AlignLeftButton = nullptr, *AlignCenterButton = nullptr, *AlignRightButton = nullptr;
  platform::Canvas* MIDIEdiorToolbarFiller1111 = nullptr;
  ActionTextButton *FontMenuButton = nullptr, *FontSizeButton = nullptr;
  UtilityButtonToggle* LockButton = nullptr;
  UtilityButton *ClearLyricsButton = nullptr, *SliceButton = nullptr;
  platform::Canvas* MIDIEdiorToolbarFiller1112 = nullptr;

  // Hooks of the window. Slice: cut the selection or the text up to the
  // caret into a timed row (the lock is down when it is called).
  // LockChanged: the lock went down (true) or up.
  std::function<void()> Slice;
  std::function<void(bool down)> LockChanged;

  // Runs the controls' open handlers (once, when the window's controls are
  // created): the swatch, the font and size captions from the preferences.
  void RaiseOpen();
  // False until the window has finished opening; the toolbar follows the
  // text only once it is true.
  bool WindowIsOpened = false;

  // The lock: down while the field keeps its content.
  bool Locked() const;

  // Following the text (the field's selection, caret and mouse-up events,
  // and the text change, are connected to these).
  void MakeButtonsMatchCurrentStyle();
  void UpdateButtonsOnTextChange();
  // Empties the field without a question; the next typed text gets the
  // toolbar's alignment, colour, size and font. Rows are not touched.
  void ClearLyricsDisplay();
  // Every control on or off (the window's start-up while the waveform builds).
  // While they are off, following the text enables none of them.
  void SetButtonsEnabled(bool enabled);

  // The swatch colour and picture.
  QColor GetColor() const { return ButtonColor; }
  void SetColor(const QColor& c);
  void DisplayColorRect();
  void CheckScrap();
  QColor ButtonColor;
  QImage Scrap;
  LyricStyleToolbarRules::FontSizeDictionary FontSizeDictionary;

  // What the buttons show now.
  LyricStyleToolbarRules::ToolbarState State() const;
  // How often the field's text was read to learn whether it holds any
  // (once per change of the text, however many events follow it).
  long long TextScans() const { return textScans_; }

  // The handlers of the controls.
  void BoldButton_Action();
  void ItalicButton_Action();
  void UnderlineButton_Action();
  void AlignLeftButton_Action();
  void AlignCenterButton_Action();
  void AlignRightButton_Action();
  void TextColorButton_Open();
  void TextColorButton_Action();
  void FontMenuButton_Open();
  void FontMenuButton_Action();
  void FontSizeButton_Open();
  void FontSizeButton_Action();
  void LockButton_Action();
  void ClearLyricsButton_Action();
  void SliceButton_Action();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ApplyState(const LyricStyleToolbarRules::ToolbarState& state);
  void SetAlignment(UtilityButtonToggle* down);
  void RepaintButtons();
  // Whether the field's text holds more than breaks, read again only after
  // the text (or the field's document) changed.
  bool ContainsText();

  LyricEditorField& field_;
  std::optional<bool> containsText_;
  QPointer<QTextDocument> watched_;  // whose changes clear containsText_
  QMetaObject::Connection watching_;
  long long textScans_ = 0;
  bool opened_ = false;
  bool held_ = false;  // SetButtonsEnabled(false) until SetButtonsEnabled(true)
};
