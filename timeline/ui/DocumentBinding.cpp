#include "timeline/ui/DocumentBinding.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/MenuEnabling.h"
#include "app/PrefsStore.h"
#include "app/RecentList.h"
#include "platform/MenuModel.h"
#include "platform/ModuleState.h"
#include "platform/Window.h"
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

SaveFlow::Message SaveFailure(const DocumentFiles& files, const platform::FolderItem& file) {
  SaveFlow::Message message = files.saveFailure;
  message.text.replace(QStringLiteral("<file>"), file.Name());
  return message;
}

bool SaveToTiedFile(const DocumentOps& ops, bool* cancelled) {
  const platform::FolderItem file = ops.file();
  const bool mayWrite = SaveFlow::MayWrite(file, ops.heldBy);
  if (cancelled) *cancelled = !mayWrite;
  return mayWrite && SaveFlow::ReportOutcome(ops.write(file), SaveFailure(ops.files, file));
}

SaveResult SaveWithDialog(const DocumentOps& ops, const QString& songTitle) {
  SaveFlow::Request request;
  request.startFolder = FolderPath(ops.files);
  request.suggestedName = (songTitle.isEmpty() ? QStringLiteral("Untitled") : songTitle) + ops.files.extension;
  request.fileType = ops.files.fileType;
  request.extension = ops.files.extension;
  request.write = [&ops](const SaveFlow::Target& target) { return ops.write(target.file); };
  request.failure = [&ops](const SaveFlow::Target& target) { return SaveFailure(ops.files, target.file); };
  request.heldBy = ops.heldBy;
  const SaveFlow::Result result = SaveFlow::SaveWithDialog(request);
  if (result.outcome.IsWritten()) return SaveResult::Written;
  if (result.outcome.IsCancelled()) {
    ops.document->SaveCancelled();
    return SaveResult::Cancelled;
  }
  return SaveResult::Failed;
}

bool OpenReporting(const DocumentOps& ops, const platform::FolderItem& file) {
  if (ops.read(file)) return true;
  SaveFlow::ReportDamagedFile(file.IsNull() ? ops.files.cannotOpen
                                            : ops.files.cannotOpenFile + file.Name() + QStringLiteral("."));
  return false;
}

namespace {

// Every binding alive, so that a save can see the files the others hold.
std::vector<const DocumentBinding*> g_bindings;
platform::ModuleReset bindingsReset("timeline.DocumentBinding", [] { g_bindings.clear(); });

// One file under two names: the same absolute path once cleaned up, or the
// same file on disk (a link, a different letter case where the disk folds it).
bool SameFile(const platform::FolderItem& a, const platform::FolderItem& b) {
  if (a.IsNull() || b.IsNull()) return false;
  const QFileInfo first(a.Path()), second(b.Path());
  if (QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath())) return true;
  const QString canonical = first.canonicalFilePath();
  return !canonical.isEmpty() && canonical == second.canonicalFilePath();
}

}  // namespace

DocumentBinding::DocumentBinding(BindingHost host) : host_(std::move(host)) { g_bindings.push_back(this); }

DocumentBinding::~DocumentBinding() { std::erase(g_bindings, this); }

std::optional<QString> DocumentBinding::HolderOf(const platform::FolderItem& file) const {
  for (const DocumentBinding* other : g_bindings) {
    if (other == this || !other->document_ || !other->ops_.fileExists || !other->ops_.fileExists()) continue;
    if (!other->host_.window || !other->host_.window->isVisible()) continue;
    if (SameFile(other->ops_.file(), file))
      return other->host_.window->windowTitle().remove(QStringLiteral("[*]"));
  }
  return std::nullopt;
}

TimelineRows& DocumentBinding::BindRows(const RowSchema& schema) {
  rows_ = std::make_unique<TimelineRows>(schema);
  return *rows_;
}

