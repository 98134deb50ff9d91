/*
 * Builds the preferences page for colours, lyric and playlist fonts and button view defaults, and
 * moves its values between the preference store, the controls and the open windows. The
 * constructor makes the controls with starting values, Load reads the store through the _Open
 * methods, and StoreOnClose writes the page's values back. In between, change handlers apply
 * choices to the main window, the separate lyric window and the timeline editors, looked up afresh
 * each time since they may be absent. fill_ holds the swatch colours that the patches paint and
 * StoreOnClose saves. The chord colour and full screen lyric scale are also stored at once,
 * because redrawing reads them back.
 */
#include "preferences/ui/FontsColorsPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "lyrics/ui/LyricDisplayWindow.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricRichText.h"
#include "lyrics/ui/LyricFields.h"
#include "platform/widgets/Canvas.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/widgets/RichTextField.h"
#include "playlist/PlaylistRow.h"
#include "timeline/ui/TimelineEditorWindow.h"
#include "ui/mainwindow/RunWindow.h"

using FontColorPrefsRules::Swatch;
namespace rules = FontColorPrefsRules;

namespace {

// The design's point sizes were meant for a 72 dpi screen: a point is a pixel.
void SetPixelFont(QWidget* w, int pixels, bool bold = false) {
  w->setFont(PrefsControls::PixelFont(w->font(), pixels, bold));
}

// A rectangle in window coordinates, inside a group box placed on the page.
QRect InGroup(const QGroupBox* group, int left, int top, int width, int height) {
  return PrefsControls::InGroup(group, PrefsPage::At(left, top, width, height));
}

QLabel* MakeLabel(QGroupBox* group, const char* name, const QString& text, int left, int top, int width) {
  auto* label = new QLabel(text, group);
  label->setObjectName(QLatin1String(name));
  SetPixelFont(label, 13);
  label->setGeometry(InGroup(group, left, top, width, 20));
  return label;
}

// The selection is set before the caller connects a handler, so it raises no change. Only the left
// edge depends on the width: 65 pixels puts it at 342, 110 pixels at 297.
QComboBox* MakePopup(QGroupBox* group, const char* name, const QStringList& items, int selection, int top, int width) {
  auto* popup = new QComboBox(group);
  popup->setObjectName(QLatin1String(name));
  SetPixelFont(popup, 12);
  popup->addItems(items);
  popup->setCurrentIndex(selection);
  // Every pop-up's right edge lies at 407.
  popup->setGeometry(InGroup(group, 407 - width, top, width, 20));
  return popup;
}

QCheckBox* MakeCheckBox(QGroupBox* group, const char* name, const QString& caption, int top, int pixels) {
  auto* box = new QCheckBox(caption, group);
  box->setObjectName(QLatin1String(name));
  SetPixelFont(box, pixels);
  box->setGeometry(InGroup(group, 91, top, 320, 20));
  return box;
}

// The open timeline editors, in the order the application lists its
// windows: every editor kind is one of the frame's, with a waveform display
// and a lyric field found by their names.
std::vector<QWidget*> OpenEditors() {
  // Qt lists hidden top-level widgets as well, so an editor that exists but is not showing is
  // restyled too.
  std::vector<QWidget*> found;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (qobject_cast<TimelineEditorWindow*>(window)) found.push_back(window);
  return found;
}

constexpr int kFontPopUpWidth = 110;

// Null when the window has no text field of that name; callers test for it.
QTextEdit* LyricFieldOf(QWidget* window) { return window->findChild<QTextEdit*>(QStringLiteral("LyricDisplay")); }

RunWindow* MainWindow() { return GlobalMethods::PlayListEditor.data(); }

// The separate lyric window, while it is open.
LyricDisplayWindow* LyricWindow() {
  // Both conditions count: the result can still be null with the flag set if the pointer is empty,
  // so callers test it.
  return GlobalMethods::LyricsWindowIsOpen ? GlobalMethods::AltLyricDisplay.data() : nullptr;
}

// What the store holds for a key, or its default.
QString Stored(const char* key, const QString& defaultValue) {
  return PrefsStore::GetPrefString(QLatin1String(key), defaultValue);
}

// Saves a pop-up's position as text, with the offset for settings that do not count from zero. The
// value stored so far goes to the rule along with the position, which is -1 when nothing is
// selected.
void StorePosition(const char* key, const QComboBox* popup, int offset, const QString& defaultValue) {
  PrefsStore::SetPrefString(QLatin1String(key),
                            rules::PositionToStore(popup->currentIndex(), offset, Stored(key, defaultValue)));
}

}  // namespace

