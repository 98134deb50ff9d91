#pragma once
// Key text (what the user writes for a hotkey: characters to type and key
// names in angle brackets) and its translation into a code list: virtual key
// codes as two upper-case hex digits, joined by ",". "38" Shift, "37"
// Command, "3A" Option and "3B" Control hold for the next key; "-99" is a
// pause. Characters are translated by the US layout whatever layout is active.
#include <QString>

namespace GlobalMethods {

// The code list of a whole key text; "" for an empty one. Never fails.
// A character that has no key (a tab, a line end, anything beyond ASCII)
// adds no field: an empty field would read as key code 0 and press "a".
QString ParseHotkey(const QString& keyText);

// The code of one character: one field, "38," and a field for a character
// the US layout types with Shift, or "" when it has no key. Letters give
// their key without Shift in either case. Anything but one character: "".
QString StringToKeyCode(const QString& character);

}  // namespace GlobalMethods
