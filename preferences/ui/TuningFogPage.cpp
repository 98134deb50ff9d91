/*
 * Builds the eleven label and pop-up rows of the page, shows the stored selections in them and
 * hands the selections back in one go. The constructor creates the controls and lists the pop-ups
 * in popups_, indexed by TuningFogRow. Load then runs one opening handler per row, and each ends
 * in SelectStored, which looks up the row's pop-up and sets its stored index. StoreOnClose reads
 * the same array, so Load has to come first: otherwise the closing would pass on the constructor's
 * provisional selections.
 */
#include "preferences/ui/TuningFogPage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

using MidiTuningPrefs::TuningFogRow;

namespace {

using PrefsControls::PixelFont;

// A row's label, at its row's top.
QLabel* MakeLabel(QWidget* page, const QString& text, int rowTop) {
  // The label is a child of the page, not of the group box around it, so At() alone places it: a
  // row top of 96 in the window becomes 37 on the page.
  auto* label = new QLabel(text, page);
  label->setFont(PixelFont(page->font(), 13));
  label->setGeometry(PrefsPage::At(80, rowTop, 185, 16));
  // Clicks on the text go to whatever lies beneath it, as if the label were not there.
  label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  return label;
}

// A row's pop-up, a little above its label, showing `selected` (-1: none).
QComboBox* MakePopup(QWidget* page, TuningFogRow row, int top, int selected) {
  auto* popup = new QComboBox(page);
  popup->setFont(PixelFont(page->font(), 12));
  // The items go in before the selection: an index can only be chosen once its entry exists, and
  // filling an empty combo box makes Qt select entry 0, which a `selected` of -1 then undoes.
  popup->addItems(row == MidiTuningPrefs::TunerInstrument || row == MidiTuningPrefs::TunerPitch
                      ? QStringList()  // filled as the window opens
                      : MidiTuningPrefs::TuningFogItems(row));
  popup->setCurrentIndex(selected);
  popup->setGeometry(PrefsPage::At(280, top, 120, 20));
  return popup;
}

}  // namespace

TuningFogPage::TuningFogPage(QWidget* parent) : PrefsPage(parent) {
  using namespace MidiTuningPrefs;
  QPalette labels = palette();
  labels.setColor(QPalette::WindowText, Qt::black);
  setPalette(labels);

  // The group box is created before its rows because Qt stacks later siblings on top; made
  // afterwards, it would lie over the labels and pop-ups.
  GroupBox5 = PrefsControls::MakeGroupBox(this, QStringLiteral("Tuning"), At(55, 70, 370, 81));
  StaticText15 = MakeLabel(this, QStringLiteral("Tuner Instrument"), 96);
  StaticText16 = MakeLabel(this, QStringLiteral("Tuner Pitch"), 125);
  PopupMenu1 = MakePopup(this, TunerInstrument, 93, -1);
  // Wider to the left than the other pop-ups, so that instrument names such
  // as "Acoustic Grand Piano" read whole.
  PopupMenu1->setGeometry(At(200, 93, 210, 20));
  PopupMenu2 = MakePopup(this, TunerPitch, 124, -1);

  GroupBox6 = PrefsControls::MakeGroupBox(this, QStringLiteral("Fog Machine"), At(55, 169, 370, 290));
  StaticText2 = MakeLabel(this, QStringLiteral("Fog Machine Action Address"), 197);
  StaticText3 = MakeLabel(this, QStringLiteral("Fog On Value"), 226);
  FogAddressPopUp = MakePopup(this, FogAddress, 196, -1);
  // 255 and 0 are list positions, not texts, and hold only until Load selects the stored entries.
  FogOnPopUp = MakePopup(this, FogOn, 225, 255);
  StaticText4 = MakeLabel(this, QStringLiteral("Fog Off Value"), 255);
  FogOffPopUp = MakePopup(this, FogOff, 254, 0);
  StaticText1 = MakeLabel(this, QStringLiteral("Setup Address 1"), 284);
  SetupChannel1Popup = MakePopup(this, SetupChannel1, 283, -1);
  StaticText5 = MakeLabel(this, QStringLiteral("Setup Value 1"), 313);
  Setup1ValuePopup = MakePopup(this, SetupValue1, 312, 0);
  StaticText6 = MakeLabel(this, QStringLiteral("Setup Address 2"), 342);
  SetupChannel2Popup = MakePopup(this, SetupChannel2, 341, -1);
  StaticText7 = MakeLabel(this, QStringLiteral("Setup Value 2"), 371);
  Setup2ValuePopup = MakePopup(this, SetupValue2, 370, 0);
  StaticText8 = MakeLabel(this, QStringLiteral("Setup Address 3"), 400);
  SetupChannel3Popup = MakePopup(this, SetupChannel3, 399, -1);
  StaticText9 = MakeLabel(this, QStringLiteral("Setup Value 3"), 429);
  Setup3ValuePopup = MakePopup(this, SetupValue3, 428, 0);

  // The order must match the TuningFogRow values, since SelectStored, Popup and StoreOnClose all
  // index by row. Two entries swapped would load and store each other's preference.
  popups_ = {PopupMenu1,       PopupMenu2,         FogAddressPopUp,  FogOnPopUp,
             FogOffPopUp,      SetupChannel1Popup, Setup1ValuePopup, SetupChannel2Popup,
             Setup2ValuePopup, SetupChannel3Popup, Setup3ValuePopup};
}

