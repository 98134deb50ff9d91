#include "engine/CueSenders.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "midievents/MIDIEventFile.h"
#include "engine/PedalCueTables.h"
#include "hotkeys/HotkeyEventFile.h"
#include "hotkeys/HotkeySender.h"
#include "lighting/LightEventRow.h"
#include "lighting/LightFileProbes.h"
#include "lighting/LightOutputState.h"
#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "platform/NumberText.h"
#include "platform/TextStreams.h"

namespace CueSenders {

using namespace GlobalMethods;

namespace {

constexpr int kTableChannels = 32;   // the fade tables hold channels 1-32
constexpr int kMIDIEventLines = 30;  // six sub-events of five lines
constexpr int kSubEventLines = 5;
constexpr int kKeepTarget = 999;

// The per-channel loops run to the channel count, never past the tables.
int ChannelCount() { return std::clamp<int>(NumberOfDMXChannels, 0, kTableChannels); }

bool ValidSlot(int slot) { return slot >= 1 && slot <= kPedalSlots; }

// The first line of a 32-channel scene, "Channels=32": the name before the
// first "=", as the channel-count probe reads it.
bool IsSceneHeader(const QString& line) {
  return line.section(QLatin1Char('='), 0, 0).compare(QLatin1String("Channels"), Qt::CaseInsensitive) == 0;
}

}  // namespace

SceneCue SceneCueFromLines(const QStringList& lines, qint32 announced) {
  SceneCue cue;
  const auto line = [&](qint64 i) { return i < lines.size() ? lines[static_cast<qsizetype>(i)] : QString(); };
  // A header is dropped whatever count it names: read as a value it would
  // shift every channel by one line.
  const qint64 first = !lines.isEmpty() && IsSceneHeader(lines.front()) ? 1 : 0;
  const qint64 count = std::max<qint64>(announced, 0);
  cue.Channels = static_cast<int>(std::min<qint64>(count, kTableChannels));
  for (int c = 1; c <= cue.Channels; ++c) cue.Values[c] = line(first + c - 1);
  // The fade times follow all the announced value lines, read or not.
  const qint64 speedsFrom = first + count;
  if (speedsFrom < lines.size()) {
    for (int c = 1; c <= cue.Channels; ++c) cue.Speeds[c] = platform::ValInt(line(speedsFrom + c - 1));
  }
  return cue;
}

std::optional<SceneCue> ReadSceneCue(const platform::FolderItem& file) {
  if (file.IsNull() || file.IsFolder()) return std::nullopt;
  const qint32 announced = GetChannelsInSavedScene(file);
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return std::nullopt;
  return SceneCueFromLines(platform::SplitLines(in->ReadAll()), announced);
}

void CutFadesShort(qint64 nowMicroseconds) {
  for (int c = 1; c <= ChannelCount(); ++c) {
    LightStartValue[c] = LightEndValue[c];
    LightSpeed[c] = 0;
    LightChangeStartTime[c] = double(nowMicroseconds);
  }
}

void FadeChannelTo(int channel, const QString& value, qint32 seconds, qint64 nowMicroseconds) {
  if (channel < 1 || channel > kTableChannels) return;
  // A fade under way restarts from where it was heading, not from halfway.
  LightStartValue[channel] = LightEndValue[channel];
  const qint32 target = platform::ValInt(value);
  LightEndValue[channel] = target == kKeepTarget ? LightStartValue[channel] : target;
  // A negative time would never let the fade finish.
  LightSpeed[channel] = std::clamp(seconds, 0, LightEventRow::MaxFadeSpeed);
  LightChangeStartTime[channel] = double(nowMicroseconds);
}

bool ApplyEndingScene(const std::optional<SceneCue>& scene, qint64 nowMicroseconds) {
  CutFadesShort(nowMicroseconds);
  if (!scene) return false;
  for (int c = 1; c <= scene->Channels; ++c) FadeChannelTo(c, scene->Values[c], scene->Speeds[c], nowMicroseconds);
  LightFades::StartLightFades();
  return true;
}

bool ApplyPedalScene(int slot, qint64 nowMicroseconds) {
  if (!ValidSlot(slot)) return false;
  const PedalCueTables& t = PedalCues();
  for (int c = 1; c <= ChannelCount(); ++c)
    FadeChannelTo(c, t.LightScene[slot][c], platform::ValInt(t.LightSceneSpeed[slot][c]), nowMicroseconds);
  LightFades::StartLightFades();
  return true;
}

std::optional<qint32> FindMIDIDestination(const QString& name) {
  const auto exact = DestinationDictionary.constFind(name);
  if (exact != DestinationDictionary.constEnd()) return exact.value();
  // Of several names that differ only in case, the lowest index: the
  // dictionary's own order is no order.
  std::optional<qint32> found;
  for (auto it = DestinationDictionary.cbegin(); it != DestinationDictionary.cend(); ++it)
    if (it.key().compare(name, Qt::CaseInsensitive) == 0 && (!found || it.value() < *found)) found = it.value();
  return found;
}

std::vector<MIDISend> MIDISendsOf(const QStringList& lines) {
  const auto line = [&](int i) { return i < lines.size() ? lines[i] : QString(); };
  std::vector<MIDISend> sends;
  for (int k = 0; k < kMIDIEventLines / kSubEventLines; ++k) {
    const int first = k * kSubEventLines;
    // Compared as a number, as the cue list does: "1.5" is no type.
    const double type = platform::Val(line(first));
    if (type != 1 && type != 2) continue;
    const std::optional<qint32> destination = FindMIDIDestination(line(first + 1));
    if (!destination) continue;
    MIDISend send;
    send.kind = type == 1 ? MIDISend::ProgramChange : MIDISend::ControlChange;
    send.destination = *destination;
    // Formed wide: the largest number a line can read must not wrap into a
    // valid channel.
    send.channel = static_cast<qint32>(
        std::min<qint64>(qint64(platform::ValInt(line(first + 2))) + 1, std::numeric_limits<qint32>::max()));
    send.number = platform::ValInt(line(first + 3));
    if (send.kind == MIDISend::ControlChange) send.value = platform::ValInt(line(first + 4));
    sends.push_back(send);
  }
  return sends;
}

std::optional<QStringList> ReadMIDIEventLines(const platform::FolderItem& file) {
  const std::optional<MIDIEventFile::Contents> contents = MIDIEventFile::Read(file);
  // A file that ends early is not one the editor wrote: nothing of it is sent.
  if (!contents || contents->Lines.size() < kMIDIEventLines) return std::nullopt;
  return contents->Lines.mid(0, kMIDIEventLines);
}

QStringList PedalMIDIEventLines(int slot) {
  QStringList lines;
  if (!ValidSlot(slot)) return lines;
  for (int k = 1; k <= kMIDIEventLines; ++k) lines << PedalCues().MIDIEventPedal[slot][k];
  return lines;
}

void SendMIDI(const std::vector<MIDISend>& sends) {
  // The results are not looked at: a destination that has gone refuses the
  // send, and the next message is still sent.
  for (const MIDISend& s : sends) {
    MidiLink::MidiLinkOpenMidiDestination(s.destination);
    if (s.kind == MIDISend::ProgramChange)
      MidiLink::MidiLinkSendPgm(s.destination, s.channel, s.number);
    else
      MidiLink::MidiLinkSendCtlMsg(s.destination, s.channel, s.number, s.value);
    MidiLink::MidiLinkCloseMIDIDestination(s.destination);
  }
}

std::optional<HotkeyCue> ReadHotkeyCue(const platform::FolderItem& file) {
  if (file.IsNull() || file.IsFolder()) return std::nullopt;
  const std::optional<HotkeyEventFile::Contents> contents = HotkeyEventFile::Read(file);
  if (!contents || !contents->HeaderMatches()) return std::nullopt;
  const HotkeyEventDefinition values = contents->Values();
  return HotkeyCue{values.Application, values.KeyText, values.ReturnWhenDone};
}

std::optional<HotkeyCue> PedalHotkeyCue(int slot) {
  if (!ValidSlot(slot)) return std::nullopt;
  const PedalCueTables& t = PedalCues();
  return HotkeyCue{t.HotKeyWindow[slot], t.Hotkey[slot], t.HotkeyReturn[slot]};
}

void SendHotkeyCue(const std::optional<HotkeyCue>& cue) {
  if (cue) SendHotkey(*cue);
}

void SendHotkey(const HotkeyCue& cue) { SendHotKeyOSX(cue.Application, cue.KeyText, cue.ReturnWhenDone); }

}  // namespace CueSenders
