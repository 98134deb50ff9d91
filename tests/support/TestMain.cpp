// Test start-up: an offscreen QApplication, and a private home folder for
// every test so that nothing touches the real user's files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ModuleState.h"

namespace {

class PrivateHome : public ::testing::EmptyTestEventListener {
 public:
  PrivateHome() : originalTmp_(qgetenv("TMPDIR")) {}

  void OnTestStart(const ::testing::TestInfo&) override {
    // Every module starts from its start-up state, on the real clock.
    platform::ResetAllModules();
    platform::Clock::ResetForTests();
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
    platform::Dialogs::SetResponder(nullptr);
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
  std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new PrivateHome);
  return RUN_ALL_TESTS();
}
