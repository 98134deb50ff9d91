#include "midi/MidiLink.h"

#include <QProcess>
#include <QStandardPaths>
#include <memory>
#include <mutex>

#include "midi/MidiJobs.h"
#include "platform/ModuleState.h"

namespace MidiLink {

namespace {

struct State {
  // Guards the members below, which the callers and the worker share.
  std::mutex mutex;
  std::shared_ptr<MidiSystem::Client> client;
  QStringList MIDIDestinationName;
  std::vector<MidiSystem::Endpoint> realDestinations;
  QString currentDest;
  std::atomic<bool> MidiLinkClientIsInitialized{false};
  // Counts the opens, so that a close job can tell whether someone opened
  // again after it was asked for.
  std::atomic<quint64> openGeneration{0};

  void Reset() {
    // A job asked for earlier must not run against the fresh state.
    MidiJobs::Wait();
    std::shared_ptr<MidiSystem::Client> old;  // closed after the lock is left
    std::lock_guard<std::mutex> lock(mutex);
    old.swap(client);
    MIDIDestinationName = QStringList();
    realDestinations = {};
    currentDest = QString();
    MidiLinkClientIsInitialized = false;
    openGeneration = 0;
  }
};

// Constant-initialised: it outlives the job worker, whose last jobs still
// read it when the program ends.
constinit State state;
platform::ModuleReset reset("MidiLink", [] { state.Reset(); });

bool IndexInNames(qint32 d) { return d >= 0 && d < state.MIDIDestinationName.size(); }
bool DataOk(qint32 v) { return v >= 0 && v <= 127; }
bool ChannelOk(qint32 c) { return c >= 1 && c <= 16; }

// Starts a send job for the message. The destination is kept by name (and
// endpoint), so a list read again in the meantime cannot point the message
// at another device that now has the same position.
qint32 StartSendJob(qint32 destination, std::vector<quint8> bytes) {
  MidiSystem::Endpoint target;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!IndexInNames(destination)) return -1;
    target.Name = state.MIDIDestinationName[destination];
    if (destination < qint32(state.realDestinations.size())) target.Id = state.realDestinations[size_t(destination)].Id;
  }
  MidiJobs::Post([target, bytes = std::move(bytes)] {
    std::shared_ptr<MidiSystem::Client> client;
    QString endpoint;
    {
      std::lock_guard<std::mutex> lock(state.mutex);
      client = state.client;
      if (!client || !state.MidiLinkClientIsInitialized) return;
      for (const MidiSystem::Endpoint& e : state.realDestinations)
        if (e.Name == target.Name && (endpoint.isEmpty() || e.Id == target.Id)) endpoint = e.Id;
      if (endpoint.isEmpty()) return;  // that destination is gone
      state.currentDest = endpoint;
    }
    client->Send(endpoint, bytes, 0);
  });
  return 0;
}

}  // namespace

QStringList& MIDIDestinationName = state.MIDIDestinationName;
std::vector<MidiSystem::Endpoint>& realDestinations = state.realDestinations;
std::atomic<bool>& MidiLinkClientIsInitialized = state.MidiLinkClientIsInitialized;

QString CurrentDest() {
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.currentDest;
}

void MidiLinkInitialize() {
  QString error;
  std::shared_ptr<MidiSystem::Client> client = MidiSystem::OpenClient(QStringLiteral("Quorvane"), &error);
  if (!client) {
    state.MidiLinkClientIsInitialized = false;
    MidiSystem::ReportSetUpFailure(error);
    return;
  }
  std::vector<MidiSystem::Endpoint> endpoints = client->Destinations();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.client = std::move(client);
  state.realDestinations = std::move(endpoints);
  state.MIDIDestinationName.clear();
  for (const MidiSystem::Endpoint& e : state.realDestinations) state.MIDIDestinationName.append(e.Name);
  state.MidiLinkClientIsInitialized = true;
}

