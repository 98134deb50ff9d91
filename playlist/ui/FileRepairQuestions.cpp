/*
 * Puts each repair question in a window of its own, built on the stack with the caller's
 * `answers`, and runs it modally.
 */
#include "playlist/ui/FileRepairQuestions.h"

#include <QLabel>

#include "app/ui/QuestionWindows.h"
#include "platform/ui/Dialogs.h"

namespace FileRepairQuestions {

void ProposeSubstitute(const QString& wanted, const platform::FolderItem& candidate, const FileReplaceAnswers& answers) {
  AlertReplaceFile window(answers);
  window.OldFileNameDisplay->setText(wanted);
  window.NewFileNameDisplay->setText(candidate.Path());
  platform::Dialogs::ShowModal(window);
}

void AskForReplacement(const QString& message, const platform::FolderItem& folder, const QString& filter,
                       const FileReplaceAnswers& answers) {
  ManualReplaceFile window(answers);
  window.BigText->setText(message);
  window.SearchStartDirectory = folder;
  window.SearchFilter = filter;
  platform::Dialogs::ShowModal(window);
}

// Works on a copy: the caller's context stays as it was, and only the two question callbacks are
// replaced in the one returned.
FileRepairContext Asked(FileRepairContext context) {
  context.proposeSubstitute = &ProposeSubstitute;
  context.askForReplacement = &AskForReplacement;
  return context;
}

}  // namespace FileRepairQuestions
