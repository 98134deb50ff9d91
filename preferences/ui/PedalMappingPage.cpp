#include "preferences/ui/PedalMappingPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/ui/AlertWindows.h"
#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "app/util/MediaFacts.h"
#include "engine/PedalCueTables.h"
#include "footcontroller/PedalEventPickers.h"
#include "footcontroller/PedalMapping.h"
#include "footcontroller/ui/PedalEventDialog.h"
#include "ui/mainwindow/RunWindow.h"

using PedalEventPickers::PickOutcome;
using PedalEventPickers::PickResult;

namespace {

using PrefsControls::PixelFont;

constexpr qint32 kAbsentFunction = 999;  // the page's marker for a slot never stored

int SlotOf(int i) { return i + 1; }

// Top of the row of slot n in window coordinates: a button's first action,
// then its second 24 pixels lower; the buttons 88 pixels apart.
int RowTop(int slot) {
  const int button = PedalEventPickers::ButtonOfSlot(slot);
  return (slot <= 6 ? 95 : 119) + 88 * (button - 1);
}

QRect InGroup(const QGroupBox* group, int left, int top, int width, int height) {
  return PrefsControls::InGroup(group, PrefsPage::At(left, top, width, height));
}

QLabel* MakeLabel(QGroupBox* group, const QString& text, const QRect& bounds) {
  auto* label = new QLabel(text, group);
  label->setFont(PixelFont(group->font(), 13));
  label->setGeometry(bounds);
  label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  return label;
}

// The event file the slot's tables hold for an event function.
platform::FolderItem TableFile(int slot, qint32 function) {
  const GlobalMethods::PedalCueTables& t = GlobalMethods::PedalCues();
  switch (function) {
    case GlobalMethods::kPedalMIDIEvent: return t.MIDIEventFile[size_t(slot)];
    case GlobalMethods::kPedalLightScene: return t.LightSceneFile[size_t(slot)];
    case GlobalMethods::kPedalHotkeyEvent: return t.HotkeyEventFile[size_t(slot)];
    default: return {};
  }
}

}  // namespace

PedalMappingPage::PedalMappingPage(QWidget* parent) : PrefsPage(parent) {
  SetUpPage("PedalMappingPage");

  QStringList items;
  for (qint32 code = 0; code < GlobalMethods::kPedalFunctionCount; ++code)
    items << GlobalMethods::PedalFunctionLabel(code);

  for (int b = 0; b < kButtons; ++b) {
    GroupBox18[size_t(b)] = PrefsControls::MakeGroupBox(
        this, QStringLiteral("Foot Controller Button %1").arg(b + 1), At(20, 70 + 88 * b, 441, 78), "GroupBox18");
  }
  for (int i = 0; i < kSlots; ++i) {
    const int slot = SlotOf(i);
    const int top = RowTop(slot);
    QGroupBox* group = GroupBox18[size_t(PedalEventPickers::ButtonOfSlot(slot) - 1)];

    ActionLabel[size_t(i)] = MakeLabel(group, slot <= 6 ? QStringLiteral("Action 1:") : QStringLiteral("Action 2:"),
                                       InGroup(group, 30, top, 58, 20));

    auto* popup = new QComboBox(group);
    popup->setObjectName(QStringLiteral("ControllerFunctionList"));
    popup->setFont(PixelFont(group->font(), 13));
    popup->addItems(items);
    popup->setMaxVisibleItems(GlobalMethods::kPedalFunctionCount);
    popup->setGeometry(InGroup(group, 89, top, 150, 20));
    ControllerFunctionList[size_t(i)] = popup;

    // Four pixels wider than the design, into the gap before the field: the
    // sans font here sets "Event:" a little wider than 40 pixels.
    EventLabel[size_t(i)] = MakeLabel(group, QStringLiteral("Event:"), InGroup(group, 254, top + 1, 44, 20));

    auto* field = new QLineEdit(group);
    field->setObjectName(QStringLiteral("PrimaryButtonEvent"));
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setFont(PixelFont(group->font(), 12));
    QPalette fieldColours = field->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
      fieldColours.setColor(g, QPalette::Base, Qt::white);
      fieldColours.setColor(g, QPalette::Text, Qt::black);
    }
    field->setPalette(fieldColours);
    field->setGeometry(InGroup(group, 299, top, 101, 22));
    PrimaryButtonEvent[size_t(i)] = field;

    auto* edit = new QPushButton(QStringLiteral("Edit"), group);
    edit->setObjectName(QStringLiteral("ButtonEventEdit1"));
    edit->setFont(PixelFont(group->font(), 12));
    edit->setGeometry(InGroup(group, 413, top, 40, 22));
    ButtonEventEdit1[size_t(i)] = edit;

    connect(popup, &QComboBox::currentIndexChanged, this, [this, i] { ControllerFunctionList_Change(i); });
    connect(edit, &QPushButton::clicked, this, [this, i] { ButtonEventEdit1_Action(i); });
  }

  AutoReconnectCheckBox = new QCheckBox(QStringLiteral("Reconnect Foot Controller Automatically"), this);
  AutoReconnectCheckBox->setObjectName(QStringLiteral("AutoReconnectCheckBox"));
  AutoReconnectCheckBox->setFont(PixelFont(font(), 13));
  AutoReconnectCheckBox->setGeometry(At(20, 603, 441, 20));
  connect(AutoReconnectCheckBox, &QCheckBox::toggled, this, [this] { AutoReconnectCheckBox_Action(); });
}

void PedalMappingPage::Load() {
  for (int i = 0; i < kSlots; ++i) {
    ControllerFunctionList_Open(i);
    PrimaryButtonEvent_Open(i);
    ButtonEventEdit1_Open(i);
  }
  AutoReconnectCheckBox_Open();
}

