#pragma once
// The MIDI system the program's outputs talk to: the ALSA sequencer where
// /dev/snd/seq exists, otherwise an in-process Virtual system whose
// destinations tests create and which records every message with the time
// it leaves.
#include <QString>
#include <functional>
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <vector>

namespace MidiSystem {

// A destination endpoint. `Id` stays the same for one endpoint as long as it
// exists ("client:port" on ALSA); `Name` is its display name.
struct Endpoint {
  QString Id;
  QString Name;
};

// A registered client with one output port.
class Client {
 public:
  virtual ~Client() = default;
  // Every destination of the system, in a stable order.
  virtual std::vector<Endpoint> Destinations() = 0;
  // Sends one message to the endpoint. `stampNs` is a time of the monotonic
  // clock (HostTimeNs) at which it is due; 0 or a time already past sends at
  // once. False when the endpoint is gone or the system refused the message.
  virtual bool Send(const QString& endpointId, const std::vector<quint8>& bytes, quint64 stampNs) = 0;
};

enum class Backend { Automatic, Virtual, Alsa };

// Which system new clients use. Automatic: the one the environment variable
// QUORVANE_MIDI_BACKEND names ("virtual" or "alsa", in any case); without
// either, ALSA when /dev/snd/seq exists and opens, else Virtual. The module
// reset returns the choice to Automatic.
void SelectBackend(Backend backend);
Backend SelectedBackend();
// The back-end new clients get now (Virtual or Alsa).
Backend EffectiveBackend();

// Registers a client with the given name; nullptr and `error` set when the
// system refuses it.
std::unique_ptr<Client> OpenClient(const QString& name, QString* error);

// Tells the user, once per run, that MIDI output could not be set up and that
// the program goes on without it: through the notice the window layer
// installs (midi/ui/MidiMessages); without one only the log hears of it.
void ReportSetUpFailure(const QString& error);
// How a set-up failure reaches the user, given the system's reason. The
// window layer installs it once at start-up; it is wiring, not state, so the
// module reset keeps it. Returns the notice it replaces.
using SetUpFailureNotice = std::function<void(const QString& error)>;
SetUpFailureNotice InstallSetUpFailureNotice(SetUpFailureNotice notice);

// The clock time stamps are given in: nanoseconds of the monotonic clock
// (the Virtual system's own clock while it is selected).
quint64 HostTimeNs();

// The in-process system.
namespace Virtual {

struct Message {
  QString Destination;  // the endpoint's name
  std::vector<quint8> Bytes;
  quint64 TimeNs;       // when it left, on the Virtual clock (the monotonic clock in real-clock mode)
  QString ClientName;
};

// Removes every destination, message and pending message, sets the clock to
// 1 s, returns to the hand clock and lets the next set-up failure be told
// again.
void Reset();
// Adds a destination; returns its id.
QString AddDestination(const QString& name);
void RemoveDestination(const QString& id);
// Makes the next client registrations fail (true) or succeed.
void RefuseClients(bool refuse);
// Messages that have left, in the order they left.
std::vector<Message> Delivered();
void ClearDelivered();
// Called for every message as it leaves, on the thread it leaves on and
// before it joins Delivered(), so that a test can see what the program's
// state was at that moment; it must not call back into this system.
// nullptr stops it; both resets do too.
using DeliveryWatcher = void (*)(const Message& message);
void WatchDeliveries(DeliveryWatcher watcher);
// The Virtual clock; advancing it delivers the messages stamped up to the new time.
quint64 Now();
void AdvanceClock(quint64 ns);

// The real-clock mode, for timing the players against real time: while it
// is on, Now() and HostTimeNs() read the monotonic clock, AdvanceClock does
// nothing, and a thread of the Virtual system lets each message stamped in
// the future leave when its stamp comes (earliest stamp first; equal stamps
// in the order sent). Sending from any thread is safe. Off at start-up,
// after Reset() and after the module reset; switching either way drops the
// messages still waiting, as their stamps are times of the other clock.
// Switching off returns once the thread has ended.
void UseRealClock(bool on);

}  // namespace Virtual

}  // namespace MidiSystem
