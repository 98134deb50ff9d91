#pragma once
// Choosing the event a pedal slot fires: a MIDI event file, a light scene
// or a hotkey event file is asked for and what the pedal needs of it is
// copied into the slot's pedal tables, so that a press never opens a file.
// Also the commit of a slot's function from the pedal mapping page.
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "platform/FolderItem.h"

namespace PedalEventPickers {

enum class PickOutcome { Loaded, Cancelled, Unreadable };

struct PickResult {
  PickOutcome Outcome = PickOutcome::Cancelled;
  platform::FolderItem File;  // the file chosen (Loaded and Unreadable)
};

// MIDI Event, Light Scene and Hotkey Event: the functions that fire a file's event.
bool IsEventFunction(qint32 function);

// What the open dialog of an event function shows and where it starts.
struct PickerKind {
  QString Title;      // "Select a MIDI event file", ...
  QString FolderKey;  // the preference naming the kind's document folder
  QString FileType;   // the file type name used as the dialog's filter
};
// Nothing for a function that has no event file.
std::optional<PickerKind> Kind(qint32 function);

// Asks the user for the event file of a kind: an open dialog with the kind's
// title and filter, starting in `startFolder` ("" leaves it where the
// platform puts it); nothing for Cancel. The window layer supplies it
// (footcontroller/ui/PedalEventDialog).
using ChooseEventFile =
    std::function<std::optional<platform::FolderItem>(const QString& startFolder, const PickerKind& kind)>;

// Asks `choose` for the file of `function` (10, 11 or 12) for slot 1-12,
// starting in the kind's folder, and loads it. Cancelled when the choice is
// cancelled, or for a slot or function that has no event file (nothing is
// asked then); nothing changes then.
PickResult PickPedalEvent(int slot, qint32 function, const ChooseEventFile& choose);

// Loads an already chosen file as PickPedalEvent does after its dialog. A
// file that cannot be read (for a hotkey event: also one that lacks the
// header line; for a scene: one whose channel count the tables cannot hold)
// is Unreadable and changes no table and no file entry.
PickResult LoadPedalEvent(int slot, qint32 function, const platform::FolderItem& file);

// The two texts of the alert that reports an Unreadable pick of `function`.
std::array<QString, 2> UnreadableAlert(qint32 function, const platform::FolderItem& file);

// Loads a scene file into the slot's scene tables: every channel first
// reads "999" (unchanged), then the file's values replace them; its fade
// times replace the slot's only when the file goes on after the values.
// Without a file, or with one that cannot be read, every channel stays
// "999". Returns whether the file was read.
bool OpenLightScene(int slot, const platform::FolderItem& file);

// Which foot controller button (1-6) a slot (1-12) belongs to.
int ButtonOfSlot(int slot);
// Whether the slot is the one its button runs next: the first slot while
// the button's toggle is off, the second while it is on. `toggleState` is
// indexed by button, element 0 unused.
bool IsActiveSlot(int slot, const std::array<bool, 7>& toggleState);

// Commits a slot's function, in this order: when the slot is its button's
// active one, `relabel` (button, function) refreshes the button's readouts;
// the function and the name the slot's event field shows are stored at once;
// the next press of the slot runs the function.
using Relabel = std::function<void(int button, qint32 function)>;
void CommitPedalSlot(int slot, qint32 function, const QString& eventName, const std::array<bool, 7>& toggleState,
                     const Relabel& relabel);

}  // namespace PedalEventPickers
