#include "lighting/ChaseFile.h"

#include "lighting/LightEventRow.h"
#include "lighting/SceneFile.h"
#include "platform/NumberText.h"
#include "platform/TextStreams.h"

namespace ChaseFile {

namespace {

Step EmptyStep() {
  Step step;
  for (int c = 0; c < StepCells; ++c) step << QString();
  return step;
}

bool IsVersion3Header(const QString& line) {
  const QStringList parts = line.split(QLatin1Char('='));
  return parts.size() >= 2 && parts[0].compare(QStringLiteral("Version"), Qt::CaseInsensitive) == 0 &&
         platform::ValInt(parts[1]) == 3;
}

}  // namespace

int ChannelsInChaseFile(const platform::FolderItem& file) {
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return 16;
  return IsVersion3Header(in->ReadLine()) ? 32 : 16;
}

std::optional<Reading> Read(const platform::FolderItem& file) {
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return std::nullopt;
  Reading reading;
  if (in->EndOfFile()) return reading;
  QString first = in->ReadLine();
  const bool version3 = IsVersion3Header(first);
  // An older file's first line is its first step.
  std::optional<QString> pending;
  if (!version3) pending = first;
  // Fields a line gives: the name and the values, and in a version 3 file
  // what it carries of the fade times and the colour.
  const int cells = version3 ? StepCells : 1 + 16;
  for (;;) {
    QString line;
    if (pending) {
      line = *pending;
      pending.reset();
    } else {
      if (in->EndOfFile()) break;
      line = in->ReadLine();
    }
    const QStringList fields = line.split(QLatin1Char('\t'));
    Step step = EmptyStep();
    for (int c = 0; c < cells && c < fields.size(); ++c) step[c] = fields[c];
    if (!IsUsableEventName(step[NameCell])) {
      reading.refusedNames << step[NameCell];
      continue;
    }
    reading.steps.push_back(std::move(step));
  }
  return reading;
}

bool Write(const platform::FolderItem& file, const std::vector<Step>& steps) {
  const std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return false;
  out->WriteLine(QStringLiteral("Version=3"));
  for (const Step& step : steps) {
    QStringList cells = step.mid(0, StepCells);
    while (cells.size() < StepCells) cells << QString();
    out->WriteLine(cells.join(QLatin1Char('\t')));
  }
  return out->Close();
}

std::optional<Step> StepFromScene(const QString& name, const platform::FolderItem& sceneFile) {
  const std::optional<SceneFile::ReadScene> scene = SceneFile::Read(sceneFile);
  if (!scene) return std::nullopt;
  Step step = EmptyStep();
  step[NameCell] = name;
  for (int c = 0; c < scene->Channels && c < SceneFile::Channels; ++c) {
    step[FirstValueCell + c] = scene->Content.Values[static_cast<size_t>(c)];
    step[FirstSpeedCell + c] = platform::Str(scene->Content.FadeTimes[static_cast<size_t>(c)]);
  }
  step[ColorCell] = platform::Str(scene->Content.Color);
  return step;
}

}  // namespace ChaseFile
