#include "platform/SingleInstance.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

namespace {

// A later start's message: this mark, then the files it was given.
constexpr quint32 kMessageMark = 0x51564e31;  // "QVN1"
constexpr char kAnswer = '+';
// A message is a handful of file names; more is not one of ours.
constexpr qint64 kLongestMessage = 1 << 20;

QDataStream::Version StreamVersion() { return QDataStream::Qt_6_0; }

}  // namespace

namespace platform {

SingleInstance::SingleInstance(const QString& settingsFolder) : folder_(settingsFolder) {}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
}

QString SingleInstance::ServerName(const QString& settingsFolder) {
  // The same folder reached through a link is the same settings.
  QFileInfo info(settingsFolder);
  QString path = info.canonicalFilePath();
  if (path.isEmpty()) path = QDir::cleanPath(info.absoluteFilePath());
  // Another user's copy on the same path is not ours to meet.
  const QByteArray key = QByteArray::number(static_cast<qulonglong>(geteuid())) + '\n' + path.toUtf8();
  const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(24);
  return QStringLiteral("Quorvane-settings-") + QString::fromLatin1(hash);
}

SingleInstance::Claim SingleInstance::Start(const QStringList& files, Waits waits) {
  QStringList absolute;
  for (const QString& file : files) absolute.append(QFileInfo(file).absoluteFilePath());

  if (!QDir().mkpath(folder_)) {
    reason_ = QStringLiteral("The settings folder \"%1\" cannot be made.").arg(folder_);
    return Claim::Unguarded;
  }
  lock_ = std::make_unique<QLockFile>(QDir(folder_).filePath(LockFileName()));
  // No age makes a lock stale: only an owner that has gone does (a show may
  // run for hours).
  lock_->setStaleLockTime(0);

  QDeadlineTimer reach(waits.reachMs);
  for (;;) {
    // Tried again while the first copy is out of reach: it may be ending.
    if (lock_->tryLock(0)) {
      ownerPid_ = QCoreApplication::applicationPid();
      Listen();
      return Claim::First;
    }
    if (lock_->error() != QLockFile::LockFailedError) {
      reason_ = lock_->error() == QLockFile::PermissionError
                    ? QStringLiteral("The settings folder \"%1\" cannot be written.").arg(folder_)
                    : QStringLiteral("The lock file in the settings folder \"%1\" cannot be made.").arg(folder_);
      lock_.reset();
      return Claim::Unguarded;
    }
    qint64 pid = 0;
    QString host, application;
    if (lock_->getLockInfo(&pid, &host, &application)) ownerPid_ = pid;

    QLocalSocket socket;
    socket.connectToServer(ServerName(folder_));
    if (socket.waitForConnected(200)) {
      // The copy is there: it answers, or it hangs and this start ends
      // without waiting for it any longer.
      return HandOver(socket, absolute, waits.answerMs) ? Claim::HandedOver : Claim::NoAnswer;
    }
    if (reach.hasExpired()) return Claim::NoAnswer;
    QThread::msleep(100);
  }
}

bool SingleInstance::HandOver(QLocalSocket& socket, const QStringList& files, int answerMs) {
  QByteArray message;
  {
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(StreamVersion());
    out << kMessageMark << files;
  }
  socket.write(message);
  QDeadlineTimer answer(answerMs);
  if (!socket.waitForBytesWritten(static_cast<int>(answer.remainingTime()))) return false;
  while (!answer.hasExpired()) {
    if (socket.bytesAvailable() > 0) {
      char reply = 0;
      return socket.getChar(&reply) && reply == kAnswer;
    }
    if (!socket.waitForReadyRead(static_cast<int>(answer.remainingTime()))) break;
  }
  return socket.bytesAvailable() > 0 && socket.read(1) == QByteArray(1, kAnswer);
}

void SingleInstance::StopAnswering() {
  if (server_) server_->close();
}

bool SingleInstance::Listen() {
  const QString name = ServerName(folder_);
  // The lock is ours, so a socket of that name is left by a copy that was
  // killed: nobody listens on it any more.
  QLocalServer::removeServer(name);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name)) return false;
  connect(server_, &QLocalServer::newConnection, this, [this] { Accept(); });
  return true;
}

void SingleInstance::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->bytesAvailable() > 0) Read(socket);
  }
}

void SingleInstance::Read(QLocalSocket* socket) {
  QDataStream in(socket);
  in.setVersion(StreamVersion());
  in.startTransaction();
  quint32 mark = 0;
  QStringList files;
  in >> mark >> files;
  if (!in.commitTransaction()) {
    // Not all of it yet, unless it is not a message of ours at all.
    if (in.status() == QDataStream::ReadCorruptData || socket->bytesAvailable() > kLongestMessage) socket->abort();
    return;
  }
  if (mark != kMessageMark) {
    socket->abort();
    return;
  }
  socket->write(QByteArray(1, kAnswer));
  socket->flush();
  socket->disconnectFromServer();
  // From the event loop: what the window layer does with it may ask the
  // user, and the socket's work is done by then.
  QMetaObject::invokeMethod(
      this, [this, files] {
        if (Asked) Asked(files);
      },
      Qt::QueuedConnection);
}

}  // namespace platform
