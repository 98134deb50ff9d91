/*
 * Builds the chase editor's window around two lists and drives them: scene names on the left
 * become rows of the chase list on the right, and those rows are the window's own store of the
 * steps. Add and a drop both end in AppendSceneStep, which appends a row and has AddToChaseList
 * fill it from the scene file. Changes of selection or steps are reported to Apply, which works
 * out the enabled buttons from their previous state, the event and the row count. Open has to
 * follow the constructor, because it raises the lists' Open handlers that fill the library and set
 * the drop filter.
 */
#include "lighting/ui/ChaseListWindow.h"

#include <QDrag>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "app/FileTypes.h"
#include "app/PrefsStore.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/SaveFlow.h"
#include "app/ui/WindowMenu.h"
#include "lighting/LightEventRow.h"
#include "lighting/SceneFile.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
#include "platform/PictureRegistry.h"
#include "platform/ui/Dialogs.h"
#include "timeline/ui/LibraryPanel.h"
#include "ui/controls/WindowPlacing.h"

namespace {

constexpr int kChaseEditorWidth = 572;
constexpr int kChaseEditorHeight = 389;

// Only the name shows: column 0 takes the whole width, the other 65 none.
const char* const kChaseColumnWidths = "100%,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";

// Shared by the refusal of a single scene and by the alert about names left out of an opened chase
// file, so both give the same reason.
QString StepNameRule() { return QStringLiteral("A step name cannot contain a comma, a tab or a line break."); }

// The chase files' folder: the preference "LightChaseFolder", the default
// folder while it names none.
QString ChaseFolderPath() {
  // Looked up on every call, so a changed preference counts from the next Save or Open dialog.
  return PrefsStore::GetPrefFolderItem(QStringLiteral("LightChaseFolder"), platform::FolderItem::DefaultFolder())
      .Path();
}

// Starts from the control's own font, so family and weight stay; the size is in pixels, like the
// rectangles the controls are placed in.
QFont ChaseEditorFont(const QWidget* control, int size) {
  QFont font = control->font();
  font.setPixelSize(size);
  return font;
}

}  // namespace

ChaseListWindow::SceneDragData::SceneDragData(const platform::ListBox* source, const QString& name)
    : source_(source) {
  // The name travels as UTF-8 and SceneName decodes it the same way; the two must change together.
  setData(SceneDragFormat(), name.toUtf8());
}

QString ChaseListWindow::SceneDragData::SceneName() const { return QString::fromUtf8(data(SceneDragFormat())); }

