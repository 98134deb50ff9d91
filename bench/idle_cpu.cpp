// The program's processor use while it sits idle (nothing playing): starts
// the program with the offscreen platform and a fresh home folder whose
// preferences answer the first start's questions (mailing list, audio
// folder), so that the main window opens and its timers run; lets it settle,
// then reads its processor time (user + system, /proc/<pid>/stat) over a
// measuring window and prints it as a percentage of one core, with how often
// the main thread woke (its voluntary context switches) in that window.
// Run: bench_idle_cpu [--program=PATH] [--settle=SECONDS] [--seconds=SECONDS]
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "bench/ProgramRun.h"

using benchrun::CpuTicks;
using benchrun::MainThreadWakeUps;

int main(int argc, char** argv) {
  std::string program = QUORVANE_PROGRAM;
  double settle = 10, seconds = 30;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--program=", 0) == 0) program = arg.substr(10);
    if (arg.rfind("--settle=", 0) == 0) settle = std::stod(arg.substr(9));
    if (arg.rfind("--seconds=", 0) == 0) seconds = std::stod(arg.substr(10));
  }
  benchrun::ProgramHome home;
  if (!home.Prepare()) {
    std::fprintf(stderr, "cannot write the preferences\n");
    return 1;
  }
  const pid_t pid = benchrun::Start(program);
  if (pid == 0) {
    std::fprintf(stderr, "cannot start %s\n", program.c_str());
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  const long long before = CpuTicks(pid);
  const long long wakesBefore = MainThreadWakeUps(pid);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const long long after = CpuTicks(pid);
  const long long wakesAfter = MainThreadWakeUps(pid);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchrun::Stop(pid);
  if (before < 0 || after < 0) {
    std::fprintf(stderr, "the program ended before the measurement did\n");
    return 1;
  }
  const double cpu = double(after - before) / double(sysconf(_SC_CLK_TCK));
  std::printf("idle: %.3f s of processor time in %.1f s = %.3f %% of a core\n", cpu, wall, 100.0 * cpu / wall);
  if (wakesBefore >= 0 && wakesAfter >= 0)
    std::printf("main thread woke %.1f times a second\n", double(wakesAfter - wakesBefore) / wall);
  return 0;
}
