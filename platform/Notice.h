#pragma once
// A message the model raises while it works and the window layer shows: the
// model tells the notice and shows nothing; the window layer installs its
// message once at start-up. It is wiring, not module state, so the reset
// every test begins with leaves it alone; tests install a recorder and put
// the one before back.
#include <functional>
#include <mutex>
#include <utility>

namespace platform {

template <class... Args>
class Notice {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns the handler installed before.
  Handler Install(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::swap(handler_, handler);
    return handler;
  }

  // Tells the installed handler, if any, outside the lock (it may show a
  // window that waits for the user). Without one nothing is shown.
  void operator()(Args... args) const {
    Handler handler;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      handler = handler_;
    }
    if (handler) handler(std::forward<Args>(args)...);
  }

 private:
  mutable std::mutex mutex_;
  Handler handler_;
};

}  // namespace platform
