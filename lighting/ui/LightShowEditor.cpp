/*
 * Shows a row of channel strips (name, device, address, fade, value) with a list of timed light
 * events, and turns both into light output. A strip's device gives its value slider a range and a
 * dictionary of steps, and a slider move is sent through EditorSceneOutput, which answers with the
 * label to show. Selecting or firing an event row starts faders that move the same sliders through
 * callbacks. Strips count from 0, while SliderDictionary, the holder's channels and the
 * application's Channel array count from 1. The device menus must be filled before
 * SetupLightConfig reads their selections.
 */
#include "lighting/ui/LightShowEditor.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "app/FileTypes.h"
#include "app/MainMenu.h"
#include "platform/MenuModel.h"
#include "app/Main.h"
#include "app/MenuEnabling.h"
#include "app/PrefsStore.h"
#include "app/RecentList.h"
#include "app/ui/AlertWindows.h"
#include "app/util/SystemFacts.h"
#include "app/util/TextRoutines.h"
#include "lighting/ChaseState.h"
#include "lighting/ConfigStore.h"
#include "lighting/DeviceFile.h"
#include "lighting/DeviceValueTable.h"
#include "lighting/LightEventRow.h"
#include "lighting/LightOutput.h"
#include "lighting/LightOutputState.h"
#include "lighting/LightShowFile.h"
#include "lighting/LightShowSchema.h"
#include "lighting/ui/LightConfigurationMenu.h"
#include "lighting/ui/LightShowEditorFile.h"
#include "lighting/ui/StripNameField.h"
#include "midi/MIDIPlayer.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/PictureRegistry.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/ui/Dialogs.h"
#include "timeline/DueRows.h"
#include "timeline/EditorMenus.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"
#include "timeline/TimelineView.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/LibraryPanel.h"
#include "timeline/ui/TimeCodeListView.h"
#include "timeline/ui/ProgressWheel.h"
#include "timeline/ui/WaveformCanvas.h"
#include "timeline/ui/ZoomButton.h"
#include "ui/controls/BevelButton.h"
#include "ui/controls/ColorPatchButton.h"
#include "ui/controls/SkinnedButtons.h"

using platform::Anchors;
using TimelineEditor::SaveResult;

namespace GlobalMethods {
// This name is a reference to the shared slot for the newest editor, so assigning to it changes
// the slot itself.
QPointer<Window1>& LightshowEditor = timeline::NewestEditor<Window1>("GlobalMethods.LightshowEditor");
}  // namespace GlobalMethods

namespace {

// The channel strips' geometry: one column every 29 pixels from x 75.
constexpr int kStripLeft = 75;
// Strip i starts at 75 + 29 * i, so strip 10 is at x 365. A 24-pixel box leaves a gap of 5 pixels
// before the next strip.
constexpr int kStripPitch = 29;
constexpr int kSliderInset = 3;
constexpr int kNameTop = 486, kDeviceTop = 506, kAddressTop = 526, kSpeedSliderTop = 547, kSpeedReadoutTop = 594,
              kChannelSliderTop = 618, kValueReadoutTop = 704;
constexpr int kBoxWidth = 24, kBoxHeight = 16, kSliderWidth = 20, kSpeedSliderHeight = 42,
              kChannelSliderHeight = 81;
// The lines fall in the gaps between the rows: names end at 486 + 16 = 502, the first line is at
// 504 and the device row starts at 506.
constexpr int kSeparatorTops[4] = {504, 523, 543, 611};
constexpr int kMaxFadeTime = LightEventRow::MaxFadeSpeed;
// The number of light channels the strips serve (never more than they are).
int Channels() { return std::clamp(GlobalMethods::NumberOfDMXChannels, 0, Window1::kStrips); }

// The position in this table is the device icon's number, 0 to 33, so entries must not be
// reordered.
const char* const kIconNames[34] = {
    "DeviceLamp",     "DeviceColor",       "DeviceSpeed",   "DeviceDimmer",        "DeviceRelay",
    "DeviceTimer",    "DeviceXPos",        "DeviceXPosFine", "DeviceYPos",         "DeviceYPosFine",
    "DeviceRotate",   "DeviceRotateFine",  "DevicePan",     "DevicePanFine",       "DeviceTilt",
    "DeviceTiltFine", "DeviceGobo",        "DeviceStrobe",  "DeviceIris",          "DeviceLens",
    "DeviceZoom",     "DeviceFrost",       "DeviceFilter",  "DevicePrism",         "DevicePrismRotate",
    "DeviceGoboRotate", "DeviceFog",       "DeviceSpecialFunction", "DeviceRed",   "DeviceGreen",
    "DeviceBlue",     "DeviceCyan",        "DeviceYellow",  "DeviceMagenta"};

// Builds the control name of one strip's part: "NameField" and 3 give "NameField(3)".
QString Indexed(const char* name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }

QLabel* RowLabel(const QString& text) {
  auto* label = new QLabel(text);
  QFont f = label->font();
  // Size 14 of the design is pixels: the words fit their boxes beside the strips.
  f.setPixelSize(12);
  f.setBold(true);
  label->setFont(f);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, QColor(194, 211, 228));
  label->setPalette(p);
  return label;
}

