#pragma once
// The single cues of a show: a light scene, a MIDI event and a hotkey, fired
// by a pedal from the slot tables or at a song's end from the row's ending
// cue files. What a cue does is worked out here; the main window only hands
// over the file or slot and starts the light sender.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "lighting/LightFades.h"
#include "platform/FolderItem.h"

namespace CueSenders {

// The light sender's period while fades run.
constexpr int kLightSenderPeriodMs = 35;

// --- light scenes -------------------------------------------------------------

// What a scene file gives the fades: the value text and fade time of its
// first `Channels` channels (at most the 32 of the fade tables).
struct SceneCue {
  int Channels = 0;
  GlobalMethods::LightChannelArray<QString> Values;   // as the lines stand; "" for a missing line
  GlobalMethods::LightChannelArray<qint32> Speeds{};  // whole seconds as read; 0 where the file has none
};

// The scene in a file's lines. `announced` is the channel count the file's
// first line gives (16 when it has no header). A header line is skipped
// whatever count it names. Lines of channels beyond 32 are passed over, so
// the fade times of channels 1-32 still come from their own lines; a value
// or fade-time line the file lacks reads as 0.
SceneCue SceneCueFromLines(const QStringList& lines, qint32 announced);

// The scene of a file; nothing when there is no file or it cannot be read.
std::optional<SceneCue> ReadSceneCue(const platform::FolderItem& file);

// Every channel's running fade ends at its target on the sender's next
// tick: the target becomes the start, with fade time 0, from `now`.
void CutFadesShort(qint64 nowMicroseconds);

// Starts one channel's fade from the target it had towards the number at
// the start of `value` (a device letter after it is dropped; 999 keeps the
// old target) over `seconds` (held to 0-20). The channel's output kind is
// left as it is.
void FadeChannelTo(int channel, const QString& value, qint32 seconds, qint64 nowMicroseconds);

// An ending scene: cuts every running fade short, then, for a scene that
// could be read, fades its channels to it and marks the fades to be sent.
// Returns whether the light sender is to be started.
bool ApplyEndingScene(const std::optional<SceneCue>& scene, qint64 nowMicroseconds);

// A pedal's scene: every light channel fades to the slot's scene at its
// fade times, from the target it was heading for. False for a slot outside
// 1-12 (nothing changes); else true, and the light sender is to be started.
bool ApplyPedalScene(int slot, qint64 nowMicroseconds);

// --- MIDI events --------------------------------------------------------------

// One message of a MIDI event, ready for the MIDI output layer.
struct MIDISend {
  enum Kind { ProgramChange, ControlChange };
  Kind kind = ProgramChange;
  qint32 destination = 0;  // index of the MIDI output layer
  qint32 channel = 1;      // 1-16 for stored 0-15 (out-of-range values are refused by the layer)
  qint32 number = 0;       // program or controller
  qint32 value = 0;        // controller value (program changes: 0)
  bool operator==(const MIDISend&) const = default;
};

// The destination index of a name in the destination dictionary, the
// letter case ignored (an exact match wins); nothing when it is not there.
std::optional<qint32> FindMIDIDestination(const QString& name);

// The messages of a MIDI event's six sub-events (`lines` holds lines 1-30;
// missing lines read as ""), in sub-event order: program and control
// changes to a destination the dictionary holds. Note on, note off, none
// and unknown types send nothing.
std::vector<MIDISend> MIDISendsOf(const QStringList& lines);

// The lines 1-30 of a MIDI event file; nothing when there is no readable
// file or it ends before line 30.
std::optional<QStringList> ReadMIDIEventLines(const platform::FolderItem& file);

// The lines 1-30 of a pedal slot's MIDI event; empty for a slot outside 1-12.
QStringList PedalMIDIEventLines(int slot);

// Sends each message: open the destination, send, close, one after the
// other. The output layer runs them in this order on its worker, so a close
// never cuts off the message before it nor one sent after a later open.
void SendMIDI(const std::vector<MIDISend>& sends);

// --- hotkeys ------------------------------------------------------------------

struct HotkeyCue {
  QString Application;
  QString KeyText;
  bool ReturnWhenDone = true;
  bool operator==(const HotkeyCue&) const = default;
};

// The hotkey of an event file; nothing when there is no readable file or its
// first line is not the hotkey event header.
std::optional<HotkeyCue> ReadHotkeyCue(const platform::FolderItem& file);

// The hotkey of a pedal slot; nothing for a slot outside 1-12.
std::optional<HotkeyCue> PedalHotkeyCue(int slot);

// Sends the keys to the cue's application (nothing when there is no cue), on
// the key worker: returns at once, the keys going out after those of every
// hotkey fired before.
void SendHotkeyCue(const std::optional<HotkeyCue>& cue);
void SendHotkey(const HotkeyCue& cue);

}  // namespace CueSenders
