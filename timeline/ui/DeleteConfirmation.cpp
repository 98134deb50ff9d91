/*
 * Builds the warning box and carries out its two answers. Cancel only closes the box; Delete runs
 * the caller's deletion once and lets its outcome decide about the list row, then closes the box
 * and reports. The list is watched, not owned.
 */
#include "timeline/ui/DeleteConfirmation.h"

#include "app/ui/SaveFlow.h"
#include "platform/widgets/ListBox.h"
#include "platform/PictureRegistry.h"

DeleteConfirmation::DeleteConfirmation(const QString& className, Texts texts,
                                       std::function<platform::SaveOutcome()> deleteFile, platform::ListBox* library)
    : AlertDialog(className, 451, 143, Placement::CentredOverFrontWindow),
      texts_(std::move(texts)),
      deleteFile_(std::move(deleteFile)),
      library_(library) {
  DeleteButton = AddButton(QStringLiteral("Delete"), 350, 100, [this] { DeleteButton_Action(); });
  CancelButton = AddButton(QStringLiteral("Cancel"), 255, 100, [this] { CancelButton_Action(); });
  StaticText1 = AddText(QRect(109, 14, 309, 42), 13, true, true, texts_.question);
  StaticText2 = AddText(QRect(109, 58, 302, 20), 12, false, false, QStringLiteral("This action can not be undone."));
  Canvas1 = AddWarningIcon(Pictures::Get(QStringLiteral("AppIconWarning")));
  // Cancel is both the default and the cancel button, so a keypress that picks either one leaves
  // the file alone.
  SetDefaultButton(CancelButton);
  SetCancelButton(CancelButton);
}

void DeleteConfirmation::CancelButton_Action() { reject(); }

void DeleteConfirmation::DeleteButton_Action() {
  // With no deletion function given, the outcome counts as a failure, so the row stays.
  const platform::SaveOutcome outcome = deleteFile_ ? deleteFile_() : platform::SaveOutcome::Failed();
  // The list takes no input while the question is up: its selection is still
  // the row that gave the name. A file that is still there keeps its row.
  if (outcome.IsWritten() && library_ && library_->ListIndex() >= 0) library_->RemoveRow(library_->ListIndex());
  // The box closes before the outcome is reported, so a failure message does not appear on top of
  // the question.
  accept();
  SaveFlow::ReportOutcome(outcome, {texts_.failure, QStringLiteral("Check the disk storage media.")});
}
