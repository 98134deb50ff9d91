/*
 * Decides whether a downloaded zip may be unpacked, and puts the unpacked item in place of the
 * running program. CheckArchive verifies the signature over the raw bytes before ReadZipEntries
 * parses any of them, then has IsSafeEntry judge the entries. For the installation,
 * RunningProgramFacts collects what the disk and environment say, DecideInstall turns those facts
 * into a plan without touching the disk, and Install carries the plan out through ReplaceFile. The
 * functions share no state, and those that return a message use an empty string for success.
 */
#include "online/UpdateInstaller.h"

#include <openssl/evp.h>
#include <stdio.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtEndian>

#include "app/PrefsStore.h"
#include "online/ServerAddress.h"

namespace update {

// The ".." test looks anywhere in the text, so "notes..zip" is refused too. With both separators
// barred, the name stays a single path component when it is joined to a folder.
bool IsSafeServerName(const QString& name) {
  // "." is the private folder itself; ":x" is a Qt resource path to every
  // file routine that would open it.
  return !name.isEmpty() && name != QLatin1String(".") && !name.contains('/') && !name.contains('\\') &&
         !name.contains("..") && !name.startsWith('-') && !name.startsWith(':') && !name.contains(QChar(0));
}

// Without a "/", lastIndexOf gives -1 and mid(0) returns everything. A query stays part of the
// name: ".../a.zip?x=1" gives "a.zip?x=1".
QString FileNameOfAddress(const QString& address) { return address.mid(address.lastIndexOf('/') + 1); }

// StrictMode makes a malformed address invalid; the tolerant mode would repair it first and judge
// the repaired text.
bool IsSecureAddress(const QString& address) { return online::IsHttpsUrl(QUrl(address, QUrl::StrictMode)); }

QString SignatureAddress(const QString& archiveAddress) { return archiveAddress + ".sig"; }

QString BuiltInPublicKey() { return QStringLiteral("DVzIzkaYIf774utVEDEPNKkw2p0Tga218JR6X+/wLYc="); }

QString TrustedPublicKey() { return PrefsStore::GetPrefString("UpdatePublicKey", BuiltInPublicKey()); }

bool VerifySignature(const QByteArray& data, const QByteArray& signature, const QString& publicKeyBase64) {
  // With AbortOnBase64DecodingErrors one stray character empties the result, which the size test
  // below then refuses; by default such characters would be skipped. Blanks and line ends around
  // the key are allowed.
  const QByteArray key =
      QByteArray::fromBase64(publicKeyBase64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // OpenSSL gets bare pointers with the fixed lengths 32 and 64, so the sizes must be proved first
  // or it would read past the arrays.
  if (key.size() != 32 || signature.size() != 64) return false;
  EVP_PKEY* pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                               reinterpret_cast<const unsigned char*>(key.constData()), 32);
  if (!pkey) return false;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // Ed25519 does its own hashing, so the digest argument must stay null and the data goes in with
  // one call. Compare with 1: failures can be negative, which would count as true in a plain test.
  bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pkey) == 1 &&
            EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.constData()), 64,
                             reinterpret_cast<const unsigned char*>(data.constData()),
                             static_cast<size_t>(data.size())) == 1;
  // Both free functions accept null, so a failed EVP_MD_CTX_new needs no path of its own.
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(pkey);
  return ok;
}

namespace {
// No bounds check here or in U32: the caller must have shown that the bytes from `at` on lie
// inside the array.
quint16 U16(const QByteArray& b, qsizetype at) {
  return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData() + at));
}
quint32 U32(const QByteArray& b, qsizetype at) {
  return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData() + at));
}
}  // namespace

