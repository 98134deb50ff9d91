/*
 * Wraps QTextEdit for styled lyrics: RTF goes in and out through Rtf, the queries read the style
 * of the selection or caret, and the style toggles are built on those queries. Text without its
 * own style takes its look from the document's default font and text option and from the widget's
 * palette, so those setters leave character formats alone. Pasted content passes through
 * RichTextPaste, which tries RTF, then a picture, then plain text. Once a caret colour is set, the
 * field paints its own caret and remembers where, so that moving it redraws two small areas.
 * Handlers set from outside run through the guarded calls, and mouse and key handlers can keep an
 * event from the base class.
 */
#include "platform/widgets/RichTextField.h"

#include <QScrollBar>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextOption>
#include <QUrl>

#include <algorithm>
#include <optional>

#include "platform/EventGuard.h"
#include "platform/Rtf.h"

namespace platform {

RichTextField::RichTextField(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(true);
  setUndoRedoEnabled(true);
  document()->setMaximumBlockCount(0);
}

void RichTextField::SetDefaultFont(const QString& family, int pointSize) {
  // The font is built anew, so without a positive size it gets Qt's default size, not the one the
  // document had.
  QFont f(family);
  if (pointSize > 0) f.setPointSize(pointSize);
  document()->setDefaultFont(f);
}

void RichTextField::Resize() { document()->setTextWidth(viewport()->width()); }

void RichTextField::SetRTF(const QString& rtf) {
  Rtf::ReadInto(rtf, *document());
  // Reading leaves the cursor at the end and the view would follow it: a
  // lyric taller than its field must show its first lines.
  setTextCursor(QTextCursor(document()));
}

QString RichTextField::GetRTF() const { return Rtf::Write(*document()); }

void RichTextField::DeleteAll() { document()->clear(); }

void RichTextField::SetCenterAlignment() {
  // The option is read, changed and put back so that its other settings, such as wrapping,
  // survive. Paragraphs with an alignment of their own are not affected.
  QTextOption option = document()->defaultTextOption();
  option.setAlignment(Qt::AlignHCenter);
  document()->setDefaultTextOption(option);
}

void RichTextField::SetDefaultTextColor(const QColor& color) {
  QPalette pal = palette();
  pal.setColor(QPalette::Text, color);
  setPalette(pal);
}

void RichTextField::SetDefaultFontSize(int pointSize) {
  QFont f = document()->defaultFont();
  // A size of 0 or less is no size: keep the one there is.
  if (pointSize > 0) f.setPointSize(pointSize);
  document()->setDefaultFont(f);
}

void RichTextField::SetPageBackgroundColor(const QColor& color) {
  // Base colours the viewport behind the text, while Window, with the automatic fill, colours the
  // band that the viewport margins leave around it.
  QPalette pal = palette();
  pal.setColor(QPalette::Base, color);
  pal.setColor(QPalette::Window, color);
  setPalette(pal);
  setAutoFillBackground(true);
}

void RichTextField::SetViewMargins(double inches) { SetMargins(inches, inches, inches, inches); }

void RichTextField::SetMargins(double left, double right, double top, double bottom) {
  // Inches are compared, not pixels, and the stored margins start at zero, so a first call with
  // four zeros returns here. Half an inch at 96 dpi gives 48 pixels, and a negative margin gives
  // 0. Note the order: left, right, top, bottom here, but left, top, right, bottom in Qt's call.
  const Margins wanted{left, right, top, bottom};
  if (wanted == margins_) return;
  margins_ = wanted;
  const auto px = [](double inches, int dpi) { return qMax(0, qRound(inches * dpi)); };
  setViewportMargins(px(left, logicalDpiX()), px(top, logicalDpiY()), px(right, logicalDpiX()),
                     px(bottom, logicalDpiY()));
}

// --- the styled-text kit's operations -----------------------------------------

namespace {

// A cursor over [start, end] of the document, the ends clamped to its text.
QTextCursor RangeCursor(QTextDocument& document, int start, int end) {
  // The anchor goes to `start` and the caret to `end`. With start greater than end the selection
  // runs backwards, and selectionStart() still gives the smaller position.
  QTextCursor cursor(&document);
  cursor.movePosition(QTextCursor::End);
  const int last = cursor.position();
  start = std::clamp(start, 0, last);
  end = std::clamp(end, 0, last);
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  return cursor;
}

// Calls fn with the format of every run of characters in the selection;
// false when the selection holds no character.
template <class Fn>
bool ForEachRun(const QTextCursor& cursor, Fn&& fn) {
  // fn returns false to end the walk early, and the result is still true then, because a character
  // was found. A selection holding nothing but a paragraph break has no fragment to visit and
  // gives false.
  const int start = cursor.selectionStart();
  const int end = cursor.selectionEnd();
  bool any = false;
  for (QTextBlock block = cursor.document()->findBlock(start); block.isValid() && block.position() < end;
       block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const int from = fragment.position();
      const int to = from + fragment.length();
      // A run that merely touches the selection is left out: for a selection from 5 to 9, a run
      // over 2 to 5 has to == start and is skipped.
      if (to <= start || from >= end) continue;
      any = true;
      if (!fn(fragment.charFormat())) return true;
    }
  }
  return any;
}

// DemiBold and heavier count as bold; Normal and Medium do not.
bool IsBold(const QTextCharFormat& f) { return f.fontWeight() > QFont::Medium; }

}  // namespace

