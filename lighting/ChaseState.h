#pragma once
// The defined chase: what the chase editor's Done leaves for chase recording
// in the light-show editor to step through. It lasts while the light-show
// editor it was defined in stays open; the editor clears it when it opens.
#include <QStringList>
#include <QtGlobal>
#include <vector>

#include "lighting/ChaseFile.h"

namespace GlobalMethods {

// One element a step, in chase order: a light event row of 68 comma-joined
// fields whose time code (1) and seconds (34) hold "xxx".
extern QStringList& ChaseString;
// The number of steps; 0 means no chase is defined and space records nothing.
extern qint32& ChaseLength;
// The step recorded last, -1 before the first.
extern qint32& ChaseIndex;
// The chase editor's steps as its list held them at Done.
extern std::vector<ChaseFile::Step>& ChaseStepList;

// No chase defined and the next step the first: what every opening of the
// light-show editor and Delete Chase leave.
void ClearDefinedChase();

}  // namespace GlobalMethods
