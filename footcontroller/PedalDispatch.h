#pragma once
// What the foot controller's bytes mean: which pedal buttons a read presses,
// which slot a button runs, and which buttons switch to their other action.
#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

namespace PedalDispatch {

// Every run of equal adjacent characters reduced to one; letters compare
// without regard to case ("aA" is one run).
QString StripDuplicateCharacters(const QString& text);

// The characters of one read to look at, in order: none when the read does
// not start with a non-zero number (a lone "0", a letter first, nothing),
// else the read with its repeated characters reduced, so that a pedal held
// down or repeated within one read counts once.
QString CharactersOfRead(const QByteArray& bytes);

// The pedal button a character presses: 1-6 for the digits "1"-"6", 0 for
// anything else.
int ButtonOfCharacter(QChar c);

// The slot button b runs next: b on its first action, b + 6 on its second.
int ActiveSlot(int button, bool onSecondAction);

// Whether pressing a slot holding `code` switches the button to its other
// action afterwards: every code above Stop does (even one no function
// answers); Play and Stop wait for the transport, and a negative code does
// nothing at all.
bool PressSwitchesButton(qint32 code);

// The buttons 1-6, in order, whose active slot holds `code`: those that
// switch when the transport starts (Play), stops (Stop) or the auto-scroll
// ends (Scroll Stop).
std::vector<int> ButtonsOnFunction(const std::array<bool, 7>& onSecondAction,
                                   const std::array<qint32, 13>& choices, qint32 code);

}  // namespace PedalDispatch
