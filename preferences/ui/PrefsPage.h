#pragma once
// One page of the preferences window. A page builds its controls in its
// constructor (the layout gives window coordinates; At() turns them into the
// page's own, the page lying at 4,59 in the window), gives each control its
// stored value as the window opens (Load), stores what its controls change
// at once from their own handlers, and stores the rest when the window
// closes (StoreOnClose, in the order the closing lists the page's rows).
#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QPalette>
#include <QRect>
#include <QWidget>

class PrefsPage : public QWidget {
 public:
  explicit PrefsPage(QWidget* parent = nullptr) : QWidget(parent) {}

  // The page's place in the window's content area.
  static constexpr int kLeft = 4;
  static constexpr int kTop = 59;
  static constexpr int kWidth = 473;
  static constexpr int kHeight = 625;
  // A rectangle given in window coordinates, in the page's own.
  static QRect At(int left, int top, int width, int height) { return QRect(left - kLeft, top - kTop, width, height); }

  // The controls' opening handlers: each shows its stored preference.
  virtual void Load() {}
  // The page's share of the window's closing.
  virtual void StoreOnClose() {}

  // False while the window is still opening: handlers that would take the
  // values given during the opening for the user's changes wait for it.
  bool WindowOpened() const { return opened_ ? *opened_ : true; }
  void SetOpenedFlag(const bool* opened) { opened_ = opened; }

 protected:
  // The page's name and look: the window's light grey under black text, at
  // the page's full size.
  void SetUpPage(const char* name) {
    setObjectName(QLatin1String(name));
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(0xEC, 0xEC, 0xEC));
    look.setColor(QPalette::WindowText, Qt::black);
    setPalette(look);
    setAutoFillBackground(true);
    resize(kWidth, kHeight);
  }

 private:
  const bool* opened_ = nullptr;
};

// What the pages' layouts share.
namespace PrefsControls {

// The design's point sizes are pixel sizes here. The weight is always set,
// so that a control inside a group box does not take the box's bold caption.
inline QFont PixelFont(const QFont& base, int pixels, bool bold = false) {
  QFont font = base;
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}
inline QFont PixelFont(int pixels, bool bold = false) { return PixelFont(QFont(), pixels, bold); }

// A rectangle of the page's coordinates, in those of a group box on the page.
inline QRect InGroup(const QWidget* group, const QRect& onPage) { return onPage.translated(-group->pos()); }

// A group box with the design's bold 13-pixel caption at a page rectangle.
inline QGroupBox* MakeGroupBox(QWidget* page, const QString& caption, const QRect& onPage,
                               const char* name = nullptr) {
  auto* group = new QGroupBox(caption, page);
  if (name) group->setObjectName(QLatin1String(name));
  group->setFont(PixelFont(page->font(), 13, true));
  group->setGeometry(onPage);
  return group;
}

}  // namespace PrefsControls
