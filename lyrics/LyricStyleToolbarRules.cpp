/*
 * Works out what the toolbar shows and applies, from values handed in, without touching a widget.
 * A ToolbarState is passed by value through MakeButtonsMatchCurrentStyle or
 * UpdateButtonsOnTextChange and comes back as a changed copy; StyleAfterClear later reads its
 * captions and toggles. The size functions share the menu positions 0 to 12, which
 * Main::ConvertFontSize turns into points, so dictionary, menu and stored index agree.
 * ReadLyricTextPrefs is the one function here that reads the preferences.
 */
#include "lyrics/LyricStyleToolbarRules.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/Main.h"
#include "app/PrefsStore.h"
#include "lyrics/LyricRichText.h"
#include "platform/NumberText.h"

namespace LyricStyleToolbarRules {

bool StringContainsText(const QString& text) {
  // By code point: a character outside the first plane counts as well.
  for (const char32_t c : text.toUcs4())
    if (c > 31) return true;
  return false;
}

bool DocumentContainsText(const QTextDocument& document) {
  // Going block by block avoids building one string of the whole document. Paragraph ends are not
  // part of a block's text, so empty paragraphs add nothing to test.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    for (qsizetype i = 0; i < text.size(); ++i) {
      const char16_t c = text[i].unicode();
      // The breaks and frame marks read as returns in the plain text.
      if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == 0xfdd0 || c == 0xfdd1) continue;
      // The marks skipped above have codes far over 31 (the line separator is 8232), so without
      // the skip a lone line break would count as text. Testing single UTF-16 units is enough,
      // since both halves of a surrogate pair are over 31 too.
      if (c > 31) return true;
    }
  }
  return false;
}

ToolbarState MakeButtonsMatchCurrentStyle(ToolbarState state, bool windowIsOpened, bool containsText,
                                          const TextStyle& style) {
  if (!windowIsOpened || !containsText) return state;
  state.bold = style.bold;
  state.italic = style.italic;
  state.underline = style.underline;
  // All three toggles come from one value, so at most one is down. An alignment outside 0 to 3
  // leaves them all up.
  state.alignLeft = style.alignment == 0 || style.alignment == 1;
  state.alignCenter = style.alignment == 2;
  state.alignRight = style.alignment == 3;
  // Empty, 0 and invalid stand for "no single value" and must not reach the captions, because
  // StyleAfterClear reads those back as the font and size of the next typed text.
  if (!style.fontName.isEmpty()) state.fontCaption = style.fontName;
  if (style.fontSize != 0) state.sizeCaption = QString::number(style.fontSize);
  if (style.color.isValid()) state.buttonColor = style.color;
  return state;
}

ToolbarState UpdateButtonsOnTextChange(ToolbarState state, bool containsText) {
  state.clearEnabled = containsText;
  state.sliceEnabled = containsText;
  return state;
}

