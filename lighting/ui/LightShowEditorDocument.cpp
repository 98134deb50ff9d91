// The light-show editor's document in the window: the saves the frame's File
// commands and questions ask for, Open, Open Recent and New, and the window's
// state that follows the document. The rows are the window's TimelineRows,
// which the document reads and replaces; the list and the marker track show
// them (ShowEdit), so nothing is copied back and forth.
#include <QSlider>
#include <algorithm>

#include "app/FileTypes.h"
#include "app/MenuEnabling.h"
#include "app/PrefsStore.h"
#include "lighting/LightOutputState.h"
#include "lighting/LightShowFile.h"
#include "lighting/ui/LightShowEditor.h"
#include "lighting/ui/LightShowEditorFile.h"
#include "platform/ui/Dialogs.h"
#include "timeline/TimelineRows.h"

using TimelineEditor::SaveResult;

void Window1::SyncSavedState() { WindowNeedsSaving = document_->WindowNeedsSaving; }

SaveResult Window1::SaveNoDialog() {
  const bool written = LightShowEditorFile::SaveLSnoDialog(*document_);
  SyncSavedState();
  return written ? SaveResult::Written : SaveResult::Failed;
}

SaveResult Window1::SaveWithDialog() {
  document_->SaveWasCancelled = false;
  const bool written = LightShowEditorFile::SaveLSwithDialog(*document_, SelectedSongTitle());
  SyncSavedState();
  if (written) return SaveResult::Written;
  return document_->SaveWasCancelled ? SaveResult::Cancelled : SaveResult::Failed;
}

bool Window1::DocumentFileExists() const { return document_->LightShowFileExists; }

std::bitset<LightEventRow::Channels> Window1::DisabledChannels() const {
  std::bitset<LightEventRow::Channels> disabled;
  for (int c = 0; c < kStrips; ++c) disabled[static_cast<size_t>(c)] = !ChannelSlider[static_cast<size_t>(c)]->isEnabled();
  return disabled;
}

void Window1::OpenDocument() {
  const platform::FolderItem folder =
      PrefsStore::GetPrefFolderItem(QStringLiteral("LightshowFolder"), platform::FolderItem::DefaultFolder());
  const std::optional<platform::FolderItem> file =
      platform::Dialogs::GetOpenFile(folder.Path(), FileTypes::pLightshow.Name);
  if (file) OpenRecentDocument(*file);
}

void Window1::OpenRecentDocument(const platform::FolderItem& file) {
  // The document shows the file's rows through its hook once the whole file
  // has been read; a file it refuses leaves the rows and markers as they were.
  if (LightShowEditorFile::OpenLightShow(*document_, file, DisabledChannels())) {
    document_->WindowSaved();
    SyncSavedState();
  }
  // Nothing of the show that was open before can be undone or redone.
  ChaseRecording::ShowReplaced(Chase);
  MenuEnabling::EnableMenuItems(this);
}

void Window1::NewDocument() {
  document_->NewLightShow();
  document_->WindowSaved();
  SyncSavedState();
  ChaseRecording::ShowReplaced(Chase);
  MenuEnabling::EnableMenuItems(this);
  // Every channel back to its first value-table entry ("Previous") and fade
  // speed 0; each move runs the slider's change handling.
  const int channels = std::clamp(GlobalMethods::NumberOfDMXChannels, 0, kStrips);
  for (int c = 0; c < channels; ++c) {
    const size_t s = static_cast<size_t>(c);
    ChannelSlider[s]->setValue(ChannelSlider[s]->maximum());
    SpeedSlider[s]->setValue(SpeedSlider[s]->maximum());
  }
}

void Window1::MarkModified() { document_->WindowModified(); }
