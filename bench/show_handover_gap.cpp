// What the audience hears where one song of a show hands over to the next:
// a playlist of short songs, WAV and MP3 in turn, each ending "Off" (go on
// with the next song; the last "On"), played by the main window on the
// program's device output to a private JACK server (256-frame period,
// dummy driver), while a client of ours records what the output sends. Each
// song is found again, sample for sample, in the recording; printed per
// hand-over is the silence between the last frame of a song and the first
// frame of the next (negative: they overlapped), and the count and extremes
// over the run (goal: 0 frames at every hand-over, the recording there being
// exactly one song followed by the other). Where the server's xruns damaged
// the recording (our client missed a period, or a song's start is not found
// where the song before ended and sound, not silence, lies between), the
// hand-over is reported as not measured, with what the recording lost and
// the xruns near it, and not as a gap; a gap that is silence stays a gap,
// xruns or not. --xrun-in K S holds our client up once for 40 ms, S
// seconds into song K (1 .. N-1): the server loses periods there, as under
// load. With --ending LoopGo every song
// but the last loops ("Loop And Continue") and the stop command is given
// half-way through its second pass: the pass plays out and the next song
// follows it; each song is then found twice in a row (its wrap must be exact
// too) before the next.
// The show's side of each hand-over is measured too, against the moment the
// server plays the next song's first frame (its recorded frame, the period it
// passed in, the server's playback latency, on the steady clock): every song
// has a light cue at 0 s and one at 0.5 s (channel 1 to a value of the
// song's own, read back as frames at the other end of a pseudo-terminal that
// stands in for the serial line), a MIDI cue at 0 s (when its row is
// selected) and a lyric line at 0 s (when the lyric pane, shown, is painted
// with it: an event filter on the pane takes the paint's time). Printed per
// kind of hand-over: p50 and max of each (goal: the cues within 10 ms after
// the sound, the song-start pass and the lyric pane within 20 ms; before the
// sound is negative, and wrong too). With --midi the songs go WAV, MP3, WAV,
// MIDI in turn (a MIDI song's start is where the song before it ended, when
// its own sound cannot be found again sample for sample; it is the copy
// its player plays, to the beat after its last note). With --missing K the
// file of song K (1 .. N-2) is gone before the show starts: the show passes
// it over, and the hand-over measured there is from song K-1 to song K+1.
// With --no-start-cue the songs have no light cue at 0 s; their cue at 0.5 s
// also fades channel 2 over a minute, so the light sender runs at every
// song's start, and the start pass measured is the first pass of every
// channel (channel 32's frame) on the line from the sound on.
// A show's run: --seconds S makes each song S seconds long (1 by default);
// --ending Mix makes every fifth song (from the third, not a MIDI one) loop
// ("Loop And Continue", stopped half-way through its second pass) and the
// others go on; --show-cues gives every song cue files of a show's size
// (bench/ShowCueFiles.h: a light-show row every half second for the song's
// length with channel 2 always fading, a lyric line every half second, a
// hotkey sequence) and a record in the song database, and prints, per song
// start, every light cue and lyric line of the song's first pass against
// the sound heard (the lyric pane painted with that line), and the longest
// silence of the serial line in the two seconds from the hand-over on; and
// over the whole show every cue of each song's first pass (a light, MIDI and
// hotkey row and a lyric line every half second) against its moment's sound
// as it left the server (the song's frame at the cue's time in the
// recording): the light rows when they fired and when their frame (channel
// 3 at the row's own value) arrived at the line's other end, the MIDI and
// hotkey rows when they fired, the lyric lines when the pane was painted
// with them; p50, p99 and max of each (goal: within 10 ms after the sound);
// --lock K M holds the song database locked by a second connection of the
// benchmark ("begin exclusive") from song K's start to song M's, and after
// the show every song's play count is read back from the database (goal:
// each at 1); --stalls runs the stall finder on the UI thread
// (bench/StallFinder.h) and prints every stall of 20 ms or more with its
// stacks, against the song starts, and the UI thread's longest step (an
// event posted to it, the longest wait for its delivery) from 2 s before each
// song's sound to 2 s after.
// With --rate HZ the server runs at that rate: the output resamples the
// songs, whose sound can then not be found again sample for sample. The
// songs are then WAVs of one unbroken sound (tests/support/SeamlessTone.h),
// each a whole number of its steps long: every hand-over and wrap is
// measured by how far it moves the sound that follows (goal: exact, well
// under a frame) and what a window across it holds besides that sound, and
// the whole show's length heard against the songs' own.
// Run: bench_show_handover_gap [--songs N] (12 by default, at least 2)
//                              [--ending Off|LoopGo|Mix] [--period FRAMES] (256) [--rate HZ] [--midi] [--missing K]
//                              [--no-start-cue] [--seconds S] [--show-cues] [--lock K M] [--stalls] [--xrun-in K S]
// A 45-minute show, every cue timed against the sound heard: --songs 12 --seconds 193 --ending Mix --show-cues
// --stalls (two of the songs loop: 14 passes of 193 s).
// Its own memory is not the program's: it holds the recording (sized up
// front for the whole show) and keeps every frame the light line carried and
// every cue's moment, which grow with the show; bench_long_show_memory
// measures the program's memory over a long show.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include <QEvent>
#include <QRegularExpression>
#include <map>
#include <string>

#include "engine/ShowCueList.h"
#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "app/ui/AlertWindows.h"
#include "app/util/TextRoutines.h"
#include "bench/FreshHome.h"
#include "bench/JackOutputRun.h"
#include "bench/SerialLineEnd.h"
#include "bench/ShowCueFiles.h"
#include "bench/StallFinder.h"
#include "bench/StereoWav.h"
#include "engine/ui/SongVolumePopups.h"
#include "lighting/LightOutput.h"
#include "lighting/LightOutputState.h"
#include "lyrics/LyricFile.h"
#include "lyrics/LyricRichText.h"
#include "midi/MIDIPlayer.h"
#include "midi/MidiSongReader.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "platform/SerialPort.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "tests/support/SeamlessTone.h"
#include "tests/support/midi/SmfWriter.h"
#include "ui/mainwindow/RunWindow.h"

namespace mediatest {
QByteArray MakeMp3(int64_t frames, int rate);
}

