// The playlist's clicks, sorting and song drags: the End cell steps a song's
// ending mode, the Rating cell takes the stars from the pointer, a heading
// click sorts, and dragged rows are reordered or dropped on another playlist
// of the library. The playing song is followed through every rearrangement.
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/ui/WindowUtilities.h"
#include "engine/SoundLooper.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/PictureArt.h"
#include "platform/PictureRegistry.h"
#include "platform/Timer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/PlaylistClicks.h"
#include "playlist/PlaylistRow.h"
#include "playlist/PlaylistSorting.h"
#include "playlist/SongDragDrop.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/controls/DragModule.h"
#include "ui/controls/NextSongWindow.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

const char* const kFeedbackName = "PlaylistDropFeedback";

// The main window's side of a song drag, for the drag tracking, and the
// watcher of the mouse over the playlist's rows: the pointer for the drag
// picture, the held press that rates a song, and where the press ended.
class PlaylistDropFeedback : public QObject, public DragModule::DropFeedback {
 public:
  explicit PlaylistDropFeedback(RunWindow& w) : QObject(&w), w_(w) { setObjectName(QLatin1String(kFeedbackName)); }

  // The window's drag state is the one that counts; the tracking works on
  // this copy and every step writes it back.
  void TakeFromWindow() {
    IsDragging = w_.IsDragging;
    IsDragInListbox = w_.IsDragInListbox;
    RowToTakeDrop = w_.RowToTakeDrop;
  }
  void GiveToWindow() {
    w_.IsDragging = IsDragging;
    w_.IsDragInListbox = IsDragInListbox;
    w_.RowToTakeDrop = RowToTakeDrop;
  }

  QRect LibraryBounds() const override {
    platform::ListBox* lib = w_.PlayListLibraryList;
    if (!lib) return QRect();
    return QRect(lib->mapTo(&w_, QPoint(0, 0)), lib->size());
  }
  int LibraryScrollPosition() const override {
    return w_.PlayListLibraryList ? w_.PlayListLibraryList->ScrollPosition() : 0;
  }
  void SetLibraryScrollPosition(int row) override {
    if (w_.PlayListLibraryList) w_.PlayListLibraryList->SetScrollPosition(row);
  }
  int LibraryRowCount() const override { return w_.PlayListLibraryList ? w_.PlayListLibraryList->RowCount() : 0; }
  int LibrarySelectedRow() const override {
    return w_.PlayListLibraryList ? w_.PlayListLibraryList->ListIndex() : -1;
  }
  void RepaintLibraryColumn0(int row) override {
    GiveToWindow();
    if (w_.PlayListLibraryList) w_.PlayListLibraryList->InvalidateCell(row, 0);
  }
  int RowMouseOver() override {
    const QPoint p = PointerInLibrary();
    return w_.RowMouseOverAt(p.x(), p.y());
  }
  int CalculateRowToTakeDrop() override {
    const QPoint p = PointerInLibrary();
    return w_.CalculateRowToTakeDropAt(p.x(), p.y());
  }
  void SongDroppedOnPlayList() override {
    GiveToWindow();
    w_.SongDroppedOnPlayList();
    RowToTakeDrop = w_.RowToTakeDrop;
  }
  QSize DragImageSize() const override { return w_.NoteDragImage ? w_.NoteDragImage->size() : QSize(); }
  void SetDragImage(const QPixmap& picture) override {
    if (!w_.NoteDragImage) return;
    w_.NoteDragImage->SetBackdrop(picture);
    w_.NoteDragImage->resize(picture.size());
    w_.NoteDragImage->update();
  }
  void MoveDragImage(QPoint topLeft) override {
    // The tracking places the picture from the pointer before anything
    // else in each step: the pointer is read back from that place.
    const QSize s = DragImageSize();
    pointer_ = QPoint(topLeft.x() + s.width() / 2, topLeft.y() + s.height());
    if (!w_.NoteDragImage) return;
    QWidget* parent = w_.NoteDragImage->parentWidget();
    w_.NoteDragImage->move(parent ? parent->mapFrom(&w_, topLeft) : topLeft);
    w_.NoteDragImage->raise();
  }
  void HideDragImage() override {
    if (w_.NoteDragImage) w_.NoteDragImage->hide();
  }

