#pragma once
// A key sender that types nowhere: it keeps, in order, every raise, key
// press and pause the hotkey code asked for, and answers CanSend, IsRunning
// and Activate as the test set it up. Installed for the life of the object.
#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

#include "platform/KeySender.h"

namespace testsupport {

class RecordingKeySender : public platform::KeySender {
 public:
  struct Step {
    enum Kind { Activate, Press, Pause, ActivateSelf } kind;
    QString application;      // Activate
    platform::KeyPress key;   // Press
    int milliseconds = 0;     // Pause
    bool operator==(const Step&) const = default;
  };
  static Step Activated(const QString& application) { return {Step::Activate, application, {}, 0}; }
  static Step Pressed(quint8 code, bool shift = false, bool command = false, bool option = false,
                      bool control = false) {
    return {Step::Press, {}, {code, shift, command, option, control}, 0};
  }
  static Step Paused(int milliseconds) { return {Step::Pause, {}, {}, milliseconds}; }
  static Step SelfActivated() { return {Step::ActivateSelf, {}, {}, 0}; }

  RecordingKeySender() { platform::KeySender::Install(this); }
  ~RecordingKeySender() override {
    if (&platform::KeySender::Current() == this) platform::KeySender::Install(nullptr);
  }
  RecordingKeySender(const RecordingKeySender&) = delete;
  RecordingKeySender& operator=(const RecordingKeySender&) = delete;

  bool CanSend(QString* reason) override {
    if (!canSend && reason) *reason = cannotSendReason;
    return canSend;
  }
  bool IsRunning(const QString& application) override {
    return running.contains(application, Qt::CaseInsensitive);
  }
  bool Activate(const QString& application) override {
    steps.push_back(Activated(application));
    return activates;
  }
  void Press(const platform::KeyPress& key) override { steps.push_back({Step::Press, {}, key, 0}); }
  void Pause(int milliseconds) override { steps.push_back(Paused(milliseconds)); }
  void ActivateSelf() override { steps.push_back(SelfActivated()); }

  // The key presses alone, in order.
  std::vector<platform::KeyPress> Presses() const {
    std::vector<platform::KeyPress> keys;
    for (const Step& s : steps)
      if (s.kind == Step::Press) keys.push_back(s.key);
    return keys;
  }

  // How the test sets the desktop up.
  bool canSend = true;
  QString cannotSendReason;
  QStringList running;     // names of the running applications
  bool activates = true;   // whether a running target comes to the front

  std::vector<Step> steps;
};

inline void PrintTo(const RecordingKeySender::Step& s, std::ostream* os) {
  switch (s.kind) {
    case RecordingKeySender::Step::Activate:
      *os << "Activate(" << s.application.toStdString() << ")";
      break;
    case RecordingKeySender::Step::Press:
      *os << "Press(0x" << std::hex << int(s.key.keyCode) << std::dec << (s.key.shift ? " shift" : "")
          << (s.key.command ? " command" : "") << (s.key.option ? " option" : "")
          << (s.key.control ? " control" : "") << ")";
      break;
    case RecordingKeySender::Step::Pause:
      *os << "Pause(" << s.milliseconds << ")";
      break;
    case RecordingKeySender::Step::ActivateSelf:
      *os << "ActivateSelf";
      break;
  }
}

}  // namespace testsupport

namespace platform {
// Lets GoogleTest print key presses in failure messages.
inline void PrintTo(const KeyPress& k, std::ostream* os) {
  testsupport::PrintTo(testsupport::RecordingKeySender::Step{testsupport::RecordingKeySender::Step::Press, {}, k, 0},
                       os);
}
}  // namespace platform
