#pragma once
// The program's real output on a real device for a benchmark: a private JACK
// server on the dummy driver (256-frame period and 44,100 Hz unless told;
// at another rate the output resamples the engine's sound), the program's
// device output on it (it plays to JACK itself), and a client of our own
// that counts the server's xruns.
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "platform/media/AudioOutput.h"
#include "platform/media/DeviceOutput.h"
#include "tests/support/JackRecorder.h"
#include "tests/support/JackServer.h"

namespace benchsupport {

class JackOutputRun {
 public:
  static constexpr int kPeriodFrames = 256;

  // `recordFrames`: how much of what the output sends our client keeps (0:
  // nothing, it only counts xruns); `periodFrames`: the server's period;
  // `sampleRate`: its rate.
  explicit JackOutputRun(int64_t recordFrames = 0, int periodFrames = kPeriodFrames,
                         int sampleRate = platform::media::kSampleRate)
      : server_(periodFrames, sampleRate), recorder_(recordFrames) {}

  // Comes before the output is opened: it finds the server under the name
  // this sets. False, with Error(), when the run cannot be made on JACK; the
  // steps after it then fail as well.
  bool StartServer() {
    if (!server_.Start()) return Fail(QStringLiteral("no JACK server: ") + server_.Error());
    return true;
  }

  // The program's device output, on the server. A benchmark that measures
  // its process opens it after what must not pay for it.
  bool OpenOutput() {
    if (!error_.isEmpty()) return false;
    output_ = std::make_unique<platform::media::DeviceOutput>();
    const platform::media::OutputStatus status = output_->Status();
    if (status.state != platform::media::OutputState::Open)
      return Fail(QStringLiteral("the output found no JACK server: ") + status.reason);
    // Anything else is a card, not our server.
    if (output_->Name() != QStringLiteral("JACK"))
      return Fail(QStringLiteral("the output plays to \"%1\", not the JACK server").arg(output_->Name()));
    return true;
  }

  // From here on the server's xruns are counted; when recording, our client
  // records what the output sends from here on too.
  bool StartCounting(bool record = false) {
    if (!error_.isEmpty()) return false;
    if (!recorder_.Open(server_.Name())) return Fail(recorder_.Error());
    if (record) {
      const QString why = recorder_.ConnectToOutput();
      if (!why.isEmpty()) return Fail(why);
    }
    xrunsBefore_ = recorder_.Xruns();
    periodsBefore_ = recorder_.Periods();
    return true;
  }
  int Xruns() const { return recorder_.Xruns() - xrunsBefore_; }

  // The control beside the program's figures: the server with only a client
  // of ours that does nothing (it reads no port and records nothing), for
  // `seconds`, under whatever load the caller keeps up meanwhile. On a
  // virtual machine the server alone loses some periods; the program's run
  // is weighed against these. Comes before OpenOutput (the output's client
  // would be on the server too).
  struct ServerAlone {
    bool made = false;
    int xruns = 0;
    int64_t periods = 0;
  };
  ServerAlone RunServerAlone(double seconds) {
    ServerAlone figures;
    if (!error_.isEmpty() || output_) return figures;
    testsupport::JackRecorder idle;
    if (!idle.Open(server_.Name())) {
      Fail(idle.Error());
      return figures;
    }
    const int xruns = idle.Xruns();
    const int64_t periods = idle.Periods();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    figures.xruns = idle.Xruns() - xruns;
    figures.periods = idle.Periods() - periods;
    figures.made = true;
    return figures;
  }
  int64_t Periods() const { return recorder_.Periods() - periodsBefore_; }

  // The same control with the program's graph around the idle client: a
  // client that only writes silence to two output ports, joined to the
  // server's playback and to the benchmark's recorder, which records it, as
  // the program's output is joined in a measured run. Each period the server
  // then wakes two clients in turn, as it does in that run.
  ServerAlone RunSilentClientWithRecorder(double seconds) {
    ServerAlone figures;
    if (!error_.isEmpty() || output_) return figures;
    jack_status_t status{};
    const QByteArray name = server_.Name().toUtf8();
    jack_client_t* silent = jack_client_open("quorvane-silent", jack_options_t(JackNoStartServer | JackServerName),
                                             &status, name.constData());
    if (silent == nullptr) {
      Fail(QStringLiteral("could not join the JACK server for the silent client"));
      return figures;
    }
    static jack_port_t* outs[2];
    outs[0] = jack_port_register(silent, "out_l", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    outs[1] = jack_port_register(silent, "out_r", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(
        silent,
        [](jack_nframes_t n, void*) {
          for (jack_port_t* port : outs) std::fill_n(static_cast<float*>(jack_port_get_buffer(port, n)), n, 0.0f);
          return 0;
        },
        nullptr);
    testsupport::JackRecorder recorder(int64_t((seconds + 30) * platform::media::kSampleRate));
    const auto finish = [&] {
      jack_deactivate(silent);
      jack_client_close(silent);
    };
    if (outs[0] == nullptr || outs[1] == nullptr || jack_activate(silent) != 0) {
      finish();
      Fail(QStringLiteral("could not start the silent client"));
      return figures;
    }
    const char** playback = jack_get_ports(silent, "^system:playback_", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput);
    for (int c = 0; c < 2 && playback != nullptr && playback[c] != nullptr; ++c)
      jack_connect(silent, jack_port_name(outs[c]), playback[c]);
    if (playback != nullptr) jack_free(playback);
    if (!recorder.Open(server_.Name()) || !recorder.ConnectToOutput().isEmpty()) {
      finish();
      Fail(QStringLiteral("could not join the recorder to the silent client"));
      return figures;
    }
    const int xruns = recorder.Xruns();
    const int64_t periods = recorder.Periods();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    figures.xruns = recorder.Xruns() - xruns;
    figures.periods = recorder.Periods() - periods;
    figures.made = true;
    finish();
    return figures;
  }

  platform::media::Output* Output() const { return output_.get(); }
  const testsupport::JackRecorder& Recorder() const { return recorder_; }
  // Ours to hold up (StallOnce): the server then loses periods, as under load.
  testsupport::JackRecorder& Recorder() { return recorder_; }
  const testsupport::JackServer& Server() const { return server_; }
  QString Error() const { return error_; }

  // The server's period, both latencies and whether jackd runs real-time.
  void PrintSetup() const {
    const double latency = output_->Latency();
    std::printf("JACK at %d Hz: server period %d frames, output latency %.1f ms (%.0f frames), "
                "server playback latency %d frames, jackd real-time %s\n",
                server_.SampleRate(), recorder_.PeriodFrames(), latency * 1000, latency * server_.SampleRate(),
                recorder_.PlaybackLatencyFrames(), server_.RealTime() ? "yes" : "no");
  }

 private:
  bool Fail(const QString& why) {
    error_ = why;
    return false;
  }
  // In the order they start: they go in reverse, the output before the server.
  testsupport::JackServer server_;
  testsupport::JackRecorder recorder_;
  std::unique_ptr<platform::media::DeviceOutput> output_;
  QString error_;
  int xrunsBefore_ = 0;
  int64_t periodsBefore_ = 0;
};

}  // namespace benchsupport
