#include "lyrics/ui/LyricEdit.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include "app/Main.h"
#include "app/PrefsStore.h"
#include "lyrics/LyricsSchema.h"
#include "lyrics/ui/LyricEditorField.h"
#include "lyrics/ui/LyricFileWindow.h"
#include "lyrics/ui/LyricRowCells.h"
#include "lyrics/ui/LyricStyleToolbar.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/widgets/RichTextField.h"
#include "platform/TimelineArt.h"
#include "timeline/EditorMenus.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/EditorLayout.h"
#include "timeline/ui/LibraryPanel.h"
#include "timeline/ui/TimeCodeListView.h"
#include "timeline/ui/WaveformCanvas.h"
#include "timeline/ui/ZoomButton.h"
#include "ui/controls/ColorPatchButton.h"
#include "ui/controls/SkinnedButtons.h"

using platform::Anchors;

// ---- the layout ----

LyricEdit::LyricEdit(timeline::EditorSong song, std::shared_ptr<LyricEditorCommands> commands, QWidget* parent)
    : TimelineEditorWindow(MakeTraits(), std::move(song), commands, parent), lyricCommands_(std::move(commands)) {
  SetPanel(this);
  // Written on close: no files of the File commands.
  document_ = &Binding().Bind<LyricsDocument>(LyricsSchema::Rows(), {}, LyricFileWindow::FileSide());
  rows_ = Rows();
  setObjectName(QStringLiteral("LyricEdit"));
  BuildControls(*this, Kind().layout);
  timeline::ConnectPartHandlers<LyricEdit>(*this, {.rowsEdited = &LyricEdit::RowsEdited,
                                                   .listRowChanged = &LyricEdit::ListBox2_Change,
                                                   .listMenu = &LyricEdit::HandleTimecodeListContextualMenu,
                                                   .listAdd = &LyricEdit::AddToTimeCodeListButton_Action,
                                                   .colourChosen = &LyricEdit::MarkerColorButton_MarkerColorChanged});
  // A lyric is placed at the playhead whatever the library shows: no library here.
  AddToTimeCodeListButton->setEnabled(true);

  TimeCodeList->SetHeading(2, QStringLiteral("MovieTime"));
  TimeCodeList->HeaderPressed = [](int) { return true; };
  TimeCodeList->MouseDown = [](int, int y) { return y < 18; };
  // Each row a rounded bar of its marker's colour; even rows striped, the
  // selected rows blue with white text.
  TimeCodeList->CellBackgroundPaint = [this](QPainter& g, int row, int) {
    const bool isRow = row < rows_->RowCount();
    LyricRowCells::PaintBackground(g, platform::ListBox::CellSize(g), row, isRow,
                                   isRow ? rows_->Marker(rows_->MarkerOfRow(row)).colour : 0,
                                   isRow && TimeCodeList->Selected(row));
    return true;
  };
  TimeCodeList->CellTextPaint = [this](QPainter& g, int row, int, int, int) {
    const bool isRow = row < rows_->RowCount();
    g.setPen(LyricRowCells::TextColour(isRow, isRow ? rows_->Marker(rows_->MarkerOfRow(row)).colour : 0,
                                       isRow && TimeCodeList->Selected(row)));
    return false;
  };
  TimeCodeList->CellClick = [this](int row, int column, int, int) { return ListBox2_CellClick(row, column); };

  // The lyric field: the editor's own styled field is the pane's (no
  // read-only one is made for it), editable and first to take the keys.
  LyricField = new LyricEditorField;
  LyricsPart().UseField(LyricField);
  LyricsPart().PlaceField(QRect(0, 0, 777, 389));
  // The time display keeps its width: the toolbar beside it takes the extra.
  LyricsPart().PlaceTimeBar(QRect(0, 564, 197, 22), QStringLiteral("MIDIEdiorToolbarFiller"), Anchors::LeftBottom());
  LyricField->setFocusPolicy(Qt::StrongFocus);
  LyricField->setTextInteractionFlags(Qt::TextEditorInteraction);
  LyricField->document()->setUndoRedoEnabled(true);
  LyricField->SetUpFromPreferences();
  timeline::DrawWithNothingBeneath(*LyricField->verticalScrollBar());
  LyricField->TextWasPasted = [f = LyricField] { f->RecolorPastedLyrics(); };
  // A contextual click in the field opens the time-code list's menu; the
  // field goes on with its own handling of the click.
  LyricField->MouseDown = [this](int, int) {
    if (LyricField->IsContextualClick()) HandleTimecodeListContextualMenu();
    return false;
  };

  SeparationLine = new platform::Canvas;
  SeparationLine->Paint = [this](QPainter& g) {
    g.fillRect(QRect(0, 0, SeparationLine->width(), SeparationLine->height()), QColor(0xD0, 0xD0, 0xD0));
  };
  PlaceControl(SeparationLine, QStringLiteral("SeparationLine"), QRect(0, 563, 890, 1), Anchors::LeftRightBottom());

  // The style toolbar, widened with the window.
  StyleToolbar = new LyricStyleToolbar(*LyricField);
  PlaceControl(StyleToolbar, QStringLiteral("LyricStyleToolbar"), QRect(196, 564, 581, 22),
               Anchors::LeftRightBottom());
  StyleToolbar->Slice = [this] { SliceAtInsertionPoint(); };
  StyleToolbar->RaiseOpen();

  setTabOrder(LyricField, TimeCodeList);
  AddMenuHandlers();
}

