/*
 * Builds the four question windows and turns their buttons into answers. Each constructor lays out
 * its texts and buttons at fixed positions and ties every button to a private action, which
 * settles the answer and then ends the window through accept() or reject(). The answer travels in
 * a flag of the window, through the pointers in FileReplaceAnswers or, for the playlist question,
 * as the deletion itself. Texts that a constructor leaves blank have to be filled in before the
 * window is shown.
 */
#include "app/ui/QuestionWindows.h"

#include <QLabel>
#include <QPushButton>

#include "app/GlobalState.h"
#include "platform/widgets/Canvas.h"
#include "platform/FileReference.h"
#include "platform/widgets/ListBox.h"
#include "platform/PictureRegistry.h"

namespace {

platform::Canvas* WarningIcon(platform::AlertDialog& window) {
  return window.AddWarningIcon(Pictures::Get(QStringLiteral("AppIconWarning")));
}

constexpr auto OverFront = platform::AlertDialog::Placement::CentredOverFrontWindow;
constexpr auto OnScreen = platform::AlertDialog::Placement::CentredOnScreen;

}  // namespace

// --- AlertReplaceEvent -----------------------------------------------------

AlertReplaceEvent::AlertReplaceEvent() : AlertDialog(QStringLiteral("AlertReplaceEvent"), 451, 159, OverFront) {
  StaticText1 = AddText(QRect(109, 14, 309, 85), 13, true, true);
  CancelButton = AddButton(QStringLiteral("Cancel"), 255, 116, [this] { CancelButton_Action(); });
  UpdateButton = AddButton(QStringLiteral("Update"), 350, 116, [this] { UpdateButton_Action(); });
  Canvas1 = WarningIcon(*this);
  SetDefaultButton(UpdateButton);
  SetCancelButton(CancelButton);
}

// The result comes from UpdateOK, which starts false and is set only by the Update button. Nothing
// here sets it back, so one window serves one question.
bool AlertReplaceEvent::DoDialog() {
  platform::Dialogs::ShowModal(*this);
  // Either button has hidden the window already; the caller owns it.
  return UpdateOK;
}

bool AlertReplaceEvent::Ask(const QString& question) {
  AlertReplaceEvent window;
  window.StaticText1->setText(question);
  return window.DoDialog();
}

void AlertReplaceEvent::CancelButton_Action() { reject(); }

void AlertReplaceEvent::UpdateButton_Action() {
  UpdateOK = true;
  accept();
}

// --- AlertReplaceFile ------------------------------------------------------

AlertReplaceFile::AlertReplaceFile(FileReplaceAnswers answers)
    : AlertDialog(QStringLiteral("AlertReplaceFile"), 451, 201, OnScreen), answers_(answers) {
  BigText = AddText(QRect(109, 14, 309, 15), 13, true, true, QStringLiteral("Could not find file:"));
  OldFileNameDisplay = AddText(QRect(109, 34, 321, 32), 12, false, true);
  StaticText1 = AddText(QRect(109, 67, 309, 15), 13, true, true, QStringLiteral("Use this one instead?"));
  NewFileNameDisplay = AddText(QRect(111, 87, 321, 60), 12, false, true);
  CancelButton = AddButton(QStringLiteral("Cancel"), 54, 161, [this] { CancelButton_Action(); });
  OKButton = AddButton(QStringLiteral("OK"), 181, 161, [this] { OKButton_Action(); });
  ApplyToAllButton = AddButton(QStringLiteral("OK for All"), 316, 161, [this] { ApplyToAllButton_Action(); });
  Canvas1 = WarningIcon(*this);
  SetDefaultButton(OKButton);
  SetCancelButton(CancelButton);
}

void AlertReplaceFile::CancelButton_Action() {
  // Written even for a refusal, so that a true left by an earlier question does not pass for this
  // one's answer. The pointer is null when there is no owner to answer to.
  if (answers_.useSubstitute) *answers_.useSubstitute = false;
  reject();
}

void AlertReplaceFile::OKButton_Action() {
  if (answers_.useSubstitute) *answers_.useSubstitute = true;
  accept();
}

