#pragma once
// Saving a scene from the light-show editor through the shared save dialog
// flow (app/ui/SaveFlow).
#include <optional>

#include "lighting/SceneFile.h"

namespace SceneEditorFile {

// Asks for a file in the "LightSceneFolder" folder, suggesting
// "New Scene.scn", and writes the scene there with ".scn" added when the name
// lacks it. Nothing when the user cancels, when the typed name cannot be an
// event name (refused with an alert) or when the file cannot be written
// ("Could not write the file <chosen name> to disk." over "Check the disk
// storage media." and the system's reason).
std::optional<SceneFile::SavedScene> SaveWithDialog(const SceneFile::Scene& scene);

}  // namespace SceneEditorFile