// Makes a vertical slider whose top is 0 and whose bottom is the maximum. The range is set before
// the value, since Qt clamps a value to the range in force.
QSlider* StripSlider(int maximum, int value, int pageStep) {
  auto* slider = new QSlider(Qt::Vertical);
  slider->setRange(0, maximum);
  slider->setValue(value);
  slider->setSingleStep(1);
  slider->setPageStep(pageStep);
  // Tracking reports each value while the handle is dragged, so readouts and output follow the
  // drag and do not wait for the release.
  slider->setTracking(true);
  // The value grows downwards: the rest step (the maximum) at the bottom.
  slider->setInvertedAppearance(true);
  // Keys and the wheel are turned round together with the drawing; otherwise an upward key would
  // move the handle down.
  slider->setInvertedControls(true);
  return slider;
}

}  // namespace

Window1* Window1::Open(timeline::EditorSong song, std::shared_ptr<timeline::EditorCommands> commands) {
  return timeline::OpenEditor(GlobalMethods::LightshowEditor, std::move(song), std::move(commands));
}

// Builds the window and connects its parts, but loads no device; Opening does that. The strips are
// built after the frame's own controls, as the tab order joins the two groups and needs both to
// exist.
Window1::Window1(timeline::EditorSong song, std::shared_ptr<timeline::EditorCommands> commands, QWidget* parent)
    : TimelineEditorWindow(MakeTraits(), std::move(song), std::move(commands), parent) {
  SetPanel(this);
  // The window's slate background, behind the strips and their labels.
  QPalette background = Content()->palette();
  background.setColor(QPalette::Window, QColor(106, 128, 149));
  Content()->setPalette(background);
  Content()->setAutoFillBackground(true);

  // A file is read with the strips' channels that have no device.
  document_ = &Binding().Bind<LightShowDocument>(LightShowSchema::Rows(), LightShowEditorFile::Files(),
                                                 static_cast<const LightShowChannels*>(this));
  rows_ = Rows();
  BuildControls(*this, Kind().layout);
  // A chosen marker colour is the frame's own.
  timeline::ConnectPartHandlers<Window1>(*this, {.rowsEdited = &Window1::RowsEdited,
                                                 .listRowChanged = &Window1::ListSelectionChanged,
                                                 .listMenu = &Window1::HandleTimecodeListContextualClick,
                                                 .listAdd = &Window1::AddToTimeCodeListButton_Action,
                                                 .listTextDropped = &Window1::TimeCodeList_DropObject,
                                                 .libraryMenu = &Window1::HandleSceneListContextualClick,
                                                 .libraryCreate = &Window1::CreateLightScene,
                                                 .libraryOpen = &Window1::OpenScene,
                                                 .libraryDelete = &Window1::DeleteScene,
                                                 .librarySelectionChanged = &Window1::SavedScenesList_Change,
                                                 .libraryDoubleClicked = &Window1::SavedScenesList_DoubleClick,
                                                 .documentReplaced = &Window1::DocumentReplaced,
                                                 .documentCleared = &Window1::StripsToStart});
  BuildStrips();
  RouteStripKeys();
  HookTimeCodeList();

  // The tab order: the fade sliders, the scenes, the first half of the value
  // sliders and names, the events, the second half, the scroll bar.
  std::vector<QWidget*> order;
  for (int i = 0; i < kStrips; ++i) order.push_back(SpeedSlider[static_cast<size_t>(i)]);
  order.push_back(LibraryList);
  for (int half = 0; half < 2; ++half) {
    // The first pass takes strips 0 to 15 and the second 16 to 31, so kStrips must be at least 32
    // for these indices.
    for (int i = 16 * half; i < 16 * half + 16; ++i) order.push_back(ChannelSlider[static_cast<size_t>(i)]);
    for (int i = 16 * half; i < 16 * half + 16; ++i) order.push_back(NameField[static_cast<size_t>(i)]);
    if (half == 0) order.push_back(TimeCodeList);
  }
  order.push_back(ScrollBar1);
  // Each call places the second widget behind the first, so the pairs are linked from front to
  // back to form one chain.
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  StartupFocusTimer = new platform::Timer(this, platform::Timer::ModeSingle, 1000);
  // When the timer fires, the keyboard goes to the event list and FocusedSlider becomes -1, which
  // stands for no strip.
  StartupFocusTimer->Action = [this] {
    if (TimeCodeList) TimeCodeList->setFocus();
    FocusedSlider = -1;
  };
  // The faders reach the window only through these callbacks, which take a channel counted from 0.
  // They capture this window, so they must not be called once it is gone; Closed stops the faders.
  EditorSceneOutput::LightSceneFaders::Strips strips;
  strips.position = [this] { return SongPart().PlayerPosition(); };
  strips.playing = [this] { return PlayerPlaying(); };
  strips.channelMaximum = [this](int c) { return ChannelSlider[static_cast<size_t>(c)]->maximum(); };
  // The dictionary is indexed from 1, hence c + 1. The lambda returns by value, so the caller gets
  // a copy of the steps and not a reference into the window.
  strips.dictionary = [this](int c) { return SliderDictionary[static_cast<size_t>(c + 1)]; };
  // A changed value emits valueChanged, so a fader's step takes the same path to the readout and
  // the output as a drag by hand.
  strips.moveChannelSlider = [this](int c, int value) { ChannelSlider[static_cast<size_t>(c)]->setValue(value); };
  faders_ = std::make_unique<EditorSceneOutput::LightSceneFaders>(std::move(strips));

  // The first five handlers answer true whatever their action did. Those for resetting, deleting
  // and undoing a chase pass on the action's own answer.
  AddMenuHandler(QStringLiteral("LightsOpenConfig"), [this](int) {
    LightsOpenConfig_Action();
    return true;
  });
  AddMenuHandler(QStringLiteral("LightsSaveConfig"), [this](int) {
    LightsSaveConfig_Action();
    return true;
  });
  AddMenuHandler(QStringLiteral("LightsPerformancePlaybackMode"), [this](int) {
    LightsPerformancePlaybackMode_Action();
    return true;
  });
  AddMenuHandler(QStringLiteral("LightsImportMIDITrack"), [this](int) {
    ImportMIDILightTrack();
    return true;
  });
  AddMenuHandler(QStringLiteral("LightsDefineChase"), [this](int) { DefineChase(); return true; });
  AddMenuHandler(QStringLiteral("LightsResetChase"), [this](int) { return LightsResetChase_Action(); });
  AddMenuHandler(QStringLiteral("LightsDeleteChase"), [this](int) { return LightsDeleteChase_Action(); });
  AddMenuHandler(QStringLiteral("LightsUndoChaseRecord"), [this](int) { return LightsUndoChaseRecord_Action(); });
}

