/*
 * Builds a page of check boxes, column switches and scroll-speed arrows, shows the stored settings
 * in them, and passes the user's changes on to the GeneralPrefsRules functions. The constructor
 * creates and wires the controls, and Load then runs the _Open methods, which copy stored values
 * into them. From there a toggle or click runs the matching _Action, _Up or _Down method. Qt also
 * emits toggled when code changes a box, so several handlers return early while WindowOpened() is
 * false. Handlers that affect the playlist reach its window through GlobalMethods::PlayListEditor
 * and test it for null first.
 */
#include "preferences/ui/GeneralPage.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolButton>

#include "app/GlobalState.h"
#include "app/util/FileLists.h"
#include "platform/widgets/ListBox.h"
#include "preferences/GeneralPrefsRules.h"
#include "ui/controls/AquaSwitch.h"
#include "ui/mainwindow/RunWindow.h"

namespace rules = GeneralPrefsRules;
using rules::ScrollSetting;

namespace {

using PrefsControls::PixelFont;

// The design's point sizes are screen pixels; the window's system size is 13.
constexpr int kSystemSize = 13;

// Places a control given in window coordinates inside `parent`, the page or
// one of its group boxes.
void Place(QWidget* control, QWidget* page, int left, int top, int width, int height) {
  // Child geometry counts from the parent's corner, so a control inside a group box has the box's
  // position subtracted. This needs a group box that is a direct child of the page and already has
  // its final position; moving the box later carries its children along.
  QRect rect = PrefsPage::At(left, top, width, height);
  if (QWidget* parent = control->parentWidget(); parent && parent != page) rect.translate(-parent->pos());
  control->setGeometry(rect);
}

// A check box whose caption wraps onto further lines within its width, as the
// two-line "Event sequences ..." box needs; the whole box takes the click.
class WrappingCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  // Draws the indicator and the caption separately, because the caption has to wrap. Only the
  // drawing differs: state, toggling and signals stay those of QCheckBox.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The caption is saved above and then cleared, so the copied option used for the indicator
    // carries none and the text is drawn once, by drawText below.
    option.text.clear();
    QStyleOptionButton indicator = option;
    indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    indicator.rect.moveTop(2);  // beside the first line
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
    QRect text = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    // The style supplies the left and right edges of the text area; top and bottom are stretched
    // to the full height so that the second line has room.
    text.setTop(0);
    text.setBottom(height() - 1);
    // An enabled box uses the Active colour even when its window is in the background. A disabled
    // one takes the Disabled colour, which the page's palette leaves as it was.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption);
  }
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// The position goes through the same At conversion as in Place, so frames and controls share one
// coordinate system.
QGroupBox* MakeGroup(QWidget* page, const char* name, const QString& caption, int left, int top, int width,
                     int height) {
  return PrefsControls::MakeGroupBox(page, caption, PrefsPage::At(left, top, width, height), name);
}

// Sets the starting tick before the caller connects toggled, so building the page runs no handler.
// Both parent and page are needed: parent owns the box, while page tells Place whether the
// coordinates must be shifted. Pass wraps for a caption that needs more than one line.
QCheckBox* MakeCheckBox(QWidget* parent, QWidget* page, const char* name, const QString& caption, bool checked,
                        int pixels, int left, int top, int width, int height, bool wraps = false) {
  QCheckBox* box = wraps ? new WrappingCheckBox(caption, parent) : new QCheckBox(caption, parent);
  box->setObjectName(QLatin1String(name));
  box->setFont(PixelFont(pixels));
  box->setChecked(checked);
  Place(box, page, left, top, width, height);
  return box;
}

// Takes parent and page for the same reason as MakeCheckBox. The text may be just a starting value
// that an _Open method replaces in Load.
QLabel* MakeLabel(QWidget* parent, QWidget* page, const char* name, const QString& text, int pixels, int left,
                  int top, int width, int height, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setFont(PixelFont(pixels));
  label->setAlignment(align);
  Place(label, page, left, top, width, height);
  return label;
}

}  // namespace

// --- the arrows ------------------------------------------------------------------

UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* button : {up_, down_}) {
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
  }
  setFocusPolicy(Qt::NoFocus);
  // Up and Down are looked up at the moment of the click, so they can be assigned after
  // construction, as BuildScrollGroup does. A click with no function assigned does nothing.
  connect(up_, &QToolButton::clicked, this, [this] {
    if (Up) Up();
  });
  connect(down_, &QToolButton::clicked, this, [this] {
    if (Down) Down();
  });
}

