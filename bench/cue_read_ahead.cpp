// The cue read-ahead's Take after quick selections: a user going down the
// playlist with the arrow keys asks for twenty rows' cue files in a row, and
// the hand-over (or Play) then takes the last one. Each row has a light show
// of 480 looks, a hotkey sequence of 480 keys and a lyric file of 480 lines.
//
// Printed: the median time (ms) of a Take right after one ask (one reading),
// of a Take right after twenty asks made back to back, and after twenty
// asks 4 ms apart (each comes while the one before is being read, as a key
// held down on a slow disk), and their ratios, over 15 runs each (every run
// asks for rows not asked before, so each Take waits for its reading; the
// files are in the page cache after the first run).
// Goal: the Take after twenty asks <= 1.2 x one reading.
// Run: bench_cue_read_ahead (beside a build of the commit before, to compare)
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/util/TextRoutines.h"
#include "engine/CueReadAhead.h"
#include "lyrics/LyricFile.h"
#include "lyrics/LyricRichText.h"
#include "platform/FolderItem.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/ShowSizedCues.h"

namespace {

using Steady = std::chrono::steady_clock;

constexpr int kCueRows = 480;
constexpr int kSongs = 20;
constexpr int kRuns = 15;

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const platform::FolderItem folder(dir.path());
  std::vector<CueRowCells> rows;
  for (int s = 0; s < kSongs; ++s) {
    const QString title = QStringLiteral("Song %1").arg(s);
    const QString light = folder.Child(title + QStringLiteral(".lsh")).Path();
    const QString keys = folder.Child(title + QStringLiteral(".hks")).Path();
    std::vector<LyricRow> lyrics;
    for (int i = 0; i < kCueRows; ++i)
      lyrics.push_back({GlobalMethods::MakeRichText(QStringLiteral("%1 line %2").arg(title).arg(i)),
                        GlobalMethods::TimeCode(i * 0.5), QString::number(i * 0.5), QStringLiteral("0")});
    if (!WriteBytes(light, showcues::LightShow(kCueRows, s)) || !WriteBytes(keys, showcues::Hotkeys(kCueRows)) ||
        !LyricFile::Write(folder.Child(title + LyricFile::Extension(LyricFile::Kind::Version4)),
                          LyricFile::Kind::Version4, lyrics)) {
      std::fprintf(stderr, "could not write the cue files\n");
      return 1;
    }
    CueRowCells cells;
    cells.title = title;
    cells.lightShowReference = MakeSavedFileReference(platform::FolderItem(light));
    cells.hotkeysReference = MakeSavedFileReference(platform::FolderItem(keys));
    cells.fileKind = QStringLiteral("WAV");
    cells.lyricsFolderSetting = platform::ColonPath(folder);
    rows.push_back(cells);
  }

  CueReadAhead ahead;
  const auto key = [](int run, int song) { return QStringLiteral("run %1 song %2").arg(run).arg(song); };
  const auto ms = [](Steady::time_point from) {
    return std::chrono::duration<double, std::milli>(Steady::now() - from).count();
  };
  std::vector<double> one, twenty, spaced;
  size_t lightRows = 0;
  // Twenty asks, `apart` between them, and the Take of the last: its time.
  const auto twentyAsks = [&](int run, std::chrono::milliseconds apart) {
    for (int s = 0; s < kSongs; ++s) {
      if (s > 0) std::this_thread::sleep_for(apart);
      ahead.Ask(key(run, s), rows[size_t(s)]);
    }
    const Steady::time_point start = Steady::now();
    const CueReading last = ahead.Take(key(run, kSongs - 1), rows[kSongs - 1]);
    const double took = ms(start);
    return last.lightShow.lights.size() == size_t(kCueRows) ? took : -1.0;
  };
  for (int run = 0; run < kRuns; ++run) {
    ahead.Ask(key(run, -1), rows[0]);
    const Steady::time_point start = Steady::now();
    lightRows = ahead.Take(key(run, -1), rows[0]).lightShow.lights.size();
    one.push_back(ms(start));
    twenty.push_back(twentyAsks(2 * run, std::chrono::milliseconds(0)));
    spaced.push_back(twentyAsks(2 * run + 1, std::chrono::milliseconds(4)));
    if (twenty.back() < 0 || spaced.back() < 0) {
      std::fprintf(stderr, "the last row's light show was not read\n");
      return 1;
    }
  }
  if (lightRows != size_t(kCueRows)) {
    std::fprintf(stderr, "the light show was not read\n");
    return 1;
  }
  const double oneMs = Median(one), twentyMs = Median(twenty), spacedMs = Median(spaced);
  std::printf("one reading: Take %.2f ms (median of %d)\n", oneMs, kRuns);
  std::printf("after %d asks back to back: Take %.2f ms, %.2f x one reading (goal <= 1.2)\n", kSongs, twentyMs,
              twentyMs / oneMs);
  std::printf("after %d asks 4 ms apart: Take %.2f ms, %.2f x one reading\n", kSongs, spacedMs, spacedMs / oneMs);
  return 0;
}
