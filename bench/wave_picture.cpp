// The timeline editors' wave picture of a 5-minute and a 60-minute song,
// printed: the whole build (open, decode in blocks, draw the 32000 x 130
// picture) against the
// ffmpeg command decoding the same file to 8-bit mono at 44.1 kHz
// (`ffmpeg -i f -ac 1 -ar 44100 -f u8 -`, written to /dev/null), in
// alternated whole runs, medians; and how much memory the build took above
// what the process held before (the song itself would be 44,100 bytes a
// second). Songs: an MP3 and a WAVE file of the same tone, of each length.
// Arguments: the rounds of the 5-minute songs (default 7) and of the
// 60-minute ones (default 3).
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/media/Movie.h"
#include "tests/support/MediaTestAudio.h"  // the MP3 encoder
#include "timeline/WaveBuilder.h"

using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The process's peak resident memory so far (VmHWM), in bytes.
long long PeakResident() {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
  return -1;
}

// One whole build as the builder's worker runs it; the picture's outcome.
timeline::WaveOutcome BuildOnce(const QString& path, QImage* picture) {
  timeline::WaveRequest request;
  request.song = path;
  timeline::WaveOutcome outcome = timeline::WaveOutcome::Cancelled;
  timeline::WaveBuildSteps steps;
  steps.complete = [&](timeline::WaveOutcome o, QImage p) {
    outcome = o;
    *picture = std::move(p);
  };
  std::atomic<bool> cancel{false};
  timeline::RunWaveBuild(request, steps, cancel);
  return outcome;
}

// The ffmpeg command's decode of the same file; its output's size (-1 on failure).
long long Ffmpeg(const QString& ffmpeg, const QString& path, bool count) {
  QProcess p;
  if (!count) p.setStandardOutputFile(QProcess::nullDevice());
  p.start(ffmpeg, {"-nostdin", "-v", "error", "-i", path, "-ac", "1", "-ar", "44100", "-f", "u8", "-"});
  long long bytes = 0;
  if (count) {
    while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
      if (p.bytesAvailable() == 0) p.waitForReadyRead(1000);
      bytes += p.readAllStandardOutput().size();
    }
  }
  p.waitForFinished(-1);
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? bytes : -1;
}

void Compare(const char* label, const QString& path, const QString& ffmpeg, int rounds) {
  auto movie = platform::media::Movie::Open(path);
  if (!movie) {
    std::printf("%s: does not open\n", label);
    return;
  }
  QImage picture;
  const long long before = PeakResident();
  const timeline::WaveOutcome first = BuildOnce(path, &picture);
  const long long grown = PeakResident() - before;
  if (first != timeline::WaveOutcome::Picture) {
    std::printf("%s: no picture (outcome %d)\n", label, int(first));
    return;
  }
  const long long samples = movie->FrameCount();
  const long long ffBytes = ffmpeg.isEmpty() ? -1 : Ffmpeg(ffmpeg, path, true);
  std::printf("%s: %.1f s, %lld samples (ffmpeg wrote %lld bytes); picture %dx%d; peak memory grew %.1f MB "
              "during the first build (the song at 8-bit mono: %.1f MB; the picture: %.1f MB)\n",
              label, movie->Duration(), samples, ffBytes, picture.width(), picture.height(), grown / 1e6,
              samples / 1e6, picture.sizeInBytes() / 1e6);
  std::vector<double> ours, theirs;
  for (int round = 0; round < rounds; ++round) {
    // Alternated whole runs, first one then the other, so a busy machine weighs on both alike.
    auto t0 = Clock::now();
    BuildOnce(path, &picture);
    ours.push_back(Seconds(t0, Clock::now()));
    if (!ffmpeg.isEmpty()) {
      t0 = Clock::now();
      Ffmpeg(ffmpeg, path, false);
      theirs.push_back(Seconds(t0, Clock::now()));
    }
  }
  if (theirs.empty()) {
    std::printf("  wave picture median of %d: %.3f s (no ffmpeg command to compare with)\n", rounds, Median(ours));
    return;
  }
  std::printf("  median of %d alternated runs: wave picture %.3f s (min %.3f), ffmpeg to u8 %.3f s (min %.3f); "
              "ratio %.2f\n",
              rounds, Median(ours), *std::min_element(ours.begin(), ours.end()), Median(theirs),
              *std::min_element(theirs.begin(), theirs.end()), Median(ours) / Median(theirs));
}

// A 16-bit stereo WAVE file of a ramp (frame n holds n % 32000 - 16000),
// written a second at a time so that the song is never in this process's
// memory whole.
bool WriteWav(const QString& path, int64_t frames) {
  QFile w(path);
  if (!w.open(QIODevice::WriteOnly)) return false;
  QByteArray b;
  const auto le = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.append(char((v >> (8 * i)) & 0xFF));
  };
  const uint32_t data = uint32_t(frames * 4);
  b.append("RIFF");
  le(36 + data, 4);
  b.append("WAVEfmt ");
  le(16, 4), le(1, 2), le(2, 2), le(44100, 4), le(44100 * 4, 4), le(4, 2), le(16, 2);
  b.append("data");
  le(data, 4);
  for (int64_t at = 0; at < frames; at += 44100) {
    for (int64_t f = at; f < std::min<int64_t>(at + 44100, frames); ++f) {
      const auto v = uint16_t(int16_t(f % 32000 - 16000));
      le(v, 2), le(v, 2);
    }
    if (w.write(b) != b.size()) return false;
    b.clear();
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int shortRounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
  const int longRounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
  QTemporaryDir dir;
  const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
  for (const int minutes : {5, 60}) {
    const int rounds = minutes < 10 ? shortRounds : longRounds;
    const int64_t frames = int64_t(minutes) * 60 * 44100;
    std::printf("encoding a %d-minute MP3...\n", minutes);
    const QByteArray mp3 = mediatest::MakeMp3(frames, 44100);
    const QString mp3Path = dir.path() + QStringLiteral("/%1-minutes.mp3").arg(minutes);
    QFile m(mp3Path);
    if (mp3.isEmpty() || !m.open(QIODevice::WriteOnly) || m.write(mp3) != mp3.size()) {
      std::printf("no MP3 encoder in this FFmpeg\n");
      return 1;
    }
    m.close();
    const QByteArray mp3Label = QStringLiteral("%1 min MP3 (128 kbit/s stereo)").arg(minutes).toUtf8();
    Compare(mp3Label.constData(), mp3Path, ffmpeg, rounds);
    QFile::remove(mp3Path);

    const QString wavPath = dir.path() + QStringLiteral("/%1-minutes.wav").arg(minutes);
    if (!WriteWav(wavPath, frames)) return 1;
    const QByteArray wavLabel = QStringLiteral("%1 min WAVE (16-bit stereo)").arg(minutes).toUtf8();
    Compare(wavLabel.constData(), wavPath, ffmpeg, rounds);
    QFile::remove(wavPath);
  }
  return 0;
}