LyricEdit::~LyricEdit() = default;

bool LyricEdit::LyricsLocked() const { return StyleToolbar->Locked(); }

// ---- life cycle ----

LyricEdit* LyricEdit::Edit(timeline::EditorSong song, std::shared_ptr<LyricEditorCommands> commands) {
  const QString title = song.title;
  // One editor per song: a second opening of the same song's lyrics brings
  // the open editor to the front, so that two editors never write over each
  // other's rows unseen.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* open = qobject_cast<LyricEdit*>(w);
    if (!open || !open->isVisible() || open->SongTitle.compare(title, Qt::CaseInsensitive) != 0) continue;
    open->raise();
    open->activateWindow();
    return open;
  }
  return timeline::OpenEditor<LyricEdit>(std::move(song), std::move(commands));
}

bool LyricEdit::Opening() {
  SongTitle = SelectedSongTitle();
  // The rows of the song's lyric file, each with its marker at once.
  document_->Opening(SongTitle);
  return true;
}

void LyricEdit::Opened() {
  // The toolbar's controls rest with the others while the song loads.
  if (Loading) StyleToolbar->SetButtonsEnabled(false);
  WindowIsOpened = true;
  StyleToolbar->WindowIsOpened = true;
  LyricField->DeleteAll();
  LyricField->setFocus(Qt::OtherFocusReason);
  PrepareFieldForNewText();
}

void LyricEdit::EnableAfterStartup(QWidget& control) {
  control.setEnabled(true);
  // The toolbar's own updates switch its clear and slice buttons again.
  StyleToolbar->SetButtonsEnabled(true);
}

void LyricEdit::PrepareFieldForNewText() {
  // The text typed next: the lyric font, the small lyric size and the lyric colour.
  QTextCharFormat typing;
  const QString defaultFont = App() ? App()->DefaultFont : QString();
  typing.setFontFamilies({PrefsStore::GetPrefString(QStringLiteral("LyricFont"), defaultFont)});
  typing.setFontPointSize(Main::ConvertFontSize(
      platform::ValInt(PrefsStore::GetPrefString(QStringLiteral("LyricSmallFontSize"), QStringLiteral("5")))));
  typing.setForeground(PrefsStore::GetPrefColor(QStringLiteral("LyricDisplayTextColor"), QColor(255, 255, 255)));
  LyricField->setCurrentCharFormat(typing);
}

bool LyricEdit::MayClose() {
  // The rows go to the song's lyric file; a failed write keeps the window
  // open with them, so that the timings are not lost, and so does Cancel to
  // the question before they replace a file that could not be read whole.
  LastQuit = document_->Closing();
  return LastQuit->mayClose;
}

void LyricEdit::Closed() {
  // The main window follows the file while it still shows this song.
  if (lyricCommands_ && LastQuit) lyricCommands_->LyricEditorClosed(SongTitle, LastQuit->outcome);
}
