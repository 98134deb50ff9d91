// The lighting editors never write a file that their own reader refuses or
// reads otherwise: light shows, scenes and chases made of random rows, built
// through the operations the editors use (scene files of a scene folder that
// holds damaged ones too, the scene library's prepared event, chase steps
// copied from scenes and opened from chase files, chase recording, the MIDI
// light-track import, retiming, deleting, recolouring), saved and read back
// by the reader the show uses. The random inputs come from fixed seeds.
#include <gtest/gtest.h>

#include <QDir>
#include <map>
#include <random>

#include "lighting/ChaseDefinition.h"
#include "lighting/ChaseFile.h"
#include "lighting/ChaseRecording.h"
#include "lighting/ChaseState.h"
#include "lighting/LightEventRow.h"
#include "lighting/LightShowFile.h"
#include "lighting/LightShowSchema.h"
#include "lighting/MIDILightTrackImport.h"
#include "lighting/SceneFile.h"
#include "midi/StandardMIDIFile.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/SmfWriter.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"

namespace {

using platform::FolderItem;

constexpr int kLightShows = 200;     // shows of up to 60 editing operations each
constexpr int kScenes = 400;         // scenes captured and saved
constexpr int kSceneFiles = 300;     // scene files of every kind read and saved again
constexpr int kChases = 300;         // chases of up to 30 steps

class Random {
 public:
  explicit Random(unsigned seed) : engine_(seed) {}
  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(engine_) < p; }
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Int(0, static_cast<int>(items.size()) - 1))];
  }

 private:
  std::mt19937 engine_;
};

// A channel value as a device table holds one: a DMX number, a MIDI value
// with its kind's letter, "999", or empty (an older scene's missing line).
QString GoodValue(Random& r) {
  switch (r.Int(0, 4)) {
    case 0: return LightEventRow::Unchanged();
    case 1: return QString();
    case 2: return QString::number(r.Int(0, 127)) + QLatin1Char("NACP"[r.Int(0, 3)]);
    default: return QString::number(r.Int(0, 255));
  }
}

// What a damaged or foreign file may hold where a value belongs.
QString BadValue(Random& r) {
  static const std::vector<QString> bad{"255,N", "255\tN", "1,5", "bright", "N", "7.8.9", "\t", ","};
  return r.Pick(bad);
}

QString GoodWhole(Random& r, int high) { return QString::number(r.Int(0, high)); }

QString BadWhole(Random& r) {
  static const std::vector<QString> bad{"7.8.9", "slow", "1,2", "3\t4", "x"};
  return r.Pick(bad);
}

