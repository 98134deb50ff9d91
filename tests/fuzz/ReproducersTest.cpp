// Every input that once broke a reader keeps that reader's promises: each
// file of fixtures/reproducers/<reader>/ goes through the fuzz checks named
// for its folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>

#include "fuzz/FuzzChecks.h"
#include "tests/support/TestSupport.h"

namespace {

// The checks each folder's inputs go through.
const std::map<QString, QStringList>& ChecksOfFolder() {
  // Built on the first call and shared by both replay tests. The key is a folder name and the
  // value lists check names, run in that order. The two need not match: inputs in lighttrack go
  // through the smf check, and those in media go through mediafacts first, then media.
  static const std::map<QString, QStringList> folders = {
      {QStringLiteral("smf"), {QStringLiteral("smf"), QStringLiteral("miditracks")}},
      {QStringLiteral("playlist"), {QStringLiteral("playlist")}},
      {QStringLiteral("prefs"), {QStringLiteral("prefs"), QStringLiteral("prefspages")}},
      {QStringLiteral("media"), {QStringLiteral("mediafacts"), QStringLiteral("media")}},
      {QStringLiteral("text"), {QStringLiteral("text")}},
      {QStringLiteral("savedref"), {QStringLiteral("savedref")}},
      {QStringLiteral("midilyrics"), {QStringLiteral("midilyrics")}},
      {QStringLiteral("midirow"), {QStringLiteral("midirow")}},
      {QStringLiteral("lightshow"), {QStringLiteral("lightshow")}},
      {QStringLiteral("scene"), {QStringLiteral("scene")}},
      {QStringLiteral("lighttrack"), {QStringLiteral("smf")}},
      {QStringLiteral("lrc"), {QStringLiteral("lrc")}},
      {QStringLiteral("buttongrid"), {QStringLiteral("buttongrid")}},
      {QStringLiteral("versiondesc"), {QStringLiteral("versiondesc")}},
      {QStringLiteral("updatezip"), {QStringLiteral("updatezip")}},
      {QStringLiteral("hotkeysequence"), {QStringLiteral("hotkeysequence")}},
      {QStringLiteral("midisequence"), {QStringLiteral("midisequence")}},
      {QStringLiteral("songdb"), {QStringLiteral("songdb")}},
      {QStringLiteral("rtf"), {QStringLiteral("rtf"), QStringLiteral("rtfpaste")}},
  };
  return folders;
}

QString Reproducers() { return testsupport::TestFixture(QStringLiteral("reproducers")); }

// Sorting by name keeps the replay order the same from run to run.
QStringList Folders() { return QDir(Reproducers()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }

TEST(Reproducers, EveryFolderNamesKnownChecks) {
  // With no folders the loop below would run zero times and the test would pass having checked
  // nothing.
  ASSERT_FALSE(Folders().isEmpty()) << "no reproducers under " << Reproducers().toStdString();
  for (const QString& folder : Folders()) {
    SCOPED_TRACE(folder.toStdString());
    const auto it = ChecksOfFolder().find(folder);
    // This must stop the test rather than just record a failure, because the next line
    // dereferences the iterator.
    ASSERT_NE(it, ChecksOfFolder().end()) << "a folder of inputs that no check replays";
    for (const QString& name : it->second) EXPECT_NE(fuzzchecks::CheckNamed(name), nullptr) << name.toStdString();
    // A folder without files would replay nothing in the next test and still look covered.
    EXPECT_FALSE(QDir(Reproducers() + QLatin1Char('/') + folder).entryList(QDir::Files).isEmpty());
  }
}

TEST(Reproducers, EachInputKeepsItsReadersPromises) {
  fuzzchecks::PrepareProcess();
  for (const QString& folder : Folders()) {
    const QDir dir(Reproducers() + QLatin1Char('/') + folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
      QFile f(dir.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
      const QByteArray bytes = f.readAll();
      // at() throws for a folder that has no entry in the map, so a new folder needs its entry
      // there before its inputs can be replayed.
      for (const QString& check : ChecksOfFolder().at(folder)) {
        SCOPED_TRACE((folder + QLatin1Char('/') + name + QStringLiteral(" through ") + check).toStdString());
        fuzzchecks::PrepareInput();
        // A check returns an empty string when the promises hold; any other text fails the
        // comparison and is printed with the trace above.
        EXPECT_EQ(fuzzchecks::CheckNamed(check)(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())),
                  QString());
      }
    }
  }
}

// The checks themselves: an empty input and a plain well-formed one keep
// every promise, so a report from them means the reader broke one.
TEST(Reproducers, ChecksAcceptEmptyAndPlainInputs) {
  fuzzchecks::PrepareProcess();
  // The size passed on is 18 bytes, since QByteArray does not count the terminating zero.
  const QByteArray plain = "QRVNVersion4\nline\n";
  for (const fuzzchecks::Target& t : fuzzchecks::Targets()) {
    SCOPED_TRACE(t.name);
    fuzzchecks::PrepareInput();
    // The null pointer comes with length 0, so a check has to look at the size before it touches
    // the data.
    EXPECT_EQ(t.check(nullptr, 0), QString());
    fuzzchecks::PrepareInput();
    EXPECT_EQ(t.check(reinterpret_cast<const uint8_t*>(plain.constData()), size_t(plain.size())), QString());
  }
}

}  // namespace
