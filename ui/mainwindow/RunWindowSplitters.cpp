// The two splitter strips of the toolbar row: where they stand after a
// layout pass, dragging and clicking them, and collapsing and expanding the
// side panes they govern (the playlist library left, the lyrics right).
//
// The remembered pane sizes (the playlist's left edge for the library, its
// width for the lyrics) are written to the preferences by every collapse.
// A layout pass re-applies a stored collapsed state on every resize: such a
// repeated collapse keeps the remembered sizes it just loaded, so that the
// pane opens again at the size the user left it, also after a restart.
#include <QEvent>
#include <QPainter>

#include "app/PrefsStore.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "platform/Timer.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "platform/PictureRegistry.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/LayoutGeometry.h"
#include "ui/mainwindow/RunWindow.h"

using layout::Left;
using layout::Right;
using layout::SetLeft;
using layout::SetWidth;
using layout::SongColumn;

namespace {

constexpr int kHandleWidth = 30;

void MoveLeftBy(QWidget* c, int d) { SetLeft(c, Left(c) + d); }
void GrowBy(QWidget* c, int d) { SetWidth(c, c->width() + d); }

// While the playlist shows its expanded columns the Song column keeps its
// pixel width; otherwise it takes the room the other columns leave.
void SetSongColumnForm(RunWindow& w) {
  const QString entry = w.PlayListExpanded ? QString::number(w.Playlist->ColumnWidthActual(SongColumn))
                                           : QStringLiteral("*");
  w.Playlist->SetColumnWidths(layout::WithColumnWidthEntry(w.Playlist->ColumnWidths(), SongColumn, entry));
}

bool SongColumnTakesTheRest(const RunWindow& w) {
  return layout::ColumnWidthEntry(w.Playlist->ColumnWidths(), SongColumn) == QLatin1String("*");
}

void StorePlaylistWidth(RunWindow& w) { PrefsStore::SetPrefNumber(QStringLiteral("PlaylistWidth"), w.Playlist->width()); }

// Each control of the playlist toolbar at the right edge of the one before it.
void ChainPlaylistToolbar(RunWindow& w) {
  QWidget* chain[] = {w.ShowButtonViewButton, w.LockButton,      w.PlaylistActionButton,
                      w.VolumeSliderButton,   w.TunerSliderButton, w.TunerOptionsButton,
                      w.PlayTunerButton,      w.PlayListExpandButton, w.PlaylistToolbarFiller};
  for (size_t i = 1; i < std::size(chain); ++i) SetLeft(chain[i], Right(chain[i - 1]));
}

void ChainButtonViewToolbar(RunWindow& w) {
  SetLeft(w.LockBtn, Right(w.ShowPlayListButton));
  SetLeft(w.ButtonViewActionButton, Right(w.LockBtn));
  SetLeft(w.PageUpBtn, Right(w.PlayTunerButton));
  SetLeft(w.ButtonViewToolbarFiller, Right(w.PageUpBtn));
  SetWidth(w.ButtonViewToolbarFiller, Left(w.PageDownBtn) - Left(w.ButtonViewToolbarFiller));
}

void CollapseLeft(RunWindow& w, bool rememberEdge) {
  w.LeftSplitterIsCollapsed = true;
  w.PlayListLibraryList->hide();
  w.AddPlayListButton->hide();
  w.ActionButton->hide();
  const int oldLeft = Left(w.Playlist);
  if (rememberEdge) {
    w.PlaylistLeftWithUncollapsedLeftSplitter = oldLeft;
    PrefsStore::SetPrefNumber(QStringLiteral("PlaylistLeftWithUncollapsedLeftSplitter"), oldLeft);
  }
  SetSongColumnForm(w);
  SetLeft(w.Playlist, 0);
  SetWidth(w.Playlist, w.RightSplitterIsCollapsed ? w.Width() : w.Width() - w.LyricDisplay->width());
  StorePlaylistWidth(w);
  SetLeft(w.LeftSplitter, 0);
  SetWidth(w.LeftSplitter, kHandleWidth);
  // The playlist toolbar overlaps the handle by one pixel.
  SetLeft(w.ShowButtonViewButton, kHandleWidth - 1);
  ChainPlaylistToolbar(w);
  // With the lyrics collapsed the filler ends at their handle, not under it.
  const int fillerEnd = w.RightSplitterIsCollapsed ? Left(w.RightSplitter) : Right(w.Playlist);
  SetWidth(w.PlaylistToolbarFiller, fillerEnd - Left(w.PlaylistToolbarFiller));
  if (w.ShowingButtonView) {
    SetLeft(w.ButtonViewCanvas1, 0);
    GrowBy(w.ButtonViewCanvas1, oldLeft);
    w.ButtonViewCanvas1->WidthChanged();
  }
  SetLeft(w.ShowPlayListButton, kHandleWidth - 1);
  ChainButtonViewToolbar(w);
  PrefsStore::SetPrefBoolean(QStringLiteral("LeftSplitterCollapsed"), true);
  w.SetupMinimumWindowSize();
}

void CollapseRight(RunWindow& w, bool rememberWidth) {
  const int W = w.Width();
  w.RightSplitterIsCollapsed = true;
  SetWidth(w.LyricDisplay, 0);
  w.LyricDisplay->hide();
  SetWidth(w.RightSplitter, kHandleWidth);
  SetLeft(w.RightSplitter, W - kHandleWidth);
  if (rememberWidth) {
    w.PlaylistWidthWithUncollapsedRightSplitter = w.Playlist->width();
    PrefsStore::SetPrefNumber(QStringLiteral("PlaylistWidthWithUncollapsedRightSplitter"),
                              w.PlaylistWidthWithUncollapsedRightSplitter);
  }
  SetWidth(w.Playlist, W - Left(w.Playlist));
  StorePlaylistWidth(w);
  const double t = w.PlayListTextSize * 125.0 / 12.0;
  if (w.Playlist->ColumnWidthActual(SongColumn) < t)
    layout::SetColumnActualWidth(w.Playlist, SongColumn, static_cast<int>(t));
  SetWidth(w.PlaylistToolbarFiller, W - Left(w.PlaylistToolbarFiller) - w.RightSplitter->width());
  SetLeft(w.PageDownBtn, W - kHandleWidth - w.PageDownBtn->width());
  SetWidth(w.ButtonViewToolbarFiller, Left(w.PageDownBtn) - Left(w.ButtonViewToolbarFiller));
  if (w.ShowingButtonView) {
    SetWidth(w.ButtonViewCanvas1, W - Left(w.ButtonViewCanvas1));
    w.ButtonViewCanvas1->WidthChanged();
  }
  PrefsStore::SetPrefBoolean(QStringLiteral("RightSplitterCollapsed"), true);
  w.SetupMinimumWindowSize();
}

}  // namespace