// --- slot set-up ---------------------------------------------------------------------

void PedalMappingPage::ControllerFunctionList_Open(int i) {
  const int slot = SlotOf(i);
  qint32 function = PrefsStore::GetPrefNumber(GlobalMethods::PedalKey("FootControllerFunction", slot), kAbsentFunction);
  if (function == kAbsentFunction) function = GlobalMethods::DefaultButtonFunction(slot);
  // The opening's selection is not the user's: it picks nothing.
  SelectQuietly(i, function);
}

void PedalMappingPage::PrimaryButtonEvent_Open(int i) {
  const int slot = SlotOf(i);
  const qint32 function = ControllerFunctionList[size_t(i)]->currentIndex();
  QLineEdit* field = PrimaryButtonEvent[size_t(i)];
  if (!PedalEventPickers::IsEventFunction(function)) {
    field->clear();
    field->setEnabled(false);
    return;
  }
  // The name stored with the slot's function, which the page writes at every
  // commit and which stays when the chosen file has gone since; else the
  // name of the file the slot's tables hold.
  QString name = PrefsStore::GetPrefString(GlobalMethods::PedalKey("PrimaryButtonEvent", slot), QString());
  if (name.isEmpty()) name = GlobalMethods::ExtensionStripped(TableFile(slot, function));
  field->setText(name);
  field->setEnabled(true);
}

void PedalMappingPage::ButtonEventEdit1_Open(int i) {
  const qint32 function = ControllerFunctionList[size_t(i)]->currentIndex();
  ButtonEventEdit1[size_t(i)]->setEnabled(PedalEventPickers::IsEventFunction(function));
}

void PedalMappingPage::AutoReconnectCheckBox_Open() {
  // Showing the stored state is not a change to store.
  const QSignalBlocker quiet(AutoReconnectCheckBox);
  AutoReconnectCheckBox->setChecked(PrefsStore::GetPrefBoolean(QStringLiteral("AutoReconnect"), true));
}

void PedalMappingPage::AutoReconnectCheckBox_Action() {
  PrefsStore::SetPrefBoolean(QStringLiteral("AutoReconnect"), AutoReconnectCheckBox->isChecked());
}

// --- changes -------------------------------------------------------------------------

void PedalMappingPage::ControllerFunctionList_Change(int i) {
  if (!WindowOpened()) return;
  const int slot = SlotOf(i);
  const qint32 function = ControllerFunctionList[size_t(i)]->currentIndex();
  if (PedalEventPickers::IsEventFunction(function)) {
    TakePick(i, function, PedalEventDialog::PickPedalEvent(slot, function));
  } else {
    PrimaryButtonEvent[size_t(i)]->clear();
    ShowEventControls(i, false);
  }
  CommitSlot(i);
}

void PedalMappingPage::ButtonEventEdit1_Action(int i) {
  const qint32 function = ControllerFunctionList[size_t(i)]->currentIndex();
  if (PedalEventPickers::IsEventFunction(function))
    TakePick(i, function, PedalEventDialog::PickPedalEvent(SlotOf(i), function));
  CommitSlot(i);
}

void PedalMappingPage::TakePick(int i, qint32 function, const PickResult& pick) {
  switch (pick.Outcome) {
    case PickOutcome::Loaded:
      ShowEventControls(i, true);
      PrimaryButtonEvent[size_t(i)]->setText(GlobalMethods::ExtensionStripped(pick.File));
      break;
    case PickOutcome::Cancelled:
      PutBack(i);
      break;
    case PickOutcome::Unreadable: {
      PutBack(i);
      const std::array<QString, 2> texts = PedalEventPickers::UnreadableAlert(function, pick.File);
      ShowAlert(texts[0], texts[1]);
      break;
    }
  }
}

void PedalMappingPage::PutBack(int i) {
  const int slot = SlotOf(i);
  // Quietly: were the stored function itself an event function, handling the
  // put-back as a change would ask for a file again straight away.
  SelectQuietly(i, PrefsStore::GetPrefNumber(GlobalMethods::PedalKey("FootControllerFunction", slot),
                                             GlobalMethods::DefaultButtonFunction(slot)));
}

void PedalMappingPage::SelectQuietly(int i, qint32 function) {
  QComboBox* popup = ControllerFunctionList[size_t(i)];
  const QSignalBlocker quiet(popup);
  // A stored code outside the list runs nothing when pressed: the pop-up
  // then shows no function rather than one the pedal would not run.
  popup->setCurrentIndex(function >= 0 && function < popup->count() ? function : -1);
}

void PedalMappingPage::ShowEventControls(int i, bool enabled) {
  PrimaryButtonEvent[size_t(i)]->setEnabled(enabled);
  ButtonEventEdit1[size_t(i)]->setEnabled(enabled);
}

void PedalMappingPage::CommitSlot(int i) {
  const int slot = SlotOf(i);
  qint32 function = ControllerFunctionList[size_t(i)]->currentIndex();
  // A pop-up that shows no function leaves the slot's function as it is.
  if (function < 0) function = GlobalMethods::PedalCues().PedalChoice[size_t(slot)];
  RunWindow* main = GlobalMethods::PlayListEditor.data();
  const std::array<bool, 7> toggles = main ? main->ButtonToggleState : std::array<bool, 7>{};
  PedalEventPickers::CommitPedalSlot(slot, function, PrimaryButtonEvent[size_t(i)]->text(), toggles,
                                     [main](int button, qint32 f) {
                                       if (main) main->UpdateControllerStatusBar(button, f);
                                     });
}
