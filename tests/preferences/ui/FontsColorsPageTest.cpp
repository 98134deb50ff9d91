// The Fonts & Colors page over a live main window: what it shows from the
// store, what its closing stores, and what its handlers hand to the windows
// that show lyrics and the playlist.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QtTest/qtestmouse.h>
#include <QTextCursor>

#include "lyrics/ui/LyricDisplayWindow.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "lyrics/LyricDisplays.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "playlist/PlaylistRow.h"
#include "preferences/ui/FontsColorsPage.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "tests/support/timeline/BareFrame.h"
#include "tests/support/windows/ScriptedResponder.h"

using FontColorPrefsRules::Swatch;

namespace {

// Answers colour pickers from a queue and records what each was asked.
class ColourResponder : public testsupport::ScriptedResponder {
 public:
  // Answers are used from the front, one for each picker, so a test lists them in the order in
  // which it will click the swatches.
  std::deque<std::optional<QColor>> colours;
  std::vector<platform::Dialogs::ColorRequest> colourRequests;
  std::optional<QColor> ChooseColor(const platform::Dialogs::ColorRequest& request) override {
    // Recorded before the queue is looked at, so a cancelled picker still counts and its start
    // colour can be checked.
    colourRequests.push_back(request);
    // An empty queue means cancel. A test that wants a cancelled picker simply queues nothing.
    if (colours.empty()) return std::nullopt;
    std::optional<QColor> answer = colours.front();
    colours.pop_front();
    return answer;
  }
};

// The default is a text no test stores, so a missing key shows up as "<absent>" and cannot be
// mistaken for an empty value.
QString Value(const QString& key) { return PrefsStore::GetPrefString(key, QStringLiteral("<absent>")); }

}  // namespace

// Runs the page beside a real main window. The page has no parent, so the fixture owns it, and a
// test chooses when to open it: preferences, playlist rows and editors that the page should find
// are set up before OpenPage().
class FontsColorsPageTest : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    colours = std::make_shared<ColourResponder>();
    // Installed after the base class has finished its own set-up, so this responder is the one in
    // force when the test body starts.
    platform::Dialogs::SetResponder(colours);
  }
  void TearDown() override {
    // The page goes while the main window it works on is still there. A test that never opened a
    // page deletes a null pointer, which is harmless.
    delete page;
    OpenedMainWindow::TearDown();
  }
  // As the window builds it: constructed, told it is still opening, loaded,
  // and then opened.
  void OpenPage() {
    page = new FontsColorsPage;
    // The page keeps a pointer to the flag, not its value, so it sees the change made after
    // loading. While the flag is false, control changes made by Load() can be told apart from the
    // user's.
    page->SetOpenedFlag(&opened);
    page->Load();
    opened = true;
  }
  // Presses and releases inside the swatch. The picker runs within these calls, so its answer must
  // be queued beforehand; with none queued, the pick is a cancel.
  void Pick(platform::Canvas* patch) {
    QTest::mousePress(patch, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(patch, Qt::LeftButton, {}, QPoint(10, 10));
  }

  bool opened = false;
  FontsColorsPage* page = nullptr;
  std::shared_ptr<ColourResponder> colours;
};

