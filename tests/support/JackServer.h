#pragma once
// A JACK server of the test's own, on the dummy driver, so the PortAudio output
// has a real device to play to on a machine without a sound card. It runs under
// a private name (set as JACK_DEFAULT_SERVER for this process, so PortAudio and
// our own clients find it), and is stopped when the object goes. PortAudio
// joins the server it finds when first set up and stays with it, so a process
// starts its server before any PortAudio use and keeps it until it ends.
#include <QByteArray>
#include <QString>
#include <memory>

#include "tests/support/ChildProgram.h"

namespace testsupport {

class JackServer {
 public:
  // The dummy driver's period; 256 frames (5.8 ms) is a usual live setting.
  // Its rate: 44,100 Hz unless told (48,000 is what most interfaces run at).
  explicit JackServer(int periodFrames = 256, int sampleRate = 44100);
  ~JackServer();
  JackServer(const JackServer&) = delete;
  JackServer& operator=(const JackServer&) = delete;

  // Starts jackd and waits (bounded) until a client can connect. False, with
  // Error() saying why, when it cannot.
  bool Start();
  void Stop();
  // Ends the server with `signal` (SIGKILL: killed; SIGTERM: ended) and waits
  // until it has gone, leaving the name set: Start then starts it again under
  // the same name, as a user starts the audio server again.
  bool End(int signal);
  // Stops the server where it is (SIGSTOP: it hangs, and tells its clients
  // nothing) and lets it go on (SIGCONT). False when it does not run. A
  // guard of its own lets a paused server go on should this process end
  // meanwhile (killed at its time-out): it then takes its end signal.
  bool Pause();
  bool Continue();
  QString Name() const { return name_; }
  QString Error() const { return error_; }
  int PeriodFrames() const { return periodFrames_; }
  int SampleRate() const { return sampleRate_; }
  // The rate of the next Start, as a user starts the server again at another.
  void SetSampleRate(int sampleRate) { sampleRate_ = sampleRate; }
  // Whether one of jackd's threads got real-time scheduling: without it,
  // busy threads elsewhere can make the server miss periods.
  bool RealTime() const;
  // jackd's own CPU time (user + system) so far, in seconds; -1 when unknown.
  double CpuSeconds() const;
  // What jackd has said so far (it names the client a missed period waited for).
  QString Log();

 private:
  int periodFrames_;
  int sampleRate_;
  QString name_;
  QString error_;
  bool setEnv_ = false;
  QByteArray oldEnv_;  // JACK_DEFAULT_SERVER as it was, put back on Stop
  bool hadEnv_ = false;
  // jackd, started with fork and exec (which the thread sanitizer follows);
  // null once it has ended.
  std::unique_ptr<ChildProgram> server_;
  // A guard while the server is paused: a shell that sends it SIGCONT once
  // its input (ours) closes.
  std::unique_ptr<ChildProgram> guard_;
  // The server was killed and its place in the JACK servers' table (eight
  // for the machine), its shared memory and its socket are left: a server
  // started under its name takes them over, and leaves nothing when ended.
  bool killed_ = false;
  QByteArray log_;
  bool Running();
  // Starts jackd under name_ and waits until it takes clients.
  bool Launch();
  // Ends the server with `signal`, a paused one too; SIGKILL after 5 s.
  bool EndServer(int signal);
  // Takes over and ends what servers killed before left behind: this one's,
  // and those of test processes that have gone.
  void ClearLeftovers();

};

}  // namespace testsupport
