// The playlist's normal and expanded column layouts.
#include <QScrollBar>
#include <QStringList>
#include <QTableView>

#include "app/PrefsStore.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "playlist/ui/PlaylistColumnLayout.h"
#include "ui/mainwindow/LayoutGeometry.h"
#include "ui/mainwindow/RunWindow.h"

namespace PlaylistColumnLayout {

namespace {

constexpr int kColumns = 33;
// Widths at 12 points; 0 for the columns that are never shown.
constexpr int kBase[kColumns] = {32, 0, 125, 32, 38, 33, 0, 0, 41, 0, 0, 0, 0,  0,  0,  0,   0,
                                 0,  0, 0,   0,  0,  0,  0, 0, 50, 39, 55, 65, 75, 100, 0, 68};
// Under this total the title column gets a fixed width that makes it up.
constexpr int kLeastNormalTotal = 290;

bool Shown(int column, const ShownColumns& s) {
  switch (column) {
    case 3: return s.fx;
    case 4: return s.stop;
    case 5: return s.vol;
    case 8: return s.tuning;
    case 25: return s.duration;
    case 26: return s.type;
    case 27: return s.count;
    case 28: return s.last;
    case 29: return s.category;
    case 30: return s.artist;
    case 32: return s.rating;
    default: return false;
  }
}

}  // namespace

ShownColumns ShownColumnsFromPrefs() {
  auto pref = [](const char* key, bool def) { return PrefsStore::GetPrefBoolean(QLatin1String(key), def); };
  ShownColumns s;
  s.fx = pref("ShowPlayListColumnFX", true);
  s.stop = pref("ShowPlayListColumnStop", true);
  s.vol = pref("ShowPlayListColumnVol", true);
  s.tuning = pref("ShowPlayListColumnTuning", true);
  s.duration = pref("ShowPlayListColumnDuration", false);
  s.type = pref("ShowPlayListColumnType", false);
  s.count = pref("ShowPlayListColumnCount", false);
  s.last = pref("ShowPlayListColumnLast", false);
  s.category = pref("ShowPlayListColumnCategory", false);
  s.artist = pref("ShowPlayListColumnArtist", false);
  s.rating = pref("SongRating", false);
  return s;
}

int ScaledWidth(int column, int textSize) {
  if (column < 0 || column >= kColumns || textSize <= 0) return 0;
  // Whole numbers throughout: size x base / 12 drops the fraction exactly.
  return textSize * kBase[column] / 12;
}

Widths Normal(int textSize, const ShownColumns& shown) {
  QStringList entries;
  entries << QString::number(ScaledWidth(0, textSize)) << QStringLiteral("0") << QStringLiteral("*");
  int total = ScaledWidth(0, textSize) + ScaledWidth(2, textSize);
  for (int c = 3; c < kColumns; ++c) {
    if (Shown(c, shown)) {
      entries << QString::number(ScaledWidth(c, textSize));
      total += ScaledWidth(c, textSize);
    } else {
      entries << QStringLiteral("0");
    }
  }
  if (total < kLeastNormalTotal) {
    entries[2] = QString::number(ScaledWidth(2, textSize) + kLeastNormalTotal - total);
    total = kLeastNormalTotal;
  }
  return {entries.join(QLatin1Char(',')), total};
}

Widths Expanded(int textSize) {
  QStringList entries;
  int total = 0;
  for (int c = 0; c < kColumns; ++c) {
    entries << QString::number(ScaledWidth(c, textSize));
    total += ScaledWidth(c, textSize);
  }
  return {entries.join(QLatin1Char(',')), total};
}

}  // namespace PlaylistColumnLayout

namespace {

// What the list's border and vertical scroll bar take of its width.
constexpr int kScrollBarRoom = 16;

// Back to the first column (only a list that is shown has scrolled).
void ScrollToFirstColumn(platform::ListBox* list) {
  if (auto* view = list->findChild<QTableView*>()) view->horizontalScrollBar()->setValue(0);
}

// With the lyrics pane collapsed the list reaches the window's right edge;
// the title column takes the gain.
void StretchToRightEdge(RunWindow& w) {
  const int gain = w.Width() - layout::Left(w.Playlist) - w.Playlist->width();
  const int title = w.Playlist->ColumnWidthActual(layout::SongColumn);
  layout::SetWidth(w.Playlist, w.Playlist->width() + gain);
  PrefsStore::SetPrefNumber(QStringLiteral("PlaylistWidth"), w.Playlist->width());
  // A title column that takes the rest has grown with the list already.
  if (layout::ColumnWidthEntry(w.Playlist->ColumnWidths(), layout::SongColumn) != QLatin1String("*"))
    layout::SetColumnActualWidth(w.Playlist, layout::SongColumn, title + gain);
}

}  // namespace

void RunWindowPlaylist::PlayListColumnSetup() {
  const auto widths =
      PlaylistColumnLayout::Normal(Self().PlayListTextSize, PlaylistColumnLayout::ShownColumnsFromPrefs());
  const int room = Self().RightSplitterIsCollapsed ? Playlist->width() : Width() - layout::Left(Playlist) - 120;
  QString text = widths.text;
  const int title = PlaylistColumnLayout::ScaledWidth(layout::SongColumn, Self().PlayListTextSize);
  if (widths.total > room) {
    // The title takes what the other columns leave; where that is less than
    // its own width it would shrink to nothing, so it keeps its width and the
    // list scrolls sideways to the rest.
    if (room - (widths.total - title) - kScrollBarRoom < title)
      text = layout::WithColumnWidthEntry(text, layout::SongColumn, QString::number(title));
    Playlist->SetColumnWidths(text);
    layout::SetWidth(Playlist, room);
    PrefsStore::SetPrefNumber(QStringLiteral("PlaylistWidth"), Playlist->width());
    Playlist->SetScrollBarHorizontal(true);
  } else {
    Playlist->SetColumnWidths(text);
    // A list narrower than its columns (a width kept from a smaller text
    // size or window) would leave the title no room at all: it widens to hold
    // them, within the room.
    if (!Self().RightSplitterIsCollapsed && Playlist->width() < widths.total + kScrollBarRoom) {
      layout::SetWidth(Playlist, std::min(room, widths.total + kScrollBarRoom));
      PrefsStore::SetPrefNumber(QStringLiteral("PlaylistWidth"), Playlist->width());
    }
    ScrollToFirstColumn(Playlist);
    Playlist->SetScrollBarHorizontal(false);
  }
  if (Self().RightSplitterIsCollapsed) StretchToRightEdge(Self());
  Self().PlayListWidth = Playlist->width();
  if (!LyricDisplay->isHidden()) LyricDisplay->Resize();
  Self().PlayListExpanded = false;
}

void RunWindowPlaylist::ExpandPlaylistColumns() {
  const auto widths = PlaylistColumnLayout::Expanded(Self().PlayListTextSize);
  Playlist->SetColumnWidths(widths.text);
  if (Playlist->width() < widths.total + 16) {
    ScrollToFirstColumn(Playlist);
    Playlist->SetScrollBarHorizontal(true);
  }
  if (Self().RightSplitterIsCollapsed) StretchToRightEdge(Self());
  Self().PlayListWidth = Playlist->width();
  LyricDisplay->Resize();
}
