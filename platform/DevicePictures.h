#pragma once
// The device icons (12 x 12, one per kind of light channel) and the device
// editor's range-tool button picture, drawn rather than loaded.
#include <QHash>
#include <QPixmap>
#include <QString>
#include <functional>

namespace Pictures {

// Name -> drawing, for the registry.
const QHash<QString, std::function<QPixmap()>>& DeviceDrawers();

}  // namespace Pictures