// The slot is emptied only if it still names this window; a newer editor that has taken it over
// stays registered.
Window1::~Window1() {
  // A hook of a window being taken down never runs.
  if (GlobalMethods::LightshowEditor == this) GlobalMethods::LightshowEditor = nullptr;
}

// ---- layout ----

void Window1::BuildStrips() {
  // Works in three passes over the strips: create the controls with plain starting values, bind
  // the handlers, then run the open routines. The last pass needs the handlers bound, because its
  // slider moves are meant to reach them.
  StaticText4 = RowLabel(QStringLiteral("NAME"));
  PlaceControl(StaticText4, QStringLiteral("StaticText4"), QRect(6, 487, 42, 16), Anchors::LeftBottom());
  StaticText5 = RowLabel(QStringLiteral("DEVICE"));
  PlaceControl(StaticText5, QStringLiteral("StaticText5"), QRect(6, 506, 56, 16), Anchors::LeftBottom());
  StaticText6 = RowLabel(QStringLiteral("ADDRESS"));
  PlaceControl(StaticText6, QStringLiteral("StaticText6"), QRect(6, 526, 66, 16), Anchors::LeftBottom());
  SpeedText = RowLabel(QStringLiteral("FADE"));
  PlaceControl(SpeedText, QStringLiteral("SpeedText"), QRect(6, 593, 59, 16), Anchors::LeftBottom());
  StaticText1 = RowLabel(QStringLiteral("VALUE"));
  PlaceControl(StaticText1, QStringLiteral("StaticText1"), QRect(6, 703, 45, 16), Anchors::LeftBottom());
  for (int l = 0; l < 4; ++l) {
    auto* line = new platform::Canvas;
    // The index is captured by value, because the painter runs long after the loop variable is
    // gone.
    line->Paint = [this, l](QPainter& g) { SeparatingLine_Paint(l, g); };
    SeparatingLine[static_cast<size_t>(l)] = line;
    PlaceControl(line, Indexed("SeparatingLine", l), QRect(0, kSeparatorTops[l], 1084, 2), Anchors::LeftRightBottom());
  }

  QFont monaco(QStringLiteral("Monaco"));
  // Monaco 9 of the design is pixels: three characters fit a 24-pixel field.
  monaco.setPixelSize(10);
  for (int i = 0; i < kStrips; ++i) {
    const size_t s = static_cast<size_t>(i);
    const int left = kStripLeft + kStripPitch * i;

    auto* name = new lighting::StripNameField;
    name->setFont(monaco);
    name->setFrame(true);
    name->setTextMargins(0, 0, 0, 0);
    name->setStyleSheet(QStringLiteral(
        "QLineEdit { color: #000000; background: #FFFFFF; padding: 0px; border: 1px solid #303840; }"));
    NameField[s] = name;
    PlaceControl(name, Indexed("NameField", i), QRect(left, kNameTop, kBoxWidth, kBoxHeight), Anchors::LeftBottom());

    auto* device = new BevelButton;
    DeviceButton[s] = device;
    PlaceControl(device, Indexed("DeviceButton", i), QRect(left, kDeviceTop, kBoxWidth, kBoxHeight),
                 Anchors::LeftBottom());
    auto* address = new BevelButton;
    address->SetCaption(QStringLiteral("0"));
    address->SetCaptionLeft(true);
    AddressButton[s] = address;
    PlaceControl(address, Indexed("AddressButton", i), QRect(left, kAddressTop, kBoxWidth, kBoxHeight),
                 Anchors::LeftBottom());

    // Starting at the maximum means a fade of 0 (see FadeTimeOf). The page step equals the whole
    // range, so one page jumps from end to end.
    SpeedSlider[s] = StripSlider(kMaxFadeTime, kMaxFadeTime, kMaxFadeTime);
    PlaceControl(SpeedSlider[s], Indexed("SpeedSlider", i),
                 QRect(left + kSliderInset, kSpeedSliderTop, kSliderWidth, kSpeedSliderHeight), Anchors::LeftBottom());
    auto* speedReadout = new BevelButton;
    speedReadout->SetCaption(QStringLiteral("0"));
    speedReadout->SetCaptionLeft(true);
    SpeedReadout[s] = speedReadout;
    PlaceControl(speedReadout, Indexed("SpeedReadout", i), QRect(left, kSpeedReadoutTop, kBoxWidth, kBoxHeight),
                 Anchors::LeftBottom());

    // The range of 0 to 255 holds only until a device, or the lack of one, sets the strip's own
    // maximum.
    ChannelSlider[s] = StripSlider(255, 0, 1);
    PlaceControl(ChannelSlider[s], Indexed("ChannelSlider", i),
                 QRect(left + kSliderInset, kChannelSliderTop, kSliderWidth, kChannelSliderHeight),
                 Anchors::LeftBottom());
    auto* valueReadout = new BevelButton;
    valueReadout->SetCaption(QStringLiteral("0"));
    valueReadout->SetCaptionLeft(true);
    ValueReadout[s] = valueReadout;
    PlaceControl(valueReadout, Indexed("ValueReadout", i), QRect(left, kValueReadoutTop, kBoxWidth, kBoxHeight),
                 Anchors::LeftBottom());
  }
  // The design values are all in place before a handler is bound, so none ran for them.
  for (int i = 0; i < kStrips; ++i) {
    const size_t s = static_cast<size_t>(i);
    connect(SpeedSlider[s], &QSlider::valueChanged, this, [this, i] { SpeedSlider_ValueChanged(i); });
    SpeedReadout[s]->MouseDown = [](int, int) { return true; };
    connect(ChannelSlider[s], &QSlider::valueChanged, this, [this, i] { ChannelSlider_ValueChanged(i); });
    // The press signal carries no position, so two zeros fill the unused coordinates.
    connect(ChannelSlider[s], &QSlider::sliderPressed, this, [this, i] { ChannelSlider_MouseDown(i, 0, 0); });
    connect(NameField[s], &QLineEdit::textChanged, this, [this, i] { NameField_TextChange(i); });
    ValueReadout[s]->MouseDown = [](int, int) { return true; };
    AddressButton[s]->Action = [this, i] { AddressButton_Action(i); };
    DeviceButton[s]->Action = [this, i] { DeviceButton_Action(i); };
  }
  // The strips' open events.
  for (int i = 0; i < kStrips; ++i) {
    SpeedSlider_Open(i);
    // Moving the value slider from 0 to its maximum here runs ChannelSlider_ValueChanged, which
    // gives the readout its first real label.
    ChannelSlider_Open(i);
    NameField_Open(i);
    ValueReadout_Open(i);
    AddressButton_Open(i);
  }
}

