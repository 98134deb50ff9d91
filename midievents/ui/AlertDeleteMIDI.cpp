#include "midievents/ui/AlertDeleteMIDI.h"

#include "app/ui/SaveFlow.h"
#include "midievents/MIDIEventLibraryMenu.h"
#include "platform/ListBox.h"
#include "platform/PictureRegistry.h"

AlertDeleteMIDI::AlertDeleteMIDI(const QString& name, platform::ListBox* library)
    : AlertDialog(QStringLiteral("AlertDeleteMIDI"), 451, 143, Placement::CentredOverFrontWindow),
      name_(name),
      library_(library) {
  DeleteButton = AddButton(QStringLiteral("Delete"), 350, 100, [this] { DeleteButton_Action(); });
  CancelButton = AddButton(QStringLiteral("Cancel"), 255, 100, [this] { CancelButton_Action(); });
  StaticText1 = AddText(QRect(109, 14, 309, 42), 13, true, true, MIDIEventLibraryMenu::DeleteQuestion(name_));
  StaticText2 = AddText(QRect(109, 58, 302, 20), 12, false, false, MIDIEventLibraryMenu::DeleteDetail());
  Canvas1 = AddWarningIcon(Pictures::Get(QStringLiteral("AppIconWarning")));
  SetDefaultButton(CancelButton);
  SetCancelButton(CancelButton);
}

void AlertDeleteMIDI::CancelButton_Action() { reject(); }

void AlertDeleteMIDI::DeleteButton_Action() {
  const platform::SaveOutcome outcome = MIDIEventLibraryMenu::DeleteEventFile(name_);
  // The list takes no input while the question is up: its selection is still
  // the row that gave the name. A file that is still there keeps its row.
  if (outcome.IsWritten() && library_ && library_->ListIndex() >= 0) library_->RemoveRow(library_->ListIndex());
  accept();
  SaveFlow::ReportOutcome(outcome, {MIDIEventLibraryMenu::DeleteFailureText(name_),
                                    MIDIEventLibraryMenu::DeleteFailureDetail()});
}
