#pragma once
// Retyping a row's time code in the time-code list: the check of the text
// the user typed and the keys that stay with the cell while it is edited.
#include <QString>
#include <optional>

namespace timeline {

// The cell editor's input mask: two digits of hours, minutes, seconds and
// three of milliseconds, joined by colons.
inline constexpr const char* TimeCodeInputMask = "##\\:##\\:##\\:###";

// The seconds a typed time code stands for, or nothing when it is refused.
// It must be "hh:mm:ss:mmm" exactly: digits at positions 1, 2, 4, 5, 7, 8
// and 10-12, ":" at 3, 6 and 9, the tens of minutes and of seconds at most
// 5, and twelve characters, no fewer and no more. Any hour 00-99 passes;
// there is no check against the song's length.
std::optional<double> CheckTimeCode(const QString& text);

// While a cell is edited, the keys that stay with it (so that Backspace and
// the arrows edit the text instead of removing rows or nudging): the digits,
// ":", backspace (8), tab (9), return (13) and the arrows (28-31).
bool KeyStaysInCell(QChar key);

}  // namespace timeline