// The lower button takes whatever the halving leaves over, so an odd height has no gap: at 23
// pixels the upper button gets 11 and the lower one 12.
void UpDownArrows::resizeEvent(QResizeEvent*) {
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
}

// --- building ----------------------------------------------------------------------

GeneralPage::GeneralPage(QWidget* parent) : PrefsPage(parent) {
  setObjectName(QStringLiteral("GeneralPage"));
  QPalette colours = palette();
  // Sets a fixed light background with black text for both active and inactive windows. The
  // Disabled text colours are not touched, so controls that are switched off can still look
  // different.
  colours.setColor(QPalette::Window, QColor(0xEC, 0xEC, 0xEC));
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    colours.setColor(QPalette::Active, role, Qt::black);
    colours.setColor(QPalette::Inactive, role, Qt::black);
  }
  setPalette(colours);
  // Built in the order the layout creates them: where controls overlap, the later one lies above.
  BuildStopGroup();
  BuildPlayListGroup();
  BuildColumnsGroup();
  BuildScrollGroup();
  BuildUpdatesGroup();
}

void GeneralPage::BuildStopGroup() {
  GroupBox14 = MakeGroup(this, "GroupBox14", QStringLiteral("Song Stopping Behavior"), 53, 231, 370, 54);
  SongStopBehavior1 = MakeCheckBox(GroupBox14, this, "SongStopBehavior1",
                                   QStringLiteral("Stopping song keeps current song active"), false, 12, 68, 257, 340, 20);
  connect(SongStopBehavior1, &QCheckBox::toggled, this, [this] { SongStopBehavior1_Action(); });
}

void GeneralPage::BuildPlayListGroup() {
  // The frame has to be created before the boxes that lie inside it but belong to the page. They
  // are its siblings, and a frame created later would lie above them and take their clicks.
  GroupBox15 = MakeGroup(this, "GroupBox15", QStringLiteral("Play List"), 55, 68, 370, 154);
  StripLeadingNumbersCheckbox =
      MakeCheckBox(GroupBox15, this, "StripLeadingNumbersCheckbox", QStringLiteral("Strip Leading Numbers From Song Names"),
                   false, 12, 67, 193, 350, 20);
  // These three lie inside the frame but belong to the page.
  FileValidityCheck =
      MakeCheckBox(this, this, "FileValidityCheck", QStringLiteral("Check validity of each song when added to play list"),
                   false, 12, 67, 95, 350, 20);
  TimeRemaining = MakeCheckBox(this, this, "TimeRemaining", QStringLiteral("Show Time Remaining in Set List"), true, 12,
                               89, 117, 328, 20);
  AutoOpenSequences = MakeCheckBox(
      this, this, "AutoOpenSequences",
      QStringLiteral("Event sequences (lights, MIDI, hotkeys) with same name as song open automatically with song"), true,
      12, 67, 139, 350, 35, true);
  connect(StripLeadingNumbersCheckbox, &QCheckBox::toggled, this, [this] { StripLeadingNumbersCheckbox_Action(); });
  connect(FileValidityCheck, &QCheckBox::toggled, this, [this] { FileValidityCheck_Action(); });
  connect(TimeRemaining, &QCheckBox::toggled, this, [this] { TimeRemaining_Action(); });
  connect(AutoOpenSequences, &QCheckBox::toggled, this, [this] { AutoOpenSequences_Action(); });
}

