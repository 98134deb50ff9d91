/*
 * Hands the platform's open dialog to the pedal event picking as a function, which the picking
 * calls with a start folder and the kind of file wanted.
 */
#include "footcontroller/ui/PedalEventDialog.h"

#include "platform/ui/Dialogs.h"

namespace PedalEventDialog {

std::optional<platform::FolderItem> ChooseEventFile(const QString& startFolder,
                                                    const PedalEventPickers::PickerKind& kind) {
  return platform::Dialogs::GetOpenFile(startFolder, kind.FileType, kind.Title);
}

PedalEventPickers::PickResult PickPedalEvent(int slot, qint32 function) {
  return PedalEventPickers::PickPedalEvent(slot, function, &ChooseEventFile);
}

}  // namespace PedalEventDialog
