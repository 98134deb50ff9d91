#pragma once
// The settings of the MIDI and Tuning & Fog pages as plain data: their lists,
// their keys with defaults and stored forms, what a stored text selects, and
// what the pages store (at once, or when the window closes, in its order).
#include <QString>
#include <QStringList>
#include <array>

namespace MidiTuningPrefs {

// --- lists ----------------------------------------------------------------

// The 127 General MIDI instrument names of the tuner; entry i is program i + 1.
const QStringList& TunerInstrumentNames();
// The tuner's note names, entry i naming MIDI note i (0-127). The octave
// number goes up at each A.
const QStringList& TunerNoteNames();
// The decimal numbers first to last, ascending.
QStringList NumberItems(int first, int last);

// --- a pop-up stored as the index of its selected entry -------------------

// The entry a stored text selects: the whole number at its start, or -1 (no
// entry) when that lies outside a list of `count` entries. Only an edited
// preferences file holds such a number.
int StoredIndex(const QString& stored, int count);
// The tuner pitch: a number above the last MIDI note (the older list's note
// 128) selects the last note, which is also what the tone player sounds.
int StoredPitchIndex(const QString& stored);

// Stores the selected index as decimal text. With no entry selected the key
// keeps what it holds: "-1" would read back as no entry at all.
void StorePopupIndex(const QString& key, int index);

// --- Tuning & Fog ---------------------------------------------------------

struct PopupPref {
  const char* key;
  const char* defaultText;
};

// The page's eleven pop-ups in the order the closing stores them.
enum TuningFogRow {
  TunerInstrument,
  TunerPitch,
  FogAddress,
  FogOn,
  FogOff,
  SetupChannel1,
  SetupValue1,
  SetupChannel2,
  SetupValue2,
  SetupChannel3,
  SetupValue3,
  TuningFogRowCount
};
const std::array<PopupPref, TuningFogRowCount>& TuningFogPrefs();
// The entries of a row's pop-up.
QStringList TuningFogItems(TuningFogRow row);
// The entry the stored key (or its default) selects.
int LoadTuningFogIndex(TuningFogRow row);
// The closing's share of the page: each key := its pop-up's selected index.
void StoreTuningFogOnClose(const std::array<int, TuningFogRowCount>& selected);

// --- MIDI -----------------------------------------------------------------

inline constexpr const char* kQuickTimeAudio = "QuickTime Audio";
inline constexpr const char* kNoLightDevice = "None";

// A destination combo box's list: the first entry, then the MIDI
// destination names in the order of their destinations.
QStringList DestinationEntries(const QString& firstEntry);

// What the MIDI page holds when the window closes.
struct MidiCloseValues {
  QString fileDestination;  // the playback device box's text
  bool reset = true;
  bool preEvents = true;
  bool notesOff = true;
  int patchStart = 1;  // selected index of "0", "1"; -1 none
};
// The closing's share of the page, in order: "MIDIFileDestination",
// "MIDIReset", "SendMIDIPreEvents", "SendMIDINotesOff", "MIDIPatchStart";
// then the song player sets its destination up again at the next song.
void StoreMidiPageOnClose(const MidiCloseValues& values);

// The light device: stored and applied to the light output at once.
void SetLightDevice(const QString& text);
// The light channel pop-up: entry i is channel i + 1; -1 for a stored
// channel outside 1-16.
int LightChannelIndex(const QString& stored);
// Stores and applies the channel of entry `index`; nothing without one.
void SetLightChannel(int index);

}  // namespace MidiTuningPrefs
