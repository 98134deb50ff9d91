#include "engine/CueReadAhead.h"

#include <chrono>

#include "engine/SongReadAhead.h"
#include "hotkeys/HotkeySequenceFile.h"
#include "hotkeys/HotkeySequenceRow.h"
#include "lighting/LightShowFile.h"
#include "lyrics/LyricFile.h"
#include "midievents/MIDISequenceFile.h"
#include "platform/FileReference.h"
#include "platform/FileWrites.h"
#include "playlist/SavedFileReference.h"
#include "playlist/SongWrites.h"

namespace {

CueFileOutcome OutcomeOf(platform::FileReading reading) {
  switch (reading) {
    case platform::FileReading::Read:
      return CueFileOutcome::Read;
    case platform::FileReading::NotOfItsKind:
      return CueFileOutcome::NotOfItsKind;
    case platform::FileReading::CannotOpen:
      break;
  }
  return CueFileOutcome::Unreadable;
}

}  // namespace

CueFileRows ReadReferencedCueFile(CueFileKind kind, const QString& reference,
                                  const std::function<bool()>& superseded) {
  CueFileRows result;
  if (reference.isEmpty()) return result;
  // As the song's loading resolves it: the reference alone, no path step.
  const platform::FolderItem file = ResolveSavedFileReference(reference, false);
  if (!file) {
    result.outcome = CueFileOutcome::Missing;
    return result;
  }
  return ReadCueFile(kind, file, superseded);
}

CueFileRows ReadCueFile(CueFileKind kind, const platform::FolderItem& file,
                        const std::function<bool()>& superseded) {
  CueFileRows result;
  result.file = file;
  platform::FileReading outcome = platform::FileReading::CannotOpen;
  switch (kind) {
    case CueFileKind::LightShow: {
      const LightShowFile::Reading reading = LightShowFile::Load(file, {}, superseded);
      outcome = reading.outcome;
      if (outcome == platform::FileReading::Read) {
        for (const LightEventRow& row : reading.rows)
          result.lights.push_back(LightCueRowOf(row.CueCells(reading.version)));
        result.linesLeftOut = reading.linesLeftOut;
      }
      break;
    }
    case CueFileKind::MIDIEvents: {
      const MIDISequenceFile::Reading reading = MIDISequenceFile::Load(file);
      outcome = reading.outcome;
      if (outcome == platform::FileReading::Read)
        for (const MIDISequenceRow& row : reading.rows) result.midiEvents.push_back(MIDICueRowOf(row.CueCells()));
      break;
    }
    case CueFileKind::Hotkeys: {
      const HotkeySequenceFile::Reading reading = HotkeySequenceFile::Load(file);
      outcome = reading.outcome;
      if (outcome == platform::FileReading::Read)
        for (const HotkeySequenceRow& row : reading.rows)
          result.hotkeys.push_back(HotkeyCueRowOf(row.Fields().mid(0, HotkeySequenceRow::WindowTitleField + 1)));
      break;
    }
  }
  result.outcome = OutcomeOf(outcome);
  return result;
}

EndingCues ReadEndingCues(const CueRowCells& cells) {
  // As the stop resolved them: the reference alone, no search, no question.
  EndingCues ending;
  ending.sceneFile = ResolveSavedFileReference(cells.lightSceneEndingReference, false);
  ending.midiEventFile = ResolveSavedFileReference(cells.midiEventEndingReference, false);
  ending.hotkeyFile = ResolveSavedFileReference(cells.hotkeyEventEndingReference, false);
  ending.scene = CueSenders::ReadSceneCue(ending.sceneFile);
  ending.midiEventLines = CueSenders::ReadMIDIEventLines(ending.midiEventFile);
  ending.hotkey = CueSenders::ReadHotkeyCue(ending.hotkeyFile);
  return ending;
}

CueReading ReadCues(const QString& key, const CueRowCells& cells, const std::function<bool()>& superseded) {
  const auto stop = [&] { return superseded && superseded(); };
  CueReading reading;
  reading.key = key;
  reading.title = cells.title;
  // The light show, much the longest to read, comes last: a reading that a
  // newer choice replaces is then most often stopped before it.
  reading.hotkeys = ReadReferencedCueFile(CueFileKind::Hotkeys, cells.hotkeysReference);
  if (stop()) return reading;
  reading.midiEvents = ReadReferencedCueFile(CueFileKind::MIDIEvents, cells.midiEventsReference);
  if (stop()) return reading;
  reading.ending = ReadEndingCues(cells);
  if (stop()) return reading;
  reading.songFile = ResolveSavedFileReference(cells.songReference);
  reading.songIsMIDI = SongReadAhead::IsMIDISongName(ResolveSavedFileReference(cells.songReference, false));
  if (cells.fileKind.compare(QLatin1String("MIDI"), Qt::CaseInsensitive) == 0)
    reading.songFileName = ResolveSavedFileReference(cells.songReference, false).Name();
  reading.fromLyricFile = LyricLoading::ChooseSource(cells.lyricSource, cells.fileKind, reading.songFileName) ==
                          LyricLoading::Source::LyricFile;
  if (reading.fromLyricFile) {
    reading.lyricsFolder = LyricFile::LyricsFolderOf(cells.lyricsFolderSetting);
    reading.lyrics = LyricLoading::ReadSongLyrics(cells.title, true, reading.lyricsFolder);
  }
  if (stop()) return reading;
  reading.lightShow = ReadReferencedCueFile(CueFileKind::LightShow, cells.lightShowReference, superseded);
  return reading;
}

