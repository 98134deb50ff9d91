// A song's light show, MIDI event sequence and hotkey sequence in the main
// window's cue lists: read ahead by a worker when the row is chosen, their
// rows typed there, and handed to the lists as they are when the song starts.
#include <QMetaObject>
#include <QPointer>

#include "app/AudioFolder.h"
#include "app/ui/AlertWindows.h"
#include "engine/ShowCueList.h"
#include "lyrics/LyricFile.h"
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "playlist/ui/MainWindowFileRepair.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

const QString kDamaged = CueFileNoticeReason(false);

// What tells the three kinds apart.
struct CueListKind {
  CueFileKind kind;
  int column;
  const QString& kindTag;
  const char* words;  // in the failure's first line
  CueFileRows CueReading::* rows;
};

const CueListKind kKinds[] = {
    {CueFileKind::LightShow, PlaylistRow::LightshowFilename, FileKindTag::Light, "lightshow", &CueReading::lightShow},
    {CueFileKind::MIDIEvents, PlaylistRow::MIDIEventsFilename, FileKindTag::MIDI, "MIDI event", &CueReading::midiEvents},
    {CueFileKind::Hotkeys, PlaylistRow::HotkeyEventsFilename, FileKindTag::HKey, "hotkey event", &CueReading::hotkeys},
};

const CueListKind& KindOf(CueFileKind kind) {
  for (const CueListKind& k : kKinds)
    if (k.kind == kind) return k;
  return kKinds[0];
}

// The failure alert's first line for the kind of the song titled `title`.
QString FailureFor(const QString& title, const char* words) {
  return QStringLiteral("Could not open the ") + QLatin1String(words) + QStringLiteral(" file for ") + title +
         QStringLiteral(".");
}

}  // namespace

CueRowCells RunWindowShowEngine::CueCellsOf(int row) const {
  CueRowCells cells;
  cells.title = Playlist->Cell(row, PlaylistRow::Song);
  cells.lightShowReference = Playlist->Cell(row, PlaylistRow::LightshowFilename);
  cells.midiEventsReference = Playlist->Cell(row, PlaylistRow::MIDIEventsFilename);
  cells.hotkeysReference = Playlist->Cell(row, PlaylistRow::HotkeyEventsFilename);
  cells.lightSceneEndingReference = Playlist->Cell(row, PlaylistRow::LightSceneEnding);
  cells.midiEventEndingReference = Playlist->Cell(row, PlaylistRow::MIDIEventEnding);
  cells.hotkeyEventEndingReference = Playlist->Cell(row, PlaylistRow::HotkeyEventEnding);
  cells.songReference = Playlist->Cell(row, PlaylistRow::SongFilename);
  cells.fileKind = Playlist->Cell(row, PlaylistRow::FileTypeString);
  cells.lyricSource = Playlist->Cell(row, PlaylistRow::TrackforLyricText);
  cells.lyricsFolderSetting = LyricFile::LyricsFolderSetting();
  cells.audioFolder = GlobalMethods::TheAudioFolder;
  return cells;
}

namespace {

// The key of a row's reading: its song and settings, and its title, which
// names its lyric files.
QString ReadingKey(const RunWindowShowEngine& w, int row) {
  return w.SongKeyOf(row) + QChar(0) + w.Playlist->Cell(row, PlaylistRow::Song);
}

}  // namespace

void RunWindowShowEngine::AskCuesOf(int row) {
  if (row < 0 || row >= Playlist->ListCount()) return;
  CueFilesAhead.Ask(ReadingKey(*this, row), CueCellsOf(row));
}

CueReading RunWindowShowEngine::TakeCuesOf(int row) {
  if (row < 0 || row >= Playlist->ListCount()) return {};
  return CueFilesAhead.Take(ReadingKey(*this, row), CueCellsOf(row));
}

void RunWindowShowEngine::TakeSongRecord(int row, const DatabaseModule::RecordReading& record) {
  const quint64 taken = ++SongRecordsTaken;
  DatabaseModule::AdoptRecordReading(record);
  if (row < 0 || row >= Playlist->ListCount() || !DatabaseModule::RecordReadingBehind(record)) {
    CueFilesAhead.ForgetAwaitedRecord();
    return;
  }
  // Read once the lock is gone or the song writer has written it; put in on
  // this thread, unless another song has started since.
  QPointer<RunWindowShowEngine> self(this);
  CueFilesAhead.AwaitRecord(CueCellsOf(row), [self, taken](const DatabaseModule::RecordReading& reading) {
    QMetaObject::invokeMethod(
        self.data(),
        [self, taken, reading] {
          if (self && self->SongRecordsTaken == taken) DatabaseModule::AdoptRecordReading(reading);
        },
        Qt::QueuedConnection);
  });
}

std::optional<EndingCues> RunWindowShowEngine::TakenEndingCuesOf(int row) const {
  if (row < 0 || row >= Playlist->ListCount()) return std::nullopt;
  return CueFilesAhead.TakenEndingCues(CueCellsOf(row));
}