// --- collapsing and expanding -------------------------------------------------

void RunWindow::CollapseLeftSplitter() { CollapseLeft(*this, true); }

void RunWindow::CollapseRightSplitter() { CollapseRight(*this, true); }

void RunWindow::ExpandLeftSplitter() {
  LeftSplitterIsCollapsed = false;
  if (PlaylistLeftWithUncollapsedLeftSplitter < 110) PlaylistLeftWithUncollapsedLeftSplitter = 110;
  const int L = PlaylistLeftWithUncollapsedLeftSplitter;
  SetSongColumnForm(*this);
  const int P = Playlist->width();
  const int S = Playlist->ColumnWidthActual(SongColumn);
  const int m = static_cast<int>(MinimumSongWidth());
  if (S - L >= m) {
    SetWidth(Playlist, P - L);
    StorePlaylistWidth(*this);
    SetLeft(Playlist, L);
  } else {
    // The Song column keeps its minimum: the playlist's right edge moves right.
    SetWidth(Playlist, P - S + m);
    StorePlaylistWidth(*this);
    SetLeft(Playlist, L);
    // The lyrics pane gives up that room. A collapsed lyrics pane and its
    // handle stay at the window's edge; the minimum width computed below
    // then makes room for the playlist.
    if (!RightSplitterIsCollapsed) {
      SetLeft(LyricDisplay, Right(Playlist));
      SetWidth(LyricDisplay, Width() - Left(LyricDisplay));
      LyricDisplay->Resize();
      SetLeft(RightSplitter, Left(LyricDisplay));
      SetWidth(RightSplitter, LyricDisplay->width());
    }
  }
  // The layout pass places an open library from "PlaylistLeft", which still
  // holds the collapsed edge (0) when the program was quit collapsed.
  PrefsStore::SetPrefNumber(QStringLiteral("PlaylistLeft"), Left(Playlist));
  SetWidth(PlayListLibraryList, L + 1);
  PlayListLibraryList->show();
  AddPlayListButton->show();
  ActionButton->show();
  SetLeft(LeftSplitter, Right(ActionButton));
  SetWidth(LeftSplitter, Left(Playlist) - Left(LeftSplitter) + 1);
  SetLeft(ShowButtonViewButton, Left(Playlist));
  ChainPlaylistToolbar(*this);
  const int fillerEnd = RightSplitterIsCollapsed ? Left(RightSplitter) : Right(Playlist);
  SetWidth(PlaylistToolbarFiller, fillerEnd - Left(PlaylistToolbarFiller));
  if (ShowingButtonView) {
    SetLeft(ButtonViewCanvas1, Left(Playlist) + 1);
    SetWidth(ButtonViewCanvas1, Playlist->width() - 2);
    ButtonViewCanvas1->WidthChanged();
  }
  SetLeft(ShowPlayListButton, Left(ButtonViewCanvas1) - 1);
  ChainButtonViewToolbar(*this);
  PrefsStore::SetPrefBoolean(QStringLiteral("LeftSplitterCollapsed"), false);
  SetupMinimumWindowSize();
}

