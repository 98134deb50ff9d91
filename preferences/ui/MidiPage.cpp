/*
 * Shows the MIDI settings and hands them on in two ways. Load fills the controls from PrefsStore,
 * with loading_ set so that the light device and channel handlers stay silent. After that, light
 * device and channel changes go to MidiTuningPrefs at once, and the two event check boxes update
 * flags in MIDIPlayer at once. The destination, reset, patch start and both event boxes are
 * gathered and stored by StoreOnClose.
 */
#include "preferences/ui/MidiPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "app/PrefsStore.h"
#include "midi/MIDIPlayer.h"
#include "preferences/MidiTuningPrefsRules.h"

namespace {

using PrefsControls::InGroup;
using PrefsControls::PixelFont;

// The rectangle is relative to parent, with no conversion, so callers that pass page coordinates
// must pass the page as parent.
QLabel* MakeLabel(QWidget* parent, const QString& text, int pixels, const QRect& at) {
  auto* label = new QLabel(text, parent);
  label->setFont(PixelFont(parent->font(), pixels));
  label->setGeometry(at);
  // Labels lie over a neighbour's edge in places; clicks belong to the control.
  label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  return label;
}

QCheckBox* MakeCheckBox(QWidget* parent, const QString& caption, const QRect& at) {
  auto* box = new QCheckBox(caption, parent);
  box->setFont(PixelFont(parent->font(), 12));
  box->setGeometry(at);
  // Ticked before toggled is connected, so no handler runs. It also means that a first Load with a
  // stored true changes nothing and emits nothing; only a stored false reaches the handler.
  box->setChecked(true);
  return box;
}

// Adding entries to an empty combo box makes the first one current and emits a signal, which goes
// unheard here because the connections are made afterwards.
QComboBox* MakePopup(QWidget* parent, const QStringList& items, const QRect& at) {
  auto* popup = new QComboBox(parent);
  popup->setFont(PixelFont(parent->font(), 12));
  popup->addItems(items);
  popup->setGeometry(at);
  return popup;
}

// A box the user may type any name into: what is typed stays as typed,
// neither completed to an entry nor added to the list.
QComboBox* MakeComboBox(QWidget* group, const QRect& onPage) {
  auto* box = new QComboBox(group);
  box->setFont(PixelFont(group->font(), 12));
  // Has to come before setCompleter: the completer belongs to the line edit, which exists only
  // once the box is editable.
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setCompleter(nullptr);
  // The box is a child of the group, so its page rectangle is converted to count from the group's
  // corner.
  box->setGeometry(InGroup(group, onPage));
  return box;
}

}  // namespace

MidiPage::MidiPage(QWidget* parent) : PrefsPage(parent) {
  QPalette labels = palette();
  labels.setColor(QPalette::WindowText, Qt::black);
  setPalette(labels);

  // Each frame is created before the page's own controls that lie inside it, so that these
  // siblings stay above it and can be clicked.
  GroupBox12 = PrefsControls::MakeGroupBox(this, QStringLiteral("MIDI File Playback Options"), At(55, 70, 370, 150));
  MIDIFileDestination = MakeComboBox(GroupBox12, At(250, 96, 150, 22));
  // Created after the box it lies over by 15 pixels, as it always was.
  StaticText35 = MakeLabel(this, QStringLiteral("Playback Device"), 13, At(80, 98, 185, 16));
  MIDIPreEvents = MakeCheckBox(this, QStringLiteral("Send MIDI Pre-Events"), At(80, 157, 300, 20));
  MIDINotesOff = MakeCheckBox(this, QStringLiteral("Send Note Off Commands When Stopped"), At(80, 189, 300, 20));

  GroupBox13 = PrefsControls::MakeGroupBox(this, QStringLiteral("MIDI Events"), At(55, 238, 370, 77));
  // 296 pixels from 71 clip this text in the default sans font: it starts a
  // little further left instead, still clear of the pop-up at 372.
  StaticText34 =
      MakeLabel(this, QStringLiteral("MIDI Program Patches are Numbered Starting With"), 12, At(67, 278, 304, 16));
  MIDIPatchStart = MakePopup(this, {QStringLiteral("0"), QStringLiteral("1")}, At(372, 276, 46, 20));
  // Created among the controls of the second frame but shown in the first: its top at 125 lies
  // between 70 and 220.
  MIDIReset = MakeCheckBox(this, QStringLiteral("Reset Channels Before Each Song Play"), At(80, 125, 258, 20));

  GroupBox19 = PrefsControls::MakeGroupBox(this, QStringLiteral("MIDI Light Control Options"), At(55, 336, 370, 99));
  MIDILightDeviceBox = MakeComboBox(GroupBox19, At(265, 373, 150, 26));
  StaticText62 = MakeLabel(this, QStringLiteral("MIDI Light Device"), 12, At(71, 376, 185, 16));
  StaticText63 = MakeLabel(this, QStringLiteral("Channel"), 12, At(71, 403, 185, 16));
  MIDILightChannelList = MakePopup(this, MidiTuningPrefs::NumberItems(1, 16), At(332, 402, 83, 20));

  // These two connections ignore loading_, so a tick changed by Load also updates the player's
  // flag.
  connect(MIDIPreEvents, &QCheckBox::toggled, this, [this] { MIDIPreEvents_Action(); });
  connect(MIDINotesOff, &QCheckBox::toggled, this, [this] { MIDINotesOff_Action(); });
  // Both signals are needed: typing changes only the text, while picking an entry whose name is
  // already in the field changes only the index.
  connect(MIDILightDeviceBox, &QComboBox::currentIndexChanged, this, [this] {
    if (!loading_) MIDILightDeviceBox_Change();
  });
  connect(MIDILightDeviceBox, &QComboBox::editTextChanged, this, [this] {
    if (!loading_) MIDILightDeviceBox_TextChanged();
  });
  connect(MIDILightChannelList, &QComboBox::currentIndexChanged, this, [this] {
    if (!loading_) MIDILightChannelList_Change();
  });
}

