/*
 * Builds the device editor, in which a device type fills a two-column list of values and
 * descriptions, an icon is chosen, and the result is saved as a device file. The descriptions in
 * TempArray and the chosen type go through BuildValueList into the list, and saving reads the rows
 * back from the list together with the icon and ValueSuffix. A host, which may be absent, is told
 * to stop its main timers while the editor is in use and to resume when it closes. NewDeviceFile
 * and OpenDeviceFile create the window; opening fills TempArray before the type is set.
 */
#include "lighting/ui/DeviceEditor.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "app/ui/AlertWindows.h"
#include "app/PrefsStore.h"
#include "app/ui/SaveFlow.h"
#include "app/ui/WindowMenu.h"
#include "lighting/DeviceFile.h"
#include "lighting/ui/LightRangeTool.h"
#include "platform/widgets/ScreenFit.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/ListBox.h"
#include "platform/ModuleState.h"
#include "platform/PictureRegistry.h"
#include "ui/controls/WindowPlacing.h"

namespace {

// Rows 0, 2, 4 and so on get this tint; odd rows keep the list's own background.
const QColor kEvenRow(232, 235, 255);
const QColor kSelectedRow(61, 128, 223);

// The list's heading strip: a press there must neither sort nor select.
constexpr int kHeadingHeight = 18;

}  // namespace

