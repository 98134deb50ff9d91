/*
 * Drives the report of an unhandled exception from the throw to the written text. Most tests throw
 * inside a guarded call, a timer's action or a worker's thread body, and the installed handler
 * puts its question to whichever responder the dialogs hold. That responder answers from lists
 * filled beforehand and keeps what was shown and asked for, which the tests then compare with the
 * file on disk. The lists must therefore be filled before the throw. The report's text layout and
 * the readable form of stack frames are also checked directly, with no dialog.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtCore/qtestsupport_core.h>
#include <QThread>
#include <stdexcept>
#include <thread>

#include "app/ui/ErrorReport.h"
#include "app/Main.h"
#include "platform/EventGuard.h"
#include "platform/Timer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"

namespace {

using testsupport::ScriptedResponder;

// The program's start installs the report; the version is the one the
// program announces.
class ErrorReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application version belongs to the whole process, so the old value is kept before it is
    // overwritten; without that, later tests in the same run would see 4.0.0.
    oldVersion_ = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("4.0.0"));
    platform::Dialogs::SetAlertSound([] {});
    app_ = std::make_unique<Main>();
    ErrorReport::InstallUnhandledExceptionHandler();
    responder = ScriptedResponder::Install();
  }
  void TearDown() override {
    // The program object goes while the test's version is still set; left to the fixture's
    // destructor, it would outlive the restoring of the old one.
    app_.reset();
    QCoreApplication::setApplicationVersion(oldVersion_);
  }

  QString ReportPath() const { return QDir(testsupport::TestHome()).filePath(QStringLiteral("Report.txt")); }

  // Shared with the dialogs, so answers set here after SetUp still reach them. A test that sets a
  // responder of its own leaves this one unasked.
  std::shared_ptr<ScriptedResponder> responder;

 private:
  std::unique_ptr<Main> app_;
  QString oldVersion_;
};

[[noreturn]] void ThrowDiskGone() { throw std::runtime_error("disk gone"); }

int CountChoices(const ScriptedResponder& r) {
  int n = 0;
  for (const auto& s : r.shown)
    if (s.window == QLatin1String("ChoiceDialog")) ++n;
  return n;
}

}  // namespace

TEST_F(ErrorReportTest, SavedReportNamesSystemVersionExceptionAndStack) {
  responder->answers = {QStringLiteral("Save")};
  responder->files = {ReportPath()};
  bool after = false;
  platform::GuardedCall([] { ThrowDiskGone(); });
  // Reached only if the guarded call returns normally after catching; an exception let through
  // would end the test before this line.
  after = true;  // the caller goes on
  EXPECT_TRUE(after);

  ASSERT_EQ(responder->shown.size(), 1u);
  const auto& question = responder->shown[0];
  EXPECT_EQ(question.window, "ChoiceDialog");
  EXPECT_EQ(question.texts, QStringList({"An unhandled exception occurred.",
                                         "Please save the error to a file and then send it to "
                                         "support@quorvane.example."}));
  EXPECT_EQ(question.buttons, QStringList({"Save", "Cancel"}));
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].kind, platform::Dialogs::FileRequest::Save);
  EXPECT_EQ(responder->fileRequests[0].suggestedName, "Quorvane Error.txt");

  const QString text = QString::fromUtf8(testsupport::ReadFile(ReportPath()));
  const QStringList lines = text.split('\n');
  // Five fixed lines and at least one stack entry make six. The check is an ASSERT because the
  // lines below index into the list.
  ASSERT_GE(lines.size(), 6) << text.toStdString();
  EXPECT_EQ(lines[0], "OS = " + GlobalMethods::getProcessorType());
  EXPECT_TRUE(lines[0].startsWith("OS = Linux ")) << lines[0].toStdString();
  // The five parts are "OS", "=", "Linux", the release and the machine, so a further space in any
  // of them fails here.
  EXPECT_EQ(lines[0].split(' ').size(), 5) << "OS = Linux <release> <machine>";
  EXPECT_EQ(lines[1], "Quorvane Version = 4.0.0");
  EXPECT_EQ(lines[2], "Exception Type = std::runtime_error: disk gone");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "Stack Trace:");
  // Splitting at line ends turns a blank line or a trailing line end into an empty element, which
  // this loop would find.
  for (int i = 5; i < lines.size(); ++i) EXPECT_FALSE(lines[i].isEmpty()) << "entry " << i;
  EXPECT_FALSE(text.endsWith('\n'));
}

TEST_F(ErrorReportTest, EveryWayOutIsSilentAndWritesNothing) {
  struct Case {
    const char* name;
    QString answer;
    // An empty optional stands for the save dialog being cancelled; in the first case it is not
    // used, since Cancel ends the report before a file is asked for.
    std::optional<QString> file;  // the save dialog's answer, when it is asked
    bool asksForFile;
  };
  const QString unwritable = QDir(testsupport::TestHome()).filePath(QStringLiteral("no such folder/Report.txt"));
  const Case cases[] = {
      {"Cancel pressed", QStringLiteral("Cancel"), std::nullopt, false},
      {"save dialog cancelled", QStringLiteral("Save"), std::nullopt, true},
      {"file cannot be created", QStringLiteral("Save"), unwritable, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new responder for each case starts the counts at zero; with one kept throughout, the
    // second case would find two questions instead of one.
    responder = ScriptedResponder::Install();
    responder->answers = {c.answer};
    responder->files = {c.file};
    platform::GuardedCall([] { ThrowDiskGone(); });
    EXPECT_EQ(responder->shown.size(), 1u) << "no further message";
    EXPECT_EQ(responder->fileRequests.size(), c.asksForFile ? 1u : 0u);
    EXPECT_FALSE(QFile::exists(ReportPath()));
    EXPECT_FALSE(QFile::exists(unwritable));
  }
}

TEST_F(ErrorReportTest, ReportReplacesAnExistingFileWhole) {
  // Far longer than the start of a report: writing over the old bytes without cutting the file
  // would leave a tail of x's.
  testsupport::WriteFile(QStringLiteral("Report.txt"), QByteArray(10000, 'x'));
  responder->answers = {QStringLiteral("Save")};
  responder->files = {ReportPath()};
  platform::GuardedCall([] { throw std::out_of_range("row 40"); });
  const QByteArray bytes = testsupport::ReadFile(ReportPath());
  EXPECT_TRUE(bytes.startsWith("OS = "));
  EXPECT_FALSE(bytes.contains("xxx"));
  EXPECT_TRUE(bytes.contains("Exception Type = std::out_of_range: row 40\n\nStack Trace:\n"));
}

TEST_F(ErrorReportTest, ReportTextLayout) {
  // An empty message leaves out the colon after the type, and an empty stack still keeps its
  // heading and line end.
  ErrorReport::UnhandledError noStack{QStringLiteral("NilObjectException"), QString(), {}};
  EXPECT_EQ(ErrorReport::ReportText("Linux 6.1 x86_64", "4.0.0", noStack),
            "OS = Linux 6.1 x86_64\nQuorvane Version = 4.0.0\nException Type = NilObjectException\n\n"
            "Stack Trace:\n");

  // The line end inside the message becomes a space, so the exception stays on one line:
  // "two\nlines" is reported as "two lines".
  ErrorReport::UnhandledError withStack{QStringLiteral("std::logic_error"), QStringLiteral("two\nlines"),
                                        {QStringLiteral("a()"), QStringLiteral("b()")}};
  EXPECT_EQ(ErrorReport::ReportText("S", "V", withStack),
            "OS = S\nQuorvane Version = V\nException Type = std::logic_error: two lines\n\nStack Trace:\na()\nb()");
}

TEST_F(ErrorReportTest, StackEntriesAreDemangled) {
  struct Case {
    const char* frame;
    const char* expected;
  };
  // Only the mangled name in the brackets changes, while offset and address stay. In
  // _ZN9RunWindow8LoadSongEv the numbers are name lengths and the final v means no parameters,
  // giving RunWindow::LoadSong(). A frame with no name, a plain C name or no brackets comes back
  // as it was.
  const Case cases[] = {
      {"/usr/lib/x86_64-linux-gnu/libQt6Core.so.6(_ZN16QCoreApplication6notifyEP7QObjectP6QEvent+0x1f) [0x7f01]",
       "/usr/lib/x86_64-linux-gnu/libQt6Core.so.6(QCoreApplication::notify(QObject*, QEvent*)+0x1f) [0x7f01]"},
      {"./quorvane(_ZN9RunWindow8LoadSongEv) [0x55]", "./quorvane(RunWindow::LoadSong()) [0x55]"},
      {"./quorvane(+0x1234) [0x55]", "./quorvane(+0x1234) [0x55]"},
      {"/lib/libc.so.6(__libc_start_main+0x8a) [0x7f]", "/lib/libc.so.6(__libc_start_main+0x8a) [0x7f]"},
      {"[0x7f00]", "[0x7f00]"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorReport::DemangleFrame(c.frame), c.expected) << c.frame;

  const QStringList stack = ErrorReport::CaptureStack();
  ASSERT_FALSE(stack.isEmpty());
  for (const QString& entry : stack) EXPECT_FALSE(entry.isEmpty());
  EXPECT_FALSE(stack.first().contains("CaptureStack")) << "the capture leaves itself out";
}

TEST_F(ErrorReportTest, ProgramGoesOnAfterATimerHandlerThrows) {
  responder->answers = {QStringLiteral("Cancel"), QStringLiteral("Cancel")};
  // Created switched off, so that the action is in place before the first firing.
  platform::Timer timer(nullptr, platform::Timer::ModeOff, 1);
  int fired = 0;
  timer.Action = [&] {
    // Counted before the throw, so failed firings count too: 1 and 2 throw, 3 and 4 pass, and
    // reaching 4 shows the timer outlived both exceptions.
    ++fired;
    if (fired <= 2) throw std::runtime_error("cue list damaged");
  };
  timer.SetMode(platform::Timer::ModeMultiple);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fired >= 4; }, 3000)) << "fired " << fired << " times";
  timer.SetMode(platform::Timer::ModeOff);
  EXPECT_EQ(CountChoices(*responder), 2);
  EXPECT_EQ(timer.Mode(), platform::Timer::ModeOff);
}

namespace {
// Records on which thread each window was put in front of the user.
class ThreadRecordingResponder : public ScriptedResponder {
 public:
  QString Answer(const platform::Dialogs::Shown& window) override {
    // Noted before the base class gives the scripted answer, so the thread is the one that asked.
    threads.push_back(QThread::currentThread());
    return ScriptedResponder::Answer(window);
  }
  std::vector<QThread*> threads;
};
}  // namespace

TEST_F(ErrorReportTest, WorkerThreadExceptionIsReportedOnTheUiThread) {
  auto recorder = std::make_shared<ThreadRecordingResponder>();
  platform::Dialogs::SetResponder(recorder);
  recorder->answers = {QStringLiteral("Save")};
  recorder->files = {ReportPath()};

  bool workerFinished = false;
  std::thread worker([&] {
    ErrorReport::RunThreadBody([] { throw std::logic_error("waveform peaks"); });
    workerFinished = true;
  });
  // The UI thread is blocked here and handles no events, so a window seen right after the join
  // could only have come from the worker. The join also makes the plain bool fit to read.
  worker.join();
  EXPECT_TRUE(workerFinished) << "the thread itself ends normally";
  EXPECT_TRUE(recorder->shown.empty()) << "nothing is shown from the worker";

  // Waiting runs the event loop, which lets the report handed over by the worker come up. The
  // condition is tested on this same thread between events, so the file is written by the time it
  // holds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder->shown.empty(); }, 3000));
  ASSERT_EQ(recorder->threads.size(), 1u);
  EXPECT_EQ(recorder->threads[0], QCoreApplication::instance()->thread());
  const QString text = QString::fromUtf8(testsupport::ReadFile(ReportPath()));
  EXPECT_TRUE(text.contains("Exception Type = std::logic_error: waveform peaks\n")) << text.toStdString();
}

namespace {
// Raises another exception while the question is up, as a timer of the show would.
class NestedThrowResponder : public ScriptedResponder {
 public:
  QString Answer(const platform::Dialogs::Shown& window) override {
    // The base class's Answer is not called here, so the window has to be recorded by hand.
    shown.push_back(window);
    // Thrown before the first question has its answer. If this opened another dialog, Answer would
    // be entered again and throw again without end.
    platform::GuardedCall([] { throw std::runtime_error("second"); });
    return QStringLiteral("Cancel");
  }
};
}  // namespace

TEST_F(ErrorReportTest, ExceptionDuringAReportOpensNoSecondDialog) {
  auto nested = std::make_shared<NestedThrowResponder>();
  platform::Dialogs::SetResponder(nested);
  platform::GuardedCall([] { ThrowDiskGone(); });
  EXPECT_EQ(nested->shown.size(), 1u);
  // Once the report is over, the next exception is offered again.
  platform::GuardedCall([] { ThrowDiskGone(); });
  // Four exceptions have been thrown by now, two by the test and two from inside Answer, and only
  // the test's own two led to a question.
  EXPECT_EQ(nested->shown.size(), 2u);
}
