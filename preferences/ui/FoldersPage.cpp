/*
 * Lays out one row per folder or file setting, each with a label, a read-only box and a
 * "Choose..." button, and keeps the choices made in them. A Row value ties the parts together:
 * Property, Changed and Box map it to the held item, its flag and its text box. Load fills all
 * three from the stored settings, a button press replaces the item and raises the flag, and
 * StorePendingFolders hands every row with its flag to the rules for storing. The audio folder
 * differs, as it is applied as soon as it is chosen.
 */
#include "preferences/ui/FoldersPage.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "platform/ui/Dialogs.h"
#include "platform/EventGuard.h"
#include "platform/PictureRegistry.h"

namespace rules = FolderPrefsRules;

namespace {

using PrefsControls::PixelFont;

// Rows within a group: label and button level, the box a pixel lower.
constexpr int kLabelLeft = 64, kLabelWidth = 140, kLabelHeight = 20;
// The box is 18 high against the button's 22 and starts one pixel below the row's top.
constexpr int kBoxLeft = 214, kBoxWidth = 90, kBoxHeight = 18, kBoxDrop = 1;
constexpr int kButtonLeft = 323, kButtonWidth = 90, kButtonHeight = 22;
// A group's first row starts 22 below the top of its frame, and further rows follow every 27. The
// frame at 234 therefore has its rows at 256 and 283.
constexpr int kFirstRowDrop = 22, kRowStep = 27;

// A press runs the handler guarded, as every event of the program does.
template <class Fn>
void Bind(QPushButton* button, Fn handler) {
  // The button is also the context object, so the connection ends with it. The handler is captured
  // by value because Bind has long returned when a click arrives.
  QObject::connect(button, &QPushButton::clicked, button, [handler] { platform::GuardedCall(handler); });
}

}  // namespace

