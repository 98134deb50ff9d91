/*
 * Takes one update through a chain of event-loop steps: Start fetches the archive, ArchiveFinished
 * the signature, SignatureFinished stores it, CheckAndUnpack verifies both and starts unzip, and
 * UnzipFinished judges the result. CheckAndUnpack can also be entered directly with files already
 * on disk. reply_ and unzip_ hold the operation under way and are null when there is none.
 * cancelled_ silences handlers that still run after Cancel and is never reset, so a cancelled
 * session can't be used again.
 */
#include "online/UpdateSession.h"

#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QProcess>
#include <QUrl>

#include "online/UpdateInstaller.h"

namespace update {

namespace {
const char* kUnzipFailed = "Could not unzip the downloaded file.";
}

void PrepareUnzip(QProcess& process, const QString& archivePath, const QString& target) {
  process.setProgram(QStringLiteral("unzip"));
  // An argument list, no shell; "--" is not understood by unzip, but every
  // path here is absolute, so none can pass for an option. It never waits
  // for an answer: "-n" answers its replace question and "-P" with no
  // password its password question (asked on the terminal, not the input,
  // so closing the input would not do); its other questions (an entry
  // stored in another system's format) read the answer from its input,
  // which is closed, so it goes on and the entry is not taken.
  process.setArguments({QStringLiteral("-q"), QStringLiteral("-n"), QStringLiteral("-P"), QString(), archivePath,
                        QStringLiteral("-d"), target});
  process.setStandardInputFile(QProcess::nullDevice());
  process.setProcessChannelMode(QProcess::MergedChannels);
}

UpdateSession::UpdateSession(const QString& packageName, const QString& publicKey, QObject* parent)
    : QObject(parent), packageName_(packageName), publicKey_(publicKey) {
  // QTemporaryDir makes the folder readable by its owner only.
  folder_.setAutoRemove(true);
}

// Cancels while the members still exist, so that no handler runs on a half-destroyed session.
UpdateSession::~UpdateSession() { Cancel(); }

QString UpdateSession::Folder() const { return folder_.path(); }
void UpdateSession::KeepFolder() { folder_.setAutoRemove(false); }
QString UpdateSession::PackagePath() const { return QDir(Folder()).filePath("package/" + packageName_); }

// Refusals are sent from inside this call, so the signals must be connected before it. All checks
// come before the file is created and the request is sent.
void UpdateSession::Start(const QString& archiveAddress) {
  archiveAddress_ = archiveAddress;
  const QString name = FileNameOfAddress(archiveAddress);
  if (!folder_.isValid()) return Fail(QStringLiteral("Could not make a folder for the download."));
  if (!IsSecureAddress(archiveAddress))
    return Fail(QStringLiteral("The update's address does not begin with https://, so it was not downloaded."));
  if (!IsSafeServerName(name) || !IsSafeServerName(packageName_))
    return Fail(QStringLiteral("The update server gave a file name that is not allowed, so nothing was downloaded."));
  // The ending also keeps the archive from taking the name "package", which the unpacking folder
  // uses.
  if (!name.endsWith(".zip", Qt::CaseInsensitive)) return Fail(QString::fromLatin1(kUnzipFailed));
  archivePath_ = QDir(Folder()).filePath(name);
  signaturePath_ = archivePath_ + ".sig";
  file_ = std::make_unique<QFile>(archivePath_);
  if (!file_->open(QIODevice::WriteOnly)) return Fail(QStringLiteral("Could not write the download."));

  QNetworkRequest request{QUrl(archiveAddress)};
  reply_ = network_.get(request);
  // Writes the bytes as they arrive; ArchiveFinished takes whatever is left.
  connect(reply_, &QNetworkReply::readyRead, this, [this] { file_->write(reply_->readAll()); });
  connect(reply_, &QNetworkReply::downloadProgress, this, &UpdateSession::Progress);
  connect(reply_, &QNetworkReply::finished, this, &UpdateSession::ArchiveFinished);
}

void UpdateSession::ArchiveFinished() {
  QNetworkReply* reply = reply_;
  // The reply is still emitting its signal, so it can't be deleted directly. reply_ is cleared so
  // that a later Cancel doesn't abort a finished request.
  reply->deleteLater();
  reply_ = nullptr;
  if (cancelled_) return;
  file_->write(reply->readAll());
  // Closing flushes the buffered bytes before CheckAndUnpack reads the file again by its path.
  file_->close();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Status 0 means that no HTTP answer came: a 404 is reported as NotFound, an unknown host as
  // NetworkError below.
  if (status != 0 && status != 200) {
    DeleteDownload();
    emit NotFound();
    return;
  }
  // Also a transfer cut off after a good status: a part of an archive is no archive.
  if (reply->error() != QNetworkReply::NoError || status == 0) {
    DeleteDownload();
    emit NetworkError(int(reply->error()), reply->errorString());
    return;
  }
  QNetworkRequest request{QUrl(SignatureAddress(archiveAddress_))};
  reply_ = network_.get(request);
  connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
    // Stops an oversized answer early. The abort ends in SignatureFinished with an error set, so
    // the session fails there. The test of reply_ covers progress reported after it was cleared.
    if (received > MaxSignatureBytes && reply_) reply_->abort();
  });
  connect(reply_, &QNetworkReply::finished, this, &UpdateSession::SignatureFinished);
}

