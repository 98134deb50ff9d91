#include "app/ui/ModelMessages.h"

#include "app/ui/AlertWindows.h"
#include "hotkeys/ui/HotkeyMessages.h"
#include "midi/ui/MidiMessages.h"
#include "platform/media/SoundOutputWatch.h"
#include "playlist/ui/SongDatabaseMessage.h"

namespace ModelMessages {

void Install() {
  MidiMessages::Install();
  HotkeyMessages::Install();
  SongDatabaseMessage::Install();
  // The sound output lost, missing or back: the show must not wait for it.
  platform::media::InstallSoundOutputNotice(static_cast<void (*)(const QString&, const QString&)>(&ShowStageNotice));
}

}  // namespace ModelMessages
