#pragma once
// Reading a Standard MIDI File into parsed event tables, and writing the
// one-track-per-channel copy that the movie player plays. Both work on plain
// data so that they can be tested and timed without any window.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <vector>

class QIODevice;

namespace MIDIPlayer {

// Message kinds of the event tables (the status byte's high nibble minus 7).
enum MessageKind : qint32 {
  kNoteOff = 1,
  kNoteOn = 2,
  kPolyAftertouch = 3,
  kControlChange = 4,
  kProgramChange = 5,
  kChannelAftertouch = 6,
  kPitchWheel = 7,
};

constexpr qint32 kDefaultTempo = 500000;  // microseconds per quarter note

class EventTimes;

// One parsed song. Event and lyric tables hold a dummy entry 0; the file's
// items are entries 1..N. The tempo map's entry 0 is a real entry.
struct ParsedSong {
  QString File;  // the persistent reference of the file it was read from

  // Kind (MessageKind), channel (1-16) and the two data bytes of an event
  // fit a byte each; a song of a million events keeps 8 bytes an event. An
  // event's time is not kept: it follows from its clock and the tempo map
  // (see Times below).
  std::vector<qint32> MIDIClock{0};
  std::vector<quint8> EventType{0};
  std::vector<quint8> Channels{0};
  std::vector<quint8> MIDIParam1{0};
  std::vector<quint8> MIDIParam2{0};

  std::vector<qint32> ConductorTime{0};
  std::vector<qint32> TempoList{kDefaultTempo};
  std::vector<double> TempoTime{0.0};

  qint32 MIDIFileType = 0;
  qint32 TrackCount = 0;
  qint32 TimeIncrement = 0;
  std::array<qint32, 16> ChannelVolume{};

  // Where the last track ends (its end-of-track event, or the last message
  // of a track that the end of the file cuts short), in clocks and in
  // microseconds: the song's length when it is rendered.
  qint32 EndClock = 0;
  double EndTime = 0.0;

  std::vector<QString> Lyric{QString()};
  std::vector<double> LyricTimes{0.0};
  std::vector<qint32> LyricEventClock{0};
  std::vector<qint32> LyricChannel{0};

  int EventCount() const { return int(MIDIClock.size()) - 1; }

  // The events' times in microseconds, one for each entry of MIDIClock
  // (entry 0, the dummy, at 0), worked out when asked.
  EventTimes Times() const;
};

// The time of an event at `clock`: on the tempo map, the last entry at or
// before the clock (entry 0 for a clock before every entry) plus the clock's
// beats since it at that entry's tempo; with an SMPTE division (negative),
// the clock's frames at the division's frame rate. A song without a tempo
// map plays at the default tempo from clock 0.
//
// A cursor keeps the tempo entry of the time it gave last, so that walking
// the events in order, either way, costs a step now and then and no search;
// a jump further than a few entries searches the map.
class EventTimeCursor {
 public:
  explicit EventTimeCursor(const ParsedSong& song) : song_(&song) {}
  // The time of event i (0 for entry 0 and for an index past the table).
  double At(size_t i) {
    const ParsedSong& s = *song_;
    return i == 0 || i >= s.MIDIClock.size() ? 0.0 : AtClock(s.MIDIClock[i]);
  }
  double AtClock(qint32 clock);

 private:
  const ParsedSong* song_;
  size_t entry_ = 0;
};

// A read-only view of a song's event times, used like the table it stands
// for: size, an element, iteration, a copy, comparison with a table.
class EventTimes {
 public:
  using value_type = double;
  using size_type = size_t;

  explicit EventTimes(const ParsedSong& song) : song_(&song) {}

  class const_iterator {
   public:
    using value_type = double;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::input_iterator_tag;
    using pointer = const double*;
    using reference = double;
    const_iterator() : cursor_(Empty()) {}
    double operator*() const { return cursor_.At(i_); }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++i_;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }

