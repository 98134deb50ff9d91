// The show's thread at the hand-over into a song with a long lyric file: the
// main window (offscreen) with two songs whose lyric files are generated
// here, each 111,656 lines and about 50 MB (a version-4 file of RTF lines, a
// line every 50 ms). Each hand-over is made as the show makes it: the next
// row's files read ahead when it is chosen (the worker left to finish), then
// the show's refill of the cue lists for the new song (UpdateEventSequences:
// the read-ahead taken, the lyric list filled, the lyric of time zero) and
// the show loop's first look at the lyric times. Measured from outside the
// calls: the time the show's thread spends in them (steady clock around
// them) and the longest the event loop stood still meanwhile (a 1 ms timer
// on the loop, the hand-over posted into it); the process's resident memory
// before the song's lyrics were read, before the hand-over and after it.
// Printed per hand-over (the first into song A, then B, A, B, ... so that
// every later one also lets the lines before go), with the lines the list
// then holds (first, middle, last) as a check that both builds show the
// same. Goal: the show thread's time < 5 ms.
// Run: bench_show_lyric_handover [--handovers N] (6) [--lines L] (111656)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "bench/FreshHome.h"
#include "bench/QuietResponder.h"
#include "bench/StereoWav.h"
#include "engine/ui/SongVolumePopups.h"
#include "lyrics/LyricFile.h"
#include "engine/ShowCueList.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

double SteadyMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The process's resident memory, in MB.
double RssMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

// A version-4 lyric file of `lines` RTF lines (about 450 bytes each).
QByteArray LyricFileBytes(const QString& song, int lines) {
  QByteArray out = LyricFile::Version4Header().toUtf8();
  out.reserve(qsizetype(lines) * 460);
  const QByteArray separator = LyricFile::FieldSeparator().toUtf8();
  const QByteArray terminator = LyricFile::RecordTerminator().toUtf8();
  const QByteArray words = " and the words of the verse go on as they do in a long song sung on a stage";
  for (int i = 0; i < lines; ++i) {
    const double seconds = i * 0.05;
    const int ms = i * 50;
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Helvetica;}}"
                     "{\\colortbl;\\red255\\green255\\blue255;}\\pard\\qc\\cf1\\f0\\fs36 ";
    rtf += song.toUtf8() + " line " + QByteArray::number(i);
    while (rtf.size() < 400) rtf += words;
    rtf += "\\par}";
    out += rtf + separator;
    out += QStringLiteral("%1:%2:%3:%4")
               .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
               .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
               .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
               .arg(ms % 1000, 3, 10, QLatin1Char('0'))
               .toUtf8();
    out += separator + QByteArray::number(seconds, 'f', 2) + separator + QByteArray::number(i % 16) + terminator;
  }
  return out;
}

// The plain words of a lyric line's document, for the check.
QByteArray Words(const QString& rtf) {
  const qsizetype at = rtf.indexOf(QLatin1String("\\fs36 "));
  return (at < 0 ? rtf.left(24) : rtf.mid(at + 6, 18)).toUtf8();
}

}  // namespace