void Window1::LoadIconArray() {
  // Slots from 34 up receive an empty picture, since the name table ends at 33 and must not be
  // read past its end.
  for (int k = 0; k < kIcons; ++k)
    IconArray[static_cast<size_t>(k)] = k < 34 ? Pictures::Get(QLatin1String(kIconNames[k])) : QPixmap();
}

void Window1::SeparatingLine_Paint(int index, QPainter& g) {
  (void)index;
  const QWidget* line = SeparatingLine[static_cast<size_t>(index)];
  // A dark pixel row over a light one makes the two-pixel canvas look engraved.
  g.fillRect(0, 0, line->width(), 1, QColor(0x4A, 0x5A, 0x6A));
  g.fillRect(0, 1, line->width(), 1, QColor(0x9C, 0xB0, 0xC4));
}

// ---- the strips ----

void Window1::ChannelSlider_Open(int index) {
  QSlider& slider = *ChannelSlider[static_cast<size_t>(index)];
  // The maximum is the rest step, so a strip opens at rest.
  slider.setValue(slider.maximum());
}

bool Window1::ChannelSlider_MouseDown(int index, int, int) {
  FocusedSlider = index;
  ChannelSlider[static_cast<size_t>(index)]->setFocus();
  return false;
}

// The maximum is passed along with the value because the rest step lies there, and it differs from
// device to device. The call sends the value and returns the label for the readout and its help
// tag.
void Window1::ChannelSlider_ValueChanged(int index) {
  const QSlider& slider = *ChannelSlider[static_cast<size_t>(index)];
  const EditorSceneOutput::ChannelOutput shown =
      EditorSceneOutput::ChannelSliderValueChanged(index, slider.maximum(), slider.value());
  BevelButton& readout = *ValueReadout[static_cast<size_t>(index)];
  readout.SetCaption(shown.label);
  readout.SetHelpTag(shown.label);
}

void Window1::SpeedSlider_Open(int index) {
  SpeedSlider[static_cast<size_t>(index)]->setToolTip(QString::number(FadeTimeOf(index)));
}

void Window1::SpeedSlider_ValueChanged(int index) {
  const QString fade = QString::number(FadeTimeOf(index));
  SpeedSlider[static_cast<size_t>(index)]->setToolTip(fade);
  SpeedReadout[static_cast<size_t>(index)]->SetCaption(fade);
  SpeedReadout[static_cast<size_t>(index)]->SetHelpTag(fade);
}

// The fade time is the distance from the bottom of the inverted slider. With a maximum of 100, a
// value of 100 is a fade of 0 and a value of 70 is a fade of 30.
int Window1::FadeTimeOf(int index) const {
  const QSlider& slider = *SpeedSlider[static_cast<size_t>(index)];
  return slider.maximum() - slider.value();
}

