/*
 * Starts and ends the reference tone through the host, and maps the tuning loop's menu texts and
 * state to choices that the caller carries out. The toneSounds flag decides whether PlayTone
 * starts a tone or ends the one sounding.
 */
#include "engine/Tuner.h"

#include "app/PrefsStore.h"
#include "engine/HeaderReadouts.h"
#include "platform/NumberText.h"

int Tuner::ToneInstrument() {
  // The preference counts from 0 and the host from 1, so a stored 0, or text that is no number,
  // gives instrument 1.
  return platform::ValInt(PrefsStore::GetPrefString(QStringLiteral("TuningInstrument"), QStringLiteral("0"))) + 1;
}

int Tuner::TonePitch() {
  return platform::ValInt(PrefsStore::GetPrefString(QStringLiteral("TuningPitch"), QStringLiteral("69")));
}

void Tuner::PlayTone() {
  if (toneSounds) {
    StopTone();
    return;
  }
  // The preference's note: no tuning moves it.
  host_.SoundNote(ToneInstrument(), TonePitch(), kToneVelocity);
  toneSounds = true;
  host_.HoldForTone();
  host_.SetToneLimit(kToneLimitMs);
}

void Tuner::StopTone() {
  // The limit is switched off first, so a tone ended early leaves no shot pending that could cut
  // into a later one.
  host_.SetToneLimit(0);
  host_.SoundNote(ToneInstrument(), TonePitch(), 0);
  toneSounds = false;
  host_.ReleaseFromTone();
}

void Tuner::ButtonTurned(bool on) {
  if (on)
    PlayTone();
  else
    StopTone();
  toneSounds = on;
}

QStringList Tuner::MenuItems(bool loopPlays) { return HeaderReadouts::TuningLoopMenuItems(loopPlays); }

std::optional<Tuner::Item> Tuner::ItemOf(const QString& text) {
  const QStringList items = MenuItems(false);
  if (text == items.value(0)) return Item::SetLeftLocator;
  if (text == items.value(1)) return Item::SetRightLocator;
  if (text == items.value(2)) return Item::GoToLeftLocator;
  if (text == items.value(3)) return Item::GoToRightLocator;
  // The last item has two wordings, one for each loop state, and both must lead to the same
  // command.
  if (text == items.value(4) || text == MenuItems(true).value(4)) return Item::PlayOrStopLoop;
  return std::nullopt;
}

Tuner::LoopStep Tuner::LoopCommand(bool loopPlays, bool showRuns) {
  // The playing loop is tested first because it runs as a show itself: with both flags true the
  // answer must be Stop, not Nothing.
  if (loopPlays) return LoopStep::Stop;
  return showRuns ? LoopStep::Nothing : LoopStep::Start;
}
