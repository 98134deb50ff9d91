#pragma once
// The benchmarks' big show: `songs` short WAV files in folders of 100 under
// `audioFolder`, and a playlist of all of them written to `playlist`.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/FolderItem.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"

namespace benchshow {

// A tenth of a second of 8 kHz mono silence.
inline QByteArray SmallWav() {
  const quint32 samples = 800;
  const quint32 dataBytes = samples * 2;
  QByteArray bytes;
  auto u32 = [&](quint32 v) {
    for (int i = 0; i < 4; ++i) bytes.append(char((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](quint16 v) {
    bytes.append(char(v & 0xFF));
    bytes.append(char(v >> 8));
  };
  bytes.append("RIFF");
  u32(36 + dataBytes);
  bytes.append("WAVEfmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  bytes.append("data");
  u32(dataBytes);
  bytes.append(QByteArray(int(dataBytes), '\0'));
  return bytes;
}

// Writes song i (the WAV file `wav`) into its set's folder, a hundred songs a
// folder, below `audioFolder`, and returns its playlist row.
inline QStringList WriteSong(const QString& audioFolder, int i, const QByteArray& wav) {
  const QString folder = audioFolder + QStringLiteral("/Set %1").arg(i / 100);
  QDir().mkpath(folder);
  const QString path = folder + QStringLiteral("/Song %1.wav").arg(i);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(wav);
  QStringList row;
  for (int c = 0; c < PlaylistRow::ColumnCount; ++c) row << QString();
  row[PlaylistRow::Song] = QStringLiteral("Song %1").arg(i);
  row[PlaylistRow::Vol] = QStringLiteral("100");
  row[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(path));
  row[PlaylistRow::Tun] = QStringLiteral("+0");
  row[PlaylistRow::StopOnOff] = QStringLiteral("On");
  row[PlaylistRow::TrackforLyricText] = QStringLiteral("0");
  row[PlaylistRow::TrackforChordText] = QStringLiteral("0");
  row[PlaylistRow::MIDIChannelVolumes] = PlaylistRow::DefaultChannelVolumes();
  row[PlaylistRow::ButtonViewConfig] = QStringLiteral("42,3,%1,0").arg(i + 1);
  return row;
}

// Writes the songs and the playlist; false when the playlist could not be
// written.
inline bool WriteShow(const platform::FolderItem& audioFolder, const platform::FolderItem& playlist, int songs) {
  const QByteArray wav = SmallWav();
  std::vector<QStringList> rows;
  rows.reserve(size_t(songs));
  for (int i = 0; i < songs; ++i) rows.push_back(WriteSong(audioFolder.Path(), i, wav));
  return PlaylistFile::Write(playlist, rows, 4);
}

}  // namespace benchshow
