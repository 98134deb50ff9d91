#pragma once
// One update from download to a verified, unpacked package: the archive and
// its detached signature are fetched over HTTPS into a private folder, the
// archive is checked (signature, then entries) and only then unpacked. All of
// it runs through the event loop, so the show never waits on it.
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QFile;
class QNetworkReply;
class QProcess;

namespace update {

class UpdateSession : public QObject {
  Q_OBJECT
 public:
  // `packageName` is the item the archive unpacks to (a folder or an
  // AppImage); `publicKey` the trusted key, base64.
  UpdateSession(const QString& packageName, const QString& publicKey, QObject* parent = nullptr);
  ~UpdateSession() override;

  // Fetches `archiveAddress` and the signature beside it. A refused address
  // or name ends the session at once with Failed.
  void Start(const QString& archiveAddress);
  // Stops a download or an unpacking under way; nothing more is reported.
  void Cancel();

  // Checks and unpacks an archive and signature already in Folder().
  void CheckAndUnpack(const QString& archivePath, const QString& signaturePath);

  // The private folder (owner-only) everything is written into; it is
  // removed with the session unless KeepFolder was called.
  QString Folder() const;
  void KeepFolder();
  // The unpacked package item, once Ready has been sent.
  QString PackagePath() const;

 signals:
  void Progress(qint64 received, qint64 total);
  // The download ended with a status other than 200.
  void NotFound();
  // A network error; `code` is the reply's error code.
  void NetworkError(int code, const QString& text);
  // Refused or failed after the download; `message` is for the user.
  void Failed(const QString& message);
  // The package is verified and unpacked at PackagePath().
  void Ready();

 private:
  void ArchiveFinished();
  void SignatureFinished();
  void UnzipFinished(int exitCode);
  void Fail(const QString& message);
  void DeleteDownload();

  QString packageName_;
  QString publicKey_;
  QString archiveAddress_;
  QString archivePath_;
  QString signaturePath_;
  QTemporaryDir folder_;
  QNetworkAccessManager network_;
  QPointer<QNetworkReply> reply_;
  std::unique_ptr<QFile> file_;
  QProcess* unzip_ = nullptr;
  bool cancelled_ = false;
};

// Sets up `process` to unpack the archive into the folder `target` without
// ever waiting for an answer on its input; started by the caller.
void PrepareUnzip(QProcess& process, const QString& archivePath, const QString& target);

// Longest signature file accepted; an Ed25519 signature is 64 bytes.
inline constexpr qint64 MaxSignatureBytes = 4096;

}  // namespace update
