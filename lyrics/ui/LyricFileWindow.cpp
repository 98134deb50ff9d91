#include "lyrics/ui/LyricFileWindow.h"

#include "app/ui/SaveFlow.h"

namespace LyricFileWindow {

bool ReportSave(const platform::SaveOutcome& outcome) {
  return SaveFlow::ReportOutcome(
      outcome, {QStringLiteral("Could not save the lyric file."), QStringLiteral("A disk error has occurred.")});
}

void ReportUnreadable(const platform::FolderItem& file) {
  SaveFlow::ReportDamagedFile(QStringLiteral("Could not open the lyrics file ") + file.Name() + QStringLiteral("."));
}

void ReportUnreadableForTitle(const QString& title) {
  SaveFlow::ReportDamagedFile(QStringLiteral("Could not open the lyrics file for ") + title + QStringLiteral("."));
}

namespace {

std::vector<LyricRow> Reported(const LyricEditorFile& file, std::vector<LyricRow> rows) {
  if (!file.UnreadableFile().IsNull()) ReportUnreadable(file.UnreadableFile());
  return rows;
}

}  // namespace

std::vector<LyricRow> OpenLyrics(LyricEditorFile& file, const QString& title) {
  std::vector<LyricRow> rows = file.OpenLyrics(title);
  return Reported(file, std::move(rows));
}

std::vector<LyricRow> OpenPreVersion4Lyrics(LyricEditorFile& file, const QString& title) {
  std::vector<LyricRow> rows = file.OpenPreVersion4Lyrics(title);
  return Reported(file, std::move(rows));
}

LyricEditorFile::QuitResult LyricEditorQuit(LyricEditorFile& file, const std::vector<LyricRow>& rows) {
  const LyricEditorFile::QuitResult result = file.LyricEditorQuit(rows);
  ReportSave(result.save);
  return result;
}

}  // namespace LyricFileWindow