// Handlers are connected only after their control has its starting selection, so building the page
// changes neither the store nor an open window. Stored values arrive later, with Load.
FontsColorsPage::FontsColorsPage(QWidget* parent) : PrefsPage(parent) {
  SetUpPage("FontsColorsPage");

  // Colors.
  GroupBox7 = PrefsControls::MakeGroupBox(this, QStringLiteral("Colors"), At(55, 70, 370, 176), "GroupBox7");
  constexpr int kRowTop[5] = {97, 127, 157, 187, 217};
  StaticText17 = MakeLabel(GroupBox7, "StaticText17", QStringLiteral("Waveform Display Color"), 93, kRowTop[0], 240);
  StaticText19 = MakeLabel(GroupBox7, "StaticText19", QStringLiteral("Waveform Background Color"), 93, kRowTop[1], 240);
  StaticText20 =
      MakeLabel(GroupBox7, "StaticText20", QStringLiteral("Lyric Display Background Color"), 93, kRowTop[2], 240);
  StaticText21 = MakeLabel(GroupBox7, "StaticText21", QStringLiteral("Lyric Text Color"), 93, kRowTop[3], 240);
  const char* patchNames[5] = {"Rectangle1", "Rectangle3", "Rectangle4", "Rectangle5", "Rectangle8"};
  // The swatch's numeric value indexes fill_, patches_, patchNames and kRowTop alike, so the order
  // of the enum and of these arrays must stay in step. Value 2, for example, is Rectangle4 in the
  // row at 157, with its patch starting at 152.
  for (Swatch swatch : rules::kSwatches) {
    const size_t i = static_cast<size_t>(swatch);
    if (swatch == Swatch::ChordText)
      StaticText61 = MakeLabel(GroupBox7, "StaticText61", QStringLiteral("Chord Text Color"), 93, kRowTop[4], 240);
    // The default colour must be in place before Load, since OpenSwatch passes the current fill to
    // the store as the fallback.
    fill_[i] = rules::Colour(swatch).defaultColour;
    auto* patch = new platform::Canvas(GroupBox7);
    patch->setObjectName(QLatin1String(patchNames[i]));
    patch->setGeometry(InGroup(GroupBox7, 360, kRowTop[i] - 5, 25, 25));
    // The callback reads fill_ at each painting instead of keeping a copy of the colour, so a new
    // colour needs only a change in fill_ and an update(). The border leaves 21 by 21 of the 25 by
    // 25 pixels for the fill.
    patch->Paint = [this, i, patch](QPainter& g) {
      // A 2-pixel black border around the fill.
      g.fillRect(patch->rect(), Qt::black);
      g.fillRect(patch->rect().adjusted(2, 2, -2, -2), fill_[i]);
    };
    patches_[i] = patch;
  }
  // The named members are second pointers to the same canvases, so they can be set only after the
  // loop has made them all.
  Rectangle1 = patches_[0];
  Rectangle3 = patches_[1];
  Rectangle4 = patches_[2];
  Rectangle5 = patches_[3];
  Rectangle8 = patches_[4];
  // A patch acts on release: its MouseDown only returns true, and its MouseUp opens the colour
  // picker.
  Rectangle1->MouseUp = [this](int x, int y) { Rectangle1_MouseUp(x, y); };
  Rectangle1->MouseDown = [this](int x, int y) { return Rectangle1_MouseDown(x, y); };
  Rectangle3->MouseUp = [this](int x, int y) { Rectangle3_MouseUp(x, y); };
  Rectangle3->MouseDown = [this](int x, int y) { return Rectangle3_MouseDown(x, y); };
  Rectangle4->MouseUp = [this](int x, int y) { Rectangle4_MouseUp(x, y); };
  Rectangle4->MouseDown = [this](int x, int y) { return Rectangle4_MouseDown(x, y); };
  Rectangle5->MouseUp = [this](int x, int y) { Rectangle5_MouseUp(x, y); };
  Rectangle5->MouseDown = [this](int x, int y) { return Rectangle5_MouseDown(x, y); };
  Rectangle8->MouseUp = [this](int x, int y) { Rectangle8_MouseUp(x, y); };
  Rectangle8->MouseDown = [this](int x, int y) { return Rectangle8_MouseDown(x, y); };

  // Lyric Display Font.
  GroupBox8 =
      PrefsControls::MakeGroupBox(this, QStringLiteral("Lyric Display Font"), At(55, 357, 370, 134), "GroupBox8");
  LyricSmallFontSizeMenu = MakePopup(GroupBox8, "LyricSmallFontSizeMenu", rules::FontSizeEntries(), 0, 411, 65);
  LyricLargeFontSizeMenu = MakePopup(GroupBox8, "LyricLargeFontSizeMenu", rules::LyricScaleEntries(), 0, 437, 65);
  StaticText10 = MakeLabel(GroupBox8, "StaticText10", QStringLiteral("Lyric Text Size - Small Window"), 93, 411, 240);
  StaticText11 = MakeLabel(GroupBox8, "StaticText11", QStringLiteral("Full Screen Lyric Text Scale"), 93, 437, 240);
  FontPopUp = MakePopup(GroupBox8, "FontPopUp", {}, -1, 385, kFontPopUpWidth);
  StaticText12 = MakeLabel(GroupBox8, "StaticText12", QStringLiteral("Lyric Text Font"), 93, 385, 110);
  CheckBox1 = MakeCheckBox(GroupBox8, "CheckBox1", QStringLiteral("Re-color Pasted Lyrice to Default Color"), 461, 13);
  // Qt emits currentIndexChanged for selections made in code too, provided the index really
  // changes, so Load's selections reach these handlers. FontPopUp_Change and
  // LyricSmallFontSizeMenu_Change therefore test WindowOpened before they touch any lyrics.
  connect(LyricSmallFontSizeMenu, &QComboBox::currentIndexChanged, this, [this] { LyricSmallFontSizeMenu_Change(); });
  connect(LyricLargeFontSizeMenu, &QComboBox::currentIndexChanged, this, [this] { LyricLargeFontSizeMenu_Change(); });
  connect(FontPopUp, &QComboBox::currentIndexChanged, this, [this] { FontPopUp_Change(); });
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1_Action(); });

  // Play List Font (its caption in the system size).
  GroupBox21 = PrefsControls::MakeGroupBox(this, QStringLiteral("Play List Font"), At(55, 265, 370, 77), "GroupBox21");
  StaticText74 = MakeLabel(GroupBox21, "StaticText74", QStringLiteral("Font Size"), 93, 292, 200);
  PlayListFontSize = MakePopup(GroupBox21, "PlayListFontSize", rules::FontSizeEntries(), 2, 292, 65);
  ItalicNames = MakeCheckBox(GroupBox21, "ItalicNames", QStringLiteral("Italicize songs without lyrics"), 315, 13);
  connect(PlayListFontSize, &QComboBox::currentIndexChanged, this, [this] { PlayListFontSize_Change(); });
  connect(ItalicNames, &QCheckBox::toggled, this, [this] { ItalicNames_Action(); });

  // Button View: no change handlers, the closing reads the three.
  GroupBox22 = PrefsControls::MakeGroupBox(this, QStringLiteral("Button View"), At(56, 510, 369, 102), "GroupBox22");
  StaticText14 = MakeLabel(GroupBox22, "StaticText14", QStringLiteral("Default Button Color"), 93, 535, 190);
  StaticText18 = MakeLabel(GroupBox22, "StaticText18", QStringLiteral("Default Button Size"), 93, 560, 190);
  StaticText33 = MakeLabel(GroupBox22, "StaticText33", QStringLiteral("Default Number of Columns"), 93, 585, 240);
  ButtonViewSizePopup = MakePopup(GroupBox22, "ButtonViewSizePopup", rules::ButtonSizeEntries(), 1, 560, 110);
  ButtonViewColumnsPopup = MakePopup(GroupBox22, "ButtonViewColumnsPopup", rules::ButtonColumnEntries(), 2, 585, 65);
  ButtonViewColorPopup = MakePopup(GroupBox22, "ButtonViewColorPopup", rules::ButtonColourEntries(), 0, 535, 110);
}

