// The checks an update passes before it is unpacked or installed: server
// names, the archive's signature, its entries, the unpacking into the private
// folder and the choice of how to install.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "app/PrefsStore.h"
#include "online/UpdateInstaller.h"
#include "online/UpdateSession.h"
#include "online/VersionDescription.h"
#include "tests/online/UpdateFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace update;
using updatetest::Entry;
using updatetest::TestKey;
using updatetest::ZipBytes;

// The less obvious rows fix the limits of the rule. Two dots in a row are refused even without a
// slash ("x..zip"), while a single leading dot passes (".quorvane"). A leading dash is refused
// because a command line would read the name as an option. A colon is refused at the start, where
// Qt takes a path for one of its built-in resources, but accepted further on ("a:b.zip").
TEST(UpdateNames, OnlyPlainNamesFromTheServerAreTaken) {
  const struct {
    QString name;
    bool safe;
  } cases[] = {
      {"Quorvane-4.1.zip", true}, {"Quorvane", true},      {"a.b", true},
      {"", false},                {"../x.zip", false},     {"a/b.zip", false},
      {"..", false},              {"x..zip", false},       {"-rf.zip", false},
      {"--help", false},          {"a\\b.zip", false},     {"/etc/passwd", false},
      {".", false},               {":quorvane", false},    {":", false},
      {":/x.zip", false},         {"a:b.zip", true},       {".quorvane", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafeServerName(c.name), c.safe) << c.name.toStdString();
}

// The cut is purely textual: a query stays part of the name, so "Update.zip?v=2" comes back whole,
// and an address ending in a slash gives an empty name, which IsSafeServerName refuses. Without a
// slash the whole text is the name.
TEST(UpdateNames, FileNameIsThePartAfterTheLastSlash) {
  const struct {
    QString address, name;
  } cases[] = {
      {"https://example.org/files/Update.zip", "Update.zip"},
      {"https://example.org/Update.zip?v=2", "Update.zip?v=2"},
      {"https://example.org/files/", ""},
      {"Update.zip", "Update.zip"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileNameOfAddress(c.address), c.name) << c.address.toStdString();
}

TEST(UpdateNames, OnlyHttpsAddressesAreFetched) {
  const struct {
    QString address;
    bool secure;
  } cases[] = {
      {"https://example.org/Update.zip", true}, {"HTTPS://127.0.0.1:4443/u.zip", true},
      {"http://example.org/Update.zip", false}, {"ftp://example.org/Update.zip", false},
      {"file:///tmp/Update.zip", false},        {"https:///Update.zip", false},
      {"Update.zip", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSecureAddress(c.address), c.secure) << c.address.toStdString();
}

// The rows after the first change one input of the genuine case, so a wrong answer points at that
// input. An Ed25519 signature has 64 bytes; left(63) drops the last one. A missing or unreadable
// key must give false like a wrong signature does.
TEST(UpdateSignature, OnlyTheTrustedKeysSignatureOfTheExactBytesVerifies) {
  const TestKey key, otherKey;
  const QByteArray data = ZipBytes(updatetest::GoodPackage());
  QByteArray tampered = data;
  // Flipping one bit changes the byte whatever it held, and leaves the length as it was, so the
  // signature check has to notice the content itself.
  tampered[10] = char(tampered[10] ^ 1);
  const QByteArray signature = key.Sign(data);
  const struct {
    const char* what;
    QByteArray data, signature;
    QString publicKey;
    bool valid;
  } cases[] = {
      {"genuine", data, signature, key.PublicBase64(), true},
      {"tampered archive", tampered, signature, key.PublicBase64(), false},
      {"signed by another key", data, otherKey.Sign(data), key.PublicBase64(), false},
      {"checked against another key", data, signature, otherKey.PublicBase64(), false},
      {"truncated signature", data, signature.left(63), key.PublicBase64(), false},
      {"empty signature", data, QByteArray(), key.PublicBase64(), false},
      {"no key", data, signature, QString(), false},
      {"key not base64", data, signature, "not a key!", false},
  };
  for (const auto& c : cases) EXPECT_EQ(VerifySignature(c.data, c.signature, c.publicKey), c.valid) << c.what;
}

TEST(UpdateSignature, TheTrustedKeyIsAPreferenceWithTheBuiltInDefault) {
  // This key goes into the preference below; the one compiled into the program comes from
  // BuiltInPublicKey().
  const TestKey builtIn;
  // Read before the preference is written, so that the answer is the default. Once the preference
  // is set, the same call must give the new key.
  EXPECT_EQ(TrustedPublicKey(), BuiltInPublicKey());
  // The built-in key is a real Ed25519 key: a signature by another key fails
  // against it rather than the key failing to load.
  EXPECT_EQ(QByteArray::fromBase64(BuiltInPublicKey().toLatin1()).size(), 32);
  PrefsStore::SetPrefString("UpdatePublicKey", builtIn.PublicBase64());
  EXPECT_EQ(TrustedPublicKey(), builtIn.PublicBase64());
}

// "Quorvane/../../evil.sh" goes one folder down and two up, so it ends beside the target folder
// although it starts inside it. In the link rows the fourth value is the number of the host that
// made the entry. The last row has such a number but is no link, and passes: the host alone is no
// reason to refuse.
TEST(UpdateArchive, EntriesThatCouldLeaveTheFolderAreRefused) {
  const struct {
    std::vector<Entry> entries;
    bool accepted;
  } cases[] = {
      {updatetest::GoodPackage(), true},
      {{{"../evil.sh", "x"}}, false},
      {{{"Quorvane/../../evil.sh", "x"}}, false},
      {{{"/etc/evil", "x"}}, false},
      {{{"-d", "x"}}, false},
      {{{"Quorvane\\..\\evil", "x"}}, false},
      {{{"Quorvane/", {}}, {"Quorvane/link", "/etc", true}}, false},
      // The unpacker makes links for hosts other than Unix as well.
      {{{"Quorvane/", {}}, {"Quorvane/link", "/etc", true, 1}}, false},   // Amiga
      {{{"Quorvane/", {}}, {"Quorvane/link", "/etc", true, 2}}, false},   // VMS
      {{{"Quorvane/", {}}, {"Quorvane/link", "/etc", true, 5}}, false},   // Atari
      {{{"Quorvane/", {}}, {"Quorvane/link", "/etc", true, 16}}, false},  // BeOS
      {{{"Quorvane/", {}}, {"Quorvane/link", "/etc", true, 30}}, false},  // AtheOS
      {{{"Quorvane/", {}}, {"Quorvane/link", "/etc", true, 0}}, false},   // FAT
      {{{"Quorvane/", {}}, {"Quorvane/quorvane", "x", false, 16}}, true},
  };
  // The key that signs the archives is also the one they are checked against, so a refusal here
  // comes from the entries and not from the signature.
  const TestKey key;
  for (const auto& c : cases) {
    const QByteArray archive = ZipBytes(c.entries);
    // CheckArchive answers with the reason for a refusal; an empty text means that the archive is
    // accepted.
    const QString refusal = CheckArchive(archive, key.Sign(archive), key.PublicBase64());
    EXPECT_EQ(refusal.isEmpty(), c.accepted) << c.entries.back().name.toStdString() << ": " << refusal.toStdString();
  }
}

// This archive is wrong twice: a throwaway key signed it, and its entry climbs out of the folder.
// The reason given shows which check spoke first.
TEST(UpdateArchive, TheSignatureIsCheckedBeforeTheEntries) {
  const TestKey key;
  const QByteArray archive = ZipBytes({{"../evil.sh", "x"}});
  EXPECT_TRUE(CheckArchive(archive, TestKey().Sign(archive), key.PublicBase64()).contains("not signed"));
}

TEST(UpdateArchive, ReadsNamesAndLinksFromTheCentralDirectory) {
  const auto entries = ReadZipEntries(ZipBytes({{"a/", {}}, {"a/b.txt", "b"}, {"a/c", "b.txt", true}}));
  ASSERT_TRUE(entries.has_value());
  // An ASSERT, because the lines below index into the list and would read past its end if entries
  // were missing.
  ASSERT_EQ(entries->size(), 3u);
  EXPECT_EQ((*entries)[1].name, "a/b.txt");
  EXPECT_FALSE((*entries)[1].symlink);
  EXPECT_TRUE((*entries)[2].symlink);
  // The last sample is the start of a real archive. A zip's central directory stands at its end,
  // so the first 30 bytes have none. Such input must give no list at all, which callers can tell
  // from an archive with an empty list.
  for (const QByteArray& notZip : {QByteArray(), QByteArray("PK not really a zip file at all, just text"),
                                    ZipBytes({{"a", "b"}}).left(30)})
    EXPECT_FALSE(ReadZipEntries(notZip).has_value());
}

// Runs a session's check and unpacking of an archive written to its folder.
struct Unpacked {
  bool ready = false;
  // The text sent with Failed, empty if that signal did not come.
  QString failure;
  // The contents of the unpacked program file, not a path; filled in only after Ready.
  QString package;
  bool archiveLeft = false;
  // True if the unpacking folder exists, or if a file appeared where "../escaped.txt" would land.
  bool unpackedAnything = false;
};

// Puts the archive and its signature where the session expects a download, starts the check, waits
// for one of the two signals and then records what is on disk. The results are copied out while
// the session still exists, so the tests compare plain values and need not keep it.
Unpacked Unpack(const QByteArray& archive, const QByteArray& signature, const QString& publicKey) {
  UpdateSession session("Quorvane", publicKey);
  const QString archivePath = QDir(session.Folder()).filePath("Update.zip");
  QFile a(archivePath), s(archivePath + ".sig");
  // EXPECT instead of ASSERT in this function: gtest's ASSERT macros return without a value and so
  // do not compile in a function that returns one.
  EXPECT_TRUE(a.open(QIODevice::WriteOnly) && a.write(archive) == archive.size());
  EXPECT_TRUE(s.open(QIODevice::WriteOnly) && s.write(signature) == signature.size());
  // QFile buffers what is written. Closing both files before the check starts makes sure that the
  // session reads them complete.
  a.close();
  s.close();
  // The spies must be connected before the check starts, since a signal sent during the call
  // itself would otherwise be missed and the wait below would run to its end.
  QSignalSpy ready(&session, &UpdateSession::Ready);
  QSignalSpy failed(&session, &UpdateSession::Failed);
  session.CheckAndUnpack(archivePath, archivePath + ".sig");
  // Until either comes (the unpacking runs in a process of its own).
  for (int i = 0; i < 200 && ready.isEmpty() && failed.isEmpty(); ++i) ready.wait(100);
  // The loop waits at most 200 times 100 ms, about 20 seconds. It wakes at once for Ready, while
  // Failed is noticed at the next round. If neither came, this line fails, so that a stuck
  // unpacking is not taken for a refusal.
  EXPECT_TRUE(!ready.isEmpty() || !failed.isEmpty());
  Unpacked result;
  result.ready = !ready.isEmpty();
  result.failure = failed.isEmpty() ? QString() : failed.first().first().toString();
  result.archiveLeft = QFile::exists(archivePath);
  // The archive is unpacked into "package", so an entry "../escaped.txt" would land one level
  // higher, in the session's own folder. Both places are looked at.
  result.unpackedAnything = QFileInfo::exists(QDir(session.Folder()).filePath("package")) ||
                            QFileInfo::exists(QDir(session.Folder()).filePath("escaped.txt"));
  if (result.ready) {
    QFile program(QDir(session.PackagePath()).filePath("quorvane"));
    EXPECT_TRUE(program.open(QIODevice::ReadOnly));
    result.package = QString::fromUtf8(program.readAll());
  }
  return result;
}

TEST(UpdateSessionUnpack, AGenuineArchiveIsUnpackedIntoThePrivateFolder) {
  const TestKey key;
  const QByteArray archive = ZipBytes(updatetest::GoodPackage());
  const Unpacked result = Unpack(archive, key.Sign(archive), key.PublicBase64());
  EXPECT_TRUE(result.ready) << result.failure.toStdString();
  // Comparing the text shows that the program file arrived with its contents, beyond the signal
  // having been sent.
  EXPECT_EQ(result.package, "#!/bin/sh\necho new\n");
}

TEST(UpdateSessionUnpack, RefusedArchivesAreDeletedAndNothingIsUnpacked) {
  const TestKey key;
  const QByteArray good = ZipBytes(updatetest::GoodPackage());
  QByteArray tampered = good;
  // Changes one bit of one byte; the row below pairs the result with the signature of the
  // unchanged archive.
  tampered[40] = char(tampered[40] ^ 0x20);
  // Signed correctly in its row, so the entry check has to refuse it. The expected text is the
  // entry's name, which the reason must mention.
  const QByteArray escaping = ZipBytes({{"../escaped.txt", "out"}});
  const struct {
    const char* what;
    QByteArray archive, signature;
    QString expected;
  } cases[] = {
      {"tampered archive", tampered, key.Sign(good), "not signed"},
      {"wrong signature", good, TestKey().Sign(good), "not signed"},
      {"entry leaving the folder", escaping, key.Sign(escaping), "../escaped.txt"},
  };
  for (const auto& c : cases) {
    const Unpacked result = Unpack(c.archive, c.signature, key.PublicBase64());
    EXPECT_FALSE(result.ready) << c.what;
    EXPECT_TRUE(result.failure.contains(c.expected)) << c.what << ": " << result.failure.toStdString();
    EXPECT_FALSE(result.archiveLeft) << c.what;
    EXPECT_FALSE(result.unpackedAnything) << c.what;
  }
}

// The archives of the reproducers, signed as genuine: links made on other
// hosts than Unix are refused before anything is unpacked.
TEST(UpdateSessionUnpack, LinksOfOtherHostsAreRefusedBeforeUnpacking) {
  const TestKey key;
  const QDir folder(testsupport::TestFixture("reproducers/updatezip"));
  const QStringList files = folder.entryList({QStringLiteral("link-*")}, QDir::Files, QDir::Name);
  // An empty list would let the loop below pass without testing anything.
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray archive = testsupport::ReadFile(folder.filePath(name));
    const auto entries = ReadZipEntries(archive);
    ASSERT_TRUE(entries.has_value());
    // Makes sure of the sample before using it: a single entry, recognised as a link. The refusal
    // below is then about that link and not about an archive that could not be read.
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_TRUE(entries->front().symlink);
    const Unpacked result = Unpack(archive, key.Sign(archive), key.PublicBase64());
    EXPECT_FALSE(result.ready);
    EXPECT_TRUE(result.failure.contains("evil-link")) << result.failure.toStdString();
    EXPECT_FALSE(result.archiveLeft);
    EXPECT_FALSE(result.unpackedAnything);
  }
}

// An archive whose central directory names another entry than its local
// header: taken by the entry check, refused by the unpacker, and nothing
// is left unpacked.
TEST(UpdateSessionUnpack, AnArchiveTheUnpackerRefusesFailsAndLeavesNothing) {
  // Signing the sample with the key it is checked against takes it past the signature check, so
  // that the failure comes from a later step.
  const TestKey key;
  const QByteArray archive =
      testsupport::ReadFile(testsupport::TestFixture("reproducers/updatezip/local-and-central-names-differ.zip"));
  const Unpacked result = Unpack(archive, key.Sign(archive), key.PublicBase64());
  EXPECT_FALSE(result.ready);
  EXPECT_FALSE(result.failure.isEmpty());
  EXPECT_FALSE(result.archiveLeft);
  // The path is relative to the test's home folder, so the system's own file of that name plays no
  // part.
  EXPECT_FALSE(QFileInfo::exists(QDir(testsupport::TestHome()).filePath("etc/passwd")));
}

// Entries stored in VMS format (host 2 in "version needed to extract") make
// the unpacker ask on its input whether to extract them anyway: the
// unpacking ends without an answer, the entry is not taken, and the update
// fails as any unpacking that fails.
TEST(UpdateSessionUnpack, AnEntryTheUnpackerAsksAboutEndsTheUnpackingWithoutAnAnswer) {
  const TestKey key;
  // Takes the entries by value, so each call changes its own copy. With everyEntry false only the
  // program file is marked, and the entries around it can still be extracted without a question.
  auto storedForVms = [](std::vector<updatetest::Entry> entries, bool everyEntry) {
    for (auto& e : entries)
      if (everyEntry || e.name == "Quorvane/quorvane") e.storedFor = 2;
    return ZipBytes(entries);
  };
  std::vector<std::pair<std::string, QByteArray>> archives = {
      {"every entry stored for VMS", storedForVms(updatetest::GoodPackage(), true)},
      {"the program file stored for VMS", storedForVms(updatetest::GoodPackage(), false)},
  };
  const QDir folder(testsupport::TestFixture("reproducers/updatezip"));
  for (const QString& name : folder.entryList({QStringLiteral("vms-*")}, QDir::Files, QDir::Name))
    archives.emplace_back(name.toStdString(), testsupport::ReadFile(folder.filePath(name)));
  // Two archives built here and two samples from the folder. A missing sample fails the test here
  // instead of shortening it unnoticed.
  ASSERT_EQ(archives.size(), 4u);
  for (const auto& [what, archive] : archives) {
    SCOPED_TRACE(what);
    const Unpacked result = Unpack(archive, key.Sign(archive), key.PublicBase64());
    EXPECT_FALSE(result.ready);
    // Compared whole, so a question the unpacker may have printed cannot have found its way into
    // the message.
    EXPECT_EQ(result.failure, QStringLiteral("Could not unzip the downloaded file."));
    EXPECT_FALSE(result.archiveLeft);
  }
}

// unzip asks for an encrypted entry's password on the terminal, not on its
// input: run as the session runs it, from a terminal of its own (the program
// may be started from one), it must still end without an answer.
TEST(UpdateSessionUnpack, AnEncryptedEntryIsNotAskedAboutEvenFromATerminal) {
  const QString home = testsupport::TestHome();
  const QString archive = testsupport::WriteFile(
      "Encrypted.zip", ZipBytes({{"Quorvane/", {}}, {"Quorvane/quorvane", "#!/bin/sh\n", false, 3, 0, true}}));
  QDir().mkpath(home + "/package");
  // This process is never started. PrepareUnzip fills in its program and arguments, and the test
  // runs that command line itself, so it stays in step with what PrepareUnzip sets.
  QProcess configured;
  PrepareUnzip(configured, archive, home + "/package");
  std::vector<std::string> words{configured.program().toStdString()};
  for (const QString& argument : configured.arguments()) words.push_back(argument.toStdString());
  // The pointers lead into the strings in words, so they are taken only after that list is
  // complete: a vector that grows moves its strings, and the pointers would be left dangling.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  // execvp finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  // Built before the fork, like the argument list, so that the child needs nothing but system
  // calls before it becomes unzip. Allocating memory after a fork can hang if another thread held
  // the allocator's lock.
  const std::string devNull = "/dev/null";

  int terminal = -1;
  // forkpty gives the child a new session with a pseudo-terminal as its controlling terminal and
  // as its standard input, output and error. The parent gets the other end in terminal.
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0) << std::strerror(errno);
  if (child == 0) {
    // The input the session gives it; the terminal stays its controlling one.
    const int input = ::open(devNull.c_str(), O_RDONLY);
    // Only the input is replaced. Output and error still go to the pseudo-terminal, so the parent
    // can read a question if one is asked.
    if (input >= 0) ::dup2(input, 0);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  // Reads what it writes to the terminal until it ends; a question stays
  // unanswered, so an unzip that asks one never ends.
  QByteArray shown;
  int status = 0;
  bool ended = false;
  // A round without output takes about 50 ms, spent in poll or in the sleep below, so the child
  // gets about 10 seconds at most. Rounds that read something do not wait.
  for (int i = 0; i < 200 && !ended; ++i) {
    pollfd readable{terminal, POLLIN, 0};
    const int ready = ::poll(&readable, 1, 50);
    ssize_t n = 0;
    // After a hang-up poll can report the terminal ready without POLLIN. Then nothing is read, n
    // stays 0 and the round falls through to the sleep.
    if (ready > 0 && (readable.revents & POLLIN)) {
      char buffer[512];
      n = ::read(terminal, buffer, sizeof buffer);
      if (n > 0) shown.append(buffer, n);
    }
    // A hung-up terminal answers every poll at once: wait the step anyway,
    // so that a loaded machine still gives the ending child its time.
    if (ready > 0 && n <= 0) ::usleep(50 * 1000);
    // With WNOHANG, waitpid returns 0 at once while the child runs and its process number when it
    // has ended. That call also collects the child, so it must not be waited for again.
    ended = ::waitpid(child, &status, WNOHANG) == child;
  }
  // A child still waiting for an answer is killed and then collected, so that the test leaves
  // neither a running unzip nor a zombie behind.
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  ::close(terminal);
  EXPECT_TRUE(ended) << "unzip waited for an answer: " << shown.toStdString();
  EXPECT_FALSE(shown.contains("password:")) << shown.toStdString();
  EXPECT_FALSE(QFileInfo::exists(home + "/package/Quorvane/quorvane"));
}

TEST(UpdateSessionUnpack, AnUnpackedLinkIsNoticed) {
  const QString home = testsupport::TestHome();
  // Both trees hold the same file, so the link added below is the one difference between them. It
  // sits in a subfolder, which the check must therefore enter.
  testsupport::WriteFile("plain/a/b.txt", "b");
  testsupport::WriteFile("linked/a/b.txt", "b");
  ASSERT_TRUE(QFile::link("/etc", home + "/linked/a/etc"));
  EXPECT_TRUE(FolderHoldsOnlyPlainItems(home + "/plain"));
  EXPECT_FALSE(FolderHoldsOnlyPlainItems(home + "/linked"));
}

// The second row is refused for the name taken from the address, the third and fourth for the
// package's name. In the last row the query stays in the file name, as FileNameOfAddress leaves it
// there, and the session gives up with its unzip message.
TEST(UpdateSessionStart, RefusedAddressesAndNamesFetchNothing) {
  const struct {
    QString address, package, expected;
  } cases[] = {
      {"http://127.0.0.1:9/Update.zip", "Quorvane", "https://"},
      {"https://127.0.0.1:9/-Update.zip", "Quorvane", "not allowed"},
      {"https://127.0.0.1:9/Update.zip", "../Quorvane", "not allowed"},
      {"https://127.0.0.1:9/Update.zip", "-Quorvane", "not allowed"},
      {"https://127.0.0.1:9/Update.zip?v=2", "Quorvane", "Could not unzip"},
  };
  for (const auto& c : cases) {
    UpdateSession session(c.package, TestKey().PublicBase64());
    QSignalSpy failed(&session, &UpdateSession::Failed);
    session.Start(c.address);
    // Checked straight after Start with no event loop in between: the refusal has to be reported
    // within the call. It is an ASSERT because first() needs an element.
    ASSERT_EQ(failed.size(), 1) << c.address.toStdString();
    EXPECT_TRUE(failed.first().first().toString().contains(c.expected)) << c.address.toStdString();
    EXPECT_TRUE(QDir(session.Folder()).isEmpty()) << c.address.toStdString();
  }
}

// The descriptions of the reproducers (the product on the first line, then
// the description) name "." or a name beginning with ":": the update they
// describe fetches nothing, and the program file is never looked for.
TEST(UpdateSessionStart, TheReproducersNamesFetchNothing) {
  const QDir folder(testsupport::TestFixture("reproducers/versiondesc"));
  const QStringList files = folder.entryList(QDir::Files, QDir::Name);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    const QByteArray bytes = testsupport::ReadFile(folder.filePath(file));
    const qsizetype lineEnd = bytes.indexOf('\n');
    // Greater than 0 rules out both a missing line break (-1) and an empty product line (0).
    ASSERT_GT(lineEnd, 0);
    const auto entries = online::ParseVersionDescription(bytes.mid(lineEnd + 1), QString::fromUtf8(bytes.left(lineEnd)));
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 1u);
    const online::VersionEntry& entry = entries->front();
    // Joined only to see that at least one of the two names is given. With both empty, neither
    // branch below would run and the sample would pass untested.
    const QString named = entry.linuxInstallerFileName + entry.linuxExecutableFileName;
    ASSERT_FALSE(named.isEmpty());
    if (!entry.linuxInstallerFileName.isEmpty()) {
      UpdateSession session(entry.linuxInstallerFileName, TestKey().PublicBase64());
      QSignalSpy failed(&session, &UpdateSession::Failed);
      // This address is acceptable in itself, so "not allowed" can only be about the installer's
      // name.
      session.Start("https://127.0.0.1:9/Update.zip");
      ASSERT_EQ(failed.size(), 1);
      EXPECT_TRUE(failed.first().first().toString().contains("not allowed"));
      EXPECT_TRUE(QDir(session.Folder()).isEmpty());
    }
    if (!entry.linuxExecutableFileName.isEmpty()) {
      EXPECT_FALSE(IsSafeServerName(entry.linuxExecutableFileName));
      // Writing a file makes the package folder exist. "package/." is then a path that exists, and
      // a mere look at the disk would find it; the name has to be refused all the same.
      testsupport::WriteFile("package/placeholder", "x");
      EXPECT_FALSE(RunningProgramFacts(testsupport::TestHome() + "/package", entry.linuxExecutableFileName)
                       .packageHoldsProgram);
    }
  }
}

