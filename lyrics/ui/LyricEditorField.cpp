#include "lyrics/ui/LyricEditorField.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <algorithm>
#include <climits>
#include <cmath>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <vector>
#include <QTextCursor>

#include "app/PrefsStore.h"
#include "lyrics/ui/LyricFields.h"
#include "platform/EventGuard.h"
#include "platform/widgets/QuietScrollBar.h"
#include "preferences/FontColorPrefsRules.h"

namespace Rules = LyricStyleToolbarRules;

LyricEditorField::LyricEditorField(QWidget* parent) : platform::RichTextField(parent) {
  setObjectName(QStringLiteral("LyricDisplay"));
  // The kit's settings at creation: a tab is typed, not a move of the focus;
  // no spell checking, invisible characters hidden, tab stops every 0.5 inch.
  setTabChangesFocus(false);
  setReadOnly(false);
  setAcceptDrops(true);
  setTabStopDistance(0.5 * logicalDpiX());
  setContextMenuPolicy(Qt::DefaultContextMenu);
  setVerticalScrollBar(new platform::QuietScrollBar(Qt::Vertical, this));
  DefaultParagraphStyle = [] { return LyricParagraphStyle(); };
}

void LyricEditorField::EditPasteAction() {
  platform::RichTextField::EditPasteAction();
  SetMargins(Rules::kFieldMarginInches, Rules::kFieldMarginInches, Rules::kFieldMarginInches,
             Rules::kFieldMarginInches);
  if (TextWasPasted) platform::GuardedCall(TextWasPasted);
}

void LyricEditorField::SetUpFromPreferences() {
  const Rules::LyricTextPrefs prefs = Rules::ReadLyricTextPrefs();
  ChangeCenterAlignment();
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, Qt::black);  // the border
  setPalette(pal);
  ChangeFont(prefs.font);
  ChangeSize(prefs.pointSize);
  SetPageBackgroundColor(prefs.background);
  SetCaretColor(Rules::CaretColorFor(prefs.background));
  ChangeTextColor(prefs.text);
  SetDefaultTextColor(prefs.text);
  SetDefaultFont(prefs.font, prefs.pointSize);
  ChangeLineSpacing(1.0);
  SetMargins(Rules::kFieldMarginInches, Rules::kFieldMarginInches, Rules::kFieldMarginInches,
             Rules::kFieldMarginInches);
  Resize();
  viewport()->update();
  setTabStopDistance(1.0 * logicalDpiX());
}

platform::ParagraphStyle LyricEditorField::LyricParagraphStyle() {
  const Rules::LyricTextPrefs prefs = Rules::ReadLyricTextPrefs();
  return platform::ParagraphStyle{QString(), prefs.font, prefs.pointSize, prefs.text, Rules::kSpaceAfterInches, 0};
}

void LyricEditorField::RecolorPastedLyrics() {
  const Rules::LyricTextPrefs prefs = Rules::ReadLyricTextPrefs();
  if (!prefs.recolorPasted) return;
  const int caret = textCursor().position();
  selectAll();
  ChangeTextColor(prefs.text);
  QTextCursor cursor = textCursor();
  cursor.clearSelection();
  cursor.setPosition(caret);
  setTextCursor(cursor);
}

// A selection is changed as the preferences page changes it. With only the
// caret, the toolbar's commands shape the text typed next and leave the word
// the caret touches as it is (the page's commands restyle that word):
// choosing a font after typing a word must not change that word.
bool LyricEditorField::MergeIntoTypingStyle(const QTextCharFormat& format) {
  if (isReadOnly() || textCursor().hasSelection()) return false;
  mergeCurrentCharFormat(format);
  return true;
}

void LyricEditorField::ChangeTextColor(const QColor& color) {
  QTextCharFormat f;
  f.setForeground(color);
  if (!color.isValid() || !MergeIntoTypingStyle(f)) LyricDisplays::ChangeTextColor(*this, color);
}

void LyricEditorField::ChangeFont(const QString& family) {
  QTextCharFormat f;
  f.setFontFamilies({family});
  if (family.isEmpty() || !MergeIntoTypingStyle(f)) LyricDisplays::ChangeFont(*this, family);
}

void LyricEditorField::ChangeSize(int points) {
  QTextCharFormat f;
  f.setFontPointSize(points);
  if (points <= 0 || !MergeIntoTypingStyle(f)) LyricDisplays::ChangeSize(*this, points);
}

Rules::TextStyle LyricEditorField::CurrentStyle() const {
  Rules::TextStyle style;
  style.bold = SelectionBold();
  style.italic = SelectionItalic();
  style.underline = SelectionUnderline();
  style.alignment = SelectionAlignment();
  style.fontName = SelectionFontName();
  style.fontSize = SelectionFontSize();
  style.color = SelectionFontColor();
  return style;
}

bool LyricEditorField::SelectionColorMixed() const {
  bool same = true;
  SelectionFontColor(&same);
  return !same;
}

