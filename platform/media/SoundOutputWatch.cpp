/*
 * Turns an output's status into at most one change per look, by comparing it with the state,
 * change count and refusal kept from the look before.
 */
#include "platform/media/SoundOutputWatch.h"


namespace platform::media {

SoundOutputChange SoundOutputWatch::Look(const Output& output) {
  const OutputStatus status = output.Status();
  const bool first = !looked_;
  looked_ = true;
  // The first look goes on even if the count is still 0, the value seen_ starts with.
  if (!first && status.changes == seen_) return SoundOutputChange::None;
  seen_ = status.changes;
  const OutputState before = last_;
  last_ = status.state;
  const QString refusedBefore = refusal_;
  // Emptied once the output is open, so the same reason is told again if it comes back later.
  refusal_ = status.state != OutputState::Open && status.refused ? status.reason : QString();
  // A refusal outranks the state; one without a reason falls through to the switch.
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
      // Looks finding Lost, Missing, then Open without a refusal tell Lost, None, Back.
      return before == OutputState::Stalled ? SoundOutputChange::GoesOn : SoundOutputChange::Back;
  }
  return SoundOutputChange::None;
}

}  // namespace platform::media