ChaseListWindow::ChaseListWindow(QWidget* parent) : platform::Window(parent) {
  setWindowFlag(Qt::Window, true);
  setWindowTitle(QStringLiteral("Chase Editor"));
  // Qt applies a change of modality when a window is next shown, so this has to be set before Open
  // calls show.
  setWindowModality(Qt::ApplicationModal);
  // Closing deletes the window, so it must be created with new, and a pointer to it is not to be
  // used after close.
  setAttribute(Qt::WA_DeleteOnClose, true);
  SetMinimumContentSize(64, 64);
  SetContentSize(kChaseEditorWidth, kChaseEditorHeight);
  Content()->setAutoFillBackground(true);

  const platform::Anchors fixed = platform::Anchors::LeftTop();
  const auto list = [this, fixed](int columns, const QString& name, const QRect& bounds) {
    auto* l = new platform::ListBox(nullptr, columns);
    PlaceControl(l, name, bounds, fixed);
    l->SetHasHeading(false);
    l->SetSelectionType(platform::ListBox::SelectionSingle);
    l->SetTextSize(12);
    l->SetScrollBarHorizontal(false);
    l->SetScrollBarVertical(true);
    timeline::LibraryPanel::PaintRows(l);
    return l;
  };
  SceneLibrary = list(1, QStringLiteral("SceneLibrary"), QRect(24, 52, 246, 247));
  SceneLibrary->SetEnableDrag(true);
  SceneLibrary->Open = [this] { SceneLibrary_Open(); };
  SceneLibrary->Change = [this] { SceneLibrary_Change(); };
  SceneLibrary->DragRow = [this](int row) { return SceneLibrary_DragRow(row); };

  ChaseList = list(ChaseFile::StepCells, QStringLiteral("ChaseList"), QRect(306, 52, 246, 247));
  ChaseList->SetColumnWidths(QString::fromLatin1(kChaseColumnWidths));
  ChaseList->SetEnableDragReorder(true);
  // Runs when Open raises the list's Open event; the filter that limits drops to this window's own
  // scenes is set there.
  ChaseList->Open = [this] {
    ChaseList->SetAcceptsData([this](const QMimeData& data) { return ChaseList_AcceptsDrop(data); });
  };
  ChaseList->Change = [this] { ChaseList_Change(); };
  ChaseList->DataDrop = [this](const QMimeData& data, int) { ChaseList_DropObject(data); };

  const auto label = [this, fixed](const QString& text, const QString& name, const QRect& bounds) {
    auto* l = new QLabel(text);
    l->setFont(ChaseEditorFont(l, 13));
    PlaceControl(l, name, bounds, fixed);
    return l;
  };
  StaticText1 = label(QStringLiteral("Scene Library"), QStringLiteral("StaticText1"), QRect(26, 27, 100, 20));
  StaticText2 = label(QStringLiteral("Chase List"), QStringLiteral("StaticText2"), QRect(308, 27, 100, 20));

  // The action is captured by value because the parameter is gone by the time of a click. Apply
  // later switches Add, Remove, Clear and Save; Done and Open keep the state given here.
  const auto button = [this, fixed](const QString& caption, const QString& name, const QRect& bounds, bool enabled,
                                    void (ChaseListWindow::*action)()) {
    auto* b = new QPushButton(caption);
    b->setFont(ChaseEditorFont(b, 12));
    b->setEnabled(enabled);
    PlaceControl(b, name, bounds, fixed);
    connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
    return b;
  };
  DoneButton = button(QStringLiteral("Done"), QStringLiteral("DoneButton"), QRect(252, 355, 69, 20), true,
                      &ChaseListWindow::DoneButton_Action);
  DoneButton->setDefault(true);
  AddButton = button(QStringLiteral("Add"), QStringLiteral("AddButton"), QRect(24, 302, 60, 22), false,
                     &ChaseListWindow::AddButton_Action);
  RemoveButton = button(QStringLiteral("Remove"), QStringLiteral("RemoveButton"), QRect(306, 302, 60, 22), false,
                        &ChaseListWindow::RemoveButton_Action);
  ClearButton = button(QStringLiteral("Clear All"), QStringLiteral("ClearButton"), QRect(368, 302, 60, 22), false,
                       &ChaseListWindow::ClearButton_Action);
  SaveButton = button(QStringLiteral("Save"), QStringLiteral("SaveButton"), QRect(430, 302, 60, 22), false,
                      &ChaseListWindow::SaveButton_Action);
  OpenButton = button(QStringLiteral("Open"), QStringLiteral("OpenButton"), QRect(492, 302, 60, 22), true,
                      &ChaseListWindow::OpenButton_Action);

  Canvas1 = new platform::Canvas;
  Canvas1->Paint = [](QPainter& g) { g.drawPixmap(0, 0, Pictures::Get(QStringLiteral("ListboxArrow"))); };
  // The arrow is decoration: mouse events pass through it to whatever lies beneath.
  Canvas1->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  // Fits the gap between the lists: the library ends at 24 + 246 = 270 and the chase list starts
  // at 306, with the arrow from 282 to 298.
  PlaceControl(Canvas1, QStringLiteral("Canvas1"), QRect(282, 140, 16, 64), fixed);

  const std::vector<QWidget*> order{SceneLibrary, ChaseList,    DoneButton, AddButton,
                                    RemoveButton, ClearButton, SaveButton, OpenButton};
  // Each call links one neighbouring pair, so the eight controls need seven calls, starting at
  // index 1.
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

ChaseListWindow::~ChaseListWindow() {
  // A window destroyed without closing still leaves the Window menu.
  if (!closed_) GlobalMethods::RemoveFromWindowMenu(this);
}

// The lists are filled and the window is placed before show, so it appears complete and in its
// final position.
void ChaseListWindow::Open() {
  SceneLibrary->RaiseOpen();
  ChaseList->RaiseOpen();
  Event_Open();
  // Where a new window of the program goes: centred in the part of the
  // screen the main window's menus and transport leave free.
  WindowPlacing::Place(this, std::nullopt, WindowPlacement::Corner::Centre);
  show();
  activateWindow();
}

void ChaseListWindow::Event_Open() { GlobalMethods::AddToWindowMenu(this); }

void ChaseListWindow::Event_Close() {
  // Tells the destructor that the menu entry is already gone, so it is not removed a second time.
  closed_ = true;
  GlobalMethods::RemoveFromWindowMenu(this);
}

void ChaseListWindow::keyPressEvent(QKeyEvent* event) {
  // Done is the default button: Return and Enter press it.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    DoneButton->click();
    return;
  }
  platform::Window::keyPressEvent(event);
}

