#pragma once
// The pages of the song information window's tab panel. Each page is a
// transparent layer over the window's whole content area, so its controls
// are placed in the window's own coordinates, as the layout gives them; the
// window shows only the selected page's layer, under the tab bar.
#include <QStringList>
#include <QWidget>

#include <vector>

class QFont;
class QLabel;

class InfoWindow;
class RunWindow;

class InfoPage : public QWidget {
 public:
  InfoPage(InfoWindow* window, QWidget* content);

  InfoWindow& Window() const { return *window_; }
  // The main window while the edited row is still in its playlist; the
  // row's cell of `column`, empty when the row is gone.
  RunWindow* EditedRowOwner() const;
  QString EditedCell(int column) const;

  // The controls' opening handlers: the page shows the edited row's values.
  // Run once by the window's opening, before the General page's facts.
  virtual void Open() {}
  // The page's share of the window's opening, after the General page's
  // facts (a MIDI song has been parsed by then).
  virtual void Fill() {}
  // The page became the selected one / stopped being it.
  virtual void Shown() {}
  virtual void Left() {}
  // The window is closing (its OK button or Return); runs before the window
  // leaves the Window menu.
  virtual void Closing() {}

 private:
  InfoWindow* window_;
};

// The layout's sizes assume a narrower system font than Linux has: gives the
// labels one font, no larger than their own, at which each label's text (or,
// when given, every text of `widest`, for readouts whose text changes) fits
// the label's width, rather than being cut off. Stops at 7 points.
void ShrinkToFit(const std::vector<QLabel*>& labels, const QStringList& widest = {});

// `base` at `pixels` pixels, bold or not: the layout gives the pages' text
// sizes in pixels.
QFont SizedFont(const QFont& base, int pixels, bool bold);