TEST_F(FontsColorsPageTest, AFreshInstallationShowsTheDefaultsAndTheClosingStoresThem) {
  OpenPage();
  EXPECT_EQ(page->FillColor(Swatch::WaveformDisplay), QColor(0x61, 0x89, 0xD1));
  EXPECT_EQ(page->FillColor(Swatch::WaveformBackground), QColor(0xCF, 0xDB, 0xEF));
  EXPECT_EQ(page->FillColor(Swatch::LyricBackground), QColor(0, 0, 0));
  EXPECT_EQ(page->FillColor(Swatch::LyricText), QColor(255, 255, 255));
  EXPECT_EQ(page->FillColor(Swatch::ChordText), QColor(0, 228, 74));
  // The popups show text, but what is stored differs by control: "28" goes to the store as index 8
  // and "18" as index 5, while the three columns are stored as the number 3 itself and Medium as
  // the size 42.
  EXPECT_EQ(page->PlayListFontSize->currentText(), "28");
  EXPECT_FALSE(page->ItalicNames->isChecked());
  EXPECT_EQ(page->LyricSmallFontSizeMenu->currentText(), "18");
  EXPECT_EQ(page->LyricLargeFontSizeMenu->currentText(), "2.00x");
  EXPECT_TRUE(page->CheckBox1->isChecked());
  EXPECT_EQ(page->ButtonViewColorPopup->currentText(), "Teal");
  EXPECT_EQ(page->ButtonViewSizePopup->currentText(), "Medium");
  EXPECT_EQ(page->ButtonViewColumnsPopup->currentText(), "3");

  page->StoreOnClose();
  // The order of this table is part of the test: below, it is compared with the order in which the
  // closing wrote the keys.
  const std::pair<const char*, const char*> stored[] = {
      {"WaveformColor", "97,137,209"},      {"WaveformBackgroundColor", "207,219,239"},
      {"LyricDisplayColor", "0,0,0"},        {"LyricDisplayTextColor", "255,255,255"},
      {"ChordDisplayTextColor", "0,228,74"}, {"PlaylistTextSize", "8"},
      {"ItalicNames", "false"},              {"LyricFont", "Geneva"},
      {"LyricSmallFontSize", "5"},           {"FullscreenLyricScale", "4"},
      {"DefaultButtonViewColor", "0"},       {"DefaultButtonViewButtonSize", "42"},
      {"DefaultButtonViewColumns", "3"},
  };
  for (auto [key, value] : stored) EXPECT_EQ(Value(QLatin1String(key)), QLatin1String(value)) << key;
  // The keys that only the closing writes come in the closing's order.
  QStringList closingOnly;
  // Keeps only the names from the table, since the store may hold other keys as well.
  // FullscreenLyricScale is left out because it is also written outside the closing, when the
  // scale changes, so its place says nothing about the closing.
  for (const QString& name : PrefsStore::Names())
    for (auto [key, value] : stored)
      if (name == QLatin1String(key) && name != QLatin1String("FullscreenLyricScale")) closingOnly << name;
  QStringList expected;
  // The table holds plain C strings, so the key is compared by content; == would compare
  // addresses.
  for (auto [key, value] : stored)
    if (qstrcmp(key, "FullscreenLyricScale") != 0) expected << QLatin1String(key);
  EXPECT_EQ(closingOnly, expected);
}

TEST_F(FontsColorsPageTest, AStoredFontThatIsNotInstalledIsKeptAndItsStandInShown) {
  // "Geneva", the default, is not a Linux font.
  OpenPage();
  // Without any installed font the checks on selection and width would prove nothing.
  ASSERT_GT(page->FontPopUp->count(), 0);
  EXPECT_EQ(page->FontPopUp->currentIndex(), -1);
  const QString shown = page->FontPopUp->placeholderText();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("Geneva ("))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(FontColorPrefsRules::StandInFont(QStringLiteral("Geneva"))));
  // Not cut off, and not over its label.
  EXPECT_GE(page->FontPopUp->width(), page->FontPopUp->fontMetrics().horizontalAdvance(shown) + 20);
  // The popup must start to the right of where the label's text ends, which is reckoned from the
  // size hint because the label itself may be wider than its text.
  EXPECT_GT(page->FontPopUp->x(), page->StaticText12->x() + page->StaticText12->sizeHint().width());
  page->StoreOnClose();
  EXPECT_EQ(Value("LyricFont"), "Geneva");
}

