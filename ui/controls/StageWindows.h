#pragma once
// The windows read from the stage during a show: the next song, the clock,
// the lyric window and the pedal status. While another application is in
// front (a hotkey cue brings one forward in the middle of a hands-free show)
// they are kept above it, so that they stay in sight; with the program in
// front again they stack as before, above the main window only.
class QWidget;

namespace StageWindows {

// Counts `window` among the stage windows from now on.
void Mark(QWidget* window);
bool IsMarked(const QWidget* window);

// Keeps the stage windows on screen above every other window (true), or
// stacks them as ordinary windows again (false). Follows the application's
// state by itself once a window is marked.
void KeepAbove(bool above);

}  // namespace StageWindows
