/*
 * Translates a row's four comma-separated cells into sixteen Channel records and back, and derives
 * what each channel's line shows. Read fills the records, taking programs from the song file where
 * the instruments cell is unusable. ViewOf turns one record into the state of its controls, and
 * ProgramOfItem maps a chosen item back to a program. Write reads the stored cells again as its
 * baseline, so it needs the same file programs that Read was given, or untouched instruments could
 * count as changed.
 */
#include "songinfo/MidiChannelSettings.h"

#include <algorithm>
#include <cmath>

#include "midi/StandardMIDIFile.h"
#include "platform/FolderItem.h"
#include "platform/NumberText.h"
#include "playlist/PlaylistRow.h"

namespace MidiChannelSettings {

namespace {

// The 16 fields of a cell, or none when it does not have exactly 16: the
// temporary file's writer then plays its defaults.
bool SixteenFields(const QString& cell, QStringList& fields) {
  // Empty fields count: fifteen commas alone make 16 fields, an empty cell makes one, and a
  // trailing comma after 16 values makes 17 and fails. `fields` is overwritten either way.
  fields = cell.split(QLatin1Char(','));
  return fields.size() == kChannelCount;
}

// A field as a whole number, brought within `lo`..`hi` while still a double
// (a huge value has no integer). Values beyond the bounds mean the same to
// the writer as the bounds do: nothing sounds, or no program is sent.
int Whole(const QString& field, double lo, double hi) {
  // The clamp has to precede the conversion, because converting a double outside int's range is
  // undefined. Fractions drop toward zero, so "-2.7" becomes -2, and "100000" within -128..128
  // becomes 128.
  return int(std::clamp(std::trunc(platform::Val(field)), lo, hi));
}

template <typename Field>
QString Joined(const Channels& settings, Field field) {
  // `field` picks one number from a channel; the result follows channel order, which is how Read
  // assigns the fields.
  QStringList fields;
  for (const Channel& c : settings) fields << QString::number(field(c));
  return fields.join(QLatin1Char(','));
}

}  // namespace

Programs FileProgramsOf(const platform::FolderItem& song) {
  Programs programs;
  // A std::array of int starts with indeterminate values, so it is filled before any early return.
  programs.fill(kNoInstrument);
  if (song.IsNull()) return programs;
  // The same programs a song gets when it is added to a playlist.
  QStringList row;
  // This scratch row starts empty and serves only to obtain the original-instruments cell; it goes
  // through MakeWhole before a column is indexed.
  PlaylistRow::MakeWhole(row);
  PlaylistRow::SetMIDIColumnsFromFile(row, song);
  return ProgramsOfCell(row[PlaylistRow::OriginalMIDIInstrumentString]);
}

Programs ProgramsOfCell(const QString& originalInstruments) {
  Programs programs;
  programs.fill(kNoInstrument);
  QStringList fields;
  if (!SixteenFields(originalInstruments, fields)) return programs;
  for (int k = 0; k < kChannelCount; ++k) programs[size_t(k)] = fields[k].toInt();
  return programs;
}

Channels Read(const Cells& cells, const Programs& filePrograms) {
  Channels channels;
  QStringList fields;
  // Each cell is judged on its own, and a malformed one leaves the defaults of Channel in place.
  // In a well-formed one only the value 1 switches a channel on; "0", "2" or an empty field
  // switches it off.
  if (SixteenFields(cells.enable, fields))
    for (int k = 0; k < kChannelCount; ++k) channels[size_t(k)].enabled = platform::Val(fields[k]) == 1.0;
  if (SixteenFields(cells.instruments, fields)) {
    // The bounds reach one step past the special values: -2 and -1 both count as no instrument in
    // ViewOf, while 127 and 128 have no name and so show no selection.
    for (int k = 0; k < kChannelCount; ++k) channels[size_t(k)].program = Whole(fields[k], -2, kInstrumentCount + 1);
  } else {
    for (int k = 0; k < kChannelCount; ++k) channels[size_t(k)].program = filePrograms[size_t(k)];
  }
  if (SixteenFields(cells.transpose, fields))
    for (int k = 0; k < kChannelCount; ++k) channels[size_t(k)].transpose = Whole(fields[k], -128, 128);
  // The volumes enter with the parse of the song, field by field.
  const std::array<qint32, 16> volumes = MIDIPlayer::ChannelVolumesFromText(cells.volumes);
  for (int k = 0; k < kChannelCount; ++k) channels[size_t(k)].volume = volumes[size_t(k)];
  return channels;
}

Changes Compare(const Channels& before, const Channels& after) {
  Changes changes;
  for (int k = 0; k < kChannelCount; ++k) {
    const Channel& a = before[size_t(k)];
    const Channel& b = after[size_t(k)];
    // One differing channel is enough to mark the whole cell, since a cell is only ever rewritten
    // with all its fields.
    changes.enable |= a.enabled != b.enabled;
    changes.instruments |= a.program != b.program;
    changes.transpose |= a.transpose != b.transpose;
    changes.volumes |= a.volume != b.volume;
  }
  return changes;
}

Cells Write(const Cells& stored, const Programs& filePrograms, const Channels& settings) {
  // The comparison is between meanings, not texts: an empty enable cell already stands for all
  // channels on, so it stays empty until one is switched off. Switching off channel 3 then writes
  // "1,1,0,1" and so on to 16 fields.
  const Changes changes = Compare(Read(stored, filePrograms), settings);
  Cells cells = stored;
  if (changes.enable) cells.enable = Joined(settings, [](const Channel& c) { return c.enabled ? 1 : 0; });
  if (changes.instruments) cells.instruments = Joined(settings, [](const Channel& c) { return c.program; });
  // A rewritten cell takes the values as Read bounded them, so a transposition of "200" on another
  // channel comes out as "128".
  if (changes.transpose) cells.transpose = Joined(settings, [](const Channel& c) { return c.transpose; });
  if (changes.volumes) cells.volumes = Joined(settings, [](const Channel& c) { return c.volume; });
  return cells;
}

const QStringList& InstrumentNames() {
  // The position in the list is the program number: entry 0 is the first piano, 40 is "Violin" and
  // 126 is "Applause". Moving, adding or dropping a name shifts what ViewOf selects and what
  // ProgramOfItem returns, and the count must stay equal to kInstrumentCount.
  static const QStringList names = {
      "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
      "Rhodes Piano", "Chorused Piano", "Harpsichord", "Clavinet",
      "Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
      "Draw Organ", "Percussive Organ", "Rock Organ", "Church Organ", "Reed Organ", "Accordian", "Harmonica",
      "Tango Accordian",
      "Acoustic Nylon Guitar", "Acoustic Steel Guitar", "Electric Jazz Guitar", "Electric Clean Guitar",
      "Electric Guitar Muted", "Overdriven Guitar", "Distortion Guitar", "Guitar Harmonics",
      "Wood Bass", "Electric Bass Fingered", "Electric Bass Picked", "Fretless Bass", "Slap Bass 1", "Slap Bass 2",
      "Synth Bass 1", "Synth Bass 2",
      "Violin", "Viola", "Cello", "Contrabass", "Tremolo Strings", "PizzicatoStrings", "Orchestral Harp", "Timpani",
      "Acoustic String Ensemble 1", "Acoustic String Ensemble 2", "Synth Strings 1", "Synth Strings 2", "Aah Choir",
      "Ooh Choir", "Synvox", "Orchestra Hit",
      "Trumpet", "Trombone", "Tuba", "Muted Trumpet", "French Horn", "Brass Section", "Synth Brass 1",
      "Synth Brass 2",
      "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon", "Clarinet",
      "Piccolo", "Flute", "Recorder", "Pan Flute", "Bottle Blow", "Shakuhachi", "Whistle", "Ocarina",
      "Square Lead", "Saw Lead", "Calliope", "Chiffer", "Synth Lead 5", "Synth Lead 6", "Synth Lead 7",
      "Synth Lead 8",
      "Synth Pad 1", "Synth Pad 2", "Synth Pad 3", "Synth Pad 4", "Synth Pad 5", "Synth Pad 6", "Synth Pad 7",
      "Synth Pad 8",
      "Ice Rain", "Soundtracks", "Crystal", "Atmosphere", "Bright", "Goblin", "Echoes", "Space",
      "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shanai",
      "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Tom", "Synth Tom",
      "Reverse Cymbal",
      "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter", "Applause"};
  return names;
}

LineView ViewOf(bool songIsMIDI, int index, const Channel& channel) {
  LineView view;
  // A song without channels, or a channel without an instrument: nothing to
  // switch or move.
  if (!songIsMIDI || channel.program < 0) {
    // The early return leaves every enabling flag of LineView at its default of false.
    view.items = {QStringLiteral("None")};
    view.selected = 0;
    return view;
  }
  if (index == kDrumChannel) {
    view.items = {QStringLiteral("Drums")};
    // The one item stands for program 0; any higher program leaves the pop-up without a selection.
    view.selected = channel.program == 0 ? 0 : -1;
  } else {
    view.items = InstrumentNames();
    view.selected = channel.program < kInstrumentCount ? channel.program : -1;
  }
  // The box stays clickable on a silenced channel, as it is the way to switch it on again; the
  // pop-up and sliders follow the channel's state.
  view.boxEnabled = true;
  view.boxChecked = channel.enabled;
  view.popupEnabled = channel.enabled;
  view.slidersEnabled = channel.enabled;
  return view;
}

// On the drum channel every item gives program 0; elsewhere the item index is the program, so -1
// for no selection comes back as kNoInstrument.
int ProgramOfItem(int index, int item) { return index == kDrumChannel ? 0 : item; }

QString Readout(int value) { return QString::number(value); }

}  // namespace MidiChannelSettings