// Order matters here: the list's handlers are assigned before its Open event is raised, and the
// signals are connected once the starting state is set.
DeviceEditor::DeviceEditor(std::shared_ptr<DeviceEditorHost> host, QWidget* parent)
    : platform::Window(parent), host_(std::move(host)) {
  setAttribute(Qt::WA_DeleteOnClose, true);
  // A document window with a minimise box and no close box: Cancel is the
  // way out without saving.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
  setWindowTitle(QStringLiteral("Device Editor"));
  // Minimum, maximum and current size are equal, so the window cannot be resized and the fixed
  // control positions hold.
  SetContentSize(648, 467);
  SetMinimumContentSize(648, 467);
  SetMaximumContentSize(648, 467);

  StaticText1 = new QLabel(QStringLiteral("Device Type"));
  PlaceControl(StaticText1, QStringLiteral("StaticText1"), QRect(20, 14, 80, 20), platform::Anchors::LeftTop());

  PopupMenu1 = new QComboBox;
  // Items are added in the order of Types, so an item's index is the type number that
  // BuildValueList takes.
  for (const DeviceTypes::DeviceType& type : DeviceTypes::Types()) PopupMenu1->addItem(type.menuText);
  PopupMenu1->setCurrentIndex(0);
  PlaceControl(PopupMenu1, QStringLiteral("PopupMenu1"), QRect(104, 12, 150, 24), platform::Anchors::LeftTop());

  ListBox2 = new platform::ListBox(nullptr, 2);
  PlaceControl(ListBox2, QStringLiteral("ListBox2"), QRect(20, 44, 290, 373), platform::Anchors::LeftTop());
  ListBox2->SetHasHeading(true);
  ListBox2->SetColumnWidths(QStringLiteral("*,*"));
  ListBox2->SetTextSize(13);
  ListBox2->SetSelectionType(platform::ListBox::SelectionMultiple);
  ListBox2->SetEnableDragReorder(true);
  ListBox2->SetSortedColumn(-1);
  // The selection colour the list draws itself is the one the rows are painted in.
  QPalette listColours = ListBox2->palette();
  listColours.setColor(QPalette::Highlight, kSelectedRow);
  listColours.setColor(QPalette::HighlightedText, Qt::white);
  ListBox2->setPalette(listColours);
  ListBox2->Open = [this] {
    ListBox2->SetColumnType(0, platform::ListBox::TypeNormal);
    ListBox2->SetColumnType(1, platform::ListBox::TypeEditable);
    ListBox2->SetColumnAlignment(0, platform::ListBox::AlignCenter);
    ListBox2->SetColumnAlignment(1, platform::ListBox::AlignCenter);
    ListBox2->SetSortedColumn(-1);
    BuildValueList(0);
  };
  ListBox2->MouseDown = [this](int x, int y) { return ListBox2_MouseDown(x, y); };
  ListBox2->HeaderPressed = [](int) { return true; };
  ListBox2->CellBackgroundPaint = [this](QPainter& g, int row, int column) {
    return ListBox2_CellBackgroundPaint(g, row, column);
  };
  ListBox2->CellTextPaint = [this](QPainter& g, int row, int column, int, int) {
    return ListBox2_CellTextPaint(g, row, column);
  };
  // Builds the list for type 0, which matches the menu's starting item; the menu's signal is not
  // connected yet and would not do it.
  ListBox2->RaiseOpen();

  GroupBox1 = new QGroupBox(QStringLiteral("Display Icon"));
  PlaceControl(GroupBox1, QStringLiteral("GroupBox1"), QRect(325, 12, 303, 413), platform::Anchors::LeftTop());
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < IconCount; ++i) {
    const DeviceTypes::DeviceIcon& icon = DeviceTypes::Icons()[static_cast<size_t>(i)];
    const int column = i < 17 ? 0 : 1;
    // The left column holds the longest captions.
    const int left = column == 0 ? 331 : 484;
    const int width = column == 0 ? 130 : 124;
    // Seventeen icons to a column, 22 pixels apart: icon 16 sits at 38 + 16 * 22 = 390, and icon
    // 17 starts the right column at 38 again.
    const int top = 38 + (i % 17) * 22;
    auto* button = new QRadioButton(icon.caption);
    PlaceControl(button, QStringLiteral("IconSelector"), QRect(left, top, width, 20), platform::Anchors::LeftTop(),
                 GroupBox1);
    // The group makes the buttons exclusive. Buttons enter IconSelector in icon order, so a
    // position there is the icon's number.
    group->addButton(button, i);
    IconSelector.push_back(button);
    auto* picture = new QLabel;
    picture->setPixmap(Pictures::Get(icon.picture));
    PlaceControl(picture, QStringLiteral("DisplayIcons"), QRect(left + width + 2, top + 4, 12, 12),
                 platform::Anchors::LeftTop(), GroupBox1);
    DisplayIcons.push_back(picture);
  }
  // One icon is checked from the start, so a new device has icon 0 unless another is picked.
  IconSelector.front()->setChecked(true);

  Separator1 = new QFrame;
  Separator1->setFrameShape(QFrame::VLine);
  Separator1->setFrameShadow(QFrame::Sunken);
  // Stands between the columns: the left pictures end at 331 + 130 + 2 + 12 = 475 and the right
  // captions begin at 484.
  PlaceControl(Separator1, QStringLiteral("Separator1"), QRect(478, 12 + 30, 4, 373), platform::Anchors::LeftTop(),
               GroupBox1);

  RangeToolButton = new QToolButton;
  RangeToolButton->setIcon(QIcon(Pictures::Get(QStringLiteral("DrawerSmall"))));
  RangeToolButton->setIconSize(QSize(16, 16));
  RangeToolButton->setToolTip(QStringLiteral("Toggle display of Range Tool"));
  PlaceControl(RangeToolButton, QStringLiteral("RangeToolButton"), QRect(20, 425, 26, 24),
               platform::Anchors::LeftTop());

  PushButton3 = new QPushButton(QStringLiteral("Cancel"));
  PlaceControl(PushButton3, QStringLiteral("PushButton3"), QRect(426, 434, 96, 26), platform::Anchors::LeftTop());
  PushButton2 = new QPushButton(QStringLiteral("Save Device"));
  PushButton2->setDefault(true);
  PlaceControl(PushButton2, QStringLiteral("PushButton2"), QRect(532, 434, 96, 26), platform::Anchors::LeftTop());

  connect(PopupMenu1, &QComboBox::currentIndexChanged, this, [this] { PopupMenu1_Change(); });
  connect(RangeToolButton, &QToolButton::clicked, this, [this] { RangeToolButton_Action(); });
  connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
  connect(PushButton3, &QPushButton::clicked, this, [this] { PushButton3_Action(); });

  // Called from the constructor, so this class's own version runs even for a derived class. The
  // host's timers are therefore stopped before the editor is shown.
  Event_Open();
}

DeviceEditor::~DeviceEditor() {
  // An editor destroyed without closing still leaves the Window menu.
  if (!closed_) GlobalMethods::RemoveFromWindowMenu(this);
}

int DeviceEditor::SelectedIcon() const {
  for (size_t i = 0; i < IconSelector.size(); ++i)
    if (IconSelector[i]->isChecked()) return static_cast<int>(i);
  return 0;
}

// Replaces all rows with those of the type, described from TempArray. ValueSuffix is renewed along
// with them because it is written to the file with these rows.
void DeviceEditor::BuildValueList(int type) {
  const DeviceTypes::ValueList list = DeviceTypes::BuildValueList(type, TempArray);
  for (int c = 0; c < list.headings.size(); ++c) ListBox2->SetHeading(c, list.headings[c]);
  ListBox2->DeleteAllRows();
  for (const DeviceTypes::ValueRow& row : list.rows) ListBox2->AddRow(QStringList{row.value, row.description});
  ValueSuffix = list.valueSuffix;
}