void Window1::NameField_Open(int index) {
  // The configuration keys count from 1: strip 0 reads "Name1". A missing entry falls back to the
  // unnamed text.
  const QString name =
      ConfigStore::GetConfigString(QStringLiteral("Name%1").arg(index + 1), lighting::StripNameField::Unnamed());
  NameField[static_cast<size_t>(index)]->SetName(name);
  NameField[static_cast<size_t>(index)]->setToolTip(name);
}

void Window1::NameField_TextChange(int index) {
  NameField[static_cast<size_t>(index)]->setToolTip(NameField[static_cast<size_t>(index)]->Name());
}

void Window1::ValueReadout_Open(int index) {
  ValueReadout[static_cast<size_t>(index)]->SetHelpTag(ValueReadout[static_cast<size_t>(index)]->Caption());
}

void Window1::AddressButton_Open(int index) {
  BevelButton& button = *AddressButton[static_cast<size_t>(index)];
  // With no stored entry a strip gets its own number: strip 0 reads "Channel1" and falls back to
  // address 1.
  const QString caption =
      ConfigStore::GetConfigString(QStringLiteral("Channel%1").arg(index + 1), QString::number(index + 1));
  button.SetCaption(caption);
  button.DeleteAllRows();
  // Rows are added in order from 0, so the row number equals the address and the caption "12"
  // selects row 12. Keep it so, because the selection below uses the address as a row index.
  for (int a = 0; a <= 127; ++a) button.AddRow(QString::number(a));
  // An address outside the menu keeps its caption with no row selected.
  button.SetMenuValue(caption.toInt());
}

void Window1::AddressButton_Action(int index) {
  BevelButton& button = *AddressButton[static_cast<size_t>(index)];
  button.SetCaption(button.List(button.MenuValue()));
  // The application's array counts from 1: strip 0 writes Channel[1].
  if (Main* app = App()) app->Channel[static_cast<size_t>(index + 1)] = button.Caption().toInt();
}

// Raises a negative maximum to 0. If the new maximum lies below the present value, Qt pulls the
// value down and emits valueChanged, so callers should expect the handler to run during this call.
void Window1::SetSliderRange(QSlider& slider, int maximum) { slider.setMaximum(std::max(0, maximum)); }

// A number outside the icon array, such as the -1 used for no device, clears the picture.
void Window1::ShowDeviceIcon(int index, int icon) {
  BevelButton& button = *DeviceButton[static_cast<size_t>(index)];
  button.SetIcon(icon >= 0 && icon < kIcons ? IconArray[static_cast<size_t>(icon)] : QPixmap());
}

// Puts one strip into the state without a device: both sliders at rest and disabled, and no icon.
// The holder and the dictionary are updated before the slider moves, as those moves run the change
// handlers at once.
void Window1::SetChannelNoDevice(int index) {
  const size_t s = static_cast<size_t>(index);
  const int channel = index + 1;
  SliderValueHolder::SetNoDevice(channel);
  SliderDictionary[static_cast<size_t>(channel)].insert(QStringLiteral("0"), 0);
  // The slider keeps two steps, 0 and 1, with the rest step at 1.
  SetSliderRange(*ChannelSlider[s], 1);
  ChannelSlider[s]->setValue(ChannelSlider[s]->maximum());
  ChannelSlider[s]->setEnabled(false);
  SpeedSlider[s]->setValue(SpeedSlider[s]->maximum());
  SpeedSlider[s]->setEnabled(false);
  ShowDeviceIcon(index, -1);
}

// Reads the named device and gives its steps, icon and range to the strip. If the file is not
// found, cannot be read or is rejected, it returns false without touching the strip's controls or
// dictionary, and the caller decides what the strip becomes.
bool Window1::LoadChannelDevice(int index, const QString& deviceName) {
  const size_t s = static_cast<size_t>(index);
  const int channel = index + 1;
  const platform::FolderItem file = DeviceValueTable::DeviceFileOf(deviceName);
  const std::optional<DeviceFile::Content> content = !file.IsNull() ? DeviceFile::ReadDeviceFile(file)
                                                                    : std::optional<DeviceFile::Content>();
  if (!content) return false;
  const std::optional<SliderValueHolder::ChannelSetup> setup = SliderValueHolder::LoadDevice(channel, *content);
  if (!setup) return false;
  QHash<QString, int>& dictionary = SliderDictionary[static_cast<size_t>(channel)];
  // Entries are added and equal keys replaced, but nothing is removed. Callers clear the
  // dictionary first, or steps of the previous device would remain.
  for (auto it = setup->steps.constBegin(); it != setup->steps.constEnd(); ++it) dictionary.insert(it.key(), it.value());
  ShowDeviceIcon(index, setup->icon);
  SetSliderRange(*ChannelSlider[s], setup->maximum);
  if (!ChannelSlider[s]->isEnabled()) {
    ChannelSlider[s]->setEnabled(true);
    SpeedSlider[s]->setEnabled(true);
  }
  return true;
}

