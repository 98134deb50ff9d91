/*
 * Connects one timeline document to the file commands, the recent list and the modified mark of
 * its editor's window. Open, OpenRecent and New first go through SaveBefore, which may ask and
 * then run Save; only then is the document read or cleared, and documentReplaced emitted. Save
 * writes to the tied file when that exists and otherwise goes through the dialog. All live
 * bindings share one list, through which a save finds out whether another editor's window already
 * holds its target.
 */
#include "timeline/ui/DocumentBinding.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/MenuEnabling.h"
#include "app/PrefsStore.h"
#include "app/RecentList.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/SettingsMessages.h"
#include "platform/MenuModel.h"
#include "platform/ModuleState.h"
#include "platform/widgets/Window.h"
#include "platform/ui/Dialogs.h"

using TimelineEditor::Answer;
using TimelineEditor::FileCommand;
using TimelineEditor::SaveResult;

namespace timeline {

namespace {

QString FolderPath(const DocumentFiles& files) {
  return PrefsStore::GetPrefFolderItem(files.folderPreference, platform::FolderItem::DefaultFolder()).Path();
}

}  // namespace

// The message is copied before its placeholder is filled in, so the template in `files` serves the
// next failure too.
SaveFlow::Message SaveFailure(const DocumentFiles& files, const platform::FolderItem& file) {
  SaveFlow::Message message = files.saveFailure;
  message.text.replace(QStringLiteral("<file>"), file.Name());
  return message;
}

// True only when the file was written. Both a refusal by MayWrite and a failed write give false;
// `cancelled` tells them apart. After a refusal nothing is written and nothing reported here.
bool SaveToTiedFile(SequenceDocument& document, const DocumentFiles& files, const SaveFlow::HeldBy& heldBy,
                    bool* cancelled) {
  const platform::FolderItem file = document.TiedFile();
  const bool mayWrite = SaveFlow::MayWrite(file, heldBy);
  if (cancelled) *cancelled = !mayWrite;
  return mayWrite && SaveFlow::ReportOutcome(document.SaveToFile(file), SaveFailure(files, file));
}

SaveResult SaveWithDialog(SequenceDocument& document, const DocumentFiles& files, const QString& songTitle,
                          const SaveFlow::HeldBy& heldBy) {
  SaveFlow::Request request;
  request.startFolder = FolderPath(files);
  // An empty title with the extension ".x" suggests "Untitled.x"; a song called "Waltz" suggests
  // "Waltz.x".
  request.suggestedName = (songTitle.isEmpty() ? QStringLiteral("Untitled") : songTitle) + files.extension;
  request.fileType = files.fileType;
  request.extension = files.extension;
  // The callbacks refer to the caller's document and texts instead of copying them, so the request
  // must not outlive this call.
  request.write = [&document](const SaveFlow::Target& target) { return document.SaveToFile(target.file); };
  request.failure = [&files](const SaveFlow::Target& target) { return SaveFailure(files, target.file); };
  request.heldBy = heldBy;
  const SaveFlow::Result result = SaveFlow::SaveWithDialog(request);
  if (result.outcome.IsWritten()) return SaveResult::Written;
  if (result.outcome.IsCancelled()) {
    // Only a dismissal is passed on to the document; a failed write leaves by the last return
    // without it.
    document.SaveCancelled();
    return SaveResult::Cancelled;
  }
  return SaveResult::Failed;
}

void ReportDamaged(const DocumentFiles& files, const platform::FolderItem& file) {
  // A null file has no name to show, so it gets the general sentence.
  SaveFlow::ReportDamagedFile(file.IsNull() ? files.cannotOpen
                                            : files.cannotOpenFile + file.Name() + QStringLiteral("."));
}

// Tells of lines the reader had to skip. It runs after a successful read, so the document is
// already in use with the remaining lines.
void ReportLinesLeftOut(const DocumentFiles& files, const SequenceDocument& document,
                        const platform::FolderItem& file) {
  const std::vector<int> leftOut = document.LinesLeftOut();
  if (leftOut.empty()) return;
  QString text = files.linesLeftOut;
  ShowAlert(text.replace(QStringLiteral("<file>"), file.Name()), platform::LinesLeftOutText(leftOut));
}

// True means the document was read, even when some of its lines were left out and an alert said
// so.
bool OpenReporting(SequenceDocument& document, const DocumentFiles& files, const platform::FolderItem& file) {
  if (document.ReadFile(file)) {
    ReportLinesLeftOut(files, document, file);
    return true;
  }
  ReportDamaged(files, file);
  return false;
}

namespace {

// Every binding alive, so that a save can see the files the others hold.
std::vector<const DocumentBinding*> g_bindings;
// The list holds plain pointers and owns none of them, so a reset just empties it.
platform::ModuleReset bindingsReset("timeline.DocumentBinding", [] { g_bindings.clear(); });

// One file under two names: the same absolute path once cleaned up, or the
// same file on disk (a link, a different letter case where the disk folds it).
bool SameFile(const platform::FolderItem& a, const platform::FolderItem& b) {
  // A null file matches nothing, not even another null file.
  if (a.IsNull() || b.IsNull()) return false;
  const QFileInfo first(a.Path()), second(b.Path());
  if (QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath())) return true;
  // Qt gives an empty canonical path for a file that does not exist. Without the test for empty,
  // two different missing files would compare as the same one.
  const QString canonical = first.canonicalFilePath();
  return !canonical.isEmpty() && canonical == second.canonicalFilePath();
}

// The saves' question about a file another open editor holds.
SaveFlow::HeldBy HoldersBesides(const DocumentBinding& binding) {
  // The returned function keeps a reference to the binding and may be called only while that
  // binding lives.
  return [&binding](const platform::FolderItem& file) { return binding.HolderOf(file); };
}

}  // namespace