QColor FontsColorsPage::FillColor(Swatch swatch) const { return fill_[static_cast<size_t>(swatch)]; }

platform::Canvas* FontsColorsPage::Patch(Swatch swatch) const { return patches_[static_cast<size_t>(swatch)]; }

// Selecting a stored value runs the connected handler whenever it differs from what the control
// shows. The playlist's size and italics are thus applied to the main window during loading, as
// their handlers do not wait for WindowOpened.
void FontsColorsPage::Load() {
  Rectangle1_Open();
  Rectangle3_Open();
  Rectangle4_Open();
  Rectangle5_Open();
  Rectangle8_Open();
  LyricSmallFontSizeMenu_Open();
  LyricLargeFontSizeMenu_Open();
  FontPopUp_Open();
  CheckBox1_Open();
  PlayListFontSize_Open();
  ItalicNames_Open();
  ButtonViewSizePopup_Open();
  ButtonViewColumnsPopup_Open();
  ButtonViewColorPopup_Open();
}

// Saves what the controls and fill_ hold, whether or not the user changed it. CheckBox1 is missing
// here because its own handler stores it on each toggle; the chord colour and the full screen
// scale are simply written a second time.
void FontsColorsPage::StoreOnClose() {
  for (Swatch swatch : rules::kSwatches)
    PrefsStore::SetPrefColor(QLatin1String(rules::Colour(swatch).key), FillColor(swatch));
  StorePosition("PlaylistTextSize", PlayListFontSize, 0, QStringLiteral("8"));
  PrefsStore::SetPrefBoolean(QStringLiteral("ItalicNames"), ItalicNames->isChecked());
  // With no font chosen the stored name stays: an empty name would leave the
  // lyric displays to whatever font the system gives an empty family.
  PrefsStore::SetPrefString(QStringLiteral("LyricFont"), FontPopUp->currentIndex() >= 0
                                                             ? FontPopUp->currentText()
                                                             : Stored("LyricFont", GlobalMethods::DefaultLyricFont()));
  StorePosition("LyricSmallFontSize", LyricSmallFontSizeMenu, 0, QStringLiteral("5"));
  StorePosition("FullscreenLyricScale", LyricLargeFontSizeMenu, 0, QStringLiteral("4"));
  StorePosition("DefaultButtonViewColor", ButtonViewColorPopup, 0, QStringLiteral("0"));
  // This setting is stored as a height, not as a position. An empty text means the rule has no
  // height for the selected entry, and the stored one is then left alone.
  const QString height = rules::ButtonSizeText(ButtonViewSizePopup->currentIndex());
  if (!height.isEmpty()) PrefsStore::SetPrefString(QStringLiteral("DefaultButtonViewButtonSize"), height);
  // The offset of 1 turns a position into a number of columns: the entry at position 2 belongs to
  // the stored value 3.
  StorePosition("DefaultButtonViewColumns", ButtonViewColumnsPopup, 1, QStringLiteral("3"));
}

