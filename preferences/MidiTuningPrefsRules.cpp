/*
 * Turns what the MIDI and tuning pages show into stored text and back. Loading reads a key or its
 * default and checks the number against the length of the row's own list, giving -1 when no entry
 * fits; storing skips a negative index, so the key keeps its text. Most pop-ups store an entry's
 * index, while the light channel stores the channel number itself. The light setters also write
 * the GlobalMethods variables at once, and closing the MIDI page clears the song player's
 * initialized flag after its keys are written.
 */
#include "preferences/MidiTuningPrefsRules.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/PrefsStore.h"
#include "lighting/LightOutputState.h"
#include "midi/MIDIDestinations.h"
#include "midi/MIDISongPlayerState.h"
#include "platform/NumberText.h"

namespace MidiTuningPrefs {

namespace {

// The highest pitch index. It is both the inclusive end of the note list and the value larger
// stored pitches are cut down to, so the list has 128 entries.
constexpr int kLastMidiNote = 127;

// Adding 3 before the division moves the octave change from C to A. Note 68 gives 71 / 12 - 1 = 4,
// so "G#4", and note 69 gives 72 / 12 - 1 = 5, so "A5". The lowest note, 0, gives octave -1. By
// the same sum note 33 would read "A2", which is why it is caught before the calculation.
QString NoteName(int note) {
  static const char* const kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  // The list has always read "A02" here; stored pitches are indexes, so the
  // text is kept as users know it.
  if (note == 33) return QStringLiteral("A02");
  // floor((note + 3) / 12) - 1: note is never negative here.
  return QString::fromLatin1(kNames[note % 12]) + platform::Str((note + 3) / 12 - 1);
}

}  // namespace

// Built on the first call and kept from then on, so the returned reference stays valid for later
// callers.
const QStringList& TunerInstrumentNames() {
  // The position of a name is its meaning, because the preference stores the index and not the
  // text. Inserting, removing or moving a name would make stored choices select another
  // instrument; a changed spelling does not. With 127 names the valid indexes are 0 to 126, so a
  // stored "127" selects no entry.
  static const QStringList names{QStringLiteral("Acoustic Grand Piano"),
                                 QStringLiteral("Bright Acoustic Piano"),
                                 QStringLiteral("Electric Grand Piano"),
                                 QStringLiteral("Honky-tonk Piano"),
                                 QStringLiteral("Rhodes Piano"),
                                 QStringLiteral("Chorused Piano"),
                                 QStringLiteral("Harpsichord"),
                                 QStringLiteral("Clavinet"),
                                 QStringLiteral("Celesta"),
                                 QStringLiteral("Glockenspiel"),
                                 QStringLiteral("Music Box"),
                                 QStringLiteral("Vibraphone"),
                                 QStringLiteral("Marimba"),
                                 QStringLiteral("Xylophone"),
                                 QStringLiteral("Tubular Bells"),
                                 QStringLiteral("Dulcimer"),
                                 QStringLiteral("Draw Organ"),
                                 QStringLiteral("Percussive Organ"),
                                 QStringLiteral("Rock Organ"),
                                 QStringLiteral("Church Organ"),
                                 QStringLiteral("Reed Organ"),
                                 QStringLiteral("Accordian"),
                                 QStringLiteral("Harmonica"),
                                 QStringLiteral("Tango Accordian"),
                                 QStringLiteral("Acoustic Nylon Guitar"),
                                 QStringLiteral("Acoustic Steel Guitar"),
                                 QStringLiteral("Electric Jazz Guitar"),
                                 QStringLiteral("Electric Clean Guitar"),
                                 QStringLiteral("Electric Guitar Muted"),
                                 QStringLiteral("Overdriven Guitar"),
                                 QStringLiteral("Distortion Guitar"),
                                 QStringLiteral("Guitar Harmonics"),
                                 QStringLiteral("Wood Bass"),
                                 QStringLiteral("Electric Bass Fingered"),
                                 QStringLiteral("Electric Bass Picked"),
                                 QStringLiteral("Fretless Bass"),
                                 QStringLiteral("Slap Bass 1"),
                                 QStringLiteral("Slap Bass 2"),
                                 QStringLiteral("Synth Bass 1"),
                                 QStringLiteral("Synth Bass 2"),
                                 QStringLiteral("Violin"),
                                 QStringLiteral("Viola"),
                                 QStringLiteral("Cello"),
                                 QStringLiteral("Contrabass"),
                                 QStringLiteral("Tremolo Strings"),
                                 QStringLiteral("PizzicatoStrings"),
                                 QStringLiteral("Orchestral Harp"),
                                 QStringLiteral("Timpani"),
                                 QStringLiteral("Acoustic String Ensemble 1"),
                                 QStringLiteral("Acoustic String Ensemble 2"),
                                 QStringLiteral("Synth Strings 1"),
                                 QStringLiteral("Synth Strings 2"),
                                 QStringLiteral("Aah Choir"),
                                 QStringLiteral("Ooh Choir"),
                                 QStringLiteral("Synvox"),
                                 QStringLiteral("Orchestra Hit"),
                                 QStringLiteral("Trumpet"),
                                 QStringLiteral("Trombone"),
                                 QStringLiteral("Tuba"),
                                 QStringLiteral("Muted Trumpet"),
                                 QStringLiteral("French Horn"),
                                 QStringLiteral("Brass Section"),
                                 QStringLiteral("Synth Brass 1"),
                                 QStringLiteral("Synth Brass 2"),
                                 QStringLiteral("Soprano Sax"),
                                 QStringLiteral("Alto Sax"),
                                 QStringLiteral("Tenor Sax"),
                                 QStringLiteral("Baritone Sax"),
                                 QStringLiteral("Oboe"),
                                 QStringLiteral("English Horn"),
                                 QStringLiteral("Bassoon"),
                                 QStringLiteral("Clarinet"),
                                 QStringLiteral("Piccolo"),
                                 QStringLiteral("Flute"),
                                 QStringLiteral("Recorder"),
                                 QStringLiteral("Pan Flute"),
                                 QStringLiteral("Bottle Blow"),
                                 QStringLiteral("Shakuhachi"),
                                 QStringLiteral("Whistle"),
                                 QStringLiteral("Ocarina"),
                                 QStringLiteral("Square Lead"),
                                 QStringLiteral("Saw Lead"),
                                 QStringLiteral("Calliope"),
                                 QStringLiteral("Chiffer"),
                                 QStringLiteral("Synth Lead 5"),
                                 QStringLiteral("Synth Lead 6"),
                                 QStringLiteral("Synth Lead 7"),
                                 QStringLiteral("Synth Lead 8"),
                                 QStringLiteral("Synth Pad 1"),
                                 QStringLiteral("Synth Pad 2"),
                                 QStringLiteral("Synth Pad 3"),
                                 QStringLiteral("Synth Pad 4"),
                                 QStringLiteral("Synth Pad 5"),
                                 QStringLiteral("Synth Pad 6"),
                                 QStringLiteral("Synth Pad 7"),
                                 QStringLiteral("Synth Pad 8"),
                                 QStringLiteral("Ice Rain"),
                                 QStringLiteral("Soundtracks"),
                                 QStringLiteral("Crystal"),
                                 QStringLiteral("Atmosphere"),
                                 QStringLiteral("Bright"),
                                 QStringLiteral("Goblin"),
                                 QStringLiteral("Echoes"),
                                 QStringLiteral("Space"),
                                 QStringLiteral("Sitar"),
                                 QStringLiteral("Banjo"),
                                 QStringLiteral("Shamisen"),
                                 QStringLiteral("Koto"),
                                 QStringLiteral("Kalimba"),
                                 QStringLiteral("Bagpipe"),
                                 QStringLiteral("Fiddle"),
                                 QStringLiteral("Shanai"),
                                 QStringLiteral("Tinkle Bell"),
                                 QStringLiteral("Agogo"),
                                 QStringLiteral("Steel Drums"),
                                 QStringLiteral("Woodblock"),
                                 QStringLiteral("Taiko Drum"),
                                 QStringLiteral("Melodic Tom"),
                                 QStringLiteral("Synth Tom"),
                                 QStringLiteral("Reverse Cymbal"),
                                 QStringLiteral("Guitar Fret Noise"),
                                 QStringLiteral("Breath Noise"),
                                 QStringLiteral("Seashore"),
                                 QStringLiteral("Bird Tweet"),
                                 QStringLiteral("Telephone Ring"),
                                 QStringLiteral("Helicopter"),
                                 QStringLiteral("Applause")};
  return names;
}

// The names are computed once, by the lambda that initializes the static list; later calls return
// the same list.
const QStringList& TunerNoteNames() {
  static const QStringList names = [] {
    QStringList list;
    // The bound is inclusive, so that entry 127 ("G9") exists. StoredPitchIndex relies on it when
    // it cuts a larger number down to that entry.
    for (int note = 0; note <= kLastMidiNote; ++note) list << NoteName(note);
    return list;
  }();
  return names;
}

// Entry i holds first + i, so a caller must add `first` to get from an index to the number shown:
// entry 31 of 1 to 32 is "32". When last is below first the list is empty.
QStringList NumberItems(int first, int last) {
  QStringList items;
  for (int n = first; n <= last; ++n) items << platform::Str(n);
  return items;
}

// The upper bound is exclusive. With 32 entries "31" gives 31, while "32" and "-1" both give -1. A
// count of 0 gives -1 for every text.
int StoredIndex(const QString& stored, int count) {
  const qint32 index = platform::ValInt(stored);
  return index >= 0 && index < count ? index : -1;
}

int StoredPitchIndex(const QString& stored) {
  const qint32 index = platform::ValInt(stored);
  // This has to come before the general range check, which would turn 128 into -1 instead of the
  // last note. Negative numbers are not raised to 0; they go on to StoredIndex and give -1.
  if (index > kLastMidiNote) return kLastMidiNote;
  return StoredIndex(stored, int(TunerNoteNames().size()));
}

// Counterpart of StoredIndex. A stored number outside its list loads as -1, and because -1 is not
// written here, closing the window without a new choice leaves that text in the preferences
// untouched. There is no upper check: the index is expected to come from the pop-up's own list.
void StorePopupIndex(const QString& key, int index) {
  if (index < 0) return;
  PrefsStore::SetPrefString(key, platform::Str(index));
}

// --- Tuning & Fog -----------------------------------------------------------

const std::array<PopupPref, TuningFogRowCount>& TuningFogPrefs() {
  // The entries stand in the order of TuningFogRow, since the rows index this array directly; a
  // new row needs its place in both. The defaults are entry indexes, not the numbers shown: "31"
  // for FogAddress selects "32" in a list starting at 1, and "69" for TuningPitch selects "A5". In
  // the lists starting at 0, index and number are the same.
  static const std::array<PopupPref, TuningFogRowCount> prefs{{
      {"TuningInstrument", "0"},
      {"TuningPitch", "69"},
      {"FogAddress", "31"},
      {"FogOn", "255"},
      {"FogOff", "0"},
      {"SetupChannel1", "31"},
      {"SetupValue1", "0"},
      {"SetupChannel2", "31"},
      {"SetupValue2", "0"},
      {"SetupChannel3", "31"},
      {"SetupValue3", "0"},
  }};
  return prefs;
}

// The same list serves to fill a pop-up and to check its stored index, so a changed range changes
// both.
QStringList TuningFogItems(TuningFogRow row) {
  switch (row) {
    case TunerInstrument:
      return TunerInstrumentNames();
    case TunerPitch:
      return TunerNoteNames();
    case FogAddress:
    case SetupChannel1:
    case SetupChannel2:
    case SetupChannel3:
      // Address and channel lists start at 1, so the stored index is one less than the number
      // shown.
      return NumberItems(1, 32);
    default:
      // The fog levels and setup values come here, as would any row without a case of its own.
      // Index and shown number agree.
      return NumberItems(0, 255);
  }
}

// The row must be one of the real rows; TuningFogRowCount is only the count and would index past
// the end of the array.
int LoadTuningFogIndex(TuningFogRow row) {
  const PopupPref& pref = TuningFogPrefs()[row];
  const QString stored =
      PrefsStore::GetPrefString(QString::fromLatin1(pref.key), QString::fromLatin1(pref.defaultText));
  // Only the pitch cuts a number that is too high down to its last entry. In the other rows such a
  // number selects nothing.
  if (row == TunerPitch) return StoredPitchIndex(stored);
  // The list is built just for its length, which keeps the check in step with the entries offered.
  return StoredIndex(stored, int(TuningFogItems(row).size()));
}

// `selected` is indexed by TuningFogRow, like the key table. A row holding -1 is passed over and
// the remaining rows are still stored.
void StoreTuningFogOnClose(const std::array<int, TuningFogRowCount>& selected) {
  for (int row = 0; row < TuningFogRowCount; ++row)
    StorePopupIndex(QString::fromLatin1(TuningFogPrefs()[row].key), selected[row]);
}

// --- MIDI -------------------------------------------------------------------

QStringList DestinationEntries(const QString& firstEntry) {
  // The dictionary holds each name once, with the destination it names; the
  // names follow the order of those destinations.
  std::vector<std::pair<qint32, QString>> byDestination;
  // The pairs put the destination number first because pairs compare by their first member, which
  // makes the sort below follow the numbers and not the names.
  for (auto it = GlobalMethods::DestinationDictionary.cbegin(); it != GlobalMethods::DestinationDictionary.cend(); ++it)
    byDestination.emplace_back(it.value(), it.key());
  // Equal destinations fall back to the order of their names. With B at 2, A at 2 and C at 1 the
  // result is C, A, B.
  std::sort(byDestination.begin(), byDestination.end());
  // The first entry is added after the sort and so keeps index 0. With an empty dictionary it is
  // the whole list.
  QStringList entries{firstEntry};
  for (const auto& [destination, name] : byDestination) entries << name;
  return entries;
}

void StoreMidiPageOnClose(const MidiCloseValues& values) {
  PrefsStore::SetPrefString(QStringLiteral("MIDIFileDestination"), values.fileDestination);
  PrefsStore::SetPrefBoolean(QStringLiteral("MIDIReset"), values.reset);
  PrefsStore::SetPrefBoolean(QStringLiteral("SendMIDIPreEvents"), values.preEvents);
  PrefsStore::SetPrefBoolean(QStringLiteral("SendMIDINotesOff"), values.notesOff);
  // Goes through StorePopupIndex so that a box without a selection keeps the stored value; the
  // settings above are written in any case.
  StorePopupIndex(QStringLiteral("MIDIPatchStart"), values.patchStart);
  // The playback device may have changed: the next song on an external
  // destination looks it up again by the stored name.
  MIDIPlayer::MIDIIsInitialized = false;
}

// The preference and the variable in use are set together, so the two hold the same text
// afterwards.
void SetLightDevice(const QString& text) {
  PrefsStore::SetPrefString(QStringLiteral("MIDILightDevice"), text);
  GlobalMethods::MIDILightDevice = text;
}

// The key holds the channel number, not an index, hence the shift by one: "1" gives entry 0 and
// "16" gives entry 15, while "0" and "17" give -1.
int LightChannelIndex(const QString& stored) {
  const qint32 channel = platform::ValInt(stored);
  return channel >= 1 && channel <= 16 ? channel - 1 : -1;
}

void SetLightChannel(int index) {
  // An index of -1, as LightChannelIndex gives for an unusable channel, changes neither the
  // preference nor the channel in use.
  if (index < 0 || index > 15) return;
  // Undoes the shift of LightChannelIndex: entry 0 is stored and applied as channel 1.
  const qint32 channel = index + 1;
  PrefsStore::SetPrefString(QStringLiteral("MIDILightChannel"), platform::Str(channel));
  GlobalMethods::MIDILightChannel = channel;
}

}  // namespace MidiTuningPrefs
