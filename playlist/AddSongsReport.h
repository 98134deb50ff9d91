#pragma once
// The one message an add of songs gives about the files it could not add.
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace AddSongsReport {

// Big and small text naming the files (by name) that were not added and
// counting those a folder walk left out because their names cannot be read;
// none when every file was added. Long lists name the first few and count
// the rest.
std::optional<std::pair<QString, QString>> NotAddedMessage(const QStringList& names, int unreadableNames = 0);

}  // namespace AddSongsReport
