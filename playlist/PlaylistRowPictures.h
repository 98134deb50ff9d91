#pragma once
// Which picture stands for a row's ending mode, its event files and its song
// type. The playlist's cells and the printed playlist both draw these, each
// at its own size. Names are for Pictures::Get; "" means no picture.
#include <QString>

namespace PlaylistRowPictures {

// "Off", "On", "LoopGo", "LoopStop", "LoopPartialGo", "LoopPartialStop"
// (any letter case); anything else has no picture.
QString EndingPicture(const QString& endingMode);

// The three-letter event-file code ("L--" ... "LMH", any letter case);
// "---" and anything else have no picture.
QString FXPicture(const QString& fxCode);

// "MIDI" (any case) is the keyboard; every other type, empty included, the
// audio wave.
QString SongTypePicture(const QString& songType);

// The event-file code of a row: "L" when the light show is set, "M" for the
// MIDI event sequence, "H" for the hotkey sequence, "-" for each one missing.
QString FXIndicator(const QString& lightShow, const QString& midiEvents, const QString& hotkeys);

}  // namespace PlaylistRowPictures
