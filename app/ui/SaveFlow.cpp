/*
 * Carries a save from the dialog to the written file and puts failures into words. SaveWithDialog
 * runs the steps in a fixed order, filling Result as it goes, and returns early wherever the user
 * or a check stops it. The document's own part comes in through the callbacks of Request, each of
 * which may be left empty.
 */
#include "app/ui/SaveFlow.h"

#include "app/ui/AlertWindows.h"
#include "platform/ui/Dialogs.h"

namespace SaveFlow {

Result SaveWithDialog(const Request& request) {
  Result result;
  const std::optional<platform::FolderItem> chosen =
      platform::Dialogs::GetSaveFile(request.startFolder, request.suggestedName, request.fileType);
  // The outcome starts as Cancelled, so each early return that sets nothing reports a cancelled
  // save.
  if (!chosen) return result;
  result.target.chosen = *chosen;
  if (request.refuseName) {
    if (const std::optional<Message> refusal = request.refuseName(*chosen)) {
      // Shown here because the report at the end of the flow runs only for a failed write.
      ShowAlert(refusal->text, refusal->detail);
      result.outcome = platform::SaveOutcome::Refused(refusal->detail);
      return result;
    }
  }
  // The file is written under its final name at once: written first and
  // renamed afterwards, it would replace a file of the longer name unasked.
  const std::optional<platform::FolderItem> target =
      platform::Dialogs::SaveTargetWithExtension(*chosen, request.extension);
  if (!target) return result;
  result.target.file = *target;
  // Both are read before the write, which may create the file. If "Encore" is chosen and ".lsh"
  // added, chosenExisted speaks of "Encore" and replaced of "Encore.lsh".
  result.target.chosenExisted = chosen->Exists();
  result.target.replaced = target->Exists();
  if (!MayWrite(*target, request.heldBy)) return result;
  // With no write callback the save counts as failed, with an empty reason, rather than as
  // written.
  result.outcome = request.write ? request.write(result.target) : platform::SaveOutcome::Failed(QString());
  if (result.outcome.IsFailed()) {
    const Message message = request.failure ? request.failure(result.target) : Message{};
    ReportOutcome(result.outcome, message);
  }
  return result;
}

bool MayWrite(const platform::FolderItem& file, const HeldBy& heldBy) {
  // Without a callback no window counts as a holder, and the save goes on unasked.
  const std::optional<QString> holder = heldBy ? heldBy(file) : std::nullopt;
  return !holder || platform::Dialogs::AskSaveOverOpenFile(file.Name(), *holder);
}

bool ReportOutcome(const platform::SaveOutcome& outcome, const Message& message) {
  return ReportOutcome(outcome, message, ShowAlert);
}

bool ReportOutcome(const platform::SaveOutcome& outcome, const Message& message,
                   const std::function<void(const QString& text, const QString& detail)>& tell) {
  // A refusal shows its reason in place of message.detail; a failure keeps the detail and adds the
  // reason.
  if (outcome.IsRefused()) {
    tell(message.text, outcome.reason);
  } else if (outcome.IsFailed()) {
    tell(message.text, platform::WithReason(message.detail, outcome.reason));
  }
  return outcome.IsWritten();
}

QString DamagedFileText() {
  return QStringLiteral("The file is either damaged, missing, or of the wrong format.");
}

void ReportDamagedFile(const QString& text) { ShowAlert(text, DamagedFileText()); }

}  // namespace SaveFlow
