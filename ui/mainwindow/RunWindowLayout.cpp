// Placing the main window's controls for its size: one layout pass
// recomputes every position from the window's size, its state flags and two
// preferences; nothing is kept from one pass to the next.
#include "app/PrefsStore.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "platform/widgets/MoviePlayer.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/controls/WindowExtensions.h"
#include "ui/mainwindow/LayoutGeometry.h"
#include "ui/mainwindow/RunWindow.h"

using namespace layout;

void RunWindow::SetupControlPositions() {
  const bool open = WindowIsOpen;
  if (open) WindowExtensions::FreezeUpdate(this);
  SetupHeaderBarBackground();
  const int W = Width();
  const int H = Height();
  QWidget* HCB = HeaderControlsBackground;
  QWidget* WF = WaveformPlayer1;

  // Header: the panel centred, the two bars reaching from it to the edges.
  const int HL = static_cast<int>((W - DisplayedHeaderBarImage.width()) / 2.0);
  if (Left(HCB) != HL) {
    SetLeft(HCB, HL);
    SetWidth(HeaderBarLeft, Left(HCB));
    SetLeft(HeaderBarRight, Right(HCB));
    SetWidth(HeaderBarRight, W - Left(HeaderBarRight));
  }

  // The song player strip, and the looper's second player at the same place.
  SetTopIfChanged(WF, ShowingNarrowHeader ? 73 : 31);
  SetLeftIfChanged(WF, HL + (ShowingNarrowHeader ? 25 : 818));
  SetWidthIfChanged(WF, 356);
  SetLeft(MovieLooper2, Left(WF));
  SetWidth(MovieLooper2, WF->width());
  SetHeight(MovieLooper2, WF->height());
  SetTop(MovieLooper2, Top(WF));

  // Until the opening has finished only the header is placed.
  if (!open) return;

  // Playlist width from the preference, with a fallback for an unusable one.
  int width = PrefsStore::GetPrefNumber(QStringLiteral("PlaylistWidth"), Playlist->width());
  const int room = W - Left(Playlist);
  if (width < 30) {
    width = PlaylistWidthWithUncollapsedRightSplitter > 30 && PlaylistWidthWithUncollapsedRightSplitter < room
                ? PlaylistWidthWithUncollapsedRightSplitter
                : 682;
  }
  if (room < width) width = 682;
  SetWidth(Playlist, width);
  PrefsStore::SetPrefNumber(QStringLiteral("PlaylistWidth"), width);

  // Lists.
  SetTopIfChanged(Playlist, HCB->height());
  SetHeightIfChanged(Playlist, H - HCB->height() - AddPlayListButton->height() - 1);
  SetHeightIfChanged(PlayListLibraryList, Playlist->height());
  SetTopIfChanged(PlayListLibraryList, Top(Playlist));

  // Lyric display: beside the playlist, or below the header in full screen.
  if (!LyricsFullScreen) {
    SetWidthIfChanged(LyricDisplay, W - Left(Playlist) - Playlist->width());
    SetLeftIfChanged(LyricDisplay, Right(Playlist));
    SetHeightIfChanged(LyricDisplay, Playlist->height());
    SetTopIfChanged(LyricDisplay, Top(Playlist));
  } else {
    SetWidthIfChanged(LyricDisplay, W);
    SetHeightIfChanged(LyricDisplay, H - HCB->height());
    SetTopIfChanged(LyricDisplay, HCB->height());
  }

  // Column set.
  PlayListExpanded = PrefsStore::GetPrefBoolean(QStringLiteral("PlayListViewOpened"), false);
  if (PlayListExpanded)
    ExpandPlaylistColumns();
  else
    PlayListColumnSetup();

  if (!LyricsFullScreen) SetupSplitterPositions();

  // Button view: one pixel inside the playlist's left edge.
  SetTop(ButtonViewCanvas1, Top(Playlist));
  SetHeight(ButtonViewCanvas1, Playlist->height());
  SetLeft(ButtonViewCanvas1, Left(Playlist) + 1);
  SetWidth(ButtonViewCanvas1, Playlist->width() - 1);
  if (ShowingButtonView)
    ButtonViewCanvas1->UpdateButtonLayout();
  else
    ButtonViewCanvas1->hide();

  // Bottom row.
  const int rowTop = Top(AddPlayListButton);
  SetTop(ActionButton, rowTop);
  SetTop(LockButton, rowTop);
  SetTop(PlayListExpandButton, rowTop);

  // Toolbars, edge to edge from the left splitter's right edge.
  SetLeft(ShowButtonViewButton, Right(LeftSplitter) - 1);
  SetLeft(LockButton, Right(ShowButtonViewButton));
  SetLeft(PlaylistActionButton, Right(LockButton));
  SetLeft(VolumeSliderButton, Right(PlaylistActionButton));
  SetLeft(TunerSliderButton, Right(VolumeSliderButton));
  SetLeft(TunerOptionsButton, Right(TunerSliderButton));
  SetLeft(PlayTunerButton, Right(TunerOptionsButton));
  SetLeft(PlayListExpandButton, Right(PlayTunerButton));
  SetLeft(PlaylistToolbarFiller, Right(PlayListExpandButton));
  SetLeft(ShowPlayListButton, Right(LeftSplitter) - 1);
  SetLeft(LockBtn, Right(ShowPlayListButton));
  SetLeft(ButtonViewActionButton, Right(LockBtn));
  SetLeft(PageUpBtn, Right(PlayTunerButton));
  SetLeft(ButtonViewToolbarFiller, Right(PageUpBtn));
  SetLeft(PageDownBtn, Right(ButtonViewCanvas1) - PageDownBtn->width() - (RightSplitterIsCollapsed ? 30 : 0));
  SetWidth(ButtonViewToolbarFiller, Left(PageDownBtn) - Left(ButtonViewToolbarFiller));
  if (!RightSplitterIsCollapsed)
    SetWidth(PlaylistToolbarFiller, Right(Playlist) - Right(PlayListExpandButton));
  else
    SetWidth(PlaylistToolbarFiller, W - Left(PlaylistToolbarFiller) - RightSplitter->width());

  // Transport row below the song player strip.
  const int transportTop = Bottom(WF);
  QWidget* previous = nullptr;
  for (QWidget* c : {static_cast<QWidget*>(RewindAll), static_cast<QWidget*>(Rewind),
                     static_cast<QWidget*>(PlayButton), static_cast<QWidget*>(StopButton),
                     static_cast<QWidget*>(FastForward)}) {
    SetLeftIfChanged(c, previous ? Right(previous) : Left(WF));
    SetTopIfChanged(c, transportTop);
    previous = c;
  }

  if (!ChangingLyricDisplaySize) {
    WindowExtensions::UnfreezeUpdate(this);
    update();
  }
}
