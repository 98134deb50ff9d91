/*
 * Holds the texts that rows and the list start with, and keeps rows in shape: 33 cells, numbers
 * that match positions, and MIDI columns taken from the song's file. A row is a plain QStringList
 * indexed by the Column values, so it must be whole, as MakeWhole leaves it, before anything
 * writes to it by number. Of the two numbering functions, RenumberRows makes the present order the
 * saved one, while RenumberAfterSort lets the saved order survive.
 */
#include "playlist/PlaylistRow.h"

#include <cmath>

#include <QFile>

#include "midi/MIDIPlayer.h"
#include "midi/StandardMIDIFile.h"
#include "platform/CellTable.h"
#include "platform/FolderItem.h"
#include "platform/NumberText.h"

namespace PlaylistRow {

// Entry i is the heading of column i, so the order must follow the Column enumeration. The list is
// built on the first call and then shared by reference.
const QStringList& Headings() {
  static const QStringList headings = {
      QStringLiteral(" "),
      QStringLiteral("SavedSortOrder"),
      QStringLiteral("Song"),
      QStringLiteral("FX"),
      QStringLiteral("End"),
      QStringLiteral("Vol"),
      QStringLiteral("SongFilename"),
      QStringLiteral("LightshowFilename"),
      QStringLiteral("Tun"),
      QStringLiteral("StopOnOff"),
      QStringLiteral("MIDIEventsFilename"),
      QStringLiteral("HotkeyEventsFilename"),
      QStringLiteral("MIDITrackEnableString"),
      QStringLiteral("OriginalMIDIInstrumentString"),
      QStringLiteral("ModifiedMIDIInstrumentString"),
      QStringLiteral("MIDITransposeString"),
      QStringLiteral("TrackforLyricText"),
      QStringLiteral("TrackforChordText"),
      QStringLiteral("LightSceneEnding"),
      QStringLiteral("MIDIEventEnding"),
      QStringLiteral("HotkeyEventEnding"),
      QStringLiteral("MIDIChannelVolumes"),
      QStringLiteral("Reserved for Future"),
      QStringLiteral("Reserved for Future"),
      QStringLiteral("Song Length"),
      QStringLiteral("Length"),
      QStringLiteral("Type"),
      QStringLiteral("Count"),
      QStringLiteral("Last Date"),
      QStringLiteral("Category"),
      QStringLiteral("Artist"),
      QStringLiteral("FileTypeString"),
      QStringLiteral("Rating"),
  };
  return headings;
}

// Widths by position, starting with column 0. A width of 0 hides a column, so only columns 0, 2 to
// 5 and 8 show at first.
QString InitialColumnWidths() {
  return QStringLiteral("32,0,125,32,38,33,0,0,41,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
}

QString DefaultChannelVolumes() {
  return QStringLiteral("100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100");
}

QString FormatTuning(double steps) {
  // NaN and the infinities have no whole step to round to and count as 0.
  if (!std::isfinite(steps)) steps = 0;
  // Halves go away from zero: 2.5 gives "+3" and -2.5 gives "-3". -0.4 rounds to negative zero,
  // which is not below 0, so it reads "+0".
  const double rounded = std::round(steps);
  const QString digits = platform::Str(std::fabs(rounded));
  return (rounded < 0 ? QStringLiteral("-") : QStringLiteral("+")) + digits;
}

void MakeWhole(QStringList& cells) {
  // Cells are dropped or added only at the end, so those that stay keep their column numbers.
  if (cells.size() > ColumnCount) cells.resize(ColumnCount);
  while (cells.size() < ColumnCount) cells.append(QString());
}

void RenumberRows(platform::CellTable& list) {
  const int count = list.ListCount();
  for (int row = 0; row < count; ++row) {
    const QString n = QString::number(row + 1);
    list.SetCell(row, RowNumber, n);
    list.SetCell(row, SavedSortOrder, n);
  }
}

// Column 1 still holds each row's place from before the sort, so that order can be brought back.
void RenumberAfterSort(platform::CellTable& list) {
  const int count = list.ListCount();
  for (int row = 0; row < count; ++row) list.SetCell(row, RowNumber, QString::number(row + 1));
}

void SetMIDIColumnsFromFile(QStringList& row, const platform::FolderItem& song) {
  // Cleared before the file is tried, so both early returns leave the four columns empty and not
  // with values from an earlier file.
  for (int c = MIDITrackEnableString; c <= MIDITransposeString; ++c) row[c].clear();
  QFile file(song.Path());
  if (!file.open(QIODevice::ReadOnly)) return;
  const MIDIPlayer::SMFReadResult parsed =
      MIDIPlayer::ReadStandardMIDIFile(file.readAll(), MIDIPlayer::ChannelVolumesFromText(QString()));
  if (!parsed.ok) return;
  QStringList on, programs, zero;
  // Channels run from 1 to 16, and entry n of each comma-separated text belongs to channel n.
  for (int channel = 1; channel <= 16; ++channel) {
    on << QStringLiteral("1");
    programs << QString::number(MIDIPlayer::GetTracksInstrument(parsed.song, channel));
    zero << QStringLiteral("0");
  }
  row[MIDITrackEnableString] = on.join(QLatin1Char(','));
  row[OriginalMIDIInstrumentString] = programs.join(QLatin1Char(','));
  // The modified programs start equal to the file's own, meaning nothing has been changed yet.
  row[ModifiedMIDIInstrumentString] = row[OriginalMIDIInstrumentString];
  row[MIDITransposeString] = zero.join(QLatin1Char(','));
}


}  // namespace PlaylistRow
