// The playlist auto-scroll of the foot pedals: the selection steps through the
// playlist (or the button view's positions), faster at every step, wrapping at
// the ends, without loading songs; the row it stops on is applied once.
#include "ui/mainwindow/RunWindow.h"

#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "playlist/AutoScrollRules.h"
#include "ui/controls/NextSongWindow.h"

void RunWindowPlaylistView::InstallPlaylistAutoScroll() {
  if (PlayListScrollTimer) PlayListScrollTimer->Action = [this] { PlayListScrollTimer_Action(); };
  if (PlaylistScrollUpTimer) PlaylistScrollUpTimer->Action = [this] { PlaylistScrollUpTimer_Action(); };
}

namespace {

void SwitchOff(platform::Timer* timer) {
  if (timer) timer->SetMode(platform::Timer::ModeOff);
}

// A scroll pedal: starts a scroll of its direction (`step` the direction's
// step, `own` its timer), or halts a running scroll of either direction,
// leaving the row reached as it is, not applied.
template <typename Step>
void StartOrHalt(RunWindowPlaylistView& w, platform::Timer* own, Step step) {
  if (w.PlayListScrolling) {
    w.PlayListScrolling = false;
    SwitchOff(w.PlayListScrollTimer);
    SwitchOff(w.PlaylistScrollUpTimer);
    return;
  }
  w.PlayListScrolling = true;
  w.ScrollStartRow = w.Playlist ? w.Playlist->ListIndex() : -1;
  step();
  // The first step may already have ended the scroll (one row, or none):
  // then no timer starts.
  if (!w.PlayListScrolling || !own) return;
  own->SetPeriod(AutoScrollRules::FirstPeriodFromPrefs());
  own->SetMode(platform::Timer::ModeMultiple);
}

}  // namespace

void RunWindowPlaylistView::ScrollPlayListDown() {
  StartOrHalt(*this, PlayListScrollTimer, [this] { LoopPlayList(); });
}

void RunWindowPlaylistView::ScrollPlayListUp() {
  StartOrHalt(*this, PlaylistScrollUpTimer, [this] { LoopPlayListUp(); });
}

void RunWindowPlaylistView::ScrollPlayListStop() {
  if (!PlayListScrolling) return;
  PlayListScrolling = false;
  SwitchOff(PlayListScrollTimer);
  SwitchOff(PlaylistScrollUpTimer);
  PlayListRowChanged();
}

namespace {

// One step of either direction: `move` steps the selection, `own` is the
// direction's timer.
template <typename Move>
void ScrollStep(RunWindowPlaylistView& w, platform::Timer* own, Move move) {
  if (!w.Playlist || w.Playlist->ListCount() == 0) {
    SwitchOff(own);
    w.PlayListScrolling = false;
    w.FootControllerToggleScrollStop();
    return;
  }
  move();
  // The selection's change handling is skipped while scrolling, so the
  // button view's mark and page are brought along here.
  if (w.ShowingButtonView) w.MarkSelectedButton();
  if (w.Playlist->ListIndex() == w.ScrollStartRow) {
    // Once round the whole list: back where it began, the scroll ends there.
    SwitchOff(w.PlayListScrollTimer);
    SwitchOff(w.PlaylistScrollUpTimer);
    w.PlayListScrolling = false;
    w.FootControllerToggleScrollStop();
    w.PlayListRowChanged();
  }
}

// After a tick's step: the next wait is shorter, down to the top speed. A
// step that ended the scroll left the timer off, and off it stays.
void SpeedUp(platform::Timer* timer) {
  if (!timer || timer->Mode() == platform::Timer::ModeOff) return;
  timer->SetPeriod(AutoScrollRules::NextPeriodFromPrefs(timer->Period()));
  timer->SetMode(platform::Timer::ModeMultiple);
}

}  // namespace

void RunWindowPlaylistView::LoopPlayList() {
  ScrollStep(*this, PlayListScrollTimer, [this] { MoveSelectionDown(); });
}

void RunWindowPlaylistView::LoopPlayListUp() {
  ScrollStep(*this, PlaylistScrollUpTimer, [this] { MoveSelectionUp(); });
}

void RunWindowPlaylistView::PlayListScrollTimer_Action() {
  LoopPlayList();
  if (Self().ShowNextSongDisplay)
    if (NextSongWindow* next = NextSongWindow::Existing()) next->Refresh();
  SpeedUp(PlayListScrollTimer);
}

void RunWindowPlaylistView::PlaylistScrollUpTimer_Action() {
  LoopPlayListUp();
  if (Self().ShowNextSongDisplay)
    if (NextSongWindow* next = NextSongWindow::Existing()) next->Refresh();
  SpeedUp(PlaylistScrollUpTimer);
}
