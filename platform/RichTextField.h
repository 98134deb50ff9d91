#pragma once
// The styled-text field of the lyric displays and the lyrics editor.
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
