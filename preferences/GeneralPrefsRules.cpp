#include "preferences/GeneralPrefsRules.h"

#include <QStringList>
#include <algorithm>
#include <optional>

#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "app/ShowSettings.h"
#include "app/util/TextRoutines.h"
#include "platform/CellTable.h"
#include "platform/FileReference.h"
#include "platform/NumberText.h"
#include "platform/media/Movie.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SongWrites.h"

namespace GeneralPrefsRules {

namespace {
QString Key(const char* key) { return QString::fromLatin1(key); }
}  // namespace

// --- the check boxes ---------------------------------------------------------

bool Stored(const CheckSetting& setting) { return PrefsStore::GetPrefBoolean(Key(setting.key), setting.defaultValue); }

void Store(const CheckSetting& setting, bool value) { PrefsStore::SetPrefBoolean(Key(setting.key), value); }

void SetStopBehavior(bool value) {
  Store(kStopBehavior, value);
  GlobalMethods::StopButtonBehavior1 = value;
}

void SetFileValidityCheck(bool value) {
  Store(kFileValidityCheck, value);
  GlobalMethods::FileValidityCheck = value;
}

void SetShowTimeRemaining(bool value) {
  Store(kShowTimeRemaining, value);
  GlobalMethods::ShowTimeRemaining = value;
}

// --- song titles ---------------------------------------------------------------

QString StrippedTitle(const QString& title) {
  const QString stripped = GlobalMethods::StripLeadingNumbers(title);
  return stripped.isEmpty() ? title : stripped;
}

QString UnstrippedTitle(const QString& title, const QString& fileTitle) {
  // Only a title the stripping made from the file name can be given back;
  // the name cannot tell what a typed title was before it was stripped.
  if (fileTitle.isEmpty() || title != StrippedTitle(fileTitle)) return title;
  return fileTitle;
}

namespace {
QStringList RowCells(const platform::CellTable& list, int row) {
  QStringList cells;
  cells.reserve(PlaylistRow::ColumnCount);
  for (int column = 0; column < PlaylistRow::ColumnCount; ++column) cells.append(list.Cell(row, column));
  return cells;
}
}  // namespace

int RetitlePlaylist(platform::CellTable& playlist, bool strip, bool toDatabase) {
  std::optional<DatabaseModule::WriteBatch> batch;
  if (toDatabase) batch.emplace();
  int changed = 0;
  const int count = playlist.RowCount();
  for (int row = 0; row < count; ++row) {
    const QString title = playlist.Cell(row, PlaylistRow::Song);
    QString retitled;
    if (strip) {
      retitled = StrippedTitle(title);
    } else {
      // The row's own file only: no search, no question to the user.
      const platform::FolderItem file =
          platform::ResolvePersistentReference(playlist.Cell(row, PlaylistRow::SongFilename));
      if (file.IsNull()) continue;
      // The title the playlist gives a song as it is added.
      retitled = UnstrippedTitle(title, PlaylistFile::ExtensionStripped(file));
    }
    if (retitled == title) continue;
    playlist.SetCell(row, PlaylistRow::Song, retitled);
    ++changed;
    if (toDatabase) {
      // Through the song writer, as every record write; written by the end.
      DatabaseModule::KeepSongColumns(RowCells(playlist, row), {DatabaseModule::ColSongName});
    }
  }
  return changed;
}

void MeasureSongLengths(platform::CellTable& playlist) {
  for (int row = 0; row < playlist.RowCount(); ++row) {
    const platform::FolderItem file =
        platform::ResolvePersistentReference(playlist.Cell(row, PlaylistRow::SongFilename));
    if (file.IsNull()) continue;
    const std::shared_ptr<platform::media::Movie> movie = platform::media::Movie::Open(file.Path());
    // Written as the opening of a playlist writes it.
    if (movie) playlist.SetCell(row, PlaylistRow::SongLength, platform::Str(movie->Duration()));
  }
}

// --- the playlist column switches --------------------------------------------

namespace {
constexpr ColumnSwitch kColumnSwitches[kColumnSwitchCount] = {
    {nullptr, true, PlaylistRow::RowNumber},
    {nullptr, true, PlaylistRow::Song},
    {"ShowPlayListColumnFX", true, 3},
    {"ShowPlayListColumnStop", true, 4},
    {"ShowPlayListColumnVol", true, 5},
    {"ShowPlayListColumnTuning", true, 8},
    {"ShowPlayListColumnDuration", false, 25},
    {"ShowPlayListColumnType", false, 26},
    {"ShowPlayListColumnCount", false, 27},
    {"ShowPlayListColumnLast", false, 28},
    {"ShowPlayListColumnCategory", false, 29},
    {"ShowPlayListColumnArtist", false, 30},
    // Named apart from the others; it has nothing to do with the song
    // database's rating column.
    {"SongRating", false, 32},
};
}  // namespace

const ColumnSwitch& ColumnSwitchAt(int index) {
  return kColumnSwitches[index >= 0 && index < kColumnSwitchCount ? index : 0];
}

bool IsFixedColumnSwitch(int index) { return ColumnSwitchAt(index).key == nullptr; }

bool StoredColumnSwitch(int index) {
  const ColumnSwitch& s = ColumnSwitchAt(index);
  return s.key ? PrefsStore::GetPrefBoolean(Key(s.key), s.defaultValue) : true;
}

void StoreColumnSwitch(int index, bool on) {
  const ColumnSwitch& s = ColumnSwitchAt(index);
  if (s.key) PrefsStore::SetPrefBoolean(Key(s.key), on);
}

QString ColumnLabel(const QString& label, bool on) {
  return (on ? QStringLiteral("Show") : QStringLiteral("Hide")) + label.mid(4);
}

// --- the playlist scroll speeds ----------------------------------------------

const ScrollSpec& SpecOf(ScrollSetting setting) {
  static const ScrollSpec specs[] = {
      {"PlayListScrollSpeed", "1.000", 0.1, 0.1, 5.0, true},
      {"PlayListScrollMaxSpeed", "0.300", 0.1, 0.1, 5.0, true},
      {"PlayListScrollAcceleration", "20", 5, 0, 50, false},
  };
  return specs[static_cast<int>(setting)];
}

QString StoredScrollText(ScrollSetting setting) {
  const ScrollSpec& spec = SpecOf(setting);
  return PrefsStore::GetPrefString(Key(spec.key), QString::fromLatin1(spec.defaultText));
}

double ShownNumber(const QString& text) {
  QString number = text;
  number.replace(QLatin1Char(','), QLatin1Char('.'));
  return platform::Val(number);
}

QString PauseText(double seconds, QChar decimalPoint) {
  QString text = QString::number(seconds, 'f', 3);
  if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
  text.replace(QLatin1Char('.'), decimalPoint);
  return text;
}

ScrollStep StepScroll(ScrollSetting setting, const QString& shown, bool up, QChar decimalPoint) {
  const ScrollSpec& spec = SpecOf(setting);
  double value = ShownNumber(shown) + (up ? spec.step : -spec.step);
  // Both bounds hold whichever arrow was clicked: a value that was off the
  // range in the store comes back into it instead of going on from there.
  if (!(value >= spec.lowest)) value = spec.lowest;
  if (value > spec.highest) value = spec.highest;
  ScrollStep step;
  if (spec.seconds) {
    step.shown = PauseText(value, decimalPoint);
    // The store always holds a point, whatever the number format shows.
    step.stored = step.shown;
    step.stored.replace(decimalPoint, QLatin1Char('.'));
    step.stored.replace(QLatin1Char(','), QLatin1Char('.'));
  } else {
    step.shown = platform::Str(value);
    step.stored = step.shown;
  }
  return step;
}

QString ClickScrollArrow(ScrollSetting setting, const QString& shown, bool up, QChar decimalPoint) {
  const ScrollStep step = StepScroll(setting, shown, up, decimalPoint);
  PrefsStore::SetPrefString(Key(SpecOf(setting).key), step.stored);
  return step.shown;
}

}  // namespace GeneralPrefsRules
