#include "midi/StandardMIDIFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
  const quint8* Data() const { return data_; }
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

[[noreturn, gnu::noinline, gnu::cold]] void FailTooLong() { Fail(QStringLiteral("the song is too long")); }

qint32 AddTicks(qint64 tick, qint64 delta) {
  const qint64 sum = tick + delta;
  if (sum > kLastTick) [[unlikely]]
    FailTooLong();
  return qint32(sum);
}

// Moves the cursor behind the identifier and length of the next "MTrk"
// chunk and gives where the chunk ends (its length read as unsigned, so
// past the end of the file when it claims more); none when the file has no
// track chunk left. Other chunks are skipped. `cut` is set when a chunk, or
// the header of one, runs past the end of the file.
std::optional<qsizetype> FindTrackChunk(Cursor& in, bool& cut) {
  while (in.Remaining() >= 8) {
    const bool isTrack = in.Peek4("MTrk");
    in.Seek(in.Pos() + 4);
    const qint64 length = in.Int32();
    if (isTrack) {
      const qsizetype end = in.Pos() + qsizetype(quint32(length));
      if (end > in.Limit()) cut = true;
      return end;
    }
    if (length > in.Remaining()) cut = true;
    if (length < 0 || length > in.Remaining()) return std::nullopt;  // nothing usable behind it
    in.Seek(in.Pos() + length);
  }
  if (in.Remaining() > 0) cut = true;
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

// Reserves room for the `count` entries of a table that may be large (a
// song of a million events fills megabytes), advised as above, with its
// pages made ready: the table will be filled to `count`.
template <typename T>
void ReserveLarge(std::vector<T>& table, size_t count) {
  table.reserve(count);
  AdviseLarge(table.data(), table.capacity() * sizeof(T), count * sizeof(T));
}

// A channel message as read: its tick, status and two data bytes (the
// second 0 for the one-byte messages), before the channel volume.
struct PackedMessage {
  qint32 tick;
  quint8 status;
  quint8 p1;
  quint8 p2;
};

// What the first reading of a track gathers besides its channel messages:
// the lyric and text events, the tempo map and where the track ends.
class TrackFacts {
 public:
  TrackFacts(ParsedSong& song, const QByteArray& bytes) : s_(song), bytes_(bytes) {}
  void Text(qint32 tick, qsizetype start, qsizetype have, qint32 track) {
    // A text cut by the end of the file keeps the characters it has.
    s_.Lyric.push_back(have > 0 ? QString::fromLatin1(bytes_.constData() + start, have) : QString());
    s_.LyricEventClock.push_back(tick);
    s_.LyricTimes.push_back(0.0);
    s_.LyricChannel.push_back(track);
  }
  void Tempo(qint32 tick, qint32 tempo) {
    s_.TempoList.push_back(tempo);
    s_.ConductorTime.push_back(tick);
    s_.TempoTime.push_back(0.0);
  }
  void End(qint32 tick) { s_.EndClock = std::max(s_.EndClock, tick); }

 private:
  ParsedSong& s_;
  const QByteArray& bytes_;
};

// The second reading, which wants the channel messages only.
struct NoFacts {
  void Text(qint32, qsizetype, qsizetype, qint32) {}
  void Tempo(qint32, qint32) {}
  void End(qint32) {}
};

// Reads one track chunk's events in order and hands on its channel messages
// one at a time. The same track is read twice: once to check it and gather
// its other events (a malformed track fails there), and again while the
// tracks are merged into the tables, so that the messages are never held
// anywhere but in the file's bytes and the tables.
class TrackReader {
 public:
  // `in` stands at the chunk's first event; the chunk ends at `chunkEnd`.
  TrackReader(const Cursor& in, qsizetype chunkEnd, qint32 tick, qint32 track, int fps, int tpf)
      : in_(in), tick_(tick), track_(track), fps_(fps), tpf_(tpf) {
    // The track's messages end where its chunk does, whether or not an
    // end-of-track event closes them: the next chunk is never read as part
    // of this track.
    in_.SetLimit(chunkEnd);
  }

  // The track's next channel message; false once the track has ended.
  template <typename Facts>
  [[gnu::always_inline]] bool Next(PackedMessage& m, Facts& facts) {
    if (escape_ < escapeEnd_ && NextInEscape(m)) return true;
    while (!done_) {
      if (QuickChannelMessage(m)) return true;
      tick_ = AddTicks(tick_, in_.VariableLength());
      qint32 status = in_.Byte();
      if (status < 0x80) {
        status = runningStatus_;  // 0 while the track has had no channel message
        in_.StepBack();
      }
      bool got = false;
      if (status >= 0x80 && status <= 0xEF) {
        runningStatus_ = status;
        const qint32 kind = (status >> 4) - 7;
        const qint32 p1 = in_.DataByte();
        qint32 p2 = 0;
        if (kind != kProgramChange && kind != kChannelAftertouch) p2 = in_.DataByte();
        m = {tick_, quint8(status), quint8(p1), quint8(p2)};
        got = true;
      } else if (status == 0xF0 || status == 0xF7) {
        // Both carry a length, then that many bytes: a system exclusive
        // packet (F0, or F7 continuing an open one), or an escape (F7
        // otherwise), whose bytes go out as they stand.
        const qint32 length = in_.VariableLength();
        const qsizetype start = in_.Pos();
        in_.Skip(length);
        const qsizetype have = std::clamp<qsizetype>(in_.Limit() - start, 0, length);
        if (status == 0xF7 && !sysexOpen_) {
          // The complete channel messages of an escape are kept; anything
          // else in it (system messages, stray data) has no table.
          escape_ = start;
          escapeEnd_ = start + have;
        } else if (have > 0) {
          sysexOpen_ = in_.Data()[start + have - 1] != 0xF7;
        } else {
          sysexOpen_ = status == 0xF0 || sysexOpen_;
        }
      } else if (status == 0xF1 || status == 0xF3) {
        in_.Skip(1);  // quarter frame, song select
      } else if (status == 0xF2) {
        in_.Skip(2);  // song position
      } else if (status == 0xFF) {
        const quint8 type = in_.Byte();
        switch (type) {
          case 0x01:
          case 0x05: {
            const qint32 length = in_.VariableLength();
            const qsizetype start = in_.Pos();
            in_.Skip(length);
            facts.Text(tick_, start, std::clamp<qsizetype>(in_.Limit() - start, 0, length), track_);
            break;
          }
          case 0x2F:
            if (in_.Byte() != 0) Fail(QStringLiteral("an end-of-track event has a length"));
            facts.End(tick_);
            done_ = true;
            break;
          case 0x51: {
            if (in_.Byte() != 3) Fail(QStringLiteral("a tempo event's length is not 3"));
            qint32 tempo = 0;
            for (int i = 0; i < 3; ++i) tempo = (tempo << 8) | in_.Byte();
            if (tempo == 0) Fail(QStringLiteral("a tempo is 0"));
            facts.Tempo(tick_, tempo);
            break;
          }
          case 0x54: {
            if (in_.Byte() != 5) Fail(QStringLiteral("an SMPTE offset's length is not 5"));
            const int hr = in_.Byte(), mn = in_.Byte(), se = in_.Byte(), fr = in_.Byte(), ff = in_.Byte();
            // Subframes are hundredths of a frame, as the published format counts them.
            const double frames = double(hr * 3600 + mn * 60 + se) * fps_ + fr + ff / 100.0;
            tick_ = AddTicks(tick_, qint64(frames * tpf_));
            break;
          }
          case 0x59:
            if (in_.Byte() != 2) Fail(QStringLiteral("a key signature's length is not 2"));
            in_.Skip(2);
            break;
          default:
            in_.Skip(in_.VariableLength());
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
      if (!done_ && in_.AtEnd()) {
        facts.End(tick_);
        done_ = true;
      }
      if (got) return true;
      if (escape_ < escapeEnd_ && NextInEscape(m)) return true;
    }
    return false;
  }

  // Reads up to `count` of the track's next channel messages into `out`,
  // on a copy of the reader that the compiler may keep in registers; gives
  // how many there were.
  size_t Read(PackedMessage* out, size_t count) {
    TrackReader r = *this;
    NoFacts none;
    size_t got = 0;
    for (PackedMessage m; got < count && r.Next(m, none); ++got) out[got] = m;
    *this = r;
    return got;
  }

 private:
  // The common event, read without looking at the end of the chunk byte by
  // byte: a delta time of one or two bytes and a channel message (with its
  // status or under running status) whose bytes all lie well before the
  // end, with data bytes and a tick that are in range. Anything else is left
  // to the full reading (which also reports a bad byte): nothing is read
  // then.
  [[gnu::always_inline]] bool QuickChannelMessage(PackedMessage& m) {
    if (in_.Remaining() < 8) return false;
    const quint8* p = in_.Data() + in_.Pos();
    qint32 delta = p[0];
    qsizetype k = 1;
    if (delta >= 0x80) {
      if (p[1] >= 0x80) return false;
      delta = (delta & 0x7F) << 7 | p[1];
      k = 2;
    }
    if (qint64(tick_) + delta > kLastTick) return false;
    qint32 status = p[k];
    if (status >= 0x80) {
      if (status > 0xEF) return false;
      ++k;
    } else {
      status = runningStatus_;
      if (status == 0) return false;
    }
    const qint32 kind = (status >> 4) - 7;
    const quint8 p1 = p[k];
    const bool two = kind != kProgramChange && kind != kChannelAftertouch;
    const quint8 p2 = two ? p[k + 1] : quint8(0);
    if (p1 > 127 || p2 > 127) return false;
    runningStatus_ = status;
    tick_ += delta;
    m = {tick_, quint8(status), p1, p2};
    in_.Seek(in_.Pos() + k + 1 + (two ? 1 : 0));
    return true;
  }

  // The next complete channel message of the escape being read, at its tick.
  bool NextInEscape(PackedMessage& m) {
    const quint8* const data = in_.Data();
    while (escape_ < escapeEnd_) {
      const qsizetype k = escape_;
      const quint8 b = data[k];
      const qint32 kind = (b >> 4) - 7;
      const qsizetype dataBytes = kind == kProgramChange || kind == kChannelAftertouch ? 1 : 2;
      const bool whole = b >= 0x80 && b <= 0xEF && k + dataBytes < escapeEnd_ && data[k + 1] < 0x80 &&
                         (dataBytes == 1 || data[k + 2] < 0x80);
      if (!whole) {
        ++escape_;
        continue;
      }
      m = {tick_, b, data[k + 1], dataBytes == 2 ? data[k + 2] : quint8(0)};
      escape_ += dataBytes + 1;
      return true;
    }
    return false;
  }

  Cursor in_;
  qint32 tick_;
  qint32 track_;
  int fps_, tpf_;
  // Running status belongs to its track: a track does not continue the
  // status of the track read before it.
  qint32 runningStatus_ = 0;
  // A system exclusive message sent in several packets (F0, then F7
  // continuations) stays open until a packet ends with F7.
  bool sysexOpen_ = false;
  bool done_ = false;
  // The part of an escape whose channel messages are still to come.
  qsizetype escape_ = 0, escapeEnd_ = 0;
};

// A track with channel messages, ready for its second reading.
struct Run {
  TrackReader reader;
  size_t messages;
};

// Calls put(message) for the messages of the runs, each in tick order:
// merged by tick, an earlier track's message first at equal ticks, as a
// stable sort of the reading order gives them. Each run's messages are read
// a few hundred at a time into a small window of its own, from which the
// merge takes them.
template <typename Put>
void Merge(std::vector<Run>& runs, Put&& put) {
  if (runs.empty()) return;
  // A window of up to 256 messages a run, and of 65,536 messages in all.
  const size_t window = std::clamp<size_t>(65536 / runs.size(), 1, 256);
  struct Head {
    const PackedMessage* next;  // the run's next message in its window
    const PackedMessage* end;   // where the messages read into the window end
    PackedMessage* room;        // the window
    size_t size;                // its size
    size_t left;                // messages of the run not yet read
  };
  size_t room = 0;
  for (const Run& run : runs) room += std::min(window, run.messages);
  std::vector<PackedMessage> rooms(room);
  std::vector<Head> heads(runs.size());
  size_t n = 0;
  // Reads the run's next messages into its window.
  const auto refill = [&runs, &heads](size_t r) {
    Head& h = heads[r];
    const size_t got = h.left > 0 ? runs[r].reader.Read(h.room, std::min(h.size, h.left)) : 0;
    h.left = got > 0 ? h.left - got : 0;
    h.next = h.room;
    h.end = h.room + got;
  };
  PackedMessage* next = rooms.data();
  for (size_t r = 0; r < runs.size(); ++r) {
    const size_t size = std::min(window, runs[r].messages);
    heads[r] = {nullptr, nullptr, next, size, runs[r].messages};
    next += size;
    n += runs[r].messages;
    refill(r);
  }
  if (runs.size() == 1) {
    Head& h = heads[0];
    while (h.next < h.end) {
      for (const PackedMessage* m = h.next; m < h.end; ++m) put(*m);
      refill(0);
    }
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
  Head* const head = heads.data();
  const auto key = [head](size_t r) {
    return head[r].next < head[r].end ? quint64(quint32(head[r].next->tick)) << 32 | quint64(r) : kNone;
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
  for (size_t taken = 0; taken < n && top != kNone; ++taken) {
    const size_t r = size_t(top & 0xFFFFFFFFu);
    put(*head[r].next);
    if (++head[r].next == head[r].end) refill(r);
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

// Fills the five event tables (behind their dummy entry) with the `count`
// channel messages of the runs, read a second time and merged by tick. A
// note on is scaled by its channel's volume.
void FillEventTables(ParsedSong& s, std::vector<Run>& runs, size_t count) {
  // The tables are sized once; the merge writes each entry in its place.
  s.MIDIClock.assign(1, 0);
  ReserveLarge(s.MIDIClock, count + 1);
  s.MIDIClock.resize(count + 1);
  for (auto* table : {&s.EventType, &s.Channels, &s.MIDIParam1, &s.MIDIParam2}) {
    table->assign(1, 0);
    ReserveLarge(*table, count + 1);
    table->resize(count + 1);
  }
  // Plain pointers: the tables written are bytes, which the compiler must
  // otherwise assume may overwrite the vectors' own.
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
  Merge(runs, put);
}

}  // namespace

double EventTimeCursor::AtClock(qint32 clock) {
  const ParsedSong& s = *song_;
  if (s.TimeIncrement < 0) {
    // SMPTE timing: frames a second in the high byte (negated), ticks a
    // frame in the low one.
    const int fps = -qint8(quint8((s.TimeIncrement >> 8) & 0xFF));
    const int tpf = s.TimeIncrement & 0xFF;
    return double(clock) / fps / tpf * 1000000.0;
  }
  const size_t entries = std::min({s.ConductorTime.size(), s.TempoList.size(), s.TempoTime.size()});
  if (entries == 0) return double(clock) / s.TimeIncrement * kDefaultTempo;
  const qint32* const at = s.ConductorTime.data();
  const auto search = [&] {
    const size_t after = size_t(std::upper_bound(at, at + entries, clock) - at);
    return after == 0 ? size_t(0) : after - 1;
  };
  size_t j = std::min(entry_, entries - 1);
  if (j > 0 && at[j] > clock) {
    j = at[j - 1] <= clock ? j - 1 : search();
  } else {
    for (int steps = 0; j + 1 < entries && at[j + 1] <= clock; ++steps) {
      if (steps == 4) {
        j = search();
        break;
      }
      ++j;
    }
  }
  entry_ = j;
  return s.TempoTime[j] + double(clock - at[j]) / s.TimeIncrement * s.TempoList[j];
}

const ParsedSong& EventTimes::const_iterator::Empty() {
  static const ParsedSong empty;
  return empty;
}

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

    // Each track is read once here, to check it and to gather its lyrics,
    // tempo changes and end, and counted; its channel messages are read
    // again when the tracks are merged into the tables, each table at its
    // final size: no table is grown per event.
    std::vector<Run> runs;
    size_t count = 0;
    qint32 lastTick = 0;  // of the last channel message read
    TrackFacts facts(s, bytes);
    for (qint32 t = 1; t <= s.TrackCount; ++t) {
      const qint32 tick = s.MIDIFileType == 2 && count > 0 ? lastTick : 0;
      const std::optional<qsizetype> chunkEnd = FindTrackChunk(in, result.cut);
      if (!chunkEnd) continue;  // missing chunks give empty tracks
      const TrackReader track(in, *chunkEnd, tick, t, fps, tpf);
      TrackReader reading = track;
      size_t messages = 0;
      for (PackedMessage m; reading.Next(m, facts); ++messages) lastTick = m.tick;
      if (messages > 0) runs.push_back({track, messages});
      count += messages;
      // The next chunk starts where this one ends, whatever the events left unread.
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
    // Merge the tracks into the tables (equal ticks keep reading order).
    FillEventTables(s, runs, count);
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
  double lastTime = song.Times().back();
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
