/*
 * Gives each pedal function its label and each slot its factory function, and fills the shared
 * tables behind PedalCues() from the preferences. LoadButtonMapping first sets every slot's
 * function and its MIDI and hotkey files, then calls the three loaders for hotkeys, light scenes
 * and MIDI events. Slots count from 1 and index those tables directly.
 */
#include "footcontroller/PedalMapping.h"

#include <array>

#include "app/PrefsStore.h"
#include "engine/PedalCueTables.h"

namespace GlobalMethods {

QString PedalFunctionLabel(qint32 code) {
  // The order must follow the PedalFunction codes, since the code is the index: 12 gives "Hotkey
  // Event".
  static const std::array<const char*, kPedalFunctionCount> labels{
      "Play",      "Stop",   "Scroll Down", "Scroll Up",   "Scroll Stop",  "Volume Down", "Volume Up",   "Lyric Zoom",
      "Fog On",    "Fog Off", "MIDI Event", "Light Scene", "Hotkey Event", "Lyrics Down", "Lyrics Up"};
  if (code < 0 || code >= kPedalFunctionCount) return QString();
  return QString::fromLatin1(labels[size_t(code)]);
}

qint32 DefaultButtonFunction(qint32 slot) {
  static const std::array<qint32, kPedalSlots> defaults{kPedalPlay,     kPedalScrollDown, kPedalVolumeDown,
                                                        kPedalVolumeUp, kPedalLyricZoom,  kPedalFogOn,
                                                        kPedalStop,     kPedalScrollStop, kPedalVolumeDown,
                                                        kPedalVolumeUp, kPedalLyricZoom,  kPedalFogOff};
  if (slot < 1 || slot > kPedalSlots) return kPedalPlay;
  // Slots start at 1 but the array at 0: slot 8 reads element 7, Scroll Stop.
  return defaults[size_t(slot - 1)];
}

void LoadButtonMapping() {
  PedalCueTables& t = PedalCues();
  const platform::FolderItem none;  // no file chosen, or the chosen one is gone
  for (int n = 1; n <= kPedalSlots; ++n) {
    t.PedalChoice[size_t(n)] =
        PrefsStore::GetPrefNumber(PedalKey("FootControllerFunction", n), DefaultButtonFunction(n));
    t.MIDIEventFile[size_t(n)] = PrefsStore::GetPrefFolderItem(PedalKey("MIDIEventFile", n), none);
    t.HotkeyEventFile[size_t(n)] = PrefsStore::GetPrefFolderItem(PedalKey("HotkeyEventFile", n), none);
  }
  LoadPedalHotkeys();
  LoadPedalLightScenes();
  LoadPedalMIDIEvents();
}

}  // namespace GlobalMethods