std::optional<std::vector<ZipEntry>> ReadZipEntries(const QByteArray& archive) {
  // The end record lies in the last 22 + 65535 bytes (its comment may be that long).
  constexpr qsizetype endSize = 22;
  if (archive.size() < endSize) return std::nullopt;
  qsizetype end = -1;
  // Searches backwards, so the match nearest the end of the file wins. For 100000 bytes `at` runs
  // from 99978 down to 34443; for 100 bytes from 78 down to 0.
  for (qsizetype at = archive.size() - endSize; at >= 0 && at >= archive.size() - endSize - 65535; --at) {
    if (U32(archive, at) == 0x06054b50u) {
      end = at;
      break;
    }
  }
  if (end < 0) return std::nullopt;
  const quint16 count = U16(archive, end + 10);
  const quint32 size = U32(archive, end + 12);
  const quint32 offset = U32(archive, end + 16);
  // Zip64 archives mark these fields as full; an update never needs them.
  if (count == 0xFFFF || size == 0xFFFFFFFFu || offset == 0xFFFFFFFFu) return std::nullopt;
  // The directory must end at or before the end record: offset 500 and size 100 pass with the
  // record at 600, size 101 does not. This bound also keeps the reads in the loop inside the
  // archive.
  if (qsizetype(offset) + qsizetype(size) > end) return std::nullopt;
  std::vector<ZipEntry> entries;
  qsizetype at = offset;
  for (int i = 0; i < count; ++i) {
    // The bound is tested before the signature is read. A count higher than the entries present
    // ends here as well, instead of giving a shortened list.
    if (at + 46 > qsizetype(offset) + size || U32(archive, at) != 0x02014b50u) return std::nullopt;
    const quint16 nameLength = U16(archive, at + 28);
    const quint16 extraLength = U16(archive, at + 30);
    const quint16 commentLength = U16(archive, at + 32);
    const quint32 external = U32(archive, at + 38);
    // mid() would silently cut a name that runs past the end, so the length is checked first.
    if (at + 46 + nameLength > qsizetype(offset) + size) return std::nullopt;
    ZipEntry entry;
    entry.name = QString::fromUtf8(archive.mid(at + 46, nameLength));
    // Entries of Unix-like hosts keep the file mode in the high half of the
    // attributes, and the unpacker makes links of them for several host kinds
    // besides Unix (Amiga, VMS, Atari, BeOS, ...): a link mode is a link
    // whichever host the entry names.
    entry.symlink = ((external >> 16) & 0170000u) == 0120000u;
    entries.push_back(entry);
    // Records vary in length: a name of 8 bytes with 28 extra bytes and no comment moves `at` on
    // by 82.
    at += 46 + nameLength + extraLength + commentLength;
  }
  return entries;
}

// Unlike a server name, an entry may hold "/" for subfolders: "Quorvane/lib/x" passes, while
// "/lib/x" and the drive form "C:x" are refused.
bool IsSafeEntry(const ZipEntry& entry) {
  const QString& n = entry.name;
  return !entry.symlink && !n.isEmpty() && !n.startsWith('/') && !n.startsWith('-') && !n.contains("..") &&
         !n.contains('\\') && !n.contains(QChar(0)) && !(n.size() > 1 && n.at(1) == ':');
}

QString CheckArchive(const QByteArray& archive, const QByteArray& signature, const QString& publicKeyBase64) {
  if (!VerifySignature(archive, signature, publicKeyBase64))
    return QStringLiteral("The downloaded update is not signed by the maker of Quorvane, so it was deleted.");
  const std::optional<std::vector<ZipEntry>> entries = ReadZipEntries(archive);
  // An archive without entries gets the same message as an unreadable one. A single refused entry
  // below turns down the whole archive.
  if (!entries || entries->empty()) return QStringLiteral("Could not unzip the downloaded file.");
  for (const ZipEntry& entry : *entries) {
    if (!IsSafeEntry(entry))
      return QStringLiteral("The downloaded update holds the item \"%1\", which could reach outside its "
                            "folder, so it was deleted.")
          .arg(entry.name);
  }
  return QString();
}

