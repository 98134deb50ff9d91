#include "midi/StandardMIDIFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>

#include <sys/mman.h>

#include <QIODevice>
#include <QRegularExpression>

#include "platform/NumberText.h"

namespace MIDIPlayer {

namespace {

// Thrown inside the reader only; the reader turns it into a failed result.
struct BadFile {
  QString why;
};

[[noreturn]] void Fail(const QString& why) { throw BadFile{why}; }

// A big-endian cursor over the file's bytes, or over the part of them up to
// a limit (the end of a track chunk). A file or chunk cut short reads as if
// zeros followed it: the position may run past the end, but no byte behind
// the end is ever touched.
class Cursor {
 public:
  explicit Cursor(const QByteArray& bytes)
      : data_(reinterpret_cast<const quint8*>(bytes.constData())), size_(bytes.size()), limit_(size_) {}

  qsizetype Pos() const { return pos_; }
  // Where the bytes being read end: the limit, or the file's end before it.
  qsizetype Limit() const { return limit_; }
  void SetLimit(qsizetype limit) { limit_ = std::clamp<qsizetype>(limit, 0, size_); }
  void ClearLimit() { limit_ = size_; }
  qsizetype Remaining() const { return pos_ < limit_ ? limit_ - pos_ : 0; }
  // True once the reading has come to the end of the bytes or gone past it.
  bool AtEnd() const { return pos_ >= limit_; }
  void Seek(qsizetype pos) { pos_ = std::max<qsizetype>(pos, 0); }
  void StepBack() { if (pos_ > 0) --pos_; }

  quint8 Byte() {
    const quint8 b = pos_ < limit_ ? data_[pos_] : 0;
    ++pos_;
    return b;
  }
  // A data byte of a channel message: 0 to 127.
  qint32 DataByte() {
    const quint8 b = Byte();
    if (b > 127) Fail(QStringLiteral("a data byte is above 127"));
    return b;
  }
  void Skip(qint64 count) { pos_ += std::max<qint64>(count, 0); }
  // A variable-length quantity of at most 4 bytes (28 bits).
  qint32 VariableLength() {
    qint32 value = 0;
    for (int i = 0; i < 4; ++i) {
      const quint8 b = Byte();
      value = (value << 7) | (b & 0x7F);
      if (b < 0x80) return value;
    }
    Fail(QStringLiteral("a variable-length number is longer than 4 bytes"));
  }
  bool Peek4(const char* tag) const {
    if (Remaining() < 4) return false;
    for (int i = 0; i < 4; ++i)
      if (QChar::toLower(char16_t(data_[pos_ + i])) != QChar::toLower(char16_t(tag[i]))) return false;
    return true;
  }
  qint32 Int16() {
    const qint32 hi = Byte(), lo = Byte();
    return qint16(quint16((hi << 8) | lo));
  }
  qint64 Int32() {
    quint32 v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return qint32(v);
  }

