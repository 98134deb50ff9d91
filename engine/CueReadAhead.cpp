#include "engine/CueReadAhead.h"

#include "hotkeys/HotkeySequenceFile.h"
#include "hotkeys/HotkeySequenceRow.h"
#include "lighting/LightShowFile.h"
#include "lyrics/LyricFile.h"
#include "midievents/MIDISequenceFile.h"
#include "platform/FileWrites.h"
#include "playlist/SavedFileReference.h"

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

CueFileRows ReadReferencedCueFile(CueFileKind kind, const QString& reference) {
  CueFileRows result;
  if (reference.isEmpty()) return result;
  // As the song's loading resolves it: the reference alone, no path step.
  const platform::FolderItem file = ResolveSavedFileReference(reference, false);
  if (!file) {
    result.outcome = CueFileOutcome::Missing;
    return result;
  }
  return ReadCueFile(kind, file);
}

CueFileRows ReadCueFile(CueFileKind kind, const platform::FolderItem& file) {
  CueFileRows result;
  result.file = file;
  platform::FileReading outcome = platform::FileReading::CannotOpen;
  switch (kind) {
    case CueFileKind::LightShow: {
      const LightShowFile::Reading reading = LightShowFile::Load(file, {});
      outcome = reading.outcome;
      if (outcome == platform::FileReading::Read)
        for (const LightEventRow& row : reading.rows)
          result.lights.push_back(LightCueRowOf(row.CueCells(reading.version)));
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

CueReading ReadCues(const QString& key, const CueRowCells& cells) {
  CueReading reading;
  reading.key = key;
  reading.title = cells.title;
  reading.lightShow = ReadReferencedCueFile(CueFileKind::LightShow, cells.lightShowReference);
  reading.midiEvents = ReadReferencedCueFile(CueFileKind::MIDIEvents, cells.midiEventsReference);
  reading.hotkeys = ReadReferencedCueFile(CueFileKind::Hotkeys, cells.hotkeysReference);
  if (cells.fileKind.compare(QLatin1String("MIDI"), Qt::CaseInsensitive) == 0)
    reading.songFileName = ResolveSavedFileReference(cells.songReference, false).Name();
  reading.fromLyricFile = LyricLoading::ChooseSource(cells.lyricSource, cells.fileKind, reading.songFileName) ==
                          LyricLoading::Source::LyricFile;
  if (reading.fromLyricFile) {
    reading.lyricsFolder = LyricFile::LyricsFolderOf(cells.lyricsFolderSetting);
    reading.lyrics = LyricLoading::ReadSongLyrics(cells.title, true, reading.lyricsFolder);
  }
  return reading;
}

CueReadAhead::~CueReadAhead() = default;

namespace {

// Whether the program wrote one of the files the reading came from (or,
// for the lyrics, one of the title's in the lyric folder) since `mark`.
bool WrittenSince(const CueReading& reading, std::uint64_t mark) {
  return platform::WrittenSince(mark, [&](const QString& path) {
    const platform::FolderItem written(path);
    for (const CueFileRows* cue : {&reading.lightShow, &reading.midiEvents, &reading.hotkeys})
      if (cue->file && cue->file.Path() == written.Path()) return true;
    if (!reading.fromLyricFile || !reading.lyricsFolder) return false;
    if (written.Parent().Path() != reading.lyricsFolder.Path()) return false;
    // By the name alone: this runs on the show's thread, which asks the disk nothing.
    const QString name = written.Name();
    for (LyricFile::Kind kind : {LyricFile::Kind::Version4, LyricFile::Kind::Older}) {
      const QString extension = LyricFile::Extension(kind);
      if (name.endsWith(extension, Qt::CaseInsensitive) &&
          QStringView(name).left(name.size() - extension.size()).compare(reading.title, Qt::CaseInsensitive) == 0)
        return true;
    }
    return false;
  });
}

}  // namespace

void CueReadAhead::Ask(const QString& key, const CueRowCells& cells) {
  auto pending = std::make_shared<Pending>(key);
  // Taken before the files are read: a save while they are read counts.
  pending->mark = platform::FileWriteMark();
  pending_ = pending;
  worker_.Post([pending, cells] {
    CueReading reading = ReadCues(pending->key, cells);
    const std::lock_guard<std::mutex> hold(pending->lock);
    pending->reading = std::move(reading);
    pending->ready = true;
    pending->done.notify_all();
  });
}

bool CueReadAhead::Ready(const QString& key) const {
  if (!pending_ || pending_->key != key) return false;
  const std::lock_guard<std::mutex> hold(pending_->lock);
  return pending_->ready;
}

CueReading CueReadAhead::WaitFor(Pending& pending) {
  std::unique_lock<std::mutex> hold(pending.lock);
  // The wait is only for a reading not done yet (a row chosen a moment
  // ago, or one never asked for): its files are read on the worker either
  // way, so the window's thread waits for them rather than read them
  // itself, which would hold it up as long and put the disk on it.
  pending.done.wait(hold, [&] { return pending.ready; });
  return pending.reading;
}

CueReading CueReadAhead::Take(const QString& key, const CueRowCells& cells) {
  if (!pending_ || pending_->key != key) Ask(key, cells);
  CueReading reading = WaitFor(*pending_);
  if (!WrittenSince(reading, pending_->mark)) return reading;
  // Saved since it was read (an editor's save): read again.
  Ask(key, cells);
  return WaitFor(*pending_);
}
