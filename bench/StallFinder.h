#pragma once
// What the UI thread was doing when it did not come back to its event loop
// in time (--stalls of the show benchmarks). A thread of the benchmark posts
// a small event to the UI thread and waits for it to be delivered; while one
// is overdue (threshold_ms), it interrupts the UI thread with a signal every
// 10 ms whose handler copies the thread's stack (backtrace(), into a fixed
// store: nothing is allocated in the handler). After the run each stall is
// printed with its length, its moment and the stacks taken in it, resolved
// to file:line through the build's line tables (addr2line) or, for the
// libraries without them, to the symbol's name. Every event delivered 1 ms
// or more late is kept too (its post and delivery), so that the longest step
// of the UI thread around a moment (a song's start) can be asked for. Nothing
// of it runs without --stalls, and nothing of it is in the program.
#include <cxxabi.h>
#include <filesystem>
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace benchsupport {

class StallFinder {
 public:
  static constexpr int kFrames = 40;
  static constexpr int kSamples = 4096;
  static constexpr int kStalls = 1024;
  static constexpr int kSamplesPerStall = 12;
  static constexpr size_t kSteps = 1 << 20;  // late deliveries kept (more than an hour of them on a busy machine)

  struct Sample {
    // Steady clock, microseconds: when the stack was asked for, and taken. A
    // thread inside a system call that cannot be interrupted (a disk sync)
    // takes the signal only when the call returns: the stack then shows the
    // call, and the time between the two is spent in it.
    int64_t asked = 0;
    int64_t at = 0;
    int frames = 0;
    void* pc[kFrames];
  };
  struct Stall {
    int64_t start = 0, end = 0;  // the overdue event's post and delivery
    int firstSample = 0, samples = 0;
  };

  // Made on the UI thread, whose stacks it takes.
  explicit StallFinder(int thresholdMs = 30) : thresholdUs_(int64_t(thresholdMs) * 1000), ui_(pthread_self()) {
    Self() = this;
    void* warm[4];
    backtrace(warm, 4);  // loads the unwinder now, not in the handler
    struct sigaction sa {};
    sa.sa_sigaction = &StallFinder::OnSignal;
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGUSR2, &sa, &previous_);
    samples_ = std::make_unique<std::array<Sample, kSamples>>();
    steps_.reserve(kSteps);
    watch_ = std::thread([this] { Watch(); });
  }
  ~StallFinder() {
    Stop();
    sigaction(SIGUSR2, &previous_, nullptr);
    Self() = nullptr;
  }
  StallFinder(const StallFinder&) = delete;
  StallFinder& operator=(const StallFinder&) = delete;

  void Stop() {
    stop_ = true;
    if (watch_.joinable()) watch_.join();
  }

  std::vector<Stall> Stalls() const { return std::vector<Stall>(stalls_.begin(), stalls_.begin() + stallCount_); }

  // The longest time an event posted to the UI thread from `from` to `to`
  // (steady clock, microseconds) waited for it (0: none waited 1 ms), and
  // when it was posted; after Stop().
  struct Step {
    int64_t posted = 0, us = 0;
  };
  Step LongestStep(int64_t from, int64_t to) const {
    Step longest;
    const auto first = std::lower_bound(steps_.begin(), steps_.end(), from,
                                        [](const Step& s, int64_t at) { return s.posted < at; });
    for (auto s = first; s != steps_.end() && s->posted <= to; ++s)
      if (s->us > longest.us) longest = *s;
    return longest;
  }
  // Whether some late deliveries were not kept (the store was full).
  bool StepsDropped() const { return stepsDropped_; }
  const Sample& SampleAt(int i) const { return (*samples_)[size_t(i)]; }

  // Prints every stall of at least `minMs`, `where` naming its moment (e.g.
  // against the song starts), with its stacks, the frames that are the same
  // as the sample before shown once.
  void Print(double minMs, const std::function<std::string(int64_t)>& where) const {
    const std::vector<Stall> all = Stalls();
    int shown = 0;
    for (const Stall& s : all) shown += double(s.end - s.start) / 1000 >= minMs;
    std::printf("UI thread stalls (an event posted to it delivered more than %.0f ms late): %zu, %d of them of at "
                "least %.0f ms%s\n",
                double(thresholdUs_) / 1000, all.size(), shown, minMs, dropped_ ? " (some not recorded: store full)" : "");
    std::map<void*, std::string> names = Resolve(all);
    for (const Stall& s : all) {
      const double ms = double(s.end - s.start) / 1000;
      if (ms < minMs) continue;
      std::printf("stall %.1f ms %s, %d stacks:\n", ms, where(s.start).c_str(), s.samples);
      std::string before;
      for (int i = 0; i < s.samples; ++i) {
        const Sample& sample = SampleAt(s.firstSample + i);
        std::string text;
        // Frames 0 and 1 are the handler and the signal's return; the
        // frames below the event's delivery are the event loop's.
        for (int f = 2; f < sample.frames; ++f) {
          const std::string& name = names[sample.pc[f]];
          if (name.rfind("QApplicationPrivate::notify_helper", 0) == 0 || name.rfind("g_main_context_dispatch", 0) == 0 ||
              name.rfind("QCoreApplication::notifyInternal2", 0) == 0) {
            text += "      (event loop)\n";
            break;
          }
          text += "      " + name + "\n";
        }
        if (sample.at - sample.asked > 2000)
          std::printf("    asked at +%.1f ms, taken at +%.1f ms (in the call until then):%s\n",
                      double(sample.asked - s.start) / 1000, double(sample.at - s.start) / 1000,
                      text == before ? " the same stack" : "");
        else
          std::printf("    at +%.1f ms:%s\n", double(sample.at - s.start) / 1000, text == before ? " the same stack" : "");
        if (text != before) std::printf("%s", text.c_str());
        before = text;
      }
    }
  }

 private:
  static StallFinder*& Self() {
    static StallFinder* self = nullptr;
    return self;
  }
  static int64_t Now() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  static void OnSignal(int, siginfo_t*, void*) {
    StallFinder* self = Self();
    if (self == nullptr) return;
    const int i = self->takeInto_.load();
    if (i >= 0 && i < kSamples) {
      Sample& s = (*self->samples_)[size_t(i)];
      s.at = Now();
      s.frames = backtrace(s.pc, kFrames);
    }
    self->taken_.store(true);
  }

  void Watch() {
    int64_t posted = 0;
    uint64_t sent = 0;
    int stall = -1;
    int64_t nextSample = 0;
    while (!stop_.load()) {
      if (delivered_.load() == sent) {
        if (sent > 0 && deliveredAt_.load() - posted >= 1000) {
          if (steps_.size() < kSteps) steps_.push_back({posted, deliveredAt_.load() - posted});
          else stepsDropped_ = true;
        }
        if (stall >= 0) {
          stalls_[size_t(stall)].end = deliveredAt_.load();
          stall = -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        posted = Now();
        const uint64_t seq = ++sent;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, seq] {
              deliveredAt_.store(Now());
              delivered_.store(seq);
            },
            Qt::QueuedConnection);
        continue;
      }
      const int64_t now = Now();
      if (now - posted > thresholdUs_) {
        if (stall < 0) {
          if (stallCount_ < kStalls) {
            stall = stallCount_++;
            stalls_[size_t(stall)] = Stall{posted, 0, sampleCount_, 0};
          } else {
            dropped_ = true;
          }
          nextSample = now;
        }
        if (stall >= 0 && now >= nextSample && stalls_[size_t(stall)].samples < kSamplesPerStall &&
            sampleCount_ < kSamples) {
          taken_ = false;
          (*samples_)[size_t(sampleCount_)].asked = now;
          takeInto_ = sampleCount_;
          pthread_kill(ui_, SIGUSR2);
          while (!taken_.load() && !stop_.load()) std::this_thread::sleep_for(std::chrono::microseconds(100));
          takeInto_ = -1;
          if (taken_.load()) {
            ++sampleCount_;
            ++stalls_[size_t(stall)].samples;
          }
          nextSample = Now() + 10000;
        }
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (stall >= 0) stalls_[size_t(stall)].end = Now();
  }

  // Each address of the stalls' stacks as "function (file:line)", through
  // addr2line for the objects with line tables. The benchmark's own frames
  // are read from the file this process runs (/proc/PID/exe), not from its
  // path: a build while it ran may have put another program there since.
  std::map<void*, std::string> Resolve(const std::vector<Stall>& all) const {
    std::map<std::string, std::set<std::pair<uintptr_t, void*>>> byObject;
    std::map<void*, std::string> names;
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&StallFinder::OnSignal), &self);
    const std::string running = "/proc/" + std::to_string(getpid()) + "/exe";
    for (const Stall& s : all)
      for (int i = 0; i < s.samples; ++i) {
        const Sample& sample = SampleAt(s.firstSample + i);
        for (int f = 0; f < sample.frames; ++f) {
          void* pc = sample.pc[f];
          if (names.count(pc)) continue;
          Dl_info info{};
          if (dladdr(pc, &info) == 0 || info.dli_fname == nullptr) {
            names[pc] = "??";
            continue;
          }
          std::string symbol = info.dli_sname ? Demangled(info.dli_sname) : std::string("?");
          names[pc] = symbol + " (" + info.dli_fname + ")";
          // A return address: the call is the byte before it.
          const bool program = self.dli_fbase != nullptr && info.dli_fbase == self.dli_fbase;
          byObject[program ? running : info.dli_fname].insert({uintptr_t(pc) - uintptr_t(info.dli_fbase) - 1, pc});
        }
      }
    for (const auto& [object, addresses] : byObject) {
      std::string command = "addr2line -C -f -i -a -e '" + object + "'";
      for (const auto& [offset, pc] : addresses) {
        char text[32];
        std::snprintf(text, sizeof text, " 0x%lx", static_cast<unsigned long>(offset));
        command += text;
      }
      FILE* out = popen(command.c_str(), "r");
      if (out == nullptr) continue;
      std::map<uintptr_t, void*> pcOf;
      for (const auto& [offset, pc] : addresses) pcOf[offset] = pc;
      char line[4096];
      void* current = nullptr;
      std::string resolved, function;
      auto flush = [&] {
        if (current != nullptr && !resolved.empty()) names[current] = resolved;
        resolved.clear();
      };
      while (std::fgets(line, sizeof line, out)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (text.rfind("0x", 0) == 0) {
          flush();
          const auto it = pcOf.find(uintptr_t(std::strtoull(text.c_str(), nullptr, 16)));
          current = it == pcOf.end() ? nullptr : it->second;
          function.clear();
        } else if (function.empty()) {
          function = text;
        } else {
          // file:line of `function`; inlined callers follow as pairs.
          if (text.rfind("??", 0) != 0) {
            const size_t cut = text.find(" (discriminator");
            std::string place = cut == std::string::npos ? text : text.substr(0, cut);
            place = InRepository(place);
            resolved += (resolved.empty() ? "" : " <inlined in> ") + function + " (" + place + ")";
          }
          function.clear();
        }
      }
      flush();
      pclose(out);
    }
    return names;
  }
  // "file:line" of a source of the repository relative to it (the line
  // tables may name another checkout of it, compiled from a shared cache).
  static std::string InRepository(const std::string& place) {
    // Relative to the working folder when the build named this header so.
    std::string root = SourceRoot();
    if (!root.empty() && root[0] != '/') root.clear();
    const std::string file = place.substr(0, place.rfind(':'));
    if (file.empty() || file[0] != '/') return place;
    for (size_t at = file.find('/', 1); at != std::string::npos; at = file.find('/', at + 1))
      if (std::filesystem::exists(root + file.substr(at + 1)) && file.compare(at + 1, 6, "build/") != 0 &&
          file.compare(at + 1, 4, "usr/") != 0)
        return place.substr(at + 1);
    return place;
  }
  // The repository's folder, as this header's path names it.
  static std::string SourceRoot() {
    const std::string self = __FILE__;
    const size_t at = self.rfind("bench/StallFinder.h");
    return at == std::string::npos ? std::string() : self.substr(0, at);
  }
  static std::string Demangled(const char* name) {
    int status = 0;
    char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && text ? text : name;
    std::free(text);
    return out;
  }

  const int64_t thresholdUs_;
  const pthread_t ui_;
  struct sigaction previous_ {};
  std::unique_ptr<std::array<Sample, kSamples>> samples_;
  std::array<Stall, kStalls> stalls_{};
  int stallCount_ = 0, sampleCount_ = 0;
  bool dropped_ = false;
  std::vector<Step> steps_;  // written by the watching thread only, read after Stop()
  bool stepsDropped_ = false;
  std::atomic<int> takeInto_{-1};
  std::atomic<bool> taken_{false}, stop_{false};
  std::atomic<uint64_t> delivered_{0};
  std::atomic<int64_t> deliveredAt_{0};
  std::thread watch_;
};

}  // namespace benchsupport