void Window1::DeviceButton_Action(int index) {
  const size_t s = static_cast<size_t>(index);
  const int channel = index + 1;
  BevelButton& button = *DeviceButton[s];
  const QString item = button.List(button.MenuValue());
  // The menu row is not the plain device name; its ampersands have to be restored before it can be
  // used to find a file.
  const QString deviceName = GlobalMethods::RestoreAmpersands(item);
  const QString fileName = deviceName + QStringLiteral(".dmx");
  // Reports the file, then selects row 0 and clears the icon. It leaves the sliders, the
  // dictionary and the holder alone.
  auto failed = [&] {
    ShowAlert(QStringLiteral("Could not open the file ") + fileName + QStringLiteral("."),
                             QStringLiteral("The file is either damaged, missing, or of the wrong format."));
    button.SetMenuValue(0);
    ShowDeviceIcon(index, -1);
  };
  // An empty row text counts as "None", and the comparison ignores case.
  if (item.compare(QStringLiteral("None"), Qt::CaseInsensitive) == 0 || item.isEmpty()) {
    SetChannelNoDevice(index);
  } else if (DeviceValueTable::DeviceFileOf(deviceName).IsNull()) {
    // No folder to look in: the channel stays as it was.
    failed();
  } else {
    // Cleared only after the lookup has succeeded, so the failure above keeps the steps of the
    // device still in use.
    SliderDictionary[static_cast<size_t>(channel)].clear();
    if (!LoadChannelDevice(index, deviceName)) {
      // The channel is put into its state without a device before the message opens, so the strip
      // is consistent while the alert is up.
      SetChannelNoDevice(index);
      failed();
    }
  }
  // The readout shows entry 1 of the channel's label row, or nothing if the row has fewer than two
  // entries.
  const auto& labels = SliderValueHolder::SliderValues[static_cast<size_t>(SliderValueHolder::LabelRow(channel))];
  ValueReadout[s]->SetCaption(labels.size() > 1 ? labels[1] : QString());
  ValueReadout[s]->SetHelpTag(ValueReadout[s]->Caption());
  // A move to the rest step shows and sends it (nothing for "Previous").
  ChannelSlider[s]->setValue(ChannelSlider[s]->maximum());
  if (Main* app = App()) app->Channel[static_cast<size_t>(channel)] = AddressButton[s]->Caption().toInt();
  // The menu is read again and the earlier name not reused, because a failure may have moved the
  // selection to row 0.
  button.SetHelpTag(GlobalMethods::RestoreAmpersands(button.List(button.MenuValue())));
}

// ---- the light configuration in the strips ----

void Window1::BuildDeviceMenus() {
  const int n = Channels();
  // The rows are fetched once and shared, so each strip offers the same devices in the same order.
  const QStringList rows = DeviceValueTable::DeviceMenuRows();
  for (int c = 0; c < n; ++c) {
    BevelButton& button = *DeviceButton[static_cast<size_t>(c)];
    button.DeleteAllRows();
    for (const QString& row : rows) button.AddRow(row);
    // The selection comes from the stored configuration, not from what the strip showed before,
    // and can only be set once the rows are in place.
    button.SetMenuValue(DeviceValueTable::ConfiguredDeviceRow(rows, c + 1));
  }
}

// Loads the device selected in each strip's menu, so BuildDeviceMenus has to run first. It stops
// at the first device that fails and leaves the later strips as they were; both callers then close
// the editor.
bool Window1::SetupLightConfig() {
  const int n = Channels();
  for (int c = 0; c < n; ++c) {
    const size_t s = static_cast<size_t>(c);
    const int channel = c + 1;
    BevelButton& button = *DeviceButton[s];
    const QString selected = button.List(button.MenuValue());
    QString deviceName = QStringLiteral("None");
    if (selected.isEmpty() || selected.compare(QStringLiteral("None"), Qt::CaseInsensitive) == 0) {
      SetChannelNoDevice(c);
    } else {
      deviceName = GlobalMethods::RestoreAmpersands(selected);
      const bool found = !DeviceValueTable::DeviceFileOf(deviceName).IsNull();
      if (!found || !LoadChannelDevice(c, deviceName)) {
        // Only a device whose file was located but failed to load resets the strip. Without a
        // located file the strip is left as it was.
        if (found) SetChannelNoDevice(c);
        ShowAlert(
            QStringLiteral("Could not open the device file ") + deviceName + QStringLiteral(".dmx."),
            QStringLiteral("The file is either damaged, missing, or of the wrong format."));
        setupFailed_ = true;
        return false;
      }
    }
    const auto& labels = SliderValueHolder::SliderValues[static_cast<size_t>(SliderValueHolder::LabelRow(channel))];
    ValueReadout[s]->SetCaption(labels.size() > 1 ? labels[1] : QString());
    ValueReadout[s]->SetHelpTag(ValueReadout[s]->Caption());
    // A strip without a device carries "None" as its help tag; the others carry the name with its
    // ampersands restored.
    button.SetHelpTag(deviceName);
  }
  return true;
}

void Window1::LightsOpenConfig_Action() { GlobalMethods::OpenLightConfiguration(this); }

void Window1::LightsSaveConfig_Action() { GlobalMethods::SaveLightConfiguration(this); }

// Gathers the strips in channel order, limited to the channels in use. The device is given as its
// menu row text, without restoring ampersands.
std::vector<GlobalMethods::LightChannelSettings> Window1::ChannelSettings() const {
  std::vector<GlobalMethods::LightChannelSettings> settings;
  for (int c = 0; c < Channels(); ++c) {
    const size_t s = static_cast<size_t>(c);
    settings.push_back({NameField[s]->Name(), DeviceButton[s]->List(DeviceButton[s]->MenuValue()),
                        AddressButton[s]->Caption()});
  }
  return settings;
}

