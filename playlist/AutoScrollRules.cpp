#include "playlist/AutoScrollRules.h"

#include <cmath>
#include <limits>

#include "app/PrefsStore.h"
#include "platform/NumberText.h"

namespace AutoScrollRules {

namespace {

// Drops the fraction, keeping the result within the int32 range (a huge or
// unreadable number must not wrap around into a short or negative wait).
qint32 Whole(double milliseconds) {
  if (std::isnan(milliseconds)) return 0;
  const double t = std::trunc(milliseconds);
  if (t >= static_cast<double>(std::numeric_limits<qint32>::max())) return std::numeric_limits<qint32>::max();
  if (t <= static_cast<double>(std::numeric_limits<qint32>::min())) return std::numeric_limits<qint32>::min();
  return static_cast<qint32>(t);
}

qint32 Usable(qint32 periodMs) { return periodMs < kShortestPeriodMs ? kShortestPeriodMs : periodMs; }

QString Pref(const char* key, const char* defaultValue) {
  return PrefsStore::GetPrefString(QString::fromLatin1(key), QString::fromLatin1(defaultValue));
}

}  // namespace

qint32 FirstPeriod(const QString& speed) { return Usable(Whole(platform::Val(speed) * 1000)); }

qint32 NextPeriod(qint32 periodMs, const QString& acceleration, const QString& maxSpeed) {
  // In this order and in double precision, the fraction dropped (not rounded):
  // with the defaults the waits run 1000, 800, 640, 512, 409, 327, 300.
  qint32 next = Whole(static_cast<double>(periodMs) * (100 - platform::Val(acceleration)) * 0.01);
  const qint32 floor = Whole(platform::Val(maxSpeed) * 1000);
  if (next < floor) next = floor;
  return Usable(next);
}

qint32 FirstPeriodFromPrefs() { return FirstPeriod(Pref(kSpeedKey, kSpeedDefault)); }

qint32 NextPeriodFromPrefs(qint32 periodMs) {
  return NextPeriod(periodMs, Pref(kAccelerationKey, kAccelerationDefault), Pref(kMaxSpeedKey, kMaxSpeedDefault));
}

}  // namespace AutoScrollRules