void LyricEditorField::EditInPlace(const std::function<void()>& edit) {
  QTextDocument& doc = *document();
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  const int scrolled = verticalScrollBar()->value();
  const bool plain = isVisible() && horizontalScrollBar()->value() == 0 && doc.rootFrame()->childFrames().isEmpty();
  const QSizeF sizeBefore = layout->documentSize();  // the whole text laid out
  const qreal lastTopBefore = layout->blockBoundingRect(doc.lastBlock()).top();
  // The blocks in sight before the edit: one that a cut of whole blocks
  // before it only moves up is moved with the rest, not drawn again.
  struct Seen {
    int position;
    qreal top, height;
    QTextBlockFormat format;
    QTextCharFormat charFormat;
  };
  std::vector<Seen> seen;
  if (plain) {
    const int firstInSight = layout->hitTest(QPointF(0, scrolled), Qt::FuzzyHit);
    for (QTextBlock b = doc.findBlock(std::max(0, firstInSight)); b.isValid(); b = b.next()) {
      const QRectF box = layout->blockBoundingRect(b);
      if (box.top() - scrolled > viewport()->height()) break;
      seen.push_back({b.position(), box.top(), box.height(), b.blockFormat(), b.charFormat()});
    }
  }
  // The changed text, in the positions of the text after the edit.
  int from = INT_MAX, to = -1;
  int changes = 0, lastRemoved = 0, lastAdded = 0;
  const QMetaObject::Connection watch =
      connect(&doc, &QTextDocument::contentsChange, this, [&](int at, int removed, int added) {
        to = to < at ? at + added : to <= at + removed ? at + added : to + added - removed;
        from = std::min(from, at);
        ++changes;
        lastRemoved = removed;
        lastAdded = added;
      });
  {
    // The layout's own request to draw everything after the change is
    // answered below, with the lines after it moved rather than drawn.
    const QSignalBlocker quiet(layout);
    platform::GuardedCall(edit);
  }
  disconnect(watch);
  const QSizeF sizeAfter = layout->documentSize();
  if (sizeAfter != sizeBefore) emit layout->documentSizeChanged(sizeAfter);  // the scroll bars follow
  if (to < 0) return;
  QWidget& view = *viewport();
  if (!plain || verticalScrollBar()->value() != scrolled) {
    view.update();
    return;
  }
  const QTextBlock first = doc.findBlock(from);
  const QTextBlock last = doc.findBlock(std::min(to, doc.characterCount() - 1));
  const QTextBlock above = first.previous();
  const int top = above.isValid() ? int(std::floor(layout->blockBoundingRect(above).bottom())) - scrolled : 0;
  const QTextBlock next = last.isValid() ? last.next() : QTextBlock();
  const qreal shift = layout->blockBoundingRect(doc.lastBlock()).top() - lastTopBefore;
  const qreal heightShift = sizeAfter.height() - sizeBefore.height();
  if (!first.isValid() || !next.isValid() || shift != std::round(shift) || shift != heightShift) {
    // The change reaches the end, or the rest moved by part of a pixel.
    view.update(QRect(0, top, view.width(), view.height() - top));
    return;
  }
  const qreal nextTop = layout->blockBoundingRect(next).top() - scrolled;
  const int dy = int(shift);
  // A cut of whole blocks (a slice of whole lines) leaves the block after
  // it as it was, moved up with the rest: its text, its format and its
  // height the same, at its old place less the cut. (It takes the first cut
  // block's own character format, which only an empty block or a list's
  // item is drawn with.)
  const QRectF firstBox = layout->blockBoundingRect(first);
  const bool firstMoved =
      changes == 1 && lastAdded == 0 && lastRemoved > 0 && dy < 0 && first.position() == from &&
      std::any_of(seen.begin(), seen.end(), [&](const Seen& s) {
        return s.position == from + lastRemoved && s.top + shift == firstBox.top() && s.height == firstBox.height() &&
               s.format == first.blockFormat() &&
               (s.charFormat == first.charFormat() || (first.length() > 1 && !first.textList()));
      });
  const qreal keptTop = firstMoved ? firstBox.top() - scrolled : nextTop;
  const int moved = int(std::floor(std::min(keptTop, keptTop - dy)));
  if (dy != 0 && moved < view.height()) view.scroll(0, dy, QRect(0, moved, view.width(), view.height() - moved));
  // What lies above the moved part (with the first moved block: only the
  // space between it and the block above).
  if (const int bottom = int(std::ceil(keptTop)); bottom > top) view.update(QRect(0, top, view.width(), bottom - top));
}

void LyricEditorField::ClearForNextText(const Rules::ClearStyle& style) {
  DeleteAll();
  setTextCursor(QTextCursor(document()));
  if (style.alignment == platform::RichTextField::kAlignCenter) ChangeCenterAlignment();
  if (style.alignment == platform::RichTextField::kAlignLeft) ChangeLeftAlignment();
  if (style.alignment == platform::RichTextField::kAlignRight) ChangeRightAlignment();
  ChangeTextColor(style.color);
  ChangeSize(style.pointSize);
  ChangeFont(style.fontName);
  viewport()->update();
}

void LyricEditorField::mousePressEvent(QMouseEvent* event) {
  contextual_ = event->button() == Qt::RightButton;
  platform::RichTextField::mousePressEvent(event);
  contextual_ = false;
}

void LyricEditorField::paintEvent(QPaintEvent* event) {
  // The text edit draws the bounding rectangle of what it is asked to.
  constexpr int kMostParts = 4;
  const QRegion& region = event->region();
  if (region.rectCount() < 2 || region.rectCount() > kMostParts) {
    platform::RichTextField::paintEvent(event);
    return;
  }
  for (const QRect& part : region) {
    QPaintEvent alone(part);
    platform::RichTextField::paintEvent(&alone);
  }
}

void LyricEditorField::mouseReleaseEvent(QMouseEvent* event) {
  platform::RichTextField::mouseReleaseEvent(event);
  emit MouseWentUp();
}

void LyricEditorField::contextMenuEvent(QContextMenuEvent* event) {
  // The Menu key is a contextual click at the caret; the mouse's has been
  // given to MouseDown with its press.
  if (event->reason() == QContextMenuEvent::Keyboard && MouseDown) {
    contextual_ = true;
    platform::GuardedCall([&] { MouseDown(event->pos().x(), event->pos().y()); });
    contextual_ = false;
  }
  event->accept();
}