bool FolderHoldsOnlyPlainItems(const QString& folder) {
  // QDir::System is needed to list links whose target is missing. Without FollowSymlinks a link is
  // reported but not entered, so the walk stays below `folder`.
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    if (it.fileInfo().isSymLink()) return false;
  }
  return true;
}

namespace {
bool Writable(const QString& path) { return !path.isEmpty() && QFileInfo(path).isWritable(); }
}  // namespace

// A running AppImage never falls back to ReplaceFolder: if its package is a folder, the answer is
// ShowPackage even when the program folder is writable.
InstallPlan DecideInstall(const InstallFacts& f) {
  if (!f.appImagePath.isEmpty())
    return f.packageIsFile && f.appImageWritable ? InstallPlan::ReplaceAppImage : InstallPlan::ShowPackage;
  return f.packageHoldsProgram && f.programWritable ? InstallPlan::ReplaceFolder : InstallPlan::ShowPackage;
}

InstallFacts RunningProgramFacts(const QString& packagePath, const QString& executableFileName) {
  InstallFacts f;
  // The AppImage runtime sets this variable to the path of the image file; it is empty otherwise.
  f.appImagePath = qEnvironmentVariable("APPIMAGE");
  f.programFolder = QCoreApplication::applicationDirPath();
  f.packagePath = packagePath;
  const QFileInfo package(packagePath);
  f.packageIsFile = package.isFile();
  // The name is checked before it is joined to the path, so the lookup can't leave the package
  // folder.
  f.packageHoldsProgram = package.isDir() && IsSafeServerName(executableFileName) &&
                          QFileInfo(QDir(packagePath).filePath(executableFileName)).isFile();
  // Renaming over a file changes its folder, so the folder must be writable as well as the file.
  f.appImageWritable = Writable(f.appImagePath) && Writable(QFileInfo(f.appImagePath).absolutePath());
  f.programWritable = Writable(QCoreApplication::applicationFilePath()) && Writable(f.programFolder);
  return f;
}

namespace {
// Writes `source` beside `target` and renames it over the target; a running
// program file can be replaced this way, its old inode lives on until it ends.
bool ReplaceFile(const QString& source, const QString& target) {
  const QString fresh = target + ".update-new";
  // QFile::copy refuses an existing target, so a leftover of an interrupted attempt would block
  // every later one.
  QFile::remove(fresh);
  if (!QFile::copy(source, fresh)) return false;
  // Owner write is added because a read-only program file would fail the Writable test at the next
  // update.
  QFile::setPermissions(fresh, QFileInfo(source).permissions() | QFileDevice::WriteOwner);
  // QFile::rename would refuse an existing target; rename() replaces it in one step. That needs
  // both names on one file system, hence the copy beside the target.
  if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) != 0) {
    QFile::remove(fresh);
    return false;
  }
  return true;
}
}  // namespace

QString Install(InstallPlan plan, const InstallFacts& f) {
  const QString failed = QStringLiteral("The update could not be installed: %1 could not be written.");
  if (plan == InstallPlan::ReplaceAppImage) {
    if (!ReplaceFile(f.packagePath, f.appImagePath)) return failed.arg(f.appImagePath);
    // The file must stay startable even if the package came without its execute permission.
    QFile::setPermissions(f.appImagePath, QFileInfo(f.appImagePath).permissions() | QFileDevice::ExeOwner);
    return QString();
  }
  if (plan == InstallPlan::ReplaceFolder) {
    const QDir package(f.packagePath);
    const QDir program(f.programFolder);
    // Lists files only; mkpath below makes their folders. The package's "lib/a.so" goes to
    // "lib/a.so" in the program folder, and program files the package lacks stay untouched.
    QDirIterator it(f.packagePath, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString source = it.next();
      const QString relative = package.relativeFilePath(source);
      const QString target = program.filePath(relative);
      if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !ReplaceFile(source, target))
        return failed.arg(target);
    }
    return QString();
  }
  // ShowPackage writes nothing and counts as success; showing the folder is left to the caller.
  return QString();
}

}  // namespace update