void RunWindow::ExpandRightSplitter() {
  const int W = Width();
  RightSplitterIsCollapsed = false;
  SetSongColumnForm(*this);
  SetWidth(Playlist, PlaylistWidthWithUncollapsedRightSplitter);
  StorePlaylistWidth(*this);
  const double m = MinimumSongWidth();
  const int S0 = Playlist->ColumnWidthActual(SongColumn);
  if (S0 < m) {
    SetWidth(Playlist, static_cast<int>(Playlist->width() + m - S0));
    StorePlaylistWidth(*this);
  }
  SetLeft(LyricDisplay, Right(Playlist));
  SetWidth(LyricDisplay, W - Left(LyricDisplay));
  StorePlaylistWidth(*this);
  // The lyrics get at least 120 pixels (their width may have come out negative).
  if (const int lyricWidth = W - Left(LyricDisplay); lyricWidth < 120) {
    const int D = 120 - lyricWidth;
    const int S = Playlist->ColumnWidthActual(SongColumn);
    if (S - D >= m) {
      GrowBy(Playlist, -D);
    } else {
      // The Song column gives what it can above its minimum, the library the rest.
      const int mi = static_cast<int>(m);
      const int E = S - mi;
      const int R = D - E;
      layout::SetColumnActualWidth(Playlist, SongColumn, mi);
      GrowBy(Playlist, -E);
      GrowBy(PlayListLibraryList, -R);
      GrowBy(LeftSplitter, -R);
      for (QWidget* c : {static_cast<QWidget*>(Playlist), static_cast<QWidget*>(ShowButtonViewButton),
                         static_cast<QWidget*>(LockButton), static_cast<QWidget*>(PlaylistActionButton),
                         static_cast<QWidget*>(VolumeSliderButton), static_cast<QWidget*>(TunerSliderButton),
                         static_cast<QWidget*>(TunerOptionsButton), static_cast<QWidget*>(PlayTunerButton),
                         static_cast<QWidget*>(PlayListExpandButton), static_cast<QWidget*>(PlaylistToolbarFiller)})
        MoveLeftBy(c, -R);
      // The next layout pass must find the library's new edge.
      if (!LeftSplitterIsCollapsed) PrefsStore::SetPrefNumber(QStringLiteral("PlaylistLeft"), Left(Playlist));
    }
    StorePlaylistWidth(*this);
    SetLeft(LyricDisplay, Right(Playlist));
    SetWidth(LyricDisplay, W - Left(LyricDisplay));
  }
  LyricDisplay->Resize();
  LyricDisplay->show();
  if (ShowingButtonView) {
    SetWidth(ButtonViewCanvas1, Playlist->width() - 2);
    SetLeft(ButtonViewCanvas1, Left(Playlist) + 1);
    ButtonViewCanvas1->WidthChanged();
  }
  SetLeft(RightSplitter, Left(LyricDisplay));
  SetWidth(RightSplitter, LyricDisplay->width());
  SetWidth(PlaylistToolbarFiller, Right(Playlist) - Left(PlaylistToolbarFiller));
  SetLeft(PageDownBtn, Right(ButtonViewCanvas1) - 29);
  SetWidth(ButtonViewToolbarFiller, Left(PageDownBtn) - Left(ButtonViewToolbarFiller));
  PrefsStore::SetPrefBoolean(QStringLiteral("RightSplitterCollapsed"), false);
  SetupMinimumWindowSize();
}