// --- colours ---------------------------------------------------------------------

void FontsColorsPage::OpenSwatch(Swatch swatch) {
  const size_t i = static_cast<size_t>(swatch);
  // The current fill is the fallback: the built-in default on the first load, and the colour last
  // shown on a later one.
  fill_[i] = PrefsStore::GetPrefColor(QLatin1String(rules::Colour(swatch).key), fill_[i]);
}

// The picker starts from the rule's own start colour, not from the swatch's present fill.
// Cancelling returns before anything is changed. Otherwise the patch is repainted first and the
// colour then goes to the windows it concerns; except for the chord colour, the store is left to
// StoreOnClose.
void FontsColorsPage::ChooseColour(Swatch swatch) {
  const std::optional<QColor> chosen =
      platform::Dialogs::SelectColor(rules::Colour(swatch).pickerStart, rules::PickerPrompt());
  if (!chosen) return;
  fill_[static_cast<size_t>(swatch)] = *chosen;
  Patch(swatch)->update();
  switch (swatch) {
    case Swatch::WaveformDisplay:
    case Swatch::WaveformBackground:
      ApplyWaveformColour(swatch, *chosen);
      break;
    case Swatch::LyricBackground:
    case Swatch::LyricText:
      ApplyLyricColour(swatch, *chosen);
      break;
    case Swatch::ChordText:
      // Must come before the refill below; in the other order the lyrics would be rebuilt with the
      // previous chord colour.
      PrefsStore::SetPrefColor(QLatin1String(rules::Colour(swatch).key), *chosen);
      // The lyric screens of a MIDI song take the chord colour from the store.
      if (RunWindow* main = MainWindow()) main->FillLyricList();
      break;
  }
}