// Frames must exist before their rows, because MakeRow reads the frame's position, and the rows
// before the bindings at the end, because MakeRow sets the button pointers. Until Load runs the
// boxes read "None Set".
FoldersPage::FoldersPage(QWidget* parent) : PrefsPage(parent) {
  SetUpPage("FoldersPage");

  // Created in the layout's order; the Light Chase row comes last and lies on
  // the page, above the "Lights" frame it stands in.
  QGroupBox* playlists = GroupBox1 = MakeGroup("GroupBox1", QStringLiteral("Playlists"), 55, 122, 370, 49);
  // The tops passed to MakeRow are window coordinates even for a row inside a frame; MakeRow does
  // the conversion. The last three arguments are the addresses of the members it fills.
  MakeRow(Row::PlaylistFolder, playlists, 122 + kFirstRowDrop, "StaticText24", &StaticText24, &PlaylistBox,
          &PlaylistButton);

  QGroupBox* audio = GroupBox2 = MakeGroup("GroupBox2", QStringLiteral("Audio Files"), 55, 68, 370, 49);
  MakeRow(Row::AudioFileFolder, audio, 68 + kFirstRowDrop, "StaticText23", &StaticText23, &AudioFileBox,
          &AudioFileButton);

  QGroupBox* lights = GroupBox3 = MakeGroup("GroupBox3", QStringLiteral("Lights"), 55, 316, 370, 184);
  // Runs down the frame as the rows are made: 338, 365, 392, 419 and 446.
  int top = 316 + kFirstRowDrop;
  MakeRow(Row::ConfigFile, lights, top, "StaticText25", &StaticText25, &ConfigFileBox, &ConfigFileButton);
  // The step is added before the call, so this row already gets the new top, and `top` keeps it
  // for the next one.
  MakeRow(Row::ConfigFolder, lights, top += kRowStep, "StaticText27", &StaticText27, &ConfigFolderBox,
          &ConfigFolderButton);
  MakeRow(Row::DeviceFolder, lights, top += kRowStep, "StaticText28", &StaticText28, &DeviceBox, &DeviceButton);
  MakeRow(Row::LightShowFolder, lights, top += kRowStep, "StaticText29", &StaticText29, &LightShowBox,
          &LightShowButton);
  MakeRow(Row::LightSceneFolder, lights, top += kRowStep, "StaticText30", &StaticText30, &LightSceneBox,
          &LightSceneButton);

  QGroupBox* lyrics = GroupBox4 = MakeGroup("GroupBox4", QStringLiteral("Lyrics"), 55, 178, 370, 49);
  MakeRow(Row::LyricsFolder, lyrics, 178 + kFirstRowDrop, "StaticText26", &StaticText26, &LyricsBox, &LyricsButton);

  QGroupBox* midi = GroupBox10 = MakeGroup("GroupBox10", QStringLiteral("MIDI"), 56, 234, 370, 75);
  MakeRow(Row::MIDIEventsFolder, midi, 234 + kFirstRowDrop, "StaticText13", &StaticText13, &MIDIEventsBox,
          &MIDIEventsButton);
  MakeRow(Row::MIDISequencesFolder, midi, 234 + kFirstRowDrop + kRowStep, "StaticText22", &StaticText22,
          &MIDISequencesBox, &MIDISequencesButton);

  QGroupBox* hotkeys = GroupBox11 = MakeGroup("GroupBox11", QStringLiteral("Hotkeys"), 56, 506, 370, 75);
  MakeRow(Row::HotkeyEventsFolder, hotkeys, 506 + kFirstRowDrop, "StaticText31", &StaticText31, &HotkeyBox,
          &HotkeyButton);
  MakeRow(Row::HotkeySequencesFolder, hotkeys, 506 + kFirstRowDrop + kRowStep, "StaticText32", &StaticText32,
          &HotkeySequencesBox, &HotkeySequencesButton);

  // Without a group the row becomes a child of the page itself and is not shifted. Its top of 474
  // and button height of 22 end at 496, still within the frame that reaches from 316 to 500.
  MakeRow(Row::LightChaseFolder, nullptr, 474, "StaticText36", &StaticText36, &LightChaseBox, &LightChaseButton);

  // Only the lyrics box takes the keyboard focus (and so shows its ring).
  LyricsBox->setFocusPolicy(Qt::StrongFocus);

  // Each lambda holds the page pointer. The buttons are descendants of the page, so their
  // connections go when the page goes.
  Bind(AudioFileButton, [this] { AudioFileButton_Action(); });
  Bind(PlaylistButton, [this] { PlaylistButton_Action(); });
  Bind(LyricsButton, [this] { LyricsButton_Action(); });
  Bind(MIDIEventsButton, [this] { MIDIEventsButton_Action(); });
  Bind(MIDISequencesButton, [this] { MIDISequencesButton_Action(); });
  Bind(ConfigFileButton, [this] { ConfigFileButton_Action(); });
  Bind(ConfigFolderButton, [this] { ConfigFolderButton_Action(); });
  Bind(DeviceButton, [this] { DeviceButton_Action(); });
  Bind(LightShowButton, [this] { LightShowButton_Action(); });
  Bind(LightSceneButton, [this] { LightSceneButton_Action(); });
  Bind(LightChaseButton, [this] { LightChaseButton_Action(); });
  Bind(HotkeyButton, [this] { HotkeyButton_Action(); });
  Bind(HotkeySequencesButton, [this] { HotkeySequencesButton_Action(); });
}

QGroupBox* FoldersPage::MakeGroup(const char* name, const QString& caption, int left, int top, int width, int height) {
  return PrefsControls::MakeGroupBox(this, caption, At(left, top, width, height), name);
}

