// The memory a loaded song's light show holds while the show plays: a
// 5-minute show, a row every half second (600 rows of 32 channels, about
// 135 KB on disk), read as the song's loading reads it and kept two ways
// side by side in one process:
//   text cells  - each row's 67 cells as texts in a hidden list control,
//                 read again at each firing (how the rows were kept before);
//   typed rows  - the rows as the read-ahead hands them to the show's light
//                 cue list now, their numbers read once.
// The read-ahead's own copy of its last reading, which it keeps until the
// next row is asked for, is measured the same two ways.
// The heap in use (mallinfo2) is taken before the reading and after it, with
// only the kept rows left; each way is measured 5 times, the median printed.
// Run: QT_QPA_PLATFORM=offscreen bench_cue_rows_memory
#include <malloc.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "engine/CueReadAhead.h"
#include "engine/ShowCueList.h"
#include "lighting/LightEventRow.h"
#include "lighting/LightShowFile.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "tests/support/ShowSizedCues.h"

namespace {

constexpr int kRows = 600;  // five minutes, a row every half second
constexpr int kRuns = 5;

size_t HeapInUse() {
  malloc_trim(0);
  return mallinfo2().uordblks;
}

// What a way keeps: built by `load`, measured while it is held.
double MedianHeld(const std::function<std::shared_ptr<void>()>& load) {
  std::vector<double> held;
  for (int run = 0; run < kRuns; ++run) {
    const size_t before = HeapInUse();
    std::shared_ptr<void> kept = load();
    held.push_back(double(HeapInUse()) - double(before));
  }
  std::sort(held.begin(), held.end());
  return held[held.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("Five Minutes.lsh"));
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return 1;
  const qint64 fileBytes = out.write(showcues::LightShow(kRows));
  out.close();
  const platform::FolderItem file(path);

  const double textCells = MedianHeld([&] {
    auto list = std::make_shared<platform::ListBox>(nullptr, LightEventRow::CueListColumns);
    const LightShowFile::Reading reading = LightShowFile::Load(file, {});
    for (const LightEventRow& row : reading.rows) list->AddRow(row.CueCells(reading.version));
    return std::shared_ptr<void>(list);
  });
  int rows = 0;
  const double typedRows = MedianHeld([&] {
    auto list = std::make_shared<LightCueList>();
    list->Assign(ReadCueFile(CueFileKind::LightShow, file).lights);
    rows = list->ListCount();
    return std::shared_ptr<void>(list);
  });
  if (rows != kRows) return 1;
  // The read-ahead keeps its last reading until the next row is asked for:
  // the rows as it handed them out before (cells) and now (typed).
  const double aheadCells = MedianHeld([&] {
    auto kept = std::make_shared<std::vector<QStringList>>();
    const LightShowFile::Reading reading = LightShowFile::Load(file, {});
    for (const LightEventRow& row : reading.rows) kept->push_back(row.CueCells(reading.version));
    return std::shared_ptr<void>(kept);
  });
  const double aheadTyped = MedianHeld([&] {
    auto kept = std::make_shared<CueFileRows>(ReadCueFile(CueFileKind::LightShow, file));
    return std::shared_ptr<void>(kept);
  });
  std::printf("light show: %d rows, %.1f KB on disk\n", rows, double(fileBytes) / 1024);
  std::printf("held as text cells: %.2f MB (%.0f bytes a row)\n", textCells / 1e6, textCells / rows);
  std::printf("held as typed rows: %.2f MB (%.0f bytes a row)\n", typedRows / 1e6, typedRows / rows);
  std::printf("typed / text: %.3f\n", typedRows / textCells);
  std::printf("kept by the read-ahead as cells: %.2f MB, as typed rows: %.2f MB\n", aheadCells / 1e6,
              aheadTyped / 1e6);
  return 0;
}
