#pragma once
// The pedal functions of the foot controller's twelve slots. Slot b (1-6) is
// the first action of pedal button b, slot b + 6 its second action.
#include <QString>

namespace GlobalMethods {

// The functions a slot can hold; the codes are the positions of their labels
// on the pedal mapping page.
enum PedalFunction : qint32 {
  kPedalPlay = 0,
  kPedalStop = 1,
  kPedalScrollDown = 2,
  kPedalScrollUp = 3,
  kPedalScrollStop = 4,
  kPedalVolumeDown = 5,
  kPedalVolumeUp = 6,
  kPedalLyricZoom = 7,
  kPedalFogOn = 8,
  kPedalFogOff = 9,
  kPedalMIDIEvent = 10,
  kPedalLightScene = 11,
  kPedalHotkeyEvent = 12,
  kPedalLyricsDown = 13,
  kPedalLyricsUp = 14,
};
constexpr qint32 kPedalFunctionCount = 15;

// The mapping page's label of a function ("Play" ... "Lyrics Up"); "" for a
// code outside 0-14.
QString PedalFunctionLabel(qint32 code);
// The factory mapping: 1 Play / Stop, 2 Scroll Down / Scroll Stop, 3 Volume
// Down on both actions, 4 Volume Up on both, 5 Lyric Zoom on both, 6 Fog On /
// Fog Off; Play for any other slot.
qint32 DefaultButtonFunction(qint32 slot);

// Fills every pedal table of slots 1 to 12 from the preferences: functions,
// chosen files, hotkeys, light scenes and MIDI event lines, each with its
// default when the key is absent (a file that no longer exists loads as no
// file, while the slot's copied content still loads).
void LoadButtonMapping();

}  // namespace GlobalMethods
