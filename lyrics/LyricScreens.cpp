/*
 * Turns the lyric and chord line tables into timed pages of RTF. Lines are appended to parallel
 * tables that share an index, made into paragraphs, gathered into page bodies with a due time
 * each, and finally wrapped in a common document head. The three building steps rewrite their
 * tables in place, so a second run over the same lines would wrap text that is already wrapped.
 * The marks and screens live in one state object, which the header exposes through references.
 */
#include "lyrics/LyricScreens.h"

#include <QColor>
#include <algorithm>

#include "app/Main.h"
#include "app/PrefsStore.h"
#include "lyrics/ChordDetection.h"
#include "lyrics/LyricRichText.h"
#include "platform/ModuleState.h"
#include "platform/NumberText.h"


namespace GlobalMethods {

namespace {

// The space that ends `colourWord` closes the control word; without it a text such as "la" would
// be read as part of "\qc".
QString Paragraph(const QString& text, QLatin1String colourWord) {
  const int index =
      platform::ValInt(PrefsStore::GetPrefString(QStringLiteral("LyricSmallFontSize"), QStringLiteral("5")));
  QString out = QLatin1String("{\\pard\\plain\\f0\\fs");
  out += QString::number(2 * Main::ConvertFontSize(index));
  out += colourWord;
  out += EscapeLyricText(text);
  out += QLatin1String("\\par}");
  return out;
}

}  // namespace

QString MakeRichTextLine(const QString& text) { return Paragraph(text, QLatin1String("\\cf1\\qc ")); }

QString MakeRichTextCord(const QString& text) { return Paragraph(text, QLatin1String("\\cf0\\qc ")); }

}  // namespace GlobalMethods