  // Watches the list's rows once its view exists; the view is not made
  // here, since a list that is never shown has none.
  void Watch(platform::ListBox& list) {
    list_ = &list;
    list.installEventFilter(this);
    WatchViewport();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == list_) {
      WatchViewport();
      return false;
    }
    if (watched != viewport_) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
      return false;
    auto* viewport = qobject_cast<QWidget*>(watched);
    if (!viewport) return false;
    auto* e = static_cast<QMouseEvent*>(event);
    const QPoint at = e->position().toPoint();
    w_.PlaylistPointer = viewport->mapTo(&w_, at);
    switch (type) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        pressScreenX_ = qRound(e->globalPosition().x());
        w_.RatingDragRow = -1;
        break;
      case QEvent::MouseMove:
        if (w_.RatingDragRow >= 0 && (e->buttons() & Qt::LeftButton)) {
          w_.RateFromPointer(qRound(e->globalPosition().x()));
          return true;  // the held press rates; the list neither selects nor drags
        }
        break;
      case QEvent::MouseButtonRelease:
        w_.PlaylistReleaseInside = viewport->rect().contains(at);
        w_.RatingDragRow = -1;
        break;
      default:
        break;
    }
    return false;
  }

  int PressScreenX() const { return pressScreenX_; }

 private:
  void WatchViewport() {
    if (viewport_ || !list_) return;
    auto* view = list_->findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
    if (!view || !view->viewport()) return;
    viewport_ = view->viewport();
    viewport_->installEventFilter(this);
  }

  QPoint PointerInLibrary() const {
    return w_.PlayListLibraryList ? w_.PlayListLibraryList->mapFrom(&w_, pointer_) : pointer_;
  }

  RunWindow& w_;
  // Held as plain objects: the filter also sees the events a list or a
  // viewport gets while it is being destroyed, when it is no longer a list
  // or a widget, and comparing with a typed pointer would cast to one.
  QPointer<QObject> list_;
  QPointer<QObject> viewport_;
  QPoint pointer_;
  int pressScreenX_ = 0;
};

PlaylistDropFeedback* FeedbackOf(QWidget* window) {
  return window ? window->findChild<PlaylistDropFeedback*>(QLatin1String(kFeedbackName), Qt::FindDirectChildrenOnly)
                : nullptr;
}

}  // namespace

void RunWindowPlaylistView::InstallPlaylistEditing() {
  RunWindow& w = Self();
  if (!Playlist) return;
  auto* feedback = FeedbackOf(&w);
  if (!feedback) feedback = new PlaylistDropFeedback(w);

  platform::ListBox& list = *Playlist;
  list.CellClick = [this](int row, int column, int x, int y) { return Playlist_CellClick(row, column, x, y); };
  list.SortColumn = [this](int column) { return Playlist_SortColumn(column); };
  list.CompareRows = [this](int row1, int row2, int column, int& result) {
    return Playlist_CompareRows(row1, row2, column, result);
  };
  list.DragRow = [this](int row) { return Playlist_DragRow(row); };
  list.DragReorderRows = [this](int newPosition, int parentRow) {
    return Playlist_DragReorderRows(newPosition, parentRow);
  };
  list.MouseUp = [this](int x, int y) { Playlist_MouseUp(x, y); };
  // A drag ended before its release (a hotkey cue ends it): the picture goes
  // and no playlist of the library is marked to take the songs.
  list.DragEnded = [this] {
    if (NoteDragImage) NoteDragImage->hide();
    IsDragging = false;
    IsDragInListbox = false;
    RowToTakeDrop = -1;
    if (PlayListLibraryList) PlayListLibraryList->InvalidateCell(-1, 0);
  };
  // Rows are dragged out of the list (to a playlist of the library) and
  // within it (reordered).
  list.SetEnableDrag(true);
  list.SetEnableDragReorder(true);
  feedback->Watch(list);
  if (RenumberTimer) RenumberTimer->Action = [this] { RenumberTimer_Action(); };

  // The drag tracking (switched on by the list's opening) reports to this
  // window's feedback.
  DragModule::FeedbackFor = [](QWidget* window) -> DragModule::DropFeedback* {
    PlaylistDropFeedback* f = FeedbackOf(window);
    if (f) f->TakeFromWindow();
    return f;
  };
  NoteDragImage_Open();
}

