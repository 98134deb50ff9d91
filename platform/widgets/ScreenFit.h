#pragma once
// Every top-level window of the program opens on the screen and within it,
// title bar included: when a window is shown, the window manager is asked for
// the frame it will put around it, and a frame that reaches past the free
// area of its screen is made smaller (down to the window's least size) and
// moved in, before the window is mapped; once the window manager has framed
// it this is checked again with the frame it really has. Windows that scroll their content
// (platform::Window) take their least size from the room the screen has, so
// that they always fit whole.
#include <QMargins>
#include <QRect>
#include <QSize>
#include <functional>

class QScrollArea;
class QWidget;

namespace platform::ScreenFit {

// The frame the window manager has put around a shown window, as the X
// server holds it (for a window about to be mapped, the frame it said it will
// put around it); where the server does not tell, Qt's reading of it: none
// before, nor while the frame it reports does not yet lie around the window.
QMargins OwnFrame(const QWidget* window);

// The frame the window manager puts around `window`: its own once it has
// been framed, else the last frame seen around any window of the program (the
// best guess before a window is first shown), else none.
QMargins FrameOf(const QWidget* window);

// The free area (without panels and docks) of the screen that holds the
// window: the one under its centre, else its own screen; at a scale that is
// not a whole number, a pixel less on each side (the rounding's slack).
QRect AvailableArea(const QWidget* window);

// The window's own rectangle (`own`, frame excluded) moved and, where it must,
// made smaller so that with `frame` it lies within `area`; never smaller than
// `least`. Where even `least` is too large, the window keeps its top-left
// frame corner on the area (the title bar stays reachable).
QRect FitWithin(const QRect& own, const QMargins& frame, const QSize& least, const QRect& area);

// The scroll area that holds a window's content at its design size, scroll
// bars only where the window is smaller. It takes no focus and no keys: a key
// the controls leave goes on to the window as it would without it.
QScrollArea* MakeContentScroller(QWidget* parent);

// A window of a fixed design (its controls placed at their bounds, no
// layout) that is larger than the room its screen has: its controls go into
// a content scroller at the design's size, and the window takes no more than
// the room. Windows that scroll of their own (platform::Window) and windows
// laid out by a layout are left alone. True when the window scrolls.
bool ScrollWhenTooLarge(QWidget* window);

// Fits a top-level window to the free area of its screen now (nothing for a
// maximised or full-screen one: the window manager sizes those).
void FitToScreen(QWidget* window);

// While `busy` says true, a window's showing does not wait for the window
// manager to tell its frame: the window is placed with the frame guessed and
// fitted again once framed. The main window gives whether a show plays (its
// cues are fired on this thread). Empty, as after the reset: it waits.
void SetNoWaitWhile(std::function<bool()> busy);

// The application-wide watch that fits each window as it is shown; installed
// with the application object. Called again it does nothing.
void Install();

}  // namespace platform::ScreenFit
