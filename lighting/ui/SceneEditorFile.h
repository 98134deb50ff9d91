#pragma once
// Saving a scene from the light-show editor through the shared save dialog
// flow (app/ui/SaveFlow).
#include "lighting/SceneFile.h"
#include "timeline/EventFileLibrary.h"

namespace SceneEditorFile {

// Asks for a file in the "LightSceneFolder" folder, suggesting
// "New Scene.scn", and writes the scene there with ".scn" added when the name
// lacks it. Nothing is written when the user cancels, when the typed name
// cannot be an event name (refused with an alert) or when the file cannot be
// written ("Could not write the file <chosen name> to disk." over "Check the
// disk storage media." and the system's reason). What the save gave, for the
// editor to act on (TimelineEditorWindow::EventSaved): a written scene
// replaced one when its file existed before, and its event row is
// SceneFile::CreateEventArray of the file's name.
timeline::SavedEvent SaveWithDialog(const SceneFile::Scene& scene);

}  // namespace SceneEditorFile
