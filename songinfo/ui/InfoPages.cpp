/*
 * Builds the pages' shared base, a layer over the window's content that looks up the edited row's
 * owner through the window on each read instead of keeping it. Two free helpers choose fonts for
 * the pages' labels.
 */
#include "songinfo/ui/InfoPages.h"

#include <QFontMetrics>
#include <QLabel>

#include "platform/widgets/ListBox.h"
#include "songinfo/ui/InfoWindow.h"
#include "ui/mainwindow/RunWindow.h"

InfoPage::InfoPage(InfoWindow* window, QWidget* content) : QWidget(content), window_(window) {
  setGeometry(content->rect());
  setAttribute(Qt::WA_NoSystemBackground, true);
}

RunWindow* InfoPage::EditedRowOwner() const { return window_->EditedRowOwner(); }

QString InfoPage::EditedCell(int column) const {
  RunWindow* w = EditedRowOwner();
  return w ? w->Playlist->Cell(window_->EditedRow, column) : QString();
}

void ShrinkToFit(const std::vector<QLabel*>& labels, const QStringList& widest) {
  if (labels.empty()) return;
  QFont font = labels.front()->font();
  // Qt reports -1 for the unit a font was not set in, so size, floor and steps all stay in the
  // font's own unit.
  const bool pixels = font.pixelSize() > 0;
  const auto size = [&] { return pixels ? font.pixelSize() : font.pointSize(); };
  const auto fits = [&] {
    // Measured afresh on each call, because the loop below changes the captured font.
    const QFontMetrics metrics(font);
    for (const QLabel* label : labels)
      for (const QString& text : widest.isEmpty() ? QStringList{label->text()} : widest)
        if (metrics.horizontalAdvance(text) > label->width()) return false;
    return true;
  };
  // 7 points, or about 9 pixels, stays readable.
  const int smallest = pixels ? 9 : 7;
  // A 10-point font takes at most three steps, to 7; one already at or below the floor keeps its
  // size.
  while (size() > smallest && !fits()) {
    if (pixels)
      font.setPixelSize(font.pixelSize() - 1);
    else
      font.setPointSize(font.pointSize() - 1);
  }
  for (QLabel* label : labels) label->setFont(font);
}

QFont SizedFont(const QFont& base, int pixels, bool bold) {
  QFont font(base);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}
