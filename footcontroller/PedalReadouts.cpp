/*
 * Pairs a function code with the picture and short text its button shows. ReadoutFor takes both
 * from one fixed row, and where the row holds no text it goes through EventFile to the slot's
 * entry in the shared pedal tables. Nothing is cached here, so a readout follows the table as it
 * stands at the call.
 */
#include "footcontroller/PedalReadouts.h"

#include <array>

#include "engine/PedalCueTables.h"
#include "footcontroller/PedalMapping.h"
#include "platform/FolderItem.h"
#include "playlist/PlaylistFile.h"

namespace PedalReadouts {

namespace {

struct Row {
  const char* picture;
  const char* text;  // nullptr: the name of the slot's event file
};

// Indexed by the function code; the texts are short enough for the 60-pixel readouts.
constexpr std::array<Row, GlobalMethods::kPedalFunctionCount> kRows{{
    {"ControllerButtonPlay", "Play"},
    {"ControllerButtonStop", "Stop"},
    {"ControllerButtonScrollDown", "Scroll Dwn"},
    {"ControllerButtonScrollUp", "Scroll Up"},
    {"ControllerButtonScrollStop", "Scroll Stp"},
    {"ControllerButtonVolDown", "Vol Dwn"},
    {"ControllerButtonVolUp", "Vol Up"},
    {"ControllerButtonLyricZoom", "Lyric Zoom"},
    {"ControllerButtonFog", "Fog On"},
    {"ControllerButtonFog", "Fog Off"},
    {"ControllerButtonMIDI", nullptr},
    {"ControllerButtonLightscene", nullptr},
    {"ControllerButtonHotkey", nullptr},
    {"ControllerButtonLyricsDown", "Lyrics Dwn"},
    {"ControllerButtonLyricsUp", "Lyrics Up"},
}};

// Must pass before a code indexes kRows: a negative code cast to size_t would land far outside the
// array.
bool Known(qint32 function) { return function >= 0 && function < GlobalMethods::kPedalFunctionCount; }

const platform::FolderItem& EventFile(qint32 function, int slot) {
  // Static because a reference to it is returned and must outlive the call.
  static const platform::FolderItem none;
  if (slot < 1 || slot > GlobalMethods::kPedalSlots) return none;
  const GlobalMethods::PedalCueTables& t = GlobalMethods::PedalCues();
  switch (function) {
    case GlobalMethods::kPedalMIDIEvent:
      return t.MIDIEventFile[size_t(slot)];
    case GlobalMethods::kPedalLightScene:
      return t.LightSceneFile[size_t(slot)];
    case GlobalMethods::kPedalHotkeyEvent:
      return t.HotkeyEventFile[size_t(slot)];
    // A row with a null text needs its own case above, or its readout is built from the empty
    // item.
    default:
      return none;
  }
}

}  // namespace

int ActiveSlot(int button, bool toggled) { return toggled ? button + 6 : button; }

QString PictureName(qint32 function) {
  return Known(function) ? QString::fromLatin1(kRows[size_t(function)].picture) : QString();
}

std::optional<Readout> ReadoutFor(qint32 function, int activeSlot) {
  if (!Known(function)) return std::nullopt;
  // Function 11 on slot 9 takes the light scene picture and the name from LightSceneFile[9].
  const Row& row = kRows[size_t(function)];
  // The event files lose a three- or four-letter extension, the same rule as
  // the playlist's song titles.
  const QString text = row.text ? QString::fromLatin1(row.text)
                                : PlaylistFile::ExtensionStripped(EventFile(function, activeSlot));
  return Readout{QString::fromLatin1(row.picture), text};
}

}  // namespace PedalReadouts