// --- positions after a layout pass ---------------------------------------------

void RunWindow::SetupSplitterPositions() {
  const bool rightCollapsed = PrefsStore::GetPrefBoolean(QStringLiteral("RightSplitterCollapsed"), false);
  const bool leftCollapsed = PrefsStore::GetPrefBoolean(QStringLiteral("LeftSplitterCollapsed"), false);
  PlaylistWidthWithUncollapsedRightSplitter =
      PrefsStore::GetPrefNumber(QStringLiteral("PlaylistWidthWithUncollapsedRightSplitter"), 682);
  PlaylistLeftWithUncollapsedLeftSplitter =
      PrefsStore::GetPrefNumber(QStringLiteral("PlaylistLeftWithUncollapsedLeftSplitter"), 187);
  const int playlistLeft = PrefsStore::GetPrefNumber(QStringLiteral("PlaylistLeft"), Left(Playlist));
  const int w0 = Playlist->width();

  if (leftCollapsed) {
    CollapseLeft(*this, false);
  } else {
    SetLeft(Playlist, playlistLeft);
    SetWidth(PlayListLibraryList, playlistLeft + 1);
    SetWidth(LeftSplitter, PlayListLibraryList->width() - Left(LeftSplitter));
  }

  if (rightCollapsed) {
    CollapseRight(*this, false);
  } else {
    const int W = Width();
    SetLeft(LyricDisplay, Right(Playlist));
    SetWidth(LyricDisplay, W - Right(Playlist));
    LyricDisplay->Resize();
    SetLeft(RightSplitter, Right(Playlist));
    SetWidth(RightSplitter, W - Left(RightSplitter));
    SetLeft(PlaylistToolbarFiller, Right(PlayListExpandButton));
    SetWidth(PlaylistToolbarFiller, Right(Playlist) - Left(PlaylistToolbarFiller));
    // The width a collapse of the library added to the playlist goes to the
    // Song column; a column that takes the rest has it already.
    const int gain = Playlist->width() - w0;
    if (gain != 0 && !SongColumnTakesTheRest(*this))
      layout::SetColumnActualWidth(Playlist, SongColumn, Playlist->ColumnWidthActual(SongColumn) + gain);
  }

  if (ShowingButtonView) {
    SetLeft(ButtonViewCanvas1, Left(Playlist));
    SetWidth(ButtonViewCanvas1, Playlist->width());
  }
  SetupMinimumWindowSize();
}

// --- the strips' events ---------------------------------------------------------

void RunWindow::LeftSplitter_Paint(QPainter& g) {
  const QPixmap& filler = Pictures::Get(QStringLiteral("ToolbarFillerImage"));
  const QPixmap& grip = Pictures::Get(QStringLiteral("ToolbarSplitterLeft"));
  const int w = LeftSplitter->width();
  const int h = LeftSplitter->height();
  g.drawPixmap(QRect(0, 0, 2, h), filler, QRect(0, 0, 2, filler.height()));
  g.drawPixmap(QRect(2, 0, w - 2, h), filler, QRect(2, 0, 1, filler.height()));
  g.drawPixmap(w - grip.width(), 0, grip);
}