DocumentBinding::DocumentBinding(BindingHost host) : host_(std::move(host)) { g_bindings.push_back(this); }

// Must happen before the object is gone, or HolderOf of another binding would follow a dangling
// pointer.
DocumentBinding::~DocumentBinding() { std::erase(g_bindings, this); }

// Gives the window title of the first other binding tied to this file, or nothing. Bindings
// without a document, without an existing tied file or with a hidden window do not count as
// holders.
std::optional<QString> DocumentBinding::HolderOf(const platform::FolderItem& file) const {
  for (const DocumentBinding* other : g_bindings) {
    if (other == this || !other->document_ || !other->document_->TiedFileExists()) continue;
    if (!other->host_.window || !other->host_.window->isVisible()) continue;
    // The title is a copy, so taking out Qt's "[*]" placeholder for the modified mark leaves the
    // window itself unchanged.
    if (SameFile(other->document_->TiedFile(), file))
      return other->host_.window->windowTitle().remove(QStringLiteral("[*]"));
  }
  return std::nullopt;
}

void DocumentBinding::ShowRows(const Edit& edit) { emit rowsReplaced(edit); }

// An empty prefix means this editor keeps no recent list. The menu is rebuilt whatever the
// outcome, before the user is told that the list could not be stored.
void DocumentBinding::TidyRecent(const platform::FolderItem& file) {
  if (host_.recentPrefix.isEmpty()) return;
  const platform::SaveOutcome saved = RecentList::Tidy(host_.recentPrefix, file);
  BuildRecentMenu();
  SettingsMessages::TellNotSaved(saved, SettingsMessages::Moment::RecentList);
}

void DocumentBinding::SetWindowModifiedMark(bool modified) {
  if (host_.window) host_.window->setWindowModified(modified);
}

// A state not given keeps its present value; the menu items are refreshed in either case.
void DocumentBinding::SetFileMenuStates(std::optional<bool> fileSave, std::optional<bool> fileSaveAs) {
  if (Main* app = App()) {
    if (fileSave) app->FileSaveMenuState = *fileSave;
    if (fileSaveAs) app->FileSavePlaylistAsMenuState = *fileSaveAs;
  }
  MenuEnabling::EnableMenuItems(host_.window);
}

// Sets the document's flag and the window's mark together, whereas SetWindowModifiedMark touches
// the window alone.
void DocumentBinding::SetNeedsSaving(bool needsSaving) {
  if (!document_) return;
  document_->WindowNeedsSaving = needsSaving;
  if (host_.window) host_.window->setWindowModified(needsSaving);
}

void DocumentBinding::RowsEdited(const Edit& edit) {
  if (edit.modified) Modified();
}

void DocumentBinding::Modified() {
  if (document_) document_->WindowModified();
}

SaveResult DocumentBinding::Save() {
  // Nothing to save counts as written, so a caller waiting on the save can go on.
  if (!document_) return SaveResult::Written;
  if (document_->TiedFileExists()) {
    // Declined for a file another editor holds: as a dismissed save dialog.
    bool cancelled = false;
    if (SaveToTiedFile(*document_, files_, HoldersBesides(*this), &cancelled)) return SaveResult::Written;
    if (!cancelled) return SaveResult::Failed;
    document_->SaveCancelled();
    return SaveResult::Cancelled;
  }
  return DialogSave();
}

SaveResult DocumentBinding::DialogSave() {
  // Only this save's dialog counts as the last one cancelled.
  document_->SaveWasCancelled = false;
  return SaveWithDialog(*document_, files_, host_.songTitle, HoldersBesides(*this));
}

