/*
 * Converts chase files to lists of steps and back, and builds a single step from a scene file. The
 * first line decides between the 32-channel and the 16-channel layout, and that choice sets how
 * later lines are checked and how many fields are kept. Loading checks each line and gathers its
 * step in the same pass, but the verdict on the file falls only after the last line, so what was
 * gathered may still be thrown away. No state is kept between calls.
 */
#include "lighting/ChaseFile.h"

#include <algorithm>

#include "lighting/LightEventRow.h"
#include "lighting/SceneFile.h"
#include "platform/NumberText.h"
#include "platform/TextStreams.h"

namespace ChaseFile {

namespace {

// Gives all 66 cells at once, because callers assign cells by index and an index past the end of
// the list is not allowed.
Step EmptyStep() {
  Step step;
  for (int c = 0; c < StepCells; ++c) step << QString();
  return step;
}

bool IsVersion3Header(const QString& line) {
  const QStringList parts = line.split(QLatin1Char('='));
  // The size test must come first: a line without "=" splits into one part, and parts[1] would be
  // out of range.
  return parts.size() >= 2 && parts[0].compare(QStringLiteral("Version"), Qt::CaseInsensitive) == 0 &&
         platform::ValInt(parts[1]) == 3;
}

}  // namespace

int ChannelsInChaseFile(const platform::FolderItem& file) {
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return 16;
  return IsVersion3Header(in->ReadLine()) ? 32 : 16;
}

namespace {

// Whether the fields of a step line can be a step of a file of `channels`,
// as the reader takes them.
bool IsStepLine(const QStringList& fields, int channels) {
  // Field 0 is the name, so a line of 4 fields has 3 values to check; an empty line splits into
  // one empty field and has none.
  const int values = std::min<int>(channels, static_cast<int>(fields.size()) - 1);
  for (int c = 0; c < values; ++c)
    if (!LightEventRow::IsValueText(fields[FirstValueCell + c])) return false;
  if (channels < LightEventRow::Channels) return true;  // an older file: the rest is not read
  // Trailing empty fields don't count: 70 fields with the last four empty are 66 and pass, but
  // text in field index 66 makes 67 and fails.
  qsizetype count = fields.size();
  while (count > 0 && fields[count - 1].isEmpty()) --count;
  if (count > StepCells) return false;
  for (int c = FirstSpeedCell; c < std::min<int>(StepCells, static_cast<int>(fields.size())); ++c)
    if (!LightEventRow::IsWholeText(fields[c])) return false;
  return true;
}

bool GivesAValue(const QStringList& fields, int channels) {
  // With the name in cell 0, channel c sits in cell c, hence the inclusive bound: cells 1 to 16
  // for 16 channels.
  for (int c = FirstValueCell; c <= channels && c < fields.size(); ++c)
    if (!fields[c].isEmpty()) return true;
  return false;
}

}  // namespace

Reading Load(const platform::FolderItem& file) {
  Reading reading;
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return reading;
  const QString text = in->ReadAll();
  const QStringList lines = platform::SplitLines(text);
  const bool version3 = !lines.isEmpty() && IsVersion3Header(lines[0]);
  // An older file's first line is its first step.
  const int channels = version3 ? LightEventRow::Channels : 16;
  // Fields a line gives: the name and the values, and in a version 3 file
  // what it carries of the fade times and the colour.
  const int cells = version3 ? StepCells : 1 + 16;
  platform::KindCheck check(platform::HoldsOnlyText(text));
  for (qsizetype i = version3 ? 1 : 0; i < lines.size(); ++i) {
    const QStringList fields = lines[i].split(QLatin1Char('\t'));
    // A file with the header is a chase by it; without, some line must give
    // a value, or it is plain text.
    check.Line(IsStepLine(fields, channels), !lines[i].isEmpty(), version3 || GivesAValue(fields, channels));
    Step step = EmptyStep();
    for (int c = 0; c < cells && c < fields.size(); ++c) step[c] = fields[c];
    // The line has already been checked above, so a step left out for its name still counts
    // towards the verdict on the file.
    if (!IsUsableEventName(step[NameCell])) {
      reading.refusedNames << step[NameCell];
      continue;
    }
    reading.steps.push_back(std::move(step));
  }
  if (!check.OfItsKind()) {
    reading.steps.clear();
    reading.refusedNames.clear();
    reading.outcome = platform::FileReading::NotOfItsKind;
    return reading;
  }
  reading.outcome = platform::FileReading::Read;
  return reading;
}

std::optional<Reading> Read(const platform::FolderItem& file) {
  Reading reading = Load(file);
  // A file whose names were all refused still counts as read: it returns no steps, and
  // refusedNames tells why.
  if (reading.outcome != platform::FileReading::Read) return std::nullopt;
  return reading;
}

QString LeftOutText(const QStringList& refusedNames) {
  constexpr int kNamesShown = 5;
  constexpr int kNameLength = 24;
  QStringList shown;
  for (qsizetype i = 0; i < refusedNames.size() && i < kNamesShown; ++i) {
    QString name;
    // One character replaces one, so the cut at 24 below still counts the characters of the
    // original name.
    for (const QChar c : refusedNames[i]) name += c.isPrint() ? c : QLatin1Char('?');
    if (name.size() > kNameLength) name = name.left(kNameLength) + QChar(0x2026);
    shown << QLatin1Char('"') + name + QLatin1Char('"');
  }
  const qsizetype count = refusedNames.size();
  QString text = count == 1 ? QStringLiteral("1 step of the chase file was left out: ")
                            : QString::number(count) + QStringLiteral(" steps of the chase file were left out: ");
  text += shown.join(QStringLiteral(", "));
  // With 7 names the first five are quoted and this adds " and 2 more".
  if (count > kNamesShown) text += QStringLiteral(" and %1 more").arg(count - kNamesShown);
  return text + QLatin1Char('.');
}

bool Write(const platform::FolderItem& file, const std::vector<Step>& steps) {
  const std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return false;
  out->WriteLine(QStringLiteral("Version=3"));
  for (const Step& step : steps) {
    // Longer steps are cut because Load refuses a version 3 line with text past cell 66; shorter
    // ones are padded below.
    QStringList cells = step.mid(0, StepCells);
    while (cells.size() < StepCells) cells << QString();
    out->WriteLine(cells.join(QLatin1Char('\t')));
  }
  return out->Close();
}

SceneStep StepFromScene(const QString& name, const platform::FolderItem& sceneFile) {
  const SceneFile::Reading reading = SceneFile::Load(sceneFile);
  SceneStep result{reading.outcome, {}};
  // Without a scene the step stays an empty list, not 66 empty cells, so check the outcome before
  // indexing into it.
  if (!reading.scene) return result;
  const SceneFile::ReadScene& scene = *reading.scene;
  Step& step = result.step = EmptyStep();
  step[NameCell] = name;
  // A 16-channel scene fills cells 1-16 and 33-48; cells 17-32 and 49-64 stay empty.
  for (int c = 0; c < scene.Channels && c < SceneFile::Channels; ++c) {
    step[FirstValueCell + c] = scene.Content.Values[static_cast<size_t>(c)];
    step[FirstSpeedCell + c] = platform::Str(scene.Content.FadeTimes[static_cast<size_t>(c)]);
  }
  step[ColorCell] = platform::Str(scene.Content.Color);
  return result;
}

}  // namespace ChaseFile
