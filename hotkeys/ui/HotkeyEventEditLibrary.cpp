// The hotkey events editor's event half: the library of saved events
// (LibraryList, its buttons and menu) and the definition strip with its prompts.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextStream>
#include <QToolButton>
#include <map>

#include "app/Main.h"
#include "app/MenuEnabling.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/SaveFlow.h"
#include "hotkeys/HotkeyEventUpdate.h"
#include "hotkeys/HotkeySender.h"
#include "hotkeys/HotkeySequenceRow.h"
#include "hotkeys/ui/HotkeyEventEdit.h"
#include "hotkeys/ui/HotkeyEventEditApplications.h"
#include "hotkeys/ui/HotkeyEventEditorFile.h"
#include "hotkeys/ui/HotkeyEventUpdateWindows.h"
#include "platform/widgets/Canvas.h"
#include "platform/FileErrors.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/PictureRegistry.h"
#include "platform/ui/Dialogs.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DeleteConfirmation.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/LibraryEvent.h"
#include "timeline/ui/LibraryPanel.h"
#include "ui/controls/ColorPatchButton.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/controls/ToolbarStripButtons.h"

using platform::Anchors;

namespace {

const QColor kStripText(0xC2, 0xD3, 0xE4);

// The right cap starts two pixels before the edge, so on a strip 135 wide it is drawn at x = 133
// and whatever the picture has beyond two pixels falls outside the strip.
void PaintEndCaps(QPainter& g, int width) {
  const QPixmap& cap = Pictures::Get(QStringLiteral("DarkBlueToolbarEndCapImage"));
  g.drawPixmap(0, 0, cap);
  g.drawPixmap(width - 2, 0, cap);
}

// The strip comes back without a parent, for the caller to place. Its painter reads the width and
// height at every paint, so a strip stretched by its anchors is filled to its present size.
platform::Canvas* DarkStrip() {
  auto* strip = new platform::Canvas;
  strip->Paint = [strip](QPainter& g) {
    PaintDarkBlueStrip(g, strip->width(), strip->height());
    PaintEndCaps(g, strip->width());
  };
  strip->setFocusPolicy(Qt::NoFocus);
  return strip;
}

}  // namespace

// ---- building ----