void DeviceEditor::SetDeviceType(int type) {
  {
    // Without the blocker a changed index would run PopupMenu1_Change and build the list twice.
    // The signal alone would not do either: setting type 0 when 0 is already shown sends none, yet
    // new descriptions in TempArray still need a rebuild.
    const QSignalBlocker quiet(PopupMenu1);
    PopupMenu1->setCurrentIndex(type);
  }
  BuildValueList(type);
}

// Taken from the control and not from TempArray, so edited descriptions and rows moved by dragging
// are saved as shown.
std::vector<DeviceTypes::ValueRow> DeviceEditor::ValueRows() const {
  std::vector<DeviceTypes::ValueRow> rows;
  rows.reserve(static_cast<size_t>(ListBox2->RowCount()));
  for (int r = 0; r < ListBox2->RowCount(); ++r) rows.push_back({ListBox2->Cell(r, 0), ListBox2->Cell(r, 1)});
  return rows;
}

void DeviceEditor::PopupMenu1_Change() { BuildValueList(PopupMenu1->currentIndex()); }

bool DeviceEditor::ListBox2_MouseDown(int x, int y) {
  (void)x;
  // The heading strip may be drawn taller than it was designed; all of it counts.
  return y < std::max(kHeadingHeight, ListBox2->HeaderHeight());
}

bool DeviceEditor::ListBox2_CellBackgroundPaint(QPainter& g, int row, int column) {
  (void)column;
  const QRect cell(QPoint(0, 0), platform::ListBox::CellSize(g));
  // The stripe goes down first, so the selection colour covers it on a selected row.
  if (row % 2 == 0) g.fillRect(cell, kEvenRow);
  // The row test comes before Selected, so a cell painted below the last row gets its stripe
  // without being looked up.
  if (row < ListBox2->RowCount() && ListBox2->Selected(row)) g.fillRect(cell, kSelectedRow);
  return false;
}

bool DeviceEditor::ListBox2_CellTextPaint(QPainter& g, int row, int column) {
  (void)column;
  // White goes with the dark selection fill of the background painter; change the two together.
  g.setPen(ListBox2->Selected(row) ? QColor(Qt::white) : QColor(Qt::black));
  return false;
}

void DeviceEditor::RangeToolButton_Action() {
  if (!RangeToolIsOpen) {
    RangeToolIsOpen = true;
    // The tool works on this editor by reference, so it must not outlive it; Event_Close closes
    // it.
    ToolWindow = new LightRangeTool(*this);
    // Placed before it is shown, so it does not appear elsewhere first.
    PlaceToolWindow();
    ToolWindow->show();
  } else {
    RangeToolIsOpen = false;
    if (ToolWindow) ToolWindow->close();
  }
}

void DeviceEditor::PlaceToolWindow() {
  if (!ToolWindow) return;
  // Drawer-style: against the editor's right edge, a little below its top.
  const QRect frame = frameGeometry();
  // QRect's right is the last pixel inside the frame, so 1 is added: a frame at 100 that is 660
  // wide ends at 759 and the tool starts at 760.
  ToolWindow->move(frame.right() + 1, geometry().top() + 20);
  // Beside an editor at the screen's right edge it comes over the editor
  // rather than off the screen.
  platform::ScreenFit::FitToScreen(ToolWindow);
}

void DeviceEditor::moveEvent(QMoveEvent* event) {
  platform::Window::moveEvent(event);
  // Keeps the tool attached while the editor is dragged. Moves also arrive with no tool open,
  // which PlaceToolWindow ignores.
  PlaceToolWindow();
}

// With Save Device disabled the key goes on to the base class instead of being swallowed by a
// click without effect.
void DeviceEditor::keyPressEvent(QKeyEvent* event) {
  // Return reaches the window when no control took it: it presses the default button.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && PushButton2->isEnabled()) {
    PushButton2->click();
    return;
  }
  platform::Window::keyPressEvent(event);
}

void DeviceEditor::PushButton2_Action() {
  const auto failure = [](const SaveFlow::Target&) {
    return SaveFlow::Message{QStringLiteral("Could not save the device file."),
                             QStringLiteral("A disk error has occurred.")};
  };
  // A device with nothing described is refused before a name is asked for;
  // the editor stays open with what it holds.
  if (const std::optional<QString> refusal = DeviceTypes::SaveRefusal(ValueRows())) {
    // No file has been chosen yet, so the failure message is made from an empty target; the reason
    // shown is the refusal's own.
    SaveFlow::ReportOutcome(platform::SaveOutcome::Refused(*refusal), failure({}));
    return;
  }
  SaveFlow::Request request;
  request.startFolder =
      PrefsStore::GetPrefFolderItem(QStringLiteral("DeviceFolder"), platform::FolderItem::DefaultFolder()).Path();
  request.fileType = QStringLiteral("Device");
  request.extension = QStringLiteral(".dmx");
  request.write = [this](const SaveFlow::Target& target) {
    // The icon, rows and suffix are read when the write happens, not when the request is put
    // together.
    return DeviceTypes::WriteDeviceFile(target.file, SelectedIcon(), ValueRows(), ValueSuffix);
  };
  request.failure = failure;
  // A cancelled, refused or failed save leaves the editor open with its contents, so the user can
  // try again.
  if (!SaveFlow::SaveWithDialog(request).outcome.IsWritten()) return;
  // The host hears of the new file before close makes it resume the show loop.
  if (host_) host_->DeviceFileSaved();
  close();
}

