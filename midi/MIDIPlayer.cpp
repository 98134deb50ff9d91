#include "midi/MIDIPlayer.h"

#include <QFile>
#include <mutex>
#include <utility>

#include "app/GlobalState.h"
#include "app/util/SystemFacts.h"
#include "platform/FileReference.h"
#include "platform/ModuleState.h"
#include "platform/TextStreams.h"
#include "platform/Timer.h"
#include "platform/UserFolders.h"

namespace MIDIPlayer {

namespace {

// The two published songs. The reader publishes the buffered one and the
// switch on the player's thread makes it live, both under the lock; a song is
// never changed once published, so whoever took one reads it without a lock.
struct Songs {
  std::shared_ptr<const ParsedSong> buffered = std::make_shared<const ParsedSong>();
  std::shared_ptr<const ParsedSong> live;
};

struct State {
  std::mutex mutex;  // guards songs
  Songs songs;
  QString CurrentParsedMIDIFile;
  std::atomic<bool> Parsing{false};
  std::atomic<bool> BufferSwapIncomplete{false};
  qint32 IndexOfWaitingSong = -1;
  QString LastParseError;

  void Reset() {
    Songs fresh;
    {
      std::lock_guard<std::mutex> lock(mutex);
      std::swap(songs, fresh);
    }  // the old songs are freed here, outside the lock
    CurrentParsedMIDIFile = QString();
    Parsing = false;
    BufferSwapIncomplete = false;
    IndexOfWaitingSong = -1;
    LastParseError = QString();
  }
};

State state;
platform::ModuleReset reset("MIDIPlayer", [] { state.Reset(); });

// Publishes the song read from the file. A song that did not parse keeps the
// header values of the song buffered before it.
void PublishParsed(std::shared_ptr<ParsedSong> song, bool parsed) {
  std::shared_ptr<const ParsedSong> old;  // freed after the lock is left
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!parsed) {
    const ParsedSong& before = *state.songs.buffered;
    song->MIDIFileType = before.MIDIFileType;
    song->TrackCount = before.TrackCount;
    song->TimeIncrement = before.TimeIncrement;
  }
  old = std::exchange(state.songs.buffered, std::move(song));
}

// Reads the file and publishes the result; the file's reference is the key.
void ParseInto(const platform::FolderItem& file, const QString& channelVolumesText) {
  RowParse parse = ReadMIDIFileOfRow(file, channelVolumesText);
  state.LastParseError = parse.error;
  PublishParsed(std::move(parse.song), parse.parsed);
}

}  // namespace

RowParse ReadMIDIFileOfRow(const platform::FolderItem& file, const QString& channelVolumesText) {
  RowParse parse;
  parse.song = std::make_shared<ParsedSong>();
  QFile in(file.Path());
  if (!file.IsNull() && in.open(QIODevice::ReadOnly)) {
    SMFReadResult result = ReadStandardMIDIFile(ReadWholeFile(in), ChannelVolumesFromText(channelVolumesText));
    parse.error = result.error;
    parse.parsed = result.ok;
    *parse.song = std::move(result.song);
  } else {
    // A file that cannot be opened is read as empty.
    parse.song->ChannelVolume = ChannelVolumesFromText(channelVolumesText);
  }
  parse.song->File = MakePersistentReference(file);
  return parse;
}

void AdoptMIDIFileOfRow(RowParse parse) {
  if (!parse.song) return;
  const QString key = parse.song->File;
  state.LastParseError = parse.error;
  PublishParsed(std::move(parse.song), parse.parsed);
  if (state.LastParseError.isEmpty()) state.CurrentParsedMIDIFile = key;
}

QString& CurrentParsedMIDIFile = state.CurrentParsedMIDIFile;
std::atomic<bool>& Parsing = state.Parsing;
std::atomic<bool>& BufferSwapIncomplete = state.BufferSwapIncomplete;
qint32& IndexOfWaitingSong = state.IndexOfWaitingSong;
QString& LastParseError = state.LastParseError;

std::shared_ptr<const ParsedSong> BufferedSong() {
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.songs.buffered;
}

std::shared_ptr<const ParsedSong> LiveSong() {
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.songs.live;
}

void PublishBufferedSong(std::shared_ptr<const ParsedSong> song) {
  if (!song) song = std::make_shared<const ParsedSong>();  // the buffered song is never null
  // The song it replaces goes out with `song`, after the lock is left.
  std::lock_guard<std::mutex> lock(state.mutex);
  song.swap(state.songs.buffered);
}

void ParseMIDIFile(const platform::FolderItem& file, const QString& channelVolumesText) {
  Parsing = true;
  ParseInto(file, channelVolumesText);
  Parsing = false;
}

bool IsCutShort(const platform::FolderItem& file) {
  QFile in(file.Path());
  if (file.IsNull() || !in.open(QIODevice::ReadOnly)) return false;
  return ReadStandardMIDIFile(ReadWholeFile(in), ChannelVolumesFromText(QString())).cut;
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
  return CreateMIDIFile(songTitle, settings, *BufferedSong());
}

QString CopyFileName(const QString& songTitle) { return QStringLiteral("Temp") + songTitle + QStringLiteral(".mid"); }

platform::FolderItem CreateMIDIFile(const QString& songTitle, const MIDIRowSettings& settings,
                                    const ParsedSong& song) {
  // The title must make one file name inside the private temporary folder.
  const QString name = CopyFileName(songTitle);
  if (!platform::FolderItem::IsUsableName(name)) return {};
  const platform::FolderItem folder = platform::SpecialFolder::Temporary();
  const platform::FolderItem target = folder.Child(name);
  if (target.IsNull() || target.Parent() != folder) return {};
  const QByteArray bytes = BuildTemporaryMIDIFile(song, settings);
  // A copy made again at every load need not wait for the disk.
  if (!platform::SaveScratchBytes(target, bytes)) return {};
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

// Under the lock. Returns the song that was live, for the caller to free
// after it has left the lock.
std::shared_ptr<const ParsedSong> MakeBufferedLive() {
  state.BufferSwapIncomplete = true;
  std::shared_ptr<const ParsedSong> old = std::exchange(state.songs.live, state.songs.buffered);
  state.BufferSwapIncomplete = false;
  return old;
}

}  // namespace

void SwitchBuffer() {
  std::shared_ptr<const ParsedSong> old;
  std::lock_guard<std::mutex> lock(state.mutex);
  old = MakeBufferedLive();
}

bool SwitchBuffer(const QString& expectedFile) {
  std::shared_ptr<const ParsedSong> old;
  std::lock_guard<std::mutex> lock(state.mutex);
  const std::shared_ptr<const ParsedSong>& buffered = state.songs.buffered;
  if (expectedFile.isEmpty() || !buffered || buffered->File != expectedFile) return false;
  old = MakeBufferedLive();
  return true;
}

}  // namespace MIDIPlayer
