#pragma once
// The pieces of the "is this file of its kind" checks that the program's own
// text files share (light shows, MIDI and hotkey sequences, lyric files).
// Each kind's reader asks them about the fields it has split; none of them
// reads a file.
#include <QString>
#include <QStringView>

namespace platform {

// What reading one of the program's text files came to: its rows were read;
// it could not be opened; or it opened but is not a file of its kind (random
// bytes, another kind's file, fields that cannot be what the kind writes).
// A reader gives no rows for the last two, and the window layer tells the
// user once per file.
enum class FileReading { Read, CannotOpen, NotOfItsKind };

// Whether a text can be one of the program's text files: it holds no control
// character other than TAB, CR and LF. The writers never write any, and a
// file of random bytes holds many.
bool HoldsOnlyText(QStringView text);

// A decimal number and nothing else but blanks around it: "1", "62.034",
// "-0.5", "1e3". Not empty, not infinite, not NaN.
bool IsDecimalNumber(QStringView text);

// A whole number (optional sign, decimal digits) and nothing else but
// blanks around it.
bool IsWholeNumber(QStringView text);

// Empty, or made only of digits, ":" and ".", with a ":" among them
// ("00:01:02:034", "00:00:01.500"): what the program writes as a time code.
bool IsTimeCodeText(QStringView text);

}  // namespace platform
