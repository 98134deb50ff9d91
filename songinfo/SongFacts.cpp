#include "songinfo/SongFacts.h"

#include <QLocale>
#include <cmath>

#include "app/util/MP3Info.h"
#include "app/util/MediaFacts.h"
#include "app/util/TextRoutines.h"
#include "midi/MIDIPlayer.h"
#include "platform/BinaryStream.h"
#include "platform/NumberText.h"
#include "platform/media/FFmpegSource.h"
#include "platform/media/Movie.h"
#include "playlist/DatabaseModule.h"

namespace SongFacts {

QString NotAvailable() { return QStringLiteral("Not Available"); }

QString TwoDecimals(double value) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  QString text = QString::number(value, 'f', 2);
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  if (text == QLatin1String("-0")) text = QStringLiteral("0");
  return text;
}

QString SizeText(qint64 bytes) {
  const double megabytes = double(bytes) / 1024.0 / 1024.0;
  if (megabytes > 0.9999) return TwoDecimals(megabytes) + QStringLiteral(" MB");
  return TwoDecimals(megabytes * 1024.0) + QStringLiteral(" KB");
}

QString AudioBitRateText(double sampleRate, int channels, int sampleBits) {
  return TwoDecimals(sampleRate * channels * sampleBits / 1000.0) + QStringLiteral(" kbps");
}

QString SampleRateText(double sampleRate) { return platform::Str(sampleRate) + QStringLiteral(" Hz"); }

QString ChannelText(int channels) {
  if (channels == 1) return QStringLiteral("Mono");
  if (channels == 2) return QStringLiteral("Stereo");
  return QString::number(channels) + QStringLiteral(" Channels");
}

