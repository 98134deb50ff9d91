// The main window's frame thickness and its minimum size, which follows the
// state of the side panes.
#include <QMenuBar>
#include <QWindow>

#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "ui/mainwindow/LayoutGeometry.h"
#include "ui/mainwindow/RunWindow.h"

namespace {
// The design's minimum height; the panes only ever change the minimum width.
constexpr int kMinimumHeight = 280;
constexpr int kLeastMinimumWidth = 1200;
}  // namespace

double RunWindow::MinimumSongWidth() const { return Playlist->DefaultRowHeight() * 40.0 / 18.0; }

void RunWindow::SetupMinimumWindowSize() {
  int minimum = 0;
  if (!RightSplitterIsCollapsed) {
    // The lyrics pane keeps at least 120 pixels.
    minimum = layout::Left(LyricDisplay) + 120;
  } else {
    const double songArea =
        layout::Left(Playlist) + Playlist->width() - Playlist->ColumnWidthActual(layout::SongColumn);
    minimum = static_cast<int>(songArea + MinimumSongWidth() + (LeftSplitterIsCollapsed ? 240 : 120));
  }
  if (minimum < kLeastMinimumWidth) minimum = kLeastMinimumWidth;
  SetMinimumContentSize(minimum, kMinimumHeight);
}

void RunWindow::GetWindowFrameDimensions(QWidget* w) {
  // Only a shown window has a frame the window manager told us about; for
  // any other the query fails and the four values stay as they were.
  if (!w || !w->isVisible() || !w->windowHandle()) return;
  const QRect structure = w->frameGeometry();
  const QRect content = w->geometry();
  if (!structure.isValid() || !content.isValid()) return;
  FrameTopHeight = content.top() - structure.top();
  FrameLeftWidth = content.left() - structure.left();
  FrameBottomHeight = structure.bottom() - content.bottom();
  FrameRightWidth = structure.right() - content.right();
}

void RunWindow::EnsureWindowNotSmallerThanMinimumSize() {
  // The content's minimum: the window's minus the menu bar above the content.
  auto* bar = qobject_cast<QMenuBar*>(menuWidget());
  const int menuBar = bar && !bar->isNativeMenuBar() ? bar->sizeHint().height() : 0;
  const int minWidth = minimumWidth();
  const int minHeight = minimumHeight() - menuBar;
  if (Width() < minWidth) SetContentSize(minWidth, Height());
  if (Height() < minHeight) SetContentSize(Width(), minHeight);
}