void HotkeyEventEdit::BuildDefinitionStrip() {
  // The strip is four bands that meet edge to edge: the heading from y = 439 to 525, then three
  // rows of 23 pixels at 525, 548 and 571. Moving one band means moving those below it. In each
  // row the piece on the right is anchored left and right and takes up any extra window width,
  // while the buttons keep theirs.
  ExplanationStrip = new platform::Canvas;
  ExplanationStrip->setFocusPolicy(Qt::NoFocus);
  ExplanationStrip->Paint = [this](QPainter& g) {
    const int w = ExplanationStrip->width(), h = ExplanationStrip->height();
    PaintDarkBlueStrip(g, w, h);
    QFont font = g.font();
    font.setPixelSize(10);
    font.setBold(false);
    g.setFont(font);
    g.setPen(kStripText);
    g.drawText(QPoint(10, h - 7),
               QStringLiteral("Put all special keys in brackets, eg. <command><control><shift><f1><enter>"));
    PaintEndCaps(g, w);
  };
  PlaceControl(ExplanationStrip, QStringLiteral("ExplanationStrip"), QRect(310, 525, 530, 23),
               Anchors::LeftRightBottom());

  // Builds one captioned button of the strip. The handler is a member pointer copied into the
  // button's Action together with `this`, because the click comes long after this helper has
  // returned.
  const auto menuButton = [this](const char* name, const QRect& bounds, const char* label, const char* help,
                                 void (HotkeyEventEdit::*action)()) {
    auto* button = new DescriptionMenuButton;
    button->DescriptionText = QString::fromUtf8(label);
    button->SetHelpTag(QString::fromUtf8(help));
    button->HasLeftCap = true;
    button->HasRightCap = false;
    // The design's "None" is emptied as the button opens: no value shown.
    button->SelectedItem = QString();
    button->setFocusPolicy(Qt::NoFocus);
    button->Action = [this, action] { (this->*action)(); };
    PlaceControl(button, QString::fromUtf8(name), bounds, Anchors::LeftBottom());
    return button;
  };
  ApplicationButton = menuButton("ApplicationButton", QRect(0, 548, 310, 23), "Receiving Application:",
                                 "Application to receive the hotkey text", &HotkeyEventEdit::ApplicationButton_Action);
  WindowTitleButton =
      menuButton("WindowTitleButton", QRect(310, 548, 395, 23), "Receiver's Window Title (optional):",
                 "Title of receiving applications's window", &HotkeyEventEdit::WindowTitleButton_Action);
  HotkeyButton = menuButton("HotkeyButton", QRect(0, 525, 310, 23), "HotKey Event to Send:", "Hotkey text to send",
                            &HotkeyEventEdit::HotkeyButton_Action);

  // Begins at 705, where WindowTitleButton ends (310 + 395), and reaches the full 840, so a wider
  // window shows strip and no gap.
  ToolBarFillerRight = DarkStrip();
  PlaceControl(ToolBarFillerRight, QStringLiteral("ToolBarFillerRight"), QRect(705, 548, 135, 23),
               Anchors::LeftRightBottom());

  EventHeading = new platform::Canvas;
  EventHeading->setFocusPolicy(Qt::NoFocus);
  EventHeading->Paint = [this](QPainter& g) {
    const int w = EventHeading->width(), h = EventHeading->height();
    PaintDarkBlueStrip(g, w, h);
    const QPixmap& cap = Pictures::Get(QStringLiteral("DarkBlueToolbarEndCapImage"));
    // The heading is 86 pixels high, so its cap is scaled to that height; PaintEndCaps draws the
    // picture at its own size, which suits the 23-pixel rows.
    g.drawPixmap(QRect(w - 2, 0, cap.width(), h), cap);
    QFont font = g.font();
    font.setPixelSize(14);
    font.setBold(true);
    g.setFont(font);
    g.setPen(kStripText);
    g.drawText(QPoint(10, h - 6), QStringLiteral("Hotkey Event Definiton"));
  };
  PlaceControl(EventHeading, QStringLiteral("EventHeading"), QRect(0, 439, 840, 86), Anchors::LeftRightBottom());

  // The toggle has no Action here: its Value is simply read when a definition is collected or a
  // test hotkey is sent. It starts on, so a new event returns unless the user unticks it.
  ReturnWhenDoneButton = new IconButtonToggle;
  ReturnWhenDoneButton->Type = 9;
  ReturnWhenDoneButton->Value = true;
  ReturnWhenDoneButton->HasLeftCap = false;
  ReturnWhenDoneButton->HasRightCap = false;
  ReturnWhenDoneButton->HasText = true;
  ReturnWhenDoneButton->Text = QStringLiteral("Return to Quorvane when done");
  ReturnWhenDoneButton->TextDx = 23;
  ReturnWhenDoneButton->IconDx = -144;
  ReturnWhenDoneButton->IconDy = 1;
  ReturnWhenDoneButton->Icon = Pictures::Get(QStringLiteral("UncheckedIcon"));
  ReturnWhenDoneButton->ToggledIcon = Pictures::Get(QStringLiteral("CheckedIcon"));
  ReturnWhenDoneButton->setFocusPolicy(Qt::NoFocus);
  PlaceControl(ReturnWhenDoneButton, QStringLiteral("ReturnWhenDoneButton"), QRect(0, 571, 310, 23),
               Anchors::LeftBottom());

  TestButton = new TestIconButton;
  TestButton->SetHelpTag(QStringLiteral("Send HotKey Now"));
  TestButton->Type = 12;
  TestButton->Value = false;
  TestButton->HasLeftCap = false;
  TestButton->HasRightCap = false;
  TestButton->Icon = Pictures::Get(QStringLiteral("HotKeyTestImage"));
  // Off at first because the application and the key text both start empty;
  // SetTestButtonEnabledState decides again after either has been chosen or typed.
  TestButton->setEnabled(false);
  TestButton->setFocusPolicy(Qt::NoFocus);
  TestButton->Action = [this] { TestButton_Action(); };
  PlaceControl(TestButton, QStringLiteral("TestButton"), QRect(310, 571, 29, 23), Anchors::LeftBottom());

  ToolBarFillerRight1 = DarkStrip();
  // Starts at 338, one pixel under the right edge of TestButton (310 + 29 = 339), so no seam shows
  // between them.
  PlaceControl(ToolBarFillerRight1, QStringLiteral("ToolBarFillerRight1"), QRect(338, 571, 502, 23),
               Anchors::LeftRightBottom());
}