   private:
    friend class EventTimes;
    const_iterator(const ParsedSong& song, size_t i) : cursor_(song), i_(i) {}
    static const ParsedSong& Empty();
    mutable EventTimeCursor cursor_;
    size_t i_ = 0;
  };
  using iterator = const_iterator;

  size_t size() const { return song_->MIDIClock.size(); }
  bool empty() const { return song_->MIDIClock.empty(); }
  double operator[](size_t i) const { return EventTimeCursor(*song_).At(i); }
  double front() const { return (*this)[0]; }
  double back() const { return empty() ? 0.0 : (*this)[size() - 1]; }
  const_iterator begin() const { return const_iterator(*song_, 0); }
  const_iterator end() const { return const_iterator(*song_, size()); }
  std::vector<double> ToVector() const { return std::vector<double>(begin(), end()); }
  operator std::vector<double>() const { return ToVector(); }

  friend bool operator==(const EventTimes& times, const std::vector<double>& other) {
    return std::equal(times.begin(), times.end(), other.begin(), other.end());
  }
  friend bool operator==(const EventTimes& a, const EventTimes& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  const ParsedSong* song_;
};

inline EventTimes ParsedSong::Times() const { return EventTimes(*this); }

struct SMFReadResult {
  bool ok = false;
  QString error;    // "" when ok; otherwise "Invalid MIDI File!" and why
  ParsedSong song;  // on failure: only the dummy entries and the default tempo
  // A chunk the tracks were looked for in, or its header, runs past the end
  // of the bytes: the file was cut (copied or downloaded in part). It is
  // still read as far as it goes; a check of whole songs refuses it.
  bool cut = false;
};

// The 16 channel volumes (percent) of a playlist row's channel-volume text.
// A missing field, or one without a number at its start (an empty one), is
// 100 (full volume); values are kept in 0..100.
std::array<qint32, 16> ChannelVolumesFromText(const QString& text);

// Reads a whole file's bytes. Never reads past `bytes`, never loops forever;
// a malformed file gives ok == false and an empty song. A track's messages
// end at its chunk's length, with or without an end-of-track event, and the
// next track is looked for behind the chunk. A chunk or file cut short reads
// as if zeros followed it; the track in which its end is reached ends after
// that message. Running status starts empty in each track. F0 and F7 carry a
// length and that many bytes: system exclusive packets (F7 continuing one
// whose last packet did not end with F7) are passed over; of an escape (any
// other F7) the complete channel messages it holds are kept.
SMFReadResult ReadStandardMIDIFile(const QByteArray& bytes, const std::array<qint32, 16>& channelVolumes);

// What file.readAll() gives, from where the file stands to its end; a large
// file is read in one go into memory made ready beforehand, which costs a
// song of megabytes far fewer page faults than reading it in pieces.
QByteArray ReadWholeFile(QIODevice& file);

// --- writer -------------------------------------------------------------

// The variable-length quantity of the low 28 bits of value, right-aligned in
// exactly 4 bytes (leading unused bytes are 0).
QByteArray ConvertToVariableLength(qint32 value);

// The tick at which the copy ends: the next beat after the song's last event.
qint32 CalculateEndOffset(const ParsedSong& song);

// For channel 1-16: 0 for channel 10 once it has any event; otherwise the
// program of the channel's first program change; -1 when there is none.
qint32 GetTracksInstrument(const ParsedSong& song, qint32 channel);

// A playlist row's per-channel settings, as stored in its three columns.
struct MIDIRowSettings {
  QString TrackEnable;        // 16 fields; channel written when its field is 1
  QString Transpose;          // 16 fields; semitones added to note keys
  QString ModifiedInstrument; // 16 fields; program replacing every program change, -1 = keep
};

// The bytes of the format-1, 16-track copy of the song with the row's settings.
QByteArray BuildTemporaryMIDIFile(const ParsedSong& song, const MIDIRowSettings& settings);

}  // namespace MIDIPlayer
