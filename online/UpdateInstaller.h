#pragma once
// The checks an update passes before anything of it is unpacked or
// installed: the names the update server gives, the archive's signature
// against the key built into the program, the archive's entries, and the
// choice between replacing the program's own files and showing the package.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace update {

// A name the server hands over (archive, package, program file) names one
// item inside our private folder: no "/", no "..", no leading "-" (it could
// pass for an option), no leading ":" (a Qt resource path), not "." (the
// folder itself), not empty.
bool IsSafeServerName(const QString& name);

// The part of a download address after its last "/" (the whole address when
// it has none; empty when it ends with "/").
QString FileNameOfAddress(const QString& address);

// Only HTTPS addresses are fetched: an update over plain HTTP could be
// swapped on the way.
bool IsSecureAddress(const QString& address);

// The signature lies beside the archive on the server.
QString SignatureAddress(const QString& archiveAddress);

// The Ed25519 public key the program trusts, as base64 of its 32 bytes: the
// preference "UpdatePublicKey", by default the key built into the program.
QString TrustedPublicKey();
QString BuiltInPublicKey();

// True only when `signature` (64 bytes) is a valid Ed25519 signature of
// `data` by the key `publicKeyBase64`.
bool VerifySignature(const QByteArray& data, const QByteArray& signature, const QString& publicKeyBase64);

// One entry of a zip archive's central directory.
struct ZipEntry {
  QString name;
  bool symlink = false;  // its attributes give a link's file mode, whatever host made it
};

// The entries of a zip archive, read from its central directory; nothing when
// the bytes are not a zip archive we can read whole.
std::optional<std::vector<ZipEntry>> ReadZipEntries(const QByteArray& archive);

// An entry may only land inside the folder it is unpacked into: not
// absolute, no ".." anywhere, no leading "-", no backslash, not a link.
bool IsSafeEntry(const ZipEntry& entry);

// Everything decided before unpacking: the signature first, then every
// entry. Empty when the archive may be unpacked, else the message for the user.
QString CheckArchive(const QByteArray& archive, const QByteArray& signature, const QString& publicKeyBase64);

// After unpacking, nothing below `folder` may be a link (a second guard in
// case the unpacker read the archive otherwise than we did).
bool FolderHoldsOnlyPlainItems(const QString& folder);

// How a verified package gets installed.
enum class InstallPlan {
  ReplaceAppImage,  // the running AppImage file is swapped for the new one
  ReplaceFolder,    // the unpacked build's files are overwritten by the package's
  ShowPackage,      // the user installs it by hand from the package folder
};

struct InstallFacts {
  QString appImagePath;          // the running AppImage ("" when not one)
  QString programFolder;         // the folder of the running program file
  QString packagePath;           // the unpacked package item (file or folder)
  bool appImageWritable = false; // the AppImage and its folder may be written
  bool programWritable = false;  // the program file and its folder may be written
  bool packageIsFile = false;
  bool packageHoldsProgram = false;  // a package folder with the program file at its top
};

// Replaces the program's files only where the user may write them and the
// package is of the same kind as the running program; else shows the package.
InstallPlan DecideInstall(const InstallFacts& facts);

// The facts of the running program for a package at `packagePath`, whose
// program file (inside a package folder) is `executableFileName`.
InstallFacts RunningProgramFacts(const QString& packagePath, const QString& executableFileName);

// Carries out a Replace plan; empty on success, else the message for the user.
// Each file is written beside its target and renamed over it, so a failure
// leaves every file whole (old or new).
QString Install(InstallPlan plan, const InstallFacts& facts);

}  // namespace update