// Creates the three controls of one row and hands them back through the pointer arguments.
// Captions and object names come from the rules' RowInfo, except the label's object name, which
// the caller gives.
void FoldersPage::MakeRow(Row row, QGroupBox* group, int top, const char* labelName, QLabel** label, QLineEdit** box,
                          QPushButton** button) {
  const rules::RowInfo& info = rules::Info(row);
  // The cast gives both branches the common type QWidget*, which the conditional needs.
  QWidget* holder = group ? static_cast<QWidget*>(group) : this;
  // The layout gives window coordinates; a group's controls lie in the group's own.
  const QPoint offset = group ? group->pos() : QPoint();
  // Frame and control both pass through At, so subtracting the frame's position leaves the place
  // within the frame. In layout terms a label at 64, 144 in a frame at 55, 122 lies at 9, 22.
  const auto place = [&](QWidget* control, int left, int t, int width, int height) {
    control->setGeometry(At(left, t, width, height).translated(-offset));
  };

  // The chained assignment sets the caller's member and a local name for the same control; the box
  // and the button below do likewise.
  QLabel* text = *label = new QLabel(QString::fromLatin1(info.caption), holder);
  text->setObjectName(QString::fromLatin1(labelName));
  text->setFont(PixelFont(13));
  place(text, kLabelLeft, top, kLabelWidth, kLabelHeight);

  QLineEdit* field = *box = new QLineEdit(QStringLiteral("None Set"), holder);
  field->setObjectName(QString::fromLatin1(info.box));
  // The text cannot be typed over, so it changes only through code and a choice is made only with
  // the button.
  field->setReadOnly(true);
  field->setFrame(true);
  field->setFont(PixelFont(10));
  // Applies to every row's box; the constructor gives LyricsBox its focus policy back, and so must
  // do that after this call.
  field->setFocusPolicy(Qt::NoFocus);
  // A copy of the palette is changed and set back. Text and background are fixed together, so the
  // box stays readable under a dark colour scheme.
  QPalette colours = field->palette();
  colours.setColor(QPalette::Base, Qt::white);
  colours.setColor(QPalette::Text, Qt::black);
  field->setPalette(colours);
  place(field, kBoxLeft, top + kBoxDrop, kBoxWidth, kBoxHeight);

  QPushButton* choose = *button = new QPushButton(QStringLiteral("Choose..."), holder);
  choose->setObjectName(QString::fromLatin1(info.button));
  choose->setFont(PixelFont(12));
  choose->setFocusPolicy(Qt::NoFocus);
  // Without its picture the button shows its caption alone.
  const QString picture = info.choosesFile ? QStringLiteral("DocumentIconSmall") : QStringLiteral("Folder");
  if (Pictures::Has(picture)) choose->setIcon(QIcon(Pictures::Get(picture)));
  place(choose, kButtonLeft, top, kButtonWidth, kButtonHeight);
}

// --- the folder properties -------------------------------------------------------

platform::FolderItem& FoldersPage::Property(Row row) {
  // There is no default case, which lets a compiler warn when a new Row has no entry here. The
  // same holds for Changed and Box.
  switch (row) {
    case Row::AudioFileFolder: return AudioFileFolder;
    case Row::ConfigFile: return ConfigFile;
    case Row::ConfigFolder: return ConfigFolder;
    case Row::DeviceFolder: return DeviceFolder;
    case Row::LightSceneFolder: return LightSceneFolder;
    case Row::LightShowFolder: return LightShowFolder;
    case Row::LightChaseFolder: return LightChaseFolder;
    case Row::LyricsFolder: return LyricsFolder;
    case Row::PlaylistFolder: return PlaylistFolder;
    case Row::MIDIEventsFolder: return MIDIEventsFolder;
    case Row::MIDISequencesFolder: return MIDISequencesFolder;
    case Row::HotkeyEventsFolder: return HotkeyEventsFolder;
    case Row::HotkeySequencesFolder: return HotkeySequencesFolder;
  }
  // Reached only by a value that is no Row; a reference has to refer to something.
  return AudioFileFolder;
}