TEST_F(FontsColorsPageTest, AnInstalledStoredFontIsSelectedWhateverItsCaseAndTheChoiceIsStored) {
  // Any family will do as long as it exists on this system; the last one is taken so that
  // selecting entry 0 afterwards is a real change wherever more than one font is installed.
  const QString installed = QFontDatabase::families().last();
  // Stored in lower case, while the popup must come up with the family's own spelling.
  PrefsStore::SetPrefString(QStringLiteral("LyricFont"), installed.toLower());
  OpenPage();
  EXPECT_EQ(page->FontPopUp->currentText(), installed);
  page->FontPopUp->setCurrentIndex(0);
  page->StoreOnClose();
  EXPECT_EQ(Value("LyricFont"), page->FontPopUp->itemText(0));
}

TEST_F(FontsColorsPageTest, StoredValuesOutsideTheListsStayAsStored) {
  // These are indexes or counts, not the texts shown: 13 is an index past the end of the size
  // list, and 0 columns is below the list's first entry, which stands for 1.
  PrefsStore::SetPrefString(QStringLiteral("PlaylistTextSize"), QStringLiteral("13"));
  PrefsStore::SetPrefString(QStringLiteral("LyricSmallFontSize"), QStringLiteral("20"));
  PrefsStore::SetPrefString(QStringLiteral("DefaultButtonViewColor"), QStringLiteral("6"));
  PrefsStore::SetPrefString(QStringLiteral("DefaultButtonViewColumns"), QStringLiteral("0"));
  PrefsStore::SetPrefString(QStringLiteral("DefaultButtonViewButtonSize"), QStringLiteral("50"));
  OpenPage();
  // Nothing selected is what tells the closing to leave the stored value alone. The button size
  // works differently: it falls back to Medium, a real selection, and so is overwritten.
  EXPECT_EQ(page->PlayListFontSize->currentIndex(), -1);
  EXPECT_EQ(page->ButtonViewSizePopup->currentText(), "Medium");
  page->StoreOnClose();
  EXPECT_EQ(Value("PlaylistTextSize"), "13");
  EXPECT_EQ(Value("LyricSmallFontSize"), "20");
  EXPECT_EQ(Value("DefaultButtonViewColor"), "6");
  EXPECT_EQ(Value("DefaultButtonViewColumns"), "0");
  EXPECT_EQ(Value("DefaultButtonViewButtonSize"), "42");  // any other size shows and stores Medium
}

TEST_F(FontsColorsPageTest, ButtonViewChoicesAreStoredInTheirOwnForms) {
  OpenPage();
  // Each popup has its own stored form: entry 2 of the sizes is stored as the size 65, entry 9 of
  // the columns as the count 10, and entry 5 of the colours as the index 5.
  page->ButtonViewSizePopup->setCurrentIndex(2);
  page->ButtonViewColumnsPopup->setCurrentIndex(9);
  page->ButtonViewColorPopup->setCurrentIndex(5);
  page->StoreOnClose();
  EXPECT_EQ(Value("DefaultButtonViewButtonSize"), "65");
  EXPECT_EQ(Value("DefaultButtonViewColumns"), "10");
  EXPECT_EQ(Value("DefaultButtonViewColor"), "5");
}

TEST_F(FontsColorsPageTest, LyricColoursReachTheMainWindowAndTheLyricWindowAtOnceButAreStoredOnClose) {
  // Opened before the page's handlers run, so that a second lyric field exists beside the one in
  // the main window.
  GlobalMethods::AltLyricDisplay = new LyricDisplayWindow;
  ASSERT_TRUE(GlobalMethods::LyricsWindowIsOpen);
  OpenPage();
  const QColor background(10, 20, 30);
  const QColor text(200, 100, 50);
  // The first pick takes the background and the second the text colour, so the order of the two
  // clicks below must match.
  colours->colours = {background, text};
  Pick(page->Rectangle4);
  Pick(page->Rectangle5);
  // Both fields must follow at once: the background arrives as the palette's Base and the lyric
  // colour as its Text.
  for (platform::RichTextField* field : {window->LyricDisplay, GlobalMethods::AltLyricDisplay->LyricDisplay}) {
    EXPECT_EQ(field->palette().color(QPalette::Base), background);
    EXPECT_EQ(field->palette().color(QPalette::Text), text);
  }
  EXPECT_EQ(page->FillColor(Swatch::LyricBackground), background);
  EXPECT_EQ(page->FillColor(Swatch::LyricText), text);
  // The windows already show the new colours, but until the closing the keys do not even exist.
  EXPECT_EQ(Value("LyricDisplayColor"), "<absent>");
  EXPECT_EQ(Value("LyricDisplayTextColor"), "<absent>");
  page->StoreOnClose();
  EXPECT_EQ(Value("LyricDisplayColor"), "10,20,30");
  EXPECT_EQ(Value("LyricDisplayTextColor"), "200,100,50");
  // The test created this window and removes it itself, before the fixture takes the main window
  // down.
  delete GlobalMethods::AltLyricDisplay.data();
}