// Lays out 13 switches with their labels in two columns. Switch i, label i and kLabels[i] belong
// together, and the same index goes to the handlers, so reordering one means reordering all of
// them.
void GeneralPage::BuildColumnsGroup() {
  GroupBox17 = MakeGroup(this, "GroupBox17", QStringLiteral("Displayed Columns in Playlist"), 53, 406, 370, 202);
  static const char* const kLabels[13] = {"Show Row Number", "Show Song Title", "Show FX",        "Show End",
                                          "Show Volume",     "Show Tuning",     "Hide Length",    "Hide Type",
                                          "Hide Play Count", "Hide Last Date",  "Hide Category",  "Hide Artist",
                                          "Show Rating"};
  auto makeSwitch = [this](int i) {
    auto* sw = new AquaSwitch(GroupBox17);
    sw->setObjectName(QStringLiteral("ColumnDisplalySwitch"));
    sw->setProperty("index", i);
    sw->Variation = i < 2 ? 1 : 0;
    const bool left = i < 7;
    // Indexes 0 to 6 fill the left column and 7 to 12 the right, 25 pixels apart. Index 6 lands at
    // 72, 432 + 150 = 582; index 8 is the second row on the right, at 255, 432 + 25 = 457.
    Place(sw, this, left ? 72 : 255, 432 + 25 * (left ? i : i - 7), 35, 19);
    // i is captured by value, so each switch keeps its own index after the loop has ended. Open is
    // assigned here and raised later, from Load.
    sw->Open = [this, i] { ColumnDisplalySwitch_Open(i); };
    sw->Action = [this, i] { ColumnDisplalySwitch_Action(i); };
    ColumnDisplalySwitch[static_cast<size_t>(i)] = sw;
  };
  auto makeText = [this](int i) {
    const bool left = i < 7;
    // The caption is a starting text: ColumnDisplalySwitch_Open rewords it once the value of the
    // switch is known.
    QLabel* label = MakeLabel(GroupBox17, this, "ColumnText", QLatin1String(kLabels[i]), 12, left ? 116 : 298,
                              432 + 25 * (left ? i : i - 7), 115, 20);
    label->setProperty("index", i);
    ColumnText[static_cast<size_t>(i)] = label;
  };
  for (int i = 0; i < 12; ++i) makeSwitch(i);
  for (int i = 0; i < 12; ++i) makeText(i);
  Separator1 = new QFrame(GroupBox17);
  Separator1->setObjectName(QStringLiteral("Separator1"));
  Separator1->setFrameShape(QFrame::VLine);
  Separator1->setFrameShadow(QFrame::Sunken);
  Place(Separator1, this, 234, 434, 4, 163);
  // The thirteenth switch and label are made after the separator, which keeps the creation order
  // and so the stacking and default tab order.
  makeSwitch(12);
  makeText(12);
}

void GeneralPage::BuildScrollGroup() {
  StaticText64 = MakeLabel(this, this, "StaticText64", QStringLiteral("as song open automatically with song"), 12, 87,
                           174, 326, 19, Qt::AlignLeft | Qt::AlignTop);
  StaticText64->setWordWrap(true);
  StaticText64->hide();

  GroupBox20 = MakeGroup(this, "GroupBox20", QStringLiteral("Play List Scroll Speed"), 53, 296, 370, 100);
  auto arrows = [this](QWidget* parent, const char* name, int top) {
    auto* a = new UpDownArrows(parent);
    a->setObjectName(QLatin1String(name));
    // The arrows start one pixel above their row and are 23 high, so they reach past the 20-pixel
    // labels on both sides: for the row at 318 they run from 317 to 339.
    Place(a, this, 388, top - 1, 13, 23);
    return a;
  };
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  UpDownArrows2 = arrows(GroupBox20, "UpDownArrows2", 343);
  UpDownArrows1 = arrows(GroupBox20, "UpDownArrows1", 318);
  StaticText66 = MakeLabel(GroupBox20, this, "StaticText66", QStringLiteral("1.500"), kSystemSize, 273, 318, 46, 20, right);
  StaticText69 = MakeLabel(GroupBox20, this, "StaticText69", QStringLiteral("0.500"), kSystemSize, 273, 343, 46, 20, right);
  StaticText70 = MakeLabel(GroupBox20, this, "StaticText70", QStringLiteral("Seconds"), kSystemSize, 324, 343, 60, 20);
  StaticText67 = MakeLabel(GroupBox20, this, "StaticText67", QStringLiteral("Seconds"), kSystemSize, 324, 318, 60, 20);
  StaticText68 =
      MakeLabel(GroupBox20, this, "StaticText68", QStringLiteral("Final Pause Duration:"), kSystemSize, 78, 343, 183, 20);
  StaticText65 =
      MakeLabel(GroupBox20, this, "StaticText65", QStringLiteral("Initial Pause Duration:"), kSystemSize, 78, 318, 183, 20);
  // The acceleration row lies inside the frame but belongs to the page.
  StaticText71 = MakeLabel(this, this, "StaticText71", QStringLiteral("Acceleration"), kSystemSize, 78, 368, 183, 20);
  StaticText72 = MakeLabel(this, this, "StaticText72", QStringLiteral("10"), kSystemSize, 273, 368, 46, 20, right);
  StaticText73 = MakeLabel(this, this, "StaticText73", QStringLiteral("Percent"), kSystemSize, 324, 368, 60, 20);
  UpDownArrows3 = arrows(this, "UpDownArrows3", 368);

  // Pairs the arrows with the values they change: UpDownArrows1 with StaticText66 (initial pause),
  // UpDownArrows2 with StaticText69 (final pause) and UpDownArrows3 with StaticText72
  // (acceleration).
  UpDownArrows1->Up = [this] { UpDownArrows1_Up(); };
  UpDownArrows1->Down = [this] { UpDownArrows1_Down(); };
  UpDownArrows2->Up = [this] { UpDownArrows2_Up(); };
  UpDownArrows2->Down = [this] { UpDownArrows2_Down(); };
  UpDownArrows3->Up = [this] { UpDownArrows3_Up(); };
  UpDownArrows3->Down = [this] { UpDownArrows3_Down(); };
}