void RunWindow::RightSplitter_Paint(QPainter& g) {
  const QPixmap& grip = Pictures::Get(QStringLiteral("ToolbarSplitterRight"));
  const int w = RightSplitter->width();
  const int h = RightSplitter->height();
  g.drawPixmap(0, 0, grip);
  g.drawPixmap(QRect(grip.width(), 0, w - grip.width(), h), grip, QRect(grip.width() - 2, 0, 2, grip.height()));
}

bool RunWindow::LeftSplitter_MouseDown(int x, int /*y*/) {
  // Every press locks the new-playlist button for a while: when the pane is
  // collapsed, the button appears under the pointer as the pane opens.
  NewPlaylistButtonLockoutTimer->SetPeriod(2000);
  NewPlaylistButtonLockoutTimer->SetMode(platform::Timer::ModeSingle);
  if (x > LeftSplitter->width() - 90) {
    if (!LeftSplitterIsCollapsed) {
      LastSplitterX = x;
      return true;
    }
    ExpandLeftSplitter();
  }
  return false;
}

bool RunWindow::RightSplitter_MouseDown(int x, int /*y*/) {
  if (x < 16) {
    if (!RightSplitterIsCollapsed) {
      LastSplitterX = Left(RightSplitter) + x;  // the pointer in window coordinates
      return true;
    }
    ExpandRightSplitter();
  }
  return false;
}

void RunWindow::LeftSplitter_DoubleClicked(int x, int /*y*/) {
  if (x <= LeftSplitter->width() - 90) return;
  if (LeftSplitterIsCollapsed)
    ExpandLeftSplitter();
  else
    CollapseLeftSplitter();
}

void RunWindow::RightSplitter_DoubleClicked(int x, int /*y*/) {
  if (x >= 90) return;
  if (RightSplitterIsCollapsed)
    ExpandRightSplitter();
  else
    CollapseRightSplitter();
}

void RunWindow::LeftSplitter_MouseUp(int, int) { DisallowDragging = false; }
void RunWindow::RightSplitter_MouseUp(int, int) { DisallowDragging = false; }

void RunWindow::LeftSplitter_MouseDrag(int x, int /*y*/) {
  SetSongColumnForm(*this);
  if (DisallowDragging || LeftSplitterIsCollapsed) return;
  const int d = x - LastSplitterX;
  // A refused step leaves LastSplitterX: the pointer's motion is carried on.
  if (!RightSplitterIsCollapsed) {
    if (LyricDisplay->width() - d < 120) return;
  } else if (Playlist->ColumnWidthActual(SongColumn) - d < MinimumSongWidth()) {
    return;
  }
  LastSplitterX = x;
  if (PlayListLibraryList->width() + d < 90) {
    CollapseLeftSplitter();
    DisallowDragging = true;
    return;
  }
  GrowBy(LeftSplitter, d);
  GrowBy(PlayListLibraryList, d);
  MoveLeftBy(Playlist, d);
  PrefsStore::SetPrefNumber(QStringLiteral("PlaylistLeft"), Left(Playlist));
  if (ShowingButtonView) {
    MoveLeftBy(ButtonViewCanvas1, d);
    if (RightSplitterIsCollapsed) {
      GrowBy(ButtonViewCanvas1, -d);
      ButtonViewCanvas1->WidthChanged();
    }
  }
  for (QWidget* c : {static_cast<QWidget*>(ShowButtonViewButton), static_cast<QWidget*>(LockButton),
                     static_cast<QWidget*>(PlaylistActionButton), static_cast<QWidget*>(VolumeSliderButton),
                     static_cast<QWidget*>(TunerSliderButton), static_cast<QWidget*>(TunerOptionsButton),
                     static_cast<QWidget*>(PlayTunerButton), static_cast<QWidget*>(PlayListExpandButton),
                     static_cast<QWidget*>(PlaylistToolbarFiller), static_cast<QWidget*>(ShowPlayListButton),
                     static_cast<QWidget*>(LockBtn), static_cast<QWidget*>(ButtonViewActionButton),
                     static_cast<QWidget*>(PageUpBtn), static_cast<QWidget*>(ButtonViewToolbarFiller)})
    MoveLeftBy(c, d);
  if (!RightSplitterIsCollapsed) {
    MoveLeftBy(PageDownBtn, d);
    // The playlist keeps its width; the lyrics pane gives or takes the room.
    MoveLeftBy(LyricDisplay, d);
    GrowBy(LyricDisplay, -d);
    LyricDisplay->Resize();
    MoveLeftBy(RightSplitter, d);
    GrowBy(RightSplitter, -d);
  } else {
    // The playlist's right edge stays at the collapsed lyrics handle.
    GrowBy(Playlist, -d);
    StorePlaylistWidth(*this);
    PlaylistWidthWithUncollapsedRightSplitter -= d;
    // Kept with the preference, which the next layout pass reloads.
    PrefsStore::SetPrefNumber(QStringLiteral("PlaylistWidthWithUncollapsedRightSplitter"),
                              PlaylistWidthWithUncollapsedRightSplitter);
    GrowBy(PlaylistToolbarFiller, -d);
    GrowBy(ButtonViewToolbarFiller, -d);
  }
  SetupMinimumWindowSize();
}

