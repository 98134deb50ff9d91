#pragma once
// The cues assigned to the foot controller's twelve slots (MIDI event, light
// scene, hotkey event), held ready to send and read from the preferences
// store when the main window opens. Element 0 of every table is unused.
#include <QString>
#include <array>

#include "platform/FolderItem.h"

namespace GlobalMethods {

constexpr int kPedalSlots = 12;
constexpr int kPedalSceneChannels = 32;   // always loaded, whatever the channel count in use
constexpr int kPedalMIDIFields = 33;      // six sub-events of five fields, then three kept as read

struct PedalCueTables {
  // Each slot's pedal function (a PedalFunction code).
  std::array<qint32, kPedalSlots + 1> PedalChoice{};
  // The files chosen for the event functions; a pedal press reads only the
  // copies of their content below.
  std::array<platform::FolderItem, kPedalSlots + 1> MIDIEventFile;
  std::array<platform::FolderItem, kPedalSlots + 1> HotkeyEventFile;
  std::array<QString, kPedalSlots + 1> HotKeyWindow;  // application that receives the keys
  std::array<QString, kPedalSlots + 1> Hotkey;        // key text to send
  std::array<bool, kPedalSlots + 1> HotkeyReturn{};   // come back to the front afterwards
  std::array<QString, kPedalSlots + 1> HotkeyWName;   // target window title (kept, not sent)
  std::array<platform::FolderItem, kPedalSlots + 1> LightSceneFile;
  std::array<std::array<QString, kPedalSceneChannels + 1>, kPedalSlots + 1> LightScene;
  // Each channel's fade time in whole seconds, as text.
  std::array<std::array<QString, kPedalSceneChannels + 1>, kPedalSlots + 1> LightSceneSpeed;
  std::array<std::array<QString, kPedalMIDIFields + 1>, kPedalSlots + 1> MIDIEventPedal;
};

// The preference keys of the tables: prefix and slot ("HotKey3"), and
// prefix, slot, "_" and field or channel ("LightScene3_12"), in plain decimal.
QString PedalKey(const char* prefix, int slot);
QString PedalKey(const char* prefix, int slot, int field);

// The one set of tables of the run.
PedalCueTables& PedalCues();

// Each fills its tables for slots 1-12 from the preferences store, with the
// defaults for keys that are not there.
void LoadPedalHotkeys();
void LoadPedalLightScenes();
void LoadPedalMIDIEvents();

}  // namespace GlobalMethods