namespace MIDIPlayer {

namespace {

struct State {
  std::vector<bool> LyricLineEndOfPage{false};
  std::vector<bool> LyricLineTextWasEmpty{false};
  std::vector<QString> LyricDisplayScreen{QString()};
  std::vector<double> LyricDisplayTime{0.0};
};

State state;
platform::ModuleReset reset("MIDIPlayer.LyricScreens", [] { state = State(); });

// Lines 1..U that every line table holds; a table cut short by a caller
// bounds the walk instead of being read past its end.
size_t UpperLine() {
  const size_t rows = std::min({LyricLine.size(), ChordLine.size(), LyricLineFirstTime.size(),
                                LyricLineLastTime.size()});
  // The count is unsigned, so an empty table must be caught before 1 is taken off. Tables of 4, 4,
  // 3 and 3 entries give 2.
  return rows == 0 ? 0 : rows - 1;
}

// The mark tables follow the lyric table: missing entries are unmarked.
void FitMarks() {
  // This also shortens: marks beyond the end of the lyric table are dropped, while the placeholder
  // entry stays.
  const size_t rows = std::max<size_t>(1, LyricLine.size());
  state.LyricLineEndOfPage.resize(rows, false);
  state.LyricLineTextWasEmpty.resize(rows, false);
}

QString ColourWords(const QColor& c) {
  return QLatin1String("\\red") + QString::number(c.red()) + QLatin1String("\\green") + QString::number(c.green()) +
         QLatin1String("\\blue") + QString::number(c.blue());
}

}  // namespace

// These are bound to the members of `state`, so a reset has to assign into that object, as the one
// above does, for them to stay valid.
std::vector<bool>& LyricLineEndOfPage = state.LyricLineEndOfPage;
std::vector<bool>& LyricLineTextWasEmpty = state.LyricLineTextWasEmpty;
std::vector<QString>& LyricDisplayScreen = state.LyricDisplayScreen;
std::vector<double>& LyricDisplayTime = state.LyricDisplayTime;

void ResetLyricLines() {
  LyricLine.assign(1, QString());
  ChordLine.assign(1, QString());
  LyricLineFirstTime.assign(1, 0.0);
  LyricLineLastTime.assign(1, 0.0);
  state.LyricLineEndOfPage.assign(1, false);
  state.LyricLineTextWasEmpty.assign(1, false);
}

void AddLyricLine(const QString& text, const QString& chords, double firstTime, double lastTime, bool endOfPage) {
  // Must run before the push to LyricLine: it brings the marks to the old length, so the marks
  // pushed below land at the new line's index.
  FitMarks();
  LyricLine.push_back(text);
  ChordLine.push_back(chords);
  LyricLineFirstTime.push_back(firstTime);
  LyricLineLastTime.push_back(lastTime);
  state.LyricLineEndOfPage.push_back(endOfPage);
  state.LyricLineTextWasEmpty.push_back(false);
}

void MakeLyricsRTF() {
  FitMarks();
  for (size_t n = 1; n < LyricLine.size(); ++n) {
    // Has to be read before the next statement, since a paragraph is never empty, even for an
    // empty line.
    state.LyricLineTextWasEmpty[n] = LyricLine[n].isEmpty();
    LyricLine[n] = GlobalMethods::MakeRichTextLine(LyricLine[n]);
  }
  for (size_t n = 1; n < ChordLine.size(); ++n) ChordLine[n] = GlobalMethods::MakeRichTextCord(ChordLine[n]);
}

void DivideLyricsIntoPages() {
  state.LyricDisplayScreen.assign(1, QString());
  state.LyricDisplayTime.assign(1, 0.0);
  FitMarks();
  const size_t U = UpperLine();
  std::vector<bool>& end = state.LyricLineEndOfPage;

  // Marks are only added here, so those given to AddLyricLine stay. A line ending at 10000000 with
  // the next starting at 12000000 is a gap of exactly kPageGap and ends the page.
  for (size_t n = 1; n + 1 <= U; ++n) {
    if (LyricLineFirstTime[n + 1] - LyricLineLastTime[n] >= kPageGap) end[n] = true;
    if (state.LyricLineTextWasEmpty[n] && LyricLineLastTime[n] - LyricLineFirstTime[n] >= kPageGap) end[n] = true;
  }

  // The last line is never counted, so the last page can hold one line more.
  int counter = 0;
  for (size_t n = 1; n + 1 <= U; ++n) {
    ++counter;
    if (counter > kLinesPerPage) {
      // A full page shows only at the line after it, so the mark goes one line back and this line
      // counts as the first of the next page. Eleven unmarked lines give pages 1 to 5 and 6 to 11.
      end[n - 1] = true;
      counter = 1;
    }
    if (end[n]) counter = 1;
  }

  // Due time of the page being filled; it moves on to the following line's first time whenever a
  // page is closed.
  double pendingTime = U >= 1 ? LyricLineFirstTime[1] : 0.0;
  QString body;
  for (size_t n = 1; n <= U; ++n) {
    // The bare CR only separates the paragraphs in the source; RTF readers ignore it, and each
    // paragraph brings its own "\par".
    if (!body.isEmpty()) body += QLatin1Char('\r');
    body += ChordLine[n];
    body += QLatin1Char('\r');
    body += LyricLine[n];
    // A mark on the first line closes nothing: a page never holds no line.
    if (end[n] && n != 1) {
      state.LyricDisplayScreen.push_back(body);
      state.LyricDisplayTime.push_back(pendingTime);
      body.clear();
      if (n + 1 <= U) pendingTime = LyricLineFirstTime[n + 1];
    }
  }
  // A marked last line was already closed by the loop, except when it is the only line, which the
  // loop passes over.
  if (U >= 1 && (!end[U] || U == 1)) {
    state.LyricDisplayScreen.push_back(body);
    state.LyricDisplayTime.push_back(pendingTime);
  }
}

void MakeLyricScreensRTF() {
  // A font name with a backslash or brace would otherwise break the font table.
  const QString font = GlobalMethods::EscapeRtfSpecials(
      PrefsStore::GetPrefString(QStringLiteral("LyricFont"), GlobalMethods::DefaultLyricFont()));
  const QColor chords = PrefsStore::GetPrefColor(QStringLiteral("ChordDisplayTextColor"), QColor(0, 228, 74));
  const QColor lyrics = PrefsStore::GetPrefColor(QStringLiteral("LyricDisplayTextColor"), QColor(255, 255, 255));
  QString head = QLatin1String("{\\rtf1\\mac{\\fonttbl{\\f0\\fswiss ");
  head += font;
  head += QLatin1String(";}}{\\colortbl");
  // Chords come first, with no empty entry before them, which makes them colour 0 and the lyrics
  // colour 1, as the paragraphs' "\cf0" and "\cf1" expect.
  head += ColourWords(chords);
  head += QLatin1Char(';');
  head += ColourWords(lyrics);
  head += QLatin1String(";}{\\info}\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440\\deftab720");
  // The placeholder at 0 stays empty; the added brace closes the group that `head` opens.
  for (size_t k = 1; k < state.LyricDisplayScreen.size(); ++k) {
    state.LyricDisplayScreen[k] = head + state.LyricDisplayScreen[k] + QLatin1Char('}');
  }
}

}  // namespace MIDIPlayer
