#include "engine/CueStepping.h"

#include <QObject>
#include <algorithm>
#include <cmath>

#include "engine/ShowCueList.h"
#include "platform/NumberText.h"

namespace CueStepping {

double CueTime(const QString& cell) { return platform::Val(cell); }

qint64 CueWakeDelayMicroseconds(double next, double position, double rate, int periodMs, bool heard) {
  if (!std::isfinite(next) || !std::isfinite(position) || !(rate > 0 && rate <= 4.0)) return -1;
  if (next - DueMargin - position <= 0) return 0;
  const double waitUs = (next - position) / rate * 1e6;
  if (!heard) return std::min<qint64>(kUnheardLookMicroseconds, static_cast<qint64>(std::ceil(waitUs)));
  if (waitUs >= 2e3 * double(periodMs)) return -1;
  return static_cast<qint64>(std::ceil(waitUs));
}

void ColumnTimes::Follow(ShowCueList* cues) { cues_ = cues; }

Times ColumnTimes::Get() const { return cues_ ? cues_->Times() : Times(); }

std::vector<QString> ColumnTimes::Texts() const { return cues_ ? cues_->TimeTexts() : std::vector<QString>(); }

}  // namespace CueStepping