QString CueFileNoticeReason(bool earlierReadingPlays) {
  return earlierReadingPlays ? QStringLiteral(
                                   "The file is either damaged, missing, or of the wrong format. Its earlier reading, "
                                   "from when the song was chosen, plays.")
                             : QStringLiteral("The file is either damaged, missing, or of the wrong format.");
}

CueReadAhead::~CueReadAhead() = default;

// --- the asks and the freshness of what was read --------------------------

namespace {

// Whether a file the program wrote is one the reading came from (the paths
// as the reading resolved them) or, for the lyrics, one of the title's in the
// lyric folder, by its name alone.
bool OfTheReading(const CueReading& reading, const QString& path) {
  const platform::FolderItem written(path);
  for (const CueFileRows* cue : {&reading.lightShow, &reading.midiEvents, &reading.hotkeys})
    if (cue->file && cue->file.Path() == written.Path()) return true;
  const EndingCues& ending = reading.ending;
  for (const platform::FolderItem* file : {&ending.sceneFile, &ending.midiEventFile, &ending.hotkeyFile})
    if (*file && file->Path() == written.Path()) return true;
  if (!reading.fromLyricFile || !reading.lyricsFolder) return false;
  if (written.Parent().Path() != reading.lyricsFolder.Path()) return false;
  // By the name alone, as the lyric files of the title are found.
  const QString name = written.Name();
  for (LyricFile::Kind kind : {LyricFile::Kind::Version4, LyricFile::Kind::Older}) {
    const QString extension = LyricFile::Extension(kind);
    if (name.endsWith(extension, Qt::CaseInsensitive) &&
        QStringView(name).left(name.size() - extension.size()).compare(reading.title, Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

// The files a row's reading depends on, each with what the disk says of it
// now: its cue files, and the title's lyric files (there or not: one another
// program puts there counts too). Taken before the files are read, so that
// a change while they are read is seen at the next look.
platform::FilesAsRead FilesOf(const CueRowCells& cells) {
  platform::FilesAsRead read = platform::FilesAsRead::Begin();
  const auto add = [&](const platform::FolderItem& file) {
    if (file) read.Add(file.Path());
  };
  for (const QString* reference : {&cells.lightShowReference, &cells.midiEventsReference, &cells.hotkeysReference,
                                   &cells.lightSceneEndingReference, &cells.midiEventEndingReference,
                                   &cells.hotkeyEventEndingReference})
    if (!reference->isEmpty()) add(ResolveSavedFileReference(*reference, false));
  // The song file too (where the reference leads, or the path it names
  // when it leads nowhere): one gone, come back or moved is resolved again.
  if (!cells.songReference.isEmpty()) {
    const platform::FolderItem song = ResolveSavedFileReference(cells.songReference);
    read.Add(song ? song.Path() : platform::PersistentReferencePath(cells.songReference));
  }
  const platform::FolderItem lyricsFolder = LyricFile::LyricsFolderOf(cells.lyricsFolderSetting);
  if (lyricsFolder)
    for (LyricFile::Kind kind : {LyricFile::Kind::Version4, LyricFile::Kind::Older})
      add(lyricsFolder.Child(cells.title + LyricFile::Extension(kind)));
  return read;
}

bool Damaged(CueFileOutcome outcome) {
  return outcome == CueFileOutcome::NotOfItsKind || outcome == CueFileOutcome::Unreadable;
}

// A file read well before and damaged now (by another program, a disk
// fault) keeps its earlier reading, so that the song still gets its cues.
void KeepEarlierReadings(CueReading& fresh, const CueReading& before) {
  for (CueFileRows CueReading::*kind : {&CueReading::lightShow, &CueReading::midiEvents, &CueReading::hotkeys}) {
    CueFileRows& now = fresh.*kind;
    const CueFileRows& then = before.*kind;
    if (Damaged(now.outcome) && then.outcome == CueFileOutcome::Read && then.file == now.file) {
      now = then;
      now.fromEarlierReading = true;
    }
  }
  // An ending cue's file that is still there but no longer reads keeps
  // what it gave before; one that is gone sends nothing.
  const auto keep = [](auto& now, const auto& then, const platform::FolderItem& fileNow,
                       const platform::FolderItem& fileThen) {
    if (!now && then && fileNow && fileNow == fileThen) now = then;
  };
  EndingCues& endNow = fresh.ending;
  const EndingCues& endThen = before.ending;
  keep(endNow.scene, endThen.scene, endNow.sceneFile, endThen.sceneFile);
  keep(endNow.midiEventLines, endThen.midiEventLines, endNow.midiEventFile, endThen.midiEventFile);
  keep(endNow.hotkey, endThen.hotkey, endNow.hotkeyFile, endThen.hotkeyFile);
  const LyricLoading::FileLyrics& then = before.lyrics;
  LyricLoading::FileLyrics& now = fresh.lyrics;
  if (fresh.fromLyricFile && before.fromLyricFile && now.rows.empty() && !then.rows.empty() &&
      (!now.unreadable.empty() || !now.notOfItsKind.empty())) {
    now.rows = then.rows;
    now.file = then.file;
    now.headerTestFailed = then.headerTestFailed;
    fresh.lyricsFromEarlierReading = true;
  }
}

}  // namespace

void CueReadAhead::Read(Pending& pending, const std::function<bool()>& superseded) {
  // Taken before the files are read: a save while they are read counts.
  platform::FilesAsRead asRead = FilesOf(pending.cells);
  CueReading reading = ReadCues(pending.key, pending.cells, superseded);
  if (superseded && superseded()) return;
  pending.asRead = std::move(asRead);
  if (pending.readings > 0) KeepEarlierReadings(reading, pending.reading);
  {
    const std::lock_guard<std::mutex> hold(pending.lock);
    pending.reading = std::move(reading);
  }
  ReadRecord(pending);
  const std::lock_guard<std::mutex> hold(pending.lock);
  ++pending.readings;
  pending.ready = true;
  pending.done.notify_all();
}

namespace {
platform::FileStamp DatabaseStamp() {
  const platform::FolderItem file = DatabaseModule::SongDatabaseFile();
  return file ? platform::StampOf(file.Path()) : platform::FileStamp();
}
}  // namespace

void CueReadAhead::ReadRecord(Pending& pending) {
  // Stamped first: a write while it is read is seen at the next look.
  pending.databaseStamp = DatabaseStamp();
  DatabaseModule::RecordReading record =
      DatabaseModule::ReadRecordOf(pending.cells.songReference, pending.cells.audioFolder);
  const std::lock_guard<std::mutex> hold(pending.lock);
  pending.reading.record = std::move(record);
}

void CueReadAhead::LookAgain(Pending& pending, const std::function<bool()>& superseded) {
  if (superseded && superseded()) return;
  // Never read (its reading was cut short), or a file of it changed since.
  const bool changed =
      !pending.ready || pending.asRead.Changed([&](const QString& path) { return OfTheReading(pending.reading, path); });
  if (changed) {
    Read(pending, superseded);
    return;
  }
  // The record alone: the file it is in was written since (by the song
  // writer, by another program), or a lock kept it from being read.
  bool busy;
  {
    const std::lock_guard<std::mutex> hold(pending.lock);
    busy = pending.reading.record.busy;
  }
  if (busy || DatabaseStamp() != pending.databaseStamp) ReadRecord(pending);
}

namespace {

bool SameEndingCells(const CueRowCells& a, const CueRowCells& b) {
  return a.lightSceneEndingReference == b.lightSceneEndingReference &&
         a.midiEventEndingReference == b.midiEventEndingReference &&
         a.hotkeyEventEndingReference == b.hotkeyEventEndingReference;
}

}  // namespace

bool CueReadAhead::SameRow(const Pending& pending, const QString& key, const CueRowCells& cells) {
  // The ending cues are no part of the song's key (the loaded song stays
  // loaded when they change), but a reading of other ones is not this row's.
  return pending.key == key && SameEndingCells(pending.cells, cells);
}

void CueReadAhead::Ask(const QString& key, const CueRowCells& cells) {
  if (pending_ && SameRow(*pending_, key, cells)) {
    // Chosen again: what was read stays, and is read again once a file of
    // it changed; a file damaged since keeps its reading.
    worker_.Post([pending = pending_, latest = latest_] {
      LookAgain(*pending, [&] { return latest->load() != pending->generation; });
    });
    return;
  }
  const std::uint64_t generation = latest_->fetch_add(1) + 1;
  auto pending = std::make_shared<Pending>(key, cells, generation);
  pending_ = pending;
  // A newer ask that comes before this one starts drops it unread (the
  // queue's key); one that comes while it reads stops it at its next file.
  worker_.Post(asks_, [pending, latest = latest_] {
    Read(*pending, [&] { return latest->load() != pending->generation; });
  });
}

void CueReadAhead::LookAgainSoon() {
  if (!pending_) return;
  worker_.Post(looks_, [pending = pending_, latest = latest_] {
    {
      const std::lock_guard<std::mutex> hold(pending->lock);
      // One still to be read is read by its own ask, which comes first.
      if (!pending->ready) return;
    }
    LookAgain(*pending, [&] { return latest->load() != pending->generation; });
  });
}

bool CueReadAhead::Ready(const QString& key) const {
  if (!pending_ || pending_->key != key) return false;
  const std::lock_guard<std::mutex> hold(pending_->lock);
  return pending_->ready;
}

void CueReadAhead::LookAndWait(const std::shared_ptr<Pending>& pending) {
  std::unique_lock<std::mutex> hold(pending->lock);
  const std::uint64_t look = ++pending->looksAsked;
  hold.unlock();
  // After the row's reading in the worker's order: the wait is for that
  // reading (when it is not done yet) and a stat of each of its files. The
  // window's thread waits rather than read them itself, which would hold
  // it up as long and put the disk on it.
  worker_.Post([pending] {
    LookAgain(*pending, {});
    const std::lock_guard<std::mutex> done(pending->lock);
    ++pending->looksDone;
    pending->done.notify_all();
  });
  hold.lock();
  pending->done.wait(hold, [&] { return pending->looksDone >= look; });
}

CueReading CueReadAhead::Take(const QString& key, const CueRowCells& cells, ReadAheadLook look) {
  if (!pending_ || !SameRow(*pending_, key, cells)) Ask(key, cells);
  const std::shared_ptr<Pending> pending = pending_;
  bool ready;
  {
    const std::lock_guard<std::mutex> hold(pending->lock);
    ready = pending->ready;
  }
  // A hand-over takes what the show's last look found; a reading still
  // under way is waited for, as nothing else could fill the lists.
  if (look == ReadAheadLook::Now || !ready) LookAndWait(pending);
  const std::lock_guard<std::mutex> hold(pending->lock);
  pending->readingTaken = pending->readings;
  // Its ending cues are sent from memory when its song stops, whatever row
  // is chosen meanwhile: a copy of them alone, so that no older reading is
  // kept alive (nor let go here, on the show's thread).
  std::erase_if(taken_, [&](const TakenEnding& t) { return SameEndingCells(t.cells, pending->cells); });
  taken_.insert(taken_.begin(), TakenEnding{pending->cells, pending->reading.ending});
  if (taken_.size() > 2) taken_.pop_back();
  return pending->reading;
}

std::optional<EndingCues> CueReadAhead::TakenEndingCues(const CueRowCells& cells) const {
  // The ending cues hang on their three files alone: the song's key may
  // have changed since its start (a volume or tuning set while it plays).
  for (const TakenEnding& t : taken_)
    if (SameEndingCells(t.cells, cells)) return t.cues;
  return std::nullopt;
}

bool CueReadAhead::ChangedSinceTaken(const QString& key) {
  // Lists not filled from a reading of this row (a file just attached to
  // it was read there and then) are what the row names.
  if (!pending_ || pending_->key != key) return false;
  const std::shared_ptr<Pending> pending = pending_;
  LookAndWait(pending);
  const std::lock_guard<std::mutex> hold(pending->lock);
  return pending->readings != pending->readingTaken;
}

void CueReadAhead::AwaitRecord(const CueRowCells& cells, const DatabaseModule::RecordReading& behind,
                               std::function<void(const DatabaseModule::RecordReading&)> deliver) {
  const QString reference = cells.songReference;
  const platform::FolderItem audioFolder = cells.audioFolder;
  // The last reading is kept while writes of the record are still with the
  // song writer: a write that keeps failing (a full disk, a lock that lets
  // readers in) would have the record read again at every try for nothing.
  // It is read again once they have gone through.
  auto kept = std::make_shared<std::optional<DatabaseModule::RecordReading>>(behind);
  worker_.PostRetrying(records_, std::chrono::milliseconds(DatabaseModule::kLockRetryMs),
                       [reference, audioFolder, kept, deliver = std::move(deliver)] {
                         if (*kept && DatabaseModule::SongWritesPendingFor((*kept)->key, &(*kept)->type))
                           return platform::WorkQueue::Outcome::TryAgain;
                         DatabaseModule::RecordReading reading = DatabaseModule::ReadRecordOf(reference, audioFolder);
                         if (DatabaseModule::RecordReadingBehind(reading)) {
                           *kept = std::move(reading);
                           return platform::WorkQueue::Outcome::TryAgain;
                         }
                         deliver(reading);
                         return platform::WorkQueue::Outcome::Done;
                       });
}

void CueReadAhead::ForgetAwaitedRecord() {
  worker_.Post(records_, [] {});
}
