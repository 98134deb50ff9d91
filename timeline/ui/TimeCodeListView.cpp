#include "timeline/ui/TimeCodeListView.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>

#include "platform/widgets/ContextualMenu.h"
#include "platform/Keys.h"
#include "platform/widgets/ListBox.h"
#include "platform/PictureRegistry.h"
#include "platform/widgets/Window.h"
#include "timeline/TimeCodeEdit.h"
#include "timeline/ui/DocumentBinding.h"
#include "ui/controls/SkinnedButtons.h"

namespace timeline {

platform::ListBox* TimeCodeListView::List() const { return list_; }

TimeCodeListView::TimeCodeListView(const DocumentBinding& rowsOwner, WindowKeys& keys, QObject* parent)
    : QObject(parent), rowsOwner_(rowsOwner), keys_(keys) {}

TimelineRows* TimeCodeListView::Rows() const { return rowsOwner_.Rows(); }

TimeCodeListView::~TimeCodeListView() { Detach(); }

void TimeCodeListView::Detach() {
  if (!list_) return;
  // Nothing of the list reaches the view once it has gone (a cell editing
  // that ends as the window's controls go, a paint): its signals' connections
  // end with the view.
  QObject::disconnect(list_, nullptr, this, nullptr);
  list_->CellGotFocus = nullptr;
  list_->CellTextChange = nullptr;
  list_->KeyDown = nullptr;
  list_->CellAction = nullptr;
  list_->CellLostFocus = nullptr;
  list_->ContextualClick = nullptr;
  list_->Change = nullptr;
  list_->DropObject = nullptr;
  list_ = nullptr;
  wired_ = false;
}

int TimeCodeListView::TimeCodeColumn() const {
  const TimelineRows* rows = Rows();
  return rows ? rows->Schema().timeCodeColumn : -1;
}

QString TimeCodeListView::SourceCell(int row, int column) const {
  const TimelineRows* rows = Rows();
  if (!rows || row < 0 || row >= rows->RowCount() || column < 0 || column >= rows->Schema().columnCount) return {};
  if (typed_ && editedRow_ && column == TimeCodeColumn() && rows->RowKey(row) == *editedRow_) return *typed_;
  return rows->Cell(row, column);
}

void TimeCodeListView::SetSourceCell(int row, int column, const QString& text) {
  TimelineRows* rows = Rows();
  if (!rows || row < 0 || row >= rows->RowCount()) return;
  if (column == TimeCodeColumn()) {
    // Typed into the edited cell: held until the entry is finished.
    if (editedRow_ && rows->RowKey(row) == *editedRow_) typed_ = text;
    return;
  }
  const Edit edit = rows->SetCell(row, column, text);
  emit cellSet(edit);
}

void TimeCodeListView::Attach(platform::ListBox* list) {
  if (list && list == list_) {
    // Attached before the editor made its rows: the editable column now.
    list->SetColumnType(TimeCodeColumn(), platform::ListBox::TypeEditable);
    return;
  }
  if (!list) return;
  Detach();
  list_ = list;
  // The list may outlive the view by a little (a window's controls go after
  // its parts): it then reads no cells.
  const QPointer<TimeCodeListView> view(this);
  list->SetCellSource({[view] {
                         const TimelineRows* rows = view ? view->Rows() : nullptr;
                         return rows ? rows->RowCount() : 0;
                       },
                       [view](int row, int column) { return view ? view->SourceCell(row, column) : QString(); },
                       [view](int row, int column, const QString& text) {
                         if (view) view->SetSourceCell(row, column, text);
                       }});
  shownRows_ = Rows();
  stamp_ = shownRows_ ? shownRows_->EditStamp() : 0;
  connect(list, &platform::ListBox::SelectedRowsChanged, this, [this] { ++selectionChanges_; });
  list->SetColumnType(TimeCodeColumn(), platform::ListBox::TypeEditable);
  list->CellGotFocus = [this](int row, int column) { CellGotFocus(row, column); };
  list->CellTextChange = [this](int row, int column) { CellTextChange(row, column); };
  list->KeyDown = [this](QKeyEvent& key) { return KeyDown(key); };
  list->CellAction = [this](int row, int column) { CellAction(row, column); };
  list->CellLostFocus = [this](int row, int column) { CellLostFocus(row, column); };
}

void TimeCodeListView::SelectionChanged() {
  // The list showing the rows' own selection (ShowRows) has nothing to
  // give back: the rows hold it already, and the edit shows the markers
  // and the Edit items after it.
  if (!showingRowsSelection_ || !list_ || list_->SelCount() != *showingRowsSelection_) TakeSelection();
  emit currentRowChanged();
}

void TimeCodeListView::Wire(Wiring wiring) {
  if (!list_) return;
  wired_ = true;
  againOnEdit_ = wiring.againOnEdit;
  QObject::disconnect(selectionWired_);
  list_->Change = nullptr;
  if (againOnEdit_)
    list_->Change = [this] { SelectionChanged(); };
  else
    selectionWired_ = connect(list_, &platform::ListBox::SelectedRowsChanged, this, &TimeCodeListView::SelectionChanged);
  list_->ContextualClick = [this, rule = wiring.contextualSelect](int row, int, int) {
    const bool select = rule == ContextualSelect::ClearsBelowRows ? row < 0 || !list_->Selected(row)
                                                                  : row >= 0 && !list_->Selected(row);
    if (select) list_->SetListIndex(row);
    emit menuAsked();
  };
  list_->SetAcceptTextDrop(wiring.takesTextDrop);
  list_->DropObject = nullptr;
  if (wiring.takesTextDrop) list_->DropObject = [this](const QString&, int) { emit textDropped(); };
}

namespace {

// Calls f(first, count) for each run of neighbouring places (ascending) of `places`.
template <typename F>
void ForEachRun(const std::vector<int>& places, F&& f) {
  for (size_t i = 0; i < places.size();) {
    size_t j = i + 1;
    while (j < places.size() && places[j] == places[j - 1] + 1) ++j;
    f(places[i], static_cast<int>(j - i));
    i = j;
  }
}

}  // namespace

bool TimeCodeListView::ShowRows(const Edit& edit, bool force) {
  TimelineRows* rows = Rows();
  if (!list_ || !rows) return false;
  const int changesBefore = selectionChanges_;
  list_->BeginUpdate();
  const int before = rows->RowCount() - static_cast<int>(edit.rowsCame.size()) + static_cast<int>(edit.rowsGone.size());
  const bool same = !edit.anew && rows == shownRows_;
  if (!same || edit.from != stamp_ || edit.to != rows->EditStamp() || list_->RowCount() != before) {
    // Other rows than those shown (put in place whole, or the editor made
    // its rows after its list), or an edit that was not shown came between:
    // every row drawn again from the rows when they are as many, else
    // everything anew.
    if (rows != shownRows_) list_->SetColumnType(TimeCodeColumn(), platform::ListBox::TypeEditable);
    shownRows_ = rows;
    if (same && list_->RowCount() == rows->RowCount())
      list_->SourceRowsChanged(0, list_->RowCount() - 1);
    else
      list_->SourceReset();
  } else {
    // The rows that went, from the last, then those that came: each run of
    // neighbours as one change, so that the list lays out its rows once.
    std::vector<std::pair<int, int>> gone;
    ForEachRun(edit.rowsGone, [&](int first, int count) { gone.emplace_back(first, count); });
    for (auto run = gone.rbegin(); run != gone.rend(); ++run) list_->SourceRowsRemoved(run->first, run->second);
    ForEachRun(edit.rowsCame, [&](int first, int count) { list_->SourceRowsInserted(first, count); });
    // The rows that stayed may show other cells (a re-time, markers
    // renumbered after a removal, a colour): they are drawn again from the rows.
    if (force || edit.rowsRedrawn || !edit.rowsGone.empty()) list_->SourceRowsChanged(0, list_->RowCount() - 1);
  }
  stamp_ = rows->EditStamp();
  const std::vector<int> selected = rows->SelectedRows();
  list_->ReplaceSelection(selected);
  // The change the list raises now is the rows' selection shown, unless the
  // list could not take all of it (a list of single selection).
  const std::optional<int> outer = showingRowsSelection_;
  showingRowsSelection_ = static_cast<int>(selected.size());
  list_->EndUpdate();
  showingRowsSelection_ = outer;
  return list_ && selectionChanges_ != changesBefore;
}

void TimeCodeListView::RunCurrentRowAgain(const Edit& edit, bool listChanged) {
  if (!list_ || !wired_ || !againOnEdit_ || listChanged) return;
  if ((edit.fireCurrentRow || edit.selectionChanged) && list_->ListIndex() >= 0) SelectionChanged();
}

void TimeCodeListView::TakeSelection() {
  TimelineRows* rows = Rows();
  if (!list_ || !rows) return;
  std::vector<int> selected;
  for (int r = 0; r < std::min(list_->RowCount(), rows->RowCount()); ++r)
    if (list_->Selected(r)) selected.push_back(r);
  const Edit edit = rows->SelectRows(selected);
  // The list holds this selection already.
  if (edit.from == stamp_) stamp_ = edit.to;
  emit selectionTaken(edit);
}

// ---- the pop-up menu ----

std::vector<TimeCodeListView::MenuItem> TimeCodeListView::MenuItems(const QString& addCaption, bool libraryEventSelected,
                                                                    bool rowSelected, bool hasClipboard) {
  std::vector<MenuItem> items;
  if (libraryEventSelected) items.push_back({addCaption, QStringLiteral("AddMenuImage"), MenuCommand::Add});
  if (rowSelected) items.push_back({QStringLiteral("  Cut"), QStringLiteral("CutIconImage"), MenuCommand::Cut});
  if (rowSelected) items.push_back({QStringLiteral("  Copy"), QStringLiteral("CopyIconImage"), MenuCommand::Copy});
  if (hasClipboard) items.push_back({QStringLiteral("  Paste"), QStringLiteral("PasteIconImage"), MenuCommand::Paste});
  if (rowSelected) items.push_back({QStringLiteral("  Delete"), QStringLiteral("DeleteMenuImage"), MenuCommand::Delete});
  return items;
}

std::optional<TimeCodeListView::MenuCommand> TimeCodeListView::ShowMenu(const std::vector<MenuItem>& items) {
  QMenu menu;
  std::vector<std::pair<const QAction*, MenuCommand>> actions;
  for (const MenuItem& item : items)
    actions.emplace_back(menu.addAction(QIcon(Pictures::Get(item.picture)), item.caption), item.command);
  const QAction* chosen = platform::ContextualMenu::Exec(menu, QCursor::pos());
  for (const auto& [action, command] : actions)
    if (action == chosen) return command;
  return std::nullopt;
}

// ---- the time-code cell ----

void TimeCodeListView::CellGotFocus(int row, int column) {
  TimelineRows* rows = Rows();
  typed_.reset();
  if (!list_ || !rows || column != TimeCodeColumn() || row < 0 || row >= rows->RowCount()) {
    editedRow_.reset();
    return;
  }
  editedRow_ = rows->RowKey(row);
  previousTimeCode_ = rows->Cell(row, column);
  editedText_ = previousTimeCode_;
  if (QLineEdit* editor = list_->CellEditor()) {
    editor->setInputMask(QString::fromLatin1(TimeCodeInputMask));
    editor->setText(previousTimeCode_);
    editor->selectAll();
  }
}

void TimeCodeListView::CellTextChange(int row, int column) {
  if (list_) editedText_ = list_->Cell(row, column);
  // The rows change only when the finished entry is accepted (CellAction).
  cellHasBeenEdited_ = true;
}

bool TimeCodeListView::KeyDown(QKeyEvent& key) {
  const int code = platform::Keys::KeyCode(key);
  if (!list_ || !list_->IsEditing()) return keys_.WindowKey(code);
  return code > 0 && KeyStaysInCell(QChar(code));
}

void TimeCodeListView::CellAction(int row, int column) {
  if (!cellHasBeenEdited_) return;
  cellHasBeenEdited_ = false;
  TimelineRows* rows = Rows();
  if (!list_ || !rows || column != TimeCodeColumn() || !editedRow_) return;
  typed_.reset();
  // The row whose cell was edited, wherever it stands now.
  const int edited = rows->RowOfKey(*editedRow_);
  if (edited < 0) return;
  const TimelineRows::CellEditResult result = rows->ApplyTimeCodeEdit(edited, editedText_);
  if (!result.accepted) {
    QApplication::beep();
    // The cells where the text was typed and of the edited row show the rows' again.
    list_->SourceRowsChanged(row, row);
    list_->SourceRowsChanged(edited, edited);
    return;
  }
  emit timeCodeEdited(result);
}

void TimeCodeListView::CellLostFocus(int row, int column) {
  (void)row, (void)column;
  editedRow_.reset();
  typed_.reset();
  emit editingEnded();
}

platform::ListBox* TimeCodeListView::Build(platform::Window& window, const QString& name, const QRect& place,
                                           int columns, const QString& eventHeading, const QString& widths) {
  auto* list = new platform::ListBox(nullptr, columns);
  window.PlaceControl(list, name, place, {false, true, true, true});
  list->SetHasHeading(true);
  list->SetHeading(0, eventHeading);
  list->SetHeading(1, QStringLiteral("Timecode"));
  list->SetColumnWidths(widths);
  list->SetSelectionType(platform::ListBox::SelectionMultiple);
  list->SetDefaultRowHeight(20);
  list->SetTextSize(13);
  Attach(list);
  return list;
}

TimeCodeListView::Buttons TimeCodeListView::BuildButtons(platform::Window& window, const QPoint& at) {
  Buttons buttons;
  buttons.add = new UtilityButton;
  buttons.add->SetType(0);
  buttons.add->SetHelpTag(QStringLiteral("Add Event to Timecode List"));
  buttons.add->setFocusPolicy(Qt::NoFocus);
  buttons.add->setEnabled(false);
  buttons.add->Action = [this] { emit addClicked(); };
  window.PlaceControl(buttons.add, QStringLiteral("AddToTimeCodeListButton"), QRect(at, QSize(30, 22)),
                      platform::Anchors::RightBottom());
  buttons.actions = new ActButton;
  buttons.actions->SetType(0);
  buttons.actions->SetHelpTag(QStringLiteral("Timecode List Actions"));
  buttons.actions->setFocusPolicy(Qt::NoFocus);
  buttons.actions->Action = [this] { emit menuAsked(); };
  window.PlaceControl(buttons.actions, QStringLiteral("TimeCodeListActionButton"),
                      QRect(at + QPoint(30, 0), QSize(31, 22)), platform::Anchors::RightBottom());
  return buttons;
}

}  // namespace timeline
