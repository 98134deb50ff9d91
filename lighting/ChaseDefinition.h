#pragma once
// The chase editor's work that needs no window: the scene library it lists,
// the enabling of its buttons, and the defined chase its Done leaves for
// chase recording in the light-show editor.
#include <QString>
#include <QStringList>
#include <vector>

#include "lighting/ChaseFile.h"
#include "platform/FolderItem.h"

namespace ChaseDefinition {

// The scene names of `folder`: its scene files (".scn") in the folder's own
// order, each without its extension. Sub-folders are not entered and files
// of other types are not listed.
QStringList SceneNames(const platform::FolderItem& folder);

// The defined chase's element of a step: its name, "xxx" for the time code,
// its 32 values, "xxx" for the seconds, its 32 fade times and its colour,
// 68 fields joined by "," (a light event row without time and marker).
// Cells the step lacks are empty fields.
QString ChaseElement(const ChaseFile::Step& step);

// Done: `steps` become the defined chase (GlobalMethods::ChaseStepList,
// ChaseString one element a step, ChaseLength their count), replacing any
// chase defined before. ChaseIndex is left as it is.
void DefineChase(const std::vector<ChaseFile::Step>& steps);

// The chase editor's buttons. Add follows the scene library's selection and
// Remove the chase list's; Clear All and Save go on when a step is added and
// off when the list is cleared or its last step removed; opening or saving
// a chase file changes neither. Open and Done are always on.
struct Buttons {
  bool Add = false;
  bool Remove = false;
  bool Clear = false;
  bool Save = false;
  static constexpr bool Open = true;
  static constexpr bool Done = true;
  bool operator==(const Buttons&) const = default;
};

enum class Event {
  SceneSelected,    // a scene library row became selected
  SceneDeselected,  // the scene library's selection was cleared
  StepSelected,     // a chase list row became selected
  StepDeselected,   // the chase list's selection was cleared
  StepAdded,        // Add, or a scene dropped on the chase list
  StepRemoved,      // Remove; `stepsLeft` says whether it was the last
  ClearedAll,
  FileOpened,
  FileSaved,
};

// The buttons after `event`, with `stepsLeft` steps in the chase list then.
Buttons ButtonsAfter(Buttons now, Event event, int stepsLeft);

}  // namespace ChaseDefinition
