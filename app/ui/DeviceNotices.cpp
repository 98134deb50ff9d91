/*
 * Turns changes of the sound output and of the serial line into stage notices the musician can
 * read while the show runs. Each kind of news takes two steps: a function ending in Texts picks
 * the wording from its arguments alone, and its Tell counterpart hands that wording to
 * ShowStageNotice or EndStageNotice. All sound news shares the cause SoundOutput and all serial
 * news the cause SerialLine, so later news of a cause replaces the earlier notice instead of
 * piling up on it. Nothing is remembered here between calls; which notice stands is known only to
 * the notice window.
 */
#include "app/ui/DeviceNotices.h"

#include "app/ui/AlertWindows.h"
#include "platform/media/DeviceOutput.h"

namespace DeviceNotices {

using platform::media::OutputStatus;
using platform::media::SoundOutputChange;

namespace {

// Built on the first call and shared afterwards, so the returned reference stays valid. The
// sentence has no space at either end: callers that join it to other text bring their own.
const QString& WhatToDo() {
  static const QString text = QStringLiteral(
      "Start the audio server (JACK), or connect the sound card: the sound comes back by itself, within a second.");
  return text;
}

}  // namespace

Texts SoundOutputTexts(SoundOutputChange change, const OutputStatus& status, bool showStopped) {
  switch (change) {
    case SoundOutputChange::Lost:
      // Only Lost looks at showStopped: the advice about Play makes sense just when a show was
      // halted by the loss.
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
      // An output without a name still gives a whole sentence, ending in "the device".
      return {QStringLiteral("The sound output is back: %1").arg(status.device.isEmpty() ? QStringLiteral("the device")
                                                                                           : status.device),
              QStringLiteral("Songs play with sound again.")};
    case SoundOutputChange::Stalled:
      // The wait is worked out from the constant that holds it, so the notice follows when it
      // changes. The division drops fractions: 2500 ms would read as 2 seconds.
      return {QStringLiteral("The sound has stopped: %1").arg(status.reason),
              QStringLiteral("The show stands where it was heard and goes on by itself when the server answers "
                             "again; after %1 seconds of silence it stops there.")
                  .arg(platform::media::DeviceOutput::kStalledLostMs / 1000)};
    case SoundOutputChange::GoesOn:
      return {QStringLiteral("The sound goes on: the audio server answers again."),
              QStringLiteral("The show goes on from where it stood.")};
    // None has no wording and yields empty texts, so callers must not show them.
    case SoundOutputChange::None:
      break;
  }
  return {};
}

Texts SilentPlayTexts(const OutputStatus& status) {
  // A device that is there and refused is not to be started or connected.
  if (status.refused)
    return {QStringLiteral("The sound output cannot be played to: %1").arg(status.reason),
            QStringLiteral("This song plays in silence; the program plays to the device as soon as it can.")};
  return {QStringLiteral("There is no sound output: %1").arg(status.reason),
          QStringLiteral("This song plays in silence. ") + WhatToDo()};
}

void TellSoundOutput(SoundOutputChange change, const OutputStatus& status, bool showStopped) {
  // Must come before the switch below, whose default branch would put up an empty notice for None.
  if (change == SoundOutputChange::None) return;
  const Texts texts = SoundOutputTexts(change, status, showStopped);
  switch (change) {
    case SoundOutputChange::Back:
      // Without the last argument the word of the return stays until OK is pressed, unlike GoesOn,
      // which leaves after kPassingNoticeMs.
      EndStageNotice(NoticeCause::SoundOutput, texts.bigText, texts.smallText);
      return;
    case SoundOutputChange::GoesOn:
      // Good news needs no OK, but stands long enough to be read from the stage.
      EndStageNotice(NoticeCause::SoundOutput, texts.bigText, texts.smallText, true);
      return;
    // Lost, Missing, Refused and Stalled land here. A Lost that follows a Stalled thus takes the
    // place of its notice.
    default:
      ShowStageNotice(NoticeCause::SoundOutput, texts.bigText, texts.smallText);
      return;
  }
}

// Uses the same cause as the device news, so a later Back also takes this notice down.
void TellSilentPlay(const OutputStatus& status) {
  const Texts texts = SilentPlayTexts(status);
  ShowStageNotice(NoticeCause::SoundOutput, texts.bigText, texts.smallText);
}

// Any change other than Back is worded as a loss. reconnects matters only then; withLights chooses
// between plural and singular throughout.
Texts SerialLineTexts(LineChange change, bool withLights, bool reconnects) {
  if (change == LineChange::Back)
    return {withLights ? QStringLiteral("The light interface and the foot controller are back.")
                       : QStringLiteral("The foot controller is back."),
            withLights ? QStringLiteral("Their serial line is connected again; the lights and the pedals work.")
                       : QStringLiteral("Its serial line is connected again; the pedals work.")};
  // Ends in a semicolon and a space because the second half continues the sentence in lower case.
  // With both flags false the result closes with "The show goes on; reconnect it from the File
  // menu."
  const QString why = withLights ? QStringLiteral("Their serial line was unplugged or broke off. The show goes on; ")
                                 : QStringLiteral("Its serial line was unplugged or broke off. The show goes on; ");
  // Without automatic reconnection only the menu command connects again.
  const QString how = reconnects ? (withLights ? QStringLiteral("they reconnect by themselves.")
                                               : QStringLiteral("it reconnects by itself."))
                                 : (withLights ? QStringLiteral("reconnect them from the File menu.")
                                               : QStringLiteral("reconnect it from the File menu."));
  return {withLights ? QStringLiteral("The light interface and the foot controller are lost.")
                     : QStringLiteral("The foot controller is lost."),
          why + how};
}

void TellSerialLine(LineChange change, bool withLights, bool reconnects) {
  const Texts texts = SerialLineTexts(change, withLights, reconnects);
  if (change == LineChange::Back)
    EndStageNotice(NoticeCause::SerialLine, texts.bigText, texts.smallText);
  else
    ShowStageNotice(NoticeCause::SerialLine, texts.bigText, texts.smallText);
}

}  // namespace DeviceNotices
