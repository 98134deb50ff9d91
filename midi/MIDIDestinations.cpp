#include "midi/MIDIDestinations.h"

#include <algorithm>
#include <cmath>

#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "midi/CoreMIDI.h"
#include "midi/MIDIPlayer.h"
#include "midi/MidiJobs.h"
#include "midi/MidiLink.h"
#include "platform/ModuleState.h"
#include "platform/NumberText.h"

namespace {

// The destination list (user interface thread) and the song destination with
// its playback switches (read by the song player too, hence atomic).
struct State {
  QHash<QString, qint32> DestinationDictionary;
  qint32 NumberOfMIDIDestinations = 0;
  QStringList MIDIDestinationNames;
  std::atomic<qint32> MIDIFileDestination{-1};
  std::atomic<bool> SendMIDIPreEventsFlag{true};
  std::atomic<bool> SendMIDINotesOffFlag{true};

  void Reset() {
    DestinationDictionary = QHash<QString, qint32>();
    NumberOfMIDIDestinations = 0;
    MIDIDestinationNames = QStringList();
    MIDIFileDestination = -1;
    SendMIDIPreEventsFlag = true;
    SendMIDINotesOffFlag = true;
  }
};

constinit State state;
platform::ModuleReset reset("MIDIDestinations", [] { state.Reset(); });

}  // namespace

namespace GlobalMethods {

QHash<QString, qint32>& DestinationDictionary = state.DestinationDictionary;
qint32& NumberOfMIDIDestinations = state.NumberOfMIDIDestinations;
QStringList& MIDIDestinationNames = state.MIDIDestinationNames;

void SetupMIDIDestinations() {
  const qint32 count = MidiLink::MidiLinkGetNumberOfDestinations();
  NumberOfMIDIDestinations = count;
  DestinationDictionary.clear();
  MIDIDestinationNames = QStringList{QString()};
  for (qint32 i = 0; i < count; ++i) {
    const QString name = MidiLink::MidiLinkGetMidiDestinationName(i);
    MIDIDestinationNames.append(name);
    DestinationDictionary.insert(name, i);
  }
}

}  // namespace GlobalMethods

namespace MIDIPlayer {

std::atomic<qint32>& MIDIFileDestination = state.MIDIFileDestination;
std::atomic<bool>& SendMIDIPreEventsFlag = state.SendMIDIPreEventsFlag;
std::atomic<bool>& SendMIDINotesOffFlag = state.SendMIDINotesOffFlag;

void SetMIDIFileDestination() {
  const QString name = PrefsStore::GetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("QuickTime Audio"));
  qint32 found = -1;
  for (auto it = GlobalMethods::DestinationDictionary.cbegin(); it != GlobalMethods::DestinationDictionary.cend(); ++it)
    if (it.key().compare(name, Qt::CaseInsensitive) == 0 && (found < 0 || it.key() == name)) found = it.value();
  MIDIFileDestination = found;
  SendMIDIPreEventsFlag = PrefsStore::GetPrefBoolean(QStringLiteral("SendMIDIPreEvents"), true);
  SendMIDINotesOffFlag = PrefsStore::GetPrefBoolean(QStringLiteral("SendMIDINotesOff"), true);
}

void SendAllMIDINotesOff() {
  const qint32 destination = MIDIFileDestination;
  for (qint32 channel = 1; channel <= 16; ++channel)
    for (qint32 note = 0; note <= 127; ++note) MidiLink::MidiLinkNoteOff(destination, note, channel);
}

void SendMIDIChannelResets() {
  const qint32 destination = MIDIFileDestination;
  for (qint32 channel = 1; channel <= 16; ++channel) MidiLink::MidiLinkSendCtlMsg(destination, channel, 121, 0);
}

void ResetMIDISystem() {
  SendAllMIDINotesOff();
  MidiLink::MidiLinkReset(MIDIFileDestination);
  // The messages above go out through the old client before it is closed,
  // and the close is done before the new client is made.
  MidiLink::MidiLinkCloseMIDIDestination(MIDIFileDestination);
  MidiLink::WaitForPendingJobs();
  MidiLink::MidiLinkInitialize();
  GlobalMethods::SetupMIDIDestinations();
  SetMIDIFileDestination();
  SendMIDIChannelResets();
}

void SetMIDIChannelVolumes(qint32 volume) {
  const qint32 destination = MIDIFileDestination;
  if (destination < 0) return;
  // Before the first song every channel is at full level.
  const std::shared_ptr<const ParsedSong> song = LiveSong();
  const double factor = volume * 0.01;
  for (size_t k = 0; k < 16; ++k) {
    const qint32 level = song ? song->ChannelVolume[k] : 127;
    MidiLink::MidiLinkSendCtlMsg(destination, qint32(k) + 1, 7, platform::ToInt32(level * factor));
  }
}

void SendMIDIPreEvents(qint32 startEvent, double rowVolume) {
  // One song for the whole pass, whatever is switched meanwhile.
  const std::shared_ptr<const ParsedSong> song = LiveSong();
  if (!song) return;
  const ParsedSong& s = *song;
  const size_t n = std::min({s.EventType.size(), s.Channels.size(), s.MIDIParam1.size(), s.MIDIParam2.size()});
  for (qint32 i = 1; i < startEvent && size_t(i) < n; ++i) {
    const size_t k = size_t(i);
    if (s.EventType[k] == kControlChange) {
      qint32 value = s.MIDIParam2[k];
      if (s.MIDIParam1[k] == 7) value = platform::ToInt32(value * (rowVolume * 0.01));
      CoreMIDI::SendCtlMsg(s.Channels[k] - 1, s.MIDIParam1[k], value, 0);
    } else if (s.EventType[k] == kProgramChange) {
      CoreMIDI::SendPgm(s.Channels[k] - 1, s.MIDIParam1[k], 0);
    }
  }
}

void SendAllMIDINotesOffCM() {
  if (!CoreMIDI::IsSetUp()) return;
  for (int pass = 0; pass < 2; ++pass)
    for (qint32 channel = 1; channel <= 16; ++channel)
      for (qint32 note = 0; note <= 127; ++note) CoreMIDI::SendNoteOff(note, channel - 1, 0);
  CoreMIDI::SendReset();
}

}  // namespace MIDIPlayer
