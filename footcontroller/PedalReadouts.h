#pragma once
// What the foot controller status window shows for a pedal button: the
// picture of the function it runs next and a short readout text under it.
#include <QString>
#include <optional>

namespace PedalReadouts {

struct Readout {
  QString picture;  // a picture name of the picture registry
  QString text;
};

// The slot button 1-6 runs next: its first (b) or, once toggled, its second (b + 6).
int ActiveSlot(int button, bool toggled);

// The picture of a function code 0-14 ("ControllerButtonPlay" ...); "" for
// any other code. Fog On and Fog Off share one picture.
QString PictureName(qint32 function);

// The picture and text of `function` run from `activeSlot` (1-12). The event
// functions (MIDI event, light scene, hotkey event) read the name of the
// slot's chosen file without its extension, "" when it has none. Nothing for
// a code outside 0-14: the button keeps what it shows.
std::optional<Readout> ReadoutFor(qint32 function, int activeSlot);

}  // namespace PedalReadouts
