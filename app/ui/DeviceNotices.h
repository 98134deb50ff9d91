#pragma once
// What the stage is told of the devices a show plays through: the sound
// output lost, missing, refused, stalled or back, and the foot controller's
// serial line lost or back. The model says what changed (a typed report);
// the texts are made here, and each goes to the stage notice under its
// device's cause, so that the device's return takes down its loss.
#include <QString>

#include "platform/media/AudioOutput.h"
#include "platform/media/SoundOutputWatch.h"

namespace DeviceNotices {

struct Texts {
  QString bigText;
  QString smallText;
};

// The notice of a change of the sound output; `showStopped`: a loss stopped
// the show.
Texts SoundOutputTexts(platform::media::SoundOutputChange change, const platform::media::OutputStatus& status,
                       bool showStopped = false);
// The notice of a song that starts while there is no sound output.
Texts SilentPlayTexts(const platform::media::OutputStatus& status);
// Tells the stage: a loss, a refusal or a stall stays until its OK or until
// the output is back; the word that it is back takes the loss's place, and
// the word that the sound goes on after a stall goes by itself.
void TellSoundOutput(platform::media::SoundOutputChange change, const platform::media::OutputStatus& status,
                     bool showStopped = false);
void TellSilentPlay(const platform::media::OutputStatus& status);

// The foot controller's serial line, `withLights`: it carries the light
// interface too; `reconnects`: it is connected again by itself (else from
// the File menu).
enum class LineChange { Lost, Back };
Texts SerialLineTexts(LineChange change, bool withLights, bool reconnects);
// A loss goes on top of the stage notice; the return takes its place, and
// never covers another notice.
void TellSerialLine(LineChange change, bool withLights, bool reconnects);

}  // namespace DeviceNotices
