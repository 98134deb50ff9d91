// The main window's start-up update check: the one-shot timer's wiring and
// the preference that switches it off.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QStringList>

#include "app/PrefsStore.h"
#include "online/VersionChecker.h"
#include "platform/Timer.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

using MainWindowUpdateCheckTest = OpenedMainWindow;

TEST_F(MainWindowUpdateCheckTest, TheStartUpUpdateCheckFollowsCheckForUpdates) {
  QStringList calls;
  RunWindow::SilentUpdateCheck() = [&calls](const QString& productId, const QString& server, const QPixmap& logo) {
    calls << productId + " " + server;
    EXPECT_FALSE(logo.isNull());
  };
  // The opening wires the timer when it loads the pedal hotkeys (the test
  // window skips the opening).
  window->LoadHotKeySettings();
  ASSERT_TRUE(static_cast<bool>(window->UpdateChecker->Action));
  EXPECT_EQ(window->UpdateChecker->Mode(), platform::Timer::ModeSingle);

  const struct {
    const char* pref;  // nullptr: not stored
    bool checks;
  } cases[] = {{nullptr, true}, {"false", false}, {"FALSE", false}, {"true", true}};
  for (const auto& c : cases) {
    calls.clear();
    PrefsStore::DeletePref("CheckForUpdates");
    if (c.pref) PrefsStore::SetPrefString("CheckForUpdates", c.pref);
    window->UpdateChecker->Action();
    EXPECT_EQ(calls.size(), c.checks ? 1 : 0) << (c.pref ? c.pref : "unset");
  }
  EXPECT_EQ(calls.value(0), QString("Quorvane ") + VersionChecker::DefaultServerAddress);
  EXPECT_TRUE(responder->shown.empty());
}

}  // namespace
