#pragma once
// Display copies of lyric documents at another size. The sizes are changed
// textually: the number behind every "\fs" (half-points) and "\tx" (twips) is
// rewritten in place, with the fraction of a scaled value dropped. The stored
// document is never changed by the display copies.
#include <QString>
#include <functional>

namespace GlobalMethods {

// The full-screen factor of the preference "FullscreenLyricScale" (an index,
// default "4"): 0 -> 1.0, 1 -> 1.25, 2 -> 1.5, 3 -> 1.75, 4 -> 2.0, 5 -> 2.25,
// 6 -> 2.5, 7 -> 3.0, 8 -> 4.0, any other index 2.0. The text is read as a
// number with its fraction dropped; one that is no number reads as index 0.
double GetLyricScale();

// The full-screen copy of a lyric document: sizes and tab stops times
// GetLyricScale(). A text that is not a lyric document comes back unchanged.
QString ConvertLyricsToFullScreenSize(const QString& lyric);
// The same at half size, for the small preview of the song information window.
QString ConvertLyricsToSampleSize(const QString& lyric);

// The tab-stop scan: every "\tx" followed by digits gets (value x scale,
// fraction dropped); zero values are rewritten too ("\tx00" -> "\tx0").
QString ConvertLyricTabStopsToScale(const QString& rtf, double scale);

// The size scan: every "\fs" followed by digits whose value is not zero gets
// rule(value) in their place; a "\fs" without digits ("\fswiss") or with the
// value 0 stays. The scans do not parse RTF: an escaped backslash followed by
// "fs" and digits counts as a size word too. Values too large for the scan
// are taken as the largest it handles (2^31 - 1); a rule's result is written
// as it comes, which Bigger and Smaller rely on.
QString ScaleLyricFontSizes(const QString& rtf, const std::function<qint64(qint64)>& rule);

// The size rules of the Bigger and Smaller commands, in half-points: two
// more; two less, but never below 9.
qint64 BiggerLyricSize(qint64 halfPoints);
qint64 SmallerLyricSize(qint64 halfPoints);
// A stored lyric with the rule applied to its sizes; a plain text is made a
// lyric document first (GlobalMethods::MakeRichText).
QString ResizeStoredLyric(const QString& lyric, const std::function<qint64(qint64)>& rule);

}  // namespace GlobalMethods
