#include "midievents/MIDISequenceFile.h"

#include <memory>

#include "app/AlertWindows.h"
#include "app/FileTypes.h"
#include "app/PrefsStore.h"
#include "platform/Dialogs.h"
#include "platform/FileErrors.h"
#include "platform/ListBox.h"
#include "platform/TextStreams.h"

namespace MIDISequenceFile {

QString Extension() { return QStringLiteral(".mds"); }

std::optional<std::vector<MIDISequenceRow>> Read(const platform::FolderItem& file) {
  if (file.IsNull() || file.IsFolder()) return std::nullopt;
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return std::nullopt;
  const QStringList lines = platform::SplitLines(in->ReadAll());
  std::vector<MIDISequenceRow> rows;
  rows.reserve(static_cast<size_t>(lines.size()));
  for (const QString& line : lines) rows.push_back(MIDISequenceRow::FromFileLine(line));
  return rows;
}

bool Write(const platform::FolderItem& file, const std::vector<MIDISequenceRow>& rows) {
  const std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return false;
  out->SetDelimiter(QStringLiteral("\r"));
  for (const MIDISequenceRow& row : rows) out->WriteLine(row.FileLine());
  return out->Close();
}

bool LoadCueList(platform::ListBox& cueList, const platform::FolderItem& file) {
  cueList.DeleteAllRows();
  const std::optional<std::vector<MIDISequenceRow>> rows = Read(file);
  if (!rows) return false;
  for (const MIDISequenceRow& row : *rows) cueList.AddRow(row.CueCells());
  return true;
}

}  // namespace MIDISequenceFile

namespace {

void ReportSaveFailure() {
  ShowAlert(QStringLiteral("Could not save the MIDI sequence file."),
            platform::WithReason(QStringLiteral("A disk error has occurred."), platform::LastFileError()));
}

const QString& DamagedFileText() {
  static const QString text = QStringLiteral("The file is either damaged, missing, or of the wrong format.");
  return text;
}

}  // namespace

MIDISequenceDocument::MIDISequenceDocument(platform::ListBox& timeCodeList, MIDISequenceHooks hooks)
    : list_(timeCodeList), hooks_(std::move(hooks)) {
  list_.SetColumnCount(MIDISequenceRow::FieldCount);
}

void MIDISequenceDocument::WindowModified() {
  if (hooks_.SetFileMenuStates) hooks_.SetFileMenuStates(true, std::nullopt);
  WindowNeedsSaving = true;
  if (hooks_.SetWindowModifiedMark) hooks_.SetWindowModifiedMark(true);
}

void MIDISequenceDocument::WindowSaved() {
  WindowNeedsSaving = false;
  if (hooks_.SetWindowModifiedMark) hooks_.SetWindowModifiedMark(false);
}

std::vector<MIDISequenceRow> MIDISequenceDocument::Rows() const {
  std::vector<MIDISequenceRow> rows;
  rows.reserve(static_cast<size_t>(list_.RowCount()));
  for (int r = 0; r < list_.RowCount(); ++r) rows.emplace_back(list_.RowCells(r));
  return rows;
}

bool MIDISequenceDocument::WriteTo(const platform::FolderItem& file) {
  // Written beside the old file and put in its place only when complete:
  // the old sequence is never deleted before the new one exists.
  if (file.IsNull() || !MIDISequenceFile::Write(file, Rows())) {
    ReportSaveFailure();
    return false;
  }
  if (hooks_.TidyRecentMIDI) hooks_.TidyRecentMIDI(file);
  WindowSaved();
  MIDIEventFileExists = true;
  SaveWasCancelled = false;
  return true;
}

bool MIDISequenceDocument::SaveMIDInoDialog() { return WriteTo(CurrentlyOpenedMIDI); }

bool MIDISequenceDocument::SaveMIDIwithDialog(const QString& songTitle) {
  const platform::FolderItem folder =
      PrefsStore::GetPrefFolderItem(QStringLiteral("MIDISequencesFolder"), platform::FolderItem::DefaultFolder());
  const QString suggested =
      (songTitle.isEmpty() ? QStringLiteral("Untitled") : songTitle) + MIDISequenceFile::Extension();
  const std::optional<platform::FolderItem> chosen =
      platform::Dialogs::GetSaveFile(folder.Path(), suggested, FileTypes::pMIDISequence.Name);
  // Written under its final name at once: written first and renamed
  // afterwards, it would replace a file of the longer name unasked.
  const std::optional<platform::FolderItem> target =
      chosen ? platform::Dialogs::SaveTargetWithExtension(*chosen, MIDISequenceFile::Extension()) : std::nullopt;
  if (!target) {
    SaveWasCancelled = true;
    return false;
  }
  if (!WriteTo(*target)) return false;
  CurrentlyOpenedMIDI = *target;
  return true;
}

bool MIDISequenceDocument::OpenMIDISequence(const platform::FolderItem& file) {
  // The whole file is read before anything is emptied: a file that cannot be
  // read must not leave an empty list tied to the user's file, which the
  // next Save would write over it.
  if (file.IsNull()) {
    ShowAlert(QStringLiteral("Could not open the MIDI sequence."), DamagedFileText());
    return false;
  }
  const std::optional<std::vector<MIDISequenceRow>> rows = MIDISequenceFile::Read(file);
  if (!rows) {
    ShowAlert(QStringLiteral("Could not open the MIDI sequence file ") + file.Name() + QStringLiteral("."),
              DamagedFileText());
    return false;
  }

  list_.DeleteAllRows();
  if (hooks_.DeleteAllMarkers) hooks_.DeleteAllMarkers();
  for (MIDISequenceRow row : *rows) {
    const qint32 marker = hooks_.CreateNewEventForChaseRecording
                              ? hooks_.CreateNewEventForChaseRecording(row.Seconds(), row.Color())
                              : static_cast<qint32>(list_.RowCount());
    row.SetField(MIDISequenceRow::MarkerIdField, QString::number(marker));
    list_.AddRow(row.Fields());
  }
  if (hooks_.RefreshMarkers) hooks_.RefreshMarkers();

  if (hooks_.TidyRecentMIDI) hooks_.TidyRecentMIDI(file);
  CurrentlyOpenedMIDI = file;
  MIDIEventFileExists = true;
  if (hooks_.SetFileMenuStates) hooks_.SetFileMenuStates(false, true);
  return true;
}
