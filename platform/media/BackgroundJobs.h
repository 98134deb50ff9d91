#pragma once
// One worker thread that runs jobs in the order given, for the media work
// that must not hold up the UI thread: opening a song (reading through a
// file), letting a player's old decoder go (it may still be loading a
// SoundFont). The jobs touch no widget.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::media {

class BackgroundJobs {
 public:
  BackgroundJobs() = default;
  BackgroundJobs(const BackgroundJobs&) = delete;
  BackgroundJobs& operator=(const BackgroundJobs&) = delete;
  // Runs what is left, then ends the thread.
  ~BackgroundJobs();

  void Post(std::function<void()> job);
  // Returns once every job posted before has run (at once while held).
  void WaitUntilIdle();
  // While held, no job is started: tests hold a queue to see what its caller
  // does meanwhile. Release starts them again.
  void SetHeld(bool held);
  bool Held() const;

 private:
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> jobs_;
  bool running_ = false;  // a job is being run
  bool quit_ = false;
  bool held_ = false;
  std::thread thread_;
};

// The media layer's two queues: openings, and old decoders let go (apart,
// so that a decoder slow to end never delays the next song's opening).
BackgroundJobs& OpeningJobs();
BackgroundJobs& ReleaseJobs();
// Waits for both: what was let go is gone, what was opened is ready.
void WaitForBackgroundMediaJobs();

}  // namespace platform::media