// Reads the rows back from the control, so steps reordered by dragging come out in the order now
// shown.
std::vector<ChaseFile::Step> ChaseListWindow::Steps() const {
  std::vector<ChaseFile::Step> steps;
  for (int r = 0; r < ChaseList->RowCount(); ++r) steps.push_back(ChaseList->RowCells(r));
  return steps;
}

// Takes the row as given; SceneLibrary_DragRow checks the range first.
std::unique_ptr<ChaseListWindow::SceneDragData> ChaseListWindow::SceneDrag(int row) const {
  return std::make_unique<SceneDragData>(SceneLibrary, SceneLibrary->Cell(row, 0));
}

// Call it after the list has changed, since the row count is read here. The result is kept in
// buttons_ because the next event is judged from it.
void ChaseListWindow::Apply(ChaseDefinition::Event event) {
  buttons_ = ChaseDefinition::ButtonsAfter(buttons_, event, ChaseList->RowCount());
  AddButton->setEnabled(buttons_.Add);
  RemoveButton->setEnabled(buttons_.Remove);
  ClearButton->setEnabled(buttons_.Clear);
  SaveButton->setEnabled(buttons_.Save);
}

// --- the scene library ------------------------------------------------------------------

void ChaseListWindow::SceneLibrary_Open() {
  // Emptied first, so raising Open again does not list the scenes twice.
  SceneLibrary->DeleteAllRows();
  for (const QString& name : ChaseDefinition::SceneNames(SceneFile::SceneFolder())) SceneLibrary->AddRow(name);
}

void ChaseListWindow::SceneLibrary_Change() {
  Apply(SceneLibrary->ListIndex() >= 0 ? ChaseDefinition::Event::SceneSelected
                                       : ChaseDefinition::Event::SceneDeselected);
}

bool ChaseListWindow::SceneLibrary_DragRow(int row) {
  if (row < 0 || row >= SceneLibrary->RowCount()) return false;
  auto* drag = new QDrag(SceneLibrary);
  // setMimeData takes ownership, hence the release; the QDrag itself is left to Qt to delete.
  drag->setMimeData(SceneDrag(row).release());
  drag->exec(Qt::CopyAction);
  // The result of exec is not looked at: a drag dropped nowhere still counts as one that went
  // ahead.
  return true;
}

// --- the chase list ---------------------------------------------------------------------

void ChaseListWindow::ChaseList_Change() {
  Apply(ChaseList->ListIndex() >= 0 ? ChaseDefinition::Event::StepSelected
                                    : ChaseDefinition::Event::StepDeselected);
}

bool ChaseListWindow::ChaseList_AcceptsDrop(const QMimeData& data) const {
  // The cast succeeds only for an object made as SceneDragData, so data that merely offers the
  // same format is turned down. The source test then excludes a scene library of another window.
  const auto* scene = dynamic_cast<const SceneDragData*>(&data);
  return scene && scene->Source() == SceneLibrary && scene->hasFormat(SceneDragFormat());
}

void ChaseListWindow::ChaseList_DropObject(const QMimeData& data) {
  if (!ChaseList_AcceptsDrop(data)) return;
  // At the end, wherever it was dropped.
  AppendSceneStep(static_cast<const SceneDragData&>(data).SceneName());
}

// The row is added first with its name alone, because AddToChaseList works on the last row.
void ChaseListWindow::AppendSceneStep(const QString& name) {
  // The name becomes field 0 of light events, which a comma or tab would shift.
  if (!IsUsableEventName(name)) {
    ShowAlert(QStringLiteral("The scene ") + name + QStringLiteral(" cannot be a chase step."), StepNameRule());
    return;
  }
  ChaseList->AddRow(name);
  // On false the row has already been removed again, so no StepAdded is reported and the buttons
  // stay as they were.
  if (!AddToChaseList(ChaseList->Cell(ChaseList->RowCount() - 1, ChaseFile::NameCell))) return;
  Apply(ChaseDefinition::Event::StepAdded);
}

