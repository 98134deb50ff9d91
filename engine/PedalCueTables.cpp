#include "engine/PedalCueTables.h"

#include "app/PrefsStore.h"
#include "platform/ModuleState.h"

namespace GlobalMethods {

namespace {

platform::ModuleState<PedalCueTables> state("PedalCueTables");

// Keys carry the numbers in plain decimal, no leading zeros.
QString Key(const char* prefix, int slot) { return QLatin1String(prefix) + QString::number(slot); }
QString Key(const char* prefix, int slot, int field) {
  return Key(prefix, slot) + QLatin1Char('_') + QString::number(field);
}

}  // namespace

PedalCueTables& PedalCues() { return *state; }

void LoadPedalHotkeys() {
  PedalCueTables& t = *state;
  for (int n = 1; n <= kPedalSlots; ++n) {
    t.HotKeyWindow[n] = PrefsStore::GetPrefString(Key("HotKeyWindow", n), QString());
    t.Hotkey[n] = PrefsStore::GetPrefString(Key("HotKey", n), QString());
    t.HotkeyReturn[n] = PrefsStore::GetPrefBoolean(Key("HotKeyReturn", n), true);
    // The preferences window writes this one as "HotKeyWName": keys ignore case.
    t.HotkeyWName[n] = PrefsStore::GetPrefString(Key("HotkeyWName", n), QString());
  }
}

void LoadPedalLightScenes() {
  PedalCueTables& t = *state;
  const platform::FolderItem none;  // an empty slot: a file item with no path
  for (int n = 1; n <= kPedalSlots; ++n) {
    t.LightSceneFile[n] = PrefsStore::GetPrefFolderItem(Key("LightSceneFile", n), none);
    for (int c = 1; c <= kPedalSceneChannels; ++c) {
      t.LightScene[n][c] = PrefsStore::GetPrefString(Key("LightScene", n, c), QStringLiteral("0"));
      t.LightSceneSpeed[n][c] = PrefsStore::GetPrefString(Key("LightSceneSpeed", n, c), QStringLiteral("0"));
    }
  }
}

void LoadPedalMIDIEvents() {
  PedalCueTables& t = *state;
  for (int n = 1; n <= kPedalSlots; ++n)
    for (int k = 1; k <= kPedalMIDIFields; ++k)
      t.MIDIEventPedal[n][k] = PrefsStore::GetPrefString(Key("MIDIPedal", n, k), QString());
}

}  // namespace GlobalMethods