QString RichTextField::GetRTF(int start, int end) const {
  // The range is copied into a scratch document that first takes over the source's default font,
  // text option and margins, so that text without its own style is written with the same defaults
  // as in the whole document.
  QTextDocument& source = *document();
  const QTextCursor range = RangeCursor(source, start, end);
  QTextDocument copy;
  copy.setDefaultFont(source.defaultFont());
  copy.setDefaultTextOption(source.defaultTextOption());
  Rtf::SetMargins(copy, Rtf::MarginsOf(source));
  QTextCursor into(&copy);
  into.insertFragment(range.selection());
  // The first paragraph keeps its own alignment and spacing, also when the
  // range begins inside it.
  QTextCursor(copy.begin()).setBlockFormat(source.findBlock(range.selectionStart()).blockFormat());
  return Rtf::Write(copy);
}

void RichTextField::SelectSegment(int start, int end) { setTextCursor(RangeCursor(*document(), start, end)); }

QString RichTextField::GetText() const {
  QString text = document()->toPlainText();
  // One character replaces one, so offsets into the text do not shift.
  text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
  return text;
}

namespace {
// Applies a character format to the selection, or to the typing style at the caret.
void MergeIntoSelectionOrCaret(QTextEdit& field, const QTextCharFormat& format) {
  // Callers pass a format holding just the property they change, and merging leaves the other
  // properties of each run as they were. The cursor is a copy, but it edits the field's own
  // document.
  QTextCursor cursor = field.textCursor();
  if (cursor.hasSelection())
    cursor.mergeCharFormat(format);
  else
    field.mergeCurrentCharFormat(format);
}
}  // namespace

void RichTextField::ChangeBoldStyle() {
  QTextCharFormat f;
  // A partly bold selection counts as not bold, so the first call makes all of it bold and the
  // second makes all of it normal.
  f.setFontWeight(SelectionBold() ? QFont::Normal : QFont::Bold);
  MergeIntoSelectionOrCaret(*this, f);
}

void RichTextField::ChangeItalicStyle() {
  QTextCharFormat f;
  f.setFontItalic(!SelectionItalic());
  MergeIntoSelectionOrCaret(*this, f);
}

void RichTextField::ChangeUnderlineStyle() {
  QTextCharFormat f;
  f.setFontUnderline(!SelectionUnderline());
  MergeIntoSelectionOrCaret(*this, f);
}

namespace {
void MergeAlignment(QTextEdit& field, Qt::Alignment alignment) {
  // Only the alignment is set in this format, so merging it keeps the line height and margins of
  // the paragraphs touched by the selection.
  QTextBlockFormat f;
  f.setAlignment(alignment);
  QTextCursor cursor = field.textCursor();
  cursor.mergeBlockFormat(f);
}
}  // namespace

void RichTextField::ChangeLeftAlignment() { MergeAlignment(*this, Qt::AlignLeft); }
void RichTextField::ChangeCenterAlignment() { MergeAlignment(*this, Qt::AlignHCenter); }
void RichTextField::ChangeRightAlignment() { MergeAlignment(*this, Qt::AlignRight); }

void RichTextField::ChangeLineSpacing(double spacing) {
  // Written this way round, the test turns away NaN as well as zero and negative values. A spacing
  // of 1.5 is stored as 150 percent.
  if (!(spacing > 0)) return;
  QTextBlockFormat f;
  f.setLineHeight(spacing * 100.0, QTextBlockFormat::ProportionalHeight);
  QTextCursor cursor = textCursor();
  cursor.mergeBlockFormat(f);
}

