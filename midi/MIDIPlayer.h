#pragma once
// The MIDI song player module: the parsed song (a Standard MIDI File read
// into time-ordered events), the temporary copy the movie player plays, the
// hand-over to the live song, and the messages it sends outside a song.
#include <QString>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "midi/StandardMIDIFile.h"
#include "platform/FolderItem.h"

namespace MIDIPlayer {

// --- the two songs ----------------------------------------------------------
// A parse publishes the buffered song; SwitchBuffer makes it the live song.
// Both are immutable once published: a thread takes one under the module's
// lock and reads it without one, and a switch never changes a song that a
// reader holds.

// The song read last, identified by its file; the player takes this, never
// a playlist row index. Never null (an empty song before the first parse).
std::shared_ptr<const ParsedSong> BufferedSong();
// The song being played (set by SwitchBuffer); null before the first switch.
std::shared_ptr<const ParsedSong> LiveSong();
// Publishes a song made elsewhere (a reader's result, a song built in memory)
// as the buffered song, as a parse does.
void PublishBufferedSong(std::shared_ptr<const ParsedSong> song);

enum class SongSlot { Buffered, Live };
inline std::shared_ptr<const ParsedSong> SongIn(SongSlot slot) {
  return slot == SongSlot::Live ? LiveSong() : BufferedSong();
}

// Read-only views of one table of the buffered or live song, under the names
// the tables have always had. Each access takes the song once, so a size,
// an element, a copy, a comparison or a whole loop reads one song; two
// accesses may read two songs when a switch comes between them. A reader that
// needs several values of one song (the song player) takes the song itself.
// An empty table when there is no song; an index past the end reads T().
template <typename T, auto Member, SongSlot Slot>
class SongTable {
 public:
  using value_type = T;
  using size_type = size_t;

  class const_iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    const_iterator() = default;
    T operator*() const { return (song_.get()->*Member)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++i_;
      return before;
    }
    friend bool operator==(const const_iterator& it, std::default_sentinel_t) {
      return !it.song_ || it.i_ >= (it.song_.get()->*Member).size();
    }

   private:
    friend class SongTable;
    explicit const_iterator(std::shared_ptr<const ParsedSong> song) : song_(std::move(song)) {}
    std::shared_ptr<const ParsedSong> song_;  // keeps the song of the loop alive
    size_t i_ = 0;
  };
  using iterator = const_iterator;

  // The song the view reads now.
  static std::shared_ptr<const ParsedSong> Song() { return SongIn(Slot); }

  size_t size() const {
    const auto song = Song();
    return song ? (song.get()->*Member).size() : 0;
  }
  bool empty() const { return size() == 0; }
  T operator[](size_t i) const {
    const auto song = Song();
    return song && i < (song.get()->*Member).size() ? (song.get()->*Member)[i] : T();
  }
  T front() const { return (*this)[0]; }
  T back() const {
    const auto song = Song();
    return song && !(song.get()->*Member).empty() ? (song.get()->*Member).back() : T();
  }
  std::vector<T> ToVector() const {
    const auto song = Song();
    if (!song) return {};
    const auto& table = song.get()->*Member;
    return std::vector<T>(table.begin(), table.end());
  }
  operator std::vector<T>() const { return ToVector(); }
  const_iterator begin() const { return const_iterator(Song()); }
  std::default_sentinel_t end() const { return {}; }

  friend bool operator==(const SongTable& view, const std::vector<T>& other) {
    const auto song = view.Song();
    if (!song) return other.empty();
    const auto& table = song.get()->*Member;
    return std::equal(table.begin(), table.end(), other.begin(), other.end());
  }
  template <auto OtherMember, SongSlot OtherSlot>
  bool operator==(const SongTable<T, OtherMember, OtherSlot>& other) const {
    return ToVector() == other.ToVector();
  }
};

// The same view of the event times, which a song does not keep but works
// out from its clocks and tempo map (ParsedSong::Times).
template <SongSlot Slot>
class SongTimes {
 public:
  using value_type = double;
  using size_type = size_t;

  class const_iterator {
   public:
    using value_type = double;
    using difference_type = std::ptrdiff_t;
    const_iterator() = default;
    double operator*() const { return cursor_->At(i_); }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++i_;
      return before;
    }
    friend bool operator==(const const_iterator& it, std::default_sentinel_t) {
      return !it.song_ || it.i_ >= it.song_->MIDIClock.size();
    }

