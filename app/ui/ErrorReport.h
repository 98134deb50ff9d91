#pragma once
// The error report after an exception that nothing handled: the user is
// offered to save a text file naming the system, the program's version, the
// exception and the call stack, and the program goes on running.
#include <QString>
#include <QStringList>
#include <functional>

namespace ErrorReport {

// An exception that escaped an event handler or a thread's work.
struct UnhandledError {
  QString typeName;   // the exception's class, demangled
  QString message;    // what() of a std::exception, else ""
  QStringList stack;  // the call stack where it was reported, innermost first
};

// Where the user is asked to send the report (a setting of the program).
inline constexpr const char* SupportAddress = "support@quorvane.example";

// Makes MainEvents::Event_UnhandledException the receiver of every exception
// that platform::GuardedCall (and the application's notify) catches, on any
// thread. The program calls it at start-up, before the application object
// opens.
void InstallUnhandledExceptionHandler();

// Runs a worker thread's body. An exception escaping it ends the body and is
// reported on the UI thread; the worker thread itself ends normally.
void RunThreadBody(const std::function<void()>& body);

// Hands an error to the application's report: at once on the UI thread,
// queued to it from any other thread. While a report is already being shown
// a further one goes to stderr instead of stacking another dialog.
void Deliver(const UnhandledError& error);

// Asks the user, then writes the report to the file chosen (UI thread).
// Every way out is silent.
void OfferReport(const UnhandledError& error);

// The report's text: "OS = ", "Quorvane Version = ", "Exception Type = "
// (with ": " and the message when there is one), an empty line,
// "Stack Trace:" and the stack entries; no line end after the last entry.
QString ReportText(const QString& system, const QString& version, const UnhandledError& error);

// The call stack of the calling thread, demangled, without this function's
// frame and `skip` more innermost frames.
QStringList CaptureStack(int skip = 0);
// One backtrace entry ("module(symbol+0x1f) [0x...]") with its symbol demangled.
QString DemangleFrame(const QString& frame);

// The program's long version text (the one the about box shows).
QString LongVersion();

}  // namespace ErrorReport

namespace GlobalMethods {
// The system description of the report: "Linux <release> <machine>".
QString getProcessorType();
}  // namespace GlobalMethods
