#include "midi/MIDIPlayer.h"

#include <QFile>
#include <QSaveFile>
#include <mutex>

#include "app/GlobalState.h"
#include "app/util/SystemFacts.h"
#include "platform/FileReference.h"
#include "platform/ListBox.h"
#include "platform/TextStreams.h"
#include "platform/Timer.h"
#include "platform/UserFolders.h"

namespace MIDIPlayer {

std::vector<qint32> MIDIClockBuffered{0};
std::vector<double> TimesBuffered{0.0};
std::vector<qint32> EventTypeBuffered{0};
std::vector<qint32> ChannelsBuffered{0};
std::vector<qint32> MIDIParam1Buffered{0};
std::vector<qint32> MIDIParam2Buffered{0};
std::vector<qint32> ConductorTimeBuffered{0};
std::vector<qint32> TempoListBuffered{kDefaultTempo};
std::vector<double> TempoTimeBuffered{0.0};
qint32 MIDIFileTypeBuffered = 0;
qint32 TrackCountBuffered = 0;
qint32 TimeIncrementBuffered = 0;
std::vector<qint32> ChannelVolumeBuffered;

std::vector<QString> Lyric{QString()};
std::vector<double> LyricTimes{0.0};
std::vector<qint32> LyricEventClock{0};
std::vector<qint32> LyricChannel{0};

std::vector<double> Times;
std::vector<qint32> EventType;
std::vector<qint32> Channels;
std::vector<qint32> MIDIParam1;
std::vector<qint32> MIDIParam2;
std::vector<qint32> MIDIClock;
std::vector<qint32> TempoList;
std::vector<double> TempoTime;
std::vector<qint32> ConductorTime;
std::vector<qint32> ChannelVolume;
qint32 MIDIFileType = 0;
qint32 TimeIncrement = 0;

QString CurrentParsedMIDIFile;
std::atomic<bool> Parsing{false};
std::atomic<bool> BufferSwapIncomplete{false};
qint32 IndexOfWaitingSong = -1;
QString LastParseError;

namespace {

// Guards the buffered set against the buffer switch on the player's thread:
// the reader fills it and the switch copies it under this lock, so a copy
// never sees a half-filled set and a parse never empties a set being copied.
std::mutex& TablesMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<const ParsedSong>& BufferedSongSlot() {
  static std::shared_ptr<const ParsedSong> song = std::make_shared<const ParsedSong>();
  return song;
}

std::shared_ptr<const ParsedSong>& LiveSongSlot() {
  static std::shared_ptr<const ParsedSong> song;
  return song;
}

void PublishBuffered(std::shared_ptr<const ParsedSong> song, bool headerRead) {
  std::lock_guard<std::mutex> lock(TablesMutex());
  const ParsedSong& s = *song;
  MIDIClockBuffered = s.MIDIClock;
  TimesBuffered = s.Times;
  EventTypeBuffered = s.EventType;
  ChannelsBuffered = s.Channels;
  MIDIParam1Buffered = s.MIDIParam1;
  MIDIParam2Buffered = s.MIDIParam2;
  ConductorTimeBuffered = s.ConductorTime;
  TempoListBuffered = s.TempoList;
  TempoTimeBuffered = s.TempoTime;
  if (headerRead) {
    MIDIFileTypeBuffered = s.MIDIFileType;
    TrackCountBuffered = s.TrackCount;
    TimeIncrementBuffered = s.TimeIncrement;
  }
  ChannelVolumeBuffered.assign(s.ChannelVolume.begin(), s.ChannelVolume.end());
  Lyric = s.Lyric;
  LyricTimes = s.LyricTimes;
  LyricEventClock = s.LyricEventClock;
  LyricChannel = s.LyricChannel;
  BufferedSongSlot() = std::move(song);
}

// Reads the file and publishes the result; the file's reference is the key.
void ParseInto(const platform::FolderItem& file, const QString& channelVolumesText) {
  auto song = std::make_shared<ParsedSong>();
  bool headerRead = false;
  QFile in(file.Path());
  if (!file.IsNull() && in.open(QIODevice::ReadOnly)) {
    SMFReadResult result = ReadStandardMIDIFile(in.readAll(), ChannelVolumesFromText(channelVolumesText));
    LastParseError = result.error;
    headerRead = result.ok;
    *song = std::move(result.song);
  } else {
    LastParseError.clear();  // a file that cannot be opened is read as empty
    song->ChannelVolume = ChannelVolumesFromText(channelVolumesText);
  }
  song->File = MakePersistentReference(file);
  PublishBuffered(std::move(song), headerRead);
}

}  // namespace

std::shared_ptr<const ParsedSong> BufferedSong() {
  std::lock_guard<std::mutex> lock(TablesMutex());
  return BufferedSongSlot();
}

std::shared_ptr<const ParsedSong> LiveSong() {
  std::lock_guard<std::mutex> lock(TablesMutex());
  return LiveSongSlot();
}

void ParseMIDIFile(const platform::FolderItem& file, const QString& channelVolumesText) {
  Parsing = true;
  ParseInto(file, channelVolumesText);
  Parsing = false;
}

void ParseMIDIFileOfRow(const platform::FolderItem& file, const QString& channelVolumesText) {
  const QString key = MakePersistentReference(file);
  Parsing = true;
  ParseInto(file, channelVolumesText);
  Parsing = false;
  if (LastParseError.isEmpty()) CurrentParsedMIDIFile = key;
}

int GetTracksInstrument(int channel) { return GetTracksInstrument(*BufferedSong(), channel); }

platform::FolderItem CreateMIDIFile(const QString& songTitle, const MIDIRowSettings& settings) {
  // The title must make one file name inside the private temporary folder.
  const QString name = QStringLiteral("Temp") + songTitle + QStringLiteral(".mid");
  if (!platform::FolderItem::IsUsableName(name)) return {};
  const platform::FolderItem folder = platform::SpecialFolder::Temporary();
  const platform::FolderItem target = folder.Child(name);
  if (target.IsNull() || target.Parent() != folder) return {};
  const QByteArray bytes = BuildTemporaryMIDIFile(*BufferedSong(), settings);
  QSaveFile out(target.Path());
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !platform::CommitSaveFile(out)) return {};
  return target;
}

