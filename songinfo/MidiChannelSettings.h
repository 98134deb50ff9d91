#pragma once
// The per-channel MIDI settings of a playlist row (on/off, instrument,
// transposition, volume) as the song information window's MIDI page shows
// and edits them. The row keeps them in four cells of 16 comma-separated
// fields; the page reads them as the writer of the temporary MIDI file plays
// them, so what it shows is what will sound, and writes a cell back only when
// its settings changed.
#include <QString>
#include <QStringList>
#include <array>

namespace platform {
class FolderItem;
}

namespace MidiChannelSettings {

constexpr int kChannelCount = 16;
constexpr int kDrumChannel = 9;    // index of MIDI channel 10
constexpr int kNoInstrument = -1;  // the channel has no instrument of its own
constexpr int kInstrumentCount = 127;

struct Channel {
  bool enabled = true;
  int program = kNoInstrument;  // 0-126 (the drum kit: 0 on channel 10)
  int transpose = 0;            // semitones
  int volume = 100;             // percent
  bool operator==(const Channel&) const = default;
};
using Channels = std::array<Channel, kChannelCount>;
using Programs = std::array<int, kChannelCount>;

// The row's four cells.
struct Cells {
  QString enable;       // column 12
  QString instruments;  // column 14
  QString transpose;    // column 15
  QString volumes;      // column 21
  bool operator==(const Cells&) const = default;
};

// The programs the song file sets itself, per channel (-1 where it sets
// none); all -1 when the file cannot be read as a MIDI file.
Programs FileProgramsOf(const platform::FolderItem& song);
// The same as a row's original-instruments cell keeps them from when the
// song was added; all -1 for a cell without exactly 16 fields.
Programs ProgramsOfCell(const QString& originalInstruments);

// The settings the cells stand for. A cell without exactly 16 fields stands
// for the writer's defaults: every channel on, no transposition, the file's
// own programs; a volume field without a number is 100.
Channels Read(const Cells& cells, const Programs& filePrograms);

// Which cells a change of settings touches.
struct Changes {
  bool enable = false, instruments = false, transpose = false, volumes = false;
  bool Any() const { return enable || instruments || transpose || volumes; }
};
Changes Compare(const Channels& before, const Channels& after);

// The cells for `settings`: the cells whose settings differ from what
// `stored` stands for become 16 fields joined by ","; the others keep their
// text, so that settings nobody changed are written nowhere.
Cells Write(const Cells& stored, const Programs& filePrograms, const Channels& settings);

// --- what a channel's line of the page shows --------------------------------

// The General MIDI instrument names, program 0 to 126.
const QStringList& InstrumentNames();

struct LineView {
  QStringList items;         // the instrument pop-up's items
  int selected = -1;         // its chosen item, -1 for none
  bool boxEnabled = false;   // the on/off box can be clicked
  bool boxChecked = false;
  bool popupEnabled = false;
  bool slidersEnabled = false;
};
// Channel `index`'s line; `songIsMIDI` false: the song has no channels to
// set (a file that is not a MIDI file, or none).
LineView ViewOf(bool songIsMIDI, int index, const Channel& channel);

// The program an item of channel `index`'s pop-up stands for.
int ProgramOfItem(int index, int item);

// A slider's readout: the whole number, minus sign for negatives only.
QString Readout(int value);

}  // namespace MidiChannelSettings
