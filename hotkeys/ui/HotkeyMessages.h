#pragma once
// What the user is told about hotkeys: the sender itself shows nothing and
// reports a hotkey that could not be sent or whose target is not running;
// these are its messages. And what the
// sender asks of the windows before it types: this program's open menus and
// pop-ups closed, so that they do not take the keys.

namespace HotkeyMessages {

// Installs the shared alert, shown without waiting (a later failure replaces
// its texts), as the hotkey sender's failure notice; the stage notice (for the
// stage's hotkeys) or the shared alert (for the editor's) as its notice of a
// target that is not running; and the closing of the open pop-ups as its
// pop-up closer.
void Install();

}  // namespace HotkeyMessages