void UpdateSession::SignatureFinished() {
  QNetworkReply* reply = reply_;
  reply->deleteLater();
  reply_ = nullptr;
  if (cancelled_) return;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Reads one byte more than allowed, so that too long can be told from just fitting: 4096 bytes
  // pass this limit, 4097 do not.
  const QByteArray signature = reply->read(MaxSignatureBytes + 1);
  if (reply->error() != QNetworkReply::NoError || status != 200 || signature.size() > MaxSignatureBytes)
    return Fail(QStringLiteral("The update's signature could not be downloaded, so the update was deleted."));
  QFile out(signaturePath_);
  if (!out.open(QIODevice::WriteOnly) || out.write(signature) != signature.size())
    return Fail(QStringLiteral("Could not write the download."));
  // Must be closed before the next call, which opens the same file for reading.
  out.close();
  CheckAndUnpack(archivePath_, signaturePath_);
}

void UpdateSession::CheckAndUnpack(const QString& archivePath, const QString& signaturePath) {
  // Kept so that Fail deletes these files too when the caller came here without Start.
  archivePath_ = archivePath;
  signaturePath_ = signaturePath;
  QFile archive(archivePath);
  QFile signature(signaturePath);
  if (!archive.open(QIODevice::ReadOnly) || !signature.open(QIODevice::ReadOnly))
    return Fail(QString::fromLatin1(kUnzipFailed));
  const QString refusal = CheckArchive(archive.readAll(), signature.read(MaxSignatureBytes), publicKey_);
  if (!refusal.isEmpty()) return Fail(refusal);
  // Start's check of the name doesn't cover a direct call, and PackagePath joins this name to a
  // path.
  if (!IsSafeServerName(packageName_))
    return Fail(QStringLiteral("The update server gave a file name that is not allowed, so nothing was installed."));

  const QString target = QDir(Folder()).filePath("package");
  if (!QDir().mkpath(target)) return Fail(QString::fromLatin1(kUnzipFailed));
  unzip_ = new QProcess(this);
  PrepareUnzip(*unzip_, archivePath, target);
  // The exit code means nothing after a crash, so -1 stands in and counts as failure.
  connect(unzip_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
    UnzipFinished(status == QProcess::NormalExit ? exitCode : -1);
  });
  connect(unzip_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    // Only FailedToStart is handled, because no finished signal follows it; a crash is reported
    // through finished as well.
    if (error == QProcess::FailedToStart) UnzipFinished(-1);
  });
  unzip_->start();
}

void UpdateSession::UnzipFinished(int exitCode) {
  // A null unzip_ means the result was already handled, so a second report does nothing.
  if (!unzip_ || cancelled_) return;
  unzip_->deleteLater();
  unzip_ = nullptr;
  const QString target = QDir(Folder()).filePath("package");
  if (exitCode != 0 || !FolderHoldsOnlyPlainItems(target)) {
    // An unzip that failed midway may leave some files behind, so the whole folder goes, not just
    // the offending item.
    QDir(target).removeRecursively();
    return Fail(QString::fromLatin1(kUnzipFailed));
  }
  // A signed archive with sound entries can still hold an item of another name; that is noticed
  // only here.
  if (!QFileInfo::exists(PackagePath()))
    return Fail(QStringLiteral("The update does not hold \"%1\".").arg(packageName_));
  emit Ready();
}

void UpdateSession::Cancel() {
  // Must be set before abort(), which makes the reply emit finished: the handler then sees the
  // flag and reports nothing.
  cancelled_ = true;
  if (reply_) {
    reply_->abort();
    reply_ = nullptr;
  }
  if (unzip_) {
    // Disconnected before the kill, or the ending process would call UnzipFinished.
    unzip_->disconnect(this);
    unzip_->kill();
    // Gives the process up to a second to end, so that it isn't still writing while the destructor
    // goes on to remove the folder.
    unzip_->waitForFinished(1000);
    unzip_->deleteLater();
    unzip_ = nullptr;
  }
}

// The files are deleted before the signal, so messages saying that the update was deleted hold
// when they are shown.
void UpdateSession::Fail(const QString& message) {
  DeleteDownload();
  emit Failed(message);
}

void UpdateSession::DeleteDownload() {
  if (file_) file_->close();
  // The paths are empty when Start refused before setting them. Removing a file that was never
  // written merely returns false.
  if (!archivePath_.isEmpty()) QFile::remove(archivePath_);
  if (!signaturePath_.isEmpty()) QFile::remove(signaturePath_);
}

}  // namespace update
