#pragma once
// The styled-text field of the lyric displays and the lyrics editor.
#include <QColor>
#include <QTextEdit>
#include <functional>

class QMimeData;
class QTextCursor;

namespace platform {

// A paragraph style the field gives new paragraphs: font, size, colour and
// the space after each paragraph.
struct ParagraphStyle {
  QString name;
  QString fontName;
  int pointSize = 0;
  QColor textColor;
  double spaceAfterInches = 0;
  int styleId = 0;
};

// What a paste puts into a document from the clipboard's content: an RTF
// document first, then a picture, then plain text (CR, LF and CRLF each end
// a paragraph). Nothing outside the content is loaded (no HTML, no file or
// network addresses); an RTF document is read by our own reader (groups
// nested at most Rtf::kMaxGroupDepth deep, its pictures left out) and
// content larger than the bounds below is refused or cut. Returns whether
// anything was inserted at the cursor.
namespace RichTextPaste {
constexpr qsizetype kMaxTextChars = 4 * 1024 * 1024;  // RTF or plain text
constexpr qsizetype kMaxPictureBytes = 16 * 1024 * 1024;
constexpr int kMaxPictureSide = 4096;                 // larger pictures are scaled down
bool CanInsert(const QMimeData& source);
bool Insert(QTextCursor& cursor, const QMimeData& source);
}  // namespace RichTextPaste

class RichTextField : public QTextEdit {
  Q_OBJECT
 public:
  explicit RichTextField(QWidget* parent = nullptr);

  // The default font and size of text without its own style.
  void SetDefaultFont(const QString& family, int pointSize);
  // Lays the text out again after the field's bounds changed.
  void Resize();
  // Replaces the whole content by an RTF document (plain text when it is not one).
  void SetRTF(const QString& rtf);
  // The whole content as an RTF document that SetRTF reads back.
  QString GetRTF() const;
  // Empties the content.
  void DeleteAll();

  // The look of text that carries no style of its own (plain text, and what
  // a document leaves unset): centred paragraphs, text colour, point size.
  void SetCenterAlignment();
  void SetDefaultTextColor(const QColor& color);
  void SetDefaultFontSize(int pointSize);
  // The colour behind the text, filling the whole visible area.
  void SetPageBackgroundColor(const QColor& color);
  // Equal margins around the text, in inches.
  void SetViewMargins(double inches);
  // The area the text is shown in, from the field's bounds less its frame
  // and margins (known before the field is first shown).
  QRect TextArea() const { return contentsRect().marginsRemoved(viewportMargins()); }

  // --- the styled-text kit's operations (the lyrics editor's field) ---------

  // A range of the plain text as an RTF document; out-of-range ends are
  // clamped to the text.
  QString GetRTF(int start, int end) const;
  // Selects the range (the caret at `end`); ends are clamped to the text.
  void SelectSegment(int start, int end);
  // The plain text, paragraphs joined by a carriage return (code 13).
  QString GetText() const;

  // Style toggles on the selection, or on the typing style at the caret when
  // nothing is selected: on unless the whole selection already has it.
  void ChangeBoldStyle();
  void ChangeItalicStyle();
  void ChangeUnderlineStyle();
  // Alignment of the selected paragraphs, or of the caret's paragraph.
  void ChangeLeftAlignment();
  void ChangeCenterAlignment();
  void ChangeRightAlignment();
  // Line spacing of the selected paragraphs (1.0 single).
  void ChangeLineSpacing(double spacing);

  // Alignment codes of the queries.
  static constexpr int kAlignLeft = 1, kAlignCenter = 2, kAlignRight = 3;
  // The style of the selection (every character of it), or with no
  // selection the style text typed at the caret gets. A mixed selection
  // answers false, 0 or "" (the colour: that of the first character, with
  // `allSame` false).
  bool SelectionBold() const;
  bool SelectionItalic() const;
  bool SelectionUnderline() const;
  int SelectionAlignment() const;
  QString SelectionFontName() const;
  int SelectionFontSize() const;
  QColor SelectionFontColor(bool* allSame = nullptr) const;

  // Deletes the selected text (nothing without a selection).
  void DeleteSelected();

  // The four margins of the edit view in inches; setting the ones the field
  // has changes nothing.
  void SetMargins(double left, double right, double top, double bottom);
  struct Margins {
    double left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const Margins&) const = default;
  };
  Margins ViewMargins() const { return margins_; }

  // The colour the caret is drawn in (the field draws it itself, steady
  // while the field has the focus, so that it shows on any page colour).
  void SetCaretColor(const QColor& color);
  QColor CaretColor() const { return caretColor_; }

  // Gives the field the default paragraph style: the document's default
  // font and size, the colour of text without its own, and the space after
  // the paragraph of the caret (new paragraphs take it from there). With
  // DefaultParagraphStyle set, that style is used when no style is given.
  void ApplyDefaultParagraphStyle(const ParagraphStyle& style);
  void ApplyDefaultParagraphStyle();
  std::function<ParagraphStyle()> DefaultParagraphStyle;

  // The field's paste (the Edit menu's Paste and the paste key both come
  // here). The base class inserts the clipboard through RichTextPaste.
  virtual void EditPasteAction();

  std::function<void()> Open;
  std::function<bool(int x, int y)> MouseDown;
  std::function<void()> GotFocus;
  std::function<bool(QKeyEvent& key)> KeyDown;

  void RaiseOpen();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  bool opened_ = false;
  Margins margins_;
  QColor caretColor_ = Qt::black;
  QRect caretShown_;  // the caret last drawn, in the text's coordinates
  QPoint ScrollOffset() const;
  QRect CaretRect() const;
  void RedrawCaret();
  bool caretDrawn_ = false;
};

}  // namespace platform
