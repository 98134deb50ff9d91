/*
 * Fills a save request with the scene folder, a suggested name and callbacks, hands it to the
 * shared save flow and turns the result into a saved event for the editor. The callbacks refuse an
 * unusable name, write the scene and word the failure message. No state is kept between calls.
 */
#include "lighting/ui/SceneEditorFile.h"

#include "app/FileTypes.h"
#include "app/PrefsStore.h"
#include "app/ui/SaveFlow.h"

namespace SceneEditorFile {

timeline::SavedEvent SaveWithDialog(const SceneFile::Scene& scene) {
  SaveFlow::Request request;
  request.startFolder =
      SceneFile::SceneFolder().Path();
  request.suggestedName = QStringLiteral("New Scene.scn");
  request.fileType = FileTypes::pSceneFile.Name;
  request.extension = QStringLiteral(".scn");
  // The scene's name becomes the name of its events in light shows, where a
  // comma or tab would shift every later field of the event.
  request.refuseName = [](const platform::FolderItem& chosen) -> std::optional<SaveFlow::Message> {
    if (IsUsableEventName(chosen.Name())) return std::nullopt;
    return SaveFlow::Message{
        QStringLiteral("The name ") + chosen.Name() + QStringLiteral(" cannot be used for a scene."),
        QStringLiteral("A scene name cannot contain a comma, a tab or a line break.")};
  };
  // Holds the scene by reference, not as a copy, so this request must not outlive the call.
  request.write = [&scene](const SaveFlow::Target& target) {
    return platform::SaveOutcome::Of(SceneFile::Write(target.file, scene));
  };
  request.failure = [](const SaveFlow::Target& target) {
    return SaveFlow::Message{QStringLiteral("Could not write the file ") + target.chosen.Name() +
                                 QStringLiteral(" to disk."),
                             QStringLiteral("Check the disk storage media.")};
  };
  const SaveFlow::Result result = SaveFlow::SaveWithDialog(request);
  // Without a written file only the outcome is set; the other fields keep their defaults, so check
  // the outcome first.
  if (!result.outcome.IsWritten()) return {.outcome = result.outcome};
  return {result.outcome, result.target.file, result.target.replaced,
          SceneFile::CreateEventArray(result.target.file.Name(), scene)};
}

}  // namespace SceneEditorFile