// The colour travels as a Qt property found by name. setProperty accepts a name the widget does
// not declare and merely adds a dynamic property, so a misspelt name would fail without any error;
// both names must match what the canvas reads.
void FontsColorsPage::ApplyWaveformColour(Swatch swatch, const QColor& colour) {
  // Only the timeline editors show a waveform; the main window does not.
  const char* property = swatch == Swatch::WaveformDisplay ? "PenColor" : "WaveBackgroundColor";
  for (QWidget* editor : OpenEditors()) {
    if (QWidget* canvas = editor->findChild<QWidget*>(QStringLiteral("WaveformCanvas1"))) {
      canvas->setProperty(property, colour);
      // Asks for a repaint explicitly, so that the new colour shows without waiting for another
      // event.
      canvas->update();
    }
  }
}

// Gathers the lyric fields of the lyric window, the main window and the editors first, skipping
// those that are absent, so that one loop can decide field by field how the colour is applied.
void FontsColorsPage::ApplyLyricColour(Swatch swatch, const QColor& colour) {
  std::vector<QTextEdit*> fields;
  if (LyricDisplayWindow* window = LyricWindow())
    if (window->LyricDisplay) fields.push_back(window->LyricDisplay);
  if (RunWindow* main = MainWindow())
    if (main->LyricDisplay) fields.push_back(main->LyricDisplay);
  for (QWidget* editor : OpenEditors())
    if (QTextEdit* field = LyricFieldOf(editor)) fields.push_back(field);
  for (QTextEdit* field : fields) {
    // Null for a plain QTextEdit. Such a field keeps its background, and if it is read-only its
    // text colour as well, because both calls exist only on RichTextField.
    auto* rich = qobject_cast<platform::RichTextField*>(field);
    if (swatch == Swatch::LyricBackground) {
      if (rich) rich->SetPageBackgroundColor(colour);
      continue;
    }
    // The read-only displays ignore a text colour command; their text without
    // a colour of its own takes the new colour, as the next opening would give it.
    if (field->isReadOnly()) {
      if (rich) rich->SetDefaultTextColor(colour);
    } else {
      LyricDisplays::ChangeTextColor(*field, colour);
    }
  }
}

