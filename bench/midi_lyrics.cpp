// Lyrics and chords assembled from a large karaoke file, as the lyric pane
// builds them when a MIDI song is selected: the file is read, its "/" and
// "\" marked syllables become lines, the chord channel's chords are named
// and placed above them, blank lines go, and the screens become the lyric
// rows. The file is made here: every line is three syllables over one bar
// with a chord at its start and two repeats of that chord within the bar,
// and every other line is an empty "/" (a blank line the clean-up removes).
// The argument is the number of lines; the file's size is reported beside.
// Run: bench_midi_lyrics
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>
#include <array>

#include "lyrics/ChordDetection.h"
#include "lyrics/LyricLoading.h"
#include "lyrics/LyricScreens.h"
#include "lyrics/MIDILyrics.h"
#include "midi/StandardMIDIFile.h"

namespace {

constexpr int kTicksPerBeat = 96;

void VariableLength(QByteArray& out, quint32 value) {
  QByteArray bytes;
  bytes.prepend(char(value & 0x7F));
  while ((value >>= 7) != 0) bytes.prepend(char(0x80 | (value & 0x7F)));
  out += bytes;
}

void Chunk(QByteArray& file, const char* id, const QByteArray& body) {
  file += id;
  const quint32 n = quint32(body.size());
  file.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
  file += body;
}

// A format-1 file: track 1 plays the chords on channel 1, track 2 holds the
// syllables as text events.
QByteArray KaraokeFile(int lines) {
  // Four chords in turn, each a triad.
  static const std::array<std::array<int, 3>, 4> chords = {{{60, 64, 67}, {65, 69, 72}, {67, 71, 74}, {57, 60, 64}}};
  QByteArray notes, text;
  quint32 noteDelta = 0, textDelta = 0;
  const auto meta = [&](const QByteArray& syllable, quint32 delta) {
    VariableLength(text, delta);
    text += "\xFF\x01";
    VariableLength(text, quint32(syllable.size()));
    text += syllable;
  };
  for (int line = 0; line < lines; ++line) {
    const bool blank = line % 2 == 1;
    if (blank) {
      meta(line % 8 == 7 ? "\\" : "/", textDelta);
      textDelta = 4 * kTicksPerBeat;
      noteDelta += 4 * kTicksPerBeat;
      continue;
    }
    meta(QByteArray(line % 8 == 6 ? "\\" : "/") + "la ", textDelta);
    meta("da ", kTicksPerBeat);
    meta("dum", kTicksPerBeat);
    textDelta = 2 * kTicksPerBeat;
    const auto& chord = chords[size_t(line / 2 % 4)];
    for (int beat = 0; beat < 3; ++beat) {  // the chord, then two repeats of it
      for (size_t k = 0; k < chord.size(); ++k) {
        VariableLength(notes, k == 0 ? noteDelta : 0);
        notes += char(0x90);
        notes += char(chord[k]);
        notes += char(80);
      }
      noteDelta = kTicksPerBeat;
    }
    noteDelta += kTicksPerBeat;
  }
  VariableLength(notes, 0);
  notes += QByteArray("\xFF\x2F\x00", 3);
  VariableLength(text, 0);
  text += QByteArray("\xFF\x2F\x00", 3);

  QByteArray file;
  Chunk(file, "MThd", QByteArray::fromHex("000100020060"));
  Chunk(file, "MTrk", notes);
  Chunk(file, "MTrk", text);
  return file;
}

void KaraokeAssembly(benchmark::State& state) {
  const QByteArray file = KaraokeFile(int(state.range(0)));
  std::array<qint32, 16> volumes;
  volumes.fill(100);
  const MIDIPlayer::SMFReadResult read = MIDIPlayer::ReadStandardMIDIFile(file, volumes);
  if (!read.ok) {
    state.SkipWithError("the generated file was refused");
    return;
  }
  size_t rows = 0;
  for (auto _ : state) {
    MIDIPlayer::AssembleKaraokeLyrics(read.song, 2, 1);
    rows = LyricLoading::RowsFromScreens().size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["file_KB"] = double(file.size()) / 1024.0;
  state.counters["chords"] = double(MIDIPlayer::Chord.size() - 1);
  state.counters["lines"] = double(MIDIPlayer::LyricLine.size() - 1);
  state.counters["screens"] = double(rows);
}

}  // namespace

BENCHMARK(KaraokeAssembly)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The rich text of the lines reads the lyric font and colours from the
  // preferences, as the show does.
  QTemporaryDir home;  // a private home: nothing of the user's is read or written
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