// Gives the flag by reference, so that Load can clear it and a choice can set it. The audio and
// playlist flags are also read from outside, through PreferencesPages.
bool& FoldersPage::Changed(Row row) {
  switch (row) {
    case Row::AudioFileFolder: return AudioFileFolderChanged;
    case Row::ConfigFile: return ConfigFileChanged;
    case Row::ConfigFolder: return ConfigFolderChanged;
    case Row::DeviceFolder: return DeviceFolderChanged;
    case Row::LightSceneFolder: return LightSceneFolderChanged;
    case Row::LightShowFolder: return LightShowFolderChanged;
    case Row::LightChaseFolder: return LightChaseFolderChanged;
    case Row::LyricsFolder: return LyricsFolderChanged;
    case Row::PlaylistFolder: return PlaylistFolderChanged;
    case Row::MIDIEventsFolder: return MIDIEventsFolderChanged;
    case Row::MIDISequencesFolder: return MIDISequencesFolderChanged;
    case Row::HotkeyEventsFolder: return HotkeyEventsFolderChanged;
    case Row::HotkeySequencesFolder: return HotkeySequencesFolderChanged;
  }
  return AudioFileFolderChanged;
}

QLineEdit* FoldersPage::Box(Row row) const {
  switch (row) {
    case Row::AudioFileFolder: return AudioFileBox;
    case Row::ConfigFile: return ConfigFileBox;
    case Row::ConfigFolder: return ConfigFolderBox;
    case Row::DeviceFolder: return DeviceBox;
    case Row::LightSceneFolder: return LightSceneBox;
    case Row::LightShowFolder: return LightShowBox;
    case Row::LightChaseFolder: return LightChaseBox;
    case Row::LyricsFolder: return LyricsBox;
    case Row::PlaylistFolder: return PlaylistBox;
    case Row::MIDIEventsFolder: return MIDIEventsBox;
    case Row::MIDISequencesFolder: return MIDISequencesBox;
    case Row::HotkeyEventsFolder: return HotkeyBox;
    case Row::HotkeySequencesFolder: return HotkeySequencesBox;
  }
  // ShowInBox uses the pointer without a check, so every Row needs its case above.
  return nullptr;
}

// --- opening and closing ------------------------------------------------------------

void FoldersPage::Load() {
  // Loading again replaces held choices with the stored ones and lowers their flags, so anything
  // not yet stored is dropped.
  for (const rules::RowInfo& info : rules::Rows()) {
    Property(info.row) = rules::StoredItem(QString::fromLatin1(info.key));
    Changed(info.row) = false;
  }
  // The openers ask the rules for the text of their row; they do not read the items just loaded
  // into Property.
  PlaylistBox_Open();
  AudioFileBox_Open();
  ConfigFileBox_Open();
  ConfigFolderBox_Open();
  DeviceBox_Open();
  LightShowBox_Open();
  LightSceneBox_Open();
  LyricsBox_Open();
  MIDIEventsBox_Open();
  MIDISequencesBox_Open();
  HotkeyBox_Open();
  HotkeySequencesBox_Open();
  LightChaseBox_Open();
}

void FoldersPage::StorePendingFolders() {
  std::vector<rules::Pending> pending;
  // Unchanged rows go along too, told apart by their flag. The flags are left as they are, so a
  // second call would hand over the same changes again.
  for (const rules::RowInfo& info : rules::Rows()) pending.push_back({info.row, Property(info.row), Changed(info.row)});
  rules::StorePending(pending);
}

// --- the rows ------------------------------------------------------------------------

void FoldersPage::ShowInBox(Row row, const QString& text) {
  QLineEdit* box = Box(row);
  box->setText(text);
  // A long name shows its beginning, as the narrow box has room for little.
  box->setCursorPosition(0);
}

// The text at opening comes from the rules by row, whereas after a choice it is the DisplayName of
// the chosen item.
void FoldersPage::BoxOpen(Row row) { ShowInBox(row, rules::OpeningBoxText(row)); }

// The common button handler: it changes only the page's own state, and nothing is stored until
// StorePendingFolders runs.
void FoldersPage::ChooseAndHold(Row row) {
  const std::optional<platform::FolderItem> chosen =
      rules::Info(row).choosesFile
          ? platform::Dialogs::GetOpenFile(rules::DialogStartFolder(row), rules::DialogFilter(row))
          : platform::Dialogs::SelectFolder(rules::DialogStartFolder(row));
  // Without a chosen item the held folder, the box and the flag all stay as they were.
  if (!chosen || chosen->IsNull()) return;
  Property(row) = *chosen;
  ShowInBox(row, rules::DisplayName(*chosen));
  // Set for any choice, even when the same folder is picked again, since old and new are not
  // compared.
  Changed(row) = true;
}

