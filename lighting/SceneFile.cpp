/*
 * Reads and writes scenes as text, one value, fade time or colour to a line, and turns them into
 * the cells of light events. Load checks a file line by line and hands out a scene only when all
 * of it passed; Write refuses a scene that IsWritable turns down. PreparedEvent and
 * CreateEventArray lay a scene out in two different cell orders, so their results are not
 * interchangeable.
 */
#include "lighting/SceneFile.h"

#include "app/PrefsStore.h"

#include <algorithm>
#include <memory>

#include "lighting/LightFileProbes.h"
#include "platform/NumberText.h"
#include "platform/TextStreams.h"

namespace SceneFile {

namespace {

// Fade times and the colour are kept as whole numbers once read ("3.0" is
// colour 3), so any number is fine there; only a line that is no number
// tells of a file that is no scene.
bool IsNumberLine(const QString& line) { return line.isEmpty() || platform::IsDecimalNumber(line); }

}  // namespace

Reading Load(const platform::FolderItem& file) {
  Reading reading;
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return reading;
  // Set as soon as the file is open, so that each early return below reports a file of the wrong
  // kind; only the end of the function changes it to Read.
  reading.outcome = platform::FileReading::NotOfItsKind;
  const qint32 count = GlobalMethods::GetChannelsInSavedScene(file);
  // The editor has 32 channels: a header naming more, or none, is not a file
  // this program wrote.
  if (count < 1 || count > Channels) return reading;

  ReadScene scene;
  scene.Channels = count;
  // Only 32-channel files have the header line.
  if (count == Channels) in->ReadLine();
  for (int c = 0; c < count; ++c) {
    QString value = in->ReadLine();
    // A value placed in a light show or a chase must keep its place there.
    if (!LightEventRow::IsValueText(value)) return reading;
    scene.Content.Values[static_cast<size_t>(c)] = std::move(value);
  }
  // Fade times and colour are optional: a file that ends after its values keeps the scene's
  // defaults for them.
  if (!in->EndOfFile()) {
    for (int c = 0; c < count; ++c) {
      const QString fade = in->ReadLine();
      if (!IsNumberLine(fade)) return reading;
      // A fade out of range goes to the nearest limit (-5 becomes 0), while a colour out of range
      // below becomes 0.
      scene.Content.FadeTimes[static_cast<size_t>(c)] = std::clamp(platform::ValInt(fade), 0, LightEventRow::MaxFadeSpeed);
    }
  }
  if (!in->EndOfFile()) {
    const QString line = in->ReadLine();
    if (!IsNumberLine(line)) return reading;
    const qint32 color = platform::ValInt(line);
    scene.Content.Color = color >= 0 && color <= LightEventRow::MaxColorIndex ? color : 0;
  }
  reading.outcome = platform::FileReading::Read;
  reading.scene = std::move(scene);
  return reading;
}

std::optional<ReadScene> Read(const platform::FolderItem& file) { return Load(file).scene; }

bool IsWritable(const Scene& scene) {
  const auto valid = [](const QString& value) { return LightEventRow::IsValueText(value); };
  const auto inTable = [](qint32 fade) { return fade >= 0 && fade <= LightEventRow::MaxFadeSpeed; };
  return std::all_of(scene.Values.begin(), scene.Values.end(), valid) &&
         std::all_of(scene.FadeTimes.begin(), scene.FadeTimes.end(), inTable) && scene.Color >= 0 &&
         scene.Color <= LightEventRow::MaxColorIndex;
}

bool Write(const platform::FolderItem& file, const Scene& scene) {
  // Checked before the file is created, so a refused scene never touches what is on disk.
  if (!IsWritable(scene)) return false;
  const std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return false;
  out->WriteLine(QStringLiteral("Channels=%1").arg(Channels));
  for (const QString& value : scene.Values) out->WriteLine(value);
  for (const qint32 fade : scene.FadeTimes) out->WriteLine(platform::Str(fade));
  out->WriteLine(platform::Str(scene.Color));
  // The single writes are not checked; the result of Close is what the caller learns.
  return out->Close();
}

// Gives 65 cells: values in 0-31, fade times in 32-63, the colour in 64, the order
// LightShowSchema's sourceCells copy from. Channels the file lacks leave the light as it is: with
// 24 channels, cells 24-31 are Unchanged and 56-63 are "0".
QStringList PreparedEvent(const ReadScene& scene) {
  QStringList event;
  event.reserve(2 * Channels + 1);
  const int n = scene.Channels;
  for (int c = 0; c < Channels; ++c) {
    const QString value = c < n ? scene.Content.Values[static_cast<size_t>(c)] : QString();
    event << (value.isEmpty() ? LightEventRow::Unchanged() : value);
  }
  for (int c = 0; c < Channels; ++c)
    event << (c < n ? platform::Str(scene.Content.FadeTimes[static_cast<size_t>(c)]) : QStringLiteral("0"));
  event << platform::Str(scene.Content.Color);
  return event;
}

std::optional<QStringList> CreateEventArray(const QString& sceneFileName, const Scene& scene) {
  // Cuts the four characters of ".scn": "Intro.scn" names the event "Intro". A name of four
  // characters or fewer becomes empty.
  const QString name = sceneFileName.chopped(std::min<qsizetype>(4, sceneFileName.size()));
  if (!IsUsableEventName(name)) return std::nullopt;
  LightEventRow row;
  // Makes room up to the marker id. The time code, seconds and marker id are not filled in here.
  row.Resize(LightEventRow::MarkerIdField + 1);
  row.SetField(LightEventRow::NameField, name);
  for (int c = 0; c < Channels; ++c) {
    row.SetField(LightEventRow::FirstValueField + c, scene.Values[static_cast<size_t>(c)]);
    row.SetField(LightEventRow::FirstSpeedField + c, platform::Str(scene.FadeTimes[static_cast<size_t>(c)]));
  }
  row.SetField(LightEventRow::ColorField, platform::Str(scene.Color));
  return row.Cells();
}

// Entry 0 of the row is skipped; entry k + 1 belongs to position maximum - k. With maximum 3 and
// entries 0, 10, 20, 30 after the first, 20 is found at k = 2 and gives position 1. Of equal
// entries the last wins, and a value not found gives maximum.
qint32 SliderValueForSceneValue(const std::vector<QString>& valueRow, qint32 maximum, const QString& value) {
  const qint32 wanted = platform::ValInt(value);
  qint32 position = maximum;
  // Entries past the slider's range, or past the row, cannot be reached.
  const qint32 last = std::min<qint32>(maximum, static_cast<qint32>(valueRow.size()) - 2);
  for (qint32 k = 0; k <= last; ++k) {
    if (platform::ValInt(valueRow[static_cast<size_t>(k) + 1]) == wanted) position = maximum - k;
  }
  return position;
}

platform::FolderItem SceneFolder() {
  return PrefsStore::GetPrefFolderItem(QStringLiteral("LightSceneFolder"), platform::FolderItem::DefaultFolder());
}

platform::FolderItem SceneFileOf(const QString& name) { return SceneFolder().Child(name + QStringLiteral(".scn")); }

}  // namespace SceneFile
