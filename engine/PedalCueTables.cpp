/*
 * Fills one shared set of pedal cue tables from the preferences store. The three loaders don't
 * depend on each other's order; each overwrites its own tables for slots 1 to 12, so on a reload a
 * key that is gone falls back to its default. PedalChoice and the two event-file tables are not
 * filled here.
 */
#include "engine/PedalCueTables.h"

#include "app/PrefsStore.h"
#include "platform/ModuleState.h"

namespace GlobalMethods {

namespace {

platform::ModuleState<PedalCueTables> state("PedalCueTables");

}  // namespace

// Keys carry the numbers in plain decimal, no leading zeros.
QString PedalKey(const char* prefix, int slot) { return QLatin1String(prefix) + QString::number(slot); }
// The underscore keeps slot 1, field 12 ("LightScene1_12") apart from slot 11, field 2
// ("LightScene11_2").
QString PedalKey(const char* prefix, int slot, int field) {
  return PedalKey(prefix, slot) + QLatin1Char('_') + QString::number(field);
}

PedalCueTables& PedalCues() { return *state; }

void LoadPedalHotkeys() {
  PedalCueTables& t = *state;
  for (int n = 1; n <= kPedalSlots; ++n) {
    t.HotKeyWindow[n] = PrefsStore::GetPrefString(PedalKey("HotKeyWindow", n), QString());
    t.Hotkey[n] = PrefsStore::GetPrefString(PedalKey("HotKey", n), QString());
    // A slot with no stored key gets true here, unlike the table's initial false.
    t.HotkeyReturn[n] = PrefsStore::GetPrefBoolean(PedalKey("HotKeyReturn", n), true);
    // The preferences window writes this one as "HotKeyWName": keys ignore case.
    t.HotkeyWName[n] = PrefsStore::GetPrefString(PedalKey("HotkeyWName", n), QString());
  }
}

void LoadPedalLightScenes() {
  PedalCueTables& t = *state;
  const platform::FolderItem none;  // an empty slot: a file item with no path
  for (int n = 1; n <= kPedalSlots; ++n) {
    t.LightSceneFile[n] = PrefsStore::GetPrefFolderItem(PedalKey("LightSceneFile", n), none);
    for (int c = 1; c <= kPedalSceneChannels; ++c) {
      // A missing channel reads as the text "0", never as an empty string.
      t.LightScene[n][c] = PrefsStore::GetPrefString(PedalKey("LightScene", n, c), QStringLiteral("0"));
      t.LightSceneSpeed[n][c] = PrefsStore::GetPrefString(PedalKey("LightSceneSpeed", n, c), QStringLiteral("0"));
    }
  }
}

void LoadPedalMIDIEvents() {
  PedalCueTables& t = *state;
  for (int n = 1; n <= kPedalSlots; ++n)
    for (int k = 1; k <= kPedalMIDIFields; ++k)
      t.MIDIEventPedal[n][k] = PrefsStore::GetPrefString(PedalKey("MIDIPedal", n, k), QString());
}

}  // namespace GlobalMethods
