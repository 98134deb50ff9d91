#pragma once
// One copy of the program per settings folder. Two copies on the same
// settings would write the same playlist, preferences and song database and
// fight over the serial port, so a second start hands what it was asked to
// open to the copy that runs and ends.
//
// The copy that runs holds a lock file in the settings folder (taken over
// when the process that held it has gone) and listens on a local socket
// named after that folder, so copies on other settings never meet. A later
// start that finds the lock held asks through the socket, and the first copy
// answers once it has the message. Plain data in, plain data out: the window
// layer decides what "come to the front" and "open these files" mean.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace platform {

class SingleInstance : public QObject {
 public:
  explicit SingleInstance(const QString& settingsFolder);
  ~SingleInstance() override;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  enum class Claim {
    First,       // this copy holds the settings; later starts are handed to it
    HandedOver,  // another copy runs on these settings and has the files; this one ends
    NoAnswer,    // another copy holds the settings but did not answer; this one ends
    Unguarded,   // no lock can be taken here (the folder cannot be written): runs as it is
  };

  // How long a later start tries to reach the copy that holds the settings,
  // and then waits for its answer.
  struct Waits {
    int reachMs = 5000;
    int answerMs = 5000;
  };

  // Takes the settings, or hands `files` (made absolute here: the first copy
  // has another working folder) to the copy that holds them. Called once.
  Claim Start(const QStringList& files, Waits waits);
  Claim Start(const QStringList& files) { return Start(files, Waits{}); }

  // Stops answering later starts, at quit: they wait for this copy to end
  // and then take the settings, rather than ask a copy that is going.
  void StopAnswering();

  // The process that holds the settings, after a start that found it; 0 when
  // unknown.
  qint64 OwnerPid() const { return ownerPid_; }
  // Why the settings could not be guarded, after Unguarded.
  QString Reason() const { return reason_; }

  // Called on this copy's thread, from its event loop, when a later start
  // asked it to come to the front, with the files that start was given.
  std::function<void(const QStringList& files)> Asked;

  // The lock file's name in the settings folder.
  static QString LockFileName() { return QStringLiteral("Quorvane.lock"); }
  // The local socket's name for a settings folder.
  static QString ServerName(const QString& settingsFolder);

 private:
  bool Listen();
  void Accept();
  void Read(QLocalSocket* socket);
  // Sends the files to the copy that holds the settings over `socket`, which
  // reaches it; true once it answered.
  bool HandOver(QLocalSocket& socket, const QStringList& files, int answerMs);

  QString folder_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
  qint64 ownerPid_ = 0;
  QString reason_;
};

}  // namespace platform