   private:
    friend class SongTimes;
    explicit const_iterator(std::shared_ptr<const ParsedSong> song)
        : song_(std::move(song)) {
      if (song_) cursor_.emplace(*song_);
    }
    std::shared_ptr<const ParsedSong> song_;  // keeps the song of the loop alive
    mutable std::optional<EventTimeCursor> cursor_;  // steps along the song's tempo map
    size_t i_ = 0;
  };
  using iterator = const_iterator;

  // The song the view reads now.
  static std::shared_ptr<const ParsedSong> Song() { return SongIn(Slot); }

  size_t size() const {
    const auto song = Song();
    return song ? song->MIDIClock.size() : 0;
  }
  bool empty() const { return size() == 0; }
  double operator[](size_t i) const {
    const auto song = Song();
    return song ? song->Times()[i] : 0.0;
  }
  double front() const { return (*this)[0]; }
  double back() const {
    const auto song = Song();
    return song ? song->Times().back() : 0.0;
  }
  std::vector<double> ToVector() const {
    const auto song = Song();
    return song ? song->Times().ToVector() : std::vector<double>();
  }
  operator std::vector<double>() const { return ToVector(); }
  const_iterator begin() const { return const_iterator(Song()); }
  std::default_sentinel_t end() const { return {}; }

  friend bool operator==(const SongTimes& view, const std::vector<double>& other) {
    const auto song = view.Song();
    return song ? song->Times() == other : other.empty();
  }
  template <SongSlot OtherSlot>
  bool operator==(const SongTimes<OtherSlot>& other) const {
    return ToVector() == other.ToVector();
  }
};

// A read-only view of one header value of the buffered or live song (0 when
// there is no song).
template <auto Member, SongSlot Slot>
class SongValue {
 public:
  operator qint32() const {
    const auto song = SongIn(Slot);
    return song ? song.get()->*Member : 0;
  }
};

// --- buffered tables: the song ParseMIDIFile read last -----------------------
inline constexpr SongTable<qint32, &ParsedSong::MIDIClock, SongSlot::Buffered> MIDIClockBuffered{};
inline constexpr SongTimes<SongSlot::Buffered> TimesBuffered{};
inline constexpr SongTable<qint32, &ParsedSong::EventType, SongSlot::Buffered> EventTypeBuffered{};
inline constexpr SongTable<qint32, &ParsedSong::Channels, SongSlot::Buffered> ChannelsBuffered{};
inline constexpr SongTable<qint32, &ParsedSong::MIDIParam1, SongSlot::Buffered> MIDIParam1Buffered{};
inline constexpr SongTable<qint32, &ParsedSong::MIDIParam2, SongSlot::Buffered> MIDIParam2Buffered{};
inline constexpr SongTable<qint32, &ParsedSong::ConductorTime, SongSlot::Buffered> ConductorTimeBuffered{};
inline constexpr SongTable<qint32, &ParsedSong::TempoList, SongSlot::Buffered> TempoListBuffered{};
inline constexpr SongTable<double, &ParsedSong::TempoTime, SongSlot::Buffered> TempoTimeBuffered{};
inline constexpr SongValue<&ParsedSong::MIDIFileType, SongSlot::Buffered> MIDIFileTypeBuffered{};
inline constexpr SongValue<&ParsedSong::TrackCount, SongSlot::Buffered> TrackCountBuffered{};
inline constexpr SongValue<&ParsedSong::TimeIncrement, SongSlot::Buffered> TimeIncrementBuffered{};
inline constexpr SongTable<qint32, &ParsedSong::ChannelVolume, SongSlot::Buffered> ChannelVolumeBuffered{};

// Lyric and text events of the last parse, in file order (entry 0 a dummy).
inline constexpr SongTable<QString, &ParsedSong::Lyric, SongSlot::Buffered> Lyric{};
inline constexpr SongTable<double, &ParsedSong::LyricTimes, SongSlot::Buffered> LyricTimes{};
inline constexpr SongTable<qint32, &ParsedSong::LyricEventClock, SongSlot::Buffered> LyricEventClock{};
inline constexpr SongTable<qint32, &ParsedSong::LyricChannel, SongSlot::Buffered> LyricChannel{};

// --- live tables: the song SwitchBuffer made live (empty before) -------------
inline constexpr SongTimes<SongSlot::Live> Times{};
inline constexpr SongTable<qint32, &ParsedSong::EventType, SongSlot::Live> EventType{};
inline constexpr SongTable<qint32, &ParsedSong::Channels, SongSlot::Live> Channels{};
inline constexpr SongTable<qint32, &ParsedSong::MIDIParam1, SongSlot::Live> MIDIParam1{};
inline constexpr SongTable<qint32, &ParsedSong::MIDIParam2, SongSlot::Live> MIDIParam2{};
inline constexpr SongTable<qint32, &ParsedSong::MIDIClock, SongSlot::Live> MIDIClock{};
inline constexpr SongTable<qint32, &ParsedSong::TempoList, SongSlot::Live> TempoList{};
inline constexpr SongTable<double, &ParsedSong::TempoTime, SongSlot::Live> TempoTime{};
inline constexpr SongTable<qint32, &ParsedSong::ConductorTime, SongSlot::Live> ConductorTime{};
inline constexpr SongTable<qint32, &ParsedSong::ChannelVolume, SongSlot::Live> ChannelVolume{};
inline constexpr SongValue<&ParsedSong::MIDIFileType, SongSlot::Live> MIDIFileType{};
inline constexpr SongValue<&ParsedSong::TimeIncrement, SongSlot::Live> TimeIncrement{};

