#pragma once
// The preferences window's toolbar pictures (six families, each normal,
// pressed "Bold", "Selected" and "SelectedBold") and the folder icon of its
// "Choose..." buttons (a document icon on the one that chooses a file).
#include <QHash>
#include <QPixmap>
#include <QString>
#include <functional>

namespace Pictures {

const QHash<QString, std::function<QPixmap()>>& PrefsToolbarDrawers();

}  // namespace Pictures
