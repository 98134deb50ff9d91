#pragma once
// The channel dialog of the MIDI events editor's import of a MIDI file: the
// user picks the file's channel (its messages are listed as a preview), the
// destination that is to receive them and that destination's channel. OK
// hands the three choices back; Cancel, Escape and the close box hand back
// nothing.
#include <QStringList>
#include <optional>

#include "midievents/ui/ChannelImportDialog.h"

class MIDIEffectsImport : public ChannelImportDialog {
  Q_OBJECT
 public:
  // `song`: the parsed file, which must outlive the dialog; `destinations`:
  // the names the destination box offers, in that order.
  MIDIEffectsImport(const MIDIPlayer::ParsedSong& song, const QStringList& destinations, QWidget* parent = nullptr);

  static constexpr int DesignWidth = 431;
  static constexpr int DesignHeight = 444;

  // In creation (and tab) order, after the shared list, channel, OK and Cancel.
  QComboBox* DestinationDevice = nullptr;
  QLabel* StaticText2 = nullptr;
  QLabel* StaticText3 = nullptr;
  QComboBox* DestinationChannel = nullptr;

  void OKButton_Action() override;

  // What OK handed back; nothing until OK is pressed.
  const std::optional<MIDIChannelImport::Choice>& Result() const { return result_; }

  // Shows the dialog modally and returns the choice of OK, or nothing.
  static std::optional<MIDIChannelImport::Choice> Ask(const MIDIPlayer::ParsedSong& song,
                                                      const QStringList& destinations);

 private:
  void DestinationDevice_Open(const QStringList& destinations);

  std::optional<MIDIChannelImport::Choice> result_;
};
