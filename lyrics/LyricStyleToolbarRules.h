#pragma once
// What the lyrics editor's style toolbar decides, below its window: how it
// follows the style of the text, when the clear and slice buttons are
// enabled, the caret colour, the lyric point sizes and their captions, the
// check marks of its menus, when a picked colour is applied, the colour
// swatch, the style a cleared field gives the next typed text, the lock's
// help texts and the lyric preferences the field is set up from.
#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <utility>
#include <vector>

class QTextDocument;

namespace LyricStyleToolbarRules {

// True when a character of `text` has a code above 31: returns, line feeds
// and tabs alone do not count, a space does.
bool StringContainsText(const QString& text);
// The same test of a document's plain text (its paragraph and line breaks
// count as returns, a non-breaking space as a space), read only up to the
// first character that counts: the toolbar asks at every caret move.
bool DocumentContainsText(const QTextDocument& document);

// The style of the selection, or of the caret, as the field reports it: a
// mixed selection gives false, alignment 0, an empty font name, size 0 and
// the colour of its first character.
struct TextStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int alignment = 0;  // 1 left, 2 centre, 3 right, 0 mixed
  QString fontName;
  int fontSize = 0;
  QColor color;
};

// What the toolbar shows. At creation: every toggle up but the centre one,
// the clear button enabled and the slice button disabled.
struct ToolbarState {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool alignLeft = false;
  bool alignCenter = true;
  bool alignRight = false;
  QString fontCaption;
  QString sizeCaption;
  QColor buttonColor;
  bool clearEnabled = true;
  bool sliceEnabled = false;
  bool operator==(const ToolbarState&) const = default;
};

// The toolbar after a selection change, caret move or mouse-up in the field:
// as it was before the window finished opening or while the text holds
// nothing that counts (`containsText`, the field's DocumentContainsText); otherwise the toggles follow the style (mixed
// alignment lights the left one), a mixed font or size keeps its caption,
// and the swatch takes the colour.
ToolbarState MakeButtonsMatchCurrentStyle(ToolbarState state, bool windowIsOpened, bool containsText,
                                          const TextStyle& style);
// The clear and slice buttons after a change of the text: enabled exactly
// when the text holds a character that counts.
ToolbarState UpdateButtonsOnTextChange(ToolbarState state, bool containsText);

// The caret on a page of that colour: white when red + green + blue is 384
// or less, black when more.
QColor CaretColorFor(const QColor& background);

// --- sizes ---------------------------------------------------------------------

// The 13 lyric point sizes with their positions 0-12, in order.
class FontSizeDictionary {
 public:
  void Add(int size, int position) { entries_.emplace_back(size, position); }
  // The position stored under a size; nothing for a size not in the list.
  std::optional<int> Value(int size) const;
  // The size at a position; nothing outside the list.
  std::optional<int> KeyAt(int position) const;
  int Count() const { return int(entries_.size()); }

 private:
  std::vector<std::pair<int, int>> entries_;
};
FontSizeDictionary CreateFontSizeDictionary();

// The stored size index ("LyricSmallFontSize"): its whole number, kept
// within 0-12 (a preferences file edited by hand may hold any number).
int StoredSizeIndex(const QString& stored);
// The size button's caption for the stored index: "18" for "5".
QString SizeCaption(const FontSizeDictionary& sizes, const QString& stored);
// The size menu: "9" ... "72", and the entry checked for a caption (-1 none).
QStringList SizeMenuEntries();
int CheckedSizeEntry(const QString& caption);
// The font menu's check marks: every entry equal to the caption without
// regard to case (none when the font is not installed).
std::vector<bool> FontMenuChecks(const QStringList& fonts, const QString& caption);

// --- colour ----------------------------------------------------------------------

// Whether the colour confirmed in the picker is applied to the text: not for
// a cancelled picker; not for the swatch's own colour, unless the selection
// holds several colours (then the swatch shows only the first, and choosing
// it makes the whole selection that colour).
bool PickedColorApplies(const std::optional<QColor>& picked, const QColor& buttonColor, bool selectionColorMixed);
// Each component times the factor, the fraction dropped (0.9 x 250 = 225).
QColor DarkenColorByPercent(double factor, const QColor& c);
// The swatch picture's size for a button of that size: 12 pixels less each way.
QSize SwatchSize(const QSize& button);
// The swatch's three rectangles, drawn in order: the whole picture darkened
// by 0.8, one pixel in darkened by 0.9, two pixels in the colour itself.
struct SwatchRect {
  QRect rect;
  QColor color;
};
std::array<SwatchRect, 3> SwatchRects(const QSize& picture, const QColor& color);

// --- clearing ------------------------------------------------------------------

// The style a cleared field gives the text typed next, from the toolbar: the
// alignment of the toggles tested centre, left, right (the last one down
// wins; 0 when none is), the swatch colour, the size caption as a whole
// number and the font caption.
struct ClearStyle {
  int alignment = 0;
  QColor color;
  int pointSize = 0;
  QString fontName;
};
ClearStyle StyleAfterClear(const ToolbarState& state);

// --- lock -------------------------------------------------------------------------

// The lock's help text after a click on it: "Lyrics are Locked" down,
// "Lyrics are Unlocked" up.
QString LockHelpText(bool down);
// The help text a slice leaves on the lock it puts down: "Unlock Lyrics".
QString SliceLockHelpText();

// --- the controls ---------------------------------------------------------------

// The toolbar's controls at the design size: left edge in the window, width,
// picture set, help text at creation ("" for none).
struct ToolbarControl {
  const char* name;
  int left;
  int width;
  int type;
  const char* help;
};
const std::vector<ToolbarControl>& ToolbarControls();
const ToolbarControl& Control(const char* name);
// The toolbar's top and height at the design size.
constexpr int kToolbarTop = 564;
constexpr int kToolbarHeight = 22;

// --- the lyric preferences -------------------------------------------------------

// What the field is set up from: "LyricFont" (the default lyric font),
// "LyricSmallFontSize" (index clamped to 0-12, default 5) and its points,
// "LyricDisplayColor" (black), "LyricDisplayTextColor" (white),
// "ReColorPastedLyrics" (true). Nothing here writes a preference.
struct LyricTextPrefs {
  QString font;
  QString sizeIndexText;
  int sizeIndex = 5;
  int pointSize = 18;
  QColor background;
  QColor text;
  bool recolorPasted = true;
};
LyricTextPrefs ReadLyricTextPrefs();
// The space after each paragraph of the default paragraph style, in inches.
constexpr double kSpaceAfterInches = 0.15;
// The field's margins, in inches, on all four sides.
constexpr double kFieldMarginInches = 0.06;

}  // namespace LyricStyleToolbarRules