// ---- the library ----

void HotkeyEventEdit::SetupHotkeyList() {
  // The library is read again before the rows are rebuilt from its Events. Clearing the list first
  // lets this run repeatedly without doubling names.
  library_.SetupHotkeyList();
  LibraryList->DeleteAllRows();
  for (const QString& name : library_.Events) LibraryList->AddRow(name);
}

void HotkeyEventEdit::ListBox1_Change() {
  timeline::PrepareLibraryEvent(*LibraryList, AddToTimeCodeListButton, EventTrack1, HotkeyEventLibrary::Files(), EventComponent);
}

void HotkeyEventEdit::ReportEventFile() const { timeline::ReportLibraryEventFile(*LibraryList, HotkeyEventLibrary::Files()); }

void HotkeyEventEdit::ListBox1_DoubleClick() {
  if (LibraryList->ListIndex() >= 0) OpenHotkeyEvent();
}

bool HotkeyEventEdit::ListBox1_DragRow(int row) {
  (void)row;
  return LibraryPart().StartDrag();
}

void HotkeyEventEdit::HandleEventListContextualClick() { LibraryPart().ShowMenu(LibraryList, QStringLiteral("Event")); }

// The event's name is the text of column 0 in the selected row; with nothing selected the index is
// negative and no question is asked.
void HotkeyEventEdit::DeleteSelectedEvent() {
  if (LibraryList->ListIndex() >= 0) DeleteEvent(LibraryList->Cell(LibraryList->ListIndex(), 0));
}

void HotkeyEventEdit::OpenHotkeyEvent() {
  const int row = LibraryList->ListIndex();
  if (row < 0) return;
  // Loading starts from what the strip shows now and works on this copy. When the file cannot be
  // read, the helper has already told the user, and the return below leaves both the strip and the
  // marker colour as they were.
  HotkeyEventDefinition definition = Definition();
  if (!HotkeyEventEditorFile::OpenHotkeyEvent(library_, LibraryList->Cell(row, 0), definition)) return;
  ShowDefinition(definition);
  // The event's colour becomes the current marker colour, on the button too.
  SelectedMarkerColor = definition.SelectedMarkerColor;
  MarkerColorButton->SetColorByColorIndexNumber(SelectedMarkerColor);
}

// The outcome goes to EventSaved whatever it is, a refused save included. The temporary definition
// lives until the whole statement ends, which the save needs because its write step holds a
// reference to it.
void HotkeyEventEdit::CreateHotkeyEvent() {
  EventSaved(HotkeyEventEditorFile::CreateHotkeyEvent(library_, Definition()));
}

void HotkeyEventEdit::DeleteEvent(const QString& name) {
  // Set first: the confirmation puts the name into its question.
  HotkeyEventsFileName = name;
  // Nothing is deleted by this method itself: the alert receives the deletion as a callback, which
  // holds its own copy of the name. The question shows the bare name, the failure text the name
  // with its extension.
  DeleteConfirmation alert(
      QStringLiteral("AlertDeleteHotkey"),
      {QStringLiteral("Are your sure you want to delete hotkey file ") + name + QStringLiteral("?"),
       QStringLiteral("Could not delete the Hotkey event file ") + name + HotkeyEventFile::Extension() +
           QStringLiteral(".")},
      [name] { return platform::DeleteFile(HotkeyEventLibrary::EventFile(name)); }, LibraryList);
  platform::Dialogs::ShowModal(alert);
}

// An empty result means there is no edit to show, so the timeline is left alone. `rows_` is
// dereferenced without a test and must be set before this is called.
void HotkeyEventEdit::UpdateEventInTimeCodeList(const platform::FolderItem& eventFile) {
  if (const std::optional<timeline::Edit> edit =
          HotkeyEventUpdateWindows::UpdateEventInTimeCodeList(*rows_, eventFile, SelectedMarkerColor))
    timeline::ShowResavedEventEdit(*this, *edit);
}

// The returned result can be dropped, since the called function has already shown the message
// about sequences that could not be updated.
void HotkeyEventEdit::UpdateEventInAllSavedSequences(const QStringList& eventRow) {
  HotkeyEventUpdateWindows::UpdateEventInAllSavedSequences(eventRow);
}

