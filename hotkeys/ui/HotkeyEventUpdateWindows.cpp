/*
 * Joins the shared timeline update code to the hotkey kind and the event question window. Changes
 * to the open sequence come back as an edit for the caller to show, while failures among the saved
 * sequences are reported here.
 */
#include "hotkeys/ui/HotkeyEventUpdateWindows.h"

#include "app/ui/AlertWindows.h"
#include "app/ui/QuestionWindows.h"
#include "timeline/ResavedFileRows.h"
#include "timeline/SavedSequenceUpdate.h"

namespace HotkeyEventUpdateWindows {

bool Ask(const QString& question) { return AlertReplaceEvent::Ask(question); }

std::optional<timeline::Edit> UpdateEventInTimeCodeList(timeline::TimelineRows& rows,
                                                        const platform::FolderItem& eventFile,
                                                        qint32 selectedMarkerColor) {
  return timeline::UpdateRowsNamingEvent(rows, eventFile, selectedMarkerColor, HotkeyEventUpdate::Kind(), &Ask);
}

// The report is built after the whole run, so several failures give one message; without a report
// nothing is shown.
HotkeyEventUpdate::SavedSequencesResult UpdateEventInAllSavedSequences(const QStringList& eventArray) {
  HotkeyEventUpdate::SavedSequencesResult result =
      timeline::UpdateEventInAllSavedSequences(eventArray, HotkeyEventUpdate::Kind(), &Ask);
  if (const auto message = timeline::SavedSequencesReport(result, QStringLiteral("hotkey sequence")))
    ShowAlert(message->first, message->second);
  return result;
}

}  // namespace HotkeyEventUpdateWindows
