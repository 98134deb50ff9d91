#pragma once
// The update server's version description: one XML file whose root holds an
// element per product, each with the newest release's numbers and the
// addresses and names an update needs.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace online {

// What one product element gives. Values the element lacks stay at 0 / empty.
struct VersionEntry {
  qint32 major = 0;
  qint32 minor = 0;
  qint32 bug = 0;
  qint32 build = 0;  // read, never compared
  QString changes;
  // The older description's elements, still read so an older file works.
  QString osxDownload;
  QString macInstallerFileName;
  QString macExecutableFileName;
  QString macDiskImageName;
  // The Linux update: the signed archive, the item it unpacks to, and the
  // program file inside that item.
  QString linuxDownload;
  QString linuxInstallerFileName;
  QString linuxExecutableFileName;
};

// One entry per element named after the product (any letter case), in
// document order. Each entry starts from the previous one's values, so a
// second element only overrides what it names. Nothing when the text is not
// well-formed XML.
std::optional<std::vector<VersionEntry>> ParseVersionDescription(const QByteArray& xml, const QString& productId);

// The comparison key of a version: major * 10000 + minor * 100 + the bug-fix
// level for a final release (stage 3), or - 1 for a pre-release build, so a
// pre-release ranks just below its final release. Computed wide: large
// numbers from the server cannot overflow.
qint64 GetVersionNumberForComparison(qint32 major, qint32 minor, qint32 fix, qint32 stage);

// The stage code of a final release.
inline constexpr qint32 FinalStage = 3;

// "2.4.1": the entry's three numbers.
QString VersionText(const VersionEntry& entry);

// The product's name as shown: the product id with each "_" a blank.
QString DisplayName(const QString& productId);

}  // namespace online