// The swatch named in each of these handlers must be the one whose value indexes that rectangle in
// the constructor. With a different pairing, a click on one patch would recolour and repaint
// another.
void FontsColorsPage::Rectangle1_Open() { OpenSwatch(Swatch::WaveformDisplay); }
bool FontsColorsPage::Rectangle1_MouseDown(int, int) { return true; }
void FontsColorsPage::Rectangle1_MouseUp(int, int) { ChooseColour(Swatch::WaveformDisplay); }
void FontsColorsPage::Rectangle3_Open() { OpenSwatch(Swatch::WaveformBackground); }
bool FontsColorsPage::Rectangle3_MouseDown(int, int) { return true; }
void FontsColorsPage::Rectangle3_MouseUp(int, int) { ChooseColour(Swatch::WaveformBackground); }
void FontsColorsPage::Rectangle4_Open() { OpenSwatch(Swatch::LyricBackground); }
bool FontsColorsPage::Rectangle4_MouseDown(int, int) { return true; }
void FontsColorsPage::Rectangle4_MouseUp(int, int) { ChooseColour(Swatch::LyricBackground); }
void FontsColorsPage::Rectangle5_Open() { OpenSwatch(Swatch::LyricText); }
bool FontsColorsPage::Rectangle5_MouseDown(int, int) { return true; }
void FontsColorsPage::Rectangle5_MouseUp(int, int) { ChooseColour(Swatch::LyricText); }
void FontsColorsPage::Rectangle8_Open() { OpenSwatch(Swatch::ChordText); }
bool FontsColorsPage::Rectangle8_MouseDown(int, int) { return true; }
void FontsColorsPage::Rectangle8_MouseUp(int, int) { ChooseColour(Swatch::ChordText); }

// --- playlist font and italics ----------------------------------------------------

void FontsColorsPage::PlayListFontSize_Open() {
  PlayListFontSize->setCurrentIndex(
      rules::EntryForStoredIndex(Stored("PlaylistTextSize", QStringLiteral("8")), PlayListFontSize->count()));
}

// Takes the points from the text of the entry, not from its position. Row height and
// PlayListTextSize are set before the columns are laid out again, in whichever of the two layouts
// the playlist is showing, and the list is redrawn last. Without a main window or playlist nothing
// happens, and StoreOnClose still saves the choice.
void FontsColorsPage::PlayListFontSize_Change() {
  RunWindow* main = MainWindow();
  if (!main || !main->Playlist || PlayListFontSize->currentIndex() < 0) return;
  const int points = platform::ValInt(PlayListFontSize->currentText());
  main->Playlist->SetDefaultRowHeight(rules::PlaylistRowHeight(points));
  main->PlayListTextSize = points;
  if (main->PlayListExpanded)
    main->ExpandPlaylistColumns();
  else
    main->PlayListColumnSetup();
  main->Playlist->InvalidateCell(-1, -1);
}

void FontsColorsPage::ItalicNames_Open() {
  ItalicNames->setChecked(PrefsStore::GetPrefBoolean(QStringLiteral("ItalicNames"), false));
}

void FontsColorsPage::ItalicNames_Action() {
  RunWindow* main = MainWindow();
  if (!main) return;
  // Set before the rows are updated, because UpdateRowItalics takes the state from the main window
  // and not from the check box.
  main->ItalicSongNames = ItalicNames->isChecked();
  UpdateRowItalics();
}

// Goes over the playlist with the flag held by the main window and the lyrics folder currently in
// the store, so a folder that is chosen but not yet stored has no effect here.
void FontsColorsPage::UpdateRowItalics() {
  RunWindow* main = MainWindow();
  if (!main || !main->Playlist) return;
  // No default folder: without a lyrics folder every song counts as without lyrics.
  const platform::FolderItem folder =
      PrefsStore::GetPrefFolderItem(QStringLiteral("LyricsFolder"), platform::FolderItem());
  rules::UpdateRowItalics(*main->Playlist, main->ItalicSongNames, PlaylistRow::Song, folder);
}

// --- lyric font and sizes ------------------------------------------------------------

