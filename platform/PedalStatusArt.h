#pragma once
// The foot controller status window's pictures: one 16 x 16 glyph per pedal
// function ("ControllerButton..."), light on a transparent ground so that they
// read on the dark bar, and the bar itself ("FootControllerStatusBar",
// 450 x 48) with a light patch under each button for its black readout text.
#include <QHash>
#include <QPixmap>
#include <QString>
#include <functional>

namespace Pictures {

const QHash<QString, std::function<QPixmap()>>& PedalStatusDrawers();

}  // namespace Pictures