QString DateModifiedText(const QDateTime& modified) {
  const QLocale locale;
  return locale.toString(modified.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
         locale.toString(modified.time(), QLocale::LongFormat);
}

namespace {

// A fact the file does not give reads "Not Available", whatever its kind.
QString OrNotAvailable(const QString& text) { return text.isEmpty() ? NotAvailable() : text; }

void KindFactsNotAvailable(FileFacts& facts) {
  facts.SongFormat = facts.BitRate = facts.SampleRate = facts.Channels = facts.ID3Tag = facts.EncodedWith =
      NotAvailable();
}

void ReadAudioHeaderFacts(FileFacts& facts) {
  const double rate = GlobalMethods::AudioSampleRateInfo;
  const int channels = GlobalMethods::NumberOfAudioChannelsInfo;
  facts.SongFormat = facts.ID3Tag = facts.EncodedWith = NotAvailable();
  // A header that could not be read leaves all three at 0: saying "0 kbps"
  // or "0 Channels" would state a fact the file never gave.
  if (rate <= 0 || channels <= 0) {
    facts.BitRate = facts.SampleRate = facts.Channels = NotAvailable();
    return;
  }
  facts.BitRate = AudioBitRateText(rate, channels, GlobalMethods::AudioSampleSizeInfo);
  facts.SampleRate = SampleRateText(rate);
  facts.Channels = ChannelText(channels);
}

// An ISO media file (MPEG-4, M4A) opens with its "ftyp" box.
bool HasMPEG4Signature(const platform::FolderItem& file) {
  std::unique_ptr<platform::BinaryStream> stream = platform::BinaryStream::Open(file);
  if (!stream) return false;
  const QByteArray head = stream->ReadBytes(8);
  stream->Close();
  return head.size() == 8 && head.mid(4, 4) == "ftyp";
}

QString ContainerKind(const platform::media::AudioFileFacts& stream) {
  if (stream.container.startsWith(QLatin1String("mov,mp4"))) return QStringLiteral("MPEG-4 audio file");
  if (stream.container == QLatin1String("aac")) return QStringLiteral("AAC audio file");
  if (!stream.containerDescription.isEmpty()) return stream.containerDescription + QStringLiteral(" file");
  return QStringLiteral("Unknown");
}

void ReadMP3Facts(const platform::FolderItem& file, FileFacts& facts) {
  MP3Info::MP3Info(file);
  facts.Kind = QStringLiteral("MP3 audio file");
  facts.SongFormat = MP3Info::MPEGVersion + QStringLiteral(", ") + MP3Info::layer;
  facts.BitRate = MP3Info::bitrate + QStringLiteral(" kbps");
  facts.SampleRate = MP3Info::frequency + QStringLiteral(" Hz");
  facts.Channels = MP3Info::ChannelMode;
  facts.ID3Tag = OrNotAvailable(MP3Info::TagVersion);
  facts.EncodedWith = OrNotAvailable(MP3Info::encoder);
}

// A file of the MP3 kind that holds something else: what its container and
// audio stream say. No ID3 tag is read from it. A rate no decoder produces
// marks a damaged header, which the player refuses: none of its stream
// facts are given, as the WAVE and AIFF readers give none.
void ReadStreamFacts(const platform::media::AudioFileFacts& stream, FileFacts& facts) {
  facts.Kind = ContainerKind(stream);
  if (!platform::media::IsDecodableSampleRate(stream.sampleRate)) {
    KindFactsNotAvailable(facts);
    return;
  }
  facts.SongFormat = OrNotAvailable(stream.codec);
  facts.BitRate =
      stream.bitRate > 0 ? QString::number(qRound64(double(stream.bitRate) / 1000.0)) + QStringLiteral(" kbps")
                         : NotAvailable();
  facts.SampleRate = SampleRateText(stream.sampleRate);
  facts.Channels = stream.channels > 0 ? ChannelText(stream.channels) : NotAvailable();
  facts.ID3Tag = NotAvailable();
  facts.EncodedWith = OrNotAvailable(stream.encoder);
}

void ReadMP3KindFacts(const platform::FolderItem& file, FileFacts& facts) {
  platform::media::AudioFileFacts stream;
  if (platform::media::ReadAudioFileFacts(file.Path(), &stream)) {
    // FFmpeg reads MPEG audio of every layer with its "mp3" container.
    if (stream.container == QLatin1String("mp3"))
      ReadMP3Facts(file, facts);
    else
      ReadStreamFacts(stream, facts);
    return;
  }
  // A file FFmpeg cannot read: the MP3 reader would find frame headers in
  // any bytes, so an MPEG-4 file is only named.
  if (HasMPEG4Signature(file)) {
    facts.Kind = QStringLiteral("MPEG-4 audio file");
    KindFactsNotAvailable(facts);
    return;
  }
  ReadMP3Facts(file, facts);
}

}  // namespace

FileFacts ReadFileFacts(const platform::FolderItem& file, const QString& channelVolumes) {
  FileFacts facts;
  if (file.IsNull() || !file.Exists()) {
    facts.Kind = QStringLiteral("Unknown");
    KindFactsNotAvailable(facts);
    return facts;
  }
  if (file.IsFolder()) return facts;
  facts.OrdinaryFile = true;

  const std::shared_ptr<platform::media::Movie> movie = platform::media::Movie::Open(file.Path());
  facts.PlayingTime = movie ? GlobalMethods::TimeCode(movie->Duration()) : NotAvailable();
  facts.FileLocation = file.Path();
  facts.FileSize = SizeText(file.Length());
  facts.DateModified = DateModifiedText(file.ModificationDate());

  const QString type = GlobalMethods::GetFileType(file);
  if (type.compare(QLatin1String("MP3"), Qt::CaseInsensitive) == 0) {
    ReadMP3KindFacts(file, facts);
  } else if (type.compare(QLatin1String("AIFF"), Qt::CaseInsensitive) == 0) {
    GlobalMethods::GetAIFFInfo(file);
    facts.Kind = QStringLiteral("Audio IFF file");
    ReadAudioHeaderFacts(facts);
  } else if (type.compare(QLatin1String("WAVE"), Qt::CaseInsensitive) == 0) {
    GlobalMethods::GetWAVEInfo(file);
    facts.Kind = QStringLiteral("WAVE audio file");
    ReadAudioHeaderFacts(facts);
  } else if (type.compare(QLatin1String("MIDI"), Qt::CaseInsensitive) == 0) {
    MIDIPlayer::ParseMIDIFile(file, channelVolumes);
    facts.ParsedMIDI = true;
    facts.Kind = QStringLiteral("MIDI file");
    KindFactsNotAvailable(facts);
    // A file the reader rejects keeps the header values of the song parsed
    // before it: they would describe another file.
    if (MIDIPlayer::LastParseError.isEmpty() && file.Length() > 0) {
      facts.SongFormat = QStringLiteral("MIDI Type ") + QString::number(qint32(MIDIPlayer::MIDIFileTypeBuffered));
      facts.Channels = QString::number(qint32(MIDIPlayer::TrackCountBuffered)) + QStringLiteral(" Tracks");
    }
  } else {
    facts.Kind = QStringLiteral("Unknown");
    KindFactsNotAvailable(facts);
  }
  return facts;
}

KeptFacts ReadKeptFacts(const QString& songReference, const QString& rowCount, const QString& rowLastPlayed,
                        const QString& rowCategory, const QString& rowArtist) {
  KeptFacts facts;
  namespace db = DatabaseModule;
  db::SongRecord record;
  if (!songReference.isEmpty() && db::ReadSongRecord(songReference, &record) == db::Lookup::Found) {
    facts.InDatabase = true;
    facts.PlayCount = record.Value(db::ColCount);
    facts.LastPlayed = record.Value(db::ColLast);
    facts.Category = record.Value(db::ColCategory);
    facts.Artist = record.Value(db::ColArtist);
    return facts;
  }
  // A song the database does not hold (or none open): the row's own values,
  // so that what the window shows is what the row says.
  facts.PlayCount = rowCount.isEmpty() ? QStringLiteral("0") : rowCount;
  facts.LastPlayed = rowLastPlayed.isEmpty() ? QStringLiteral("Never") : rowLastPlayed;
  facts.Category = rowCategory;
  facts.Artist = rowArtist;
  return facts;
}

}  // namespace SongFacts