void FontsColorsPage::FontPopUp_Open() {
  const QString stored = Stored("LyricFont", GlobalMethods::DefaultLyricFont());
  QStringList privateFamilies;
  const QStringList installed = rules::InstalledFonts();
  for (const QString& family : installed)
    if (QFontDatabase::isPrivateFamily(family)) privateFamilies << family;
  const QStringList offered = rules::OfferedFonts(installed, privateFamilies);
  {
    // Filling is not choosing: the first entry added must not count as a change.
    const QSignalBlocker quiet(FontPopUp);
    FontPopUp->clear();
    FontPopUp->addItems(offered);
    // Qt selects the first entry when items are added to an empty combo box. Going back to -1
    // makes the selection below a real change even when the stored font is entry 0.
    FontPopUp->setCurrentIndex(-1);
  }
  // Outside the blocker, so a font that is found runs FontPopUp_Change, which only fits the width
  // while the window is still opening. If the rule gives -1, the index does not change and no
  // signal comes.
  FontPopUp->setCurrentIndex(rules::FontEntry(offered, stored));
  // The placeholder has to be set before the fitting, which measures it when no entry is selected.
  if (FontPopUp->currentIndex() < 0) ShowStandInFont(stored);
  FitFontPopUp();
}

// Shows a stored font that is not on offer without selecting anything, so StoreOnClose keeps the
// stored name. A stored "Foo" replaced by "Bar" reads "Foo (Bar)"; if the two names differ only in
// case, the stored one stands alone. The two-argument arg fills both places in one pass, so a
// percent sign in a font name is not taken for a marker.
void FontsColorsPage::ShowStandInFont(const QString& stored) {
  const QString standIn = rules::StandInFont(stored);
  FontPopUp->setPlaceholderText(
      standIn.compare(stored, Qt::CaseInsensitive) == 0 ? stored : QStringLiteral("%1 (%2)").arg(stored, standIn));
}

void FontsColorsPage::FitFontPopUp() {
  // Font names are longer than the design's 110 pixels allow: the pop-up
  // grows to the left, as far as its label leaves room, so the name shown is not cut off.
  const QString shown = FontPopUp->currentIndex() >= 0 ? FontPopUp->currentText() : FontPopUp->placeholderText();
  const int needed = FontPopUp->fontMetrics().horizontalAdvance(shown) + 32;
  // QRect::right() is left + width - 1, which is why 1 is added or taken off when converting
  // between edges and widths below.
  const int right = FontPopUp->geometry().right();
  // Uses the label's size hint, since its geometry may be wider than its text. With right at 350,
  // the label at 40 and a hint of 90, the label's side ends at 136 and 215 pixels remain. A need
  // of 180 then gives a width of 180 and a left edge of 171.
  const int room = right - (StaticText12->x() + StaticText12->sizeHint().width() + 6) + 1;
  // The room is applied last, so it wins even over the minimum of 110 pixels.
  const int width = std::min(std::max(kFontPopUpWidth, needed), room);
  FontPopUp->setGeometry(right - width + 1, FontPopUp->y(), width, FontPopUp->height());
}

void FontsColorsPage::FontPopUp_Change() {
  // Comes before the test below so that the font selected while opening is fitted as well.
  FitFontPopUp();
  // The opening's own selection is the stored font, not the user's choice:
  // it must not restyle the text selected in the lyrics editor.
  if (!WindowOpened() || FontPopUp->currentIndex() < 0) return;
  // From here the choice is the user's, and it goes to every lyric field found, read-only or not.
  // The store is not touched until StoreOnClose.
  const QString family = FontPopUp->currentText();
  std::vector<QTextEdit*> fields;
  if (LyricDisplayWindow* window = LyricWindow())
    if (window->LyricDisplay) fields.push_back(window->LyricDisplay);
  if (RunWindow* main = MainWindow())
    if (main->LyricDisplay) fields.push_back(main->LyricDisplay);
  for (QWidget* editor : OpenEditors())
    if (QTextEdit* field = LyricFieldOf(editor)) fields.push_back(field);
  for (QTextEdit* field : fields) LyricDisplays::ChangeFont(*field, family);
}

// As with the playlist size, the stored value is a position: "5" is the sixth entry, whatever size
// that entry names.
void FontsColorsPage::LyricSmallFontSizeMenu_Open() {
  LyricSmallFontSizeMenu->setCurrentIndex(
      rules::EntryForStoredIndex(Stored("LyricSmallFontSize", QStringLiteral("5")), LyricSmallFontSizeMenu->count()));
}

