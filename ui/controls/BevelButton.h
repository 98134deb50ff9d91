#pragma once
// A small bevelled push button that can carry a caption, a centred icon and
// a pop-up menu at its right side (the light-show editor's channel strips).
// Choosing a menu row makes it the button's menu value and raises Action; a
// press the MouseDown handler takes (returns true) does nothing else, which
// turns the button into a read-out box.
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class BevelButton : public QWidget {
  Q_OBJECT
 public:
  explicit BevelButton(QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  // The caption flush left (the address and read-out buttons) or centred.
  void SetCaptionLeft(bool left);
  QPixmap Icon() const { return icon_; }
  void SetIcon(const QPixmap& icon);
  void SetHelpTag(const QString& tag) { setToolTip(tag); }
  QString HelpTag() const { return toolTip(); }

  // The pop-up menu: rows as shown (a "&&" shows one ampersand), the chosen
  // row (-1 for none). A button without rows has no menu.
  void DeleteAllRows();
  void AddRow(const QString& text);
  int RowCount() const { return static_cast<int>(rows_.size()); }
  QString List(int row) const;
  int MenuValue() const { return menuValue_; }
  // Selects a row; raises nothing.
  void SetMenuValue(int row);
  bool HasMenu() const { return !rows_.isEmpty(); }

  // A press on the button: true takes it (no menu, no Action).
  std::function<bool(int x, int y)> MouseDown;
  // A menu row was chosen: MenuValue is that row by now.
  std::function<void()> Action;

  // Pops the menu up as a press does and takes the chosen row (tests use
  // the contextual menu's chooser to answer).
  void PopUpMenu();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QString caption_;
  QPixmap icon_;
  QStringList rows_;
  int menuValue_ = -1;
  bool captionLeft_ = false;
  bool pressed_ = false;
};