TEST_F(FontsColorsPageTest, AnEditorOfEveryKindTakesTheLyricAndWaveformColoursAtOnce) {
  // Found as what it is, one of the frame's editors, not by its class's name.
  // An editor kind the page was never told of: the frame's own, with its
  // song and lyrics panes.
  auto* editor = new testsupport::BareFrame(MIDIEventEdit::MakeTraits(), 2, &MIDIEventEdit::Kind().layout);
  // The editor must be there before the swatches are clicked, as the colours are handed to the
  // editors open at that moment.
  editor->show();
  // The two panes are found by object name, which keeps the test free of any editor class with
  // named members.
  auto* field = editor->findChild<platform::RichTextField*>(QStringLiteral("LyricDisplay"));
  QWidget* canvas = editor->findChild<QWidget*>(QStringLiteral("WaveformCanvas1"));
  ASSERT_NE(field, nullptr);
  ASSERT_NE(canvas, nullptr);
  OpenPage();
  const QColor background(10, 20, 30);
  const QColor wave(40, 50, 60);
  colours->colours = {background, wave};
  Pick(page->Rectangle4);
  Pick(page->Rectangle1);
  EXPECT_EQ(field->palette().color(QPalette::Base), background);
  // Read as a Qt property by name, so the canvas can stay a plain QWidget pointer here.
  EXPECT_EQ(canvas->property("PenColor").value<QColor>(), wave);
  delete editor;
}

TEST_F(FontsColorsPageTest, ThePickerOpensAtTheStartColourAndCancelChangesNothing) {
  // A colour unlike both the default and the picker's start colour, so the checks below can tell
  // the three apart.
  PrefsStore::SetPrefColor(QStringLiteral("ChordDisplayTextColor"), QColor(1, 2, 3));
  OpenPage();
  // Taken after the page has opened, so only the cancelled pick could make a difference.
  const QColor before = window->LyricDisplay->palette().color(QPalette::Base);
  Pick(page->Rectangle4);  // cancelled
  Pick(page->Rectangle8);  // cancelled
  ASSERT_EQ(colours->colourRequests.size(), 2u);
  // The lyric background's picker starts at the swatch's own colour, black by default.
  EXPECT_EQ(colours->colourRequests[0].start, QColor(0, 0, 0));
  EXPECT_EQ(colours->colourRequests[0].prompt, "Select a Color");
  // The chord picker starts at a fixed light grey, though the swatch shows 1,2,3. A cancel must
  // therefore leave the swatch as it is and not take over the start colour.
  EXPECT_EQ(colours->colourRequests[1].start, QColor(236, 236, 236));  // not the swatch's colour
  EXPECT_EQ(page->FillColor(Swatch::ChordText), QColor(1, 2, 3));
  EXPECT_EQ(window->LyricDisplay->palette().color(QPalette::Base), before);
  EXPECT_EQ(Value("ChordDisplayTextColor"), "1,2,3");
}

