#pragma once
// Carrying a re-saved scene into the light shows that use it. A light event
// made from a scene holds a copy of the scene's channel values, fade times
// and colour under the scene's name; nothing else ties the two, so every
// event of that name (letter case ignored) is a use. When a scene is saved
// over its old file, the user is asked, once for the light show open in the
// editor and once for all saved light shows, whether those copies should
// take the new scene. An updated event keeps its own name, time code,
// seconds and marker.
#include <optional>

#include "lighting/SceneFile.h"
#include "platform/FolderItem.h"
#include "timeline/SavedSequenceUpdate.h"
#include "timeline/TimelineRows.h"

namespace LightSceneUpdate {

// The scene's two questions and its light-show files: every light-show file
// directly in the "LightshowFolder" folder, whose events naming the scene
// take the scene's event row (SceneFile::CreateEventArray) with their own
// time code, seconds and marker id (timeline::UpdateEventInAllSavedSequences).
// Files before version 3 (16 channels, the seconds elsewhere) are left as
// they were and count as not updated.
const timeline::ResavedEventKind& Kind();

// The open light show (the editor's rows, of the light-show schema), through
// timeline::UpdateRowsNamingFile: when an event is named after the scene
// file (its name without the extension), asks the kind's OpenRowsQuestion
// through `ask`; after "Update" every such event takes the scene's channel
// values (fields 2-33), fade times (35-66) and colour, its marker's too.
// Gives the edit to show; nothing when no event uses the scene or the answer
// was "Cancel".
std::optional<timeline::Edit> UpdateEventInTimeCodeList(timeline::TimelineRows& rows,
                                                        const platform::FolderItem& sceneFile,
                                                        const SceneFile::Scene& scene, const timeline::AskUpdate& ask);

}  // namespace LightSceneUpdate
