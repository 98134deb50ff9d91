/*
 * Turns a list of chase steps into the global chase that recording reads, and works out which
 * editor buttons are on. DefineChase pads each step and has ChaseElement write its text form;
 * SceneNames and ButtonsAfter stand apart and change no shared state.
 */
#include "lighting/ChaseDefinition.h"

#include "app/FileTypes.h"
#include "lighting/ChaseState.h"
#include "lighting/LightEventRow.h"

namespace ChaseDefinition {

QStringList SceneNames(const platform::FolderItem& folder) {
  QStringList names;
  for (const platform::FolderItem& item : folder.Children())
    if (!item.IsFolder() && FileTypes::TypeNameOf(item).compare(FileTypes::pSceneFile.Name, Qt::CaseInsensitive) == 0)
      names << item.NameWithoutExtension();
  return names;
}

QString ChaseElement(const ChaseFile::Step& step) {
  // Guards against short steps: a cell past the end becomes an empty field, so later fields keep
  // their positions.
  const auto cell = [&step](int c) { return c < step.size() ? step[c] : QString(); };
  const QString placeholder = QStringLiteral("xxx");
  QStringList fields{cell(ChaseFile::NameCell), placeholder};
  for (int c = 0; c < LightEventRow::Channels; ++c) fields << cell(ChaseFile::FirstValueCell + c);
  fields << placeholder;
  for (int c = 0; c < LightEventRow::Channels; ++c) fields << cell(ChaseFile::FirstSpeedCell + c);
  fields << cell(ChaseFile::ColorCell);
  return fields.join(QLatin1Char(','));
}

// The old chase is cleared first, so `steps` must not be ChaseStepList itself.
void DefineChase(const std::vector<ChaseFile::Step>& steps) {
  GlobalMethods::ChaseStepList.clear();
  GlobalMethods::ChaseString.clear();
  for (const ChaseFile::Step& step : steps) {
    // Cut or padded to StepCells before either list is filled, so ChaseString and ChaseStepList
    // match index by index.
    ChaseFile::Step cells = step.mid(0, ChaseFile::StepCells);
    while (cells.size() < ChaseFile::StepCells) cells << QString();
    GlobalMethods::ChaseString << ChaseElement(cells);
    GlobalMethods::ChaseStepList.push_back(std::move(cells));
  }
  GlobalMethods::ChaseLength = static_cast<qint32>(steps.size());
}

Buttons ButtonsAfter(Buttons now, Event event, int stepsLeft) {
  switch (event) {
    case Event::SceneSelected: now.Add = true; break;
    case Event::SceneDeselected: now.Add = false; break;
    case Event::StepSelected: now.Remove = true; break;
    case Event::StepDeselected: now.Remove = false; break;
    case Event::StepAdded: now.Clear = now.Save = true; break;
    case Event::StepRemoved:
      // Removing one of two steps leaves 1 and changes nothing; removing the last leaves 0 and
      // turns both off.
      if (stepsLeft == 0) now.Clear = now.Save = false;
      break;
    case Event::ClearedAll: now.Clear = now.Save = false; break;
    case Event::FileOpened:
    case Event::FileSaved: break;
  }
  return now;
}

}  // namespace ChaseDefinition
