#include "midi/InstrumentMuting.h"

#include <QFile>

#include "app/util/MediaFacts.h"
#include "platform/CellTable.h"
#include "platform/FileReference.h"

namespace InstrumentMuting {

const QString& InstrumentNameText() {
  static const QString text = QStringLiteral(
      "Acoustic Grand Piano%Bright Acoustic Piano%Electric Grand Piano%Honky-tonk Piano%"
      "Rhodes Piano%Chorused Piano%Harpsichord%Clavinet%Celesta%Glockenspiel%Music Box%"
      "Vibraphone%Marimba%Xylophone%Tubular Bells%Dulcimer%Draw Organ%Percussive Organ%"
      "Rock Organ%Church Organ%Reed Organ%Accordian%Harmonica%Tango Accordian%"
      "Acoustic Nylon Guitar%Acoustic Steel Guitar%Electric Jazz Guitar%Electric Clean Guitar%"
      "Electric Guitar Muted%Overdriven Guitar%Distortion Guitar%Guitar Harmonics%Wood Bass%"
      "Electric Bass Fingered%Electric Bass Picked%Fretless Bass%Slap Bass 1%Slap Bass 2%"
      "Synth Bass 1%Synth Bass 2%Violin%Viola%Cello%Contrabass%Tremolo Strings%"
      "PizzicatoStrings%Orchestral Harp%Timpani%Acoustic String Ensemble 1%"
      "Acoustic String Ensemble 2%Synth Strings 1%Synth Strings 2%Aah Choir%Ooh Choir%Synvox%"
      "Orchestra Hit%Trumpet%Trombone%Tuba%Muted Trumpet%French Horn%Brass Section%"
      "Synth Brass 1%Synth Brass 2%Soprano Sax%Alto Sax%Tenor Sax%Baritone Sax%Oboe%"
      "English Horn%Bassoon%Clarinet%Piccolo%Flute%Recorder%Pan Flute%Bottle Blow%Shakuhachi%"
      "Whistle%Ocarina%Square Lead%Saw Lead%Calliope%Chiffer%Synth Lead 5%Synth Lead 6%"
      "Synth Lead 7%Synth Lead 8%Synth Pad 1%Synth Pad 2%Synth Pad 3%Synth Pad 4%Synth Pad 5%"
      "Synth Pad 6%Synth Pad 7%Synth Pad 8%Ice Rain%Soundtracks%Crystal%Atmosphere%Bright%"
      "Goblin%Echoes%Space%Sitar%Banjo%Shamisen%Koto%Kalimba%Bagpipe%Fiddle%Shanai%Tinkle Bell%"
      "Agogo%Steel Drums%Woodblock%Taiko Drum%Melodic Tom%Synth Tom%Reverse Cymbal%"
      "Guitar Fret Noise%Breath Noise%Seashore%Bird Tweet%Telephone Ring%Helicopter%Applause%"
      "Gunshot");
  return text;
}

QStringList InstrumentNames() { return InstrumentNameText().split(QLatin1Char('%')); }

std::array<qint32, kChannelCount> ChannelStartPrograms(const MIDIPlayer::ParsedSong& song) {
  std::array<qint32, kChannelCount> programs;
  programs.fill(-1);
  std::array<bool, kChannelCount> decided{};
  // Entry 0 is the tables' placeholder, not an event.
  for (size_t i = 1; i < song.Channels.size() && i < song.EventType.size(); ++i) {
    const qint32 channel = song.Channels[i];
    if (channel < 1 || channel > kChannelCount) continue;
    const size_t k = size_t(channel - 1);
    if (decided[k]) continue;
    if (channel == kDrumChannel) {
      programs[k] = 0;
      decided[k] = true;
    } else if (song.EventType[i] == MIDIPlayer::kProgramChange && i < song.MIDIParam1.size()) {
      programs[k] = song.MIDIParam1[i];
      decided[k] = true;
    } else {
      // Until a program change says otherwise the channel plays the default
      // program: a song that never sets one must not fall silent.
      programs[k] = 0;
    }
  }
  return programs;
}

QString ChannelEnableText(const std::array<qint32, kChannelCount>& startPrograms, const InstrumentChoice& choice) {
  QStringList fields;
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    const qint32 program = startPrograms[size_t(channel - 1)];
    bool on = false;
    if (program >= 0 && program < kInstrumentCount)
      on = channel == kDrumChannel ? choice.DrumTrack : choice.Instrument[size_t(program)];
    fields << (on ? QStringLiteral("1") : QStringLiteral("0"));
  }
  return fields.join(QLatin1Char(','));
}

platform::FolderItem ResolveSongFile(const QString& savedReference) {
  const platform::FolderItem file = platform::ResolvePersistentReference(savedReference);
  if (file.IsNull() || file.IsFolder()) return {};
  return file;
}

bool IsMIDISong(const platform::FolderItem& file) {
  return GlobalMethods::GetFileType(file) == QLatin1String("MIDI");
}

QString SongEnableText(const platform::FolderItem& file, const InstrumentChoice& choice) {
  MIDIPlayer::ParsedSong song;
  QFile in(file.Path());
  if (!file.IsNull() && in.open(QIODevice::ReadOnly)) {
    // Only programs are read here: the channel volumes are left at full.
    MIDIPlayer::SMFReadResult read =
        MIDIPlayer::ReadStandardMIDIFile(MIDIPlayer::ReadWholeFile(in), MIDIPlayer::ChannelVolumesFromText(QString()));
    if (read.ok) song = std::move(read.song);
  }
  return ChannelEnableText(ChannelStartPrograms(song), choice);
}

namespace {

void WriteEnableText(platform::CellTable& playlist, int row, const QString& text, PassResult& result) {
  if (playlist.Cell(row, kTrackEnableColumn) != text) result.changedRows.push_back(row);
  playlist.SetCell(row, kTrackEnableColumn, text);
}

}  // namespace

PassResult SetSelectedSong(platform::CellTable& playlist, const InstrumentChoice& choice) {
  PassResult result;
  const int row = playlist.ListIndex();
  if (row < 0) return result;
  const platform::FolderItem file = ResolveSongFile(playlist.Cell(row, kSongFileColumn));
  WriteEnableText(playlist, row, SongEnableText(file, choice), result);
  result.reloadSelectedSong = true;
  return result;
}

PassResult SetEntirePlaylist(platform::CellTable& playlist, const InstrumentChoice& choice) {
  PassResult result;
  for (int row = 0; row < playlist.ListCount(); ++row) {
    const platform::FolderItem file = ResolveSongFile(playlist.Cell(row, kSongFileColumn));
    if (!IsMIDISong(file)) continue;
    WriteEnableText(playlist, row, SongEnableText(file, choice), result);
  }
  const int selected = playlist.ListIndex();
  result.reloadSelectedSong = selected >= 0 && IsMIDISong(ResolveSongFile(playlist.Cell(selected, kSongFileColumn)));
  return result;
}

}  // namespace InstrumentMuting