// ---- faders, scenes and the blackout ----

const std::vector<LightEventRow>& Window1::EventRows() const { return document_->Rows(); }

const std::vector<double>& Window1::EventTimes() const { return document_->LightEventTimes(); }

// Any rate other than 0 counts as playing, a negative one included.
bool Window1::PlayerPlaying() const { return SongPart().Player()->Rate() != 0; }

// Starts the fade of one channel for the given row or, without one, for the row selected in the
// list. With neither there is nothing to start.
void Window1::LightSceneFader1_Initializing(int channel, std::optional<int> row) {
  const int fired = row ? *row : rows_->ListIndex();
  if (fired < 0) return;
  QSlider& speed = *SpeedSlider[static_cast<size_t>(channel)];
  // The fade slider moves only if the start answers with a position; otherwise it keeps the one it
  // has.
  if (const std::optional<int> value = faders_->Start(channel, EventRows(), EventTimes(), fired, speed.maximum()))
    speed.setValue(*value);
}

// Fires a row for the channels together. Only channels reported as restarted get a new fade slider
// position, so the others keep showing theirs.
void Window1::SendLightEvents(int row) {
  const auto restarted = faders_->SendLightEvents(
      EventRows(), EventTimes(), row, [this](int c) { return SpeedSlider[static_cast<size_t>(c)]->maximum(); });
  for (const auto& r : restarted) SpeedSlider[static_cast<size_t>(r.channel)]->setValue(r.speedValue);
}

void Window1::SendZerosToLights() {
  // The zeros go out first; the loop after it only brings the strips into line with them.
  EditorSceneOutput::SendZerosToLights();
  for (int c = 0; c < Channels(); ++c) {
    const size_t s = static_cast<size_t>(c);
    // The rest step sends nothing more: the zero has gone out.
    {
      // With signals blocked, ChannelSlider_ValueChanged does not run, which is why the readout's
      // caption and help tag are set by hand below.
      QSignalBlocker quiet(ChannelSlider[s]);
      ChannelSlider[s]->setValue(ChannelSlider[s]->maximum());
    }
    const auto& labels = SliderValueHolder::SliderValues[static_cast<size_t>(SliderValueHolder::LabelRow(c + 1))];
    ValueReadout[s]->SetCaption(labels.size() > 1 ? labels[1] : QString());
    ValueReadout[s]->SetHelpTag(ValueReadout[s]->Caption());
    // This move needs no blocking: its handler only updates the fade texts and sends nothing.
    SpeedSlider[s]->setValue(SpeedSlider[s]->maximum());
  }
}

void Window1::LightsPerformancePlaybackMode_Action() {
  PerformancePlaybackMode = !PerformancePlaybackMode;
  if (platform::MenuItem* item = MainMenu::Menu().Find(QStringLiteral("LightsPerformancePlaybackMode"))) {
    item->Checked = PerformancePlaybackMode;
    MainMenu::Menu().Changed();
  }
  // Playback keeps its own place in TCListIndex while the list's selection stands still. Entering
  // the mode starts from the selected row, and leaving it selects the row playback has reached.
  if (PerformancePlaybackMode)
    TCListIndex = rows_->ListIndex();
  else
    ShowEdit(rows_->SelectOnly(TCListIndex));
}

// Shows the selected row in the strips and previews it in the lights. Each strip with a device
// either starts the row's fade or returns to rest; strips without one are skipped.
void Window1::ListSelectionChanged() {
  // A recorded step's re-selection highlights its row without a preview.
  if (SortByChaseInsertInProgress) return;
  TCListIndex = rows_->ListIndex();
  // An empty selection blacks out the lights, and leaves the marker colour as it was.
  if (TCListIndex < 0) {
    SendZerosToLights();
    return;
  }
  const timeline::Row cells = rows_->RowCells(TCListIndex);
  for (int c = 0; c < Channels(); ++c) {
    const size_t s = static_cast<size_t>(c);
    // Channel 0 is stored at FirstValueField, channel 5 five cells later. A row too short to hold
    // the cell counts as leaving the channel unchanged.
    const size_t field = static_cast<size_t>(LightEventRow::FirstValueField + c);
    if (!ChannelSlider[s]->isEnabled()) continue;
    if (field >= cells.size() || cells[field] == LightEventRow::Unchanged()) {
      // A channel the row leaves alone shows "Previous" and no fade, unless a fade still runs on it.
      if (!faders_->Running(c)) {
        ChannelSlider[s]->setValue(ChannelSlider[s]->maximum());
        SpeedSlider[s]->setValue(SpeedSlider[s]->maximum());
      }
      continue;
    }
    // No row is passed, so the start takes the list's selection, which is the row just stored in
    // TCListIndex.
    LightSceneFader1_Initializing(c);
  }
  const size_t colour = static_cast<size_t>(LightEventRow::ColorField);
  // A row without a colour cell gets colour index 0.
  SelectedMarkerColor = colour < cells.size() ? platform::ValInt(cells[colour]) : 0;
  MarkerColorButton->SetColorByColorIndexNumber(SelectedMarkerColor);
}

