// A song's light show, MIDI event sequence and hotkey sequence in the main
// window's cue lists: read ahead by a worker when the row is chosen, their
// rows typed there, and handed to the lists as they are when the song starts.
#include "app/AudioFolder.h"
#include "app/ui/AlertWindows.h"
#include "engine/ShowCueFiles.h"
#include "engine/ShowCueList.h"
#include "lyrics/LyricFile.h"
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "playlist/ui/MainWindowFileRepair.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

const QString kDamaged = CueFileNoticeReason(false);

// The word the file repair looks for a file of the kind by.
const QString& KindTagOf(CueFileKind kind) {
  switch (kind) {
    case CueFileKind::LightShow:
      break;
    case CueFileKind::MIDIEvents:
      return FileKindTag::MIDI;
    case CueFileKind::Hotkeys:
      return FileKindTag::HKey;
  }
  return FileKindTag::Light;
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
    return SubstituteFile(title_, KindTagOf(kind), MainWindowFileRepairContext());
  }
  platform::FolderItem PickedByUser(CueFileKind kind) override {
    return GetManualReplacementFile(KindTagOf(kind), title_, MainWindowFileRepairContext());
  }
  void NameInRow(CueFileKind kind, const platform::FolderItem& file) override {
    w_.Playlist->SetCell(row_, CueListFilling::ColumnOf(kind), MakeSavedFileReference(file));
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

void RunWindowShowEngine::FillCueLists(const CueReading& cues) { LoadedCueLists.FillCueLists(cues); }
void RunWindowShowEngine::FillLightshowSequence() { LoadedCueLists.FillOne(CueFileKind::LightShow); }
void RunWindowShowEngine::FillMIDIEventSequence() { LoadedCueLists.FillOne(CueFileKind::MIDIEvents); }
void RunWindowShowEngine::FillHotkeySequence() { LoadedCueLists.FillOne(CueFileKind::Hotkeys); }

CueListFilling::Lists CueListFillingWiring::CueLists() const {
  return {w.LightShowSequence, w.MIDIEventSequence, w.HotkeySequence};
}

int CueListFillingWiring::SelectedRow() const { return w.Playlist->ListIndex(); }
QString CueListFillingWiring::Cell(int row, int column) const { return w.Playlist->Cell(row, column); }
void CueListFillingWiring::RepairMissing(CueReading& cues) { w.RepairMissingCueFiles(cues); }

void CueListFillingWiring::Tell(CueListFill::Tell how, const QString& failure, const QString& reason) {
  switch (how) {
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