// --- coordination ---------------------------------------------------------
extern QString& CurrentParsedMIDIFile;  // reference of the file parsed last to its end
extern std::atomic<bool>& Parsing;
// True only inside a switch, which the module's lock makes look instant.
extern std::atomic<bool>& BufferSwapIncomplete;
extern qint32& IndexOfWaitingSong;
// Why the last parse failed ("" when it succeeded or was skipped).
extern QString& LastParseError;

// Reads the file and publishes it as the buffered song with the channel
// volumes given. A file that does not parse, or cannot be opened, gives an
// empty song: the dummy entries, the default tempo, the given channel volumes
// and the header values (format, track count, division) of the song buffered
// before it. A malformed file sets LastParseError; one that cannot be opened
// clears it. (The main window's own read, with its selected row's volumes,
// is in midi/ui/MainWindowMIDI.h.)
void ParseMIDIFile(const platform::FolderItem& file, const QString& channelVolumesText);
// The parse of a playlist row's song: as above, and a song that parsed
// becomes CurrentParsedMIDIFile, so that asking again reads nothing.
void ParseMIDIFileOfRow(const platform::FolderItem& file, const QString& channelVolumesText);

// The same parse in two steps, for a song read ahead on a worker: the read
// touches none of the module's state (any thread); the adoption, on the
// thread that owns the module, publishes it as ParseMIDIFileOfRow would.
struct RowParse {
  std::shared_ptr<ParsedSong> song;  // its File is the file's reference
  bool parsed = false;
  QString error;
};
RowParse ReadMIDIFileOfRow(const platform::FolderItem& file, const QString& channelVolumesText);
void AdoptMIDIFileOfRow(RowParse parse);

// Whether the file is a Standard MIDI File cut short (SMFReadResult::cut):
// the reader plays what there is of it, a check of whole songs refuses it.
// False for a file that cannot be opened. Touches no buffered song.
bool IsCutShort(const platform::FolderItem& file);

// For channel 1-16, from the buffered song (see the overload on ParsedSong).
int GetTracksInstrument(int channel);

// The name of the copy CreateMIDIFile writes for the title.
QString CopyFileName(const QString& songTitle);
// Writes "Temp" + title + ".mid" into the program's private temporary folder
// from the buffered song and the row settings. Returns the file, or none
// when the title cannot be part of a file name or the write failed.
platform::FolderItem CreateMIDIFile(const QString& songTitle, const MIDIRowSettings& settings);
// The same from `song` rather than the buffered song; any thread.
platform::FolderItem CreateMIDIFile(const QString& songTitle, const MIDIRowSettings& settings,
                                    const ParsedSong& song);
// Deletes the temporary copies ("Temp*.mid") of the private temporary folder.
void DeleteTemporaryMIDIFiles();

// Makes the buffered song the live song.
void SwitchBuffer();
// Switches only when the buffered song was read from the file with that
// persistent reference; false (and nothing switched) when another song, or
// none, is buffered. The player uses this so that it never starts a song
// other than the one it was asked to play.
bool SwitchBuffer(const QString& expectedFile);

// --- the song destination and the song-start and panic messages ----------

// Destination index of MIDI songs in the MIDI output layer; -1 when MIDI
// songs are played by the movie player.
extern std::atomic<qint32>& MIDIFileDestination;
extern std::atomic<bool>& SendMIDIPreEventsFlag;
extern std::atomic<bool>& SendMIDINotesOffFlag;

// Looks the preferred song destination up by name (without regard to case)
// in the destination dictionary and reads the two playback switches.
void SetMIDIFileDestination();

// Note-off for every note on every channel to the MIDI song destination.
void SendAllMIDINotesOff();
// Reset-all-controllers on channels 1 to 16 to the MIDI song destination.
void SendMIDIChannelResets();
// Silences and resets the destination and starts the MIDI output layer again.
void ResetMIDISystem();

// Controller 7 on channels 1-16 to the song destination: the live song's
// channel volume (127 before the first song) scaled by volume percent.
// Nothing when there is no song destination.
void SetMIDIChannelVolumes(qint32 volume);
// Sends again every control change and program change of the live song
// before event startEvent, through the song player's output, at once;
// controller 7 scaled by the playing row's volume, given.
void SendMIDIPreEvents(qint32 startEvent, double rowVolume);
// Two passes of note-off for every note on every channel, then the controller
// reset, through the song player's output; nothing when it is not set up.
void SendAllMIDINotesOffCM();

}  // namespace MIDIPlayer
