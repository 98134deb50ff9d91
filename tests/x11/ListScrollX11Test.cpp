// A row the program selects in a list (the playlist's next song at a
// hand-over) scrolls the list without waiting for the X server: a server
// busy elsewhere, or held by its window manager, must not hold the show's
// thread. Here the server is stopped outright while the row is selected.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QtWidgets/qtestsupport_widgets.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <condition_variable>
#include <sys/types.h>
#include <thread>

#include "platform/widgets/ListBox.h"

namespace {

// The process of the X server the display names, found by its command line
// (an Xvfb or Xorg given the display's number); 0 when none is found.
pid_t XServerOfDisplay() {
  const QString display = qEnvironmentVariable("DISPLAY");
  const QString number = display.mid(display.indexOf(QLatin1Char(':'))).section(QLatin1Char('.'), 0, 0);
  if (number.size() < 2) return 0;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool isPid = false;
    const pid_t pid = entry.toInt(&isPid);
    if (!isPid) continue;
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
    if (!cmdline.open(QIODevice::ReadOnly)) continue;
    const QList<QByteArray> args = cmdline.readAll().split('\0');
    if (args.isEmpty()) continue;
    const QByteArray program = args.front().mid(args.front().lastIndexOf('/') + 1);
    if (program != "Xvfb" && program != "Xorg" && program != "X") continue;
    if (args.contains(number.toUtf8())) return pid;
  }
  return 0;
}

}  // namespace

TEST(ListScrollX11, ARowTheProgramSelectsScrollsTheListWithoutWaitingForTheXServer) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "not on an X display";
  const pid_t server = XServerOfDisplay();
  if (server <= 0) GTEST_SKIP() << "the X server's process is not found";

  platform::ListBox list;
  list.SetColumnCount(1);
  for (int i = 0; i < 300; ++i) list.AddRow(QStringList{QStringLiteral("Song %1").arg(i)});
  list.resize(300, 200);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  QApplication::processEvents();

  // The server stays stopped until the selection has returned, or until the
  // watchdog gives up waiting for it and lets the server go on.
  std::mutex mutex;
  std::condition_variable changed;
  bool selected = false;
  std::atomic<bool> resumedFirst{false};
  ASSERT_EQ(kill(server, SIGSTOP), 0);
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (!changed.wait_for(lock, std::chrono::seconds(3), [&] { return selected; })) resumedFirst = true;
    kill(server, SIGCONT);
  });
  for (int row : {150, 20, 280}) list.SetListIndex(row);
  {
    std::lock_guard<std::mutex> lock(mutex);
    selected = true;
  }
  changed.notify_all();
  watchdog.join();
  EXPECT_FALSE(resumedFirst) << "selecting a row waited for the stopped X server";
  EXPECT_EQ(list.ListIndex(), 280);
  QApplication::processEvents();
  EXPECT_LE(list.ScrollPosition(), 280);
  EXPECT_GT(list.ScrollPosition(), 200) << "the list did not scroll to the row";
}
