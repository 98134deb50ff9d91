#pragma once
// A key sender that types nowhere: it keeps, in order, every raise, key
// press and pause the hotkey code asked for, and answers CanSend, IsRunning
// and Activate as the test set it up. Installed for the life of the object.
// Hotkeys are sent on the key worker: reading what was sent first waits
// until the worker has done all it was given (and told the UI thread what it
// had to), so a test sees every hotkey it fired. Set the desktop up while no
// hotkey is on its way.
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <mutex>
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
    // No job on the worker may still use this sender.
    platform::KeySender::WaitUntilIdle();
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
  bool KeyboardIsFree() override { return keyboardFree; }
  void Press(const platform::KeyPress& key) override { steps.push_back({Step::Press, {}, key, 0}); }
  void Pause(int milliseconds) override { steps.push_back(Paused(milliseconds)); }
  void ActivateSelf(quintptr) override { steps.push_back(SelfActivated()); }

  // Every step so far, in order, once the hotkeys fired so far are sent.
  const std::vector<Step>& Steps() {
    platform::KeySender::WaitUntilIdle();
    return steps;
  }
  // Forgets the steps so far, once the hotkeys fired so far are sent.
  void ClearSteps() {
    platform::KeySender::WaitUntilIdle();
    steps.clear();
  }
  // The key presses alone, in order.
  std::vector<platform::KeyPress> Presses() {
    std::vector<platform::KeyPress> keys;
    for (const Step& s : Steps())
      if (s.kind == Step::Press) keys.push_back(s.key);
    return keys;
  }

  // How the test sets the desktop up.
  bool canSend = true;
  QString cannotSendReason;
  QStringList running;     // names of the running applications
  bool activates = true;   // whether a running target comes to the front
  bool keyboardFree = true;  // whether, once it is in front, no window holds the keyboard

 protected:
  // Written on the key worker; read through Steps().
  std::vector<Step> steps;
};

// A recording sender whose targets take until the test lets them to come to
// the front: Activate (on the key worker) waits until Release() or the
// worker's Interrupt(); after that no raise waits any more. A guard of 10 s
// ends a wait nobody ends, so that a fault fails the test instead of hanging
// it; it is never a measure (TimedOut() says it struck).
class BlockingKeySender : public RecordingKeySender {
 public:
  static constexpr std::chrono::seconds kGuard{10};

  // Nothing on the worker may still wait in here when the members go.
  ~BlockingKeySender() override {
    Release();
    platform::KeySender::WaitUntilIdle();
  }

  bool Activate(const QString& application) override {
    std::unique_lock<std::mutex> lock(mutex_);
    steps.push_back(Activated(application));
    ++entered_;
    inside_ = true;
    changed_.notify_all();
    if (!changed_.wait_for(lock, kGuard, [this] { return released_; })) timedOut_ = true;
    inside_ = false;
    changed_.notify_all();
    return activates && !interrupted_;
  }
  // As the program's own sender: once interrupted, nothing more is typed.
  void Press(const platform::KeyPress& key) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!interrupted_) RecordingKeySender::Press(key);
  }
  void Pause(int milliseconds) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!interrupted_) RecordingKeySender::Pause(milliseconds);
  }
  void ActivateSelf(quintptr window) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!interrupted_) RecordingKeySender::ActivateSelf(window);
  }
  void Interrupt() override {
    std::lock_guard<std::mutex> lock(mutex_);
    interrupted_ = released_ = true;
    changed_.notify_all();
  }

  // Lets the raise under way, and every later one, end.
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  // Waits until a raise has begun; whether it is still waiting to end (it
  // is not when the raise ran on this thread and its guard has struck).
  bool WaitUntilBlocked() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, kGuard, [this] { return entered_ > 0; });
    return inside_;
  }
  // The steps so far, without waiting for the worker.
  std::vector<Step> StepsSoFar() {
    std::lock_guard<std::mutex> lock(mutex_);
    return steps;
  }
  bool Interrupted() {
    std::lock_guard<std::mutex> lock(mutex_);
    return interrupted_;
  }
  bool TimedOut() {
    std::lock_guard<std::mutex> lock(mutex_);
    return timedOut_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int entered_ = 0;
  bool inside_ = false;
  bool released_ = false;
  bool interrupted_ = false;
  bool timedOut_ = false;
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
