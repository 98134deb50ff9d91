#include "hotkeys/ui/HotkeyEventUpdateWindows.h"

#include <QLabel>

#include "app/ui/AlertWindows.h"
#include "app/ui/QuestionWindows.h"
#include "platform/FileErrors.h"

namespace HotkeyEventUpdateWindows {

namespace {

void ReportFailures(const std::vector<platform::FolderItem>& failed, const QString& lastReason) {
  if (failed.empty()) return;
  if (failed.size() == 1) {
    ShowAlert(QStringLiteral("Could not update the hotkey sequence file ") + failed.front().Name() + QStringLiteral("."),
              platform::WithReason(QStringLiteral("A disk error has occurred."), lastReason));
    return;
  }
  QStringList names;
  for (const platform::FolderItem& file : failed) names << file.Name();
  ShowAlert(QStringLiteral("Could not update %1 hotkey sequence files.").arg(failed.size()),
            QStringLiteral("They were left as they were: ") + names.join(QStringLiteral(", ")) + QStringLiteral("."));
}

}  // namespace

bool Ask(const QString& question) {
  AlertReplaceEvent window;
  window.StaticText1->setText(question);
  return window.DoDialog();
}

std::optional<std::vector<int>> UpdateEventInTimeCodeList(std::vector<HotkeySequenceRow>& rows,
                                                          const platform::FolderItem& eventFile,
                                                          qint32 selectedMarkerColor) {
  return HotkeyEventUpdate::UpdateEventInTimeCodeList(rows, eventFile, selectedMarkerColor, &Ask);
}

std::optional<timeline::Edit> UpdateEventInTimeCodeList(timeline::TimelineRows& rows,
                                                        const platform::FolderItem& eventFile,
                                                        qint32 selectedMarkerColor) {
  return HotkeyEventUpdate::UpdateEventInTimelineRows(rows, eventFile, selectedMarkerColor, &Ask);
}

HotkeyEventUpdate::SavedSequencesResult UpdateEventInAllSavedSequences(const QStringList& eventArray) {
  HotkeyEventUpdate::SavedSequencesResult result = HotkeyEventUpdate::UpdateEventInAllSavedSequences(eventArray, &Ask);
  ReportFailures(result.Failed, result.LastReason);
  return result;
}

}  // namespace HotkeyEventUpdateWindows
