#include "engine/ShowCueFiles.h"

#include "engine/LightSender.h"
#include "platform/Mailbox.h"

CueAttach AttachOf(AttachReading reading, bool rowIsLoadedSong) {
  CueAttach attach;
  switch (reading) {
    case AttachReading::Read:
      attach.assignsRows = rowIsLoadedSong;
      if (rowIsLoadedSong) attach.menusAttached = true;
      attach.keepsRowChange = true;
      break;
    case AttachReading::CannotOpen:
      attach.emptiesList = rowIsLoadedSong;
      attach.tellsUnreadable = true;
      break;
    case AttachReading::Failed:
      attach.keepsReference = false;
      attach.emptiesList = rowIsLoadedSong;
      if (rowIsLoadedSong) attach.menusAttached = false;
      attach.tellsUnreadable = true;
      break;
  }
  return attach;
}

void RepairGoneCueFiles(CueReading& cues, bool showRunning, CueFileRepairHost& host) {
  if (showRunning) return;
  const std::pair<CueFileKind, CueFileRows CueReading::*> kinds[] = {
      {CueFileKind::LightShow, &CueReading::lightShow},
      {CueFileKind::MIDIEvents, &CueReading::midiEvents},
      {CueFileKind::Hotkeys, &CueReading::hotkeys},
  };
  for (const auto& [kind, member] : kinds) {
    CueFileRows& rows = cues.*member;
    if (rows.outcome != CueFileOutcome::Missing) continue;
    platform::FolderItem file = host.FoundUnderTitle(kind);
    if (!file) file = host.PickedByUser(kind);
    if (!file) {
      host.TellNoneFound(kind);
      rows = {};  // told: no cues, and nothing more to tell
      continue;
    }
    host.NameInRow(kind, file);
    rows = ReadCueFile(kind, file);
  }
}

CueListFill FillOf(const CueFileRows& rows, bool showRunning) {
  CueListFill fill;
  switch (rows.outcome) {
    case CueFileOutcome::NoFile:
      break;
    case CueFileOutcome::Read:
      fill.assign = true;
      // Damaged since it was read: its earlier reading plays, and is told.
      if (rows.fromEarlierReading) {
        fill.tell = CueListFill::Tell::StageNotice;
        fill.earlierReadingPlays = true;
      } else if (!rows.linesLeftOut.empty()) {
        // What could be read plays; which lines could not is told without a
        // wait, on the stage notice during a show.
        fill.tell = showRunning ? CueListFill::Tell::StageNotice : CueListFill::Tell::Alert;
        fill.linesLeftOut = true;
      }
      break;
    case CueFileOutcome::NotOfItsKind:
      // Told without waiting, once for the file: it gives no cues, and the
      // song loading (a show may be running) goes on; at a song's start on
      // the stage notice.
      fill.tell = showRunning ? CueListFill::Tell::StageNotice : CueListFill::Tell::Alert;
      break;
    case CueFileOutcome::Missing:
    case CueFileOutcome::Unreadable:
      // During a show the stage notice tells it: the show goes on.
      fill.tell = showRunning ? CueListFill::Tell::StageNotice : CueListFill::Tell::AlertAndWait;
      break;
  }
  return fill;
}

QString CueFileFailure(const QString& title, CueFileKind kind) {
  const char* words = "lightshow";
  if (kind == CueFileKind::MIDIEvents) words = "MIDI event";
  if (kind == CueFileKind::Hotkeys) words = "hotkey event";
  return QStringLiteral("Could not open the ") + QLatin1String(words) + QStringLiteral(" file for ") + title +
         QStringLiteral(".");
}

ShowCueFiles::ShowCueFiles(QObject* home) : mailbox_(platform::Mailbox::For(home)) {}

ShowCueFiles::~ShowCueFiles() {
  // A record the worker delivers from now on is dropped.
  mailbox_->Close();
}

bool ShowCueFiles::InRange(int row) const { return row >= 0 && rows_.count && row < rows_.count(); }

void ShowCueFiles::AskCuesOf(int row) {
  if (InRange(row)) Ahead.Ask(rows_.keyOf(row), rows_.cellsOf(row));
}

CueReading ShowCueFiles::TakeCuesOf(int row, ReadAheadLook look) {
  if (!InRange(row)) return {};
  return Ahead.Take(rows_.keyOf(row), rows_.cellsOf(row), look);
}

bool ShowCueFiles::LoadedCuesChanged(int row) { return InRange(row) && Ahead.ChangedSinceTaken(rows_.keyOf(row)); }

std::optional<EndingCues> ShowCueFiles::TakenEndingCuesOf(int row) const {
  if (!InRange(row)) return std::nullopt;
  return Ahead.TakenEndingCues(rows_.cellsOf(row));
}

void ShowCueFiles::SendEndingCuesOf(int row, bool showRunning, LightSender& lights) {
  if (row < 0) return;
  std::optional<EndingCues> ending = TakenEndingCuesOf(row);
  if (!ending && !showRunning && InRange(row)) ending = ReadEndingCues(rows_.cellsOf(row));
  if (!ending) ending.emplace();
  lights.SendScene(ending->scene);
  if (ending->midiEventLines) CueSenders::SendMIDI(CueSenders::MIDISendsOf(*ending->midiEventLines));
  CueSenders::SendHotkeyCue(ending->hotkey);
}

bool ShowCueFiles::TakeSongRecord(int row, const DatabaseModule::RecordReading& record) {
  const quint64 taken = ++recordsTaken_;
  DatabaseModule::AdoptRecordReading(record);
  if (!InRange(row) || !DatabaseModule::RecordReadingBehind(record)) {
    Ahead.ForgetAwaitedRecord();
    return false;
  }
  // Read once the lock is gone or the song writer has written it; put in on
  // the home thread, unless another song has started since.
  std::shared_ptr<platform::Mailbox> mailbox = mailbox_;
  Ahead.AwaitRecord(rows_.cellsOf(row), record, [this, mailbox, taken](const DatabaseModule::RecordReading& reading) {
    mailbox->Post([this, taken, reading] {
      if (recordsTaken_ == taken) DatabaseModule::AdoptRecordReading(reading);
    });
  });
  return true;
}
