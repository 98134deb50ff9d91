/*
 * Turns a list box into printed pages by placing two adapters around PlaylistPrint::TablePrinter:
 * one answers its questions about the table, the other measures and draws for it. print() runs the
 * dialogs, opens a painter on the printer, scales it to points and hands both adapters over.
 * Measuring and drawing share the painter's current font, so a font must be set before text is
 * measured. The adapters hold references and last for a single print.
 */
#include "ui/playlistview/ListboxPrinter.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <map>

#include "app/ui/AlertWindows.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/ListBox.h"
#include "platform/PictureRegistry.h"
#include "playlist/PlaylistPrintLayout.h"

namespace {

// The list as the printing reads it, live at every step.
class ListSource : public PlaylistPrint::Source {
 public:
  explicit ListSource(const platform::ListBox& list) : list_(list) {}
  int RowCount() const override { return list_.RowCount(); }
  int ColumnCount() const override { return list_.ColumnCount(); }
  bool HasHeading() const override { return list_.HasHeading(); }
  QString Heading(int column) const override { return list_.Heading(column); }
  QString Cell(int row, int column) const override { return list_.Cell(row, column); }
  bool CellBold(int row, int column) const override { return list_.CellBold(row, column); }
  bool CellItalic(int row, int column) const override { return list_.CellItalic(row, column); }
  int ColumnAlignment(int column) const override { return list_.ColumnAlignment(column); }
  int ColumnWidth(int column) const override { return list_.ColumnWidthActual(column); }
  QString FontName() const override { return list_.TextFont(); }
  int TextSize() const override { return list_.TextSize(); }

 private:
  const platform::ListBox& list_;
};

// A printer page through a painter scaled to 1/72 inch. Fonts are sized in
// pixels, which the scale turns into points whatever the printer's resolution.
class PrinterSurface : public PlaylistPrint::Surface {
 public:
  // The painter must already be scaled by the caller; deviceScale only decides how many pixels a
  // picture gets.
  PrinterSurface(QPainter& painter, double deviceScale) : painter_(painter), deviceScale_(deviceScale) {}

  void SetForeColor(const QColor& color) override { color_ = color; }
  void SetFont(const QString& name, int size, bool bold, bool italic) override {
    // An empty name, "System" or "SmallSystem" keeps the application font's family.
    QFont font = QApplication::font();
    const bool system = name.isEmpty() || name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0 ||
                        name.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) == 0;
    if (!system) font.setFamily(name);
    // Qt refuses a pixel size of 0 or less, so 1 is the floor.
    font.setPixelSize(std::max(size, 1));
    font.setBold(bold);
    font.setItalic(italic);
    painter_.setFont(font);
  }
  int TextAscent() const override { return static_cast<int>(Metrics().ascent()); }
  int LineHeight() const override { return static_cast<int>(Metrics().height()); }
  double TextWidth(const QString& text) const override { return Metrics().horizontalAdvance(text); }
  int TextHeight(const QString& text, int wrapWidth) const override {
    // The box is tall enough that only its width limits the text; a width of 0 or less counts as
    // 1.
    const QRectF box(0, 0, std::max(wrapWidth, 1), 1e6);
    return static_cast<int>(Metrics().boundingRect(box, Qt::TextWordWrap, text).height());
  }
  void DrawText(const QString& text, int x, int baseline, int maxWidth) override {
    if (text.isEmpty() || maxWidth <= 0) return;
    // Text too wide for its column ends in an ellipsis instead of running into the next one.
    const QString shown = Metrics().elidedText(text, Qt::ElideRight, maxWidth);
    if (shown.isEmpty()) return;
    painter_.setPen(color_);
    painter_.drawText(QPointF(x, baseline), shown);
  }
  void FillRect(int x, int y, int width, int height) override { painter_.fillRect(x, y, width, height, color_); }
  void DrawLine(int x1, int y1, int x2, int y2) override {
    // Flat caps end the line exactly at its end points; the width of 1 is one point, since the pen
    // scales with the painter.
    painter_.setPen(QPen(color_, 1, Qt::SolidLine, Qt::FlatCap));
    painter_.drawLine(x1, y1, x2, y2);
  }
  QSize PictureSize(const QString& name) const override { return Pictures::Get(name).size(); }
  void DrawPicture(const QString& name, int x, int y, int width, int height) override {
    painter_.drawImage(QRectF(x, y, width, height), Scaled(name, width, height));
  }
  void NextPage() override {
    // The painter stays active across the page break, keeping its scale and font.
    if (auto* printer = dynamic_cast<QPrinter*>(painter_.device())) printer->newPage();
  }