// ---- the definition strip ----

HotkeyEventDefinition HotkeyEventEdit::Definition() const {
  // The controls themselves hold the definition, with no second copy to keep in step; the marker
  // colour alone comes from the editor.
  HotkeyEventDefinition d;
  d.Application = ApplicationButton->SelectedItem;
  d.WindowTitle = WindowTitleButton->SelectedItem;
  d.KeyText = HotkeyButton->SelectedItem;
  d.ReturnWhenDone = ReturnWhenDoneButton->Value;
  d.SelectedMarkerColor = SelectedMarkerColor;
  return d;
}

// The reverse of Definition() for the four controls. The marker colour is not handled here:
// OpenHotkeyEvent sets it together with its button.
void HotkeyEventEdit::ShowDefinition(const HotkeyEventDefinition& definition) {
  ApplicationButton->SelectedItem = definition.Application;
  WindowTitleButton->SelectedItem = definition.WindowTitle;
  HotkeyButton->SelectedItem = definition.KeyText;
  ReturnWhenDoneButton->Value = definition.ReturnWhenDone;
  for (QWidget* w : std::initializer_list<QWidget*>{ApplicationButton, WindowTitleButton, HotkeyButton,
                                                    ReturnWhenDoneButton})
    w->update();
}

// A test needs a receiver and something to send; the window title is optional and plays no part.
// Only emptiness counts, so a key text of a single space turns the button on.
void HotkeyEventEdit::SetTestButtonEnabledState() {
  TestButton->setEnabled(!ApplicationButton->SelectedItem.isEmpty() && !HotkeyButton->SelectedItem.isEmpty());
  TestButton->update();
}

// The check must follow the chooser, as it reads the application the chooser may just have stored.
void HotkeyEventEdit::ApplicationButton_Action() {
  GetReceivingApplication();
  SetTestButtonEnabledState();
}

// The present application is passed in so that the chooser can preselect it; a cancelled chooser
// returns nothing and the old value stays.
void HotkeyEventEdit::GetReceivingApplication() {
  if (const std::optional<QString> chosen = HotkeyApplicationChooser::Choose(ApplicationButton->SelectedItem))
    ApplicationButton->SelectedItem = *chosen;
  ApplicationButton->update();
}

namespace {

// A plain text prompt over a button of the editor: its lower edge `gap`
// pixels above the button.
std::optional<QString> PromptForText(const QString& className, int width, const QString& title,
                                     const QString& start, const QWidget& button, int gap) {
  HotkeyTextPrompt prompt(className, width, title);
  prompt.EditField1->setText(start);
  // The prompt is placed in screen coordinates, so the button's corner is converted first. With
  // the button at (400, 700), a prompt 98 high and a gap of 20, it lands at (405, 582).
  const QPoint at = button.mapToGlobal(QPoint(0, 0));
  prompt.move(at.x() + 5, at.y() - prompt.height() - gap);
  // Cancel gives no value at all, which keeps it apart from OK on an empty field: that returns an
  // empty string and clears the stored text.
  if (platform::Dialogs::ShowModal(prompt) != QDialog::Accepted) return std::nullopt;
  return prompt.EditField1->text();
}

}  // namespace

void HotkeyEventEdit::HotkeyButton_Action() {
  if (const std::optional<QString> text =
          PromptForText(QStringLiteral("GetHotkeyTextAlert"), 305, QStringLiteral("Enter HotKey Text to Send"),
                        HotkeyButton->SelectedItem, *HotkeyButton, 20)) {
    // As typed: no trimming and no check (an empty text is stored empty).
    HotkeyButton->SelectedItem = *text;
    HotkeyButton->update();
  }
  // Checked even after Cancel, which is harmless; after OK on an empty text it is what turns the
  // test button off.
  SetTestButtonEnabledState();
}

void HotkeyEventEdit::WindowTitleButton_Action() {
  // Covered by the dark strip here: reached only from the code.
  if (const std::optional<QString> text = PromptForText(
          QStringLiteral("GetHotkeyWindowTitleAlert"), 328,
          QStringLiteral("Enter Title of Receiving Application's Window"), QString(), *WindowTitleButton, 0)) {
    WindowTitleButton->SelectedItem = *text;
    WindowTitleButton->update();
  }
}