bool RunWindowShowEngine::LoadedCuesChanged(int row) {
  if (row < 0 || row >= Playlist->ListCount()) return false;
  return CueFilesAhead.ChangedSinceTaken(ReadingKey(*this, row));
}

void RunWindowShowEngine::RepairMissingCueFiles(CueReading& cues) {
  if (ShowIsRunning) return;  // the show does not wait for a question
  const int row = Playlist->ListIndex();
  const QString title = Playlist->Cell(row, PlaylistRow::Song);
  for (const CueListKind& kind : kKinds) {
    CueFileRows& rows = cues.*kind.rows;
    if (rows.outcome != CueFileOutcome::Missing) continue;
    // As stored it is gone: one found under the song's title, else one the
    // user picks; a replacement is written into the row.
    platform::FolderItem file = SubstituteFile(title, kind.kindTag, MainWindowFileRepairContext());
    if (file) Playlist->SetCell(row, kind.column, MakeSavedFileReference(file));
    if (!file) {
      file = GetManualReplacementFile(kind.kindTag, title, MainWindowFileRepairContext());
      if (file) Playlist->SetCell(row, kind.column, MakeSavedFileReference(file));
    }
    if (!file) {
      ShowAlertAndWait(FailureFor(title, kind.words), kDamaged);
      rows = {};  // told: no cues, and nothing more to tell
      continue;
    }
    rows = ReadCueFile(kind.kind, file);
  }
}

namespace {

ShowCueList* ListOf(RunWindowShowEngine& w, CueFileKind kind) {
  switch (kind) {
    case CueFileKind::LightShow:
      return w.LightShowSequence;
    case CueFileKind::MIDIEvents:
      return w.MIDIEventSequence;
    case CueFileKind::Hotkeys:
      break;
  }
  return w.HotkeySequence;
}

// The rows as they were read: the show fires them as they are.
void AssignRows(RunWindowShowEngine& w, CueFileKind kind, const CueFileRows& rows) {
  switch (kind) {
    case CueFileKind::LightShow:
      w.LightShowSequence->Assign(rows.lights);
      return;
    case CueFileKind::MIDIEvents:
      w.MIDIEventSequence->Assign(rows.midiEvents);
      return;
    case CueFileKind::Hotkeys:
      w.HotkeySequence->Assign(rows.hotkeys);
      return;
  }
}

void FillCueList(RunWindowShowEngine& w, const CueListKind& kind, const CueFileRows& rows) {
  ListOf(w, kind.kind)->DeleteAllRows();
  const QString failure = FailureFor(w.Playlist->Cell(w.Playlist->ListIndex(), PlaylistRow::Song), kind.words);
  switch (rows.outcome) {
    case CueFileOutcome::NoFile:
      break;
    case CueFileOutcome::Read:
      AssignRows(w, kind.kind, rows);
      // Damaged since it was read: its earlier reading plays, and is told.
      if (rows.fromEarlierReading) ShowStageNotice(NoticeCause::CueFile, failure, CueFileNoticeReason(true));
      break;
    case CueFileOutcome::NotOfItsKind:
      // Told without waiting, once for the file: it gives no cues, and the
      // song loading (a show may be running) goes on; at a song's start on
      // the stage notice.
      if (w.ShowIsRunning)
        ShowStageNotice(NoticeCause::CueFile, failure, kDamaged);
      else
        ShowAlert(failure, kDamaged);
      break;
    case CueFileOutcome::Missing:
    case CueFileOutcome::Unreadable:
      // During a show the stage notice tells it: the show goes on.
      if (w.ShowIsRunning)
        ShowStageNotice(NoticeCause::CueFile, failure, kDamaged);
      else
        ShowAlertAndWait(failure, kDamaged);
      break;
  }
}

void FillOne(RunWindowShowEngine& w, CueFileKind kind) {
  const int row = w.Playlist->ListIndex();
  CueReading cues;
  // A show's thread takes what was read ahead; otherwise the file is read
  // now, as it is on the disk (it may have been changed by another program).
  if (w.ShowIsRunning)
    cues = w.TakeCuesOf(row);
  else
    cues.*KindOf(kind).rows = ReadReferencedCueFile(kind, w.Playlist->Cell(row, KindOf(kind).column));
  // Only this kind is filled, repaired and told.
  for (const CueListKind& other : kKinds)
    if (other.kind != kind) cues.*other.rows = {};
  w.RepairMissingCueFiles(cues);
  FillCueList(w, KindOf(kind), cues.*KindOf(kind).rows);
}

}  // namespace

void RunWindowShowEngine::FillCueLists(const CueReading& cues) {
  for (const CueListKind& kind : kKinds) FillCueList(*this, kind, cues.*kind.rows);
}

void RunWindowShowEngine::FillLightshowSequence() { FillOne(*this, CueFileKind::LightShow); }
void RunWindowShowEngine::FillMIDIEventSequence() { FillOne(*this, CueFileKind::MIDIEvents); }
void RunWindowShowEngine::FillHotkeySequence() { FillOne(*this, CueFileKind::Hotkeys); }
