/*
 * Writes short songs as one-track Standard MIDI Files and reads such files back into timed
 * messages. A song is a list of messages in ticks, which MakeSmf sorts, turns into deltas and
 * wraps in chunks; ReadTestSmf walks the bytes with a Cursor, adds the deltas up and converts them
 * to microseconds at the tempo in force. Messages on the same tick keep their order in the list,
 * and the band and guitar songs rely on that to set a channel's program before its first note.
 */
#include "tests/platform/media/MidiTestSong.h"

#include <algorithm>

namespace miditest {

namespace {

void Be(QByteArray& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.append(char((v >> (8 * i)) & 0xFF));
}

// Collects seven bits at a time from the low end, then writes them in reverse, with the top bit
// set on all but the last byte: 470 becomes 83 56 in hex. Cursor::Vlq takes at most four bytes, so
// a delta must stay below 2^28 to be read back.
void Vlq(QByteArray& out, uint32_t v) {
  char bytes[5];
  int n = 0;
  bytes[n++] = char(v & 0x7F);
  while ((v >>= 7) != 0) bytes[n++] = char(0x80 | (v & 0x7F));
  while (n > 0) out.append(bytes[--n]);
}

// Program change and channel pressure carry one data byte, the other channel messages two.
int DataBytes(uint8_t status) {
  const uint8_t kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Byte, Be and Skip do not check the bounds: call Has first. Vlq checks for itself. The bytes are
// held by reference and must outlive the cursor.
class Cursor {
 public:
  explicit Cursor(const QByteArray& b) : b_(b) {}
  bool Has(int n) const { return pos_ + n <= b_.size(); }
  uint8_t Byte() { return uint8_t(b_[pos_++]); }
  uint32_t Be(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | Byte();
    return v;
  }
  bool Vlq(uint32_t& v) {
    v = 0;
    for (int i = 0; i < 4; ++i) {
      if (!Has(1)) return false;
      const uint8_t c = Byte();
      v = v << 7 | (c & 0x7F);
      if ((c & 0x80) == 0) return true;
    }
    return false;
  }
  void Skip(int n) { pos_ += n; }
  int Pos() const { return pos_; }

 private:
  const QByteArray& b_;
  int pos_ = 0;
};

}  // namespace

QByteArray MakeSmf(std::vector<Message> messages, int64_t endTick, uint32_t microsPerQuarter) {
  std::stable_sort(messages.begin(), messages.end(), [](const Message& a, const Message& b) { return a.tick < b.tick; });
  QByteArray t;
  t.append(char(0)).append(char(0xFF)).append(char(0x51)).append(char(3));
  Be(t, microsPerQuarter, 3);
  int64_t at = 0;
  for (const Message& m : messages) {
    // Deltas are unsigned, which is why the sort comes first; ticks must not be negative.
    Vlq(t, uint32_t(m.tick - at));
    at = m.tick;
    t.append(char(m.status)).append(char(m.data1));
    if (DataBytes(m.status) == 2) t.append(char(m.data2));
  }
  // An endTick before the last message puts the end of the track right at that message.
  Vlq(t, uint32_t(std::max<int64_t>(endTick - at, 0)));
  t.append(char(0xFF)).append(char(0x2F)).append(char(0));
  QByteArray file("MThd");
  Be(file, 6, 4);
  Be(file, 0, 2);
  Be(file, 1, 2);
  Be(file, 480, 2);
  file.append("MTrk");
  Be(file, uint32_t(t.size()), 4);
  return file + t;
}

bool ReadTestSmf(const QByteArray& bytes, platform::media::MidiFileContent& out) {
  Cursor c(bytes);
  // 22 bytes are the 14 of the header chunk and the 8 that open the track chunk.
  if (!c.Has(22) || bytes.left(4) != "MThd") return false;
  c.Skip(8);
  c.Skip(4);  // format, track count
  const uint32_t division = c.Be(2);
  // A division with its top bit set counts SMPTE frames, not ticks a quarter note, and is refused.
  if (division == 0 || division >= 0x8000 || bytes.mid(c.Pos(), 4) != "MTrk") return false;
  c.Skip(8);
  double micros = 0;
  // Until a tempo event comes, a quarter note lasts 500000 microseconds; at 480 ticks each, 3840
  // ticks make 4 seconds.
  double microsPerTick = 500000.0 / division;
  out.messages.clear();
  while (true) {
    uint32_t delta = 0;
    if (!c.Vlq(delta) || !c.Has(1)) return false;
    // Added before the event is looked at, since meta events carry time too. A new tempo therefore
    // counts only for the deltas after it.
    micros += delta * microsPerTick;
    const uint8_t status = c.Byte();
    if (status == 0xFF) {
      uint32_t length = 0;
      if (!c.Has(1)) return false;
      const uint8_t type = c.Byte();
      if (!c.Vlq(length) || !c.Has(int(length))) return false;
      if (type == 0x2F) {
        out.endMicros = micros;
        return true;
      }
      if (type == 0x51 && length == 3) {
        microsPerTick = double(c.Be(3)) / division;
      } else {
        c.Skip(int(length));
      }
      continue;
    }
    // Running status (a data byte here) and system messages are refused. On failure, messages
    // already read stay in out.
    if (status < 0x80 || status >= 0xF0 || !c.Has(DataBytes(status))) return false;
    const uint8_t d1 = c.Byte();
    const uint8_t d2 = DataBytes(status) == 2 ? c.Byte() : 0;
    if (d1 > 0x7F || d2 > 0x7F) return false;
    out.messages.push_back({micros, status, d1, d2});
  }
}

QByteArray ScaleSong() {
  std::vector<Message> m;
  const uint8_t keys[8] = {60, 62, 64, 65, 67, 69, 71, 72};
  for (int i = 0; i < 8; ++i) {
    m.push_back({i * 480, 0x90, keys[i], 100});
    // Each note ends 10 ticks before the next begins.
    m.push_back({i * 480 + 470, 0x80, keys[i], 0});
  }
  return MakeSmf(std::move(m), 8 * 480);
}

QByteArray BandSong(int bars) {
  std::vector<Message> m = {
      {0, 0xC0, 0, 0},     {0, 0xC1, 33, 0},    {0, 0xC2, 48, 0},    {0, 0xC3, 89, 0},
      {0, 0xB0, 91, 110},  {0, 0xB0, 93, 90},   {0, 0xB2, 91, 127},  {0, 0xB2, 93, 127},
      {0, 0xB3, 91, 127},  {0, 0xB9, 91, 100},  {0, 0xB0, 64, 127},  {0, 0xB3, 7, 90},
  };
  const uint8_t chords[3][3] = {{60, 64, 67}, {57, 60, 64}, {62, 65, 69}};
  for (int bar = 0; bar < bars; ++bar) {
    const int64_t t = int64_t(bar) * 4 * 480;
    const uint8_t* c = chords[bar % 3];
    // Piano under the sustain pedal, lifted and pressed again at each bar.
    m.push_back({t, 0xB0, 64, 0});
    // A tick after the lift, so that the last bar's notes are let go first. The chord struck at t
    // is still held by its keys and is caught by the pedal.
    m.push_back({t + 1, 0xB0, 64, 127});
    for (int beat = 0; beat < 4; ++beat) {
      const int64_t b = t + beat * 480;
      for (int k = 0; k < 3; ++k) m.push_back({b, 0x90, c[k], uint8_t(70 + 10 * k)});
      for (int k = 0; k < 3; ++k) m.push_back({b + 200, 0x80, c[k], 0});
      m.push_back({b, 0x91, uint8_t(c[0] - 24), 110});
      m.push_back({b + 400, 0x81, uint8_t(c[0] - 24), 0});
      m.push_back({b, 0x99, uint8_t(beat % 2 == 0 ? 36 : 38), 120});
      m.push_back({b + 240, 0x99, 42, 80});
    }
    // Strings bending up through the bar.
    m.push_back({t, 0x92, uint8_t(c[0] + 12), 90});
    // 64 is the centre of the bend; eight steps climb from 64 to 92 and the bar's end returns to
    // 64.
    for (int s = 0; s < 8; ++s) m.push_back({t + s * 240, 0xE2, 0, uint8_t(64 + 4 * s)});
    m.push_back({t + 4 * 480 - 10, 0x82, uint8_t(c[0] + 12), 0});
    m.push_back({t + 4 * 480 - 10, 0xE2, 0, 64});
  }
  // A pad that rings to the end of the song and past it.
  m.push_back({0, 0x93, 48, 100});
  // The pad has no note-off. Though added last, both notes sort to tick 0, behind the channel
  // set-up.
  m.push_back({0, 0x93, 55, 100});
  return MakeSmf(std::move(m), int64_t(bars) * 4 * 480);
}

Message At(int64_t tick, int status, int d1, int d2) {
  return {tick, uint8_t(status), uint8_t(d1), uint8_t(d2)};
}

// A note-on with velocity 0 acts as a note-off, so the notes end at tick 480 and the song runs on
// to 960, one second in all.
QByteArray GuitarSong() {
  return MakeSmf({At(0, 0xC0, 24), At(0, 0x90, 60, 90), At(0, 0x91, 48, 90), At(0, 0x99, 36, 90),
                  At(480, 0x90, 60, 0), At(480, 0x91, 48, 0), At(480, 0x99, 36, 0)},
                 960);
}

}  // namespace miditest