bool RichTextField::SelectionBold() const {
  const QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) return IsBold(currentCharFormat());
  bool all = true;
  // The lambda assigns and returns in one step, so the walk stops at the first run that is not
  // bold. `any` makes a selection without characters answer false, where `all` alone would still
  // be true. The italic and underline queries work the same way.
  const bool any = ForEachRun(cursor, [&](const QTextCharFormat& f) { return all = IsBold(f); });
  return any && all;
}

bool RichTextField::SelectionItalic() const {
  const QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) return currentCharFormat().fontItalic();
  bool all = true;
  const bool any = ForEachRun(cursor, [&](const QTextCharFormat& f) { return all = f.fontItalic(); });
  return any && all;
}

bool RichTextField::SelectionUnderline() const {
  const QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) return currentCharFormat().fontUnderline();
  bool all = true;
  const bool any = ForEachRun(cursor, [&](const QTextCharFormat& f) { return all = f.fontUnderline(); });
  return any && all;
}

int RichTextField::SelectionAlignment() const {
  const QTextDocument& doc = *document();
  const auto codeOf = [&](const QTextBlock& block) {
    const QTextBlockFormat f = block.blockFormat();
    // A paragraph's own alignment wins; without one the document's default counts, which is what
    // SetCenterAlignment changes. Whatever is neither centred nor right, justified text included,
    // is reported as left.
    const Qt::Alignment a = f.hasProperty(QTextFormat::BlockAlignment) ? f.alignment()
                                                                       : doc.defaultTextOption().alignment();
    if (a & Qt::AlignHCenter) return kAlignCenter;
    if (a & (Qt::AlignRight | Qt::AlignTrailing)) return kAlignRight;
    return kAlignLeft;
  };
  const QTextCursor cursor = textCursor();
  QTextBlock block = doc.findBlock(cursor.selectionStart());
  const QTextBlock last = doc.findBlock(cursor.selectionEnd());
  const int code = codeOf(block);
  // The paragraph holding the selection's end is compared too, even when the selection stops at
  // its very start. Centre, centre, right gives 0; without a selection both ends lie in one
  // paragraph and the loop does not run.
  while (block.isValid() && block != last) {
    block = block.next();
    if (block.isValid() && codeOf(block) != code) return 0;
  }
  return code;
}

namespace {
QString FamilyOf(const QTextCharFormat& f, const QFont& fallback) {
  const QStringList families = f.fontFamilies().toStringList();
  if (!families.isEmpty() && !families.front().isEmpty()) return families.front();
  return fallback.family();
}
int SizeOf(const QTextCharFormat& f, const QFont& fallback) {
  // A fractional size is rounded, so 10.5 is reported as 11. A default font sized in pixels has a
  // point size of -1, which becomes 0 here.
  if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0) return qRound(f.fontPointSize());
  return fallback.pointSize() > 0 ? fallback.pointSize() : 0;
}
}  // namespace

QString RichTextField::SelectionFontName() const {
  const QFont fallback = document()->defaultFont();
  const QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) return FamilyOf(currentCharFormat(), fallback);
  QString name;
  // `first` is needed because an empty name already means mixed. The second family that differs
  // clears the name, and the empty name ends the walk.
  bool first = true;
  ForEachRun(cursor, [&](const QTextCharFormat& f) {
    const QString family = FamilyOf(f, fallback);
    if (first) name = family;
    first = false;
    if (family != name) name.clear();
    return !name.isEmpty();
  });
  return name;
}

int RichTextField::SelectionFontSize() const {
  const QFont fallback = document()->defaultFont();
  const QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) return SizeOf(currentCharFormat(), fallback);
  // -1 means no run seen yet and 0 means mixed or unknown: runs of 12, 12 and 14 leave 12, 12 and
  // then 0, which stops the walk. A selection without characters ends at -1 and is reported as 0.
  int size = -1;
  ForEachRun(cursor, [&](const QTextCharFormat& f) {
    const int s = SizeOf(f, fallback);
    if (size < 0) size = s;
    if (s != size) size = 0;
    return size != 0;
  });
  return size < 0 ? 0 : size;
}

QColor RichTextField::SelectionFontColor(bool* allSame) const {
  const QColor fallback = palette().color(QPalette::Text);
  const auto colourOf = [&](const QTextCharFormat& f) {
    // A run without a foreground brush is shown in the palette's text colour, so it counts as
    // equal to a run explicitly set to that colour.
    return f.foreground().style() == Qt::NoBrush ? fallback : f.foreground().color();
  };
  const QTextCursor cursor = textCursor();
  // Set before the early return, so that a caret without a selection also reports one colour.
  if (allSame) *allSame = true;
  if (!cursor.hasSelection()) return colourOf(currentCharFormat());
  std::optional<QColor> first;
  bool same = true;
  ForEachRun(cursor, [&](const QTextCharFormat& f) {
    const QColor c = colourOf(f);
    if (!first) first = c;
    if (c != *first) same = false;
    return same;
  });
  if (allSame) *allSame = same;
  return first.value_or(colourOf(currentCharFormat()));
}