// The four flags are, in order: AppImage writable, program folder writable, package is a file,
// package holds the program. A first text that is not empty means the program runs as an AppImage.
// The last row shows that this decides: its program folder is writable and the package holds the
// program, yet the folder is not replaced.
TEST(UpdateInstall, ReplacesOwnFilesOnlyWhenWritableAndOfTheSameKind) {
  const struct {
    const char* what;
    InstallFacts facts;
    InstallPlan plan;
  } cases[] = {
      {"writable build, package holds the program", {"", "/p", "/x", false, true, false, true}, InstallPlan::ReplaceFolder},
      {"read-only build", {"", "/p", "/x", false, false, false, true}, InstallPlan::ShowPackage},
      {"package without the program", {"", "/p", "/x", false, true, false, false}, InstallPlan::ShowPackage},
      {"writable AppImage, package is a file", {"/a.AppImage", "/p", "/x", true, true, true, false}, InstallPlan::ReplaceAppImage},
      {"read-only AppImage", {"/a.AppImage", "/p", "/x", false, true, true, false}, InstallPlan::ShowPackage},
      {"AppImage, package is a folder", {"/a.AppImage", "/p", "/x", true, true, false, true}, InstallPlan::ShowPackage},
  };
  for (const auto& c : cases) EXPECT_EQ(DecideInstall(c.facts), c.plan) << c.what;
}

