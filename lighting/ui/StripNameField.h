#pragma once
// The NAME field of a light strip: the channel's short name. A channel
// without a name shows "---" as a placeholder, not as text, so typing into
// it starts the name. Typing takes at most three characters: a key or a
// paste that would make the name longer is refused whole (never cut). A
// longer name read from a configuration is kept whole, and may be shortened.
#include <QLineEdit>

namespace lighting {

class StripNameField : public QLineEdit {
  Q_OBJECT
 public:
  static constexpr int TypedLength = 3;
  static const QString& Unnamed();  // "---"

  explicit StripNameField(QWidget* parent = nullptr);

  // The channel's name: "---" for none.
  QString Name() const;
  // Shows a name as it is ("---" as the placeholder).
  void SetName(const QString& name);

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  QString held_;  // the text before the edit the validator is asked about
  friend class StripNameValidator;
};

}  // namespace lighting
