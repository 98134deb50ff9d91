/*
 * Lays out a small fixed panel of entry fields and turns them into labels in the value list of the
 * editor that owns it. A key or text change in a number field evaluates the entries, which sets
 * the status line and decides whether the button can be pressed. Pressing it generates values and
 * labels as two parallel lists and writes each label into the list's second column.
 */
#include "lighting/ui/LightRangeTool.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "lighting/ui/DeviceEditor.h"
#include "lighting/RangeTool.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"

LightRangeTool::LightRangeTool(DeviceEditor& owner) : platform::Window(&owner), owner_(&owner) {
  // Closing deletes the panel, so whoever keeps a pointer to it needs a guarded one, as the
  // editor's ToolWindow is.
  setAttribute(Qt::WA_DeleteOnClose, true);
  // A panel that belongs to its editor: no title, no close box, fixed size.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  SetContentSize(300, 343);
  SetMinimumContentSize(300, 343);
  SetMaximumContentSize(300, 343);
  // A visible edge, as the panel has no frame of its own.
  Content()->setObjectName(QStringLiteral("RangeToolPanel"));
  // The rule names the panel's object name because a border without a selector would also be drawn
  // around the labels and fields inside.
  Content()->setStyleSheet(QStringLiteral("#RangeToolPanel { border: 1px solid #8a8f98; }"));

  StaticText4 = new QLabel(QStringLiteral("Range Creator Tool"));
  QFont heading = StaticText4->font();
  heading.setPixelSize(24);
  StaticText4->setFont(heading);
  StaticText4->setAlignment(Qt::AlignCenter);
  PlaceControl(StaticText4, QStringLiteral("StaticText4"), QRect(0, 12, 300, 32), platform::Anchors::LeftTop());

  // Places one caption and entry box as a row and hands both back through the reference
  // parameters. The caption sits 2 pixels lower than the box: a top of 60 puts it at y 62.
  const auto field = [this](const QString& labelName, const QString& caption, const QString& fieldName, int top,
                            QLabel*& label, QLineEdit*& edit) {
    label = new QLabel(caption);
    PlaceControl(label, labelName, QRect(20, top + 2, 120, 20), platform::Anchors::LeftTop());
    edit = new QLineEdit;
    PlaceControl(edit, fieldName, QRect(150, top, 130, 24), platform::Anchors::LeftTop());
  };
  field(QStringLiteral("StaticText1"), QStringLiteral("Starting Value"), QStringLiteral("StartingValue"), 60,
        StaticText1, StartingValue);
  field(QStringLiteral("StaticText2"), QStringLiteral("Ending Value"), QStringLiteral("EndingValue"), 92, StaticText2,
        EndingValue);
  field(QStringLiteral("StaticText3"), QStringLiteral("Number to Create"), QStringLiteral("NumberOfValues"), 124,
        StaticText3, NumberOfValues);
  field(QStringLiteral("StaticText5"), QStringLiteral("Prefix"), QStringLiteral("PrefixValue"), 156, StaticText5,
        PrefixValue);
  setTabOrder(StartingValue, EndingValue);
  setTabOrder(EndingValue, NumberOfValues);
  setTabOrder(NumberOfValues, PrefixValue);

  LabelZero = new QCheckBox(QStringLiteral("First label is zero"));
  PlaceControl(LabelZero, QStringLiteral("LabelZero"), QRect(20, 192, 260, 20), platform::Anchors::LeftTop());
  ValuesAsLabel = new QCheckBox(QStringLiteral("Use values as label"));
  PlaceControl(ValuesAsLabel, QStringLiteral("ValuesAsLabel"), QRect(20, 216, 260, 20), platform::Anchors::LeftTop());

  StatusText = new QLabel(RangeTool::AwaitingEntry);
  StatusText->setWordWrap(true);
  StatusText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  PlaceControl(StatusText, QStringLiteral("StatusText"), QRect(20, 246, 260, 44), platform::Anchors::LeftTop());

  GenerateButton = new QPushButton(QStringLiteral("GenerateRange"));
  GenerateButton->setEnabled(false);
  PlaceControl(GenerateButton, QStringLiteral("GenerateButton"), QRect(90, 300, 120, 28),
               platform::Anchors::LeftTop());

  // The prefix field is left out because its text is not part of the evaluation.
  for (QLineEdit* number : {StartingValue, EndingValue, NumberOfValues}) {
    number->installEventFilter(this);
    connect(number, &QLineEdit::textChanged, this, [this] { UpdateStatus(); });
  }
  // The two label choices exclude each other, but both may be off. The clicked signal comes from
  // the user's click and not from setChecked, so the two handlers cannot set each other off.
  connect(LabelZero, &QCheckBox::clicked, this, [this](bool checked) {
    if (checked) ValuesAsLabel->setChecked(false);
  });
  connect(ValuesAsLabel, &QCheckBox::clicked, this, [this](bool checked) {
    if (checked) LabelZero->setChecked(false);
  });
  connect(GenerateButton, &QPushButton::clicked, this, [this] { GenerateValues(); });
}

bool LightRangeTool::eventFilter(QObject* watched, QEvent* event) {
  // A key in a number field updates the status before the field takes it;
  // the text change that follows updates it again.
  if (event->type() == QEvent::KeyPress &&
      (watched == StartingValue || watched == EndingValue || watched == NumberOfValues))
    UpdateStatus();
  return platform::Window::eventFilter(watched, event);
}

// The limits come from column 0 of the first and last rows of the list: rows holding 0 to 255 give
// 0 and 255.
void LightRangeTool::UpdateStatus() {
  if (!owner_ || !owner_->ListBox2) return;
  const platform::ListBox& list = *owner_->ListBox2;
  const RangeTool::Status status =
      RangeTool::Evaluate(StartingValue->text(), EndingValue->text(), NumberOfValues->text(),
                          platform::Val(list.Cell(0, 0)), platform::Val(list.Cell(list.RowCount() - 1, 0)));
  StatusText->setText(status.text);
  GenerateButton->setEnabled(status.canGenerate);
}

// The old results are dropped before the owner is checked, so a call without an owner leaves both
// lists empty, not stale.
void LightRangeTool::GenerateValues() {
  LightValues.clear();
  LightLabels.clear();
  if (!owner_ || !owner_->ListBox2) return;
  platform::ListBox& list = *owner_->ListBox2;
  RangeTool::Request request;
  request.starting = StartingValue->text();
  request.ending = EndingValue->text();
  request.number = NumberOfValues->text();
  request.prefix = PrefixValue->text();
  request.labelZero = LabelZero->isChecked();
  request.valuesAsLabel = ValuesAsLabel->isChecked();
  // The second argument is the index of the last row, 255 for a list of 256 rows.
  const RangeTool::Generated generated = RangeTool::Generate(request, list.RowCount() - 1);
  LightValues = generated.values;
  LightLabels = generated.labels;
  // The generated value serves as the row number, so a value of 40 labels row 40. This relies on
  // row i holding value i.
  for (int j = 0; j < LightValues.size(); ++j) list.SetCell(platform::ValInt(LightValues[j]), 1, LightLabels[j]);
  StatusText->setText(RangeTool::Complete);
  // The button stays off until a key or text change in a number field evaluates the entries again;
  // a new prefix or a ticked box does not do it.
  GenerateButton->setEnabled(false);
}
