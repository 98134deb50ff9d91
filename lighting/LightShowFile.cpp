#include "lighting/LightShowFile.h"

#include <memory>

#include "lighting/LightFileProbes.h"
#include "platform/FileErrors.h"
#include "platform/TextStreams.h"

namespace LightShowFile {

std::optional<std::vector<LightEventRow>> Read(const platform::FolderItem& file,
                                               const std::bitset<LightEventRow::Channels>& disabledChannels) {
  if (file.IsNull()) return std::nullopt;
  const int version = GlobalMethods::GetVersionOfLightshowFile(file);
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return std::nullopt;
  QStringList lines = platform::SplitLines(in->ReadAll());
  // Files before version 3 have no header: their first line is an event.
  if (version >= 3 && !lines.isEmpty()) lines.removeFirst();
  std::vector<LightEventRow> rows;
  rows.reserve(static_cast<size_t>(lines.size()));
  for (const QString& line : lines) rows.push_back(LightEventRow::FromFileLine(line, version, disabledChannels));
  return rows;
}

bool Write(const platform::FolderItem& file, const QStringList& lightEvents) {
  const std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return false;
  out->SetDelimiter(QStringLiteral("\r"));
  out->WriteLine(QStringLiteral("Version=%1").arg(LightEventRow::CurrentVersion));
  for (QString row : lightEvents) out->WriteLine(row.replace(QLatin1Char(','), QLatin1Char('\t')));
  return out->Close();
}

}  // namespace LightShowFile

void LightShowDocument::WindowModified() {
  if (hooks_.SetFileMenuStates) hooks_.SetFileMenuStates(true, std::nullopt);
  WindowNeedsSaving = true;
  if (hooks_.SetWindowModifiedMark) hooks_.SetWindowModifiedMark(true);
}

void LightShowDocument::WindowSaved() {
  WindowNeedsSaving = false;
  if (hooks_.SetWindowModifiedMark) hooks_.SetWindowModifiedMark(false);
}

platform::SaveOutcome LightShowDocument::WriteTo(const platform::FolderItem& file) {
  const platform::SaveOutcome outcome = platform::SaveOutcome::Of(LightShowFile::Write(file, LightEvents));
  if (!outcome.IsWritten()) return outcome;
  if (hooks_.TidyRecentLightshow) hooks_.TidyRecentLightshow(file);
  WindowSaved();
  LightShowFileExists = true;
  SaveWasCancelled = false;
  return outcome;
}

platform::SaveOutcome LightShowDocument::SaveToOwnFile() { return WriteTo(CurrentlyOpenedLS); }

platform::SaveOutcome LightShowDocument::SaveToFile(const platform::FolderItem& file) {
  const platform::SaveOutcome outcome = WriteTo(file);
  if (outcome.IsWritten()) CurrentlyOpenedLS = file;
  return outcome;
}

void LightShowDocument::SaveAsFinished() {
  if (hooks_.SetFileMenuStates) hooks_.SetFileMenuStates(false, std::nullopt);
}

bool LightShowDocument::LoadLightShow(const platform::FolderItem& file,
                                      const std::bitset<LightEventRow::Channels>& disabledChannels) {
  // The whole file is read before anything is emptied: a file that cannot be
  // read must not leave an empty editor tied to the user's file, which the
  // next Save would overwrite.
  std::optional<std::vector<LightEventRow>> rows = LightShowFile::Read(file, disabledChannels);
  if (!rows) return false;

  if (hooks_.DeleteAllMarkers) hooks_.DeleteAllMarkers();
  LightEvents.clear();
  LightEventTimes.clear();
  LightEvents.reserve(static_cast<qsizetype>(rows->size()));
  LightEventTimes.reserve(rows->size());
  for (LightEventRow& row : *rows) {
    const double seconds = row.Seconds();
    const qint32 marker = hooks_.CreateNewEventForChaseRecording
                              ? hooks_.CreateNewEventForChaseRecording(seconds, row.Color())
                              : static_cast<qint32>(LightEvents.size());
    row.Append(QString::number(marker));
    LightEvents.append(row.MemoryText());
    LightEventTimes.push_back(seconds);
  }

  if (hooks_.TidyRecentLightshow) hooks_.TidyRecentLightshow(file);
  CurrentlyOpenedLS = file;
  LightShowFileExists = true;
  if (hooks_.SetFileMenuStates) hooks_.SetFileMenuStates(false, true);
  return true;
}

void LightShowDocument::NewLightShow() {
  if (hooks_.DeleteAllMarkers) hooks_.DeleteAllMarkers();
  LightEvents.clear();
  LightEventTimes.clear();
  LightShowFileExists = false;
}