TEST_F(FontsColorsPageTest, AClickReleasedOutsideASwatchStillOpensThePicker) {
  OpenPage();
  colours->colours = {QColor(9, 9, 9)};
  // The release lands well away from the press. Qt sends it to the widget that was pressed, with a
  // position outside it, and the swatch must not test that position the way a button would.
  QTest::mousePress(page->Rectangle1, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(page->Rectangle1, Qt::LeftButton, {}, QPoint(200, 200));
  ASSERT_EQ(colours->colourRequests.size(), 1u);
  EXPECT_EQ(colours->colourRequests[0].start, QColor(0x61, 0x89, 0xD1));
  EXPECT_EQ(page->FillColor(Swatch::WaveformDisplay), QColor(9, 9, 9));
  // The swatch has changed, but the waveform colour waits for the closing.
  EXPECT_EQ(Value("WaveformColor"), "<absent>");
}

TEST_F(FontsColorsPageTest, TheChordColourIsStoredAtOnce) {
  OpenPage();
  colours->colours = {QColor(7, 8, 9)};
  Pick(page->Rectangle8);
  // Checked without StoreOnClose(): this swatch writes its key as soon as the picker is answered,
  // where the lyric and waveform colours wait.
  EXPECT_EQ(Value("ChordDisplayTextColor"), "7,8,9");
  EXPECT_EQ(page->FillColor(Swatch::ChordText), QColor(7, 8, 9));
}

TEST_F(FontsColorsPageTest, PlaylistSizeAppliesToTheMainWindowAtOnceAndIsStoredAsItsIndexOnClose) {
  OpenPage();
  // The handler turns the entry's text into a size and the closing stores the entry's index. Entry
  // 2 therefore makes the main window use text size 12 and a row height of 21, while the store
  // receives "2".
  page->PlayListFontSize->setCurrentIndex(2);  // "12"
  EXPECT_EQ(window->PlayListTextSize, 12);
  EXPECT_EQ(window->Playlist->DefaultRowHeight(), 21);
  EXPECT_EQ(Value("PlaylistTextSize"), "<absent>");
  page->StoreOnClose();
  EXPECT_EQ(Value("PlaylistTextSize"), "2");
}

TEST_F(FontsColorsPageTest, ItalicOptionMarksTheMainPlaylistsSongsWithoutLyricFiles) {
  const QString lyrics = testsupport::TestHome() + QStringLiteral("/Lyrics");
  QDir().mkpath(lyrics);
  testsupport::WriteFile(QStringLiteral("Lyrics/Angel.ly4"), "x");
  // Only Angel has a file in this folder, so Devil is the one song that should be marked. The
  // folder is stored before the page opens.
  PrefsStore::SetPrefFolderItem(QStringLiteral("LyricsFolder"), platform::FolderItem(lyrics));
  QStringList angel, devil;
  // A row needs a text for each column; both lists are filled in step and then given their song
  // names.
  for (int c = 0; c < window->Playlist->ColumnCount(); ++c) angel << QString(), devil << QString();
  angel[PlaylistRow::Song] = QStringLiteral("Angel");
  devil[PlaylistRow::Song] = QStringLiteral("Devil");
  window->Playlist->AddRow(angel);
  window->Playlist->AddRow(devil);
  OpenPage();

  // click() switches the box and runs its handler, as a user's click would, so the playlist
  // changes without a closing.
  page->ItalicNames->click();
  EXPECT_TRUE(window->ItalicSongNames);
  EXPECT_FALSE(window->Playlist->CellItalic(0, PlaylistRow::Song));
  EXPECT_TRUE(window->Playlist->CellItalic(1, PlaylistRow::Song));
  // The first column is italic as well, so the marking is not limited to the song's own cell.
  EXPECT_TRUE(window->Playlist->CellItalic(1, 0));

  page->ItalicNames->click();
  EXPECT_FALSE(window->ItalicSongNames);
  // Switching the option off has to take the marking away again, not merely stop adding it.
  EXPECT_FALSE(window->Playlist->CellItalic(1, PlaylistRow::Song));
  page->StoreOnClose();
  EXPECT_EQ(Value("ItalicNames"), "false");
}

TEST_F(FontsColorsPageTest, ANewScaleIsStoredAtOnceAndReloadsTheFullScreenLyric) {
  // RTF gives font sizes in half points, so \fs36 is 18 points. At a scale of 4.00 that becomes
  // the 72 points expected below.
  window->CurrentLyric = QStringLiteral("{\\rtf1\\ansi {\\fonttbl\\f0 Arial;}\\f0\\fs36 Hello}");
  // Needed for the reload: with this flag down and no lyric window open, a new scale changes only
  // the stored key.
  GlobalMethods::FullScreenLyrics = true;
  OpenPage();
  page->LyricLargeFontSizeMenu->setCurrentIndex(8);  // "4.00x"
  // The key holds the entry's index, 8, not the factor 4.00, and it is written without a closing.
  EXPECT_EQ(Value("FullscreenLyricScale"), "8");
  EXPECT_EQ(window->LyricDisplay->toPlainText(), "Hello");
  QTextCursor c(window->LyricDisplay->document());
  // charFormat() describes the character before the cursor. Position 1 therefore reads the H; it
  // is the first place with a character of the lyric in front of it.
  c.setPosition(1);
  EXPECT_EQ(c.charFormat().fontPointSize(), 72);

  // Not full screen, and no lyric window: only the key changes.
  GlobalMethods::FullScreenLyrics = false;
  // A different text makes an unwanted reload visible: the display must go on showing "Hello".
  window->CurrentLyric = QStringLiteral("Other");
  page->LyricLargeFontSizeMenu->setCurrentIndex(0);
  EXPECT_EQ(Value("FullscreenLyricScale"), "0");
  EXPECT_EQ(window->LyricDisplay->toPlainText(), "Hello");
}

TEST_F(FontsColorsPageTest, TheRecolouringCheckBoxStoresEachClick) {
  OpenPage();
  // The box starts out checked, so the first click stores false and the second true. Each is in
  // the store at once, without StoreOnClose().
  page->CheckBox1->click();
  EXPECT_EQ(Value("ReColorPastedLyrics"), "false");
  page->CheckBox1->click();
  EXPECT_EQ(Value("ReColorPastedLyrics"), "true");
}

TEST_F(FontsColorsPageTest, NoTextIsCutOffAtItsDesignSize) {
  OpenPage();
  // Compares the text's width in the font in use with the label's fixed width, so a wider system
  // font is caught here as well.
  for (QLabel* label : page->findChildren<QLabel*>())
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
  // The size hint is used for check boxes because it also covers the box in front of the text.
  for (QCheckBox* box : page->findChildren<QCheckBox*>())
    EXPECT_LE(box->sizeHint().width(), box->width()) << box->text().toStdString();
  for (QComboBox* popup : page->findChildren<QComboBox*>()) {
    if (popup == page->FontPopUp) continue;  // font names: see the stand-in test
    // Every entry is measured, not just the selected one, since a user may pick the longest. The
    // 20 pixels are room the popup needs besides its text.
    for (int i = 0; i < popup->count(); ++i)
      EXPECT_LE(popup->fontMetrics().horizontalAdvance(popup->itemText(i)) + 20, popup->width())
          << popup->objectName().toStdString() << " " << popup->itemText(i).toStdString();
  }
  // Every control lies inside its group box, and every box on the page.
  for (QGroupBox* group : page->findChildren<QGroupBox*>()) {
    // rect() starts at (0, 0) and geometry() is given in the parent's coordinates, so the two
    // compare directly only between a widget and its direct children. That is why the inner loop
    // leaves out deeper descendants.
    EXPECT_TRUE(page->rect().contains(group->geometry())) << group->objectName().toStdString();
    for (QWidget* child : group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      EXPECT_TRUE(group->rect().contains(child->geometry())) << child->objectName().toStdString();
  }
}
