#pragma once
// Chase files (".lcs"): the steps of a chase, each a copy of a saved scene,
// one TAB-separated line a step after the header "Version=3". A step holds
// its name, the 32 channel values, the 32 fade times and the marker colour
// (66 cells). Files without the header are older chases of 16 channels, a
// name and 16 values a line.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/FolderItem.h"
#include "platform/TextFileChecks.h"

namespace ChaseFile {

constexpr int StepCells = 66;  // 0 name, 1-32 values, 33-64 fade times, 65 colour
constexpr int NameCell = 0;
constexpr int FirstValueCell = 1;
constexpr int FirstSpeedCell = 33;
constexpr int ColorCell = 65;

// A chase step: always StepCells cells; those nothing filled are empty.
using Step = QStringList;

// The channels a chase file holds: 32 when its first line is "Version=3"
// (the key in any letter case; the number before a second "=" if there is
// one), else 16; 16 for a file that cannot be opened.
int ChannelsInChaseFile(const platform::FolderItem& file);

struct Reading {
  // Read, or the file could not be opened, or it is no chase file: then no
  // steps.
  platform::FileReading outcome = platform::FileReading::CannotOpen;
  std::vector<Step> steps;
  // The names of steps left out because a name with a comma, tab or line
  // break would split the light events made from them.
  QStringList refusedNames;
};

// The steps of a chase file, in file order: of a version 3 file the name,
// the 32 values and whatever fade times and colour the line carries (older
// writers kept only the first fade time); of an older file the name and 16
// values. Missing fields read as empty; further ones of an older file are
// ignored. A file is no chase file (NotOfItsKind, no steps) when it holds
// control characters other than TAB, CR and LF, when a value it gives is no
// channel value or a fade time or colour no whole number
// (LightEventRow::IsValueText, IsWholeText), when a version 3 line has text
// past its 66 cells, or when a file without the header has lines of text
// none of which gives a value (a plain text file).
Reading Load(const platform::FolderItem& file);
// The reading of Load; nothing when the file cannot be opened or is no chase.
std::optional<Reading> Read(const platform::FolderItem& file);

// The first line of the message about the steps Load left out: how many and
// their names, printable and shortened ("2 steps of the chase file were left
// out: "Red,Blue", "Warm,2"."); the first five names, then how many more.
QString LeftOutText(const QStringList& refusedNames);

// Writes "Version=3" and every step's 66 cells; the old file stays unless
// every write succeeded. False when the file could not be written.
bool Write(const platform::FolderItem& file, const std::vector<Step>& steps);

// The step of the scene `name` read from `sceneFile`: its values, fade times
// and colour (a 16-channel scene fills channels 1-16 only), when the scene
// was read (SceneFile::Load).
struct SceneStep {
  platform::FileReading outcome = platform::FileReading::CannotOpen;
  Step step;
};
SceneStep StepFromScene(const QString& name, const platform::FolderItem& sceneFile);

}  // namespace ChaseFile
