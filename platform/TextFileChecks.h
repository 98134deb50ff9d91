#pragma once
// The pieces of the "is this file of its kind" checks that the program's own
// text files share (light shows, MIDI and hotkey sequences, lyric files).
// Each kind's reader asks them about the fields it has split; none of them
// reads a file.
#include <QString>
#include <QStringView>
#include <memory>
#include <utility>
#include <vector>

#include "platform/TextStreams.h"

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

// Says which lines of a file (numbers from 1) a reader left out: "Line 4
// was left out.", "Lines 4 and 9 were left out."; past six lines the rest
// are counted ("Lines 1, 2, 3, 4, 5, 6 and 12 more were left out."). Empty
// for none.
QString LinesLeftOutText(const std::vector<int>& lines);

// Gathers, line by line, whether a text is a file of its kind: every line
// must pass the kind's own line check, and lines of text none of which has a
// time are no events (a plain text file).
class KindCheck {
 public:
  explicit KindCheck(bool whole) : ofItsKind_(whole) {}
  void Line(bool ofItsKind, bool hasText, bool hasTime) {
    ofItsKind_ = ofItsKind_ && ofItsKind;
    someText_ = someText_ || hasText;
    someTime_ = someTime_ || hasTime;
  }
  bool OfItsKind() const { return ofItsKind_ && (!someText_ || someTime_); }

 private:
  bool ofItsKind_;
  bool someText_ = false;
  bool someTime_ = false;
};

// Opens a file and reads its rows with rowsOf(text, ofItsKind): the rows
// when the file is of its kind, otherwise none and the outcome that says
// why. The reading passed in carries what the caller already knows.
template <class Reading, class RowsOf>
Reading ReadRowsChecked(const FolderItem& file, Reading reading, RowsOf&& rowsOf) {
  const std::unique_ptr<TextInputStream> in = TextInputStream::Open(file);
  if (!in) return reading;
  bool ofItsKind = false;
  auto rows = rowsOf(in->ReadAll(), ofItsKind);
  if (!ofItsKind) {
    reading.outcome = FileReading::NotOfItsKind;
    return reading;
  }
  reading.rows = std::move(rows);
  reading.outcome = FileReading::Read;
  return reading;
}

}  // namespace platform
