// The lyrics editor's rows: slicing, adding, deleting, the clipboard's cut,
// the list's menu and selection, the keys, the follow of playback and the
// menu commands.
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "app/Main.h"
#include "app/MenuEnabling.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricSlicing.h"
#include "lyrics/ui/LyricEdit.h"
#include "lyrics/ui/LyricEditorField.h"
#include "lyrics/ui/LyricFields.h"
#include "lyrics/ui/LyricStyleToolbar.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/widgets/RichTextField.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "timeline/EditorMenus.h"
#include "timeline/DueRows.h"
#include "timeline/TimelineRows.h"
#include "platform/media/Movie.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/WaveformCanvas.h"
#include "ui/controls/ColorPatchButton.h"

// ---- the timed rows ----

void LyricEdit::SliceAtInsertionPoint() {
  QTextCursor cursor = LyricField->textCursor();
  LyricSlicing::SliceResult slice;
  // The rest of the lyric moves up in the field, not drawn again.
  LyricField->EditInPlace([&] {
    slice = LyricSlicing::SliceAtInsertionPoint(*rows_, *LyricField->document(), cursor,
                                                SongPart().PlayerPosition(), SelectedMarkerColor);
  });
  LyricField->setTextCursor(cursor);
  ShowEdit(slice.add.edit, true);
}

std::optional<std::vector<QString>> LyricEdit::PlacedEventRow() const {
  // The marker's row holds the field's whole text; the field is not changed.
  return LyricSlicing::LyricCells(LyricSlicing::DocumentRtf(*LyricField->document()), SelectedMarkerColor);
}

void LyricEdit::AddEventToList(bool replace) {
  (void)replace;  // the lyric rows are replaced within half a millisecond always
  const double time = std::round(SongPart().PlayerPosition() * 1000) / 1000;
  EventTrack1->CreateNewEventAtTime(time, SelectedMarkerColor, false);
}

void LyricEdit::EmptyField() {
  LyricField->DeleteAll();
  PrepareFieldForNewText();
  LyricField->viewport()->update();
}

void LyricEdit::RowsEdited(const timeline::Edit& edit) {
  if (edit.modified) RowsModified();
  // Rows deleted or cut (not replaced by a new lyric): the text not yet
  // sliced goes, unless the lyrics are locked.
  if (!edit.eventAdded && LyricSlicing::DeletionEmptiesField(!edit.rowsGone.empty(), LyricsLocked())) EmptyField();
}

void LyricEdit::RowsModified() {
  Main* app = App();
  if (!app) return;
  // The states are constants: once written, an edit finds them there and
  // the menus need no enabling pass (the Edit items follow the selection
  // through the frame).
  std::vector<bool> before;
  for (const TimelineEditor::MenuState& s : Menus().states) before.push_back(app->*s.state);
  TimelineEditor::WriteMenuStates(*app, Menus(), false, Loading);
  bool changed = false;
  for (size_t i = 0; i < before.size(); ++i) changed = changed || app->*Menus().states[i].state != before[i];
  if (changed) MenuEnabling::EnableMenuItems(this);
}

void LyricEdit::HandleTimecodeListContextualMenu() {
  MenuPart().ShowEventListMenu(QStringLiteral("  Add Lyrics"), true);
}

void LyricEdit::ListBox2_Change() {
  const int r = rows_->ListIndex();
  if (r >= 0) {
    SelectedMarkerColor = rows_->Marker(rows_->MarkerOfRow(r)).colour;
    // The colour button is drawn again only when it shows another colour.
    if (SelectedMarkerColor < 0 || SelectedMarkerColor > 15 ||
        MarkerColorButton->MarkerColor != ColorPatchButton::ColorOfIndex(SelectedMarkerColor))
      MarkerColorButton->SetColorByColorIndexNumber(SelectedMarkerColor);
  }
  // The row's lyric at its stored size, never the full-screen copy; no row:
  // the field is ready for new text.
  if (!LyricsLocked()) {
    LyricDisplays::ShowEditorLyricRow(*TimeCodeList, *LyricField);
    if (r < 0) PrepareFieldForNewText();
  }
  StyleToolbar->UpdateButtonsOnTextChange();
}

bool LyricEdit::ListBox2_CellClick(int row, int column) {
  (void)column;
  if (row < 0 || row >= rows_->RowCount() || SongPart().Player()->Rate() != 0) return false;
  SongPart().MoveStoppedPlayerTo(std::round(rows_->Time(row) * 1000) / 1000);
  return false;
}

// ---- playback ----

bool LyricEdit::OwnFollowTick() {
  const double position = SongPart().PlayerPosition();
  const bool playing = SongPart().Player()->Rate() != 0;
  const bool moved = position != LastMoviePlayerPosition;
  if (!playing) LastMoviePlayerPosition = position;
  // Locked, the selection and the field keep what the user is editing.
  if (LyricsLocked()) return true;
  if (const std::optional<int> due = rows_->FollowTick(position, playing, moved)) ShowEdit(rows_->SelectOnly(*due));
  return true;
}

// ---- menu commands ----

bool LyricEdit::EditCommand(const QString& item) {
  // The field answers the Edit commands while it has the keyboard.
  if (focusWidget() == LyricField) {
    if (item == QLatin1String("EditUndo")) LyricField->undo();
    else if (item == QLatin1String("EditRedo")) LyricField->redo();
    else if (item == QLatin1String("EditCut")) LyricField->cut();
    else if (item == QLatin1String("EditCopy")) LyricField->copy();
    else if (item == QLatin1String("EditPaste")) LyricField->EditPasteAction();
    else if (item == QLatin1String("EditClear")) LyricField->textCursor().removeSelectedText();
    return true;
  }
  if (item == QLatin1String("EditCut")) ClipboardCutMarkers();
  else if (item == QLatin1String("EditCopy")) PutMarkersInClipboard();
  else if (item == QLatin1String("EditPaste"))
    PasteMarkersFromClipboard(std::round(SongPart().PlayerPosition() * 1000) / 1000);
  else if (item == QLatin1String("EditClear")) DeleteFromTimeCode();
  else return false;  // Undo and Redo: no command of the window
  return true;
}

void LyricEdit::AddMenuHandlers() {
  for (const char* item : {"EditUndo", "EditRedo", "EditCut", "EditCopy", "EditPaste", "EditClear"}) {
    const QString name = QString::fromUtf8(item);
    AddMenuHandler(name, [this, name](int) { return EditCommand(name); });
  }
  // Quit and All Notes Off are the frame's (FrameMenus), the device files and
  // Remove Instruments the forwarded commands the constructor answers.
}
