#include "engine/CueStepping.h"

#include <QObject>
#include <algorithm>
#include <cmath>

#include "engine/ShowCueList.h"
#include "platform/ListBox.h"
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
  Follow(nullptr, 0);
  cues_ = cues;
}

void ColumnTimes::Follow(platform::ListBox* list, int column, std::function<Times()> prepared) {
  QObject::disconnect(connection_);
  cues_ = nullptr;
  list_ = list;
  column_ = column;
  prepared_ = std::move(prepared);
  stale_ = true;
  if (list_) connection_ = QObject::connect(list_, &platform::ListBox::ContentChanged, list_, [this] { stale_ = true; });
}

Times ColumnTimes::Get() {
  if (cues_) return cues_->Times();
  if (stale_ || (!list_ && !times_.empty())) {
    times_.clear();
    if (list_ && prepared_) {
      const Times prepared = prepared_();
      times_.assign(prepared.begin(), prepared.end());
    } else if (list_) {
      const int count = list_->ListCount();
      times_.reserve(count);
      for (int row = 0; row < count; ++row) times_.push_back(CueTime(list_->Cell(row, column_)));
    }
    stale_ = false;
  }
  return times_;
}

std::vector<QString> ColumnTimes::Texts() const {
  if (cues_) return cues_->TimeTexts();
  std::vector<QString> texts;
  if (!list_) return texts;
  for (int row = 0; row < list_->ListCount(); ++row) texts.push_back(list_->Cell(row, column_));
  return texts;
}

}  // namespace CueStepping
