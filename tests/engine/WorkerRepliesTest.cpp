// What workers hand back to the show's thread: it runs there, never on the
// worker, and never once what it was for has gone (the test that asked for
// it ended and the modules were reset, the port it was for was closed).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "app/PrefsStore.h"
#include "platform/ModuleState.h"
#include "platform/SerialPort.h"
#include "playlist/SongDatabase.h"
#include "tests/support/PtyPair.h"

namespace {

namespace db = DatabaseModule;

void RunPosted() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The threads each reply ran on.
struct Heard {
  std::vector<std::thread::id> threads;
  std::function<void()> Hear() {
    return [this] { threads.push_back(std::this_thread::get_id()); };
  }
};

// A hand-over of the program's that goes to no one object: `listen` makes
// its reply reach `heard` (as a test installs its notices), and `handBack`
// has a worker hand it back to the show's thread; both return once posted.
struct ProgramHandOver {
  const char* name;
  std::function<std::shared_ptr<void>(Heard&)> listen;
  std::function<void(Heard&)> handBack;
};

// Restores the notice a test replaced when it goes.
template <class Install, class Notice>
std::shared_ptr<void> Installed(Install install, Notice notice) {
  auto previous = std::make_shared<Notice>(install(std::move(notice)));
  return std::shared_ptr<void>(nullptr, [install, previous](void*) { install(std::move(*previous)); });
}

void OnAWorker(std::function<void()> work) { std::thread(std::move(work)).join(); }

const ProgramHandOver kProgramHandOvers[] = {
    {"a problem of the song database",
     [](Heard& heard) {
       return Installed(db::InstallProblemNotice, db::ProblemNotice([h = heard.Hear()](const QString&) { h(); }));
     },
     [](Heard&) { OnAWorker([] { db::ReportDatabaseProblem(QStringLiteral("The song database is damaged.")); }); }},
    {"play counts kept back by the song writer",
     [](Heard& heard) {
       return Installed(db::InstallKeptWritesNotice, db::ProblemNotice([h = heard.Hear()](const QString&) { h(); }));
     },
     [](Heard&) { OnAWorker([] { db::TellWritesKept(QStringLiteral("The song database is locked.")); }); }},
    {"the kept play counts written at last",
     [](Heard& heard) { return Installed(db::InstallKeptWritesWrittenNotice, db::EndedNotice(heard.Hear())); },
     [](Heard&) { OnAWorker([] { db::TellKeptWritesWritten(); }); }},
    {"the settings saved off the show's thread (told to the one that asked)",
     [](Heard&) { return std::shared_ptr<void>(); },
     [](Heard& heard) {
       PrefsStore::SavePrefsOffThread([h = heard.Hear()](const platform::SaveOutcome&) { h(); });
       PrefsStore::SavePrefs();  // returns once the worker's save is done
     }},
};

TEST(WorkerRepliesTest, AProgramsReplyRunsOnTheShowsThreadAndNotInTheTestAfterTheOneThatAskedForIt) {
  for (bool resetFirst : {false, true}) {
    for (const ProgramHandOver& h : kProgramHandOvers) {
      SCOPED_TRACE(std::string(h.name) + (resetFirst ? ", the modules reset before it came" : ""));
      platform::ResetAllModules();
      Heard heard;
      std::shared_ptr<void> listening = h.listen(heard);
      h.handBack(heard);
      if (resetFirst) {
        // The next test begins, and listens as the one before did.
        listening.reset();
        platform::ResetAllModules();
        listening = h.listen(heard);
      }
      RunPosted();
      const std::vector<std::thread::id> expected =
          resetFirst ? std::vector<std::thread::id>() : std::vector<std::thread::id>({std::this_thread::get_id()});
      EXPECT_EQ(heard.threads, expected) << (resetFirst ? "the reply of the test before reached this one"
                                                        : "the reply did not run once on the show's thread");
    }
  }
  platform::ResetAllModules();
}

// The serial port takes a write of another thread on its own thread (where
// the line is written, in order with its own writes), and none once it has
// been closed with the write on its way.
TEST(WorkerRepliesTest, AnotherThreadsWriteGoesOutOnThePortsThreadAndNotAfterThePortIsGone) {
  for (bool portGoesFirst : {false, true}) {
    SCOPED_TRACE(portGoesFirst ? "the port gone before the write came" : "the port open");
    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    auto port = std::make_unique<platform::SerialPort>();
    port->Port().setPortName(pty.PortName());
    ASSERT_TRUE(port->Port().open(QIODevice::ReadWrite));
    platform::SerialPort* target = port.get();
    std::thread([target] { target->Write("005128*"); }).join();
    EXPECT_EQ(pty.ReadNow(), QByteArray()) << "written on the other thread";
    if (portGoesFirst) port.reset();
    RunPosted();
    EXPECT_EQ(pty.ReadMaster(7, 300), portGoesFirst ? QByteArray() : QByteArray("005128*"));
  }
}

}  // namespace
