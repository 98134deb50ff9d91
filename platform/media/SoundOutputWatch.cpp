#include "platform/media/SoundOutputWatch.h"

#include "platform/Notice.h"
#include "platform/media/DeviceOutput.h"

namespace platform::media {

SoundOutputChange SoundOutputWatch::Look(const Output& output) {
  const OutputStatus status = output.Status();
  const bool first = !looked_;
  looked_ = true;
  if (!first && status.changes == seen_) return SoundOutputChange::None;
  seen_ = status.changes;
  const OutputState before = last_;
  last_ = status.state;
  const QString refusedBefore = refusal_;
  refusal_ = status.state != OutputState::Open && status.refused ? status.reason : QString();
  if (!refusal_.isEmpty()) return refusal_ != refusedBefore || first ? SoundOutputChange::Refused : SoundOutputChange::None;
  switch (status.state) {
    case OutputState::Lost:
      return before == OutputState::Lost && !first ? SoundOutputChange::None : SoundOutputChange::Lost;
    case OutputState::Missing:
      // Told once: a device that stays away is not told again at each look.
      return before == OutputState::Open || first ? SoundOutputChange::Missing : SoundOutputChange::None;
    case OutputState::Stalled:
      return before == OutputState::Stalled && !first ? SoundOutputChange::None : SoundOutputChange::Stalled;
    case OutputState::Open:
      if (first || before == OutputState::Open) return SoundOutputChange::None;
      return before == OutputState::Stalled ? SoundOutputChange::GoesOn : SoundOutputChange::Back;
  }
  return SoundOutputChange::None;
}

namespace {

const QString& WhatToDo() {
  static const QString text = QStringLiteral(
      "Start the audio server (JACK), or connect the sound card: the sound comes back by itself, within a second.");
  return text;
}

}  // namespace

SoundOutputTexts TextsFor(SoundOutputChange change, const OutputStatus& status, bool showStopped) {
  switch (change) {
    case SoundOutputChange::Lost:
      if (!showStopped)
        return {QStringLiteral("The sound output was lost: %1").arg(status.reason), WhatToDo()};
      return {QStringLiteral("The sound output was lost: %1").arg(status.reason),
              QStringLiteral("The show has stopped where it was. ") + WhatToDo() +
                  QStringLiteral(" Then Play goes on from here.")};
    case SoundOutputChange::Missing:
      return {QStringLiteral("There is no sound output: %1").arg(status.reason),
              WhatToDo() + QStringLiteral(" Until then songs play in silence; editing goes on as usual.")};
    case SoundOutputChange::Refused:
      return {QStringLiteral("The sound output cannot be played to: %1").arg(status.reason),
              QStringLiteral("The program tries it again by itself and plays as soon as it can; until then songs play "
                             "in silence.")};
    case SoundOutputChange::Back:
      return {QStringLiteral("The sound output is back: %1").arg(status.device.isEmpty() ? QStringLiteral("the device")
                                                                                           : status.device),
              QStringLiteral("Songs play with sound again.")};
    case SoundOutputChange::Stalled:
      return {QStringLiteral("The sound has stopped: %1").arg(status.reason),
              QStringLiteral("The show stands where it was heard and goes on by itself when the server answers "
                             "again; after %1 seconds of silence it stops there.")
                  .arg(DeviceOutput::kStalledLostMs / 1000)};
    case SoundOutputChange::GoesOn:
      return {QStringLiteral("The sound goes on: the audio server answers again."),
              QStringLiteral("The show goes on from where it stood.")};
    case SoundOutputChange::None:
      break;
  }
  return {};
}

SoundOutputTexts TextsForSilentPlay(const OutputStatus& status) {
  // A device that is there and refused is not to be started or connected.
  if (status.refused)
    return {QStringLiteral("The sound output cannot be played to: %1").arg(status.reason),
            QStringLiteral("This song plays in silence; the program plays to the device as soon as it can.")};
  return {QStringLiteral("There is no sound output: %1").arg(status.reason),
          QStringLiteral("This song plays in silence. ") + WhatToDo()};
}

namespace {
platform::Notice<const QString&, const QString&>& Notice() {
  static platform::Notice<const QString&, const QString&> notice;
  return notice;
}
}  // namespace

SoundOutputNotice InstallSoundOutputNotice(SoundOutputNotice notice) { return Notice().Install(std::move(notice)); }

void TellSoundOutput(const SoundOutputTexts& texts) { Notice()(texts.bigText, texts.smallText); }

}  // namespace platform::media
