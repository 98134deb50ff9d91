/*
 * Turns an exception that reached a last catch into a report the user can save, while the program
 * goes on. The installed handler captures the stack on the thread that caught the exception and
 * hands the error to Deliver, which reaches ReportOnUiThread directly or through the program's
 * mailbox. From there Event_UnhandledException runs OfferReport under a guard, and ReportText lays
 * out what is saved. g_reporting stays set for that whole last stretch; an error that arrives
 * meanwhile, or with no application object or mailbox to carry it, goes to stderr.
 */
#include "app/ui/ErrorReport.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <sys/utsname.h>

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <exception>

#include "app/Main.h"
#include "app/ui/MainEvents.h"
#include "app/ui/WindowUtilities.h"
#include "platform/ui/Dialogs.h"
#include "platform/EventGuard.h"
#include "platform/Mailbox.h"
#include "platform/ModuleState.h"
#include "platform/UserFolders.h"
#include "platform/TextStreams.h"

namespace ErrorReport {

namespace {

// True while a report's dialogs are up: an exception raised meanwhile (a
// timer that throws on every tick) must not open dialog after dialog.
bool g_reporting = false;
platform::ModuleReset reset("ErrorReport", [] { g_reporting = false; });

void WriteToStderr(const UnhandledError& error) {
  std::fprintf(stderr, "Unhandled exception: %s: %s\n", qPrintable(error.typeName), qPrintable(error.message));
}

// Without an application object there is no UI thread to compare with: the answer is false, and
// Deliver tries the mailbox.
bool OnUiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// Must run on the UI thread: g_reporting is a plain bool, read and set here without a lock.
void ReportOnUiThread(const UnhandledError& error) {
  Main* app = App();
  if (!app || g_reporting) {
    WriteToStderr(error);
    return;
  }
  // The destructor clears the flag even when an exception leaves the report; left set, it would
  // send later errors to stderr.
  struct Reporting {
    Reporting() { g_reporting = true; }
    ~Reporting() { g_reporting = false; }
  } reporting;
  MainEvents::Event_UnhandledException(*app, error);
}

}  // namespace

void InstallUnhandledExceptionHandler() {
  // The stack is taken here, on the catching thread, since after the post it would be the UI
  // thread's. A skip of 2 starts the list at frame 3: frame 0 is CaptureStack itself, 1 this
  // handler, 2 its caller.
  platform::SetUnhandledExceptionHandler([](const QString& typeName, const QString& message) {
    // Leave out this handler and the call that forwarded to it.
    Deliver(UnhandledError{typeName, message, CaptureStack(2)});
  });
}

// The catch takes exceptions of whatever type, because one that left a std::thread's function
// would end the process. An empty body does nothing.
void RunThreadBody(const std::function<void()>& body) {
  try {
    if (body) body();
  } catch (...) {
    platform::ReportUnhandledException(std::current_exception());
  }
}

void Deliver(const UnhandledError& error) {
  if (OnUiThread()) {
    ReportOnUiThread(error);
    return;
  }
  const std::shared_ptr<platform::Mailbox> mailbox = platform::Mailbox::Program();
  if (!mailbox) {
    WriteToStderr(error);
    return;
  }
  // Dialogs belong to the UI thread; the stack was captured here already.
  mailbox->Post([error] { ReportOnUiThread(error); });
}

void OfferReport(const UnhandledError& error) {
  const QString explanation = QStringLiteral("Please save the error to a file and then send it to ") +
                              QString::fromLatin1(SupportAddress) + QStringLiteral(".");
  if (!GlobalMethods::showChoice(QStringLiteral("An unhandled exception occurred."), explanation,
                                 QStringLiteral("Save")))
    return;
  const auto file = platform::Dialogs::GetSaveFile(platform::SpecialFolder::Documents().Path(),
                                                   QStringLiteral("Quorvane Error.txt"), QString());
  if (!file) return;
  const QString text = ReportText(GlobalMethods::getProcessorType(), LongVersion(), error);
  // One write through a temporary file: an existing file is replaced whole,
  // or left as it was when the write fails.
  platform::SaveBytes(*file, text.toUtf8());
}

QString ReportText(const QString& system, const QString& version, const UnhandledError& error) {
  const QString eol = QStringLiteral("\n");
  QString type = error.typeName;
  if (!error.message.isEmpty()) {
    QString message = error.message;
    // The message stays on the type's line.
    message.replace(QLatin1String("\r\n"), QLatin1String(" "));
    // The pair was replaced first, so "a\r\nb" becomes "a b" with one space, not two.
    message.replace(QLatin1Char('\r'), QLatin1Char(' '));
    message.replace(QLatin1Char('\n'), QLatin1Char(' '));
    type += QStringLiteral(": ") + message;
  }
  return QStringLiteral("OS = ") + system + eol + QStringLiteral("Quorvane Version = ") + version + eol +
         QStringLiteral("Exception Type = ") + type + eol + eol + QStringLiteral("Stack Trace:") + eol +
         error.stack.join(eol);
}

// Takes at most 64 frames; outer ones beyond that are cut off. A negative skip counts as 0, and a
// skip past the last frame gives an empty list.
QStringList CaptureStack(int skip) {
  constexpr int kMaxFrames = 64;
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  QStringList stack;
  char** symbols = backtrace_symbols(frames, count);
  if (!symbols) return stack;
  for (int i = 1 + std::max(skip, 0); i < count; ++i) stack << DemangleFrame(QString::fromLocal8Bit(symbols[i]));
  // backtrace_symbols returns one block that holds the strings too, so one free releases it, after
  // the loop has copied them.
  std::free(symbols);
  return stack;
}

// The symbol lies between "(" and the first "+", or ")" when no offset stands before it:
// "app(_Z3foov+0x1f) [0x10]" becomes "app(foo()+0x1f) [0x10]". An entry without parentheses or
// symbol comes back unchanged.
QString DemangleFrame(const QString& frame) {
  const qsizetype open = frame.indexOf(QLatin1Char('('));
  if (open < 0) return frame;
  const qsizetype close = frame.indexOf(QLatin1Char(')'), open);
  if (close < 0) return frame;
  qsizetype end = frame.indexOf(QLatin1Char('+'), open);
  if (end < 0 || end > close) end = close;
  const QString symbol = frame.mid(open + 1, end - open - 1);
  if (symbol.isEmpty()) return frame;
  int status = 0;
  char* readable = abi::__cxa_demangle(symbol.toLatin1().constData(), nullptr, nullptr, &status);
  QString result = frame;
  if (status == 0 && readable) result.replace(open + 1, symbol.size(), QString::fromUtf8(readable));
  std::free(readable);
  return result;
}

QString LongVersion() { return QCoreApplication::applicationVersion(); }

}  // namespace ErrorReport

namespace GlobalMethods {

QString getProcessorType() {
  utsname names{};
  if (uname(&names) != 0) return QStringLiteral("Linux");
  return QString::fromLocal8Bit(names.sysname) + QLatin1Char(' ') + QString::fromLocal8Bit(names.release) +
         QLatin1Char(' ') + QString::fromLocal8Bit(names.machine);
}

}  // namespace GlobalMethods

// An exception thrown while the report is offered comes back through the handler, finds
// g_reporting still set and ends on stderr.
bool MainEvents::Event_UnhandledException(Main&, const ErrorReport::UnhandledError& error) {
  // Whatever happens in the report, the exception counts as handled and the
  // program goes on.
  platform::GuardedCall([&] { ErrorReport::OfferReport(error); });
  return true;
}