// Sends what the strip shows now, saved or not. The Editor origin matters when the target is not
// running: outside a show, HotkeyMessages then uses an alert instead of the stage notice.
void HotkeyEventEdit::TestButton_Action() {
  GlobalMethods::SendHotKeyOSX(ApplicationButton->SelectedItem, HotkeyButton->SelectedItem,
                               ReturnWhenDoneButton->Value, GlobalMethods::HotkeyFiredFrom::Editor);
}

// ---- the prompts and the chooser ----

HotkeyTextPrompt::HotkeyTextPrompt(const QString& className, int width, const QString& title)
    : AlertDialog(className, width, 98) {
  // Positions follow from the width: at 305 the field is 265 wide, Cancel starts at 115 and OK at
  // 205.
  TextTitle = AddText(QRect(20, 10, width - 40, 20), 13, true, false, title);
  EditField1 = new QLineEdit(this);
  EditField1->setObjectName(QStringLiteral("EditField1"));
  EditField1->setGeometry(20, 36, width - 40, 22);
  CancelButton = AddButton(QStringLiteral("Cancel"), width - 190, 68, [this] { reject(); });
  OKButton = AddButton(QStringLiteral("OK"), width - 100, 68, [this] { accept(); });
  SetDefaultButton(OKButton);
  SetCancelButton(CancelButton);
  EditField1->setFocus();
}

namespace HotkeyApplicationChooser {

namespace {

// The [Desktop Entry] keys of one .desktop file, localised keys left out.
std::map<QString, QString> DesktopEntry(const QString& path) {
  std::map<QString, QString> keys;
  QFile file(path);
  // An unreadable file gives an empty map, which FromDesktopFile rejects because it finds no Type.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
  QTextStream in(&file);
  bool inEntry = false;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.startsWith(u'[')) {
      // Any other group header switches reading off, so the Name and Exec of a "[Desktop Action
      // ...]" group cannot mix with those of the entry.
      inEntry = line == QLatin1String("[Desktop Entry]");
      continue;
    }
    // Only the first "=" splits the line: "Exec=env A=1 foo" gives the key "Exec" and the value
    // "env A=1 foo". Lines without "=" or with nothing before it are skipped.
    const qsizetype eq = line.indexOf(u'=');
    if (!inEntry || eq <= 0 || line.startsWith(u'#')) continue;
    const QString key = line.left(eq).trimmed();
    if (key.contains(u'[')) continue;
    // emplace does not overwrite, so the first of two equal keys wins.
    keys.emplace(key, line.mid(eq + 1).trimmed());
  }
  return keys;
}

// The program of an Exec line: its first word, quotes removed, without
// its folder; "env" and its settings are skipped.
QString ExecProgram(const QString& exec) {
  // For "env LANG=C /usr/bin/foo %U" the words "env" and "LANG=C" are passed over and "foo" is
  // returned. A word that starts with "/" counts as the program even if its path contains "=".
  const QStringList words = QProcess::splitCommand(exec);
  for (qsizetype i = 0; i < words.size(); ++i) {
    const QString& word = words[i];
    if (i == 0 && QFileInfo(word).fileName() == QLatin1String("env")) continue;
    if (word.contains(u'=') && !word.startsWith(u'/')) continue;
    return QFileInfo(word).fileName();
  }
  return QString();
}

}  // namespace

namespace {

QString ProgramName(const QString& path) {
  // The name the sender finds a running program by: the name of the file it
  // runs from, which its process names as its program file or its script. A
  // link ("x-terminal-emulator") leads to that file.
  const QString file = QFileInfo(path).canonicalFilePath();
  // canonicalFilePath is empty when the path does not exist, as with a broken link; the name is
  // then taken from the path as given.
  return QFileInfo(file.isEmpty() ? path : file).fileName();
}

}  // namespace