// The bytes of a scene file: mostly as the editor writes them, some with a
// damaged line, some older 16-channel files, some ending early.
QByteArray SceneBytes(Random& r) {
  const bool damaged = r.Chance(0.4);
  const int channels = r.Chance(0.2) ? 16 : 32;
  QStringList lines;
  if (channels == 32) lines << QStringLiteral("Channels=32");
  const int badLine = damaged ? r.Int(0, 2 * channels) : -1;
  for (int c = 0; c < channels; ++c) lines << (badLine == c ? BadValue(r) : GoodValue(r));
  if (!r.Chance(0.1)) {
    for (int c = 0; c < channels; ++c) lines << (badLine == channels + c ? BadWhole(r) : GoodWhole(r, 20));
    if (!r.Chance(0.1)) lines << (badLine == 2 * channels ? BadWhole(r) : GoodWhole(r, 15));
  }
  return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

// A scene folder of `count` scene files "Scene 0" ... of every kind.
std::vector<QString> FillSceneFolder(Random& r, const QString& folder, int count) {
  std::vector<QString> names;
  for (int i = 0; i < count; ++i) {
    names.push_back(QStringLiteral("Scene %1").arg(i));
    testsupport::WriteFile(folder + QLatin1Char('/') + names.back() + QStringLiteral(".scn"), SceneBytes(r));
  }
  return names;
}

FolderItem SceneIn(const QString& folder, const QString& name) {
  return FolderItem(QDir(testsupport::TestHome()).filePath(folder + QLatin1Char('/') + name + QStringLiteral(".scn")));
}

// A small MIDI file of notes, controllers and program changes on channel 1.
MIDIPlayer::ParsedSong RandomSong(Random& r) {
  std::multimap<quint32, QByteArray> events;
  events.emplace(0, testsupport::Tempo(1000000));  // a millisecond a tick
  const int count = r.Int(1, 30);
  for (int i = 0; i < count; ++i) {
    const quint32 tick = static_cast<quint32>(r.Int(0, 60000));
    const char kinds[] = {'\x90', '\x80', '\xB0', '\xC0', '\xA0'};
    const char kind = kinds[r.Int(0, 4)];
    QByteArray bytes(1, kind);
    bytes += char(r.Int(58, 62));
    if (kind != '\xC0') bytes += char(r.Int(0, 127));
    events.emplace(tick, bytes);
  }
  std::array<qint32, 16> volumes;
  volumes.fill(100);
  return MIDIPlayer::ReadStandardMIDIFile(testsupport::SmfOf(events, 1000), volumes).song;
}

// The light channels: some answering MIDI notes, controllers and programs.
MIDILightTrackImport::LightChannels RandomLights(Random& r) {
  MIDILightTrackImport::LightChannels lights{};
  for (auto& light : lights) light = {r.Int(58, 62), QLatin1Char("NACP5"[r.Int(0, 4)])};
  return lights;
}

// The import as the editor applies it: merged values into their rows, the
// new rows pasted beside the others.
void ImportInto(timeline::TimelineRows& rows, Random& r) {
  std::vector<MIDILightTrackImport::TimedEvent> events;
  for (int row = 0; row < rows.RowCount(); ++row) {
    const timeline::Row cells = rows.RowCells(row);
    events.push_back({rows.Time(row), LightEventRow::FromCells(QStringList(cells.begin(), cells.end()))});
  }
  const MIDILightTrackImport::Result result =
      MIDILightTrackImport::Import(RandomSong(r), 1, RandomLights(r), std::move(events), r.Int(0, 15));
  for (size_t row = 0; row < result.existing.size(); ++row) {
    if (!result.changed[row]) continue;
    for (int f = LightEventRow::NameField; f < LightEventRow::SecondsField; ++f)
      if (f != LightEventRow::TimeCodeField) rows.SetCell(static_cast<int>(row), f, result.existing[row].row.Field(f));
  }
  std::vector<std::pair<double, timeline::Row>> added;
  for (const MIDILightTrackImport::TimedEvent& e : result.added) {
    timeline::Row cells(static_cast<size_t>(rows.Schema().columnCount));
    for (int f = 0; f < LightEventRow::MarkerIdField; ++f) cells[static_cast<size_t>(f)] = e.row.Field(f);
    added.emplace_back(e.seconds, std::move(cells));
  }
  rows.PasteRows(added);
}

// A chase of steps copied from the folder's scenes as the chase editor's
// Add does: a scene that is no scene gives no step, one that cannot be
// opened a step of its name alone.
std::vector<ChaseFile::Step> StepsFromScenes(Random& r, const QString& folder, const std::vector<QString>& names,
                                             int count) {
  std::vector<ChaseFile::Step> steps;
  for (int i = 0; i < count; ++i) {
    const QString name = r.Pick(names);
    const ChaseFile::SceneStep read = ChaseFile::StepFromScene(name, SceneIn(folder, name));
    if (read.outcome == platform::FileReading::NotOfItsKind) continue;
    if (read.outcome == platform::FileReading::Read) {
      steps.push_back(read.step);
    } else {
      ChaseFile::Step alone(ChaseFile::StepCells);
      alone[ChaseFile::NameCell] = name;
      steps.push_back(alone);
    }
  }
  return steps;
}

QString Shown(const QStringList& cells) { return cells.join(QStringLiteral(" | ")); }

TEST(EditorRoundTrip, EveryLightShowTheEditorSavesReadsBackAsItsRows) {
  Random r(20261227);
  const QString folder = QStringLiteral("Scenes");
  const std::vector<QString> names = FillSceneFolder(r, folder, 60);
  const FolderItem file(QDir(testsupport::TestHome()).filePath("Show.lsh"));
  int placed = 0, refusedScenes = 0, recorded = 0;
  for (int show = 0; show < kLightShows; ++show) {
    SCOPED_TRACE("light show " + std::to_string(show));
    timeline::TimelineRows rows(LightShowSchema::Rows());
    LightShowDocument document(rows);
    ChaseRecording::State chase;
    ChaseDefinition::DefineChase(StepsFromScenes(r, folder, names, r.Int(0, 6)));
    const int operations = r.Int(0, 60);
    for (int op = 0; op < operations; ++op) {
      const double time = r.Int(0, 600000) / 1000.0;
      const int kind = r.Int(0, 9);
      if (kind <= 3) {
        // A scene of the library placed at the playhead; one whose file is
        // no scene prepares nothing and is never placed.
        const QString name = r.Pick(names);
        const std::optional<SceneFile::ReadScene> scene = SceneFile::Read(SceneIn(folder, name));
        if (!scene) {
          ++refusedScenes;
          continue;
        }
        const QStringList event = SceneFile::PreparedEvent(*scene);
        const std::vector<QString> source(event.begin(), event.end());
        placed += rows.Add(time, name, source, r.Chance(0.3), false).added;
      } else if (kind == 4) {
        recorded += ChaseRecording::InsertChaseStep(rows, time, r.Chance(0.5), chase).recorded;
      } else if (kind == 5 && r.Chance(0.3)) {
        ImportInto(rows, r);
      } else if (rows.RowCount() > 0) {
        const int row = r.Int(0, rows.RowCount() - 1);
        if (kind == 5) rows.RetimeMarkers({{rows.MarkerOfRow(row), time}});
        if (kind == 6) {
          static const std::vector<QString> typed{"00:00:05:250", "00:01:00.500", "1:2", "soon", "12,5", "00:00:07"};
          rows.ApplyTimeCodeEdit(row, r.Pick(typed));
        }
        if (kind == 7) rows.RemoveRows({row});
        if (kind == 8) rows.SetMarkerColour(rows.MarkerOfRow(row), r.Int(0, 15));
        if (kind == 9) rows.SelectOnly(row);
      }
    }
    ASSERT_TRUE(document.SaveToFile(file).IsWritten());
    const LightShowFile::Reading reading = LightShowFile::Load(file, {});
    ASSERT_EQ(reading.outcome, platform::FileReading::Read);
    ASSERT_EQ(static_cast<int>(reading.rows.size()), rows.RowCount());
    for (int row = 0; row < rows.RowCount(); ++row) {
      const timeline::Row cells = rows.RowCells(row);
      const QStringList written = QStringList(cells.begin(), cells.end()).mid(0, LightEventRow::ReadFieldCount);
      ASSERT_EQ(Shown(reading.rows[static_cast<size_t>(row)].Cells()), Shown(written)) << "row " << row;
    }
  }
  // The cases reached every path that matters.
  EXPECT_GT(placed, 0);
  EXPECT_GT(refusedScenes, 0);
  EXPECT_GT(recorded, 0);
}

TEST(EditorRoundTrip, EverySceneTheEditorSavesReadsBackAsItWasSaved) {
  Random r(1227);
  const FolderItem file(QDir(testsupport::TestHome()).filePath("Saved.scn"));
  const auto expectSame = [](const SceneFile::Scene& a, const SceneFile::Scene& b) {
    for (size_t c = 0; c < 32; ++c) {
      ASSERT_EQ(a.Values[c], b.Values[c]) << "channel " << c + 1;
      ASSERT_EQ(a.FadeTimes[c], b.FadeTimes[c]) << "channel " << c + 1;
    }
    ASSERT_EQ(a.Color, b.Color);
  };
  // Scenes captured from the sliders: values from the device tables (and,
  // once in a while, one a device table should never have held).
  for (int i = 0; i < kScenes; ++i) {
    SCOPED_TRACE("scene " + std::to_string(i));
    SceneFile::Scene scene;
    for (size_t c = 0; c < 32; ++c) {
      scene.Values[c] = r.Chance(0.01) ? BadValue(r) : GoodValue(r);
      scene.FadeTimes[c] = r.Chance(0.005) ? r.Int(21, 30) : r.Int(0, 20);
    }
    scene.Color = r.Chance(0.01) ? 16 : r.Int(0, 15);
    QFile::remove(file.Path());
    if (!SceneFile::Write(file, scene)) {
      ASSERT_FALSE(SceneFile::IsWritable(scene));
      ASSERT_FALSE(QFile::exists(file.Path()));
      continue;
    }
    const SceneFile::Reading reading = SceneFile::Load(file);
    ASSERT_EQ(reading.outcome, platform::FileReading::Read);
    ASSERT_EQ(reading.scene->Channels, 32);
    expectSame(reading.scene->Content, scene);
  }
  // Scene files of every kind, read, saved again and read once more.
  for (int i = 0; i < kSceneFiles; ++i) {
    SCOPED_TRACE("scene file " + std::to_string(i));
    const std::optional<SceneFile::ReadScene> read =
        SceneFile::Read(FolderItem(testsupport::WriteFile("Any.scn", SceneBytes(r))));
    if (!read) continue;
    ASSERT_TRUE(SceneFile::Write(file, read->Content));
    const std::optional<SceneFile::ReadScene> again = SceneFile::Read(file);
    ASSERT_TRUE(again.has_value());
    expectSame(again->Content, read->Content);
  }
}

TEST(EditorRoundTrip, EveryChaseTheEditorSavesReadsBackWithEveryStep) {
  Random r(2712);
  const QString folder = QStringLiteral("Chase Scenes");
  const std::vector<QString> names = FillSceneFolder(r, folder, 60);
  const FolderItem file(QDir(testsupport::TestHome()).filePath("Run.lcs"));
  for (int i = 0; i < kChases; ++i) {
    SCOPED_TRACE("chase " + std::to_string(i));
    std::vector<ChaseFile::Step> steps = StepsFromScenes(r, folder, names, r.Int(0, 20));
    // Steps opened from chase files of every kind, appended after them.
    if (r.Chance(0.3)) {
      QStringList lines{QStringLiteral("Version=3")};
      for (int s = r.Int(0, 8); s > 0; --s) {
        QStringList fields{r.Chance(0.1) ? QStringLiteral("Red,Blue") : QStringLiteral("Step %1").arg(s)};
        for (int c = 0; c < 32; ++c) fields << (r.Chance(0.01) ? BadValue(r) : GoodValue(r));
        for (int c = 0; c < 32; ++c) fields << GoodWhole(r, 20);
        fields << GoodWhole(r, 15);
        lines << fields.join(QLatin1Char('\t'));
      }
      const ChaseFile::Reading opened =
          ChaseFile::Load(FolderItem(testsupport::WriteFile("Opened.lcs", lines.join(QLatin1Char('\n')).toUtf8())));
      if (opened.outcome == platform::FileReading::Read)
        steps.insert(steps.end(), opened.steps.begin(), opened.steps.end());
    }
    ASSERT_TRUE(ChaseFile::Write(file, steps));
    const ChaseFile::Reading reading = ChaseFile::Load(file);
    ASSERT_EQ(reading.outcome, platform::FileReading::Read);
    EXPECT_TRUE(reading.refusedNames.isEmpty());
    ASSERT_EQ(reading.steps.size(), steps.size());
    for (size_t s = 0; s < steps.size(); ++s) ASSERT_EQ(Shown(reading.steps[s]), Shown(steps[s])) << "step " << s;
  }
}

}  // namespace
