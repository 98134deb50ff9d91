#pragma once
// Private state of ListBox, shared by its store (ListBox.cpp) and its view
// (ListBoxView.cpp). Not for use outside those two files.
#include <QFont>
#include <QPointer>
#include <QString>
#include <functional>
#include <utility>

#include "platform/FontKeyedCache.h"
#include "platform/widgets/ListBox.h"

class QLineEdit;

namespace platform {

class ListBoxModel;
class ListBoxView;

// How a cell's text is drawn at a width: the text as shown (elided when it
// does not fit) and its width. Measuring a text shapes it, which costs more
// than drawing it, and a list paints the same texts again and again (every
// edit repaints the rows in sight), so each font keeps what it measured.
struct ListBoxTextFit {
  QString shown;
  int width = 0;
};
class ListBoxTextFits {
 public:
  // `text` fitted into `room` pixels in `font` (as QFontMetrics measures it).
  const ListBoxTextFit& Fit(const QFont& font, const QString& text, int room);

 private:
  FontKeyedCache<std::pair<QString, int>, ListBoxTextFit> fits_;
};

// What the list keeps of its own beside its table: the look, the view and
// the cell editor.
struct ListBox::Impl {
  bool hasHeading = false;
  bool columnsResizable = false;
  QString widths;
  int rowHeight = 0;  // 0: from the text size
  int textSize = 0;
  QString textFont;
  bool scrollVertical = true;
  bool scrollHorizontal = true;
  int scrollPosition = 0;  // kept while there is no view

  bool enableDrag = false;
  bool enableDragReorder = false;
  bool acceptTextDrop = false;
  std::function<bool(const QMimeData&)> acceptsData;

  bool opened = false;
  bool closed = false;
  bool contextual = false;

  // The view, made when the list is first shown.
  ListBoxModel* model = nullptr;
  ListBoxView* view = nullptr;

  // The cell editor; the table keeps which cell it edits.
  QPointer<QLineEdit> editor;
  bool endingEdit = false;

  ListBoxTextFits textFits;
  // The list's font as last built, with what it was built from: every cell
  // painted uses it, and one font kept keeps its metrics and glyphs found.
  struct {
    QFont application;
    QString family;
    int size = -1;
    QFont font;
  } listFont;
};

}  // namespace platform
