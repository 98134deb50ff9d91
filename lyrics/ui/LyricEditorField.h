#pragma once
// The lyrics editor's text field: the rich-text field with the editor's own
// paste (margins back to 0.06 inch, then `TextWasPasted`), its set-up from
// the lyric preferences, the default paragraph style, the recolouring of
// pasted lyrics and the style commands its toolbar gives.
#include <QColor>
#include <QString>
#include <functional>

class QTextCharFormat;

#include "lyrics/LyricStyleToolbarRules.h"
#include "platform/widgets/RichTextField.h"

class LyricEditorField : public platform::RichTextField {
  Q_OBJECT
 public:
  explicit LyricEditorField(QWidget* parent = nullptr);

  // Raised after every paste through the field.
  std::function<void()> TextWasPasted;
  // The kit's paste, then the four margins at 0.06 inch, then TextWasPasted.
  void EditPasteAction() override;

  // The field's opening: centre alignment at the caret, the preference font,
  // size, page colour and the caret colour for it, text colour, the default
  // font and size, line spacing 1, margins of 0.06 inch, tab stops every
  // inch. Reads the preferences and writes none.
  void SetUpFromPreferences();
  // A new default paragraph style from the preferences: the lyric font,
  // size and text colour, 0.15 inch after each paragraph.
  static platform::ParagraphStyle LyricParagraphStyle();
  // What the window does with TextWasPasted: with "ReColorPastedLyrics" on
  // (the default) the whole text takes "LyricDisplayTextColor" and nothing
  // stays selected; off, pasted colours stay.
  void RecolorPastedLyrics();

  // The style commands of the toolbar: on the selection (as the preferences
  // page changes it), else on the text typed next at the caret.
  void ChangeTextColor(const QColor& color);
  void ChangeFont(const QString& family);
  void ChangeSize(int points);

  // The style of the selection or the caret as the toolbar reads it.
  LyricStyleToolbarRules::TextStyle CurrentStyle() const;
  // Whether the selection holds more than one text colour.
  bool SelectionColorMixed() const;

  // True while MouseDown runs for a contextual click: the right button, or
  // the Menu key (MouseDown then gets the caret's place).
  bool IsContextualClick() const { return contextual_; }

  // Runs `edit` on the document and draws again only what it changed: the
  // lines from the first changed one to the last, while the lines after
  // them, moved up or down as a whole, are moved on the screen as they are
  // (the slice of a line takes it out of a long lyric without drawing the
  // rest of it again). The whole view is drawn when that cannot be told
  // (hidden, tables or frames, a scroll, a move of part of a pixel).
  void EditInPlace(const std::function<void()>& edit);

  // Empties the text and gives the empty paragraph the style the text typed
  // next gets (ClearLyricsDisplay's part on the field).
  void ClearForNextText(const LyricStyleToolbarRules::ClearStyle& style);

 signals:
  // A mouse button went up in the field (after the field's own handling).
  void MouseWentUp();

 protected:
  // Merges into the style of the text typed next when only the caret is
  // there; false with a selection (or read-only).
  bool MergeIntoTypingStyle(const QTextCharFormat& format);
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // A few separate parts to draw (an edit in place: its lines and the strip
  // the moved rest uncovered) are drawn each alone, not with everything
  // between them.
  void paintEvent(QPaintEvent* event) override;
  // The field has no contextual menu of its own: a contextual click is the
  // window's (the time-code list's menu, through MouseDown).
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool contextual_ = false;
};

// The name the lyrics editor's layout gives the field's class.
using myLyricEditorFTEditField = LyricEditorField;
