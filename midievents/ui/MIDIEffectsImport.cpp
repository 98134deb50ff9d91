/*
 * Adds a destination box and a destination channel pop-up to the shared import dialog and hands
 * back what the user chose. Ask runs the dialog modally and then returns its result, which
 * OKButton_Action stores just before it accepts. The constructor builds its own controls first and
 * calls Open last.
 */
#include "midievents/ui/MIDIEffectsImport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "platform/widgets/ListBox.h"
#include "platform/ui/Dialogs.h"

MIDIEffectsImport::MIDIEffectsImport(const MIDIPlayer::ParsedSong& song, const QStringList& destinations,
                                     QWidget* parent)
    : ChannelImportDialog(song,
                          {"MIDIEffectsImport", QSize(DesignWidth, DesignHeight), QRect(38, 132, 350, 245),
                           QRect(328, 90, 60, 20), QRect(39, 91, 283, 20), QRect(279, 401, 80, 20),
                           QRect(72, 401, 80, 20), QStringLiteral("Channel from file to use for effects changes"),
                           MIDIChannelImport::Listed::ImportedKinds, QStringLiteral("Untitled")},
                          parent) {
  DestinationDevice = new QComboBox(this);
  DestinationDevice->setObjectName(QStringLiteral("DestinationDevice"));
  DestinationDevice->setGeometry(268, 25, 120, 22);
  DestinationDevice->setEditable(true);
  // Qt gives an editable combo box a completer by default; without one, typed text is not
  // completed to a listed name.
  DestinationDevice->setCompleter(nullptr);
  // Typed text stays text: Return presses OK, it adds no item.
  DestinationDevice->setInsertPolicy(QComboBox::NoInsert);
  QFont deviceFont = DestinationDevice->font();
  deviceFont.setPixelSize(12);
  DestinationDevice->setFont(deviceFont);

  StaticText2 = Label(this, "StaticText2", QRect(38, 27, 215, 20), QStringLiteral("Device to receive effects changes"));
  StaticText3 = Label(this, "StaticText3", QRect(38, 56, 229, 20),
                      QStringLiteral("Device's channel to receive changes"));
  DestinationChannel = ChannelPopup(this, "DestinationChannel", QRect(328, 53, 60, 20));
  // Carries on the tab chain that the base constructor ended at CancelButton.
  QWidget::setTabOrder(CancelButton, DestinationDevice);
  QWidget::setTabOrder(DestinationDevice, DestinationChannel);

  // The opening: the destinations, then channel 1's messages.
  DestinationDevice_Open(destinations);
  Open();
}

void MIDIEffectsImport::DestinationDevice_Open(const QStringList& destinations) {
  DestinationDevice->addItems(destinations);
  // The box opens on the first destination, ready for OK; with none it is empty.
  DestinationDevice->setCurrentIndex(destinations.isEmpty() ? -1 : 0);
}

void MIDIEffectsImport::OKButton_Action() {
  // The two channels are counted differently: the file's channel is 1 to 16, the destination's is
  // the bare index 0 to 15. Picking "3" in both pop-ups gives 3 and 2. The destination is the
  // box's current text, so it may be a typed name that is not in the list.
  result_ = MIDIChannelImport::Choice{ChannelSelector->currentIndex() + 1, DestinationDevice->currentText(),
                                      DestinationChannel->currentIndex()};
  accept();
}

std::optional<MIDIChannelImport::Choice> MIDIEffectsImport::Ask(const MIDIPlayer::ParsedSong& song,
                                                                const QStringList& destinations) {
  // The dialog keeps a reference to the song, and as a local it is gone when Ask returns, so the
  // song need only last for this call.
  MIDIEffectsImport dialog(song, destinations);
  platform::Dialogs::ShowModal(dialog);
  return dialog.Result();
}
