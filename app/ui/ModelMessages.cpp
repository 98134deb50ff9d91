#include "app/ui/ModelMessages.h"

#include "hotkeys/ui/HotkeyMessages.h"
#include "midi/ui/MidiMessages.h"
#include "playlist/ui/SongDatabaseMessage.h"

namespace ModelMessages {

void Install() {
  MidiMessages::Install();
  HotkeyMessages::Install();
  SongDatabaseMessage::Install();
}

}  // namespace ModelMessages
