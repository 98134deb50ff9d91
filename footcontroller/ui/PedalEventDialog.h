#pragma once
// The open dialog in which the user chooses the event file a pedal slot
// fires (PedalEventPickers::PickPedalEvent asks for it).
#include <QString>
#include <optional>

#include "footcontroller/PedalEventPickers.h"
#include "platform/FolderItem.h"

namespace PedalEventDialog {

// The open dialog for the kind: its title and file type filter, starting in
// `startFolder`; nothing for Cancel.
std::optional<platform::FolderItem> ChooseEventFile(const QString& startFolder, const PedalEventPickers::PickerKind& kind);

// PedalEventPickers::PickPedalEvent with that dialog.
PedalEventPickers::PickResult PickPedalEvent(int slot, qint32 function);

}  // namespace PedalEventDialog