namespace {

using platform::media::kSampleRate;

// Song k's WAV: 16-bit stereo, never silent, its frames told apart from
// every other song's and from its own elsewhere (no period: a long song is
// found at one place only).
QByteArray CountingWav(int k, int64_t frames) {
  return benchshow::StereoWav(frames, [k](int64_t n) {
    uint32_t h = uint32_t(n) * 2654435761u ^ uint32_t(k + 1) * 2246822519u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return int16_t(1 + h % 30000);
  });
}

// The song as the engine decodes it (interleaved stereo).
std::vector<float> Decoded(const QString& path) {
  std::vector<float> all;
  std::shared_ptr<platform::media::Movie> movie = platform::media::Movie::Open(path);
  if (!movie) return all;
  std::unique_ptr<platform::media::AudioSource> source = movie->CreateSource();
  std::vector<float> block(4096 * 2);
  for (int n; source && (n = source->Read(block.data(), 4096)) > 0;) all.insert(all.end(), block.begin(), block.begin() + n * 2);
  return all;
}

// Where frame 0 of `song` lies in `rec` (frames), searched from frame `from`
// on: the song's middle, all but 50 ms at either end, must match exactly.
// -1 when it is not there. A long song is looked for by a part of it (two
// seconds after its first 50 ms, or before its last 50 ms), so that a period
// the server lost elsewhere in it does not lose the song. It is looked for
// up to `within` frames after `from` only: an MP3 song is a steady tone,
// which a damaged part of it (a period lost in it) would otherwise match in
// a later MP3 song, and every song after would be looked for from there.
enum class Part { Whole, Head, Tail };
constexpr int64_t kAnywhere = int64_t(1) << 40;
int64_t Find(const std::vector<float>& rec, const std::vector<float>& song, int64_t from, Part part = Part::Head,
             int64_t within = kAnywhere) {
  const int64_t n = int64_t(song.size() / 2);
  const int64_t margin = kSampleRate / 20;
  if (n <= 2 * margin) return -1;
  int64_t lo = margin, hi = n - margin;
  if (part == Part::Head) hi = std::min(hi, margin + 2 * kSampleRate);
  if (part == Part::Tail) lo = std::max(lo, hi - 2 * kSampleRate);
  const int64_t recFrames = int64_t(rec.size() / 2);
  for (int64_t at = std::max<int64_t>(from, 0); at + hi <= recFrames && at <= from + within; ++at) {
    if (rec[size_t(at + lo) * 2] != song[size_t(lo) * 2]) continue;
    bool same = true;
    for (int64_t i = lo * 2; i < hi * 2 && same; ++i) same = rec[size_t(at * 2 + i)] == song[size_t(i)];
    if (same) return at;
  }
  return -1;
}

using benchsupport::SteadyMicroseconds;

// What of a song's start the show did, and when (steady clock, microseconds).
enum class Seen { MIDICue, LightCueFired, LightCueOnLine, LateLightFired, LateLightOnLine, LyricPainted };
constexpr const char* kSeenNames[] = {"MIDI cue at 0 s, fired",          "light cue at 0 s, fired",
                                      "light cue at 0 s, on the line (start pass)", "light cue at 0.5 s, fired",
                                      "light cue at 0.5 s, on the line", "lyric at 0 s, pane painted"};
constexpr int kSeenKinds = 6;

// Channel 1's values for song k's cues at 0 s and at 0.5 s: the song's own.
int StartValue(int k) { return 1 + (2 * k) % 250; }
int LateValue(int k) { return 2 + (2 * k) % 250; }

// Song k's light show (channel 1 only; 999 leaves a channel as it is), MIDI
// cue list and lyric file.
bool WriteSongCues(const QString& dir, int k, const QString& title, bool startCue, double showSeconds,
                   QString& lightFile, QString& midiFile, QString& hotkeyFile) {
  auto lightLine = [](const char* name, const char* timeCode, int value, const char* seconds) {
    QString line = QString::fromLatin1(name) + '\t' + QString::fromLatin1(timeCode) + '\t' + QString::number(value);
    for (int ch = 2; ch <= 32; ++ch) line += QStringLiteral("\t999");
    return line + '\t' + QString::fromLatin1(seconds) + '\r';
  };
  // Without a 0 s cue: the 0.5 s cue's channel 2 fades to 0 or 250 in turn
  // over 60 s (the fade speeds came in with version 6).
  QString fading = QStringLiteral("Late\t00:00:00.500\t%1\t%2").arg(LateValue(k)).arg(k % 2 ? 0 : 250);
  for (int ch = 3; ch <= 32; ++ch) fading += QStringLiteral("\t999");
  fading += QStringLiteral("\t0.5\t0\t60");
  for (int ch = 3; ch <= 32; ++ch) fading += QStringLiteral("\t0");
  fading += QStringLiteral("\t3\t0\r");
  const QString light = startCue ? QStringLiteral("Version=4\r") + lightLine("Start", "00:00:00.000", StartValue(k), "0") +
                                       lightLine("Late", "00:00:00.500", LateValue(k), "0.5")
                                 : QStringLiteral("Version=6\r") + fading;
  QString midi = QStringLiteral("Start\t00:00:00:000\t1\tSynth A\t0\t5\t0");
  for (int slot = 2; slot <= 6; ++slot) midi += QStringLiteral("\t0\tNone Selected\t0\t0\t0");
  midi += QStringLiteral("\t0\t1\r");
  lightFile = dir + QStringLiteral("/Song %1.lsh").arg(k);
  midiFile = dir + QStringLiteral("/Song %1.mds").arg(k);
  for (const auto& [path, text] : {std::pair{lightFile, light}, std::pair{midiFile, midi}}) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toLatin1()) < 0) return false;
  }
  if (showSeconds > 0) {
    // A show's size: the light show, MIDI cues, hotkeys and lyrics of the song's length.
    hotkeyFile = dir + QStringLiteral("/Song %1.hks").arg(k);
    return benchshow::WriteFile(lightFile, benchshow::ShowLightShow(showSeconds, startCue, StartValue(k), LateValue(k))) &&
           benchshow::WriteFile(midiFile, benchshow::ShowMidiEvents(showSeconds)) &&
           benchshow::WriteFile(hotkeyFile, benchshow::ShowHotkeys(showSeconds)) &&
           benchshow::WriteShowLyrics(title, showSeconds);
  }
  const std::vector<LyricRow> rows{{GlobalMethods::MakeRichText(QStringLiteral("%1 first line").arg(title)),
                                    GlobalMethods::TimeCode(0), QStringLiteral("0"), QStringLiteral("0")}};
  return LyricFile::Write(LyricFile::FileForTitle(title, LyricFile::Kind::Version4), LyricFile::Kind::Version4, rows);
}

// Notes the first paint of the lyric pane after its line became song k's.
class PanePaints : public QObject {
 public:
  explicit PanePaints(RunWindow* window) : window_(window) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      if (window_->LyricDisplay->document()->isEmpty()) emptyAt.push_back(SteadyMicroseconds());
      const QString& lyric = window_->CurrentLyric;
      for (int at = lyric.indexOf(QLatin1String("Song ")); at >= 0 && at + 5 < lyric.size(); at = -1) {
        const QString after = lyric.mid(at + 5);
        const int k = after.section(QLatin1Char(' '), 0, 0).toInt();
        const int64_t now = SteadyMicroseconds();
        if (!paintedAt.count(k)) paintedAt[k] = now;
        // A show-sized lyric file's line i: "Song k line i" (in rich text).
        static const QRegularExpression lineOf(QStringLiteral("^\\d+ line (\\d+)"));
        if (const QRegularExpressionMatch m = lineOf.match(after); m.hasMatch())
          linePaintedAt[k].try_emplace(m.captured(1).toInt(), now);
      }
    }
    return QObject::eventFilter(o, e);
  }
  std::map<int, int64_t> paintedAt;
  std::map<int, std::map<int, int64_t>> linePaintedAt;
  std::vector<int64_t> emptyAt;  // every paint of the pane with nothing on it

 private:
  RunWindow* window_;
};

