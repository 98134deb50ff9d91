#include "midi/CoreMIDI.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/ModuleState.h"

namespace CoreMIDI {

namespace {

struct State {
  // The song player thread and the user interface both use this output.
  std::recursive_mutex mutex;
  std::unique_ptr<MidiSystem::Client> client;
  std::vector<MidiSystem::Endpoint> realDestinations;
  QString currentDest;

  void Reset() {
    std::unique_ptr<MidiSystem::Client> old;  // closed after the lock is left
    std::lock_guard<std::recursive_mutex> lock(mutex);
    old.swap(client);
    realDestinations = {};
    currentDest = QString();
  }
};

constinit State state;
platform::ModuleReset reset("CoreMIDI", [] { state.Reset(); });

bool DataOk(qint32 v) { return v >= 0 && v <= 127; }
bool ChannelOk(qint32 c) { return c >= 0 && c <= 15; }

void Send(std::vector<quint8> bytes, quint64 stamp) {
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  if (!state.client || state.currentDest.isEmpty()) return;
  state.client->Send(state.currentDest, bytes, stamp);
}

}  // namespace

std::vector<MidiSystem::Endpoint>& realDestinations = state.realDestinations;

QString CurrentDest() {
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  return state.currentDest;
}

void SetCurrentDest(const QString& endpointId) {
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  state.currentDest = endpointId;
}

void CMInitMIDI() {
  QString error;
  std::unique_ptr<MidiSystem::Client> client = MidiSystem::OpenClient(QStringLiteral("Quorvane"), &error);
  if (!client) {
    MidiSystem::ReportSetUpFailure(error);
    return;
  }
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  state.client = std::move(client);
  CMSetupDestinations();
}

void CMSetupDestinations() {
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  state.realDestinations = state.client ? state.client->Destinations() : std::vector<MidiSystem::Endpoint>{};
}

QString GetDeviceNames(const MidiSystem::Endpoint& endpoint) { return endpoint.Name; }

bool IsSetUp() {
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  return state.client != nullptr;
}

void SendNoteOff(qint32 note, qint32 channel, quint64 stamp) {
  if (ChannelOk(channel) && DataOk(note)) Send({quint8(0x80 + channel), quint8(note), 0}, stamp);
}

void SendNoteOn(qint32 note, qint32 velocity, qint32 channel, quint64 stamp) {
  if (ChannelOk(channel) && DataOk(note) && DataOk(velocity))
    Send({quint8(0x90 + channel), quint8(note), quint8(velocity)}, stamp);
}

void SendPolyAfterTouch(qint32 channel, qint32 note, qint32 pressure, quint64 stamp) {
  if (ChannelOk(channel) && DataOk(note) && DataOk(pressure))
    Send({quint8(0xA0 + channel), quint8(note), quint8(pressure)}, stamp);
}

void SendCtlMsg(qint32 channel, qint32 controller, qint32 value, quint64 stamp) {
  if (ChannelOk(channel) && DataOk(controller) && DataOk(value))
    Send({quint8(0xB0 + channel), quint8(controller), quint8(value)}, stamp);
}

void SendPgm(qint32 channel, qint32 program, quint64 stamp) {
  if (ChannelOk(channel) && DataOk(program)) Send({quint8(0xC0 + channel), quint8(program)}, stamp);
}

void SendChannelAT(qint32 channel, qint32 pressure, quint64 stamp) {
  if (ChannelOk(channel) && DataOk(pressure)) Send({quint8(0xD0 + channel), quint8(pressure)}, stamp);
}

void SendPitchWheel(qint32 channel, qint32 data1, qint32 data2, quint64 stamp) {
  if (ChannelOk(channel) && DataOk(data1) && DataOk(data2))
    Send({quint8(0xE0 + channel), quint8(data1), quint8(data2)}, stamp);
}

void SendReset() {
  for (qint32 channel = 0; channel <= 15; ++channel) SendCtlMsg(channel, 121, 0, 0);
}

void ShutDown() { state.Reset(); }

}  // namespace CoreMIDI
