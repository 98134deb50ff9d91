#pragma once
// Carrying a re-saved scene into the light shows that use it. A light event
// made from a scene holds a copy of the scene's channel values, fade times
// and colour under the scene's name; nothing else ties the two, so every
// event of that name (letter case ignored) is a use. When a scene is saved
// over its old file, the user is asked, once for the light show open in the
// editor and once for all saved light shows, whether those copies should
// take the new scene. An updated event keeps its own name, time code,
// seconds and marker.
#include <QString>
#include <QStringList>
#include <optional>

#include "lighting/SceneFile.h"
#include "platform/FolderItem.h"
#include "timeline/SavedSequenceUpdate.h"
#include "timeline/TimelineRows.h"

namespace LightSceneUpdate {

// The two questions, as the program asks them.
QString TimeCodeListQuestion();
QString SavedShowsQuestion();

// Asks the user a question (one of the two above); true for "Update". The
// window layer supplies it.
using AskUpdate = timeline::AskUpdate;

// The open light show (the editor's rows, of the light-show schema), through
// timeline::UpdateRowsNamingFile: when an event is named after the scene
// file (its name without the extension), asks TimeCodeListQuestion through
// `ask`; after "Update" every such event takes the scene's channel values
// (fields 2-33), fade times (35-66) and colour, its marker's too. Gives the
// edit to show; nothing when no event uses the scene or the answer was
// "Cancel".
std::optional<timeline::Edit> UpdateEventInTimeCodeList(timeline::TimelineRows& rows,
                                                        const platform::FolderItem& sceneFile,
                                                        const SceneFile::Scene& scene, const AskUpdate& ask);

// Asks SavedShowsQuestion through `ask` (every time); after "Update"
// rewrites every light-show file directly in the "LightshowFolder" folder
// that uses the scene, each safely, its using lines taking `eventArray`
// (SceneFile::CreateEventArray) with their own time code, seconds and
// marker id. Files before version 3 (16 channels, the seconds elsewhere) are
// left as they were and count as not updated. Files that could not be read
// or written are left as they were and listed, and the walk goes on;
// nothing is shown.
timeline::SavedSequencesResult UpdateEventInAllSavedSequences(QStringList eventArray, const AskUpdate& ask);

// One light-show file, as the walk above rewrites it.
timeline::SequenceUpdate UpdateEventInSavedSequence(const platform::FolderItem& file, QStringList& eventArray);

}  // namespace LightSceneUpdate
