#include "app/ui/ModelMessages.h"

#include "midi/ui/MidiMessages.h"
#include "playlist/ui/SongDatabaseMessage.h"

namespace ModelMessages {

void Install() {
  MidiMessages::Install();
  SongDatabaseMessage::Install();
}

}  // namespace ModelMessages
