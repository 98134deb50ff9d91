/*
 * Turns the outcome of reading and writing lyric files into alerts and questions. Opening and
 * quitting run the LyricEditorFile call first and report afterwards, so the rows or the quit
 * result reach the caller as that call gave them, whatever was shown. Nothing is stored here: what
 * is known about a file stays in the LyricEditorFile passed in, and FileSide hands the opening and
 * quitting functions to the lyrics document.
 */
#include "lyrics/ui/LyricFileWindow.h"

#include "app/ui/AlertWindows.h"
#include "app/ui/SaveFlow.h"
#include "platform/ui/Dialogs.h"

namespace LyricFileWindow {

namespace {
SaveFlow::Message SaveFailed() {
  return {QStringLiteral("Could not save the lyric file."), QStringLiteral("A disk error has occurred.")};
}
}  // namespace

bool ReportSave(const platform::SaveOutcome& outcome) { return SaveFlow::ReportOutcome(outcome, SaveFailed()); }

bool ReportSaveOnStage(const platform::SaveOutcome& outcome) {
  return SaveFlow::ReportOutcome(outcome, SaveFailed(), [](const QString& text, const QString& detail) {
    ShowStageNotice(NoticeCause::CueFile, text, detail);
  });
}

void ReportUnreadable(const platform::FolderItem& file) {
  SaveFlow::ReportDamagedFile(QStringLiteral("Could not open the lyrics file ") + file.Name() + QStringLiteral("."));
}

void ReportUnreadableForTitle(const QString& title) {
  SaveFlow::ReportDamagedFile(QStringLiteral("Could not open the lyrics file for ") + title + QStringLiteral("."));
}

// Counts 0 and 1 have wordings of their own; 7 gives "Only its first 7 rows could be read". The
// list holds the main text, then the detail, and Reported reads it by those positions.
QStringList DamagedFileTexts(const QString& name, int rowsRead) {
  const QString rows = rowsRead == 0   ? QStringLiteral("None of its rows could be read")
                       : rowsRead == 1 ? QStringLiteral("Only its first row could be read")
                                       : QStringLiteral("Only its first %1 rows could be read").arg(rowsRead);
  return {QStringLiteral("The lyrics file ") + name + QStringLiteral(" is damaged."),
          rows + QStringLiteral("; the file stays as it is unless you save changes over it.")};
}

QStringList OverwriteQuestionTexts(const QString& name) {
  return {QStringLiteral("Do you want to save your changes over the damaged lyrics file ") + name +
              QStringLiteral("?"),
          QStringLiteral("Saving replaces the file with these rows. If you don't save, your changes will be lost.")};
}

namespace {

// Call this only after one of the file's open calls, whose findings it reads. A null item means
// there is nothing to tell. The rows are returned even for a damaged file, so those that could be
// read still reach the editor.
std::vector<LyricRow> Reported(const LyricEditorFile& file, std::vector<LyricRow> rows) {
  if (!file.UnreadableFile().IsNull()) ReportUnreadable(file.UnreadableFile());
  const LyricEditorFile::Damage& damage = file.DamagedFile();
  if (damage.file.IsNull()) return rows;
  if (damage.cutShort) {
    const QStringList texts = DamagedFileTexts(damage.file.Name(), damage.rowsRead);
    ShowAlert(texts[0], texts[1]);
  } else {
    // No lyric file of its kind: told as the main window tells it.
    ReportUnreadable(damage.file);
  }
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
  using Overwrite = LyricEditorFile::Overwrite;
  const auto ask = [&file] {
    const QStringList texts = OverwriteQuestionTexts(file.LyricFileName());
    switch (platform::Dialogs::AskSaveChanges(texts[0], texts[1])) {
      case platform::Dialogs::SaveAnswer::Save:
        return Overwrite::Save;
      case platform::Dialogs::SaveAnswer::DontSave:
        return Overwrite::DontSave;
      case platform::Dialogs::SaveAnswer::Cancel:
        break;
    }
    // Cancel leaves the switch and ends here, so the lambda returns Cancel for whatever is neither
    // Save nor DontSave.
    return Overwrite::Cancel;
  };
  const LyricEditorFile::QuitResult result = file.LyricEditorQuit(rows, ask);
  // The returned bool is not needed: the caller gets the whole result, with the save outcome in
  // it, once the user has been told.
  ReportSave(result.save);
  return result;
}

LyricsDocument::FileSide FileSide() { return {&OpenLyrics, &LyricEditorQuit}; }

}  // namespace LyricFileWindow
