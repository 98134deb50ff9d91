#pragma once
// The pace of the playlist auto-scroll: the wait before the first timed step
// and how each later wait shrinks towards the top speed. Plain arithmetic
// over the three scroll preferences, read as the preferences window stores
// them (decimal text, its leading number counting).
#include <QString>
#include <QtGlobal>

namespace AutoScrollRules {

// The preferences and their defaults.
inline constexpr const char* kSpeedKey = "PlayListScrollSpeed";                // seconds, the first wait
inline constexpr const char* kAccelerationKey = "PlayListScrollAcceleration";  // percent shorter per wait
inline constexpr const char* kMaxSpeedKey = "PlayListScrollMaxSpeed";          // seconds, the shortest wait
inline constexpr const char* kSpeedDefault = "1.000";
inline constexpr const char* kAccelerationDefault = "20";
inline constexpr const char* kMaxSpeedDefault = "0.300";

// A timer needs a positive period: a wait that comes to less (a speed of 0,
// a text without a number) is made this long instead of firing in a loop.
inline constexpr qint32 kShortestPeriodMs = 1;

// The wait before the first timed step: speed x 1000 ms, fraction dropped.
qint32 FirstPeriod(const QString& speed);
// The wait after a step that waited `periodMs`: periodMs x (100 - acceleration)
// x 0.01, fraction dropped, raised to maxSpeed x 1000 (fraction dropped) when
// below it.
qint32 NextPeriod(qint32 periodMs, const QString& acceleration, const QString& maxSpeed);

// The same, with the preferences as they are stored now (read at every use,
// so a change applies from the next step on).
qint32 FirstPeriodFromPrefs();
qint32 NextPeriodFromPrefs(qint32 periodMs);

}  // namespace AutoScrollRules
