// How long a thread's first call through a function slot bound at that call
// (lazily) waits while another thread is loading a library, against one
// bound when its library was loaded. A dlopen holds the dynamic linker's
// lock while the library's constructors run; a first call waits for that
// lock only when the function it binds is defined in a library opened at run
// time that the caller does not list among its own; one defined in a library
// the program was linked with (the maths library here, Qt for the program) is
// looked up without it. Prints each case's first call (median and longest of
// the runs, ms) and whether this program itself is bound at load.
// Run: bench_first_call_binding [--runs=N]   (the other thread's load: 300 ms)
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kDir = QUORVANE_BINDING_DIR;

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool BoundAtLoad(const ElfW(Dyn) * dynamic) {
  for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d) {
    if (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_BIND_NOW)) return true;
    if (d->d_tag == DT_FLAGS_1 && (d->d_un.d_val & DF_1_NOW)) return true;
    if (d->d_tag == DT_BIND_NOW) return true;
  }
  return false;
}

bool ProgramBoundAtLoad() {
  bool bound = false;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        for (int i = 0; i < info->dlpi_phnum; ++i)
          if (info->dlpi_phdr[i].p_type == PT_DYNAMIC)
            *static_cast<bool*>(out) =
                BoundAtLoad(reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr));
        return 1;  // the first object is the program
      },
      &bound);
  return bound;
}

void* Open(const char* name, int mode) {
  void* handle = dlopen((kDir + "/" + name).c_str(), mode);
  if (handle == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    std::exit(1);
  }
  return handle;
}

enum class Call { Linked, Loaded };

// One first call, on this thread, into a fresh load of the calling library
// (opened with `mode`), made while another thread is well inside its load.
double FirstCall(int mode, Call call) {
  void* caller = Open("libquorvane_binding_caller.so", mode | RTLD_LOCAL);
  auto* linked = reinterpret_cast<double (*)(double)>(dlsym(caller, "quorvane_binding_call_linked"));
  auto* loaded = reinterpret_cast<int (*)(int)>(dlsym(caller, "quorvane_binding_call_loaded"));
  std::thread loader([] { dlclose(Open("libquorvane_binding_slow.so", RTLD_NOW | RTLD_LOCAL)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const double start = NowMs();
  volatile double sink = call == Call::Linked ? linked(0.5) : double(loaded(2));
  (void)sink;
  const double ms = NowMs() - start;
  loader.join();
  dlclose(caller);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::max(1, std::atoi(argv[i] + 7));
  // The function the calling library does not list, opened for everyone.
  Open("libquorvane_binding_target.so", RTLD_NOW | RTLD_GLOBAL);
  std::printf("this program's own functions: %s\n", ProgramBoundAtLoad() ? "bound at load" : "bound at first call");
  std::printf("a library's first call while another thread loads a library (300 ms), %d runs: ms median / longest\n",
              runs);
  struct Case {
    const char* what;
    int mode;
    Call call;
  };
  const Case cases[] = {
      {"bound at first call, to a library linked at start (the maths library)", RTLD_LAZY, Call::Linked},
      {"bound at first call, to a library opened at run time", RTLD_LAZY, Call::Loaded},
      {"bound at load, to a library opened at run time", RTLD_NOW, Call::Loaded},
  };
  for (const Case& c : cases) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) ms.push_back(FirstCall(c.mode, c.call));
    std::sort(ms.begin(), ms.end());
    std::printf("  %-70s %9.3f %9.3f\n", c.what, ms[ms.size() / 2], ms.back());
  }
  return 0;
}