// --- clicks ------------------------------------------------------------------------

bool RunWindowPlaylistView::Playlist_CellClick(int row, int column, int x, int) {
  if (!Playlist || row < 0 || row >= Playlist->RowCount()) return false;
  switch (PlaylistClicks::ForCell(row, column, ShowIsRunning, IndexOfPlayingSong, Playlist->Selected(row))) {
    case PlaylistClicks::CellAction::StepEnding:
      StepEndingOfRow(row);
      return true;
    case PlaylistClicks::CellAction::Rate: {
      PlaylistDropFeedback* feedback = FeedbackOf(&Self());
      const int screenX = feedback ? feedback->PressScreenX() : x;
      RatingDragRow = row;
      RatingDragLeft = screenX - x;
      RateFromPointer(screenX);
      return true;
    }
    case PlaylistClicks::CellAction::PassOn:
      break;
  }
  return false;
}

void RunWindowPlaylistView::StepEndingOfRow(int row) {
  RunWindow& w = Self();
  using namespace PlaylistRow;
  const PlaylistClicks::EndingStep step = PlaylistClicks::StepEndingMode(Playlist->Cell(row, StopOnOff));
  if (step.stepped) {
    Playlist->SetCell(row, StopOnOff, step.mode);
    Playlist->SetCell(row, End, step.marker);
    Playlist->InvalidateCell(row, End);
  }
  const bool externalMIDI = ExternalMIDIPlayer != nullptr;
  // Only the song being performed is handed to the looper: another row's
  // mode matters when that row is played.
  if (PlaylistClicks::ArmsLooper(row, step.mode, ShowIsRunning, IndexOfPlayingSong, LoopPlaying, externalMIDI)) {
    LoopAudio->LoopEnabledLate = true;
    LoopAudio->Initialize();
  }
  // The MIDI song player reads the playing row's mode from its copy.
  if (externalMIDI && ShowIsRunning && row == IndexOfPlayingSong) RefreshPlayingRow();
  if (w.ShowNextSongDisplay)
    if (NextSongWindow* next = NextSongWindow::Existing()) next->Refresh();
  const int library = PlayListLibraryList ? PlayListLibraryList->ListIndex() : -1;
  if (PlaylistClicks::StoresInSongDatabase(library)) {
    DatabaseModule::SaveSongToDatabase(row);
  } else {
    MarkToBeSaved();
    GlobalMethods::CheckEndingMenu();
  }
}

void RunWindowPlaylistView::RateFromPointer(int screenX) {
  const int row = RatingDragRow;
  if (!Playlist || row < 0 || row >= Playlist->RowCount()) return;
  const double value =
      PlaylistClicks::RatingAt(screenX - RatingDragLeft, Playlist->ColumnWidthActual(PlaylistRow::Rating));
  Playlist->SetCell(row, PlaylistRow::Rating, platform::Str(value));
  Playlist->InvalidateCell(row, PlaylistRow::Rating);
  DatabaseModule::SaveSongRatingToDatabase(row);
}

// --- sorting -----------------------------------------------------------------------

bool RunWindowPlaylistView::Playlist_CompareRows(int row1, int row2, int column, int& result) {
  result = PlaylistSorting::CompareCells(Playlist->Cell(row1, column), Playlist->Cell(row2, column));
  return true;
}