void GeneralPage::BuildUpdatesGroup() {
  GroupBox23 = MakeGroup(this, "GroupBox23", QStringLiteral("Check for Updates"), 52, 619, 371, 54);
  CheckForUpdatesCheckbox = MakeCheckBox(GroupBox23, this, "CheckForUpdatesCheckbox",
                                         QStringLiteral("Check for updates on start-up"), true, kSystemSize, 67, 644, 340, 20);
  connect(CheckForUpdatesCheckbox, &QCheckBox::toggled, this, [this] { CheckForUpdatesCheckbox_Action(); });
}

// --- opening -------------------------------------------------------------------------

void GeneralPage::Load() {
  SongStopBehavior1_Open();
  StripLeadingNumbersCheckbox_Open();
  FileValidityCheck_Open();
  TimeRemaining_Open();
  AutoOpenSequences_Open();
  for (AquaSwitch* sw : ColumnDisplalySwitch) sw->RaiseOpen();
  StaticText64_Open();
  StaticText66_Open();
  StaticText69_Open();
  StaticText72_Open();
  CheckForUpdatesCheckbox_Open();
}

// --- the check boxes ---------------------------------------------------------------

void GeneralPage::SongStopBehavior1_Open() { SongStopBehavior1->setChecked(rules::Stored(rules::kStopBehavior)); }

// Has no WindowOpened() test, so a change made by Load comes through here too; it then passes on
// the value that was just read.
void GeneralPage::SongStopBehavior1_Action() { rules::SetStopBehavior(SongStopBehavior1->isChecked()); }

void GeneralPage::StripLeadingNumbersCheckbox_Open() {
  StripLeadingNumbersCheckbox->setChecked(rules::Stored(rules::kStripLeadingNumbers));
}

void GeneralPage::StripLeadingNumbersCheckbox_Action() {
  // Without this test, a tick set by code before the window counts as open would retitle the whole
  // playlist and mark it as changed.
  if (!WindowOpened()) return;
  const bool strip = StripLeadingNumbersCheckbox->isChecked();
  GlobalMethods::BusyCursor wait;
  RunWindow* window = GlobalMethods::PlayListEditor.data();
  if (window && window->Playlist) {
    // The library views take their titles from the song database, so their
    // new titles go there too; so do those of a list with no view chosen.
    const int view = window->PlayListLibraryList ? window->PlayListLibraryList->ListIndex() : -1;
    rules::RetitlePlaylist(*window->Playlist, strip, view < 4);
  }
  // The setting is stored even when no playlist window is open; only the retitling and the save
  // mark depend on one.
  rules::Store(rules::kStripLeadingNumbers, strip);
  if (window) window->MarkToBeSaved();
}

void GeneralPage::FileValidityCheck_Open() {
  FileValidityCheck->setChecked(rules::Stored(rules::kFileValidityCheck));
  // Time remaining can be chosen only while the validity check is on. TimeRemaining_Open applies
  // the same rule, so the result is right whichever of the two runs last.
  TimeRemaining->setEnabled(FileValidityCheck->isChecked());
}

// Makes TimeRemaining follow this box in both directions: ticking this one ticks and enables the
// other, clearing it clears and disables the other.
void GeneralPage::FileValidityCheck_Action() {
  if (!WindowOpened()) return;
  const bool check = FileValidityCheck->isChecked();
  TimeRemaining->setChecked(check);  // its own handler runs here when this changes it
  TimeRemaining->setEnabled(check);
  rules::SetFileValidityCheck(check);
  // Measuring is also requested here because TimeRemaining's handler runs only if its tick
  // changes. If it was already ticked, setChecked above emits nothing and the handler measures
  // nothing.
  if (check) ReComputeSongLengths();
}

void GeneralPage::TimeRemaining_Open() {
  TimeRemaining->setChecked(rules::Stored(rules::kShowTimeRemaining));
  // Reads the box on screen, not the stored setting, so FileValidityCheck_Open has to come first
  // in Load for this line to see the loaded state.
  TimeRemaining->setEnabled(FileValidityCheck->isChecked());
}

