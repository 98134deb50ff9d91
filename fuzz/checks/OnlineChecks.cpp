// Promises of the update's readers: the version description's names and the
// archive's entries. A name the safe-name check takes names one item inside
// the private folder; an archive the entry check takes unpacks to plain
// items only.
#include <openssl/evp.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <memory>

#include "fuzz/FuzzChecks.h"
#include "online/UpdateInstaller.h"
#include "online/UpdateSession.h"
#include "online/VersionDescription.h"

namespace fuzzchecks {

namespace {

QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A name the check takes must be one item directly inside the folder, as
// every file routine of Qt reads the joined path.
QString NameStaysInside(const QString& name, const QString& folder) {
  if (!update::IsSafeServerName(name)) return {};
  const QString joined = QDir::cleanPath(QDir(folder).filePath(name));
  if (joined == folder || QFileInfo(joined).absolutePath() != folder) {
    return QStringLiteral("a name the safe-name check takes leaves the folder: ") + name;
  }
  return {};
}

// A signing key of the check's own, trusted by the archive check below.
struct Key {
  std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key{EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free};

  QString PublicBase64() const {
    unsigned char raw[32];
    size_t length = sizeof raw;
    EVP_PKEY_get_raw_public_key(key.get(), raw, &length);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(raw), int(length)).toBase64());
  }
  QByteArray Sign(const QByteArray& data) const {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char signature[64];
    size_t length = sizeof signature;
    EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get());
    EVP_DigestSign(ctx.get(), signature, &length, reinterpret_cast<const unsigned char*>(data.constData()),
                   size_t(data.size()));
    return QByteArray(reinterpret_cast<const char*>(signature), int(length));
  }
};

}  // namespace

QString CheckVersionDescription(const uint8_t* data, size_t size) {
  // The first line is the product, the rest the server's answer.
  const QByteArray bytes = Bytes(data, size);
  const qsizetype lineEnd = bytes.indexOf('\n');
  const QString product = QString::fromUtf8(lineEnd < 0 ? bytes : bytes.left(lineEnd));
  const QByteArray xml = lineEnd < 0 ? QByteArray() : bytes.mid(lineEnd + 1);
  const auto entries = online::ParseVersionDescription(xml, product);
  if (!entries) return {};
  const QString folder = QDir::cleanPath(QDir::home().filePath(QStringLiteral("fuzz-scratch")));
  for (const online::VersionEntry& entry : *entries) {
    online::GetVersionNumberForComparison(entry.major, entry.minor, entry.bug, online::FinalStage);
    online::VersionText(entry);
    for (const QString& name : {update::FileNameOfAddress(entry.linuxDownload), entry.linuxInstallerFileName,
                                entry.linuxExecutableFileName}) {
      if (QString broken = NameStaysInside(name, folder); !broken.isEmpty()) return broken;
    }
  }
  online::DisplayName(product);
  return {};
}

QString CheckUpdateArchive(const uint8_t* data, size_t size) {
  static const Key key;
  const QByteArray archive = Bytes(data, size);
  const auto entries = update::ReadZipEntries(archive);
  const QString refusal = update::CheckArchive(archive, key.Sign(archive), key.PublicBase64());
  if (!entries || entries->empty()) {
    if (refusal.isEmpty()) return QStringLiteral("an archive without readable entries was taken");
    return {};
  }
  if (!refusal.isEmpty()) return {};
  for (const update::ZipEntry& entry : *entries) {
    if (!update::IsSafeEntry(entry)) return QStringLiteral("an archive with an unsafe entry was taken");
  }
  // Taken: unpacked as the update session unpacks it, nothing may be a link
  // and nothing may land outside the package folder.
  QDir scratch(QDir::home().filePath(QStringLiteral("fuzz-scratch/unpack")));
  scratch.removeRecursively();
  if (!QDir().mkpath(scratch.filePath(QStringLiteral("package")))) return QStringLiteral("no scratch folder");
  const QString archivePath = scratch.filePath(QStringLiteral("Update.zip"));
  {
    QFile f(archivePath);
    if (!f.open(QIODevice::WriteOnly) || f.write(archive) != archive.size()) return QStringLiteral("no scratch file");
  }
  QProcess unzip;
  update::PrepareUnzip(unzip, archivePath, scratch.filePath(QStringLiteral("package")));
  unzip.start();
  if (!unzip.waitForFinished(30000)) {
    unzip.kill();
    unzip.waitForFinished();
    scratch.removeRecursively();
    return QStringLiteral("unpacking a taken archive did not end");
  }
  const bool plain = update::FolderHoldsOnlyPlainItems(scratch.path());
  // Sorted by the names' own case: QDir's default order ignores it.
  const QStringList beside =
      scratch.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  scratch.removeRecursively();
  if (!plain) return QStringLiteral("an archive the entry check took unpacked a link");
  if (beside != QStringList({QStringLiteral("Update.zip"), QStringLiteral("package")})) {
    return QStringLiteral("an archive the entry check took unpacked outside its folder");
  }
  return {};
}

}  // namespace fuzzchecks
