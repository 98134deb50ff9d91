// Test start-up: an offscreen QApplication, and a private home folder for
// every test so that nothing touches the real user's files; every module
// starts each test from its start-up state, with the virtual MIDI ports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/ModuleState.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/BackgroundJobs.h"
#include "tests/support/TestSupport.h"

namespace {

class PrivateHome : public ::testing::EmptyTestEventListener {
 public:
  PrivateHome() : originalTmp_(qgetenv("TMPDIR")) {}

  void OnTestStart(const ::testing::TestInfo&) override {
    // MIDI goes to the in-process ports, never to the machine's devices; set
    // first, so that a module reading it while it resets sees it too.
    qputenv("QUORVANE_MIDI_BACKEND", "virtual");
    // Every module starts from its start-up state, on the real clock (in the
    // window tests that includes the dialogs seam: the real dialogs, no
    // responder of an earlier test).
    platform::ResetAllModules();
    platform::Clock::ResetForTests();
    // A load waits for the media worker's opening as the steps of a test
    // expect, unless the test holds the worker to see it put off.
    platform::media::SetLoadsWaitForOpeningsUnlessHeld(true);
    // Sound goes to a Null output that moves only when a test advances it; a
    // test that wants the real device or real time installs its own. Kept for
    // the whole run: a player of an earlier test may still point at it.
    outputs_.push_back(std::make_unique<platform::media::NullOutput>(platform::media::NullOutput::Clock::Hand));
    platform::media::SetDefaultOutput(outputs_.back().get());
    // Each home is made in the system's temporary folder, not in the
    // previous test's (already removed) one.
    RestoreTmp();
    dir_ = std::make_unique<QTemporaryDir>();
    const QString home = dir_->path();
    QDir(home).mkpath(QStringLiteral("Documents"));
    QDir(home).mkpath(QStringLiteral(".config"));
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/.runtime")).toUtf8());
    qputenv("TMPDIR", (home + QStringLiteral("/.tmp")).toUtf8());
    QDir(home).mkpath(QStringLiteral(".runtime"));
    QDir(home).mkpath(QStringLiteral(".tmp"));
    QFile::setPermissions(home + QStringLiteral("/.runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    dir_.reset();
    RestoreTmp();
  }

 private:
  void RestoreTmp() {
    if (originalTmp_.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", originalTmp_);
  }
  QByteArray originalTmp_;
  std::vector<std::unique_ptr<platform::media::NullOutput>> outputs_;
  std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Offscreen, a screen of 1920 x 1080, which holds every window's design
  // (the plugin's own 800 x 600 is smaller than the editors, which open
  // fitted to their screen).
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + testsupport::TestFixture(QStringLiteral("screens/offscreen-1920x1080.json")).toLocal8Bit());
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new PrivateHome);
  const int status = RUN_ALL_TESTS();
  // What the last test left under way ends here, with the application and
  // the libraries still there, as every test's leftovers end before the
  // next: a player let go of on the media queues, its synthesizer still
  // loading, would otherwise run on while the program's end tears down what
  // it uses.
  platform::ResetAllModules();
  return status;
}
