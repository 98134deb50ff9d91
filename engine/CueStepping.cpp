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

ColumnTimes::~ColumnTimes() { QObject::disconnect(connection_); }

void ColumnTimes::Follow(ShowCueList* cues) {
  FollowRows(nullptr, {}, {});
  cues_ = cues;
}

void ColumnTimes::FollowRows(QObject* list, std::function<Times()> times,
                             std::function<std::vector<QString>()> texts) {
  QObject::disconnect(connection_);
  cues_ = nullptr;
  list_ = list;
  times_of_ = std::move(times);
  texts_of_ = std::move(texts);
  stale_ = true;
}

Times ColumnTimes::Get() {
  if (cues_) return cues_->Times();
  if (stale_ || (!list_ && !times_.empty())) {
    times_.clear();
    if (list_ && times_of_) {
      const Times times = times_of_();
      times_.assign(times.begin(), times.end());
    }
    stale_ = false;
  }
  return times_;
}

std::vector<QString> ColumnTimes::Texts() const {
  if (cues_) return cues_->TimeTexts();
  if (!list_ || !texts_of_) return {};
  return texts_of_();
}

}  // namespace CueStepping
