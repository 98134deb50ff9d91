/*
 * Turns an exception that escaped an event handler into a type name and a message. The catch
 * blocks of the header's templates hand it over, and both texts go to the installed handler. With
 * no handler, or one that throws itself, they go to stderr.
 */
#include "platform/EventGuard.h"

#include <cstdio>
#include <cxxabi.h>
#include <typeinfo>

#include "platform/ModuleState.h"

namespace platform {

namespace {
UnhandledExceptionHandler& Handler() {
  static UnhandledExceptionHandler handler;
  return handler;
}

// Until the application installs its report, exceptions go to stderr.
ModuleReset reset("platform.EventGuard", [] { Handler() = nullptr; });

QString Demangled(const char* name) {
  int status = 0;
  // The text is allocated with malloc, hence the free below, which also accepts the null of a
  // failure. "St13runtime_error" becomes "std::runtime_error".
  char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  QString result = status == 0 && text ? QString::fromUtf8(text) : QString::fromUtf8(name);
  std::free(text);
  return result;
}
}  // namespace

void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler) { Handler() = std::move(handler); }

void ReportUnhandledException(std::exception_ptr error) {
  QString typeName = QStringLiteral("unknown exception");
  QString message;
  try {
    // Throwing it again is how its type is reached, so the pointer must not be null.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    typeName = Demangled(typeid(e).name());
    message = QString::fromUtf8(e.what());
  } catch (...) {
    if (const std::type_info* type = abi::__cxa_current_exception_type()) typeName = Demangled(type->name());
  }
  if (Handler()) {
    // The report itself must never take the program down.
    try {
      Handler()(typeName, message);
      return;
    } catch (...) {
    }
  }
  std::fprintf(stderr, "Unhandled exception: %s: %s\n", qPrintable(typeName), qPrintable(message));
}

}  // namespace platform