bool RunWindowPlaylistView::Playlist_SortColumn(int column) {
  if (!Playlist) return false;
  switch (PlaylistSorting::ForHeading(column, IsPlayListSorting)) {
    case PlaylistSorting::HeadingSort::SavedOrder:
      // The saved places are shown and sorted on, which brings back the
      // playlist's own arrangement (or its reverse). Sorted here rather than
      // by the list, so that the playing song is followed.
      for (int row = 0; row < Playlist->RowCount(); ++row)
        Playlist->SetCell(row, PlaylistRow::RowNumber, Playlist->Cell(row, PlaylistRow::SavedSortOrder));
      FollowPlayingSong([this] { Playlist->Sort(); });
      return true;
    case PlaylistSorting::HeadingSort::OwnSort:
      IsPlayListSorting = true;
      FollowPlayingSong([this] { Playlist->Sort(); });
      IsPlayListSorting = false;
      Playlist->InvalidateCell(-1, -1);
      PlayListSortComplete();
      return true;
    case PlaylistSorting::HeadingSort::ListSorts:
      break;
  }
  return false;
}

void RunWindowPlaylistView::FollowPlayingSong(const std::function<void()>& rearrange) {
  const int playing = ShowIsRunning ? IndexOfPlayingSong : -2;
  const int looped = LoopAudio ? LoopAudio->RowBeingPlayed : -1;
  const std::vector<int> after = PlaylistSorting::FollowRows(*Playlist, {playing, looped}, rearrange);
  if (ShowIsRunning) Show.SetPlayingRow(after[0]);
  if (LoopAudio && after[1] >= 0) LoopAudio->RowBeingPlayed = after[1];
  if (ShowIsRunning && ExternalMIDIPlayer) RefreshPlayingRow();
  // The button view keeps its buttons until it is built again from the new
  // order, and that building marks the playing song's button.
}

// --- song drags --------------------------------------------------------------------

void RunWindowPlaylistView::NoteDragImage_Open() {
  if (!NoteDragImage) return;
  const QPixmap picture =
      Pictures::Masked(Pictures::Get(QStringLiteral("SongDragImage")), Pictures::Get(QStringLiteral("SongDragImageMask")));
  NoteDragImage->resize(picture.size());
  NoteDragImage->SetBackdrop(picture);
}

bool RunWindowPlaylistView::Playlist_DragRow(int) {
  if (NoteDragImage) {
    const QPoint topLeft = SongDragDrop::DragImageTopLeft(PlaylistPointer, NoteDragImage->size());
    QWidget* parent = NoteDragImage->parentWidget();
    NoteDragImage->move(parent ? parent->mapFrom(this, topLeft) : topLeft);
    NoteDragImage->raise();
    NoteDragImage->show();
  }
  IsDragging = true;
  return false;
}

bool RunWindowPlaylistView::Playlist_DragReorderRows(int newPosition, int) {
  // Rows let go over the library or anywhere outside the list stay where
  // they are (a drop on another playlist only adds the songs there).
  if (!PlaylistReleaseInside) return true;
  std::vector<int> moved;
  for (int row = 0; row < Playlist->RowCount(); ++row)
    if (Playlist->Selected(row)) moved.push_back(row);
  if (ShowIsRunning) {
    const int count = Playlist->RowCount();
    const int p = SongDragDrop::IndexAfterMove(IndexOfPlayingSong, moved, newPosition, count);
    if (LoopAudio && LoopAudio->RowBeingPlayed >= 0)
      LoopAudio->RowBeingPlayed = SongDragDrop::IndexAfterMove(LoopAudio->RowBeingPlayed, moved, newPosition, count);
    if (p != IndexOfPlayingSong) {
      Show.SetPlayingRow(p);
      ButtonViewCanvas1->SetButtonPlaying(p + 1);
    }
  }
  Playlist->InvalidateCell(-1, -1);
  MarkToBeSaved();
  // The list moves the rows when this returns; the numbers and the button
  // view follow them a moment later.
  RenumberTimer->SetPeriod(1);
  RenumberTimer->SetMode(platform::Timer::ModeSingle);
  return false;
}

void RunWindowPlaylistView::RenumberTimer_Action() {
  RenumberPlaylist();
  SetupButtonViewDirectory();
  SetupButtonViewButtons();
}

void RunWindowPlaylistView::Playlist_MouseUp(int, int) {
  if (NoteDragImage && NoteDragImage->isVisible()) NoteDragImage->hide();
}
