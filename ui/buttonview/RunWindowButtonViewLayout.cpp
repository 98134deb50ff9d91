// The button view's layout as the playlist files store it.
#include "app/PrefsStore.h"
#include "platform/NumberText.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistRow.h"
#include "ui/mainwindow/RunWindow.h"

QString RunWindowButtonView::GetMaxButtonViewPositionUsed(const platform::FolderItem& file) {
  const QString defaultSize = PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewButtonSize"), QStringLiteral("42"));
  const QString defaultColumns = PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewColumns"), QStringLiteral("3"));
  const QString fallback = QStringLiteral("0,") + defaultSize + QStringLiteral(",") + defaultColumns;
  const std::optional<PlaylistFile::Contents> contents = PlaylistFile::ReadLines(file);
  if (!contents) return fallback;

  qint32 highest = 0;
  qint32 size = 0;
  qint32 columns = 0;
  bool first = true;
  for (const QString& line : contents->songLines) {
    if (line.isEmpty()) continue;  // a blank line holds no song
    const QString config = PlaylistFile::RowFromLine(line, 1).at(PlaylistRow::ButtonViewConfig);
    if (config.isEmpty()) return fallback;
    const QStringList fields = config.split(QLatin1Char(','));
    if (fields.size() >= 3) highest = std::max(highest, platform::ValInt(fields.at(2)));
    if (first) {
      size = platform::ValInt(fields.value(0));
      columns = platform::ValInt(fields.value(1));
      first = false;
    }
  }
  return platform::Str(highest) + QStringLiteral(",") + (size == 0 ? defaultSize : platform::Str(size)) +
         QStringLiteral(",") + (columns == 0 ? defaultColumns : platform::Str(columns));
}