std::string Spread(std::vector<double> v) {
  if (v.empty()) return "        -        -";
  std::sort(v.begin(), v.end());
  char text[64];
  std::snprintf(text, sizeof text, "%9.2f%9.2f", v[v.size() / 2], v.back());
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  int songs = 12;
  int period = benchsupport::JackOutputRun::kPeriodFrames;
  int rate = kSampleRate;
  QString ending = QStringLiteral("Off");
  int missing = -1;
  double songSeconds = 1;
  int lockFrom = -1, lockTo = -1;
  int stallIn = -1;
  double stallAfter = 0;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0) songSeconds = std::max(1.0, std::atof(argv[i + 1]));
    if (std::strcmp(argv[i], "--lock") == 0 && i + 2 < argc) {
      lockFrom = std::atoi(argv[i + 1]);
      lockTo = std::atoi(argv[i + 2]);
    }
    if (std::strcmp(argv[i], "--songs") == 0) songs = std::max(2, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--period") == 0) period = std::max(16, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--rate") == 0) rate = std::clamp(std::atoi(argv[i + 1]), 8000, 192000);
    if (std::strcmp(argv[i], "--ending") == 0) ending = QString::fromLatin1(argv[i + 1]);
    if (std::strcmp(argv[i], "--missing") == 0) missing = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--xrun-in") == 0 && i + 2 < argc) {
      stallIn = std::atoi(argv[i + 1]);
      stallAfter = std::max(0.0, std::atof(argv[i + 2]));
    }
  }
  if (missing < 1 || missing > songs - 2) missing = -1;
  // The song heard before song k: the one before it, or before the missing one.
  const auto before = [missing](int k) { return k - 1 == missing ? k - 2 : k - 1; };
  bool withMidi = false;
  bool startCue = true;
  const bool resampled = rate != kSampleRate;
  for (int i = 1; i < argc; ++i) withMidi = withMidi || (!resampled && std::strcmp(argv[i], "--midi") == 0);
  for (int i = 1; i < argc; ++i) startCue = startCue && std::strcmp(argv[i], "--no-start-cue") != 0;
  bool showCues = false, findStalls = false;
  for (int i = 1; i < argc; ++i) showCues = showCues || std::strcmp(argv[i], "--show-cues") == 0;
  for (int i = 1; i < argc; ++i) findStalls = findStalls || std::strcmp(argv[i], "--stalls") == 0;
  const bool withDatabase = showCues || lockFrom >= 0;
  const bool mixed = ending == QStringLiteral("Mix");
  const bool loops = ending == QStringLiteral("LoopGo") || mixed;
  const bool haveMidiFont = withMidi && !platform::media::SoundFontPath().isEmpty();
  const auto midiSongAt = [&](int k) { return haveMidiFont && k % 4 == 3; };
  // Whether song k loops (and plays two passes).
  const auto loopsAt = [&](int k) {
    if (k + 1 >= songs) return false;
    return mixed ? k % 5 == 2 && !midiSongAt(k) : loops;
  };
  const auto passesOf = [&](int k) { return loopsAt(k) ? 2 : 1; };
  const auto framesOf = [&](int k) {
    if (resampled) return mediatest::kSeamlessStep * (int64_t(songSeconds * kSampleRate) / mediatest::kSeamlessStep + k);
    return int64_t(songSeconds * kSampleRate) + 1237 * k;
  };

  QTemporaryDir home;
  benchhome::Use(home.path());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QUORVANE_MIDI_BACKEND", "virtual");
  QApplication qapp(argc, argv);

  // The server before the output, which finds it by its name.
  double seconds = 10;
  for (int k = 0; k < songs; ++k) seconds += (double(framesOf(k)) / kSampleRate + 0.1) * passesOf(k) + 0.3;
  benchsupport::JackOutputRun jackRun(int64_t(seconds * rate), period, rate);
  if (!jackRun.StartServer() || !jackRun.OpenOutput()) {
    std::printf("hand-over gap on JACK: the run could not be made: %s\n", qPrintable(jackRun.Error()));
    return 3;
  }
  platform::media::SetDefaultOutput(jackRun.Output());

  Main app;
  auto* window = benchsupport::OpenShowWindow();
  benchsupport::SerialLineEnd line;
  if (!benchsupport::ConnectLightLine(*window, line)) return 1;
  const platform::FolderItem lyricsFolder(home.path() + QStringLiteral("/Lyric Files"));
  lyricsFolder.CreateAsFolder();
  PrefsStore::SetPrefFolderItem(QStringLiteral("LyricsFolder"), lyricsFolder);
  // Four notes over the song's length.
  const QByteArray midiSong = testsupport::FourNotes(60, quint32(240 * songSeconds));
  MIDIPlayer::MIDIFileDestination = -1;  // MIDI songs play through the song players
  MIDIPlayer::InstallMidiSongReader();    // as the program's start does

  // WAV and MP3 in turn, of slightly different lengths, so that the songs'
  // ends fall at different places in the server's periods.
  const QByteArray mp3 = mediatest::MakeMp3(int64_t(songSeconds * kSampleRate), kSampleRate);
  if (withDatabase) {
    // The songs' records, as a show's library keeps them.
    GlobalMethods::TheAudioFolder = platform::FolderItem(home.path());
    DatabaseModule::CreateNewDatabase();
    DatabaseModule::OpenDatabase();
    if (!DatabaseModule::SongDatabase()) {
      std::printf("hand-over gap on JACK: the song database could not be made\n");
      return 3;
    }
  }
  std::vector<QString> paths;
  std::vector<bool> isMp3, isMidi;
  if (withMidi && !haveMidiFont) std::printf("no General MIDI SoundFont: no MIDI songs\n");
  for (int k = 0; k < songs; ++k) {
    const bool asMidi = midiSongAt(k);
    const bool asMp3 = !asMidi && !resampled && k % 2 == 1 && !mp3.isEmpty();
    const QString path =
        home.path() + QStringLiteral("/Song %1.%2").arg(k).arg(asMidi ? "mid" : asMp3 ? "mp3" : "wav");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) ||
        // Each MP3 of its own length, so that one is not found in another's place.
        f.write(asMidi      ? midiSong
                : asMp3     ? mediatest::MakeMp3(framesOf(k), kSampleRate)
                : resampled ? benchshow::StereoWav(framesOf(k), [](int64_t n) { return mediatest::SeamlessSample(n, 0); })
                            : CountingWav(k, framesOf(k))) < 0) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
    f.close();
    paths.push_back(path);
    isMp3.push_back(asMp3);
    isMidi.push_back(asMidi);
    QString lightFile, midiFile, hotkeyFile;
    const double length = asMidi ? songSeconds + 1 : double(framesOf(k)) / kSampleRate;
    if (!WriteSongCues(home.path(), k, QStringLiteral("Song %1").arg(k), startCue, showCues ? length : 0, lightFile,
                       midiFile, hotkeyFile)) {
      std::fprintf(stderr, "cannot write the cues of song %d\n", k);
      return 1;
    }
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = QStringLiteral("Song %1").arg(k);
    cells[PlaylistRow::Vol] = QStringLiteral("100");
    cells[PlaylistRow::Tun] = QStringLiteral("+0");
    cells[PlaylistRow::StopOnOff] =
        k + 1 >= songs ? QStringLiteral("On") : loopsAt(k) ? QStringLiteral("LoopGo") : QStringLiteral("Off");
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(path));
    cells[PlaylistRow::LightshowFilename] = MakeSavedFileReference(platform::FolderItem(lightFile));
    cells[PlaylistRow::MIDIEventsFilename] = MakeSavedFileReference(platform::FolderItem(midiFile));
    cells[PlaylistRow::TrackforLyricText] = QStringLiteral("0");
    if (!hotkeyFile.isEmpty())
      cells[PlaylistRow::HotkeyEventsFilename] = MakeSavedFileReference(platform::FolderItem(hotkeyFile));
    if (asMidi) cells[PlaylistRow::FileTypeString] = QStringLiteral("MIDI");
    window->Playlist->AddRow(cells);
    if (withDatabase) DatabaseModule::SaveSongToDatabase(window->Playlist->ListCount() - 1);
  }
  // When each song's cues at its start fired.
  std::map<int, std::array<int64_t, kSeenKinds>> seen;
  auto note = [&](int k, Seen what) {
    if (k < 0) return;
    auto [it, fresh] = seen.try_emplace(k);
    if (fresh) it->second.fill(-1);
    int64_t& at = it->second[size_t(what)];
    if (at < 0) at = SteadyMicroseconds();
  };
  // When each MIDI and hotkey row of each song's first pass was selected (fired).
  std::map<int, std::map<int, int64_t>> midiRowFired, hotkeyRowFired;
  QObject::connect(window->MIDIEventSequence, &ShowCueList::SelectedRowsChanged, [&] {
    const int row = window->MIDIEventSequence->ListIndex();
    if (row == 0) note(window->IndexOfPlayingSong, Seen::MIDICue);
    if (row >= 0 && window->IndexOfPlayingSong >= 0)
      midiRowFired[window->IndexOfPlayingSong].try_emplace(row, SteadyMicroseconds());
  });
  QObject::connect(window->HotkeySequence, &std::remove_pointer_t<decltype(window->HotkeySequence)>::SelectedRowsChanged,
                   [&] {
                     const int row = window->HotkeySequence->ListIndex();
                     if (row >= 0 && window->IndexOfPlayingSong >= 0)
                       hotkeyRowFired[window->IndexOfPlayingSong].try_emplace(row, SteadyMicroseconds());
                   });
  // When each light row of each song's first pass was selected (fired).
  std::map<int, std::map<int, int64_t>> rowFired;
  QObject::connect(window->LightShowSequence, &ShowCueList::SelectedRowsChanged, [&] {
    const int row = window->LightShowSequence->ListIndex();
    if (row >= 0 && window->IndexOfPlayingSong >= 0)
      rowFired[window->IndexOfPlayingSong].try_emplace(row, SteadyMicroseconds());
    // Without a 0 s cue, the 0.5 s cue is the list's first row.
    if (!startCue && row == 0) note(window->IndexOfPlayingSong, Seen::LateLightFired);
    if (startCue && (row == 0 || row == 1))
      note(window->IndexOfPlayingSong, row == 0 ? Seen::LightCueFired : Seen::LateLightFired);
  });
  window->resize(1280, 720);
  window->show();
  PanePaints paints(window);
  window->LyricDisplay->viewport()->installEventFilter(&paints);
  if (mp3.isEmpty()) std::printf("this FFmpeg has no MP3 encoder: WAV songs only\n");
  window->Playlist->SetListIndex(0);  // loads the first song
  {
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
  }
  if (missing > 0) {
    QFile::remove(paths[size_t(missing)]);
    std::printf("song %d's file is gone\n", missing);
  }

  if (!jackRun.StartCounting(true)) {
    std::printf("hand-over gap on JACK: the run could not be made: %s\n", qPrintable(jackRun.Error()));
    return 3;
  }
  const benchsupport::ClockPair clocksBefore = benchsupport::ReadClocks(jackRun.Recorder());
  std::unique_ptr<benchshow::DatabaseHolder> holder;
  if (lockFrom >= 0) holder = std::make_unique<benchshow::DatabaseHolder>();
  int64_t lockedAt = -1, unlockedAt = -1;
  std::unique_ptr<benchsupport::StallFinder> stalls;
  if (findStalls) stalls = std::make_unique<benchsupport::StallFinder>(20);
  const int64_t showStart = SteadyMicroseconds();
  window->PlayButtonPressed();
  QEventLoop loop;
  QTimer check;
  // A looping song gets its stop half-way through its second pass.
  int stoppedRow = -1;
  QElapsedTimer songClock;
  int playingRow = -1;
  int lastStarted = 0;
  QElapsedTimer stallClock;
  bool stalled = false;
  QObject::connect(&check, &QTimer::timeout, [&] {
    lastStarted = std::max(lastStarted, window->IndexOfPlayingSong);
    if (stallIn >= 0 && !stalled && window->IndexOfPlayingSong == stallIn) {
      if (!stallClock.isValid()) stallClock.start();
      if (double(stallClock.elapsed()) >= 1000 * stallAfter) {
        stalled = true;
        jackRun.Recorder().StallOnce(40000);
      }
    }
    if (holder && lockedAt < 0 && window->IndexOfPlayingSong >= lockFrom) {
      holder->Lock();
      lockedAt = SteadyMicroseconds();
    }
    if (holder && lockedAt >= 0 && unlockedAt < 0 && (window->IndexOfPlayingSong >= lockTo || !window->ShowIsRunning)) {
      holder->Unlock();
      unlockedAt = SteadyMicroseconds();
    }
    if (!window->ShowIsRunning) loop.quit();
    if (!loops) return;
    if (window->IndexOfPlayingSong != playingRow) {
      playingRow = window->IndexOfPlayingSong;
      songClock.start();
    }
    if (playingRow >= 0 && loopsAt(playingRow) && stoppedRow != playingRow &&
        double(songClock.elapsed()) > 1500.0 * double(framesOf(playingRow)) / kSampleRate) {
      stoppedRow = playingRow;
      window->StopButtonPressed();
    }
  });
  check.start(loops || holder || stallIn >= 0 ? 20 : 100);
  QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
  {
    QEventLoop drain;
    QTimer::singleShot(300, &drain, &QEventLoop::quit);
    drain.exec();
  }
  if (holder && unlockedAt < 0) {
    holder->Unlock();
    unlockedAt = SteadyMicroseconds();
  }
  if (stalls) stalls->Stop();
  const int xruns = jackRun.Xruns();
  const std::vector<float> rec = jackRun.Recorder().Recorded();
  const benchsupport::ClockPair clocksAfter = benchsupport::ReadClocks(jackRun.Recorder());
  // When recorded frame `frame` left the server, on the steady clock.
  const int playbackLatency = jackRun.Recorder().PlaybackLatencyFrames();
  auto frameLeftAt = [&](int64_t frame) -> int64_t {
    const int64_t serverUs = jackRun.Recorder().FrameMicroseconds(frame);
    if (serverUs < 0) return -1;
    const int64_t offset = (clocksBefore.offset() + clocksAfter.offset()) / 2;
    return serverUs + offset + int64_t(std::llround(1e6 * playbackLatency / rate));
  };
  std::vector<int64_t> songStarts(size_t(songs), -1);  // recorded frame of each song's first frame
  // What an xrun did to the recording: the places where our client missed
  // the server's periods (the recorded frames either side of one lie more
  // than half a period apart on the server's clock), and when the server
  // told of each xrun. A song's sound damaged there in the recording is not
  // found again sample for sample, and a hand-over next to it cannot be
  // measured; that is not a gap the program made.
  std::vector<int64_t> recordingHoles;  // the recorded frame after each
  const int64_t periodUs = int64_t(std::llround(1e6 * period / rate));
  for (int64_t f = 1, before = jackRun.Recorder().FrameMicroseconds(0); f < int64_t(rec.size() / 2); ++f) {
    const int64_t now = jackRun.Recorder().FrameMicroseconds(f);
    if (before >= 0 && now >= 0 && now - before > periodUs / 2) recordingHoles.push_back(f);
    before = now;
  }
  const std::vector<int64_t> xrunTimes = jackRun.Recorder().XrunMicroseconds();
  // The recording's losses and the server's xruns from recorded frame
  // `first` to `last`, give or take two periods; empty when it is whole there.
  const auto damageIn = [&](int64_t first, int64_t last) -> std::string {
    int holes = 0, told = 0;
    for (const int64_t h : recordingHoles) holes += h >= first && h <= last;
    const int64_t fromUs = jackRun.Recorder().FrameMicroseconds(std::max<int64_t>(first, 0));
    const int64_t toUs = jackRun.Recorder().FrameMicroseconds(std::min<int64_t>(last, int64_t(rec.size() / 2) - 1));
    if (fromUs >= 0 && toUs >= 0)
      for (const int64_t x : xrunTimes) told += x >= fromUs - 2 * periodUs && x <= toUs + 2 * periodUs;
    if (holes == 0 && told == 0) return {};
    char text[120];
    std::snprintf(text, sizeof text, "the recording lost periods at %d places there, the server told of %d xruns", holes,
                  told);
    return text;
  };

  std::printf("hand-over gap on the device output (JACK, %d-frame period): %d songs, %s, ending \"%s\"\n", period,
              songs, resampled ? "WAVs of one unbroken sound" : "WAV and MP3 in turn", qPrintable(ending));
  jackRun.PrintSetup();
  if (!startCue)
    std::printf("no light cue at 0 s: the start pass is the first pass of every channel from the sound on\n");
  if (lastStarted + 1 < songs) {
    std::printf("the show ended after song %d of %d", lastStarted, songs - 1);
    if (StageNotice* notice = StageNotice::Open()) std::printf(": %s", qPrintable(notice->BigText->text()));
    std::printf("\n");
  }
  auto kindOf = [&](int k) { return isMidi[size_t(k)] ? "MIDI" : isMp3[size_t(k)] ? "MP3" : "WAV"; };
  if (resampled) {
    // One unbroken sound from the first song's start: each song and pass
    // where the songs' lengths put it, and each boundary measured there.
    int64_t firstLoud = -1, lastLoud = -1;
    for (size_t f = 0; f * 2 < rec.size(); ++f) {
      if (std::fabs(rec[2 * f]) < 0.02f) continue;
      if (firstLoud < 0) firstLoud = int64_t(f);
      lastLoud = int64_t(f);
    }
    // A period the server lost moves the rest of the recording against the
    // songs' lengths: each place is found again from the sound's phase
    // against the first window's (the two sines repeat every 700 frames).
    constexpr int kWindow = 1024, kMargin = 64;
    double moved = 0;  // engine frames the recording moved so far
    const auto recorded = [&](int64_t engineFrame) {
      return firstLoud + int64_t(std::llround((double(engineFrame) + moved) * rate / kSampleRate));
    };
    const mediatest::SeamlessFit reference =
        mediatest::FitSeamless(rec, std::max<int64_t>(firstLoud, 0) + kMargin, kWindow, rate);
    const auto movedAt = [&](int64_t from) {
      const mediatest::SeamlessFit fit = mediatest::FitSeamless(rec, from, kWindow, rate);
      auto wrap = [](double d, double period) {
        d = std::fmod(d, period);
        return d > period / 2 ? d - period : d <= -period / 2 ? d + period : d;
      };
      const double low = wrap(fit.start[0] - reference.start[0], kSampleRate / mediatest::kSeamlessLow);
      const double high = wrap(fit.start[1] - reference.start[1], kSampleRate / mediatest::kSeamlessHigh);
      double best = low;
      for (int j = -3; j <= 3; ++j) {
        const double x = low + 100.0 * j;
        if (std::fabs(wrap(x - high, 7.0)) < std::fabs(wrap(best - high, 7.0))) best = x;
      }
      // Negative: the sound comes earlier in the recording than counted
      // (a period of it lost on its way to our client).
      return best;
    };
    int64_t at = 0;  // engine frames from the first song's start
    int boundaries = 0, exactOnes = 0, unmeasured = 0, previous = -1;
    double worstMove = 0, worstRest = 0;
    for (int k = 0; k < songs && firstLoud >= 0; ++k) {
      if (k == missing) continue;
      for (int pass = 0; pass < passesOf(k); ++pass) {
        if (previous >= 0 || pass > 0) {
          // Within the song or pass before the boundary.
          const int64_t check = recorded(at) - kMargin - kWindow;
          if (check >= 0 && size_t(check + kWindow) * 2 <= rec.size()) {
            const double x = movedAt(check);
            if (std::fabs(x) >= 0.5) {
              moved += x;
              std::printf("  the recording moved %+.1f frames before song %d's pass %d (server xruns: see below)\n",
                          x, k, pass + 1);
            }
          }
        }
        if (pass == 0) songStarts[size_t(k)] = recorded(at);
        if (previous >= 0 || pass > 0) {
          const int64_t b = recorded(at);
          if (b - kMargin - kWindow < 0 || size_t(b + kMargin + kWindow) * 2 > rec.size()) {
            ++unmeasured;
          } else {
            const double move = mediatest::SeamlessShift(mediatest::FitSeamless(rec, b - kMargin - kWindow, kWindow, rate),
                                                         mediatest::FitSeamless(rec, b + kMargin, kWindow, rate));
            const double rest = mediatest::FitSeamless(rec, b - kWindow / 2, kWindow, rate).residual;
            const bool same = move < 0.05 && rest < 0.01;
            if (pass > 0)
              std::printf("  song %d, pass %d after pass %d: ", k, pass + 1, pass);
            else
              std::printf("  %d -> %d (%s -> %s): ", previous, k, kindOf(previous), kindOf(k));
            std::printf("the sound after it moved %.4f frames, %.5f besides it across%s\n", move, rest,
                        same ? ", exact" : "");
            ++boundaries;
            exactOnes += same;
            worstMove = std::max(worstMove, move);
            worstRest = std::max(worstRest, rest);
          }
        }
        at += framesOf(k);
      }
      previous = k;
    }
    const double heard = firstLoud < 0 ? 0 : double(lastLoud - firstLoud + 1) * kSampleRate / rate - moved;
    std::printf("hand-overs and wraps: %d, exact: %d, not measured: %d; the largest move %.4f frames, the most "
                "besides the sound across one %.5f; the show heard %.1f engine frames long (less what the "
                "recording moved) against the songs' %lld; server xruns during the show: %d\n",
                boundaries, exactOnes, unmeasured, worstMove, worstRest, heard, static_cast<long long>(at), xruns);
  }
  int64_t from = 0, previousEnd = -1;
  int handOvers = 0, silent = 0, overlapped = 0, exact = 0, unmeasured = 0;
  int64_t most = 0, least = 0;
  std::vector<int64_t> gaps;
  std::vector<float> previous;
  // A MIDI song sounds as the copy its player plays, which ends on the beat
  // after its last event, not as the playlist's file, which ends at that event.
  for (int k = 0; k < songs; ++k) {
    const platform::FolderItem copy = window->TemporaryMIDIFileOf(k);
    if (isMidi[size_t(k)] && copy.Exists()) paths[size_t(k)] = copy.Path();
  }
  for (int k = 0; k < songs && !resampled; ++k) {
    if (k == missing) continue;
    const std::vector<float> song = Decoded(paths[size_t(k)]);
    // Right after the song before: within a few seconds of its end.
    int64_t at = Find(rec, song, from, Part::Head, previousEnd >= 0 ? 20 * kSampleRate : kAnywhere);
    if (at < 0 && isMidi[size_t(k)] && previousEnd >= 0 && k + 1 < songs) {
      // The synthesizer's sound is not found again sample for sample: the
      // song starts where the one before ended and ends where the next starts.
      songStarts[size_t(k)] = previousEnd;
      const std::vector<float> next = Decoded(paths[size_t(k + 1)]);
      const int64_t nextAt = Find(rec, next, previousEnd);
      std::printf("  %d -> %d (%s -> MIDI): from the end of song %d\n", before(k), k, kindOf(before(k)), before(k));
      previousEnd = nextAt;
      previous.clear();
      from = nextAt < 0 ? previousEnd : nextAt - kSampleRate / 2;
      continue;
    }
    if (at < 0) {
      // A period the server missed loses sound between the output and our
      // client: the hand-overs on either side of it are not measured.
      const std::string damage = damageIn(std::max<int64_t>(from, 0), std::max<int64_t>(from, 0) + 20 * kSampleRate);
      std::printf("  song %d (%s) is not whole in the recording: not measured (%s)\n", k, kindOf(k),
                  damage.empty() ? "no xrun near it" : damage.c_str());
      ++unmeasured;
      previousEnd = -1;
      continue;
    }
    const int64_t frames = int64_t(song.size() / 2);
    // Its head found a while after the song before ended, with sound, not
    // silence, between, where the recording was damaged: the song sounded
    // from before there (its end tells where) and its head is what the
    // damage took. The hand-over is not measured, and the song is placed by
    // its end, so that the next one is looked for from the right place.
    bool misread = false;
    if (previousEnd >= 0 && at > previousEnd) {
      int64_t sounding = 0;
      for (int64_t f = previousEnd; f < at; ++f) sounding += rec[size_t(f) * 2] != 0.0f || rec[size_t(f) * 2 + 1] != 0.0f;
      const std::string damage = sounding > 0 ? damageIn(previousEnd - kSampleRate / 20, at + 2 * kSampleRate) : "";
      if (!damage.empty()) {
        // Only about where the song before ended (less what the recording
        // lost): an MP3 song's tone matches a repeat of itself further on.
        const int64_t byEnd = Find(rec, song, previousEnd - kSampleRate / 2, Part::Tail, kSampleRate);
        std::printf("  %d -> %d (%s -> %s): not measured: song %d's start found %+lld frames after the end of the one "
                    "before, with %lld of them sounding (%s); its end puts its start at %+lld\n",
                    before(k), k, kindOf(before(k)), kindOf(k), k, static_cast<long long>(at - previousEnd),
                    static_cast<long long>(sounding), damage.c_str(),
                    static_cast<long long>(byEnd < 0 ? at - previousEnd : byEnd - previousEnd));
        ++unmeasured;
        if (byEnd < 0) {
          // Its end is not found there either: nothing tells where it
          // ended, and the next song is looked for from before this one.
          std::printf("  song %d (%s): its end is not whole there either\n", k, kindOf(k));
          previousEnd = -1;
          continue;
        }
        // Placed by its end, its start is off by what the recording lost:
        // its cues are not timed against it.
        if (byEnd < at) at = byEnd;
        misread = true;
      }
    }
    songStarts[size_t(k)] = misread ? -1 : at;
    // Its end: where its last part is, which a lost period inside it moves.
    // Looked for from a little before where its head puts it: a period lost
    // inside it brings its end that much closer, and an end looked for only
    // from the head on was not found and put a period past the real one (the
    // next song then seemed to overlap it).
    auto endOf = [&](int64_t passAt) {
      const int64_t tail = Find(rec, song, passAt - kSampleRate / 2, Part::Tail, 2 * kSampleRate + kSampleRate / 2);
      if (tail != passAt && tail >= 0) {
        const std::string damage = damageIn(passAt, std::max(tail, passAt) + frames);
        std::printf("  song %d (%s): %+lld frames inside it (a period lost or added; %s)\n", k, kindOf(k),
                    static_cast<long long>(tail - passAt), damage.empty() ? "no xrun in it" : damage.c_str());
      }
      return (tail < 0 ? passAt : tail) + frames;
    };
    if (at > from + kSampleRate)
      std::printf("  song %d (%s) found %.3f s after the place looked from (%.3f s into the recording)\n", k, kindOf(k),
                  double(at - std::max<int64_t>(from, 0)) / kSampleRate, double(at) / kSampleRate);
    // A looped song's next pass follows its first exactly.
    int64_t end = endOf(at);
    for (int pass = 1; pass < passesOf(k); ++pass) {
      const int64_t next = Find(rec, song, end - kSampleRate / 20);
      if (next != end) {
        std::printf("  song %d's pass %d does not follow its pass before exactly (%+lld frames)\n", k, pass + 1,
                    static_cast<long long>(next < 0 ? 0 : next - end));
        if (next < 0) break;
      }
      end = endOf(next);
    }
    if (misread) {
      // Not measured: told above.
    } else if (previousEnd >= 0 && previous.empty()) {
      // After a MIDI song: where it ended is where this one starts.
      std::printf("  %d -> %d (MIDI -> %s): measured against the MIDI song's end\n", before(k), k, kindOf(k));
    } else if (previousEnd >= 0) {
      const int64_t gap = at - previousEnd;
      // Exact: the frames around the boundary are the end of the one song
      // and the start of the other, nothing between and nothing added.
      bool same = gap == 0;
      const int64_t span = kSampleRate / 20;
      for (int64_t i = -span; i < span && same; ++i) {
        const float* want = i < 0 ? &previous[size_t(int64_t(previous.size() / 2) + i) * 2] : &song[size_t(i) * 2];
        same = rec[size_t(at + i) * 2] == want[0] && rec[size_t(at + i) * 2 + 1] == want[1];
      }
      // Not exact: what the recording holds between the two songs, and
      // whether it was whole there. Where our client lost a period across the
      // frames compared, the recording, not the show, is what lacks them.
      const int64_t first = std::min(at, previousEnd) - span, last = std::max(at, previousEnd) + span;
      int holes = 0;
      for (const int64_t h : recordingHoles) holes += h >= first && h <= last;
      std::string note;
      if (!same) {
        int64_t silence = 0;
        for (int64_t f = previousEnd; f < at; ++f) silence += rec[size_t(f) * 2] == 0.0f && rec[size_t(f) * 2 + 1] == 0.0f;
        const std::string damage = damageIn(first, last);
        char text[200];
        std::snprintf(text, sizeof text, " (%lld of the frames between silent; %s)", static_cast<long long>(silence),
                      damage.empty() ? "no xrun near it" : damage.c_str());
        note = text;
      }
      if (!same && holes > 0) {
        std::printf("  %d -> %d (%s -> %s): not measured: %+lld frames where the recording lost a period%s\n",
                    before(k), k, kindOf(before(k)), kindOf(k), static_cast<long long>(gap), note.c_str());
        ++unmeasured;
        previousEnd = end;
        previous = song;
        from = previousEnd - kSampleRate / 2;
        continue;
      }
      std::printf("  %d -> %d (%s -> %s): %+lld frames (%+.2f ms)%s%s\n", before(k), k, kindOf(before(k)), kindOf(k),
                  static_cast<long long>(gap), 1000.0 * double(gap) / kSampleRate, same ? ", exact" : "", note.c_str());
      ++handOvers;
      gaps.push_back(gap);
      silent += gap > 0;
      overlapped += gap < 0;
      exact += same;
      most = handOvers == 1 ? gap : std::max(most, gap);
      least = handOvers == 1 ? gap : std::min(least, gap);
    }
    previousEnd = end;
    previous = song;
    from = previousEnd - kSampleRate / 2;
  }
  std::sort(gaps.begin(), gaps.end());
  const int64_t median = gaps.empty() ? 0 : gaps[gaps.size() / 2];
  if (!resampled)
    std::printf("hand-overs: %d; with silence: %d, overlapping: %d, exact: %d; gap from %+lld to %+lld frames "
              "(%+.2f .. %+.2f ms), median %+lld (%+.2f ms); songs not found whole or hand-overs not measured: %d; "
              "recording's lost periods: %d; server xruns during the show: %d\n",
              handOvers, silent, overlapped, exact, static_cast<long long>(least), static_cast<long long>(most),
              1000.0 * double(least) / kSampleRate, 1000.0 * double(most) / kSampleRate,
              static_cast<long long>(median), 1000.0 * double(median) / kSampleRate, unmeasured,
              int(recordingHoles.size()), xruns);

  // The show's side of each song's start, against its first frame leaving the server.
  const std::vector<benchsupport::SerialLineEnd::Frame> frames = line.Frames();
  auto onLine = [&](int value, int64_t after) {
    for (const auto& f : frames)
      if (f.address == 1 && f.value == value && f.at >= after) return f.at;
    return int64_t(-1);
  };
  std::map<std::string, std::array<std::vector<double>, kSeenKinds>> byKind;
  int unseen = 0;
  for (int k = 0; k < songs; ++k) {
    const int64_t start = songStarts[size_t(k)] < 0 ? -1 : frameLeftAt(songStarts[size_t(k)]);
    if (start < 0) continue;
    std::array<int64_t, kSeenKinds> at;
    at.fill(-1);
    if (seen.count(k)) at = seen[k];
    // The line's frames are looked for from a little before the sound: one
    // that leaves before it counts, as a negative figure.
    if (startCue) {
      at[size_t(Seen::LightCueOnLine)] = onLine(StartValue(k), start - 500000);
    } else {
      // The first pass of every channel from a little before the sound, and
      // before the 0.5 s cue's own.
      for (const auto& f : frames)
        if (f.address == 32 && f.at >= start - 100000 && f.at < start + 400000) {
          at[size_t(Seen::LightCueOnLine)] = f.at;
          break;
        }
    }
    at[size_t(Seen::LateLightOnLine)] = onLine(LateValue(k), start - 500000);
    at[size_t(Seen::LyricPainted)] = paints.paintedAt.count(k) ? paints.paintedAt[k] : -1;
    const std::string kind = k == 0 ? std::string("Play -> ") + kindOf(k)
                                    : std::string(kindOf(before(k))) + " -> " + kindOf(k);
    for (int w = 0; w < kSeenKinds; ++w) {
      const bool late = Seen(w) == Seen::LateLightFired || Seen(w) == Seen::LateLightOnLine;
      const int64_t due = start + (late ? 500000 : 0);
      if (at[size_t(w)] < 0) {
        ++unseen;
        continue;
      }
      const double ms = double(at[size_t(w)] - due) / 1000.0;
      byKind[kind][size_t(w)].push_back(ms);
      // Those past their goal, or before the sound by more than the half
      // millisecond a cue may fire early, are named with the song.
      const double goal = Seen(w) == Seen::LightCueOnLine || Seen(w) == Seen::LyricPainted ? 20.0 : 10.0;
      if ((ms > goal || ms < -0.5) && k > 0) std::printf("  song %d (%s): %s %.2f ms\n", k, kind.c_str(), kSeenNames[w], ms);
    }
  }
  // The song before's last line leaves the pane: the first paint of it
  // empty in the half second before the next song's first line is painted,
  // or that paint itself (the line replaced the one before).
  std::map<std::string, std::vector<double>> clearedByKind;
  for (int k = 1; k < songs; ++k) {
    const int64_t start = songStarts[size_t(k)] < 0 ? -1 : frameLeftAt(songStarts[size_t(k)]);
    if (start < 0 || !paints.paintedAt.count(k)) continue;
    const int64_t line = paints.paintedAt[k];
    int64_t gone = line;
    for (const int64_t at : paints.emptyAt)
      if (at >= start - 500000 && at <= line) {
        gone = at;
        break;
      }
    const double ms = double(gone - start) / 1000.0;
    clearedByKind[std::string(kindOf(before(k))) + " -> " + kindOf(k)].push_back(ms);
    if (ms < 0 || ms > 10) std::printf("  song %d: the song before's last line left the pane %.2f ms after the sound\n", k, ms);
  }
  std::printf("the song before's last line leaves the lyric pane (cleared, or replaced by the next song's line), ms "
              "after the next song's sound, min / p50 / max:\n");
  for (auto& [kind, v] : clearedByKind) {
    std::sort(v.begin(), v.end());
    std::printf("  %-18s %9.2f%9.2f%9.2f (%zu)\n", kind.c_str(), v.front(), v[v.size() / 2], v.back(), v.size());
  }
  std::printf("the next song's start, ms after its sound (its due time) left the server, p50 and max:\n");
  std::printf("  %-44s", "");
  for (const auto& [kind, figures] : byKind) std::printf("%18s", kind.c_str());
  std::printf("\n");
  for (int w = 0; w < kSeenKinds; ++w) {
    std::printf("  %-44s", kSeenNames[w]);
    for (const auto& [kind, figures] : byKind) std::printf("%s", Spread(figures[size_t(w)]).c_str());
    std::printf("\n");
  }
  std::printf("  hand-overs of each kind:                   ");
  for (const auto& [kind, figures] : byKind) std::printf("%18zu", figures[size_t(Seen::LightCueOnLine)].size());
  std::printf("\n  not seen: %d; serial bytes %lld\n", unseen, static_cast<long long>(line.Bytes()));

  // Per song start: every cue of its first pass against the sound, and the
  // line's longest silence in the two seconds from the sound on (the fade
  // keeps the sender writing at every tick, so a long one is the thread that
  // fires the cues not running).
  std::vector<double> allLights, allLyrics, silences;
  // Every cue of the first passes against its moment's sound as it left the
  // server (the song's frame at the cue's time, found where the song was
  // found in the recording): each kind, and the song and row of its latest.
  struct Heard {
    const char* name;
    std::vector<double> ms = {};
    int notSeen = 0, latestSong = -1, latestRow = -1;
    void Add(double v, int k, int row) {
      if (ms.empty() || v > *std::max_element(ms.begin(), ms.end())) latestSong = k, latestRow = row;
      ms.push_back(v);
    }
  };
  Heard lightFired{"light cue fired (its row selected)"}, lightOnLine{"light cue's frame at the line's other end"},
      midiFired{"MIDI cue fired"}, hotkeyFired{"hotkey cue fired"}, lyricPainted{"lyric line painted in the pane"};
  // The light frames in arrival order: the first of channel 3 at `value` from `after` on (-1: none in a second).
  auto rowOnLine = [&](int value, int64_t after) {
    auto f = std::lower_bound(frames.begin(), frames.end(), after,
                              [](const benchsupport::SerialLineEnd::Frame& fr, int64_t at) { return fr.at < at; });
    for (; f != frames.end() && f->at < after + 1000000; ++f)
      if (f->address == 3 && f->value == value) return f->at;
    return int64_t(-1);
  };
  struct StartStep {
    int song;
    benchsupport::StallFinder::Step step;
  };
  std::vector<StartStep> startSteps;
  std::printf("per song start (ms after its sound; worst light cue and lyric line of the first pass, row; the "
              "serial line's longest silence from the sound on to 2 s after%s):\n",
              stalls ? "; the UI thread's longest step from 2 s before the sound to 2 s after" : "");
  for (int k = 0; k < songs; ++k) {
    const int64_t start = songStarts[size_t(k)] < 0 ? -1 : frameLeftAt(songStarts[size_t(k)]);
    if (start < 0) continue;
    const int64_t passEnd = start + int64_t(1e6 * double(framesOf(k)) / kSampleRate);
    // When the song's sound at `seconds` into it left the server.
    auto heardAt = [&](double seconds) {
      const int64_t at = frameLeftAt(songStarts[size_t(k)] + int64_t(std::llround(seconds * kSampleRate)));
      return at < 0 ? start + int64_t(std::llround(seconds * 1e6)) : at;
    };
    double worstLight = -1e9, worstLyric = -1e9;
    int worstLightRow = -1, worstLyricLine = -1, lights = 0, lyrics = 0;
    for (const auto& [row, firedAt] : rowFired[k]) {
      const int fileRow = row + (startCue ? 0 : 1);
      const int64_t due = heardAt(fileRow * 0.5);
      if (due >= passEnd) continue;
      const double ms = double(firedAt - due) / 1000;
      allLights.push_back(ms);
      ++lights;
      if (ms > worstLight) worstLight = ms, worstLightRow = row;
      if (showCues) {
        lightFired.Add(ms, k, row);
        const int64_t left = rowOnLine(benchshow::ShowRowValue(fileRow), firedAt);
        if (left < 0) ++lightOnLine.notSeen;
        else lightOnLine.Add(double(left - due) / 1000, k, row);
      }
    }
    if (showCues) {
      const int rows = benchshow::CueRows(double(framesOf(k)) / kSampleRate);
      for (auto& [heard, fired] : {std::pair{&midiFired, &midiRowFired[k]}, std::pair{&hotkeyFired, &hotkeyRowFired[k]}})
        for (int row = 0; row < rows; ++row) {
          const int64_t due = heardAt(row * 0.5);
          if (due >= passEnd) continue;
          if (!fired->count(row)) ++heard->notSeen;
          else heard->Add(double(fired->at(row) - due) / 1000, k, row);
        }
    }
    for (const auto& [lyricLine, paintedAt] : paints.linePaintedAt[k]) {
      const int64_t due = heardAt(lyricLine * 0.5);
      if (due >= passEnd) continue;
      const double ms = double(paintedAt - due) / 1000;
      // (The first song's first line is shown when it is loaded, before Play.)
      if (showCues && (k > 0 || lyricLine > 0)) lyricPainted.Add(ms, k, lyricLine);
      allLyrics.push_back(ms);
      ++lyrics;
      if (ms > worstLyric) worstLyric = ms, worstLyricLine = lyricLine;
    }
    int64_t longest = 0, last = start, longestAt = start;
    for (const auto& f : frames) {
      if (f.at < start) continue;
      if (f.at > start + 2000000) break;
      if (f.at - last > longest) longest = f.at - last, longestAt = last;
      last = f.at;
    }
    if (last < start + 2000000 && start + 2000000 - last > longest && last > start)
      longest = start + 2000000 - last, longestAt = last;
    silences.push_back(double(longest) / 1000);
    const int64_t pass = seen.count(k) ? seen[k][size_t(Seen::LightCueFired)] : -1;
    const int64_t pane = paints.paintedAt.count(k) ? paints.paintedAt[k] : -1;
    std::printf("  song %3d (%s): start cue fired %+8.2f, lyric pane %+8.2f", k,
                (k == 0 ? std::string("Play -> ") + kindOf(k) : std::string(kindOf(before(k))) + " -> " + kindOf(k))
                    .c_str(),
                pass < 0 ? -1.0 : double(pass - start) / 1000, pane < 0 ? -1.0 : double(pane - start) / 1000);
    if (lights) std::printf(", %3d light cues worst %+7.2f (row %d)", lights, worstLight, worstLightRow);
    if (lyrics) std::printf(", %3d lyrics worst %+7.2f (line %d)", lyrics, worstLyric, worstLyricLine);
    std::printf(", line silent %6.1f ms from %+.1f", double(longest) / 1000, double(longestAt - start) / 1000);
    if (stalls) {
      const benchsupport::StallFinder::Step step = stalls->LongestStep(start - 2000000, start + 2000000);
      startSteps.push_back({k, step});
      std::printf(", UI step %6.1f ms at %+.1f", double(step.us) / 1000, double(step.posted - start) / 1000);
    }
    std::printf("\n");
  }
  if (showCues) {
    // p50, p99 and max of each kind and of all that fire (goal: all within
    // 10 ms after the sound, none before it by more than half a millisecond).
    std::printf("every cue of the first passes against its sound heard (ms after it left the server): "
                "p50 / p99 / max, min; count; past 10 ms; before by more than 0.5 ms; not seen\n");
    Heard all{"all of them"};
    auto print = [&](const Heard& h) {
      std::vector<double> v = h.ms;
      std::sort(v.begin(), v.end());
      const auto at = [&](double p) { return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))]; };
      const long past = std::count_if(v.begin(), v.end(), [](double x) { return x > 10; });
      const long early = std::count_if(v.begin(), v.end(), [](double x) { return x < -0.5; });
      std::printf("  %-44s %8.2f %8.2f %8.2f %8.2f  %6zu  %5ld  %5ld  %5d", h.name, at(0.5), at(0.99),
                  v.empty() ? 0.0 : v.back(), v.empty() ? 0.0 : v.front(), v.size(), past, early, h.notSeen);
      if (h.latestSong >= 0) std::printf("  (latest: song %d row %d)", h.latestSong, h.latestRow);
      std::printf("\n");
    };
    for (const Heard* h : {&lightFired, &lightOnLine, &midiFired, &hotkeyFired, &lyricPainted}) {
      print(*h);
      all.ms.insert(all.ms.end(), h->ms.begin(), h->ms.end());
      all.notSeen += h->notSeen;
    }
    print(all);
  }
  if (stalls && !startSteps.empty()) {
    const auto worst = std::max_element(startSteps.begin(), startSteps.end(),
                                        [](const StartStep& a, const StartStep& b) { return a.step.us < b.step.us; });
    std::vector<double> steps;
    for (const StartStep& s : startSteps) steps.push_back(double(s.step.us) / 1000);
    std::printf("the UI thread's longest step at the song starts (2 s either side of the sound): p50/max %s ms over %zu "
                "starts, the longest at song %d's%s\n",
                Spread(steps).c_str(), startSteps.size(), worst->song,
                stalls->StepsDropped() ? " (some late deliveries not kept: store full)" : "");
  }
  std::printf("every light cue of the first passes, ms after due: p50/max %s (%zu); every lyric line painted: %s (%zu);"
              " the line's longest silence after a hand-over: p50/max %s\n",
              Spread(allLights).c_str(), allLights.size(), Spread(allLyrics).c_str(), allLyrics.size(),
              Spread(silences).c_str());
  if (stalls) {
    stalls->Print(20, [&](int64_t at) {
      // The last song heard before the stall began.
      int k = -1;
      int64_t kStart = -1;
      for (int j = 0; j < songs; ++j) {
        const int64_t st = songStarts[size_t(j)] < 0 ? -1 : frameLeftAt(songStarts[size_t(j)]);
        if (st >= 0 && st <= at + 300000 && st > kStart) k = j, kStart = st;
      }
      char text[160];
      if (k < 0)
        std::snprintf(text, sizeof text, "at %+.3f s of the run", double(at - showStart) / 1e6);
      else
        std::snprintf(text, sizeof text, "at %+.3f s of the run, %+.1f ms from song %d's sound (%s)",
                      double(at - showStart) / 1e6, double(at - kStart) / 1000, k, kindOf(k));
      return std::string(text);
    });
  }
  if (withDatabase) {
    if (holder)
      std::printf("song database locked by a second connection from song %d's start to song %d's (%.1f s): %s\n",
                  lockFrom, lockTo, lockedAt < 0 ? 0.0 : double(unlockedAt - lockedAt) / 1e6,
                  lockedAt < 0 ? "never reached" : holder->Error().isEmpty() ? "held" : qPrintable(holder->Error()));
    // The writes the show kept back may follow the lock's end: a few seconds.
    std::vector<std::pair<int, QString>> notCounted;
    for (int wait = 0; wait < 50; ++wait) {
      notCounted.clear();
      for (int k = 0; k < songs; ++k) {
        if (k == missing || k > lastStarted) continue;
        DatabaseModule::SongRecord record;
        // The song's own file, as the row names it (a MIDI song's is ".mid").
        const platform::FolderItem file(home.path() + QStringLiteral("/Song %1.%2").arg(k).arg(
                                            isMidi[size_t(k)] ? "mid" : isMp3[size_t(k)] ? "mp3" : "wav"));
        if (DatabaseModule::FindSongRecord(file, window->Playlist->Cell(k, PlaylistRow::FileTypeString), &record) !=
                DatabaseModule::Lookup::Found ||
            record.Value(DatabaseModule::ColCount) != QLatin1String("1"))
          notCounted.emplace_back(k, record.Value(DatabaseModule::ColCount));
      }
      if (notCounted.empty()) break;
      QEventLoop pause;
      QTimer::singleShot(100, &pause, &QEventLoop::quit);
      pause.exec();
    }
    const int played = lastStarted + 1 - int(missing >= 0 && missing <= lastStarted);
    std::printf("play counts in the song database: %d of %d songs played at 1", played - int(notCounted.size()), played);
    if (!notCounted.empty()) {
      std::printf("; not written:");
      for (const auto& [k, count] : notCounted) std::printf(" %d (count \"%s\")", k, qPrintable(count));
    }
    std::printf("\n");
  }
  window->StopButtonPressed();
  delete window;
  return 0;
}