// The target is StartupWMClass if present, otherwise the program of Exec. With Name "Text Editor",
// no StartupWMClass and Exec "/usr/bin/gedit %U", the title is "Text Editor" and the target
// "gedit". The title falls back to the target, so that must be settled first.
std::optional<Application> FromDesktopFile(const QString& path) {
  const std::map<QString, QString> keys = DesktopEntry(path);
  const auto value = [&keys](const char* key) {
    // A missing key reads as empty, so an entry without NoDisplay or Hidden is listed.
    const auto it = keys.find(QString::fromLatin1(key));
    return it == keys.end() ? QString() : it->second;
  };
  if (value("Type") != QLatin1String("Application")) return std::nullopt;
  if (value("NoDisplay").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
      value("Hidden").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
    return std::nullopt;
  Application app;
  app.title = value("Name");
  app.target = value("StartupWMClass");
  if (app.target.isEmpty()) app.target = ExecProgram(value("Exec"));
  if (app.title.isEmpty()) app.title = app.target;
  // The target must pass the same test that the save dialog applies to an event's name, so an
  // entry failing it is never offered.
  if (app.target.isEmpty() || !IsUsableHotkeyField(app.target)) return std::nullopt;
  return app;
}

std::vector<Application> InstalledApplications() {
  std::vector<Application> apps;
  QStringList seenFiles;  // an entry of the user's folder hides the system's of that name
  for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
      if (seenFiles.contains(name)) continue;
      // Noted before the file is parsed, so a user's entry marked Hidden also suppresses the
      // system entry of the same file name. This relies on standardLocations listing the user's
      // folder first.
      seenFiles << name;
      if (std::optional<Application> app = FromDesktopFile(dir.filePath(name))) apps.push_back(*app);
    }
  }
  // Stable, so entries with equal titles keep the order in which their folders and files were
  // read.
  std::stable_sort(apps.begin(), apps.end(), [](const Application& a, const Application& b) {
    return a.title.compare(b.title, Qt::CaseInsensitive) < 0;
  });
  return apps;
}

// Row r of the list is `apps_[r]`, and OK uses the row number as that index; sorting or filtering
// the rows alone would choose the wrong target. The rows are filled from the member because the
// parameter has been moved from.
Window::Window(std::vector<Application> apps) : AlertDialog(QStringLiteral("SelectApplication"), 360, 330),
                                                  apps_(std::move(apps)) {
  TextTitle = AddText(QRect(20, 10, 320, 20), 13, true, false,
                      QStringLiteral("Select an Application to Receive HotKey"));
  ApplicationList = new platform::ListBox(this, 2);
  ApplicationList->setObjectName(QStringLiteral("ApplicationList"));
  ApplicationList->setGeometry(20, 36, 320, 240);
  ApplicationList->SetColumnWidths(QStringLiteral("60%,40%"));
  ApplicationList->SetDefaultRowHeight(20);
  for (const Application& app : apps_) ApplicationList->AddRow(QStringList{app.title, app.target});
  ProgramButton = AddButton(QStringLiteral("Program\u2026"), 20, 292, [this] { ChooseProgram(); });
  CancelButton = AddButton(QStringLiteral("Cancel"), 170, 292, [this] { reject(); });
  OKButton = AddButton(QStringLiteral("OK"), 260, 292, [this] {
    const int row = ApplicationList->ListIndex();
    // Without a selected row OK does nothing and the window stays open.
    if (row < 0) return;
    chosen_ = apps_[size_t(row)].target;
    accept();
  });
  // Goes through the OK button, so a double-click meets the same check for a selected row.
  ApplicationList->DoubleClick = [this] { OKButton->click(); };
  SetDefaultButton(OKButton);
  SetCancelButton(CancelButton);
}

// For a program that has no entry in the list. Cancelling the file dialog returns to the list; a
// picked file closes the window as OK would, with links resolved by ProgramName.
void Window::ChooseProgram() {
  const std::optional<platform::FolderItem> file = platform::Dialogs::GetOpenFile(
      QStringLiteral("/usr/bin"), QString(), QStringLiteral("Select an Application to Receive HotKey"));
  if (!file || file->IsNull()) return;
  chosen_ = ProgramName(file->Path());
  accept();
}

// Column 1 holds the target, and the first row matching `current` in any case is preselected. An
// empty `current` selects nothing, since FromDesktopFile lets no empty target through.
std::optional<QString> Choose(const QString& current) {
  Window window(InstalledApplications());
  for (int r = 0; r < window.ApplicationList->ListCount(); ++r)
    if (window.ApplicationList->Cell(r, 1).compare(current, Qt::CaseInsensitive) == 0) {
      window.ApplicationList->SetListIndex(r);
      break;
    }
  if (platform::Dialogs::ShowModal(window) != QDialog::Accepted) return std::nullopt;
  return window.Chosen();
}

}  // namespace HotkeyApplicationChooser
