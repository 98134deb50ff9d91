// The light-show editor's time line: the time-code list (adding the current
// scene, clicks, the heading band, dropped text, the painted rows), its
// pop-up menu of event commands, and the follow of a playhead moved while
// the song stands. The rows, markers, clipboard and view are the timeline
// frame's; this file says what the light show does with them.
#include <QFontMetrics>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <span>

#include "app/MenuEnabling.h"
#include "lighting/LightEventRow.h"
#include "lighting/ui/LightShowEditor.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/PictureRegistry.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "timeline/TimelineRows.h"
#include "timeline/TimelineView.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/WaveformCanvas.h"
#include "ui/controls/ColorPatchButton.h"
#include "ui/controls/SkinnedButtons.h"

namespace {

// The list's heading band: presses there do nothing.
constexpr int kHeadingBand = 18;
const QColor kStripe(0xE8, 0xF3, 0xFE);
const QColor kSelected(0x3D, 0x80, 0xDF);
// Relative luminance of a colour (sRGB), 0 for black to 1 for white.
double Luminance(const QColor& c) {
  const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// A name on a pill is written in whichever of black and white stands out
// more from it: white on the black, dark purple and brown pills.
bool WhiteOnPill(int colour) {
  if (colour < 0 || colour > 15) return false;
  const double l = Luminance(ColorPatchButton::ColorOfIndex(colour));
  return (1.0 + 0.05) / (l + 0.05) > (l + 0.05) / 0.05;
}

// Draws a cell's text at x 5, its baseline 5 above the cell's foot, made
// narrower when it is wider than the cell less 10: never cut or elided.
void DrawCondensed(QPainter& g, const QString& text) {
  const QSize size = platform::ListBox::CellSize(g);
  const int room = std::max(1, size.width() - 10);
  const int wide = QFontMetrics(g.font()).horizontalAdvance(text);
  g.save();
  g.translate(5, size.height() - 5);
  if (wide > room) g.scale(static_cast<double>(room) / wide, 1.0);
  g.drawText(0, 0, text);
  g.restore();
}

// The Command key (Ctrl) at this moment: adding replaces the events at the playhead.
bool CommandKeyDown() { return MenuEnabling::KeyIsDown(Qt::Key_Control); }

}  // namespace

void Window1::HookTimeCodeList() {
  TimeCodeList->MouseDown = [this](int x, int y) { return TimeCodeList_MouseDown(x, y); };
  TimeCodeList->CellClick = [this](int row, int column, int x, int y) {
    return TimeCodeList_CellClick(row, column, x, y);
  };
  // The headings never re-sort the list: it stays in time order.
  TimeCodeList->HeaderPressed = [](int) { return true; };
  TimeCodeList->GotFocus = [this] { FocusedSlider = -1; };
  TimeCodeList->CellBackgroundPaint = [this](QPainter& g, int row, int column) {
    return TimeCodeList_CellBackgroundPaint(g, row, column);
  };
  TimeCodeList->CellTextPaint = [this](QPainter& g, int row, int column, int x, int y) {
    return TimeCodeList_CellTextPaint(g, row, column, x, y);
  };
  // The current row stays in view, also when the follow or the playhead selects it.
  connect(TimeCodeList, &platform::ListBox::SelectedRowsChanged, this, [this] { ShowCurrentRow(); });
}

void Window1::ShowCurrentRow() {
  // One row: a row the follow, the playhead or a marker chose. A selection
  // of several rows is the user's own, made where the list stands.
  const int row = TimeCodeList->ListIndex();
  if (row < 0 || TimeCodeList->SelCount() != 1) return;
  const int rowHeight = std::max(1, TimeCodeList->DefaultRowHeight());
  const int visible = std::max(1, (TimeCodeList->height() - 2 - TimeCodeList->HeaderHeight()) / rowHeight);
  const int top = TimeCodeList->ScrollPosition();
  if (row < top)
    TimeCodeList->SetScrollPosition(row);
  else if (row >= top + visible)
    TimeCodeList->SetScrollPosition(row - visible + 1);
}

// ---- adding the current scene ----

std::optional<std::vector<QString>> Window1::PlacedEventRow() const {
  // A scene whose file was not read leaves EventComponent short: nothing to place.
  return rows_->BuildRow(EventName,
                         std::span<const QString>(EventComponent.constData(), static_cast<size_t>(EventComponent.size())));
}

void Window1::AddEventToList(bool replace) {
  if (!PlacedEventRow()) {
    ReportSceneNotPlaced();
    return;
  }
  const double time = timeline::ToMillisecond(SongPart().PlayerPosition());
  const int colour = platform::ValInt(EventComponent[2 * LightEventRow::Channels]);
  // The track asks the frame to place the scene's row; its marker shows once the row is in.
  EventTrack1->CreateNewEventAtTime(time, colour, replace);
}

void Window1::TimeCodeList_DropObject() { AddEventToList(CommandKeyDown()); }

// ---- clicks ----

bool Window1::TimeCodeList_MouseDown(int x, int y) {
  (void)x;
  return y < kHeadingBand;
}

bool Window1::TimeCodeList_CellClick(int row, int column, int x, int y) {
  (void)column, (void)x, (void)y;
  if (TimeCodeList->ListIndex() == -1 || PlayerPlaying() || row < 0 || row >= rows_->RowCount()) return false;
  TimeCodeListWasJustClicked = true;  // spent by the follow tick the move wakes
  SongPart().MoveStoppedPlayerTo(rows_->Time(row));
  return false;
}

void Window1::FollowStoppedPlayhead() {
  if (TimeCodeListWasJustClicked) return;
  if (const std::optional<int> due = rows_->FollowTick(SongPart().PlayerPosition(), false, true))
    ShowEdit(rows_->SelectOnly(*due));
}

// ---- the menu ----

void Window1::HandleTimecodeListContextualClick() {
  MenuPart().ShowEventListMenu(QStringLiteral("  Add Scene"), LibraryList->ListIndex() > -1);
}

// ---- painting ----

bool Window1::TimeCodeList_CellBackgroundPaint(QPainter& g, int row, int column) {
  const QSize size = platform::ListBox::CellSize(g);
  const QRect cell(QPoint(0, 0), size);
  if (row % 2 == 0) g.fillRect(cell, kStripe);
  if (row < rows_->RowCount() && column == 0) {
    // A pill of the event's marker colour; an index outside the table paints none.
    const int colour = platform::ValInt(rows_->Cell(row, LightEventRow::ColorField));
    if (colour >= 0 && colour <= 15) {
      const int h = std::max(1, size.height() - 4);
      g.save();
      g.setRenderHint(QPainter::Antialiasing, true);
      QPainterPath pill;
      pill.addRoundedRect(QRectF(1, 2, std::max(1, size.width() - 4), h), h / 2.0, h / 2.0);
      g.fillPath(pill, ColorPatchButton::ColorOfIndex(colour));
      g.restore();
    }
  }
  if (row < TimeCodeList->RowCount() && TimeCodeList->Selected(row)) g.fillRect(cell, kSelected);
  return true;
}

bool Window1::TimeCodeList_CellTextPaint(QPainter& g, int row, int column, int x, int y) {
  (void)x, (void)y;
  const bool selected = row < TimeCodeList->RowCount() && TimeCodeList->Selected(row);
  const bool event = row < rows_->RowCount();
  const bool whiteName =
      column == 0 && event && WhiteOnPill(platform::ValInt(rows_->Cell(row, LightEventRow::ColorField)));
  g.setPen(selected || whiteName ? QColor(0xFF, 0xFF, 0xFF) : QColor(0, 0, 0));
  if (column > 1) return false;
  // The name and the whole time code, however narrow the list: a time cut
  // to "00:00:01:..." cannot be read from the stage.
  DrawCondensed(g, row < TimeCodeList->RowCount() ? TimeCodeList->Cell(row, column) : QString());
  return true;
}
