#pragma once
// The benchmarks' big show: `songs` short WAV files (or silent MP3s) in
// folders of 100 under `audioFolder`, and a playlist of all of them written
// to `playlist`.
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

// `seconds` of stereo silence as an MPEG-1 Layer III stream at 48 kHz and
// 128 kbit/s, as a five-minute song of a real library is long and large:
// frames of 384 bytes (no padding at this rate), each a header without a
// checksum, side information of zeros (no main data begins earlier, every
// granule holds no coded bits) and zeros for its main data, so that a
// decoder reads it whole and plays 1,152 silent samples a frame.
inline QByteArray SilentMp3(int seconds) {
  constexpr int kFrameBytes = 144 * 128000 / 48000;
  constexpr int kSamplesPerFrame = 1152;
  QByteArray frame(kFrameBytes, '\0');
  frame[0] = char(0xFF);
  frame[1] = char(0xFB);  // sync, MPEG-1, Layer III, no checksum
  frame[2] = char(0x94);  // 128 kbit/s, 48 kHz, no padding
  frame[3] = char(0x00);  // stereo
  const int frames = seconds * 48000 / kSamplesPerFrame;
  QByteArray bytes;
  bytes.reserve(qsizetype(frames) * kFrameBytes);
  for (int i = 0; i < frames; ++i) bytes.append(frame);
  return bytes;
}

// Writes song i (the file `bytes`, a WAV file or with `suffix` another kind)
// into its set's folder, a hundred songs a folder, below `audioFolder`, and
// returns its playlist row.
inline QStringList WriteSong(const QString& audioFolder, int i, const QByteArray& bytes,
                             const QString& suffix = QStringLiteral("wav")) {
  const QString folder = audioFolder + QStringLiteral("/Set %1").arg(i / 100);
  QDir().mkpath(folder);
  const QString path = folder + QStringLiteral("/Song %1.%2").arg(i).arg(suffix);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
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

// Writes the songs (each the file `bytes` of kind `suffix`, short WAV files
// when none is given) and the playlist; false when the playlist could not be
// written.
inline bool WriteShow(const platform::FolderItem& audioFolder, const platform::FolderItem& playlist, int songs,
                      const QByteArray& bytes = SmallWav(), const QString& suffix = QStringLiteral("wav")) {
  std::vector<QStringList> rows;
  rows.reserve(size_t(songs));
  for (int i = 0; i < songs; ++i) rows.push_back(WriteSong(audioFolder.Path(), i, bytes, suffix));
  return PlaylistFile::Write(playlist, rows, 4);
}

}  // namespace benchshow
