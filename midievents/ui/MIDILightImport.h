#pragma once
// The channel dialog of the light-show editor's import of a MIDI track as
// light events: the user picks the file's channel, whose messages of every
// kind are listed as a preview; OK hands the channel back. Titled after the
// command that opens it.
#include <optional>

#include "midievents/ui/ChannelImportDialog.h"

class MIDILightImport : public ChannelImportDialog {
  Q_OBJECT
 public:
  // `song`: the parsed file, which must outlive the dialog.
  explicit MIDILightImport(const MIDIPlayer::ParsedSong& song, QWidget* parent = nullptr);

  static constexpr int DesignWidth = 431;
  static constexpr int DesignHeight = 393;

  void OKButton_Action() override;
  // The channel 1-16 of OK; nothing until OK is pressed.
  const std::optional<int>& Result() const { return result_; }

  // Shows the dialog modally and returns the channel of OK, or nothing.
  static std::optional<int> Ask(const MIDIPlayer::ParsedSong& song);

 private:
  std::optional<int> result_;
};
