#pragma once
// Runs event handlers so that an exception escaping one reaches the
// application's error-report path instead of ending the show.
#include <QString>
#include <exception>
#include <functional>

namespace platform {

// Receives the exceptions that escaped a handler. The application installs
// its error report here; until then the exception is written to stderr.
using UnhandledExceptionHandler = std::function<void(const QString& typeName, const QString& message)>;
void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler);

// Reports an exception that escaped a handler (call from inside a catch block).
void ReportUnhandledException(std::exception_ptr error);

// Calls fn; any exception it throws is reported and swallowed.
template <class Fn>
void GuardedCall(Fn&& fn) {
  try {
    fn();
  } catch (...) {
    ReportUnhandledException(std::current_exception());
  }
}

// Calls fn and returns its result; on an exception reports it and returns fallback.
template <class R, class Fn>
R GuardedCallOr(R fallback, Fn&& fn) {
  try {
    return fn();
  } catch (...) {
    ReportUnhandledException(std::current_exception());
    return fallback;
  }
}

}  // namespace platform
