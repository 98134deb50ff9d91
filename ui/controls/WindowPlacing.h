#pragma once
// The windows' side of the placement rules (app/WindowPlacement.h): the
// screens as the window system reports them, the frame the window manager
// puts around a window, and the main window's menus and header, which new
// windows keep clear of.
#include <QMargins>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "app/WindowPlacement.h"

class QWidget;

namespace WindowPlacing {

// What the main window tells about itself while it is on screen: its title
// bar, menus and header in screen coordinates, and its frame.
struct MainWindowArea {
  QRect keepClear;
  QMargins frame;
};
// The main window installs it; nothing while there is none on screen.
extern std::function<std::optional<MainWindowArea>()>& MainWindow;

// Every screen's available rectangle, the main screen first.
std::vector<QRect> AvailableScreens();

// The frame around `window`: its own once the window manager has framed it,
// else that of the main window (the best guess before the window is shown).
QMargins FrameOf(const QWidget* window);

// Gives `window` its place: `stored` when that still lies on a screen, else
// `designPlace` unless it covers the main window's menus and header, else a
// new place at `corner` of a free area; fitted to the screen in each case,
// and cascaded from the windows of its kind open at that place (`others`).
WindowPlacement::Placement Place(QWidget* window, const std::optional<QRect>& stored,
                                 WindowPlacement::Corner corner,
                                 const std::optional<QPoint>& designPlace = std::nullopt,
                                 const std::vector<const QWidget*>& others = {});

// The place kept under a preference in the preferences' window form
// ("left,top,width,height"), brought into the window's own size limits and
// given to the window; nothing (the window left as it was) when none is kept
// or when the kept size is larger than every screen's free area. A kept size
// smaller than the window's design needs (kept where the window had to
// scroll: a smaller screen, a larger scale) keeps its place and is raised to
// the design's least size; `belowDesign` tells when it was.
std::optional<QRect> StoredPlace(const QString& key, QWidget& window, bool* belowDesign = nullptr);

}  // namespace WindowPlacing
