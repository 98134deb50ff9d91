/*
 * Configures the shared channel dialog with this command's layout and texts, and turns the row
 * chosen there into the channel number that Ask hands back once the modal run ends.
 */
#include "midievents/ui/MIDILightImport.h"

#include <QComboBox>

#include "platform/ui/Dialogs.h"

MIDILightImport::MIDILightImport(const MIDIPlayer::ParsedSong& song, QWidget* parent)
    : ChannelImportDialog(song,
                          {"MIDILightImport", QSize(DesignWidth, DesignHeight), QRect(38, 81, 350, 245),
                           QRect(308, 37, 80, 20), QRect(39, 38, 228, 20), QRect(279, 350, 80, 20),
                           QRect(72, 350, 80, 20), QStringLiteral("Channel to use for lights changes"),
                           MIDIChannelImport::Listed::AllKinds, QStringLiteral("Import MIDI Track")},
                          parent) {
  Open();
}

void MIDILightImport::OKButton_Action() {
  // Rows count from 0 and channels from 1: row 0 gives channel 1, row 15 gives 16.
  result_ = ChannelSelector->currentIndex() + 1;
  accept();
}

std::optional<int> MIDILightImport::Ask(const MIDIPlayer::ParsedSong& song) {
  MIDILightImport dialog(song);
  platform::Dialogs::ShowModal(dialog);
  return dialog.Result();
}