void DeleteTemporaryMIDIFiles() {
  const platform::FolderItem folder = platform::SpecialFolder::Temporary();
  for (const platform::FolderItem& item : folder.Children()) {
    const QString name = item.Name();
    if (!item.IsFolder() && name.startsWith(QLatin1String("Temp")) && name.endsWith(QLatin1String(".mid")))
      item.Delete();
  }
}

namespace {

void CopyBufferedToLive() {
  BufferSwapIncomplete = true;
  Times = TimesBuffered;
  EventType = EventTypeBuffered;
  Channels = ChannelsBuffered;
  MIDIParam1 = MIDIParam1Buffered;
  MIDIParam2 = MIDIParam2Buffered;
  TempoList = TempoListBuffered;
  TempoTime = TempoTimeBuffered;
  MIDIClock = MIDIClockBuffered;
  ConductorTime = ConductorTimeBuffered;
  ChannelVolume = ChannelVolumeBuffered;
  MIDIFileType = MIDIFileTypeBuffered;
  TimeIncrement = TimeIncrementBuffered;
  LiveSongSlot() = BufferedSongSlot();
  BufferSwapIncomplete = false;
}

}  // namespace

void SwitchBuffer() {
  std::lock_guard<std::mutex> lock(TablesMutex());
  CopyBufferedToLive();
}

bool SwitchBuffer(const QString& expectedFile) {
  std::lock_guard<std::mutex> lock(TablesMutex());
  if (expectedFile.isEmpty() || !BufferedSongSlot() || BufferedSongSlot()->File != expectedFile) return false;
  CopyBufferedToLive();
  return true;
}

}  // namespace MIDIPlayer