void AlertReplaceFile::ApplyToAllButton_Action() {
  if (answers_.useSubstitute) *answers_.useSubstitute = true;
  // Comes on top of the single answer. Neither OK nor Cancel clears this flag, so once true it
  // stays true until its owner resets it.
  if (answers_.substituteAll) *answers_.substituteAll = true;
  accept();
}

// --- ManualReplaceFile -----------------------------------------------------

ManualReplaceFile::ManualReplaceFile(FileReplaceAnswers answers)
    : AlertDialog(QStringLiteral("ManualReplaceFile"), 451, 143, OnScreen), answers_(answers) {
  BigText = AddText(QRect(109, 14, 321, 83), 13, true, true);
  CancelButton = AddButton(QStringLiteral("Cancel"), 203, 109, [this] { CancelButton_Action(); });
  OKButton = AddButton(QStringLiteral("OK"), 350, 109, [this] { OKButton_Action(); });
  Canvas1 = WarningIcon(*this);
  SetDefaultButton(OKButton);
  SetCancelButton(CancelButton);
}

void ManualReplaceFile::CancelButton_Action() { reject(); }

void ManualReplaceFile::OKButton_Action() {
  // The folder and filter are read at the click, not in the constructor, so the caller can set
  // both after creating the window but must do so before showing it.
  const std::optional<platform::FolderItem> chosen =
      platform::Dialogs::GetOpenFile(SearchStartDirectory.Path(), SearchFilter);
  // A cancelled chooser stores an empty FolderItem, which overwrites an earlier choice, and the
  // window still ends with accept(). Cancel in this window leaves the earlier value untouched.
  if (answers_.manual) *answers_.manual = chosen ? *chosen : platform::FolderItem();
  accept();
}

// --- AlertDeletePlaylist ---------------------------------------------------

AlertDeletePlaylist::AlertDeletePlaylist(platform::ListBox* library)
    : AlertDialog(QStringLiteral("AlertDeletePlaylist"), 451, 143, OverFront), library_(library) {
  const int row = library_ ? library_->ListIndex() : -1;
  // Column 0 holds the name shown to the user, column 1 the stored file reference that the
  // deletion resolves. With no list or no selection the row is -1 and the name stays empty.
  const QString name = row >= 0 ? library_->Cell(row, 0) : QString();
  StaticText1 = AddText(QRect(109, 14, 309, 42), 13, true, true,
                        QStringLiteral("Are you sure you want to delete playlist \"") + name + QStringLiteral("\"?"));
  StaticText2 = AddText(QRect(109, 58, 302, 20), 12, false, false, QStringLiteral("This action can not be undone."));
  CancelButton = AddButton(QStringLiteral("Cancel"), 255, 100, [this] { CancelButton_Action(); });
  DeleteButton = AddButton(QStringLiteral("Delete"), 350, 100, [this] { DeleteButton_Action(); });
  Canvas1 = WarningIcon(*this);
  // Cancel takes both roles here, unlike in the other windows, so the default button never
  // deletes.
  SetDefaultButton(CancelButton);
  SetCancelButton(CancelButton);
}

void AlertDeletePlaylist::CancelButton_Action() { reject(); }

void AlertDeletePlaylist::DeleteButton_Action() {
  // The selection is read afresh at the click, and library_ turns null by itself if the list has
  // been destroyed meanwhile. Without a row there is nothing to delete, and the window ends as if
  // cancelled.
  const int row = library_ ? library_->ListIndex() : -1;
  if (row < 0) {
    reject();
    return;
  }
  // Directly resolved: none of the fallbacks that look for a moved file.
  const platform::FolderItem file = platform::ResolvePersistentReference(library_->Cell(row, 1));
  if (!file.IsNull() && file.Exists() && !file.IsFolder()) file.Delete();
  // Tests that the file is absent, not that Delete() ran: a file that was already missing is
  // announced too, while one still on disk is not.
  if (PlaylistFileDeleted && !file.IsNull() && !file.Exists()) PlaylistFileDeleted(file);
  library_->RemoveRow(row);
  accept();
}
