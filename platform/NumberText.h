#pragma once
// Numbers as text, one way for the whole program.
#include <QString>

namespace platform {

// The shortest text that reads back to the same double, never with an
// exponent: 1 -> "1", 12.5 -> "12.5", 62.034 -> "62.034", -0.5 -> "-0.5".
QString Str(double value);
QString Str(qint64 value);
inline QString Str(int value) { return Str(static_cast<qint64>(value)); }

// The number at the start of a text (blanks before it skipped, optional sign,
// digits, optional fraction, optional exponent); 0 when there is none.
// "12abc" -> 12, "-3.5x" -> -3.5, "abc" -> 0, "" -> 0. Read in the C locale;
// an "e" counts as an exponent only when digits follow ("1e" -> 1). A number
// too large for a double reads as infinity, one too small as 0.
double Val(const QString& text);

// Val made whole with the fraction dropped, clamped to the int32 range.
qint32 ValInt(const QString& text);

// The same for a number already read and worked with: the fraction dropped,
// clamped to the int32 range, 0 for not-a-number. Every whole number made
// from a cell, a preference or arithmetic on one goes through here.
qint32 ToInt32(double value);

}  // namespace platform