DocumentHooks DocumentBinding::Hooks() {
  DocumentHooks hooks;
  hooks.ShowRows = [this](const Edit& edit) { emit rowsReplaced(edit); };
  hooks.TidyRecent = [this](const platform::FolderItem& file) {
    if (host_.recentPrefix.isEmpty()) return;
    RecentList::Tidy(host_.recentPrefix, file);
    BuildRecentMenu();
  };
  hooks.SetWindowModifiedMark = [this](bool modified) {
    if (host_.window) host_.window->setWindowModified(modified);
  };
  hooks.SetFileMenuStates = [this](std::optional<bool> fileSave, std::optional<bool> fileSaveAs) {
    if (Main* app = App()) {
      if (fileSave) app->FileSaveMenuState = *fileSave;
      if (fileSaveAs) app->FileSavePlaylistAsMenuState = *fileSaveAs;
    }
    MenuEnabling::EnableMenuItems(host_.window);
  };
  return hooks;
}

void DocumentBinding::SetNeedsSaving(bool needsSaving) {
  if (!document_) return;
  document_->WindowNeedsSaving = needsSaving;
  if (host_.window) host_.window->setWindowModified(needsSaving);
}

void DocumentBinding::RowsEdited(const Edit& edit) {
  if (edit.modified) Modified();
}

void DocumentBinding::Modified() {
  if (ops_.modified) ops_.modified();
}

SaveResult DocumentBinding::Save() {
  if (!document_) return SaveResult::Written;
  if (ops_.fileExists()) {
    // Declined for a file another editor holds: as a dismissed save dialog.
    bool cancelled = false;
    if (SaveToTiedFile(ops_, &cancelled)) return SaveResult::Written;
    if (!cancelled) return SaveResult::Failed;
    document_->SaveCancelled();
    return SaveResult::Cancelled;
  }
  return DialogSave();
}

SaveResult DocumentBinding::DialogSave() {
  // Only this save's dialog counts as the last one cancelled.
  document_->SaveWasCancelled = false;
  return SaveWithDialog(ops_, host_.songTitle);
}

bool DocumentBinding::SaveAs() {
  if (!document_) return true;
  DialogSave();
  // Save goes off with the changes: a dismissed or failed save leaves the
  // changes, and Save with them.
  if (Main* app = App()) app->FileSaveMenuState = NeedsSaving();
  MenuEnabling::EnableMenuItems(host_.window);
  return true;
}

void DocumentBinding::Opened(bool read) {
  if (read) document_->WindowSaved();
  if (ops_.replaced) ops_.replaced();
  MenuEnabling::EnableMenuItems(host_.window);
}

bool DocumentBinding::Open() {
  if (!document_ || !SaveBefore(FileCommand::Open)) return true;
  const std::optional<platform::FolderItem> file =
      platform::Dialogs::GetOpenFile(FolderPath(ops_.files), ops_.files.fileType);
  if (file) Opened(OpenReporting(ops_, *file));
  return true;
}

bool DocumentBinding::OpenRecent(int index) {
  // The item carries its file's slot (index 0 is slot 1), not its position;
  // the file is read before a save moves the list.
  if (!document_ || host_.recentPrefix.isEmpty()) return true;
  const platform::FolderItem file = RecentList::SlotFile(host_.recentPrefix, index + 1);
  Answer answer = Answer::Save;
  if (!SaveBefore(FileCommand::OpenRecent, &answer)) return true;
  if (file.IsNull() && answer == Answer::DontSave) return true;
  Opened(OpenReporting(ops_, file));
  return true;
}

bool DocumentBinding::New() {
  if (!document_ || !SaveBefore(FileCommand::New)) return true;
  // The song, its picture and the library stay; so does the tied file's
  // name, which no save uses until a file is chosen again.
  ops_.clear();
  document_->WindowSaved();
  if (ops_.replaced) ops_.replaced();
  MenuEnabling::EnableMenuItems(host_.window);
  if (ops_.cleared) ops_.cleared();
  return true;
}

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
    const SaveResult saved = answer == Answer::Save ? Save() : SaveResult::Cancelled;
    const TimelineEditor::Decision decision = TimelineEditor::Decide(answer, saved);
    // A dismissed save dialog: the question comes back for a new answer.
    if (decision.beep) {
      platform::Dialogs::PlayAlertSound();
      continue;
    }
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
  if (Main* app = App()) app->OpenRecentMenuState = filled;
  MenuEnabling::EnableMenuItems(host_.window);
  menu.Changed();
}

}  // namespace timeline
