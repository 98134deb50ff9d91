// Promises of the binary readers: Standard MIDI Files (and the copy the
// movie player plays), MP3 tags, AIFF and WAVE facts, and opening media.
#include <QByteArray>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/util/MP3Info.h"
#include "app/util/MediaFacts.h"
#include "fuzz/FuzzChecks.h"
#include "midi/SongScheduler.h"
#include "midi/StandardMIDIFile.h"
#include "platform/NumberText.h"
#include "platform/FolderItem.h"
#include "platform/media/Movie.h"
#include "platform/media/RawSoundData.h"

namespace fuzzchecks {

namespace {

QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

std::array<qint32, 16> FullVolume() {
  std::array<qint32, 16> v;
  v.fill(100);
  return v;
}

QString Sixteen(const QString& field) {
  QStringList fields;
  for (int i = 0; i < 16; ++i) fields << field;
  return fields.join(QLatin1Char(','));
}

// What a parsed song's tables promise whatever the file held.
QString SongTablesHold(const MIDIPlayer::ParsedSong& s) {
  const size_t n = s.MIDIClock.size();
  if (n == 0) return QStringLiteral("the event tables lost their dummy entry");
  if (s.EventType.size() != n || s.Channels.size() != n || s.MIDIParam1.size() != n ||
      s.MIDIParam2.size() != n) {
    return QStringLiteral("the event tables differ in length");
  }
  const size_t l = s.Lyric.size();
  if (l == 0 || s.LyricTimes.size() != l || s.LyricEventClock.size() != l || s.LyricChannel.size() != l) {
    return QStringLiteral("the lyric tables differ in length");
  }
  if (s.TempoList.empty() || s.ConductorTime.size() != s.TempoList.size() ||
      s.TempoTime.size() != s.TempoList.size()) {
    return QStringLiteral("the tempo map's tables differ in length");
  }
  MIDIPlayer::EventTimeCursor times(s);
  for (size_t i = 1; i < n; ++i) {
    if (!std::isfinite(times.At(i))) return QStringLiteral("an event time is not a number");
    if (s.Channels[i] < 1 || s.Channels[i] > 16) return QStringLiteral("an event's channel lies outside 1-16");
  }
  if (!std::isfinite(s.EndTime)) return QStringLiteral("the song's end time is not a number");
  if (s.EndClock < 0 || s.EndClock > 0x0FFFFFFF) return QStringLiteral("the song's end lies outside 28 bits");
  return {};
}

}  // namespace

QString CheckStandardMIDIFile(const uint8_t* data, size_t size) {
  const MIDIPlayer::SMFReadResult r = MIDIPlayer::ReadStandardMIDIFile(Bytes(data, size), FullVolume());
  if (!r.ok) {
    if (!r.error.startsWith(QStringLiteral("Invalid MIDI File!"))) {
      return QStringLiteral("a refused file gave no \"Invalid MIDI File!\" message: ") + r.error;
    }
    if (r.song.EventCount() != 0 || r.song.Lyric.size() != 1 || r.song.TempoList.size() != 1 ||
        r.song.TempoList[0] != MIDIPlayer::kDefaultTempo) {
      return QStringLiteral("a refused file left more than the empty song");
    }
    return {};
  }
  if (!r.error.isEmpty()) return QStringLiteral("a file read whole still gave a message: ") + r.error;
  if (QString broken = SongTablesHold(r.song); !broken.isEmpty()) return broken;

  // The copy the movie player plays must be a file our own reader takes.
  const MIDIPlayer::MIDIRowSettings every{Sixteen(QStringLiteral("1")), Sixteen(QStringLiteral("0")),
                                           Sixteen(QStringLiteral("-1"))};
  const MIDIPlayer::SMFReadResult copy =
      MIDIPlayer::ReadStandardMIDIFile(MIDIPlayer::BuildTemporaryMIDIFile(r.song, every), FullVolume());
  if (!copy.ok) return QStringLiteral("the song's playing copy is refused by the reader: ") + copy.error;
  return {};
}

QString CheckMIDIRow(const uint8_t* data, size_t size) {
  // A playlist row's MIDI settings, one a line (enabled tracks, original
  // instruments, instruments, transposition, song volume, tuning), then a
  // MIDI file.
  const QByteArray bytes = Bytes(data, size);
  QStringList fields;
  qsizetype at = 0;
  while (fields.size() < 6) {
    const qsizetype end = bytes.indexOf('\n', at);
    if (end < 0) return {};
    fields << QString::fromUtf8(bytes.mid(at, end - at));
    at = end + 1;
  }
  const MIDIPlayer::SMFReadResult r = MIDIPlayer::ReadStandardMIDIFile(bytes.mid(at), FullVolume());
  if (!r.ok) return {};
  MIDIPlayer::RowSettings settings;
  settings.enabledTracks = fields[0];
  settings.originalInstruments = fields[1];
  settings.instruments = fields[2];
  settings.transpose = fields[3];
  settings.songVolume = platform::Val(fields[4]);
  settings.tuning = platform::ValInt(fields[5]);
  // Every message the external player composes keeps its event's kind and
  // channel, whatever the numbers.
  for (int k = 1; k <= r.song.EventCount(); ++k) {
    const std::optional<MIDIPlayer::SongMessage> m = MIDIPlayer::ComposeMessage(r.song, k, settings);
    if (!m) continue;
    if (m->kind != r.song.EventType[size_t(k)] || m->channel != r.song.Channels[size_t(k)] - 1) {
      return QStringLiteral("a composed message changed its kind or channel");
    }
  }
  // The copy the movie player plays under the same row is a file our reader takes.
  const MIDIPlayer::MIDIRowSettings row{fields[0], fields[3], fields[2]};
  const MIDIPlayer::SMFReadResult copy =
      MIDIPlayer::ReadStandardMIDIFile(MIDIPlayer::BuildTemporaryMIDIFile(r.song, row), FullVolume());
  if (!copy.ok) return QStringLiteral("a row's settings made a copy the reader refuses: ") + copy.error;
  return {};
}

QString CheckMP3Tags(const uint8_t* data, size_t size) {
  if (MP3Info::GenreArray.isEmpty()) MP3Info::CreateGenreArray();
  MP3Info::MP3Info(platform::FolderItem(WriteScratchFile(QStringLiteral(".mp3"), data, size)));

  if (MP3Info::filesize != qint32(quint32(size))) return QStringLiteral("the file size is wrong");
  static const QSet<QString> versions{QString(), QStringLiteral("ID3v1"), QStringLiteral("ID3v2")};
  if (!versions.contains(MP3Info::TagVersion)) return QStringLiteral("unknown tag version ") + MP3Info::TagVersion;
  if (MP3Info::ok && MP3Info::TagVersion.isEmpty()) return QStringLiteral("ok without a tag");
  if (MP3Info::Genre < -1) return QStringLiteral("a genre number below -1");
  const bool known = MP3Info::Genre >= 0 && MP3Info::Genre <= 80;
  if (!known && !MP3Info::GenreString.isEmpty()) return QStringLiteral("a genre name for a genre outside 0-80");
  if (known && MP3Info::GenreString.isEmpty()) return QStringLiteral("no genre name for a genre in 0-80");
  // A frame header is only taken when every field of it is valid.
  if (!MP3Info::layer.isEmpty()) {
    static const QSet<QString> layers{QStringLiteral("Layer I"), QStringLiteral("Layer II"),
                                      QStringLiteral("Layer III")};
    if (!layers.contains(MP3Info::layer)) return QStringLiteral("an invalid layer was taken: ") + MP3Info::layer;
    bool number = false;
    MP3Info::frequency.toInt(&number);
    if (!number) return QStringLiteral("an invalid sample rate was taken: ") + MP3Info::frequency;
    MP3Info::bitrate.toInt(&number);
    if (!number && MP3Info::bitrate != QStringLiteral("VBR")) {
      return QStringLiteral("an invalid bit rate was taken: ") + MP3Info::bitrate;
    }
    if (MP3Info::MPEGVersion == QStringLiteral("MPEG Version unknown")) {
      return QStringLiteral("a header of the reserved MPEG version was taken");
    }
  }
  return {};
}

QString CheckMediaFacts(const uint8_t* data, size_t size) {
  for (const QString& suffix : {QStringLiteral(".aif"), QStringLiteral(".wav")}) {
    const platform::FolderItem file(WriteScratchFile(suffix, data, size));
    if (suffix == QStringLiteral(".aif")) {
      GlobalMethods::GetAIFFInfo(file);
    } else {
      GlobalMethods::GetWAVEInfo(file);
    }
    const double rate = GlobalMethods::AudioSampleRateInfo;
    if (rate == 0) continue;  // no rate taken
    // A rate is only taken from a header that makes sense to play.
    if (!(rate >= 1000 && rate <= 768000)) {
      return QStringLiteral("a sample rate outside 1 kHz-768 kHz was taken: ") + QString::number(rate);
    }
  }
  return {};
}

QString CheckMediaOpen(const uint8_t* data, size_t size) {
  // The decoders look at the bytes, not the name; the name only picks the kind.
  QString suffix = QStringLiteral(".mp3");
  const QByteArray head = Bytes(data, std::min<size_t>(size, 4));
  if (head == "RIFF") suffix = QStringLiteral(".wav");
  else if (head == "FORM") suffix = QStringLiteral(".aif");
  else if (head == "MThd") suffix = QStringLiteral(".mid");
  const QString path = WriteScratchFile(suffix, data, size);
  const std::shared_ptr<platform::media::Movie> movie = platform::media::Movie::Open(path);
  if (!movie) return {};
  if (movie->FrameCount() < 0) return QStringLiteral("a negative length");
  if (!std::isfinite(movie->Duration())) return QStringLiteral("a length that is not a number");
  std::unique_ptr<platform::media::AudioSource> source = movie->CreateSource();
  if (!source) return {};
  // The first seconds of the song, as the player reads them: for a sound
  // file far enough to reach the second of two files joined, whose frames may
  // change layout; for a MIDI song (rendered, not decoded) a little.
  const int64_t frames = movie->GetKind() == platform::media::Movie::Kind::MIDI ? 4 * 4096 : 3 * 44100;
  std::vector<float> buffer(2 * 4096);
  for (int64_t read = 0; read < frames;) {
    const int got = source->Read(buffer.data(), 4096);
    if (got < 0 || got > 4096) return QStringLiteral("a read gave more frames than asked for");
    if (got == 0) break;
    read += got;
  }
  // And as the waveform is drawn from them: every sample the stretch holds.
  const double length = std::min(movie->Duration(), double(frames) / 44100);
  int64_t samples = 0;
  const bool drawn = platform::media::RawSoundDataBlocks(*movie, 0, length, [&](const uint8_t*, int count) {
    samples += count;
    return true;
  });
  if (drawn && samples != platform::media::RawSoundDataSize(*movie, 0, length))
    return QStringLiteral("the waveform's samples are not the stretch's length");
  return {};
}

}  // namespace fuzzchecks