void TuningFogPage::Load() {
  PopupMenu1_Open();
  PopupMenu2_Open();
  FogAddressPopUp_Open();
  FogOnPopUp_Open();
  FogOffPopUp_Open();
  SetupChannel1Popup_Open();
  Setup1ValuePopup_Open();
  SetupChannel2Popup_Open();
  Setup2ValuePopup_Open();
  SetupChannel3Popup_Open();
  Setup3ValuePopup_Open();
}

void TuningFogPage::StoreOnClose() {
  std::array<int, MidiTuningPrefs::TuningFogRowCount> selected{};
  // A pop-up with nothing selected contributes -1.
  for (int row = 0; row < MidiTuningPrefs::TuningFogRowCount; ++row) selected[row] = popups_[row]->currentIndex();
  MidiTuningPrefs::StoreTuningFogOnClose(selected);
}

void TuningFogPage::SelectStored(TuningFogRow row) {
  popups_[row]->setCurrentIndex(MidiTuningPrefs::LoadTuningFogIndex(row));
}

void TuningFogPage::PopupMenu1_Open() {
  // Emptying the list first keeps a second opening from adding the names twice. It also drops the
  // selection, so SelectStored has to follow the refill.
  PopupMenu1->clear();
  PopupMenu1->addItems(MidiTuningPrefs::TunerInstrumentNames());
  SelectStored(MidiTuningPrefs::TunerInstrument);
}

void TuningFogPage::PopupMenu2_Open() {
  PopupMenu2->clear();
  PopupMenu2->addItems(MidiTuningPrefs::TunerNoteNames());
  SelectStored(MidiTuningPrefs::TunerPitch);
}

void TuningFogPage::FogAddressPopUp_Open() { SelectStored(MidiTuningPrefs::FogAddress); }
void TuningFogPage::FogOnPopUp_Open() { SelectStored(MidiTuningPrefs::FogOn); }
void TuningFogPage::FogOffPopUp_Open() { SelectStored(MidiTuningPrefs::FogOff); }
void TuningFogPage::SetupChannel1Popup_Open() { SelectStored(MidiTuningPrefs::SetupChannel1); }
void TuningFogPage::Setup1ValuePopup_Open() { SelectStored(MidiTuningPrefs::SetupValue1); }
void TuningFogPage::SetupChannel2Popup_Open() { SelectStored(MidiTuningPrefs::SetupChannel2); }
void TuningFogPage::Setup2ValuePopup_Open() { SelectStored(MidiTuningPrefs::SetupValue2); }
void TuningFogPage::SetupChannel3Popup_Open() { SelectStored(MidiTuningPrefs::SetupChannel3); }
void TuningFogPage::Setup3ValuePopup_Open() { SelectStored(MidiTuningPrefs::SetupValue3); }
