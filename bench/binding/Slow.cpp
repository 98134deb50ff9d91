// A library whose loading takes long: its constructor runs inside dlopen,
// with the dynamic linker's lock held.
#include <chrono>
#include <thread>

namespace {
struct SlowLoad {
  SlowLoad() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }
} slow;
}  // namespace