int main(int argc, char** argv) {
  int handovers = 6, lines = 111656;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--handovers") == 0) handovers = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--lines") == 0) lines = std::max(1, std::atoi(argv[i + 1]));
  }
  QTemporaryDir home;
  benchhome::Use(home.path());
  qputenv("QUORVANE_MIDI_BACKEND", "virtual");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  Main app;
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  platform::Dialogs::SetResponder(std::make_shared<QuietResponder>());

  const QString lyricFolder = QDir(home.path()).filePath(QStringLiteral("Lyric Files"));
  QDir().mkpath(lyricFolder);
  PrefsStore::SetPrefFolderItem(QStringLiteral("LyricsFolder"), platform::FolderItem(lyricFolder));
  const QStringList titles{QStringLiteral("Song A"), QStringLiteral("Song B")};
  for (const QString& title : titles) {
    QFile file(QDir(lyricFolder).filePath(title + QStringLiteral(".ly4")));
    if (!file.open(QIODevice::WriteOnly) || file.write(LyricFileBytes(title, lines)) < 0) {
      std::printf("Lyric hand-over: the lyric file could not be written\n");
      return 3;
    }
    std::printf("%s: %d lines, %.1f MB\n", qPrintable(title), lines, double(file.size()) / 1e6);
  }

  auto* window = new RunWindow;
  window->WindowIsOpen = true;
  window->VolumeControlWindow = new VolumeSliderPopupWindow(window);
  window->TuningControlWindow = new TunerSliderPopupWindow(window);
  GlobalMethods::PlayListEditor = window;
  window->resize(1280, 800);
  window->show();
  for (const QString& title : titles) {
    const QString song = QDir(home.path()).filePath(title + QStringLiteral(".wav"));
    QFile wav(song);
    if (!wav.open(QIODevice::WriteOnly)) return 3;
    wav.write(benchshow::StereoWav(44100, [](int64_t n) { return int16_t(n % 1000); }));
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = title;
    cells[PlaylistRow::Vol] = QStringLiteral("100");
    cells[PlaylistRow::Tun] = QStringLiteral("+0");
    cells[PlaylistRow::StopOnOff] = QStringLiteral("Off");
    cells[PlaylistRow::Count] = QStringLiteral("0");
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(song));
    window->Playlist->AddRow(cells);
  }
  qapp.processEvents();

  // The longest the event loop stood still, from a 1 ms timer on it.
  double lastTick = SteadyMs(), longestStill = 0;
  QTimer watch;
  watch.setTimerType(Qt::PreciseTimer);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const double now = SteadyMs();
    longestStill = std::max(longestStill, now - lastTick);
    lastTick = now;
  });
  watch.start(1);

  std::vector<double> showThreadMs, stillMs, addedMb;
  std::printf("%-10s %10s %10s %10s %12s %12s %12s  %s\n", "hand-over", "fill ms", "+times ms", "loop still",
              "RSS before", "RSS ready", "RSS after", "lines (first | middle | last)");
  for (int k = 0; k < handovers; ++k) {
    const int row = k % 2;
    const double rssBefore = RssMb();
    // The row chosen: its files read ahead; the hand-over comes once they are.
    window->Playlist->SetListIndex(row);
    window->Cues.AskCuesOf(row);
    window->Cues.Ahead.Worker().WaitUntilIdle();
    const double rssReady = RssMb();
    window->Show.Start(StartReason::Play);
    double fillMs = 0, totalMs = 0;
    bool done = false;
    // Posted into the loop, so that the timer sees how long it stood still.
    QTimer::singleShot(20, [&] {
      lastTick = SteadyMs();
      longestStill = 0;
      const double start = SteadyMs();
      window->UpdateEventSequences();
      fillMs = SteadyMs() - start;
      window->CueLoop.LyricTimes.Get();  // the show loop's first look at the new song's lyric times
      totalMs = SteadyMs() - start;
      QTimer::singleShot(30, [&] { done = true; });
    });
    while (!done) qapp.processEvents(QEventLoop::WaitForMoreEvents);
    const double still = longestStill;
    const double rssAfter = RssMb();
    window->Show.Stop(StopReason::User);
    LyricCueList& list = *window->PLLyricList;
    const int n = list.ListCount();
    std::printf("%-10s %10.2f %10.2f %10.2f %9.1f MB %9.1f MB %9.1f MB  %d: %s | %s | %s\n",
                qPrintable(QStringLiteral("%1 -> %2").arg(k).arg(row ? 'B' : 'A')), fillMs, totalMs, still,
                rssBefore, rssReady, rssAfter, n, Words(list.Cell(0, 0)).constData(),
                Words(list.Cell(n / 2, 0)).constData(), Words(list.Cell(n - 1, 0)).constData());
    showThreadMs.push_back(totalMs);
    stillMs.push_back(still);
    addedMb.push_back(rssAfter - rssBefore);
  }
  std::sort(showThreadMs.begin(), showThreadMs.end());
  std::sort(stillMs.begin(), stillMs.end());
  std::printf("show thread at the hand-over: p50 %.2f ms, max %.2f ms; loop still: p50 %.2f ms, max %.2f ms\n",
              showThreadMs[showThreadMs.size() / 2], showThreadMs.back(), stillMs[stillMs.size() / 2], stillMs.back());
  std::printf("resident memory: %.1f MB at the end; the first song's lyrics added %.1f MB (read ahead and handed over)\n",
              RssMb(), addedMb.front());
  delete window;
  return 0;
}
