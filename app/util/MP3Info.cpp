#include "app/util/MP3Info.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "platform/BinaryStream.h"
#include "platform/ModuleState.h"
#include "platform/NumberText.h"

namespace MP3Info {

namespace {
// The last reading's record, as ResetInfo leaves it.
struct State {
  Record record;
  QStringList GenreArray;
};
State state;
platform::ModuleReset reset("MP3Info", [] { state = State(); });
}  // namespace

platform::FolderItem& file = state.record.file;
QString& Title = state.record.Title;
QString& Artist = state.record.Artist;
QString& Album = state.record.Album;
QString& Year = state.record.Year;
QString& comment = state.record.comment;
QString& Track = state.record.Track;
qint32& Genre = state.record.Genre;
QString& GenreString = state.record.GenreString;
QString& encoder = state.record.encoder;
QString& TagVersion = state.record.TagVersion;
QString& UnsynchronizedLyrics = state.record.UnsynchronizedLyrics;
QImage& Songpicture = state.record.Songpicture;
QString& MPEGVersion = state.record.MPEGVersion;
QString& layer = state.record.layer;
QString& bitrate = state.record.bitrate;
QString& frequency = state.record.frequency;
QString& ChannelMode = state.record.ChannelMode;
qint32& filesize = state.record.filesize;
bool& ok = state.record.ok;

QStringList& GenreArray = state.GenreArray;

namespace {

constexpr qint64 kID3v1Size = 128;

// Bit rates in kbit/s for the indices 1 to 14 of a frame header.
constexpr std::array<int, 14> kLayerI = {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448};
constexpr std::array<int, 14> kLayerII = {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
constexpr std::array<int, 14> kLayerIIIv1 = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 14> kLayerIIIv2 = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

enum class Layout { None, FourCharacter, ThreeCharacter };

// Moves by `offset` from the current position, staying within the file: a
// move past the end stands at the end, where every further read gives 0.
void MoveBy(platform::BinaryStream& stream, qint64 offset) {
  const qint64 target = std::clamp<qint64>(stream.Position() + offset, 0, stream.Length());
  stream.SetPosition(target);
}

// UTF-16 text: a byte-order mark picks the order and is dropped; without
// one the text is big-endian, the order the tag format prescribes for
// encoding 2. A single byte left over at the end lost its zero partner to
// the terminator rule of decode(): it is completed with that zero, and a
// resulting U+0000 (the rest of a two-byte terminator) is dropped.
QString DecodeUtf16(const QByteArray& bytes) {
  qsizetype start = 0;
  bool bigEndian = true;
  if (bytes.size() >= 2) {
    const auto b0 = static_cast<quint8>(bytes[0]);
    const auto b1 = static_cast<quint8>(bytes[1]);
    if (b0 == 0xFF && b1 == 0xFE) {
      bigEndian = false;
      start = 2;
    } else if (b0 == 0xFE && b1 == 0xFF) {
      start = 2;
    }
  }
  QString text;
  text.reserve((bytes.size() - start) / 2);
  for (qsizetype k = start; k + 1 < bytes.size(); k += 2) {
    const auto first = static_cast<quint8>(bytes[k]);
    const auto second = static_cast<quint8>(bytes[k + 1]);
    const char16_t unit = bigEndian ? static_cast<char16_t>((first << 8) | second)
                                    : static_cast<char16_t>((second << 8) | first);
    text.append(QChar(unit));
  }
  if ((bytes.size() - start) % 2 == 1) {
    const auto last = static_cast<quint8>(bytes.back());
    const char16_t unit = bigEndian ? static_cast<char16_t>(last << 8) : static_cast<char16_t>(last);
    if (unit != 0) text.append(QChar(unit));
  }
  return text;
}

void ReadID3v1(platform::BinaryStream& stream, Record& r) {
  if (stream.Length() < kID3v1Size) return;
  stream.SetPosition(stream.Length() - kID3v1Size);
  const QByteArray tag = stream.ReadBytes(kID3v1Size);
  if (tag.size() < kID3v1Size || !tag.startsWith("TAG")) return;
  r.TagVersion = QStringLiteral("ID3v1");
  r.ok = true;
  r.Title = Clear(tag.mid(3, 30));
  r.Artist = Clear(tag.mid(33, 30));
  r.Album = Clear(tag.mid(63, 30));
  r.Year = Clear(tag.mid(93, 4));
  r.comment = Clear(tag.mid(97, 30));
  r.Track = QString::number(static_cast<quint8>(tag[126]));
  r.Genre = static_cast<quint8>(tag[127]);
}

// True when the text is one or more of the digits 0-9 and nothing else.
bool AllDigits(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

void ReadGenreFrame(const QByteArray& body, Record& r) {
  const QString g = decode(body);
  bool number = false;
  const int bare = AllDigits(g) ? g.toInt(&number) : 0;
  if (number) {
    // "35": version 2.4 writes the genre number without parentheses.
    r.Genre = bare;
    return;
  }
  const qsizetype open = g.indexOf(QLatin1Char('('));
  const qsizetype close = g.indexOf(QLatin1Char(')'));
  if (open >= 0 && close > open) {
    // "(17)", "(17)Rock": the number names the genre from the table later;
    // "(RX)" and "(CR)" are no numbers and give 0.
    r.Genre = platform::ValInt(g.mid(open + 1, close - open - 1));
  } else {
    // A plain name, or a text with only one parenthesis (or ")" first),
    // which cannot carry a number either.
    r.Genre = 0;
    r.GenreString = g;
  }
}

// The field a frame sets, or none for a frame that is passed over
// (pictures, synchronised lyrics and every identifier not listed).
enum class Target { None, Title, Artist, Album, Year, RecordingTime, Track, Encoder, Genre, Lyrics };

Target TargetOf(const QByteArray& id, Layout layout) {
  if (layout == Layout::FourCharacter) {
    if (id == "TIT2") return Target::Title;
    if (id == "TPE1") return Target::Artist;
    if (id == "TALB") return Target::Album;
    if (id == "TYER") return Target::Year;
    if (id == "TDRC") return Target::RecordingTime;
    if (id == "TRCK") return Target::Track;
    if (id == "TSSE" || id == "TENC" || id == "TEN ") return Target::Encoder;
    if (id == "TCON") return Target::Genre;
    if (id == "USLT") return Target::Lyrics;
    return Target::None;
  }
  if (id == "TT2") return Target::Title;
  if (id == "TP1") return Target::Artist;
  if (id == "TAL") return Target::Album;
  if (id == "TYE") return Target::Year;
  if (id == "TRK") return Target::Track;
  if (id == "TEN" || id == "TSS") return Target::Encoder;
  return Target::None;
}

void Apply(Target target, const QByteArray& body, Record& r) {
  switch (target) {
    case Target::Title: r.Title = decode(body); break;
    case Target::Artist: r.Artist = decode(body); break;
    case Target::Album: r.Album = decode(body); break;
    case Target::Year: r.Year = decode(body); break;
    case Target::RecordingTime: {
      // A time stamp ("2004-05-12T10:30"); its first four digits are the year.
      const QString time = decode(body);
      if (time.size() >= 4 && AllDigits(time.left(4))) r.Year = time.left(4);
      break;
    }
    case Target::Track: r.Track = decode(body); break;
    case Target::Encoder: r.encoder = decode(body); break;
    case Target::Genre: ReadGenreFrame(body, r); break;
    case Target::Lyrics: r.UnsynchronizedLyrics = decode(body); break;
    case Target::None: break;
  }
}

// The tag bytes with their unsynchronisation undone: the 0 that the writer
// put after every 0xFF is taken out again.
QByteArray Resynchronised(const QByteArray& bytes) {
  QByteArray out;
  out.reserve(bytes.size());
  for (qsizetype k = 0; k < bytes.size(); ++k) {
    out.append(bytes[k]);
    if (static_cast<quint8>(bytes[k]) == 0xFF && k + 1 < bytes.size() && bytes[k + 1] == '\0') ++k;
  }
  return out;
}

// What a frame's flags say about its body.
struct FrameFormat {
  bool readable = true;        // neither compressed nor encrypted
  qsizetype leadingBytes = 0;  // bytes the flags add in front of the frame's data
  bool unsynchronised = false; // the data bytes are unsynchronised (2.4 only)
};

// Version 2.3 flags: compression (0x0080, a 4-byte size added), encryption
// (0x0040, a method byte) and grouping (0x0020, a group byte).
FrameFormat FrameFormatV23(quint16 flags) {
  FrameFormat f;
  f.readable = !(flags & 0x00C0);
  if (flags & 0x0020) f.leadingBytes += 1;
  return f;
}

// Version 2.4 flags: grouping (0x0040, a group byte), compression (0x0008),
// encryption (0x0004, a method byte), unsynchronisation (0x0002) and a data
// length indicator (0x0001, a 4-byte syncsafe length).
FrameFormat FrameFormatV24(quint16 flags) {
  FrameFormat f;
  f.readable = !(flags & 0x000C);
  if (flags & 0x0040) f.leadingBytes += 1;
  if (flags & 0x0001) f.leadingBytes += 4;
  f.unsynchronised = flags & 0x0002;
  return f;
}

// The frame loop. `offset` is where `stream` starts in the file, so that the
// position compared with the tag size counts from the start of the file.
// Every pass reads a whole frame header or reaches the end, where no
// identifier is left: the loop always ends.
void ReadFrames(platform::BinaryStream& stream, qint64 offset, qint32 tagSize, Layout layout, int major, Record& r) {
  while (offset + stream.Position() < tagSize) {
    QByteArray id;
    qint64 size = 0;
    FrameFormat format;
    if (layout == Layout::FourCharacter) {
      id = stream.ReadBytes(4);
      const qint32 rawSize = stream.ReadInt32();
      const quint16 frameFlags = stream.ReadUInt16();
      // Version 2.4 writes frame sizes as syncsafe integers, 2.3 as plain ones.
      size = major == 4 ? unsnyc(rawSize) : rawSize;
      format = major == 4 ? FrameFormatV24(frameFlags) : FrameFormatV23(frameFlags);
    } else {
      // Version 2.2: a plain 24-bit size.
      id = stream.ReadBytes(3);
      const int s1 = stream.ReadUInt8();
      const int s2 = stream.ReadUInt8();
      const int s3 = stream.ReadUInt8();
      size = (s1 << 16) | (s2 << 8) | s3;
    }
    // The padding after the last frame is zero bytes, where no identifier
    // can start; a negative size is damage. Either ends the tag.
    if (id.isEmpty() || id[0] == '\0' || size < 0) break;
    // An empty frame holds nothing: the next frame follows its header.
    if (size == 0) continue;
    // The body ends where the file does, whatever the size says. A frame
    // that is passed over (a picture, say) is stepped over unread.
    // Compressed or encrypted frames hold no text this reader can show.
    const Target target = format.readable ? TargetOf(id, layout) : Target::None;
    if (target == Target::None) {
      MoveBy(stream, size);
    } else {
      QByteArray body = stream.ReadBytes(size).mid(format.leadingBytes);
      if (format.unsynchronised) body = Resynchronised(body);
      Apply(target, body, r);
    }
  }
}

// Reads the ID3v2 tag at the start of the file, if there is one, and
// returns where the audio begins: at the end of the tag (the end of the file
// when the tag claims more), or at offset 0 without a tag.
qint64 ReadID3v2(platform::BinaryStream& stream, Record& r) {
  stream.SetPosition(0);
  stream.SetBigEndian(true);
  if (stream.ReadBytes(3) != "ID3") return 0;
  r.TagVersion = QStringLiteral("ID3v2");
  const int major = stream.ReadUInt16() >> 8;
  const quint8 flags = stream.ReadUInt8();
  const qint32 tagSize = unsnyc(stream.ReadInt32());
  const qint64 tagEnd = std::min<qint64>(10 + static_cast<qint64>(tagSize), stream.Length());
  if ((flags & 0x40) && (major == 3 || major == 4)) {
    // Some writers set the flag without writing the header: a frame follows
    // at once. Only an extended header that fits inside the tag is skipped;
    // otherwise the flag is ignored and the frames start here. Version 2.4
    // gives its size as a syncsafe integer that counts the size field too;
    // version 2.3 as a plain one that counts the bytes behind the field.
    const qint64 afterHeader = stream.Position();
    const qint32 field = stream.ReadInt32();
    const qint64 extendedSize = major == 4 ? unsnyc(field) : static_cast<qint64>(field) + 4;
    constexpr qint32 kSmallestExtendedHeader = 6;
    if (extendedSize >= kSmallestExtendedHeader + (major == 3 ? 4 : 0) && extendedSize <= tagSize) {
      MoveBy(stream, extendedSize - 4);
    } else {
      stream.SetPosition(afterHeader);
    }
  }

  Layout layout = Layout::None;
  if (major == 3 || major == 4) layout = Layout::FourCharacter;
  else if (major >= 2) layout = Layout::ThreeCharacter;
  if (layout == Layout::None) return tagEnd;
  r.ok = true;

  if ((flags & 0x80) && major != 4) {
    // An unsynchronised 2.2 or 2.3 tag: its frame headers and sizes only make
    // sense once the whole tag is resynchronised.
    const qint64 start = stream.Position();
    platform::BinaryStream tag(Resynchronised(stream.ReadBytes(10 + static_cast<qint64>(tagSize) - start)));
    tag.SetBigEndian(true);
    ReadFrames(tag, start, tagSize, layout, major, r);
  } else {
    ReadFrames(stream, 0, tagSize, layout, major, r);
  }
  return tagEnd;
}

QString BitRate(quint8 byte2, quint8 byte3) {
  const int version = byte2 & 0x18;
  const int layerBits = byte2 & 0x06;
  const std::array<int, 14>* table = nullptr;
  if (layerBits == 0x06) table = &kLayerI;
  else if (layerBits == 0x04) table = &kLayerII;
  else if (layerBits == 0x02 && version == 0x18) table = &kLayerIIIv1;
  else if (layerBits == 0x02 && (version == 0x10 || version == 0x00)) table = &kLayerIIIv2;
  if (!table) return QString();  // reserved layer, or Layer III of the reserved version
  const int index = byte3 >> 4;
  if (index == 0) return QStringLiteral("VBR");
  if (index == 15) return QStringLiteral("?");
  return QString::number((*table)[static_cast<size_t>(index - 1)]);
}

QString SampleRate(quint8 byte2, quint8 byte3) {
  const int bits = byte3 & 0x0C;
  if (bits == 0x0C) {
    return (byte2 & 0x18) == 0x08 ? QString() : QStringLiteral("?");
  }
  const int row = bits >> 2;
  switch (byte2 & 0x18) {
    case 0x18: return QString::number(std::array<int, 3>{44100, 48000, 32000}[static_cast<size_t>(row)]);
    case 0x10: return QString::number(std::array<int, 3>{22050, 24000, 16000}[static_cast<size_t>(row)]);
    case 0x00: return QString::number(std::array<int, 3>{11025, 12000, 8000}[static_cast<size_t>(row)]);
    default: return QString();  // reserved version
  }
}

// A frame header: the eleven sync bits, and a version, a layer, a bit-rate
// index and a sample-rate index that are none of the reserved or forbidden
// values. Anything less is often found inside a frame's data (the 0xFF table
// of a Xing header, say) and tells nothing about the audio.
bool IsFrameHeader(quint8 byte1, quint8 byte2, quint8 byte3) {
  return byte1 == 0xFF && (byte2 & 0xE0) == 0xE0 && (byte2 & 0x18) != 0x08 && (byte2 & 0x06) != 0x00 &&
         (byte3 & 0xF0) != 0xF0 && (byte3 & 0x0C) != 0x0C;
}

// The first frame header whose four bytes all lie in the file, from the
// position on; the stream then stands right after it. Without one, none.
// The file is scanned in blocks: byte by byte a large file without a header
// would take minutes.
std::optional<std::array<quint8, 4>> FindFrameHeader(platform::BinaryStream& stream) {
  constexpr qint64 kBlock = 64 * 1024;
  qint64 blockStart = stream.Position();
  while (true) {
    stream.SetPosition(blockStart);
    const QByteArray block = stream.ReadBytes(kBlock);
    const auto* bytes = reinterpret_cast<const quint8*>(block.constData());
    for (qsizetype k = 0; k + 3 < block.size(); ++k) {
      if (IsFrameHeader(bytes[k], bytes[k + 1], bytes[k + 2])) {
        stream.SetPosition(blockStart + k + 4);
        return std::array<quint8, 4>{bytes[k], bytes[k + 1], bytes[k + 2], bytes[k + 3]};
      }
    }
    if (block.size() < kBlock) return std::nullopt;  // the end of the file
    // The next block starts with the last three bytes of this one, so that
    // a header across the boundary is seen whole.
    blockStart += kBlock - 3;
  }
}

void ReadFrameHeader(platform::BinaryStream& stream, Record& r) {
  const std::optional<std::array<quint8, 4>> found = FindFrameHeader(stream);
  // Without a header the MPEG fields stay empty.
  if (!found) return;
  const quint8 byte2 = (*found)[1];
  const quint8 byte3 = (*found)[2];
  const quint8 byte4 = (*found)[3];

  switch (byte2 & 0x18) {
    case 0x00: r.MPEGVersion = QStringLiteral("MPEG Version 2.5"); break;
    case 0x08: r.MPEGVersion = QStringLiteral("MPEG Version unknown"); break;
    case 0x10: r.MPEGVersion = QStringLiteral("MPEG Version 2.0"); break;
    default: r.MPEGVersion = QStringLiteral("MPEG Version 1.0"); break;
  }
  switch (byte2 & 0x06) {
    case 0x00: r.layer = QStringLiteral("Layer unkown"); break;
    case 0x02: r.layer = QStringLiteral("Layer III"); break;
    case 0x04: r.layer = QStringLiteral("Layer II"); break;
    default: r.layer = QStringLiteral("Layer I"); break;
  }
  r.bitrate = BitRate(byte2, byte3);
  r.frequency = SampleRate(byte2, byte3);
  switch (byte4 & 0xC0) {
    case 0x00: r.ChannelMode = QStringLiteral("Stereo"); break;
    case 0x40: r.ChannelMode = QStringLiteral("Joint Stereo"); break;
    case 0x80: r.ChannelMode = QStringLiteral("Dual Channel Stereo"); break;
    default: r.ChannelMode = QStringLiteral("Mono"); break;
  }
}

void ParseInto(platform::BinaryStream& stream, Record& r) {
  r.filesize = static_cast<qint32>(static_cast<quint32>(stream.Length() & 0xFFFFFFFF));
  ReadID3v1(stream, r);
  // The audio is looked for from where the tag ends, whatever the frame loop
  // read of it.
  stream.SetPosition(ReadID3v2(stream, r));
  ReadFrameHeader(stream, r);
}

}  // namespace

void CreateGenreArray() {
  static const char* const kNames[] = {
      "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
      "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
      "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-hop", "Vocal",
      "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip",
      "Gospel", "Noise", "Alt. Rock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop",
      "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk",
      "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk",
      "Jungle", "Native American", "Cabaret", "New Wave", "Psychodelic", "Rave", "Showtunes", "Trailer", "Lo-Fi",
      "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock", "Folk"};
  static_assert(sizeof(kNames) / sizeof(kNames[0]) == 81);
  for (const char* name : kNames) GenreArray.append(QString::fromLatin1(name));
}

void ResetInfo() { state.record = Record(); }

namespace {

// The steps of a reading, into `r` (the module's record or one of a caller's own).
void ReadInto(Record& r) {
  if (r.file.IsNull()) return;
  r.Title = r.file.Name();
  std::unique_ptr<platform::BinaryStream> stream = platform::BinaryStream::Open(r.file);
  if (!stream) return;
  ParseInto(*stream, r);
  stream->Close();
}

}  // namespace

Record Read(const platform::FolderItem& f) {
  Record r;
  r.file = f;
  ReadInto(r);
  if (r.Genre >= 0 && r.Genre <= 80) {
    // The table is filled at start-up; a reading before that names nothing.
    if (r.GenreString.isEmpty() && r.Genre < GenreArray.size()) r.GenreString = GenreArray.at(r.Genre);
  } else {
    r.GenreString.clear();
  }
  return r;
}

void MP3Info(const platform::FolderItem& f) { state.record = Read(f); }

void read() { ReadInto(state.record); }

void parse(platform::BinaryStream& stream) { ParseInto(stream, state.record); }

QString decode(const QByteArray& body) {
  QByteArray bytes = body;
  if (!bytes.isEmpty() && bytes.back() == '\0') bytes.chop(1);
  if (bytes.isEmpty()) return QString();
  const QByteArray rest = bytes.mid(1);
  switch (static_cast<quint8>(bytes[0])) {
    case 0: return QString::fromLatin1(rest);
    case 1:
    case 2: return DecodeUtf16(rest);
    case 3: return QString::fromUtf8(rest);
    default: return QString::fromLatin1(bytes);  // no known encoding: the bytes as they are
  }
}

QString Clear(const QByteArray& field) {
  qsizetype end = field.size();
  while (end > 0 && static_cast<quint8>(field[end - 1]) <= 32) --end;
  return QString::fromLatin1(field.left(end));
}

qint32 unsnyc(qint32 n) {
  const auto u = static_cast<quint32>(n);
  const quint32 b0 = u & 0xFF;
  const quint32 b1 = (u >> 8) & 0xFF;
  const quint32 b2 = (u >> 16) & 0xFF;
  const quint32 b3 = (u >> 24) & 0xFF;
  // At most 255 * (1 + 2^7 + 2^14 + 2^21), well inside the int32 range.
  return static_cast<qint32>(b0 + (b1 << 7) + (b2 << 14) + (b3 << 21));
}

}  // namespace MP3Info