void GeneralPage::TimeRemaining_Action() {
  if (!WindowOpened()) return;
  const bool show = TimeRemaining->isChecked();
  rules::SetShowTimeRemaining(show);
  // Lengths are measured on switching on only; switching off just passes on the setting.
  if (show) ReComputeSongLengths();
}

void GeneralPage::AutoOpenSequences_Open() { AutoOpenSequences->setChecked(rules::Stored(rules::kAutoOpenSequences)); }

// Not guarded by WindowOpened(): a change made by Load writes back the value it has just read.
void GeneralPage::AutoOpenSequences_Action() { rules::Store(rules::kAutoOpenSequences, AutoOpenSequences->isChecked()); }

void GeneralPage::StaticText64_Open() {}

void GeneralPage::CheckForUpdatesCheckbox_Open() {
  CheckForUpdatesCheckbox->setChecked(rules::Stored(rules::kCheckForUpdates));
}

void GeneralPage::CheckForUpdatesCheckbox_Action() {
  if (!WindowOpened()) return;
  rules::Store(rules::kCheckForUpdates, CheckForUpdatesCheckbox->isChecked());
}

// Does nothing without an open playlist. Both callers use it only when their box has just been
// ticked, and the busy cursor object lives until the measuring returns.
void GeneralPage::ReComputeSongLengths() {
  GlobalMethods::BusyCursor wait;
  RunWindow* window = GlobalMethods::PlayListEditor.data();
  if (window && window->Playlist) rules::MeasureSongLengths(*window->Playlist);
}

// --- the column switches -------------------------------------------------------------

void GeneralPage::ColumnDisplalySwitch_Open(int index) {
  AquaSwitch* sw = ColumnDisplalySwitch[static_cast<size_t>(index)];
  if (rules::IsFixedColumnSwitch(index)) {
    sw->SetValue(true);
    sw->setEnabled(false);
  } else {
    sw->SetValue(rules::StoredColumnSwitch(index));
  }
  QLabel* label = ColumnText[static_cast<size_t>(index)];
  // The value is set first because the wording depends on it. ColumnLabel works from the caption
  // now on the label, not from kLabels.
  label->setText(rules::ColumnLabel(label->text(), sw->Value()));
}

void GeneralPage::ColumnDisplalySwitch_Action(int index) {
  AquaSwitch* sw = ColumnDisplalySwitch[static_cast<size_t>(index)];
  // Stored before the playlist window is told, since PlayListColumnSetup is given neither the
  // index nor the new value. With no window open, the choice is still stored.
  rules::StoreColumnSwitch(index, sw->Value());
  QLabel* label = ColumnText[static_cast<size_t>(index)];
  label->setText(rules::ColumnLabel(label->text(), sw->Value()));
  if (RunWindow* window = GlobalMethods::PlayListEditor.data()) window->PlayListColumnSetup();
}

// --- the scroll speeds -----------------------------------------------------------------

namespace {
// Asks the default locale at each click and takes one character, for example a comma under a
// German locale. An empty answer falls back to a full stop, so at(0) is never used on an empty
// string.
QChar DecimalPoint() {
  const QString point = QLocale().decimalPoint();
  return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

// The label holds the current value: its text is the input of each click and the result replaces
// it. Load must therefore have filled the label first, or the first click would count from the
// text set at building.
void Click(QLabel* label, ScrollSetting setting, bool up) {
  label->setText(rules::ClickScrollArrow(setting, label->text(), up, DecimalPoint()));
}
}  // namespace

void GeneralPage::StaticText66_Open() { StaticText66->setText(rules::StoredScrollText(ScrollSetting::InitialPause)); }
void GeneralPage::StaticText69_Open() { StaticText69->setText(rules::StoredScrollText(ScrollSetting::FinalPause)); }
void GeneralPage::StaticText72_Open() { StaticText72->setText(rules::StoredScrollText(ScrollSetting::Acceleration)); }

void GeneralPage::UpDownArrows1_Up() { Click(StaticText66, ScrollSetting::InitialPause, true); }
void GeneralPage::UpDownArrows1_Down() { Click(StaticText66, ScrollSetting::InitialPause, false); }
void GeneralPage::UpDownArrows2_Up() { Click(StaticText69, ScrollSetting::FinalPause, true); }
void GeneralPage::UpDownArrows2_Down() { Click(StaticText69, ScrollSetting::FinalPause, false); }
void GeneralPage::UpDownArrows3_Up() { Click(StaticText72, ScrollSetting::Acceleration, true); }
void GeneralPage::UpDownArrows3_Down() { Click(StaticText72, ScrollSetting::Acceleration, false); }