 private:
  const quint8* data_;
  qsizetype size_;
  qsizetype limit_;
  qsizetype pos_ = 0;
};

// Ticks stay within the 28 bits a variable-length quantity holds, so that
// every tick of a song can be written back as a delta time.
constexpr qint64 kLastTick = 0x0FFFFFFF;

qint32 AddTicks(qint64 tick, qint64 delta) {
  const qint64 sum = tick + delta;
  if (sum > kLastTick) Fail(QStringLiteral("the song is too long"));
  return qint32(sum);
}

// Moves the cursor behind the identifier and length of the next "MTrk"
// chunk and gives where the chunk ends (its length read as unsigned, so at
// most the end of the file when it claims more); none when the file has no
// track chunk left. Other chunks are skipped.
std::optional<qsizetype> FindTrackChunk(Cursor& in) {
  while (in.Remaining() >= 8) {
    const bool isTrack = in.Peek4("MTrk");
    in.Seek(in.Pos() + 4);
    const qint64 length = in.Int32();
    if (isTrack) return in.Pos() + qsizetype(quint32(length));
    if (length < 0 || length > in.Remaining()) return std::nullopt;  // nothing usable behind it
    in.Seek(in.Pos() + length);
  }
  return std::nullopt;
}

double TickToMicroseconds(qint32 tick, const ParsedSong& s, int fps, int tpf) {
  if (fps > 0) return double(tick) / fps / tpf * 1000000.0;
  // The last tempo entry at or before the tick (the map is sorted by tick).
  const auto it = std::upper_bound(s.ConductorTime.begin(), s.ConductorTime.end(), tick);
  const size_t j = it == s.ConductorTime.begin() ? 0 : size_t(it - s.ConductorTime.begin()) - 1;
  return s.TempoTime[j] + double(tick - s.ConductorTime[j]) / s.TimeIncrement * s.TempoList[j];
}

template <typename T>
void Permute(std::vector<T>& table, const std::vector<size_t>& order) {
  std::vector<T> sorted;
  sorted.reserve(table.size());
  for (size_t i : order) sorted.push_back(std::move(table[i]));
  table.swap(sorted);
}

// Asks the system to back the whole 2 MB blocks of `reserved` bytes from
// `at` with huge pages where it offers them: each block is then one page
// fault instead of 512, which costs more here than reading the events. The
// first `filled` bytes, which will all be written, have their pages made
// ready in one call rather than one fault at a time. Where the system offers
// neither, nothing changes.
void AdviseLarge(void* at, size_t reserved, size_t filled) {
  constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(at);
  const std::uintptr_t from = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t to = (begin + reserved) & ~(kHugePage - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
  constexpr std::uintptr_t kPage = 4096;
  const std::uintptr_t first = (begin + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t last = (begin + filled) & ~(kPage - 1);
  if (last > first + 16 * kPage) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
}

// Reserves room for `count` entries of a table that may be large (a song
// of a million events fills tens of megabytes), advised as above; a table
// that will be filled to `count` has its pages made ready.
enum class Filling { Whole, Partly };
template <typename T>
void ReserveLarge(std::vector<T>& table, size_t count, Filling filling) {
  table.reserve(count);
  AdviseLarge(table.data(), table.capacity() * sizeof(T), filling == Filling::Whole ? count * sizeof(T) : 0);
}

// A channel message as read: its tick, status and two data bytes (the
// second 0 for the one-byte messages), before the channel volume.
struct PackedMessage {
  qint32 tick;
  quint8 status;
  quint8 p1;
  quint8 p2;
  quint8 unused;
};
static_assert(sizeof(PackedMessage) == 8);

// The channel messages as read, track after track, kept in the room of the
// song's times table until the times take it over once the messages are in
// the other tables: a song's messages and its times are never held at once.
// One 8-byte slot a message behind the table's dummy entry 0; a message's
// bytes are copied in and out, never read as a number.
class MessageSlots {
 public:
  explicit MessageSlots(std::vector<double>& room) : slots_(room) { slots_.assign(1, 0.0); }
  // A message takes at least two bytes of the file (a delta time and a data
  // byte under running status): room for half the file's size holds them
  // all, and only the part that they fill is ever touched.
  void ReserveFor(qsizetype fileSize) { ReserveLarge(slots_, size_t(fileSize) / 2 + 16, Filling::Partly); }
  size_t size() const { return slots_.size() - 1; }
  void push_back(const PackedMessage& m) {
    slots_.emplace_back();
    std::memcpy(&slots_.back(), &m, sizeof m);
  }
  PackedMessage operator[](size_t i) const { return At(slots_.data() + 1, i); }
  const double* data() const { return slots_.data() + 1; }
  static PackedMessage At(const double* room, size_t i) {
    PackedMessage m;
    std::memcpy(&m, room + i, sizeof m);
    return m;
  }
  static qint32 TickAt(const double* room, size_t i) {
    qint32 tick;
    std::memcpy(&tick, room + i, sizeof tick);
    return tick;
  }

 private:
  std::vector<double>& slots_;
};

// Calls put(message) for the messages of the tracks, which start at
// `trackStarts` and are each in tick order: merged by tick, a track's message
// before a later track's at equal ticks, as a stable sort of the reading
// order gives them.
template <typename Put>
void Merge(const MessageSlots& messages, const std::vector<size_t>& trackStarts, Put&& put) {
  const size_t n = messages.size();
  // A track's next message and where the track ends.
  struct Run {
    size_t next, end;
  };
  std::vector<Run> runs;
  runs.reserve(trackStarts.size());
  for (size_t t = 0; t < trackStarts.size(); ++t) {
    const size_t end = t + 1 < trackStarts.size() ? trackStarts[t + 1] : n;
    if (trackStarts[t] < end) runs.push_back({trackStarts[t], end});
  }
  if (runs.size() == 1) {
    for (size_t i = runs[0].next; i < runs[0].end; ++i) put(messages[i]);
    return;
  }
  // A tournament over the runs that have messages left, keyed by the tick of
  // their next message and then by the run's number (ticks are at most 28
  // bits), the smallest key winning; a run with none left has the largest
  // key. Each inner node keeps the key that lost there. After a run's message
  // is taken, its next key plays its way up against the losers on the path
  // to the top: one fixed number of comparisons a message, without branches,
  // however the tracks' ticks interleave.
  constexpr quint64 kNone = ~quint64(0);
  // Plain pointers: the tables written between two keys are bytes, which
  // the compiler must otherwise assume may overwrite the vectors' own.
  const double* const data = messages.data();
  Run* const run = runs.data();
  const auto key = [&](size_t r) {
    return run[r].next < run[r].end ? quint64(quint32(MessageSlots::TickAt(data, run[r].next))) << 32 | quint64(r)
                                     : kNone;
  };
  size_t leaves = 1;
  int levels = 0;
  while (leaves < runs.size()) {
    leaves *= 2;
    ++levels;
  }
  // Winners of each node while building; then `losers` keeps node 1 up.
  std::vector<quint64> winners(2 * leaves, kNone), losers(leaves, kNone);
  for (size_t r = 0; r < runs.size(); ++r) winners[leaves + r] = key(r);
  for (size_t node = leaves - 1; node >= 1; --node) {
    const quint64 a = winners[2 * node], b = winners[2 * node + 1];
    winners[node] = std::min(a, b);
    losers[node] = std::max(a, b);
  }
  quint64 top = winners[1];
  for (size_t taken = 0; taken < n; ++taken) {
    const size_t r = size_t(top & 0xFFFFFFFFu);
    // Each track is read front to back, all of them at once: the cache is
    // asked for a track's coming messages before its key needs them.
    __builtin_prefetch(data + std::min(run[r].next + 32, run[r].end - 1));
    put(MessageSlots::At(data, run[r].next++));
    quint64 playing = key(r);
    size_t node = (leaves + r) / 2;
    for (int level = 0; level < levels; ++level, node /= 2) {
      const quint64 held = losers[node];
      losers[node] = std::max(held, playing);
      playing = std::min(held, playing);
    }
    top = playing;
  }
}

// Fills the six event tables (behind their dummy entry) from the messages
// of the tracks, which start at `trackStarts` and are each in tick order:
// merged by tick, a track's message before a later track's at equal ticks,
// as a stable sort of the reading order gives them. A note on is scaled by
// its channel's volume; the times come from the song's finished tempo map.
// The times take the messages' room, which the song's times table lent.
void FillEventTables(ParsedSong& s, const MessageSlots& messages, const std::vector<size_t>& trackStarts,
                     int fps, int tpf) {
  const size_t n = messages.size();
  // The tables are sized once; the merge writes each entry in its place.
  s.MIDIClock.assign(1, 0);
  ReserveLarge(s.MIDIClock, n + 1, Filling::Whole);
  s.MIDIClock.resize(n + 1);
  for (auto* table : {&s.EventType, &s.Channels, &s.MIDIParam1, &s.MIDIParam2}) {
    table->assign(1, 0);
    ReserveLarge(*table, n + 1, Filling::Whole);
    table->resize(n + 1);
  }
  qint32* const clocks = s.MIDIClock.data();
  quint8* const kinds = s.EventType.data();
  quint8* const channels = s.Channels.data();
  quint8* const firsts = s.MIDIParam1.data();
  quint8* const seconds = s.MIDIParam2.data();
  const std::array<qint32, 16> volumes = s.ChannelVolume;
  size_t filled = 0;
  const auto put = [&](const PackedMessage& m) {
    const size_t i = ++filled;
    const qint32 channel = (m.status & 0x0F) + 1;
    const qint32 kind = (m.status >> 4) - 7;
    qint32 p2 = m.p2;
    if (kind == kNoteOn) p2 = p2 * volumes[size_t(channel - 1)] / 100;
    clocks[i] = m.tick;
    kinds[i] = quint8(kind);
    channels[i] = quint8(channel);
    firsts[i] = m.p1;
    seconds[i] = quint8(p2);
  };
  Merge(messages, trackStarts, put);

  // The times, in tick order, over the messages now in the tables: the
  // tempo entry of each event is found by stepping on from the one before,
  // the entry TickToMicroseconds picks.
  double* const times = s.Times.data();
  times[0] = 0.0;
  const size_t entries = fps > 0 ? 0 : s.ConductorTime.size();
  if (fps > 0)
    for (size_t i = 1; i <= n; ++i) times[i] = TickToMicroseconds(clocks[i], s, fps, tpf);
  size_t i = 1;
  for (size_t tempo = 0; tempo < entries && i <= n; ++tempo) {
    // The events before the next entry's tick lie in this one's span.
    const qint32 base = s.ConductorTime[tempo];
    const double start = s.TempoTime[tempo], perQuarter = s.TempoList[tempo];
    const double division = s.TimeIncrement;
    const bool last = tempo + 1 == entries;
    const qint32 next = last ? 0 : s.ConductorTime[tempo + 1];
    for (; i <= n && (last || clocks[i] < next); ++i)
      times[i] = start + double(clocks[i] - base) / division * perQuarter;
  }
  // The room lent for the messages was sized by the file's length; of a
  // large table only the part the times fill was ever touched, a small one
  // is made to fit.
  if (n < 65536) s.Times.shrink_to_fit();
}

}  // namespace

std::array<qint32, 16> ChannelVolumesFromText(const QString& text) {
  // A field that holds a number at its start, as the text-to-number
  // conversion reads it; anything else keeps the written default of 100.
  static const QRegularExpression number(QStringLiteral("^[ \\t]*[+-]?(?:[0-9]|\\.[0-9])"));
  std::array<qint32, 16> volumes;
  volumes.fill(100);
  const QStringList fields = text.split(QLatin1Char(','));
  for (int k = 0; k < 16 && k < fields.size(); ++k) {
    if (!number.match(fields[k]).hasMatch()) continue;
    // Clamped while still a double: a value beyond int32 has no integer.
    volumes[k] = qint32(std::clamp(std::trunc(platform::Val(fields[k])), 0.0, 100.0));
  }
  return volumes;
}

SMFReadResult ReadStandardMIDIFile(const QByteArray& bytes, const std::array<qint32, 16>& channelVolumes) {
  SMFReadResult result;
  ParsedSong& s = result.song;
  s.ChannelVolume = channelVolumes;
  try {
    Cursor in(bytes);
    if (!in.Peek4("MThd")) Fail(QStringLiteral("the file does not start with a MIDI header"));
    in.Seek(8);
    s.MIDIFileType = in.Int16();
    if (s.MIDIFileType < 0 || s.MIDIFileType > 2) Fail(QStringLiteral("the format is not 0, 1 or 2"));
    s.TrackCount = in.Int16();
    s.TimeIncrement = in.Int16();
    int fps = 0, tpf = 0;
    if (s.TimeIncrement == 0) Fail(QStringLiteral("the division is 0"));
    if (s.TimeIncrement < 0) {
      fps = -qint8(quint8((s.TimeIncrement >> 8) & 0xFF));
      tpf = s.TimeIncrement & 0xFF;
      if (tpf == 0) Fail(QStringLiteral("the division has 0 ticks per frame"));
    }
    in.Seek(14);

    // The channel messages as read, track after track, four bytes of message
    // beside their tick. The tables are filled from them once the tracks are
    // merged, each table at its final size: no table is grown per event.
    MessageSlots messages(s.Times);
    messages.ReserveFor(bytes.size());
    // Where each track's messages start in `messages`.
    std::vector<size_t> trackStarts;
    const auto store = [&messages](qint32 tick, qint32 status, qint32 p1, qint32 p2) {
      messages.push_back({tick, quint8(status), quint8(p1), quint8(p2), 0});
    };
    const auto* data = reinterpret_cast<const quint8*>(bytes.constData());

    for (qint32 t = 1; t <= s.TrackCount; ++t) {
      qint32 tick = s.MIDIFileType == 2 && messages.size() > 0 ? messages[messages.size() - 1].tick : 0;
      const std::optional<qsizetype> chunkEnd = FindTrackChunk(in);
      if (!chunkEnd) continue;  // missing chunks give empty tracks
      trackStarts.push_back(messages.size());
      // The track's messages end where its chunk does, whether or not an
      // end-of-track event closes them: the next chunk is never read as
      // part of this track.
      in.SetLimit(*chunkEnd);
      // Running status belongs to its track: a track does not continue the
      // status of the track read before it.
      qint32 runningStatus = 0;
      // A system exclusive message sent in several packets (F0, then F7
      // continuations) stays open until a packet ends with F7.
      bool sysexOpen = false;
      bool trackDone = false;
      while (!trackDone) {
        tick = AddTicks(tick, in.VariableLength());
        qint32 status = in.Byte();
        if (status < 0x80) {
          status = runningStatus;  // 0 while the track has had no channel message
          in.StepBack();
        }
        if (status >= 0x80 && status <= 0xEF) {
          runningStatus = status;
          const qint32 kind = (status >> 4) - 7;
          const qint32 p1 = in.DataByte();
          qint32 p2 = 0;
          if (kind != kProgramChange && kind != kChannelAftertouch) p2 = in.DataByte();
          store(tick, status, p1, p2);
        } else if (status == 0xF0 || status == 0xF7) {
          // Both carry a length, then that many bytes: a system exclusive
          // packet (F0, or F7 continuing an open one), or an escape (F7
          // otherwise), whose bytes go out as they stand.
          const qint32 length = in.VariableLength();
          const qsizetype start = in.Pos();
          in.Skip(length);
          const qsizetype have = std::clamp<qsizetype>(in.Limit() - start, 0, length);
          if (status == 0xF7 && !sysexOpen) {
            // The complete channel messages of an escape are kept; anything
            // else in it (system messages, stray data) has no table.
            for (qsizetype k = 0; k < have;) {
              const quint8 b = data[start + k];
              const qint32 kind = (b >> 4) - 7;
              const qsizetype dataBytes = kind == kProgramChange || kind == kChannelAftertouch ? 1 : 2;
              const bool whole = b >= 0x80 && b <= 0xEF && k + dataBytes < have && data[start + k + 1] < 0x80 &&
                                 (dataBytes == 1 || data[start + k + 2] < 0x80);
              if (!whole) {
                ++k;
                continue;
              }
              store(tick, b, data[start + k + 1], dataBytes == 2 ? data[start + k + 2] : 0);
              k += dataBytes + 1;
            }
          } else if (have > 0) {
            sysexOpen = data[start + have - 1] != 0xF7;
          } else {
            sysexOpen = status == 0xF0 || sysexOpen;
          }
        } else if (status == 0xF1 || status == 0xF3) {
          in.Skip(1);  // quarter frame, song select
        } else if (status == 0xF2) {
          in.Skip(2);  // song position
        } else if (status == 0xFF) {
          const quint8 type = in.Byte();
          switch (type) {
            case 0x01:
            case 0x05: {
              const qint32 length = in.VariableLength();
              const qsizetype start = in.Pos();
              in.Skip(length);
              // A text cut by the end of the file keeps the characters it has.
              const qsizetype have = std::clamp<qsizetype>(in.Limit() - start, 0, length);
              s.Lyric.push_back(have > 0 ? QString::fromLatin1(bytes.constData() + start, have) : QString());
              s.LyricEventClock.push_back(tick);
              s.LyricTimes.push_back(0.0);
              s.LyricChannel.push_back(t);
              break;
            }
            case 0x2F:
              if (in.Byte() != 0) Fail(QStringLiteral("an end-of-track event has a length"));
              s.EndClock = std::max(s.EndClock, tick);
              trackDone = true;
              break;
            case 0x51: {
              if (in.Byte() != 3) Fail(QStringLiteral("a tempo event's length is not 3"));
              qint32 tempo = 0;
              for (int i = 0; i < 3; ++i) tempo = (tempo << 8) | in.Byte();
              if (tempo == 0) Fail(QStringLiteral("a tempo is 0"));
              s.TempoList.push_back(tempo);
              s.ConductorTime.push_back(tick);
              s.TempoTime.push_back(0.0);
              break;
            }
            case 0x54: {
              if (in.Byte() != 5) Fail(QStringLiteral("an SMPTE offset's length is not 5"));
              const int hr = in.Byte(), mn = in.Byte(), se = in.Byte(), fr = in.Byte(), ff = in.Byte();
              // Subframes are hundredths of a frame, as the published format counts them.
              const double frames = double(hr * 3600 + mn * 60 + se) * fps + fr + ff / 100.0;
              tick = AddTicks(tick, qint64(frames * tpf));
              break;
            }
            case 0x59:
              if (in.Byte() != 2) Fail(QStringLiteral("a key signature's length is not 2"));
              in.Skip(2);
              break;
            default:
              in.Skip(in.VariableLength());
              break;
          }
        } else if (status == 0) {
          // A data byte where a status is due, in a track that has no running
          // status yet: nothing is stored, and the byte is read again as the
          // next delta time.
        }
        // 0xF4 to 0xF6 and 0xF8 to 0xFE: no data bytes.

        // The end of the chunk, or of a file cut short: the track ends after
        // the message in which its end is reached, with or without an
        // end-of-track event.
        if (!trackDone && in.AtEnd()) {
          s.EndClock = std::max(s.EndClock, tick);
          trackDone = true;
        }
      }
      // The next chunk starts where this one ends, whatever the events left unread.
      in.ClearLimit();
      in.Seek(*chunkEnd);
    }

    std::vector<size_t> tempoOrder(s.ConductorTime.size());
    std::iota(tempoOrder.begin(), tempoOrder.end(), 0);
    std::stable_sort(tempoOrder.begin() + 1, tempoOrder.end(),
                     [&](size_t a, size_t b) { return s.ConductorTime[a] < s.ConductorTime[b]; });
    Permute(s.ConductorTime, tempoOrder);
    Permute(s.TempoList, tempoOrder);
    Permute(s.TempoTime, tempoOrder);
    if (s.ConductorTime.size() > 1 && s.ConductorTime[1] == 0) {
      s.ConductorTime.erase(s.ConductorTime.begin());
      s.TempoList.erase(s.TempoList.begin());
      s.TempoTime.erase(s.TempoTime.begin());
    }
    for (size_t i = 1; i < s.TempoTime.size(); ++i)
      s.TempoTime[i] = s.TempoTime[i - 1] +
                       double(s.ConductorTime[i] - s.ConductorTime[i - 1]) / s.TimeIncrement * s.TempoList[i - 1];
    if (fps > 0) {
      // SMPTE-timed files have no tempo-based times; keep the map's times at
      // the start so that no time is negative.
      std::fill(s.TempoTime.begin(), s.TempoTime.end(), 0.0);
    }
    // Merge the tracks into the tables (equal ticks keep reading order),
    // with each event's time on the tempo map.
    FillEventTables(s, messages, trackStarts, fps, tpf);
    s.EndTime = TickToMicroseconds(s.EndClock, s, fps, tpf);
    for (size_t i = 1; i < s.LyricEventClock.size(); ++i)
      s.LyricTimes[i] = TickToMicroseconds(s.LyricEventClock[i], s, fps, tpf);
    result.ok = true;
  } catch (const BadFile& bad) {
    const qint32 type = s.MIDIFileType, tracks = s.TrackCount, division = s.TimeIncrement;
    s = ParsedSong{};
    s.ChannelVolume = channelVolumes;
    s.MIDIFileType = type;
    s.TrackCount = tracks;
    s.TimeIncrement = division;
    result.error = QStringLiteral("Invalid MIDI File! (%1)").arg(bad.why);
  }
  return result;
}

QByteArray ReadWholeFile(QIODevice& file) {
  const qint64 size = file.isSequential() ? 0 : file.size() - file.pos();
  if (size < (qint64(1) << 20)) return file.readAll();
  // A large file is read into memory whose pages are made ready first.
  QByteArray bytes(qsizetype(size), Qt::Uninitialized);
  AdviseLarge(bytes.data(), size_t(size), size_t(size));
  qint64 got = 0;
  while (got < size) {
    const qint64 read = file.read(bytes.data() + got, size - got);
    if (read <= 0) break;
    got += read;
  }
  bytes.truncate(qsizetype(got));
  if (got == size) bytes += file.readAll();  // whatever was added meanwhile
  return bytes;
}

QByteArray ConvertToVariableLength(qint32 value) {
  const quint32 q = quint32(value) & 0x0FFFFFFFu;
  QByteArray block(4, '\0');
  block[3] = char(q & 0x7F);
  if (q >= 128) block[2] = char(((q >> 7) & 0x7F) | 0x80);
  if (q >= 16384) block[1] = char(((q >> 14) & 0x7F) | 0x80);
  if (q >= 2097152) block[0] = char(((q >> 21) & 0x7F) | 0x80);
  return block;
}

qint32 CalculateEndOffset(const ParsedSong& song) {
  const double tempo = song.TempoList.back();
  double lastTime = song.Times.back();
  qint64 lastTick = song.MIDIClock.back();
  if (song.TempoTime.back() > lastTime) {
    lastTime = song.TempoTime.back();
    lastTick = song.ConductorTime.back();
  }
  const double beats = std::ceil(lastTime / tempo);
  double rest = (beats - lastTime / tempo) * tempo;
  if (rest == 0.0) rest = tempo;
  const qint64 ticks = qint64(rest * double(song.TimeIncrement) / tempo);
  // A negative division (SMPTE timing) would end the copy before its last
  // event; such a copy ends at its last event instead. The end of a very long
  // song stays within the ticks the reader accepts, so that the copy reads.
  return qint32(std::clamp<qint64>(lastTick + std::max<qint64>(ticks, 0), 0, kLastTick));
}

qint32 GetTracksInstrument(const ParsedSong& song, qint32 channel) {
  for (size_t i = 0; i < song.Channels.size(); ++i) {
    if (song.Channels[i] != channel) continue;
    if (channel == 10) return 0;
    if (song.EventType[i] == kProgramChange) return song.MIDIParam1[i];
  }
  return -1;
}

namespace {

// The 16 fields of a row setting, or none when the text does not have 16.
bool SixteenFields(const QString& text, std::array<double, 16>& values) {
  const QStringList fields = text.split(QLatin1Char(','));
  if (fields.size() != 16) return false;
  for (int k = 0; k < 16; ++k) values[size_t(k)] = platform::Val(fields[k]);
  return true;
}

void AppendVariableLength(QByteArray& out, qint64 value) {
  const QByteArray block = ConvertToVariableLength(qint32(value));
  for (int i = 0; i < 3; ++i)
    if (block[i] != '\0') out.append(block[i]);
  out.append(block[3]);
}

// A row value made whole for a data byte. Everything outside 0 to 127 is
// left out of the copy, so the value is first brought to just outside that
// range while it is still a double: a huge one has no integer.
qint64 WholeDataValue(double value) { return qint64(std::clamp(std::trunc(value), -1.0, 128.0)); }

void AppendBigEndian(QByteArray& out, quint32 value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.append(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

QByteArray BuildTemporaryMIDIFile(const ParsedSong& song, const MIDIRowSettings& settings) {
  std::array<double, 16> enable, transpose, program;
  if (!SixteenFields(settings.TrackEnable, enable)) enable.fill(1);
  if (!SixteenFields(settings.Transpose, transpose)) transpose.fill(0);
  // No instrument chosen: the song keeps its own program changes.
  if (!SixteenFields(settings.ModifiedInstrument, program)) program.fill(-1);

  // Merged list: channel events, then one tempo event per tempo entry, in
  // tick order (for a positive division the same order as by time); a tempo
  // event comes after the channel events of its tick.
  struct Entry {
    qint32 tick;
    int source;  // event index (>= 1) or -(tempo index + 1)
  };
  std::vector<Entry> merged;
  merged.reserve(song.MIDIClock.size() + song.TempoList.size());
  for (size_t i = 1; i < song.MIDIClock.size(); ++i) merged.push_back({song.MIDIClock[i], int(i)});
  for (size_t i = 0; i < song.TempoList.size(); ++i) merged.push_back({song.ConductorTime[i], -int(i) - 1});
  std::stable_sort(merged.begin(), merged.end(), [](const Entry& a, const Entry& b) { return a.tick < b.tick; });

  std::array<QByteArray, 16> tracks;
  std::array<qint64, 16> lastTick{};
  for (const Entry& e : merged) {
    if (e.source < 0) {
      const size_t t = size_t(-e.source - 1);
      QByteArray& out = tracks[0];
      AppendVariableLength(out, e.tick - lastTick[0]);
      out.append(char(0xFF)).append(char(0x51)).append(char(0x03));
      AppendBigEndian(out, quint32(song.TempoList[t]), 3);
      lastTick[0] = e.tick;
      continue;
    }
    const size_t i = size_t(e.source);
    const qint32 c = song.Channels[i], kind = song.EventType[i];
    if (c < 1 || c > 16 || kind < 1 || kind > 7) continue;
    const size_t k = size_t(c - 1);
    if (enable[k] != 1) continue;
    qint64 p1 = song.MIDIParam1[i], p2 = song.MIDIParam2[i];
    if (kind == kNoteOn || kind == kNoteOff) p1 = WholeDataValue(double(p1) + transpose[k]);
    if (kind == kProgramChange && program[k] != -1) p1 = WholeDataValue(program[k]);
    // A key moved out of range or an impossible program is not written.
    if (p1 < 0 || p1 > 127 || p2 < 0 || p2 > 127) continue;
    QByteArray& out = tracks[k];
    AppendVariableLength(out, e.tick - lastTick[k]);
    out.append(char(0x70 + 16 * kind + int(k)));
    out.append(char(p1));
    if (kind != kProgramChange && kind != kChannelAftertouch) out.append(char(p2));
    lastTick[k] = e.tick;
  }

  const qint64 end = std::max<qint64>(CalculateEndOffset(song), *std::max_element(lastTick.begin(), lastTick.end()));
  AppendVariableLength(tracks[15], end - lastTick[15]);
  tracks[15].append(char(0x8F)).append(char(0x40)).append(char(0x00));  // silent end marker
  lastTick[15] = end;
  for (size_t k = 0; k < 16; ++k) {
    AppendVariableLength(tracks[k], end - lastTick[k]);
    tracks[k].append(char(0xFF)).append(char(0x2F)).append(char(0x00));
  }

  QByteArray file("MThd");
  AppendBigEndian(file, 6, 4);
  AppendBigEndian(file, 1, 2);
  AppendBigEndian(file, 16, 2);
  AppendBigEndian(file, quint32(quint16(song.TimeIncrement)), 2);
  for (const QByteArray& track : tracks) {
    file.append("MTrk");
    AppendBigEndian(file, quint32(track.size()), 4);
    file.append(track);
  }
  return file;
}

}  // namespace MIDIPlayer