QColor CaretColorFor(const QColor& background) {
  const int sum = background.red() + background.green() + background.blue();
  // The test is on the plain sum, out of 765: grey 128, 128, 128 gives 384 and a white caret,
  // while 129, 128, 128 gives 385 and a black one.
  return sum <= 384 ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

// --- sizes ---------------------------------------------------------------------

std::optional<int> FontSizeDictionary::Value(int size) const {
  // Entries are pairs of size and position, searched in the order added, so the first wins if a
  // size was added twice.
  for (const auto& [key, value] : entries_)
    if (key == size) return value;
  return std::nullopt;
}

std::optional<int> FontSizeDictionary::KeyAt(int position) const {
  for (const auto& [key, value] : entries_)
    if (value == position) return key;
  return std::nullopt;
}

FontSizeDictionary CreateFontSizeDictionary() {
  FontSizeDictionary sizes;
  // The positions are the size menu's indexes, whose points Main knows.
  for (int position = 0; position <= 12; ++position) sizes.Add(Main::ConvertFontSize(position), position);
  return sizes;
}

// The clamp keeps every later lookup inside the 13 positions: "40" becomes 12 and "-3" becomes 0.
int StoredSizeIndex(const QString& stored) { return std::clamp(int(platform::ValInt(stored)), 0, 12); }

QString SizeCaption(const FontSizeDictionary& sizes, const QString& stored) {
  // A dictionary from CreateFontSizeDictionary holds every clamped position, so the empty caption
  // arises only with one that lacks it.
  const std::optional<int> size = sizes.KeyAt(StoredSizeIndex(stored));
  return size ? QString::number(*size) : QString();
}

QStringList SizeMenuEntries() {
  QStringList entries;
  for (int position = 0; position <= 12; ++position) entries << QString::number(Main::ConvertFontSize(position));
  return entries;
}

// The entry's index is also its size position, as the menu is built in position order: "18" gives
// 5. The match is on exact text.
int CheckedSizeEntry(const QString& caption) { return int(SizeMenuEntries().indexOf(caption)); }

std::vector<bool> FontMenuChecks(const QStringList& fonts, const QString& caption) {
  std::vector<bool> checks;
  checks.reserve(size_t(fonts.size()));
  for (const QString& font : fonts) checks.push_back(font.compare(caption, Qt::CaseInsensitive) == 0);
  return checks;
}

// --- colour ----------------------------------------------------------------------

bool PickedColorApplies(const std::optional<QColor>& picked, const QColor& buttonColor, bool selectionColorMixed) {
  if (!picked || !picked->isValid()) return false;
  // rgb() leaves out transparency, so a colour differing from the swatch only in alpha counts as
  // the same.
  return selectionColorMixed || picked->rgb() != buttonColor.rgb();
}

QColor DarkenColorByPercent(double factor, const QColor& c) {
  // The clamp matters for factors above 1 or below 0: 1.5 x 200 is 300 and becomes 255. Alpha is
  // not carried over, so the result is opaque.
  const auto part = [factor](int v) { return std::clamp(int(std::floor(v * factor)), 0, 255); };
  return QColor(part(c.red()), part(c.green()), part(c.blue()));
}

// A button under 12 pixels gives 0, not a negative size.
QSize SwatchSize(const QSize& button) { return QSize(std::max(0, button.width() - 12), std::max(0, button.height() - 12)); }

std::array<SwatchRect, 3> SwatchRects(const QSize& picture, const QColor& color) {
  const int w = picture.width();
  const int h = picture.height();
  // Order matters, as each rectangle covers all but a one-pixel rim of the one before. A 25 x 22
  // button has a 13 x 10 picture, with rectangles of 13 x 10, 11 x 8 and 9 x 6.
  return {SwatchRect{QRect(0, 0, w, h), DarkenColorByPercent(0.8, color)},
          SwatchRect{QRect(1, 1, w - 2, h - 2), DarkenColorByPercent(0.9, color)},
          SwatchRect{QRect(2, 2, w - 4, h - 4), color}};
}

// --- clearing ------------------------------------------------------------------

ClearStyle StyleAfterClear(const ToolbarState& state) {
  ClearStyle style;
  if (state.alignCenter) style.alignment = 2;
  if (state.alignLeft) style.alignment = 1;
  if (state.alignRight) style.alignment = 3;
  style.color = state.buttonColor;
  // The caption holds points, not a menu position, so "18" is used as 18 and does not go through
  // StoredSizeIndex.
  style.pointSize = int(platform::ValInt(state.sizeCaption));
  style.fontName = state.fontCaption;
  return style;
}

// --- lock -------------------------------------------------------------------------

QString LockHelpText(bool down) {
  return down ? QStringLiteral("Lyrics are Locked") : QStringLiteral("Lyrics are Unlocked");
}

QString SliceLockHelpText() { return QStringLiteral("Unlock Lyrics"); }

// --- the controls ---------------------------------------------------------------

const std::vector<ToolbarControl>& ToolbarControls() {
  // Built once and kept until the program ends, so the references handed out by Control stay
  // valid.
  static const std::vector<ToolbarControl> controls = {
      {"BoldButton", 196, 25, 3, "Bold"},
      {"ItalicButton", 221, 25, 4, "Italic"},
      {"UnderlineButton", 246, 25, 5, "Underline"},
      {"TextColorButton", 271, 25, 0, "Text Color"},
      {"MIDIEdiorToolbarFiller111", 296, 45, -1, ""},
      {"AlignLeftButton", 340, 25, 6, "Align Left"},
      {"AlignCenterButton", 365, 25, 7, "Align Center"},
      {"AlignRightButton", 390, 25, 8, "Align Right"},
      {"MIDIEdiorToolbarFiller1111", 415, 45, -1, ""},
      {"FontMenuButton", 459, 130, 0, "Font"},
      {"FontSizeButton", 589, 39, 1, "Font Size"},
      {"LockButton", 628, 30, 0, "Lyrics are Unlocked"},
      {"ClearLyricsButton", 658, 25, 9, "Clear the Lyrics Display"},
      {"SliceButton", 683, 25, 10, "Slice at Selection"},
      {"MIDIEdiorToolbarFiller1112", 708, 69, -1, ""},
  };
  return controls;
}

const ToolbarControl& Control(const char* name) {
  for (const ToolbarControl& c : ToolbarControls())
    if (qstrcmp(c.name, name) == 0) return c;
  // An unknown name throws, so callers get a real control or an exception.
  throw std::out_of_range(std::string("no toolbar control ") + name);
}

// --- the lyric preferences -------------------------------------------------------

LyricTextPrefs ReadLyricTextPrefs() {
  LyricTextPrefs prefs;
  prefs.font = PrefsStore::GetPrefString(QStringLiteral("LyricFont"), GlobalMethods::DefaultLyricFont());
  // The text is kept as stored while sizeIndex is clamped: "40" stays "40" with index 12. The
  // points are taken from the clamped index, so that must be set first.
  prefs.sizeIndexText = PrefsStore::GetPrefString(QStringLiteral("LyricSmallFontSize"), QStringLiteral("5"));
  prefs.sizeIndex = StoredSizeIndex(prefs.sizeIndexText);
  prefs.pointSize = Main::ConvertFontSize(prefs.sizeIndex);
  prefs.background = PrefsStore::GetPrefColor(QStringLiteral("LyricDisplayColor"), QColor(0, 0, 0));
  prefs.text = PrefsStore::GetPrefColor(QStringLiteral("LyricDisplayTextColor"), QColor(255, 255, 255));
  prefs.recolorPasted = PrefsStore::GetPrefBoolean(QStringLiteral("ReColorPastedLyrics"), true);
  return prefs;
}

}  // namespace LyricStyleToolbarRules