// Runs one step of following the player and answers true on both paths. Each path also clears the
// list-click flag, so a click counts for one tick at most.
bool Window1::OwnFollowTick() {
  // Outside performance playback the frame's follow, then the stopped
  // playhead's scene shown.
  if (!PerformancePlaybackMode || !PlayerPlaying()) {
    // FollowTick stands first so that it runs on each such tick; the scene at a stopped playhead
    // is shown only if it answers true.
    if (FollowTick() && !PlayerPlaying()) FollowStoppedPlayhead();
    TimeCodeListWasJustClicked = false;
    return true;
  }
  // The list's selection stays; the row after the current one fires once
  // it is due, and becomes the current one.
  if (const std::optional<int> due =
          EditorSceneOutput::PerformanceStep(rows_->RowTimes(), TCListIndex, SongPart().PlayerPosition()))
    SendLightEvents(*due);
  TimeCodeListWasJustClicked = false;
  return true;
}

void Window1::AddToTimeCodeListButton_Action() {
  // The Control key is read at the moment of the click and chooses between the two ways of adding
  // an event.
  AddEventToList(MenuEnabling::KeyIsDown(Qt::Key_Control));
}

// ---- life cycle ----

bool Window1::Opening() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  if (Main* app = App()) app->LightshowBuilderWindowOpen = true;
  WindowNeedsSaving = false;
  // Every opening of the editor starts without a chase.
  GlobalMethods::ClearDefinedChase();
  bool ok = true;
  // A standard exception is caught here and not passed on, so the wait cursor set above is
  // restored on that path too.
  try {
    LoadIconArray();
    SliderValueHolder::ResetRestEntries(Channels());
    // This clears the dictionaries of all strips, not only those in use, and runs from 1 because
    // the array counts channels from 1.
    for (int c = 1; c <= kStrips; ++c) SliderDictionary[static_cast<size_t>(c)].clear();
    BuildDeviceMenus();
    SetupSceneList();
    ok = SetupLightConfig();
    if (ok) {
      // The recent menu and the file menu states are set up only after a successful start.
      Binding().BuildRecentMenu();
      document_->LightShowFileExists = false;
      if (Main* app = App()) {
        app->FileSaveMenuState = false;
        app->FileSavePlaylistAsMenuState = false;
        app->WindowsMenuState = true;
      }
    }
  } catch (const std::exception&) {
    ok = false;
    ShowAlert(QStringLiteral("Error opening setup files."),
                             QStringLiteral("Files may be damaged, missing, or of the wrong format."));
  }
  QGuiApplication::restoreOverrideCursor();
  if (!ok) {
    setupFailed_ = true;
    // The editor goes once it has come up; it asks nothing.
    QTimer::singleShot(0, this, [this] { close(); });
  }
  return ok;
}

void Window1::Activated() {
  if (Loading) FinishActivationMenus();
  // While the progress wheel is visible these controls keep their state, so an activation during
  // loading does not open them early.
  if (!SongPart().Wheel() || SongPart().Wheel()->isHidden())
    for (int c = 0; c < Channels(); ++c) {
      const size_t s = static_cast<size_t>(c);
      AddressButton[s]->setEnabled(true);
      DeviceButton[s]->setEnabled(true);
      NameField[s]->setEnabled(true);
    }
  KeepFollowPace();
}

void Window1::Closed() {
  // The faders stop first, so that no fade goes on moving sliders in a closed window.
  faders_->StopAll();
  // Switched off so that a close within the first moments does not pull the focus back to the
  // event list.
  StartupFocusTimer->SetMode(platform::Timer::ModeOff);
  // Only a close that goes through stops the device editor's menu rebuilds.
  if (Main* app = App()) app->LightshowBuilderWindowOpen = false;
  // The show loop goes on at its pace; the light sender stays off until the show restarts it.
  if (timeline::EditorCommands* commands = Commands()) commands->ResumeShowLoop();
}

// Brings the strips in use up to date with a newly loaded configuration: names and addresses
// first, then menus and devices. The old steps are cleared here because loading a device only adds
// to them.
void Window1::ConfigurationOpened() {
  for (int c = 0; c < Channels(); ++c) {
    NameField_Open(c);
    AddressButton_Open(c);
    SliderDictionary[static_cast<size_t>(c + 1)].clear();
  }
  BuildDeviceMenus();
  // SetupLightConfig has already shown its message, so a failure just closes the window.
  if (!SetupLightConfig()) close();
}

// Looks up which strip a control belongs to and enables it by its kind. Names, devices and
// addresses always come on; a control that belongs to no strip in use is left alone.
void Window1::EnableAfterStartup(QWidget& control) {
  for (int c = 0; c < Channels(); ++c) {
    const size_t s = static_cast<size_t>(c);
    if (&control == AddressButton[s] || &control == DeviceButton[s] || &control == NameField[s]) {
      control.setEnabled(true);
      return;
    }
    if (&control == ChannelSlider[s] || &control == SpeedSlider[s]) {
      // The two sliders come on only if the strip's menu names a device, which keeps them disabled
      // for a strip set to "None".
      const bool hasDevice =
          DeviceButton[s]->List(DeviceButton[s]->MenuValue()).compare(QStringLiteral("None"), Qt::CaseInsensitive) != 0;
      control.setEnabled(hasDevice);
      return;
    }
  }
}

bool Window1::AddButtonEnabled() const { return AddToTimeCodeListButton->isEnabled(); }

bool Window1::LibraryEventSelected() const { return LibraryList->ListIndex() >= 0; }

