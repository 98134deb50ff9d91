#pragma once
// The value-range tool's arithmetic: whether its entries can be generated,
// and the values and labels a generation writes into the device's list.
#include <QString>
#include <QStringList>

namespace RangeTool {

inline const QString AwaitingEntry = QStringLiteral("Status: Awaiting user entry");
inline const QString RangeTooSmall = QStringLiteral("Status: Range too small for number of values");
inline const QString RangeTooBig = QStringLiteral("Status: Range too big for device");
inline const QString StartTooLow = QStringLiteral("Status: Range must start above zero");
inline const QString Ready = QStringLiteral("Status: Ready to Generate");
inline const QString Complete = QStringLiteral("Status: Complete");

struct Status {
  QString text;
  bool canGenerate = false;
};

// The first rule that holds decides: an empty field, too many values for
// the range, an end past the device's highest value, a start below its
// lowest. Numbers are the fields' leading numbers, fractions included.
Status Evaluate(const QString& starting, const QString& ending, const QString& number, double lowest,
                double highest);

struct Generated {
  QStringList values;  // decimal, in generation order
  QStringList labels;  // same index
};

struct Request {
  QString starting, ending, number, prefix;
  bool labelZero = false;
  bool valuesAsLabel = false;
};

// `number` values spread evenly from starting to ending (each field made
// whole with its fraction dropped), each rounded to the nearest whole
// number, a half away from zero. A value outside 0..top is left out and its
// running number with it.
Generated Generate(const Request& request, int top);

}  // namespace RangeTool
