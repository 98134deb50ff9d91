#pragma once
// The styled-text field of the lyric displays and the lyrics editor.
#include <QColor>
#include <QTextEdit>
#include <functional>

namespace platform {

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

  std::function<void()> Open;
  std::function<bool(int x, int y)> MouseDown;
  std::function<void()> GotFocus;
  std::function<bool(QKeyEvent& key)> KeyDown;

  void RaiseOpen();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool opened_ = false;
};

}  // namespace platform