// Expects the step to be filled to be the last row, so nothing may be appended between adding the
// row and this call.
bool ChaseListWindow::AddToChaseList(const QString& name) {
  const int last = ChaseList->RowCount() - 1;
  if (last < 0) return false;
  const platform::FolderItem file = SceneFile::SceneFileOf(name);
  // SceneFileOf gives a null item for a name that is not one file name inside the folder.
  // StepFromScene is then not called and an empty SceneStep is used in its place.
  const ChaseFile::SceneStep read = file.IsNull() ? ChaseFile::SceneStep{} : ChaseFile::StepFromScene(name, file);
  if (read.outcome != platform::FileReading::Read)
    SaveFlow::ReportDamagedFile(QStringLiteral("Could not open the scene file ") + name + QStringLiteral(".scn."));
  if (read.outcome == platform::FileReading::NotOfItsKind) {
    // Its values could shift the fields of the light events recorded from it.
    ChaseList->RemoveRow(last);
    return false;
  }
  // Starts at cell 1, so the name already in cell 0 is kept and cells 1 to 65 are filled.
  if (read.outcome == platform::FileReading::Read)
    for (int c = 1; c < ChaseFile::StepCells; ++c) ChaseList->SetCell(last, c, read.step[c]);
  // Also reached when the file could not be opened: the step stays with just its name and counts
  // as added.
  return true;
}

// --- the buttons ------------------------------------------------------------------------

void ChaseListWindow::DoneButton_Action() {
  // The steps are taken from the list before closing, which gives up the window and its controls.
  // An empty list is handed on too.
  ChaseDefinition::DefineChase(Steps());
  close();
}

void ChaseListWindow::AddButton_Action() {
  const int row = SceneLibrary->ListIndex();
  // ListIndex is negative when no scene is selected.
  if (row < 0) return;
  AppendSceneStep(SceneLibrary->Cell(row, 0));
}

void ChaseListWindow::RemoveButton_Action() {
  const int row = ChaseList->ListIndex();
  if (row < 0) return;
  ChaseList->RemoveRow(row);
  // Reported after the row is gone, so the buttons are judged by the remaining count: removing the
  // only step reports 0 rows.
  Apply(ChaseDefinition::Event::StepRemoved);
}

void ChaseListWindow::ClearButton_Action() {
  ChaseList->DeleteAllRows();
  Apply(ChaseDefinition::Event::ClearedAll);
}

void ChaseListWindow::SaveButton_Action() {
  SaveFlow::Request request;
  request.startFolder = ChaseFolderPath();
  request.fileType = FileTypes::pLightChase.Name;
  // The name as chosen, no extension put on; the old file stays unless every
  // step was written.
  request.write = [this](const SaveFlow::Target& target) {
    // Steps is called when the write happens, so the file gets the list as it stands then.
    return platform::SaveOutcome::Of(ChaseFile::Write(target.file, Steps()));
  };
  request.failure = [](const SaveFlow::Target&) {
    return SaveFlow::Message{QStringLiteral("Could not save the chase file."),
                             QStringLiteral("A disk error has occurred.")};
  };
  // After a cancelled dialog no event is reported and the buttons keep their state.
  if (SaveFlow::SaveWithDialog(request).outcome.IsCancelled()) return;
  Apply(ChaseDefinition::Event::FileSaved);
}

void ChaseListWindow::OpenButton_Action() {
  const std::optional<platform::FolderItem> file =
      platform::Dialogs::GetOpenFile(ChaseFolderPath(), FileTypes::pLightChase.Name);
  if (!file) return;
  // Both failures return before the list is touched, so the steps already there survive a file
  // that does not load.
  const ChaseFile::Reading reading = ChaseFile::Load(*file);
  if (reading.outcome == platform::FileReading::CannotOpen) {
    ShowAlert(QStringLiteral("Could not open the chase file."), QStringLiteral("A disk error has occurred."));
    return;
  }
  if (reading.outcome == platform::FileReading::NotOfItsKind) {
    SaveFlow::ReportDamagedFile(QStringLiteral("Could not open the chase file ") + file->Name() + QStringLiteral("."));
    return;
  }
  // After the steps already there.
  for (const ChaseFile::Step& step : reading.steps) ChaseList->AddRow(step);
  Apply(ChaseDefinition::Event::FileOpened);
  // Names refused do not stop the rest: the accepted steps are in the list and the buttons set
  // before this alert appears.
  if (!reading.refusedNames.isEmpty()) ShowAlert(ChaseFile::LeftOutText(reading.refusedNames), StepNameRule());
}