// The result is true whatever became of the save, so it must not be read as success.
bool DocumentBinding::SaveAs() {
  if (!document_) return true;
  DialogSave();
  // Save goes off with the changes: a dismissed or failed save leaves the
  // changes, and Save with them.
  if (Main* app = App()) app->FileSaveMenuState = NeedsSaving();
  MenuEnabling::EnableMenuItems(host_.window);
  return true;
}

// After a failed read the document is not marked as saved, yet documentReplaced is still emitted;
// its receivers cannot take the signal as proof of success.
void DocumentBinding::Opened(bool read) {
  if (read) document_->WindowSaved();
  emit documentReplaced();
  MenuEnabling::EnableMenuItems(host_.window);
}

bool DocumentBinding::Open() {
  // The save question comes before the file picker. Dismissing the picker afterwards leaves the
  // document as it is, though a save may already have been made.
  if (!document_ || !SaveBefore(FileCommand::Open)) return true;
  const std::optional<platform::FolderItem> file =
      platform::Dialogs::GetOpenFile(FolderPath(files_), files_.fileType);
  if (file) Opened(OpenReporting(*document_, files_, *file));
  return true;
}

bool DocumentBinding::OpenRecent(int index) {
  // The item carries its file's slot (index 0 is slot 1), not its position;
  // the file is read before a save moves the list.
  if (!document_ || host_.recentPrefix.isEmpty()) return true;
  const platform::FolderItem file = RecentList::SlotFile(host_.recentPrefix, index + 1);
  Answer answer = Answer::Save;
  if (!SaveBefore(FileCommand::OpenRecent, &answer)) return true;
  // The answer is also Save when no question was needed. So an empty slot ends quietly only after
  // Don't Save; otherwise the null file goes on to OpenReporting.
  if (file.IsNull() && answer == Answer::DontSave) return true;
  Opened(OpenReporting(*document_, files_, file));
  return true;
}

bool DocumentBinding::New() {
  if (!document_ || !SaveBefore(FileCommand::New)) return true;
  // The song, its picture and the library stay; so does the tied file's
  // name, which no save uses until a file is chosen again.
  document_->Clear();
  // Follows Clear, so that the emptied document starts with nothing to save.
  document_->WindowSaved();
  emit documentReplaced();
  MenuEnabling::EnableMenuItems(host_.window);
  // Receivers hear documentReplaced first; opening a file emits that signal but not this one.
  emit documentCleared();
  return true;
}

// True when the command may go on. `answered` is filled before the early return, so the caller can
// read it even when nothing was asked.
bool DocumentBinding::SaveBefore(FileCommand command, Answer* answered) {
  if (answered) *answered = Answer::Save;
  if (!TimelineEditor::MustAsk(NeedsSaving(), quitConfirmed_)) return true;
  const TimelineEditor::QuestionTexts texts = TimelineEditor::SaveQuestionTexts(host_.documentKind, command);
  for (;;) {
    Answer answer = Answer::Cancel;
    switch (platform::Dialogs::AskSaveChanges(texts.question, texts.detail)) {
      case platform::Dialogs::SaveAnswer::Save:
        answer = Answer::Save;
        break;
      case platform::Dialogs::SaveAnswer::DontSave:
        answer = Answer::DontSave;
        break;
      case platform::Dialogs::SaveAnswer::Cancel:
        answer = Answer::Cancel;
        break;
    }
    if (answered) *answered = answer;
    // For Don't Save and Cancel no save runs, and Cancelled merely fills the second argument;
    // Decide needs the answer as well to tell these from a dismissed save dialog.
    const SaveResult saved = answer == Answer::Save ? Save() : SaveResult::Cancelled;
    const TimelineEditor::Decision decision = TimelineEditor::Decide(answer, saved);
    // A dismissed save dialog: the question comes back for a new answer.
    if (decision.beep) {
      platform::Dialogs::PlayAlertSound();
      continue;
    }
    // Remembered only for a quit that goes on, and handed to MustAsk on later calls; agreeing to
    // an Open or New does not set it.
    if (command == FileCommand::Quit && decision.goOn) quitConfirmed_ = true;
    return decision.goOn;
  }
}

void DocumentBinding::BuildRecentMenu() {
  if (host_.recentPrefix.isEmpty()) return;
  platform::MenuModel& menu = MainMenu::Menu();
  platform::MenuItem* recent = menu.Find(QStringLiteral("FileOpenRecentPlaylist"));
  if (!recent) return;
  const bool filled = RecentList::Fill(*recent, host_.recentPrefix);
  // The state is set before EnableMenuItems runs, and Changed comes last, so it announces the
  // filled and enabled menu at once.
  if (Main* app = App()) app->OpenRecentMenuState = filled;
  MenuEnabling::EnableMenuItems(host_.window);
  menu.Changed();
}

}  // namespace timeline
