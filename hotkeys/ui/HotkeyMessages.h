#pragma once
// What the user is told about hotkeys: the sender itself shows nothing and
// reports a hotkey that could not be sent; this is its message.

namespace HotkeyMessages {

// Installs the shared alert, shown without waiting (a later failure replaces
// its texts), as the hotkey sender's failure notice.
void Install();

}  // namespace HotkeyMessages