// This and the following openers differ only in the Row they pass on; Load calls each of them
// once.
void FoldersPage::AudioFileBox_Open() { BoxOpen(Row::AudioFileFolder); }
void FoldersPage::PlaylistBox_Open() { BoxOpen(Row::PlaylistFolder); }
void FoldersPage::LyricsBox_Open() { BoxOpen(Row::LyricsFolder); }
void FoldersPage::MIDIEventsBox_Open() { BoxOpen(Row::MIDIEventsFolder); }
void FoldersPage::MIDISequencesBox_Open() { BoxOpen(Row::MIDISequencesFolder); }
void FoldersPage::ConfigFileBox_Open() { BoxOpen(Row::ConfigFile); }
void FoldersPage::ConfigFolderBox_Open() { BoxOpen(Row::ConfigFolder); }
void FoldersPage::DeviceBox_Open() { BoxOpen(Row::DeviceFolder); }
void FoldersPage::LightShowBox_Open() { BoxOpen(Row::LightShowFolder); }
void FoldersPage::LightSceneBox_Open() { BoxOpen(Row::LightSceneFolder); }
void FoldersPage::LightChaseBox_Open() { BoxOpen(Row::LightChaseFolder); }
void FoldersPage::HotkeyBox_Open() { BoxOpen(Row::HotkeyEventsFolder); }
void FoldersPage::HotkeySequencesBox_Open() { BoxOpen(Row::HotkeySequencesFolder); }

// Does not use ChooseAndHold because the folder has to be accepted by ApplyAudioFolder before the
// page may show it.
void FoldersPage::AudioFileButton_Action() {
  const Row row = Row::AudioFileFolder;
  const std::optional<platform::FolderItem> chosen = platform::Dialogs::SelectFolder(rules::DialogStartFolder(row));
  if (!chosen || chosen->IsNull()) return;
  // The song database, the preference and the audio folder in use change at
  // once; when the database refuses, the row stays as it was.
  if (!rules::ApplyAudioFolder(*chosen)) return;
  Property(row) = *chosen;
  ShowInBox(row, rules::DisplayName(*chosen));
  // Raised although the folder is already applied: AudioFileFolderChanged is how PreferencesPages
  // reports the change, and StorePendingFolders passes the flag on as well.
  Changed(row) = true;
}

void FoldersPage::PlaylistButton_Action() { ChooseAndHold(Row::PlaylistFolder); }
void FoldersPage::LyricsButton_Action() { ChooseAndHold(Row::LyricsFolder); }
void FoldersPage::MIDIEventsButton_Action() { ChooseAndHold(Row::MIDIEventsFolder); }
void FoldersPage::MIDISequencesButton_Action() { ChooseAndHold(Row::MIDISequencesFolder); }
// Takes the same path as the folder rows; choosesFile in the row's RowInfo decides between the
// file dialog and the folder dialog.
void FoldersPage::ConfigFileButton_Action() { ChooseAndHold(Row::ConfigFile); }
void FoldersPage::ConfigFolderButton_Action() { ChooseAndHold(Row::ConfigFolder); }
void FoldersPage::DeviceButton_Action() { ChooseAndHold(Row::DeviceFolder); }
void FoldersPage::LightShowButton_Action() { ChooseAndHold(Row::LightShowFolder); }
void FoldersPage::LightSceneButton_Action() { ChooseAndHold(Row::LightSceneFolder); }
void FoldersPage::LightChaseButton_Action() { ChooseAndHold(Row::LightChaseFolder); }
void FoldersPage::HotkeyButton_Action() { ChooseAndHold(Row::HotkeyEventsFolder); }
// Held like the other rows, under its own Row and flag, so it is independent of the hotkey events
// folder above.
void FoldersPage::HotkeySequencesButton_Action() { ChooseAndHold(Row::HotkeySequencesFolder); }
