#pragma once
// Key codes as the windows' key handlers compare them: the printable
// character's code, or one of the codes below for the special keys.
#include <QChar>

class QKeyEvent;

namespace platform::Keys {

constexpr int Home = 1;
constexpr int Enter = 3;
constexpr int End = 4;
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int PageUp = 11;
constexpr int PageDown = 12;
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int Left = 28;
constexpr int Right = 29;
constexpr int Up = 30;
constexpr int Down = 31;
constexpr int Space = 32;
constexpr int Delete = 127;

// The code of a key press: a special key's code above, else the code of the
// first character it types; 0 when it types nothing (a lone modifier).
int KeyCode(const QKeyEvent& event);
int KeyCode(int qtKey, const QString& text);

}  // namespace platform::Keys
