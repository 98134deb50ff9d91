#pragma once
// The frame the window manager puts around a top-level window, as the X
// server holds it (_NET_FRAME_EXTENTS). Qt takes a window's frame in only at
// a configure notice, so its own copy can stay stale (or empty) after the
// window manager has framed the window; and before a window is mapped Qt
// knows nothing of the frame it will get, which differs between windows
// (a resizable one has a grip at its foot, a fixed one none). The window
// manager tells both: the frame it has set, and, asked before the window is
// mapped, the frame it will set.
#include <QMargins>
#include <functional>
#include <optional>

class QWindow;

namespace platform::WindowFrames {

// The frame extents (left, top, right, bottom) the window manager has set on
// the window, in the window system's pixels: its frame once managed, its
// estimate after Ask. Nothing without an X11 window manager that sets them,
// or before it has.
std::optional<QMargins> Told(const QWindow* window);

// Asks the window manager for the frame it will put around a window that is
// not yet mapped, and waits up to `boundMs` for its answer (a working window
// manager answers within a few milliseconds). The answer, or nothing.
std::optional<QMargins> Ask(const QWindow* window, int boundMs);

// The tests' stand-in for the window manager: what it tells of a window,
// asked with the wait Ask was given (milliseconds), or only read (-1). Empty
// restores the real one; the reset does too.
using Source = std::function<std::optional<QMargins>(const QWindow* window, int askedWaitMs)>;
void SetSourceForTests(Source source);

}  // namespace platform::WindowFrames
