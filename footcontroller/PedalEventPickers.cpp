#include "footcontroller/PedalEventPickers.h"

#include <memory>

#include "app/PrefsStore.h"
#include "midievents/MIDIEventFile.h"
#include "engine/PedalCueTables.h"
#include "footcontroller/PedalMapping.h"
#include "hotkeys/HotkeyEventFile.h"
#include "lighting/LightFileProbes.h"
#include "platform/TextStreams.h"

namespace PedalEventPickers {

namespace {

using GlobalMethods::PedalCues;
using GlobalMethods::kPedalSceneChannels;

constexpr int kMIDIEventLines = 30;  // six sub-events of five lines; the colour line is not wanted

bool IsSlot(int slot) { return slot >= 1 && slot <= GlobalMethods::kPedalSlots; }

const QString& BecauseText() {
  static const QString text = QStringLiteral("The file is either damaged, missing, or of the wrong format.");
  return text;
}

// A scene file's lines as the pedal tables take them: the texts stand as
// read, so that a device value such as "64N" fires as the scene editor wrote it.
struct SceneLines {
  int Channels = 0;
  std::array<QString, kPedalSceneChannels + 1> Values;
  // Only when the file goes on after its values; element 0 unused.
  std::optional<std::array<QString, kPedalSceneChannels + 1>> Speeds;
};

std::optional<SceneLines> ReadSceneLines(const platform::FolderItem& file) {
  if (file.IsNull() || file.IsFolder()) return std::nullopt;
  const qint32 count = GlobalMethods::GetChannelsInSavedScene(file);
  // A count the 32-channel tables cannot hold is not a scene this program wrote.
  if (count < 1 || count > kPedalSceneChannels) return std::nullopt;
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return std::nullopt;
  SceneLines scene;
  scene.Channels = count;
  // Only files of 32 channels carry the header line.
  if (count == kPedalSceneChannels) in->ReadLine();
  for (int ch = 1; ch <= count; ++ch) scene.Values[size_t(ch)] = in->ReadLine();
  if (!in->EndOfFile()) {
    scene.Speeds.emplace();
    for (int ch = 1; ch <= count; ++ch) (*scene.Speeds)[size_t(ch)] = in->ReadLine();
  }
  return scene;
}

// Every channel of the slot's scene left unchanged, then the file's values
// (and fade times when it has them) over them.
void ApplyScene(int slot, const SceneLines* scene) {
  GlobalMethods::PedalCueTables& t = PedalCues();
  for (int ch = 1; ch <= kPedalSceneChannels; ++ch) t.LightScene[size_t(slot)][size_t(ch)] = QStringLiteral("999");
  if (!scene) return;
  for (int ch = 1; ch <= scene->Channels; ++ch) t.LightScene[size_t(slot)][size_t(ch)] = scene->Values[size_t(ch)];
  if (scene->Speeds)
    for (int ch = 1; ch <= scene->Channels; ++ch)
      t.LightSceneSpeed[size_t(slot)][size_t(ch)] = (*scene->Speeds)[size_t(ch)];
}

PickOutcome LoadMIDIEvent(int slot, const platform::FolderItem& file) {
  const std::optional<MIDIEventFile::Contents> contents = MIDIEventFile::Read(file);
  if (!contents) return PickOutcome::Unreadable;
  GlobalMethods::PedalCueTables& t = PedalCues();
  // Lines missing from a short file leave their fields empty.
  for (int k = 1; k <= kMIDIEventLines; ++k) t.MIDIEventPedal[size_t(slot)][size_t(k)] = contents->Line(k);
  t.MIDIEventFile[size_t(slot)] = file;
  return PickOutcome::Loaded;
}

PickOutcome LoadHotkeyEvent(int slot, const platform::FolderItem& file) {
  if (file.IsNull() || file.IsFolder()) return PickOutcome::Unreadable;
  const std::optional<HotkeyEventFile::Contents> contents = HotkeyEventFile::Read(file);
  // A file without the header is not a hotkey event: taking it would show
  // its name on the page while the pedal still sent the old keys.
  if (!contents || !contents->HeaderMatches()) return PickOutcome::Unreadable;
  GlobalMethods::PedalCueTables& t = PedalCues();
  t.HotKeyWindow[size_t(slot)] = contents->Line(2);
  t.HotkeyWName[size_t(slot)] = contents->Line(3);
  t.Hotkey[size_t(slot)] = contents->Line(4);
  t.HotkeyReturn[size_t(slot)] = contents->Line(5).compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
  t.HotkeyEventFile[size_t(slot)] = file;
  return PickOutcome::Loaded;
}

PickOutcome LoadLightScene(int slot, const platform::FolderItem& file) {
  const std::optional<SceneLines> scene = ReadSceneLines(file);
  // Reported rather than taken: a scene of nothing but unchanged channels
  // would make the pedal do nothing on stage without a word.
  if (!scene) return PickOutcome::Unreadable;
  ApplyScene(slot, &*scene);
  PedalCues().LightSceneFile[size_t(slot)] = file;
  return PickOutcome::Loaded;
}

}  // namespace

bool IsEventFunction(qint32 function) {
  return function == GlobalMethods::kPedalMIDIEvent || function == GlobalMethods::kPedalLightScene ||
         function == GlobalMethods::kPedalHotkeyEvent;
}

std::optional<PickerKind> Kind(qint32 function) {
  switch (function) {
    case GlobalMethods::kPedalMIDIEvent:
      return PickerKind{QStringLiteral("Select a MIDI event file"), QStringLiteral("MIDIEventsFolder"),
                        QStringLiteral("MIDIEvent")};
    case GlobalMethods::kPedalLightScene:
      return PickerKind{QStringLiteral("Select a Light Scene"), QStringLiteral("LightSceneFolder"),
                        QStringLiteral("SceneFile")};
    case GlobalMethods::kPedalHotkeyEvent:
      return PickerKind{QStringLiteral("Select a Hotkey"), QStringLiteral("HotkeyEventsFolder"),
                        QStringLiteral("Hotkey")};
    default:
      return std::nullopt;
  }
}

PickResult PickPedalEvent(int slot, qint32 function, const ChooseEventFile& choose) {
  const std::optional<PickerKind> kind = Kind(function);
  if (!kind || !IsSlot(slot) || !choose) return {};
  // An unset or vanished folder leaves the dialog where the platform puts it.
  const platform::FolderItem folder = PrefsStore::GetPrefFolderItem(kind->FolderKey, platform::FolderItem());
  const std::optional<platform::FolderItem> chosen = choose(folder.IsNull() ? QString() : folder.Path(), *kind);
  if (!chosen || chosen->IsNull()) return {};
  return LoadPedalEvent(slot, function, *chosen);
}

PickResult LoadPedalEvent(int slot, qint32 function, const platform::FolderItem& file) {
  if (!IsSlot(slot)) return {};
  PickResult result;
  result.File = file;
  switch (function) {
    case GlobalMethods::kPedalMIDIEvent: result.Outcome = LoadMIDIEvent(slot, file); break;
    case GlobalMethods::kPedalLightScene: result.Outcome = LoadLightScene(slot, file); break;
    case GlobalMethods::kPedalHotkeyEvent: result.Outcome = LoadHotkeyEvent(slot, file); break;
    default: return {};
  }
  return result;
}

std::array<QString, 2> UnreadableAlert(qint32 function, const platform::FolderItem& file) {
  QString what;
  switch (function) {
    case GlobalMethods::kPedalMIDIEvent: what = QStringLiteral("MIDI event file "); break;
    case GlobalMethods::kPedalLightScene: what = QStringLiteral("Light Scene file "); break;
    default: what = QStringLiteral("Hotkey event file "); break;
  }
  return {QStringLiteral("Could not open the ") + what + file.Name() + QLatin1Char('.'), BecauseText()};
}

bool OpenLightScene(int slot, const platform::FolderItem& file) {
  if (!IsSlot(slot)) return false;
  const std::optional<SceneLines> scene = ReadSceneLines(file);
  ApplyScene(slot, scene ? &*scene : nullptr);
  return scene.has_value();
}

int ButtonOfSlot(int slot) { return slot > 6 ? slot - 6 : slot; }

bool IsActiveSlot(int slot, const std::array<bool, 7>& toggleState) {
  const int button = ButtonOfSlot(slot);
  if (button < 1 || button > 6) return false;
  return slot <= 6 ? !toggleState[size_t(button)] : toggleState[size_t(button)];
}

void CommitPedalSlot(int slot, qint32 function, const QString& eventName, const std::array<bool, 7>& toggleState,
                     const Relabel& relabel) {
  if (!IsSlot(slot)) return;
  if (relabel && IsActiveSlot(slot, toggleState)) relabel(ButtonOfSlot(slot), function);
  PrefsStore::SetPrefNumber(GlobalMethods::PedalKey("FootControllerFunction", slot), function);
  PrefsStore::SetPrefString(GlobalMethods::PedalKey("PrimaryButtonEvent", slot), eventName);
  PedalCues().PedalChoice[size_t(slot)] = function;
}

}  // namespace PedalEventPickers