// loading_ covers the whole sequence because refilling a box emits signals for passing states.
// Without it, the light device would briefly be set to an empty name or to the first entry.
void MidiPage::Load() {
  loading_ = true;
  MIDIFileDestination_Open();
  MIDIPreEvents_Open();
  MIDINotesOff_Open();
  MIDIPatchStart_Open();
  MIDIReset_Open();
  MIDILightDeviceBox_Open();
  MIDILightChannelList_Open();
  loading_ = false;
}

// Light device and channel are left out because their handlers have already passed them on. For
// patchStart the index equals the caption: entry 0 reads 0 and entry 1 reads 1.
void MidiPage::StoreOnClose() {
  MidiTuningPrefs::MidiCloseValues values;
  values.fileDestination = MIDIFileDestination->currentText();
  values.reset = MIDIReset->isChecked();
  values.preEvents = MIDIPreEvents->isChecked();
  values.notesOff = MIDINotesOff->isChecked();
  values.patchStart = MIDIPatchStart->currentIndex();
  MidiTuningPrefs::StoreMidiPageOnClose(values);
}

// Refills an editable box and shows the stored name, even one that is not among the entries.
// firstEntry serves both as the first choice and as the text shown when nothing is stored under
// key.
void MidiPage::FillDestinationBox(QComboBox* box, const QString& key, const QString& firstEntry) {
  box->clear();
  box->addItems(MidiTuningPrefs::DestinationEntries(firstEntry));
  // The stored name stands as text, chosen or not: no entry is marked.
  box->setCurrentIndex(-1);
  // Must follow the index change, because clearing the current entry also empties the text field.
  box->setEditText(PrefsStore::GetPrefString(key, firstEntry));
  // Putting the cursor at the start shows the beginning of a name too long for the field. The test
  // covers a box that is not editable and so has no line edit.
  if (QLineEdit* edit = box->lineEdit()) {
    edit->deselect();
    edit->setCursorPosition(0);
  }
}

void MidiPage::MIDIFileDestination_Open() {
  FillDestinationBox(MIDIFileDestination, QStringLiteral("MIDIFileDestination"),
                     QString::fromLatin1(MidiTuningPrefs::kQuickTimeAudio));
}

void MidiPage::MIDIReset_Open() {
  MIDIReset->setChecked(PrefsStore::GetPrefBoolean(QStringLiteral("MIDIReset"), true));
}

void MidiPage::MIDIPreEvents_Open() {
  MIDIPreEvents->setChecked(PrefsStore::GetPrefBoolean(QStringLiteral("SendMIDIPreEvents"), true));
}

// Takes effect in the player at once; the stored preference is written later, by StoreOnClose.
void MidiPage::MIDIPreEvents_Action() { MIDIPlayer::SendMIDIPreEventsFlag = MIDIPreEvents->isChecked(); }

void MidiPage::MIDINotesOff_Open() {
  MIDINotesOff->setChecked(PrefsStore::GetPrefBoolean(QStringLiteral("SendMIDINotesOff"), true));
}

void MidiPage::MIDINotesOff_Action() { MIDIPlayer::SendMIDINotesOffFlag = MIDINotesOff->isChecked(); }

void MidiPage::MIDIPatchStart_Open() {
  // The entry count is passed along so that the stored text can be judged against the list's real
  // size.
  MIDIPatchStart->setCurrentIndex(MidiTuningPrefs::StoredIndex(
      PrefsStore::GetPrefString(QStringLiteral("MIDIPatchStart"), QStringLiteral("1")), MIDIPatchStart->count()));
}

void MidiPage::MIDILightDeviceBox_Open() {
  FillDestinationBox(MIDILightDeviceBox, QStringLiteral("MIDILightDevice"),
                     QString::fromLatin1(MidiTuningPrefs::kNoLightDevice));
}

void MidiPage::MIDILightDeviceBox_Change() { MidiTuningPrefs::SetLightDevice(MIDILightDeviceBox->currentText()); }

// Runs at each change of the text, so partly typed names are passed on too.
void MidiPage::MIDILightDeviceBox_TextChanged() { MidiTuningPrefs::SetLightDevice(MIDILightDeviceBox->currentText()); }

void MidiPage::MIDILightChannelList_Open() {
  MIDILightChannelList->setCurrentIndex(MidiTuningPrefs::LightChannelIndex(
      PrefsStore::GetPrefString(QStringLiteral("MIDILightChannel"), QStringLiteral("1"))));
}

// Passes the position in the list, counted from zero, not the number shown.
// MIDILightChannelList_Open uses LightChannelIndex for the way back, so the two must keep the same
// numbering.
void MidiPage::MIDILightChannelList_Change() { MidiTuningPrefs::SetLightChannel(MIDILightChannelList->currentIndex()); }
