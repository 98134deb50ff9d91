#pragma once
// The drawn pictures of the playlist's rows: the event-file indicators of the
// FX column, the song-type pictures, and the two glossy bands of the playing
// and the selected rows (only their leftmost column is used, stretched); and
// the playlist library's pictures: the bars of the four built-in views' rows
// and the selected row's marker.
#include <QHash>
#include <QPixmap>
#include <QString>
#include <functional>

namespace Pictures {

const QHash<QString, std::function<QPixmap()>>& PlaylistRowDrawers();

}  // namespace Pictures