 private:
  QFontMetricsF Metrics() const { return QFontMetricsF(painter_.font()); }

  // The picture scaled for a box, its white made transparent. Scaled to the
  // printer's pixels for a sharp print, but never above the picture's own
  // pixels; made once per size, so the printout holds each copy once.
  const QImage& Scaled(const QString& name, int width, int height) {
    const QString key = QStringLiteral("%1/%2x%3").arg(name).arg(width).arg(height);
    if (auto found = scaled_.find(key); found != scaled_.end()) return found->second;
    const QPixmap& own = Pictures::Get(name);
    // With a 600 dpi printer the scale is 8.33, so a box 68 wide asks for 566 pixels; a picture
    // 136 wide limits that to 136. The limit never falls below the box's own size, so a picture 40
    // wide gets 68.
    const QSize pixels(std::clamp(static_cast<int>(width * deviceScale_), 1, std::max(own.width(), width)),
                       std::clamp(static_cast<int>(height * deviceScale_), 1, std::max(own.height(), height)));
    // The loop below reads each pixel as a 32-bit QRgb, hence the conversion.
    QImage image = own.toImage()
                       .convertToFormat(QImage::Format_ARGB32)
                       .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Only pure white is cleared, whatever its alpha; near-white shades blended by the smooth
    // scaling stay.
    for (int row = 0; row < image.height(); ++row) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
      for (int col = 0; col < image.width(); ++col)
        if ((line[col] & 0x00ffffff) == 0x00ffffff) line[col] = 0;
    }
    // Map entries do not move when others are added, so the returned reference stays valid as long
    // as the surface.
    return scaled_.emplace(key, std::move(image)).first->second;
  }

  QPainter& painter_;
  double deviceScale_;
  QColor color_ = Qt::black;
  std::map<QString, QImage> scaled_;
};

}  // namespace

void ListboxPrinter::print(const platform::ListBox& list, bool fitToPage) {
  source = &list;
  // A new page set-up each time: nothing of an earlier print is reused.
  QPrinter printer(QPrinter::HighResolution);
  if (!platform::Dialogs::PageSetupDialog(printer)) return;
  if (!platform::Dialogs::PrintDialog(printer)) return;

  // Declared after the printer, so that it is destroyed first on every way out.
  QPainter painter;
  if (!painter.begin(&printer)) {
    ShowAlert(QStringLiteral("The playlist could not be printed."),
              QStringLiteral("The printer or the file chosen in the print dialog could not be opened."));
    return;
  }
  // At 600 dpi one unit becomes 8.33 device pixels, so text of size 10 prints 10 points high.
  const double deviceScale = printer.resolution() / 72.0;
  painter.scale(deviceScale, deviceScale);
  // Read after the dialogs, which can change paper and margins, and in points to match the
  // painter's units.
  const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Point);
  PrinterSurface surface(painter, deviceScale);
  ListSource table(list);
  // Fractions are cut, so a width of 559.3 is laid out as 559 and stays inside the printable area.
  PlaylistPrint::TablePrinter(table, surface, static_cast<int>(printable.width()),
                              static_cast<int>(printable.height()))
      .Print(fitToPage);
  painter.end();
}
