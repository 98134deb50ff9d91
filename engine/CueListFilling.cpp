#include "engine/CueListFilling.h"

#include "engine/LoadedSong.h"
#include "engine/ShowEngine.h"
#include "engine/ShowRowCells.h"
#include "lighting/LightShowFile.h"
#include "platform/TextFileChecks.h"
#include "playlist/PlaylistRow.h"

namespace {

// What tells the three kinds apart.
struct FilledKind {
  CueFileKind kind;
  int column;
  CueFileRows CueReading::* rows;
};

const FilledKind kFilledKinds[] = {
    {CueFileKind::LightShow, PlaylistRow::LightshowFilename, &CueReading::lightShow},
    {CueFileKind::MIDIEvents, PlaylistRow::MIDIEventsFilename, &CueReading::midiEvents},
    {CueFileKind::Hotkeys, PlaylistRow::HotkeyEventsFilename, &CueReading::hotkeys},
};

const FilledKind& FilledKindOf(CueFileKind kind) {
  for (const FilledKind& k : kFilledKinds)
    if (k.kind == kind) return k;
  return kFilledKinds[0];
}

}  // namespace

int CueListFilling::ColumnOf(CueFileKind kind) { return FilledKindOf(kind).column; }

std::optional<CueFileKind> CueListFilling::KindOfColumn(int column) {
  for (const FilledKind& k : kFilledKinds)
    if (k.column == column) return k.kind;
  return std::nullopt;
}

ShowCueList* CueListFilling::ListOf(CueFileKind kind) const {
  const Lists lists = host_.CueLists();
  switch (kind) {
    case CueFileKind::LightShow:
      return lists.lights;
    case CueFileKind::MIDIEvents:
      return lists.midi;
    case CueFileKind::Hotkeys:
      break;
  }
  return lists.hotkeys;
}

void CueListFilling::Fill(CueFileKind kind, const CueFileRows& rows) {
  const Lists lists = host_.CueLists();
  if (ShowCueList* list = ListOf(kind)) list->DeleteAllRows();
  const CueListFill fill = FillOf(rows, show_.Running());
  // The rows as they were read: the show fires them as they are.
  if (fill.assign) {
    if (kind == CueFileKind::LightShow && lists.lights) lists.lights->Assign(rows.lights);
    if (kind == CueFileKind::MIDIEvents && lists.midi) lists.midi->Assign(rows.midiEvents);
    if (kind == CueFileKind::Hotkeys && lists.hotkeys) lists.hotkeys->Assign(rows.hotkeys);
  }
  if (fill.tell == CueListFill::Tell::Nothing) return;
  const QString failure =
      fill.linesLeftOut ? LightShowFile::LinesLeftOutMessage(rows.file.Name())
                        : CueFileFailure(host_.Cell(host_.SelectedRow(), PlaylistRow::Song), kind);
  const QString reason =
      fill.linesLeftOut ? platform::LinesLeftOutText(rows.linesLeftOut) : CueFileNoticeReason(fill.earlierReadingPlays);
  host_.Tell(fill.tell, failure, reason);
}

void CueListFilling::FillCueLists(const CueReading& cues) {
  for (const FilledKind& k : kFilledKinds) Fill(k.kind, cues.*k.rows);
}

void CueListFilling::FillOne(CueFileKind kind) {
  const int row = host_.SelectedRow();
  CueReading cues;
  // A show's thread takes what was read ahead; otherwise the file is read
  // now, as it is on the disk (it may have been changed by another program).
  if (show_.Running())
    cues = cues_.TakeCuesOf(row, show_.StartLook());
  else
    cues.*FilledKindOf(kind).rows = ReadReferencedCueFile(kind, host_.Cell(row, FilledKindOf(kind).column));
  // Only this kind is filled, repaired and told.
  for (const FilledKind& other : kFilledKinds)
    if (other.kind != kind) cues.*other.rows = {};
  host_.RepairMissing(cues);
  Fill(kind, cues.*FilledKindOf(kind).rows);
}

void CueListFilling::EmptyLoadedCueSequence(int column) {
  const std::optional<CueFileKind> kind = KindOfColumn(column);
  if (!kind) return;
  // No cues of it fire, and the menus offer to add one.
  host_.OfferCueMenus(*kind, false);
  if (ShowCueList* list = ListOf(*kind)) list->DeleteAllRows();
}

void CueListFilling::KeepRowChange(int row) {
  if (host_.LibraryView() < 4)
    host_.SaveRowToDatabase(row);
  else
    host_.MarkPlaylistToBeSaved();
}

void CueListFilling::LoadedSongRowEdited(int row) { loaded_.key = rows_.SongKeyOf(row); }
