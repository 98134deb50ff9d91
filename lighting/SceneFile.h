#pragma once
// Scene files (".scn"): one look of the light channels, a value and a fade
// time per channel and a marker colour, one field per line. Files of 32
// channels start with "Channels=32"; older ones hold 16 channels and no
// header, and may end after their values or after their fade times.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "lighting/LightEventRow.h"
#include "platform/FolderItem.h"
#include "platform/TextFileChecks.h"

namespace SceneFile {

constexpr int Channels = LightEventRow::Channels;

// A scene as written: values "999" (leave the channel) or a device value
// string; fade times 0-20 s; marker colour 0-15.
struct Scene {
  std::array<QString, Channels> Values;
  std::array<qint32, Channels> FadeTimes{};
  qint32 Color = 0;
};

// A scene as read. Only the first `Channels` entries of Values come from the
// file, as their lines stand; a value line missing because the file ended
// early reads as "". Fade times are 0 where the file has none, and the colour
// 0 when it has no colour line. Fade times are clamped to 0-20 and a colour
// outside 0-15 reads as 0, so that no slider or colour table is asked for a
// place it does not have.
struct ReadScene {
  qint32 Channels = 0;  // 1-32
  Scene Content;
};

// What reading a scene file gave: the scene when it was read.
struct Reading {
  platform::FileReading outcome = platform::FileReading::CannotOpen;
  std::optional<ReadScene> scene;
};

// A scene is read with the field rules of a light event
// (LightEventRow::IsValueText): a value line that is no channel value, or a
// fade-time or colour line that is no number (read as whole numbers: "3.0"
// is colour 3, "7.8" fade time 7), makes the
// file no scene (NotOfItsKind), and so does a header naming fewer than 1 or
// more than 32 channels. Lines after the colour are not read.
Reading Load(const platform::FolderItem& file);
// The scene of Load; nothing when the file cannot be opened or is no scene.
std::optional<ReadScene> Read(const platform::FolderItem& file);

// Whether the editors may write the scene: every value a channel value and
// the fade times and colour inside their tables, so that it reads back as
// it was.
bool IsWritable(const Scene& scene);
// Writes the 66 lines: "Channels=32", 32 values, 32 fade times, the colour;
// each line ended by "\n". The old file stays unless every write succeeded.
// False, writing nothing, for a scene that is not IsWritable.
bool Write(const platform::FolderItem& file, const Scene& scene);

// The scene as the light-show editor prepares it for the time line (its
// EventComponent): 32 values ("999" for an empty line and for the channels
// the file lacks), 32 fade times ("0" for the channels it lacks), the colour.
QStringList PreparedEvent(const ReadScene& scene);

// The light-event row of a scene named after its file: 69 fields, field 0
// the file name without its last four characters, 2-33 the values, 35-66 the
// fade times, 67 the colour; 1, 34 and 68 empty for the receiver. Nothing
// when the name cannot be an event name (see IsUsableEventName).
std::optional<QStringList> CreateEventArray(const QString& sceneFileName, const Scene& scene);

// Where a channel's level slider goes for a scene value: `valueRow` is the
// channel's row of value strings as the channel value table holds it (index
// e is entry e; entry 0 is not used), `maximum` the slider's Maximum M. The
// whole number at the start of the value is compared with the number at the
// start of each entry 1 to M + 1; the last match, entry k + 1, gives position
// M - k. A device letter takes no part ("64N" matches "64"); no match leaves
// the slider at M, as "999" (entry 1) does.
qint32 SliderValueForSceneValue(const std::vector<QString>& valueRow, qint32 maximum, const QString& value);

// The scene folder: the preference "LightSceneFolder" (the default folder
// while it names none), where scenes are saved, listed and deleted.
platform::FolderItem SceneFolder();
// The file of the scene `name` in the scene folder ("Wash" -> "Wash.scn");
// none for a name that is not one file name inside the folder.
platform::FolderItem SceneFileOf(const QString& name);

}  // namespace SceneFile