void RichTextField::DeleteSelected() {
  QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) return;
  cursor.removeSelectedText();
  setTextCursor(cursor);
}

void RichTextField::SetCaretColor(const QColor& color) {
  caretColor_ = color;
  // The connections are made on the first call only; a later colour change must not add a second
  // pair, or each caret move would ask for its redraws twice.
  if (!caretDrawn_) {
    caretDrawn_ = true;
    // The field draws its own caret (Qt's follows the colour of text
    // without a style, which is the lyric colour here).
    setCursorWidth(0);
    // A move of the caret draws again where it was and where it goes,
    // not the whole text.
    const auto repaint = [this] { RedrawCaret(); };
    connect(this, &QTextEdit::cursorPositionChanged, this, repaint);
    connect(this, &QTextEdit::selectionChanged, this, repaint);
  }
  viewport()->update();
}

QPoint RichTextField::ScrollOffset() const {
  return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

QRect RichTextField::CaretRect() const {
  // The width is set here because the field's own cursor width is 0 once it draws the caret
  // itself.
  QRect caret = cursorRect();
  caret.setWidth(2);
  return caret;
}

void RichTextField::RedrawCaret() {
  // Where it was drawn, in the text's coordinates: the text may have
  // scrolled since, taking the drawn caret with it.
  if (!caretShown_.isEmpty()) viewport()->update(caretShown_.translated(-ScrollOffset()));
  viewport()->update(CaretRect());
}

void RichTextField::paintEvent(QPaintEvent* event) {
  // The text is painted first so that the caret lies on top of it. With a selection, without the
  // focus or in a read-only field there is no caret.
  QTextEdit::paintEvent(event);
  if (!caretDrawn_ || !hasFocus() || isReadOnly() || textCursor().hasSelection()) return;
  QPainter painter(viewport());
  const QRect caret = CaretRect();
  painter.fillRect(caret, caretColor_);
  // Kept in the text's coordinates so that it stays right after scrolling: drawn at y 50 with the
  // view scrolled by 200 it is stored as 250, and at a scroll of 230 RedrawCaret finds it at 20.
  caretShown_ = caret.translated(ScrollOffset());
}

void RichTextField::ApplyDefaultParagraphStyle(const ParagraphStyle& style) {
  // An empty font name, a size of 0 or less and an invalid colour each leave the present setting
  // alone. The space after is different: it is merged in every case, so 0 removes the paragraph's
  // bottom margin. At 96 dpi, 0.125 inches gives 12 pixels.
  QFont font = document()->defaultFont();
  if (!style.fontName.isEmpty()) font.setFamily(style.fontName);
  if (style.pointSize > 0) font.setPointSize(style.pointSize);
  document()->setDefaultFont(font);
  if (style.textColor.isValid()) SetDefaultTextColor(style.textColor);
  QTextBlockFormat block;
  block.setBottomMargin(style.spaceAfterInches * logicalDpiY());
  QTextCursor cursor = textCursor();
  cursor.mergeBlockFormat(block);
}

void RichTextField::ApplyDefaultParagraphStyle() {
  if (DefaultParagraphStyle) ApplyDefaultParagraphStyle(GuardedCallOr(ParagraphStyle{}, DefaultParagraphStyle));
}

void RichTextField::EditPasteAction() { paste(); }

bool RichTextField::canInsertFromMimeData(const QMimeData* source) const {
  return source && RichTextPaste::CanInsert(*source);
}

void RichTextField::insertFromMimeData(const QMimeData* source) {
  if (!source || isReadOnly()) return;
  // Insert works on a copy of the field's cursor, which is handed back only when something went
  // in; otherwise the caret and selection stay put.
  QTextCursor cursor = textCursor();
  if (RichTextPaste::Insert(cursor, *source)) setTextCursor(cursor);
  ensureCursorVisible();
}

// --- paste ------------------------------------------------------------------------

namespace RichTextPaste {
namespace {

const char* const kRtfTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

std::optional<QByteArray> RtfBytes(const QMimeData& source) {
  for (const char* type : kRtfTypes) {
    const QString name = QString::fromLatin1(type);
    if (!source.hasFormat(name)) continue;
    // Empty or oversized data passes the turn to the next type name. RTF over the bound is refused
    // whole, unlike plain text, which Insert cuts to length.
    const QByteArray bytes = source.data(name);
    if (bytes.isEmpty() || bytes.size() > kMaxTextChars) continue;
    return bytes;
  }
  return std::nullopt;
}

// The picture of the content, read within the bounds; a null image for none.
QImage Picture(const QMimeData& source) {
  for (const QString& format : source.formats()) {
    if (!format.startsWith(QLatin1String("image/"))) continue;
    // The buffer reads straight from this array and the reader from the buffer, so they must be
    // declared in this order and live together.
    QByteArray bytes = source.data(format);
    if (bytes.isEmpty() || bytes.size() > kMaxPictureBytes) continue;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is asked for before the pixels are decoded, so that the bound on the sides can
    // apply to the decoding itself. An image that does not tell its size is passed over. One of
    // 8192 x 2048 is read as 4096 x 1024.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) continue;
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
      reader.setScaledSize(size.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (!image.isNull()) return image;
  }
  // A picture handed over inside the program itself (no bytes to read).
  if (source.formats().contains(QStringLiteral("application/x-qt-image"))) {
    QImage image = qvariant_cast<QImage>(source.imageData());
    if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide)
      image = image.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
  }
  return {};
}

}  // namespace

bool CanInsert(const QMimeData& source) {
  // Pictures are judged by format name alone, without decoding, so a true answer here does not
  // promise that Insert will find something to put in.
  if (RtfBytes(source) || source.hasText()) return true;
  for (const QString& format : source.formats())
    if (format.startsWith(QLatin1String("image/")) || format == QLatin1String("application/x-qt-image"))
      return true;
  return false;
}

bool Insert(QTextCursor& cursor, const QMimeData& source) {
  if (const std::optional<QByteArray> bytes = RtfBytes(source)) {
    // Reading goes into a separate document, so the target is touched only once there is something
    // to insert. RTF that yields an empty document falls through to the picture and the plain
    // text.
    QTextDocument pasted;
    pasted.setDefaultFont(cursor.document()->defaultFont());
    Rtf::ReadInto(Rtf::DecodeBytes(*bytes), pasted);
    if (!pasted.isEmpty()) {
      cursor.insertFragment(QTextDocumentFragment(&pasted));
      return true;
    }
  }
  const QImage picture = Picture(source);
  if (!picture.isNull()) {
    // Named after the pictures the document already holds from pastes.
    QTextDocument& document = *cursor.document();
    // An unset property reads as 0, so the first picture is pasted-picture-1. The count must keep
    // rising: adding a resource under a name in use would replace the picture that earlier images
    // refer to.
    const int number = document.property("pastedPictures").toInt() + 1;
    document.setProperty("pastedPictures", number);
    const QString name = QStringLiteral("pasted-picture-%1").arg(number);
    document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(picture.width());
    format.setHeight(picture.height());
    cursor.insertImage(format);
    return true;
  }
  if (source.hasText()) {
    // The cut comes before the line ends are converted. CRLF has to be replaced before the single
    // CR, or each CRLF would become two line feeds and leave an empty paragraph.
    QString text = source.text().left(kMaxTextChars);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty()) return false;
    cursor.insertText(text);
    return true;
  }
  return false;
}

}  // namespace RichTextPaste

