/*
 * Resizes lyric documents by editing the digits behind control words in their text. One template
 * scan does the rewriting; the font-size and tab-stop functions each hand it a word and a rule,
 * and the display conversions run the size pass first and the tab pass on its result. Nothing is
 * kept between calls: the full-screen factor comes from the preferences each time.
 */
#include "lyrics/LyricScaling.h"

#include <cmath>
#include <limits>

#include "app/PrefsStore.h"
#include "lyrics/LyricRichText.h"
#include "platform/NumberText.h"
#include "platform/Rtf.h"

namespace GlobalMethods {

namespace {

// Capping the value after each digit keeps value * 10 well inside 64 bits, however long the digit
// run is.
constexpr qint64 kLargestValue = std::numeric_limits<qint32>::max();

// Rewrites the digit run behind every occurrence of `word`. `rewrite` gets the
// run's value and says what to put in its place, or nothing to leave it.
template <class Rewrite>
QString RewriteNumbersAfter(const QString& text, QLatin1String word, bool skipZero, Rewrite rewrite) {
  QString out;
  out.reserve(text.size() + 16);
  const qsizetype n = text.size();
  qsizetype copied = 0;
  qsizetype at = text.indexOf(word, 0);
  while (at >= 0) {
    const qsizetype digitsStart = at + word.size();
    qsizetype digitsEnd = digitsStart;
    qint64 value = 0;
    while (digitsEnd < n && text[digitsEnd] >= QLatin1Char('0') && text[digitsEnd] <= QLatin1Char('9')) {
      value = std::min(kLargestValue, value * 10 + (text[digitsEnd].unicode() - u'0'));
      ++digitsEnd;
    }
    // Only the digits are swapped: for "\fs36 Hi" at 0.5 the copy runs through "\fs", 18 is
    // written, and the search resumes at the space, so a new number is never scanned again.
    if (digitsEnd > digitsStart && !(skipZero && value == 0)) {
      out += QStringView(text).mid(copied, digitsStart - copied);
      out += QString::number(rewrite(value));
      copied = digitsEnd;
      at = text.indexOf(word, digitsEnd);
    } else {
      // `copied` stays where it is, so the word left alone goes out with the next copied stretch
      // or with the tail.
      at = text.indexOf(word, digitsStart);
    }
  }
  out += QStringView(text).mid(copied);
  return out;
}

// 37 at factor 1.25 is 46.25 and gives 46.
qint64 Scaled(qint64 value, double factor) {
  return static_cast<qint64>(std::trunc(static_cast<double>(value) * factor));
}

QString ConvertToScale(const QString& lyric, double factor) {
  if (!platform::Rtf::IsRtf(lyric)) return lyric;
  const QString sized = ScaleLyricFontSizes(lyric, [factor](qint64 v) { return Scaled(v, factor); });
  return ConvertLyricTabStopsToScale(sized, factor);
}

}  // namespace

double GetLyricScale() {
  static constexpr double factors[] = {1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 3.0, 4.0};
  const qint32 index =
      platform::ValInt(PrefsStore::GetPrefString(QStringLiteral("FullscreenLyricScale"), QStringLiteral("4")));
  if (index < 0 || index >= static_cast<qint32>(std::size(factors))) return 2.0;
  return factors[index];
}

QString ConvertLyricsToFullScreenSize(const QString& lyric) { return ConvertToScale(lyric, GetLyricScale()); }

QString ConvertLyricsToSampleSize(const QString& lyric) { return ConvertToScale(lyric, 0.5); }

QString ConvertLyricTabStopsToScale(const QString& rtf, double scale) {
  return RewriteNumbersAfter(rtf, QLatin1String("\\tx"), false, [scale](qint64 v) { return Scaled(v, scale); });
}

QString ScaleLyricFontSizes(const QString& rtf, const std::function<qint64(qint64)>& rule) {
  return RewriteNumbersAfter(rtf, QLatin1String("\\fs"), true, rule);
}

qint64 BiggerLyricSize(qint64 halfPoints) { return halfPoints + 2; }

// 10 gives 9 rather than 8, and a size already below the floor, such as 6, is raised to 9.
qint64 SmallerLyricSize(qint64 halfPoints) { return halfPoints - 2 < 9 ? 9 : halfPoints - 2; }

QString ResizeStoredLyric(const QString& lyric, const std::function<qint64(qint64)>& rule) {
  return ScaleLyricFontSizes(platform::Rtf::IsRtf(lyric) ? lyric : MakeRichText(lyric), rule);
}

}  // namespace GlobalMethods
