#pragma once
// What the property tests of the editors' files share: a seeded source of
// the values a user can enter (texts of any printable characters, times,
// typed time codes) and the edits every timeline editor makes to its rows
// whatever their kind (a typed time code, a marker dragged, a marker
// recoloured, selected rows removed).
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cmath>
#include <random>

#include "timeline/TimelineRows.h"

namespace testsupport {

class RandomValues {
 public:
  explicit RandomValues(unsigned seed) : random_(seed) {}

  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  bool Chance(int percent) { return Pick(100) < percent; }
  // A time of the song as a drag leaves it: any fraction of a second.
  double AnyTime() { return std::uniform_real_distribution<double>(0, 600)(random_); }
  // A time as placing at the playhead leaves it: whole milliseconds.
  double PlacedTime() { return std::round(AnyTime() * 1000) / 1000; }

  // A text of 0 to `longest` printable characters: every printable ASCII
  // character (commas, quotes, brackets, backslashes and blanks among
  // them), letters of other scripts, a no-break space and one outside the
  // basic plane; a TAB now and then where `tabs` says the user can type one
  // (pasted into a text field). `avoid` lists characters left out (a file
  // name's "/").
  QString Text(int longest, bool tabs = false, const QString& avoid = QString()) {
    static const QStringList kOthers = {QStringLiteral("\u00e9"), QStringLiteral("\u00df"), QStringLiteral("\u03a9"),
                                        QStringLiteral("\u2014"), QStringLiteral("\u2026"), QStringLiteral("\u4e2d"),
                                        QStringLiteral("\u00a0"), QString::fromUtf8("\xF0\x9F\x8E\xB8")};
    QString text;
    const int length = Pick(longest + 1);
    while (text.size() < length) {
      QString piece;
      const int kind = Pick(100);
      if (tabs && kind < 1)
        piece = QStringLiteral("\t");
      else if (kind < 80)
        piece = QChar(char16_t(0x20 + Pick(0x7f - 0x20)));
      else
        piece = kOthers[Pick(int(kOthers.size()))];
      if (piece.size() == 1 && avoid.contains(piece[0])) continue;
      text += piece;
    }
    return text;
  }
  // A name that can be a file's: 1 to `longest` characters, no "/", not "." or "..".
  QString FileName(int longest) {
    for (;;) {
      const QString name = Text(longest, false, QStringLiteral("/"));
      if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")) return name;
    }
  }
  // A time code the time-code cell takes: hh:mm:ss:mmm.
  QString TypedTimeCode() {
    const auto digits = [this](int count, int highestFirst) {
      QString d = QString::number(Pick(highestFirst + 1));
      for (int i = 1; i < count; ++i) d += QString::number(Pick(10));
      return d;
    };
    return QStringLiteral("%1:%2:%3:%4").arg(digits(2, 9), digits(2, 5), digits(2, 5), digits(3, 9));
  }

 private:
  std::mt19937 random_;
};

// One of the edits every editor makes to rows already placed: a typed time
// code, a dragged marker, a recoloured marker or the removal of a random
// selection. Nothing when there are no rows.
inline void RandomRowEdit(timeline::TimelineRows& rows, RandomValues& values) {
  if (rows.RowCount() == 0) return;
  const int row = values.Pick(rows.RowCount());
  switch (values.Pick(4)) {
    case 0:
      rows.ApplyTimeCodeEdit(row, values.TypedTimeCode());
      break;
    case 1:
      rows.RetimeMarkers({{rows.MarkerOfRow(row), values.AnyTime()}});
      break;
    case 2:
      rows.SetMarkerColour(rows.MarkerOfRow(row), values.Pick(16));
      break;
    default: {
      std::vector<int> chosen;
      for (int r = 0; r < rows.RowCount(); ++r)
        if (values.Chance(20)) chosen.push_back(r);
      rows.SelectRows(chosen);
      rows.RemoveSelected();
      break;
    }
  }
}

// Runs `show(seed)` for the seeds 1 to `seeds`, each failure traced to its
// seed; a fatal failure ends the runs.
template <class Show>
void ForEachSeed(unsigned seeds, Show show) {
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    show(seed);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace testsupport
