#pragma once
// Records the MIDI system's set-up failure notices for one test in place of
// the window layer's message, and puts the notice installed before back.
#include <QStringList>

#include "midi/MidiSystem.h"

namespace testsupport {

class SetUpFailureRecorder {
 public:
  SetUpFailureRecorder()
      : previous_(MidiSystem::InstallSetUpFailureNotice([this](const QString& error) { errors.append(error); })) {}
  ~SetUpFailureRecorder() { MidiSystem::InstallSetUpFailureNotice(std::move(previous_)); }
  SetUpFailureRecorder(const SetUpFailureRecorder&) = delete;
  SetUpFailureRecorder& operator=(const SetUpFailureRecorder&) = delete;

  QStringList errors;  // the reasons told, in order

 private:
  MidiSystem::SetUpFailureNotice previous_;
};

}  // namespace testsupport
