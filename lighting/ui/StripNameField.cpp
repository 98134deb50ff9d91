#include "lighting/ui/StripNameField.h"

#include <QFocusEvent>
#include <QTimer>
#include <QValidator>

namespace lighting {

// Refuses an edit that makes the name longer than it may be typed and
// longer than it was (a long name from the configuration may shrink).
class StripNameValidator : public QValidator {
 public:
  explicit StripNameValidator(StripNameField* field) : QValidator(field), field_(field) {}
  State validate(QString& input, int&) const override {
    const qsizetype length = input.size();
    return length <= StripNameField::TypedLength || length <= field_->held_.size() ? Acceptable : Invalid;
  }

 private:
  StripNameField* field_;
};

const QString& StripNameField::Unnamed() {
  static const QString text = QStringLiteral("---");
  return text;
}

StripNameField::StripNameField(QWidget* parent) : QLineEdit(parent) {
  setPlaceholderText(Unnamed());
  setValidator(new StripNameValidator(this));
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { held_ = text; });
}

QString StripNameField::Name() const { return text().isEmpty() ? Unnamed() : text(); }

void StripNameField::SetName(const QString& name) {
  const QString shown = name == Unnamed() ? QString() : name;
  held_ = shown;  // taken whole, however long
  setText(shown);
}

void StripNameField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // A click into the field selects the name, so that typing replaces it
  // (the press places the cursor after this: the selection follows it).
  if (event->reason() == Qt::MouseFocusReason) QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

}  // namespace lighting