void RichTextField::RaiseOpen() {
  // The flag is set before the handler runs, so a handler that calls RaiseOpen again does not
  // recurse. It is also set when no handler is there, and one assigned later is then not raised.
  if (opened_) return;
  opened_ = true;
  if (Open) GuardedCall(Open);
}

void RichTextField::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // When the handler's answer is true, the press ends here: the caret does not move and no
  // selection starts.
  if (MouseDown && GuardedCallOr(false, [&] { return MouseDown(p.x(), p.y()); })) return;
  QTextEdit::mousePressEvent(event);
}

void RichTextField::focusInEvent(QFocusEvent* event) {
  // The base class goes first, so the field has already taken the focus when GotFocus runs.
  QTextEdit::focusInEvent(event);
  if (GotFocus) GuardedCall(GotFocus);
}

void RichTextField::keyPressEvent(QKeyEvent* event) {
  // The handler sees the key before the paste check, so it can also hold back a paste.
  if (KeyDown && GuardedCallOr(false, [&] { return KeyDown(*event); })) return;
  // The paste key is caught here so that it reaches the virtual EditPasteAction and any override
  // of it, rather than the base class's own paste. In a read-only field the key goes on to the
  // base class.
  if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
    EditPasteAction();
    event->accept();
    return;
  }
  QTextEdit::keyPressEvent(event);
}

}  // namespace platform