qint32 MidiLinkOpenMidiDestination(qint32 destination) {
  {
    // Counted under the lock a close job checks it under: that job has
    // either ended the client already (and it is made again below) or sees
    // this open and keeps it.
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!IndexInNames(destination)) return -1;
    ++state.openGeneration;
  }
  if (!state.MidiLinkClientIsInitialized) MidiLinkInitialize();
  if (!state.MidiLinkClientIsInitialized) return 0;
  std::lock_guard<std::mutex> lock(state.mutex);
  if (destination >= qint32(state.realDestinations.size())) return 0;
  state.currentDest = state.realDestinations[size_t(destination)].Id;
  return 1;
}

qint32 MidiLinkCloseMIDIDestination(qint32 destination) {
  (void)destination;
  const quint64 generation = state.openGeneration;
  MidiJobs::Post([generation] {
    std::shared_ptr<MidiSystem::Client> old;
    std::lock_guard<std::mutex> lock(state.mutex);
    // An open since this close was asked for keeps the client for its sends.
    if (state.openGeneration != generation) return;
    old.swap(state.client);
    state.MidiLinkClientIsInitialized = false;
  });
  return 0;
}

qint32 MidiLinkNoteOn(qint32 destination, qint32 note, qint32 channel, qint32 velocity) {
  if (!ChannelOk(channel) || !DataOk(note) || !DataOk(velocity)) return -1;
  return StartSendJob(destination, {quint8(0x90 + channel - 1), quint8(note), quint8(velocity)});
}

qint32 MidiLinkNoteOff(qint32 destination, qint32 note, qint32 channel) {
  if (!ChannelOk(channel) || !DataOk(note)) return -1;
  return StartSendJob(destination, {quint8(0x80 + channel - 1), quint8(note), 0});
}

qint32 MidiLinkSendPolyAT(qint32 destination, qint32 channel, qint32 note, qint32 pressure) {
  if (!ChannelOk(channel) || !DataOk(note) || !DataOk(pressure)) return -1;
  return StartSendJob(destination, {quint8(0xA0 + channel - 1), quint8(note), quint8(pressure)});
}

qint32 MidiLinkSendCtlMsg(qint32 destination, qint32 channel, qint32 controller, qint32 value) {
  if (!ChannelOk(channel) || !DataOk(controller) || !DataOk(value)) return -1;
  return StartSendJob(destination, {quint8(0xB0 + channel - 1), quint8(controller), quint8(value)});
}

qint32 MidiLinkSendPgm(qint32 destination, qint32 channel, qint32 program) {
  if (!ChannelOk(channel) || !DataOk(program)) return -1;
  return StartSendJob(destination, {quint8(0xC0 + channel - 1), quint8(program)});
}

qint32 MidiLinkReset(qint32 destination) {
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!IndexInNames(destination)) return -1;
    if (destination >= qint32(state.realDestinations.size())) return 0;
    state.currentDest = state.realDestinations[size_t(destination)].Id;
    // Marks the layer usable again; there is no client only when the
    // system refused one, and then the sends below go nowhere.
    state.MidiLinkClientIsInitialized = state.client != nullptr;
  }
  for (qint32 channel = 1; channel <= 16; ++channel) MidiLinkSendCtlMsg(destination, channel, 121, 0);
  return 0;
}

qint32 MidiLinkGetNumberOfDestinations() {
  std::lock_guard<std::mutex> lock(state.mutex);
  return qint32(state.MIDIDestinationName.size());
}

QString MidiLinkGetMidiDestinationName(qint32 index) {
  std::lock_guard<std::mutex> lock(state.mutex);
  return IndexInNames(index) ? state.MIDIDestinationName[index] : QString();
}

qint32 MidiLinkControlPanel(qint32 unused) {
  (void)unused;
  // The sequencer's patch-bay programs that may be installed, best first.
  for (const char* program : {"patchage", "qjackctl", "aconnectgui"}) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
    if (!path.isEmpty() && QProcess::startDetached(path, {})) return 0;
  }
  return -1;
}

void WaitForPendingJobs() { MidiJobs::Wait(); }

}  // namespace MidiLink