TEST(UpdateInstall, RunningProgramFactsSeeThePackage) {
  const QString folder = testsupport::TestHome() + "/pkg";
  testsupport::WriteFile("pkg/Quorvane/quorvane", "new");
  testsupport::WriteFile("pkg/Quorvane.AppImage", "new");
  EXPECT_TRUE(RunningProgramFacts(folder + "/Quorvane", "quorvane").packageHoldsProgram);
  EXPECT_FALSE(RunningProgramFacts(folder + "/Quorvane", "other").packageHoldsProgram);
  // This path does lead to an existing file, so the answer must come from refusing the name and
  // not from failing to find it.
  EXPECT_FALSE(RunningProgramFacts(folder + "/Quorvane", "../Quorvane.AppImage").packageHoldsProgram);
  EXPECT_TRUE(RunningProgramFacts(folder + "/Quorvane.AppImage", "").packageIsFile);
}

TEST(UpdateInstall, ReplacingWritesEveryFileOfThePackage) {
  const QString home = testsupport::TestHome();
  testsupport::WriteFile("program/quorvane", "old");
  testsupport::WriteFile("program/data/notes.txt", "old notes");
  // Not part of the package. It must outlive the update: new files are written over the folder,
  // which is not emptied first.
  testsupport::WriteFile("program/keep.txt", "kept");
  testsupport::WriteFile("package/Quorvane/quorvane", "new");
  testsupport::WriteFile("package/Quorvane/data/notes.txt", "new notes");
  testsupport::WriteFile("package/Quorvane/data/added.txt", "added");
  // Only the paths are filled in, as Install is handed its plan and does not go through
  // DecideInstall here. An empty text from it means success.
  InstallFacts facts;
  facts.programFolder = home + "/program";
  facts.packagePath = home + "/package/Quorvane";
  ASSERT_EQ(Install(InstallPlan::ReplaceFolder, facts), QString());
  EXPECT_EQ(testsupport::ReadFile(home + "/program/quorvane"), "new");
  EXPECT_EQ(testsupport::ReadFile(home + "/program/data/notes.txt"), "new notes");
  EXPECT_EQ(testsupport::ReadFile(home + "/program/data/added.txt"), "added");
  EXPECT_EQ(testsupport::ReadFile(home + "/program/keep.txt"), "kept");

  testsupport::WriteFile("apps/Quorvane.AppImage", "old image");
  testsupport::WriteFile("package/Quorvane.AppImage", "new image");
  facts.appImagePath = home + "/apps/Quorvane.AppImage";
  facts.packagePath = home + "/package/Quorvane.AppImage";
  ASSERT_EQ(Install(InstallPlan::ReplaceAppImage, facts), QString());
  EXPECT_EQ(testsupport::ReadFile(facts.appImagePath), "new image");
  // An AppImage is started by running the file itself, so its owner must be able to execute it
  // after the replacement.
  EXPECT_TRUE(QFileInfo(facts.appImagePath).permissions() & QFileDevice::ExeOwner);
  // The replaced image is the one file listed in its folder, with no backup or half-written copy
  // beside it.
  EXPECT_EQ(QDir(home + "/apps").entryList(QDir::Files), QStringList{"Quorvane.AppImage"});
}

}  // namespace
