// The light-show editor's offers to carry a scene saved again into the light
// shows that use it: the one open in the editor and the saved ones. The work
// is LightSceneUpdate's; here are the questions, the views and the message.
#include "app/Main.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/QuestionWindows.h"
#include "lighting/LightSceneUpdate.h"
#include "lighting/ui/LightShowEditor.h"
#include "platform/FileErrors.h"
#include "timeline/ui/LibraryEvent.h"

void Window1::UpdateEventInTimeCodeList(const platform::FolderItem& sceneFile) {
  if (const std::optional<timeline::Edit> edit =
          LightSceneUpdate::UpdateEventInTimeCodeList(*Rows(), sceneFile, SlidersScene(), &AlertReplaceEvent::Ask))
    timeline::ShowResavedEventEdit(*this, *edit);
}

void Window1::UpdateEventInAllSavedSequences(const QStringList& eventArray) {
  const timeline::SavedSequencesResult result =
      timeline::UpdateEventInAllSavedSequences(eventArray, LightSceneUpdate::Kind(), &AlertReplaceEvent::Ask);
  if (const auto message = timeline::SavedSequencesReport(result, QStringLiteral("light show")))
    ShowAlert(message->first, message->second);
}