void RunWindow::RightSplitter_MouseDrag(int x, int /*y*/) {
  SetSongColumnForm(*this);
  if (RightSplitterIsCollapsed) return;
  // The strip itself moves during the drag: steps are measured in window coordinates.
  const int pointer = Left(RightSplitter) + x;
  const int d = pointer - LastSplitterX;
  LastSplitterX = pointer;
  if (Playlist->ColumnWidthActual(SongColumn) + d < MinimumSongWidth()) return;
  if (LyricDisplay->width() - d < 100) {
    CollapseRightSplitter();
    return;
  }
  GrowBy(RightSplitter, -d);
  MoveLeftBy(RightSplitter, d);
  GrowBy(Playlist, d);
  StorePlaylistWidth(*this);
  PlayListWidth = Playlist->width();
  if (ShowingButtonView) {
    GrowBy(ButtonViewCanvas1, d);
    ButtonViewCanvas1->WidthChanged();
  }
  GrowBy(PlaylistToolbarFiller, d);
  MoveLeftBy(LyricDisplay, d);
  GrowBy(LyricDisplay, -d);
  MoveLeftBy(PageDownBtn, d);
  GrowBy(ButtonViewToolbarFiller, d);
  LyricDisplay->Resize();
  // The filler carries the time remaining.
  PlaylistToolbarFiller->update();
  SetupMinimumWindowSize();
}

// --- wiring ------------------------------------------------------------------------

namespace {

// The complete layout pass also runs when the window is first shown: the
// opening's own pass runs before the opening has finished and places only
// the header.
class FirstShowLayout : public QObject {
 public:
  explicit FirstShowLayout(RunWindow* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show && window_->WindowIsOpen) {
      window_->removeEventFilter(this);
      window_->SetupControlPositions();
      deleteLater();
    }
    return false;
  }

 private:
  RunWindow* window_;
};

}  // namespace

void RunWindow::InstallLayoutHandlers() {
  LeftSplitter->Paint = [this](QPainter& g) { LeftSplitter_Paint(g); };
  LeftSplitter->MouseDown = [this](int x, int y) { return LeftSplitter_MouseDown(x, y); };
  LeftSplitter->MouseDrag = [this](int x, int y) { LeftSplitter_MouseDrag(x, y); };
  LeftSplitter->MouseUp = [this](int x, int y) { LeftSplitter_MouseUp(x, y); };
  LeftSplitter->DoubleClicked = [this](int x, int y) { LeftSplitter_DoubleClicked(x, y); };
  RightSplitter->Paint = [this](QPainter& g) { RightSplitter_Paint(g); };
  RightSplitter->MouseDown = [this](int x, int y) { return RightSplitter_MouseDown(x, y); };
  RightSplitter->MouseDrag = [this](int x, int y) { RightSplitter_MouseDrag(x, y); };
  RightSplitter->DoubleClicked = [this](int x, int y) { RightSplitter_DoubleClicked(x, y); };
  RightSplitter->MouseUp = [this](int x, int y) { RightSplitter_MouseUp(x, y); };
  HeaderBarLeft->Paint = [this](QPainter& g) { HeaderBarLeft_Paint(g); };
  HeaderBarRight->Paint = [this](QPainter& g) { HeaderBarRight_Paint(g); };
  installEventFilter(new FirstShowLayout(this));
}
