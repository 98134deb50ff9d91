// A song's light show, MIDI event sequence and hotkey sequence in the main
// window's cue lists: read ahead by a worker when the row is chosen, their
// rows typed there, and handed to the lists as they are when the song starts.
#include "app/AudioFolder.h"
#include "app/ui/AlertWindows.h"
#include "engine/ShowCueFiles.h"
#include "engine/ShowCueList.h"
#include "lighting/LightShowFile.h"
#include "lyrics/LyricFile.h"
#include "platform/TextFileChecks.h"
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
  CueFileRows CueReading::* rows;
};

const CueListKind kKinds[] = {
    {CueFileKind::LightShow, PlaylistRow::LightshowFilename, FileKindTag::Light, &CueReading::lightShow},
    {CueFileKind::MIDIEvents, PlaylistRow::MIDIEventsFilename, FileKindTag::MIDI, &CueReading::midiEvents},
    {CueFileKind::Hotkeys, PlaylistRow::HotkeyEventsFilename, FileKindTag::HKey, &CueReading::hotkeys},
};

const CueListKind& KindOf(CueFileKind kind) {
  for (const CueListKind& k : kKinds)
    if (k.kind == kind) return k;
  return kKinds[0];
}

}  // namespace

namespace {

// The window's file repair: the look under the song's title, the question,
// the row's cell and the alert that waits.
class CueFileRepairWiring final : public CueFileRepairHost {
 public:
  explicit CueFileRepairWiring(RunWindowShowEngine& w)
      : w_(w), row_(w.Playlist->ListIndex()), title_(w.Playlist->Cell(row_, PlaylistRow::Song)) {}
  platform::FolderItem FoundUnderTitle(CueFileKind kind) override {
    return SubstituteFile(title_, KindOf(kind).kindTag, MainWindowFileRepairContext());
  }
  platform::FolderItem PickedByUser(CueFileKind kind) override {
    return GetManualReplacementFile(KindOf(kind).kindTag, title_, MainWindowFileRepairContext());
  }
  void NameInRow(CueFileKind kind, const platform::FolderItem& file) override {
    w_.Playlist->SetCell(row_, KindOf(kind).column, MakeSavedFileReference(file));
  }
  void TellNoneFound(CueFileKind kind) override { ShowAlertAndWait(CueFileFailure(title_, kind), kDamaged); }

 private:
  RunWindowShowEngine& w_;
  const int row_;
  const QString title_;
};

}  // namespace

void RunWindowShowEngine::RepairMissingCueFiles(CueReading& cues) {
  CueFileRepairWiring wiring(*this);
  RepairGoneCueFiles(cues, ShowIsRunning, wiring);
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
  const CueListFill fill = FillOf(rows, w.ShowIsRunning);
  if (fill.assign) AssignRows(w, kind.kind, rows);
  if (fill.tell == CueListFill::Tell::Nothing) return;
  const QString failure =
      fill.linesLeftOut ? LightShowFile::LinesLeftOutMessage(rows.file.Name())
                        : CueFileFailure(w.Playlist->Cell(w.Playlist->ListIndex(), PlaylistRow::Song), kind.kind);
  const QString reason =
      fill.linesLeftOut ? platform::LinesLeftOutText(rows.linesLeftOut) : CueFileNoticeReason(fill.earlierReadingPlays);
  switch (fill.tell) {
    case CueListFill::Tell::Nothing:
      break;
    case CueListFill::Tell::StageNotice:
      ShowStageNotice(NoticeCause::CueFile, failure, reason);
      break;
    case CueListFill::Tell::Alert:
      ShowAlert(failure, reason);
      break;
    case CueListFill::Tell::AlertAndWait:
      ShowAlertAndWait(failure, reason);
      break;
  }
}

void FillOne(RunWindowShowEngine& w, CueFileKind kind) {
  const int row = w.Playlist->ListIndex();
  CueReading cues;
  // A show's thread takes what was read ahead; otherwise the file is read
  // now, as it is on the disk (it may have been changed by another program).
  if (w.ShowIsRunning)
    cues = w.Cues.TakeCuesOf(row, w.Show.StartLook());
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