void DeviceEditor::PushButton3_Action() { close(); }

void DeviceEditor::Event_Open() {
  GlobalMethods::AddToWindowMenu(this);
  if (host_) host_->StopMainTimers();
}

// Timers started while another window was in front are stopped again when the editor comes back.
void DeviceEditor::Event_Activate() {
  if (host_) host_->StopMainTimers();
}

void DeviceEditor::Event_Close() {
  // Keeps the destructor from removing the menu entry a second time.
  closed_ = true;
  GlobalMethods::RemoveFromWindowMenu(this);
  if (ToolWindow) ToolWindow->close();
  RangeToolIsOpen = false;
  if (host_) host_->ResumeShowLoop();
}

DeviceEditor* DeviceEditor::NewDeviceFile(int menuWindowWidth, std::shared_ptr<DeviceEditorHost> host) {
  auto* editor = new DeviceEditor(std::move(host));
  // Points to the newest editor; as a QPointer it turns null by itself when that editor is deleted
  // on closing.
  GlobalMethods::devicewin = editor;
  // For a calling window 1440 wide and an editor 648 wide this gives 720 - 324 = 396. A narrower
  // one can give a negative left: 600 gives -24.
  const int left = static_cast<int>(menuWindowWidth / 2.0 - editor->width() / 2.0);
  // The design's left edge, centred on the calling window's width, and the
  // editor's own top, its title bar brought onto the screen, unless it then
  // covers the main window's menus and transport; else centred in the part
  // of the screen they leave free.
  WindowPlacing::Place(editor, std::nullopt, WindowPlacement::Corner::Centre, QPoint(left, editor->y()));
  editor->show();
  return editor;
}

void DeviceEditor::OpenDeviceFile(int menuWindowWidth, std::shared_ptr<DeviceEditorHost> host) {
  const platform::FolderItem folder =
      PrefsStore::GetPrefFolderItem(QStringLiteral("DeviceFolder"), platform::FolderItem::DefaultFolder());
  const std::optional<platform::FolderItem> file =
      platform::Dialogs::GetOpenFile(folder.Path(), QStringLiteral("Device"));
  // Nothing is created until a file has been chosen and read, so a cancelled dialog or an
  // unreadable file leaves no empty editor behind.
  if (!file) return;

  const QString bigText = QStringLiteral("Could not open the file ") + file->Name() + QStringLiteral(".");
  const std::optional<DeviceFile::Content> content = DeviceFile::ReadDeviceFile(*file);
  if (!content) {
    SaveFlow::ReportDamagedFile(bigText);
    return;
  }

  DeviceEditor* editor = NewDeviceFile(menuWindowWidth, std::move(host));
  const DeviceTypes::EditorDevice device = DeviceTypes::ReadForEditor(*content, editor->TempArray);
  // Without an icon in the file the first one stays checked. The number indexes IconSelector
  // directly, so it has to be below IconCount.
  if (device.icon) editor->IconSelector[static_cast<size_t>(*device.icon)]->setChecked(true);
  // What was read before a damaged line is kept but not shown: the list is
  // built only once the whole file was read.
  editor->TempArray = device.descriptions;
  if (device.damaged) {
    // The editor stays open with the type 0 list made by its constructor; choosing another type
    // then builds a list from the descriptions that were read.
    SaveFlow::ReportDamagedFile(bigText);
    return;
  }
  editor->SetDeviceType(device.type);
}

namespace GlobalMethods {
namespace {
struct State {
  QPointer<DeviceEditor> devicewin;
};
State state;
// The editor itself is the user's window (it closes itself); only the
// pointer goes.
platform::ModuleReset reset("GlobalMethods.DeviceEditor", [] { state = State(); });
}  // namespace
// Refers to the member inside state. A reset assigns a fresh State to the same object, so this
// reference stays valid and reads null afterwards.
QPointer<DeviceEditor>& devicewin = state.devicewin;
}  // namespace GlobalMethods