void FontsColorsPage::LyricSmallFontSizeMenu_Change() {
  if (!WindowOpened() || LyricSmallFontSizeMenu->currentIndex() < 0) return;
  // A pane exactly as wide as the main window counts as full screen here, whereas
  // LyricLargeFontSizeMenu_Change goes by the FullScreenLyrics flag. Editors get the new size in
  // either case.
  const int points = platform::ValInt(LyricSmallFontSizeMenu->currentText());
  // The main window's pane only while it is not full screen; the lyric window never.
  if (RunWindow* main = MainWindow())
    if (main->LyricDisplay && main->LyricDisplay->width() != main->width())
      LyricDisplays::ChangeSize(*main->LyricDisplay, points);
  for (QWidget* editor : OpenEditors())
    if (QTextEdit* field = LyricFieldOf(editor)) LyricDisplays::ChangeSize(*field, points);
}

void FontsColorsPage::LyricLargeFontSizeMenu_Open() {
  LyricLargeFontSizeMenu->setCurrentIndex(
      rules::EntryForStoredIndex(Stored("FullscreenLyricScale", QStringLiteral("4")), LyricLargeFontSizeMenu->count()));
}

// Does not wait for WindowOpened, so a loaded entry that differs from the one shown is also
// written back and applied. The main window's pane is reloaded only in full screen mode, the
// separate lyric window whenever it is open.
void FontsColorsPage::LyricLargeFontSizeMenu_Change() {
  const int entry = LyricLargeFontSizeMenu->currentIndex();
  if (entry < 0) return;
  // Stored first: the reload reads the factor back from the store.
  PrefsStore::SetPrefString(QStringLiteral("FullscreenLyricScale"), QString::number(entry));
  RunWindow* main = MainWindow();
  // Both displays are reloaded from the main window's current lyric; without a main window the
  // text is empty.
  const QString current = main ? main->CurrentLyric : QString();
  // Must follow the storing above, or the size would still come from the previous scale.
  const int points = LyricDisplays::FullScreenLyricPointSize();
  if (main && main->LyricDisplay && GlobalMethods::FullScreenLyrics)
    LyricDisplays::ReloadScaledLyric(*main->LyricDisplay, current, points);
  if (LyricDisplayWindow* window = LyricWindow())
    if (window->LyricDisplay) LyricDisplays::ReloadScaledLyric(*window->LyricDisplay, current, points);
}

void FontsColorsPage::CheckBox1_Open() {
  // The box is built unchecked, so loading a true value toggles it and CheckBox1_Action writes it
  // back. With nothing stored yet, loading the page thereby stores the default.
  CheckBox1->setChecked(PrefsStore::GetPrefBoolean(QStringLiteral("ReColorPastedLyrics"), true));
}

void FontsColorsPage::CheckBox1_Action() {
  PrefsStore::SetPrefBoolean(QStringLiteral("ReColorPastedLyrics"), CheckBox1->isChecked());
}

// --- button view defaults ---------------------------------------------------------

void FontsColorsPage::ButtonViewColorPopup_Open() {
  ButtonViewColorPopup->setCurrentIndex(
      rules::EntryForStoredIndex(Stored("DefaultButtonViewColor", QStringLiteral("0")), ButtonViewColorPopup->count()));
}

// Translates a stored height into an entry, the reverse of ButtonSizeText in StoreOnClose; the
// default "42" is a height, not a position.
void FontsColorsPage::ButtonViewSizePopup_Open() {
  ButtonViewSizePopup->setCurrentIndex(
      rules::ButtonSizeEntry(Stored("DefaultButtonViewButtonSize", QStringLiteral("42"))));
}

// The stored value is the number of columns itself, so it needs its own rule in place of
// EntryForStoredIndex, to match the offset of 1 used when storing.
void FontsColorsPage::ButtonViewColumnsPopup_Open() {
  ButtonViewColumnsPopup->setCurrentIndex(
      rules::ButtonColumnsEntry(Stored("DefaultButtonViewColumns", QStringLiteral("3"))));
}
