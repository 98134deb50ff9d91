#pragma once
// The lyrics editor: the timeline editor frame around one song's timed
// lyrics. The lyric text is typed or pasted into the field LyricDisplay and
// sliced into timed rows of the time-code list TimeCodeList (a LyricRow and the
// marker id per row, kept in the timeline rows), each with its marker on the
// track. The list is also the lyric list: the follow of playback selects the
// row due at the song's position and the field shows it, unless the lyrics
// are locked. Its document (LyricsDocument) is written on close: the rows go
// to the song's lyric file when the editor closes, nothing marks the window
// modified and the File commands leave them alone.
#include <QPointer>
#include <memory>

#include "lyrics/LyricsDocument.h"
#include "timeline/ui/EditorLayout.h"
#include "timeline/ui/TimelineEditorWindow.h"

class LyricEditorField;
class LyricStyleToolbar;
namespace TimelineEditor {
struct MenuTable;
}

// What the lyrics editor forwards to the main window: the shared commands and
// the word that it has closed.
class LyricEditorCommands : public timeline::EditorCommands {
 public:
  // The editor of `songTitle`'s lyrics closed with `outcome`; the main window
  // follows the file while it still shows that song.
  virtual void LyricEditorClosed(const QString& songTitle, LyricEditorFile::Outcome outcome) = 0;
};

// The parts' controls (timeline::EditorControls) by their names: TimeCodeList the
// time-code list, 5 columns; no library.
class LyricEdit : public TimelineEditorWindow, public timeline::EditorControls, public timeline::EditorPanel {
  Q_OBJECT
 public:
  // Opened bare (a test's editor) it edits for no song and forwards nothing.
  explicit LyricEdit(timeline::EditorSong song = {}, std::shared_ptr<LyricEditorCommands> commands = {},
                     QWidget* parent = nullptr);
  ~LyricEdit() override;

  // The editor's kind (LyricEditKind.cpp): the File captions and the
  // constant menu states it writes while in front, the eighteen menu items
  // it answers, its keys, its traits and the places of the frame's controls; the
  // traits with its toolbar's start-up rules added.
  static const TimelineEditor::MenuTable& Menus();
  static const std::vector<const char*>& MenuCommands();
  // Its keys: Backspace and Delete delete the selected rows, the left and
  // right arrows nudge the playhead; every other key is not taken.
  static const TimelineEditor::KeyTable& Keys();
  static const timeline::EditorKind& Kind();
  static EditorTraits MakeTraits();

  // The editor entry point: the open editor of `song` brought to the front,
  // or else a new one opened on it and shown.
  static LyricEdit* Edit(timeline::EditorSong song, std::shared_ptr<LyricEditorCommands> commands);

  // ---- the controls ----
  platform::Canvas* SeparationLine = nullptr;
  // The lyric field (LyricDisplay itself, as the editor's own field class).
  LyricEditorField* LyricField = nullptr;
  // The style toolbar: bold to slice and the widening filler, styling the field.
  LyricStyleToolbar* StyleToolbar = nullptr;

  // ---- state ----
  // The style toolbar's lock: while it is down, selecting a row and the
  // follow of playback leave the field alone.
  bool LyricsLocked() const;
  // The opening has laid the window out.
  bool WindowIsOpened = false;
  // The song whose lyrics this editor holds, and its lyric file.
  QString SongTitle;
  LyricEditorFile& File() { return document_->File(); }


  // ---- the timed rows ----
  // The field's text up to the caret, or its selected text, into a new row at
  // the playhead with a new marker.
  void SliceAtInsertionPoint();
  // A new marker at the playhead, to the millisecond, in SelectedMarkerColor;
  // its row holds the field's whole text.
  void AddEventToList(bool replace) override;
  void AddToTimeCodeListButton_Action() { AddEventToList(false); }
  // Deletes the selected rows with their markers; the field is emptied when
  // a row went while the lyrics were unlocked (RowsEdited).
  void DeleteFromTimeCode() { RemoveFromTimeCode(); }
  // The time-code list's menu: "  Add Lyrics", Cut, Copy, Paste, Delete.
  void HandleTimecodeListContextualMenu();
  void TimeCodeListActionButton_Action() { HandleTimecodeListContextualMenu(); }
  // The list's selection changed: the row's colour, and unless locked its
  // lyric in the field at its stored size (none selected: the field empties).
  void ListBox2_Change();
  // A click on a row while the song stands: the player goes to the row's
  // time, to the millisecond. False: the list goes on to select the row.
  bool ListBox2_CellClick(int row, int column);
  void MarkerColorButton_MarkerColorChanged(int index) { SelectedMarkerColor = index; }


  // How the last closing went; none before it.
  std::optional<LyricEditorFile::QuitResult> LastQuit;

 protected:
  bool Opening() override;
  void Opened() override;
  bool MayClose() override;
  void Closed() override;
  // The style toolbar's controls at the start-up's end (whatever the text holds).
  void EnableAfterStartup(QWidget& control) override;
  bool AddButtonEnabled() const override { return true; }
  platform::ListBox* TimeCodeListBox() const override { return TimeCodeList; }
  // A tick of Timer1, the lyrics' own follow (playing or stopped).
  bool OwnFollowTick() override;
  // The locked lyrics keep what is being edited: the start of play leaves the selection.
  bool SelectionHeld() const override { return LyricsLocked(); }
  std::optional<std::vector<QString>> PlacedEventRow() const override;
  // Nothing is ever unsaved here (the rows go to the song's lyric file as
  // the editor closes): an edit that modified the rows puts the editor's
  // constant menu states back.
  void RowsModified();
  // Every edit of the rows (the frame's notification).
  void RowsEdited(const timeline::Edit& edit);

 private:
  void AddMenuHandlers();
  // An Edit command: to the field while it has the focus, else to the rows.
  bool EditCommand(const QString& item);
  void EmptyField();
  // The empty field takes the lyric font, size and colour for the next text.
  void PrepareFieldForNewText();
  // The document binding's rows and lyrics document.
  timeline::TimelineRows* rows_ = nullptr;
  LyricsDocument* document_ = nullptr;
  std::shared_ptr<LyricEditorCommands> lyricCommands_;
};
