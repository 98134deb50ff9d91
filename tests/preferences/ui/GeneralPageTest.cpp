// The General page of the preferences against a main window: what each
// control shows of its stored key and stores when clicked, the opening that
// stores nothing, the column switches laying out the playlist, the scroll
// arrows, the validity and time-remaining boxes measuring the songs, and the
// title stripping and restoring with a real song library.
#include <gtest/gtest.h>

#include <vector>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QStyle>
#include <QtTest/qtestmouse.h>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "app/ShowSettings.h"
#include "app/util/MP3Info.h"
#include "app/util/MediaFacts.h"
#include "platform/FileReference.h"
#include "platform/widgets/ListBox.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "preferences/ui/GeneralPage.h"
#include "preferences/GeneralPrefsRules.h"
#include "tests/playlist/ui/SongLibraryFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/controls/AquaSwitch.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;
namespace db = DatabaseModule;
namespace col = PlaylistRow;

namespace {

// Each test runs against a real main window built by SetUp and a page that exists only once
// OpenPage has been called. The page finds the window through GlobalMethods, so results are read
// from three places: the page's controls, the preference store and the window's playlist.
class GeneralPageTest : public ::testing::Test {
 protected:
  // The preference file is opened before the window is built, and the window exists before its
  // address goes into PlayListEditor. That pointer does not own the window; the fixture's
  // unique_ptr does.
  void SetUp() override {
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    responder = testsupport::ScriptedResponder::Install();
    MP3Info::CreateGenreArray();
    window = std::make_unique<RunWindow>();
    window->PlayListTextSize = 12;
    GlobalMethods::PlayListEditor = window.get();
    // The tests choose which list is shown; choosing must not switch playlists.
    window->PlayListLibraryList->Change = nullptr;
    // The order matters, because tests pick a view by row number: row 3 is "Top 25 Most Played"
    // and row 4 is "Show", which stands for an ordinary playlist file.
    for (const char* name : {"All Songs in Library", "All Audio in Library", "All MIDI in Library",
                             "Top 25 Most Played", "Show"})
      window->PlayListLibraryList->AddRow(QString::fromLatin1(name));
    window->PlayListLibraryList->SetListIndex(4);
    // Clears the unsaved mark left by the setup, so that a later WindowNeedsSaving can only come
    // from what the test did.
    window->WindowSaved();
  }
  // The page goes first, because its handlers work on the window. It must also be gone before the
  // fixture's members are destroyed, since the page was given the address of `opened`, which is
  // declared after it.
  void TearDown() override {
    page.reset();
    window.reset();
  }

  // As the preferences window opens a page: the handlers that wait for the
  // opening see it unfinished while the stored values are given.
  void OpenPage() {
    // Reset on each call, because some tests open several pages in a row and each opening has to
    // start as unfinished.
    opened = false;
    page = std::make_unique<GeneralPage>();
    // The page gets the flag's address, so the assignment after Load reaches it without another
    // call. Setting the flag before Load would let the stored values pass for user changes.
    page->SetOpenedFlag(&opened);
    page->Load();
    opened = true;
    // A child of a hidden parent reports itself as invisible, so checks with isVisible mean
    // something only after the page is shown.
    page->show();
  }

  // The fallback text tells a key that was never stored from one stored as empty text.
  static QString Stored(const QString& key) { return PrefsStore::GetPrefString(key, QStringLiteral("<none>")); }
  // Near the left edge: a check box takes clicks on its box and caption only.
  static void Click(QWidget* control) {
    // The x position is 6 or, on a control narrower than 12, its middle. A column switch of 35 by
    // 19 is hit at (6, 9), and a control 8 wide at x 4, so the point stays inside narrow arrow
    // buttons too.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(std::min(6, control->width() / 2), control->height() / 2));
  }
  // One entry for each column, indexed by the PlaylistRow column numbers. A hidden column has the
  // text "0".
  QStringList Widths() const { return window->Playlist->ColumnWidths().split(QLatin1Char(',')); }

  // Songs of a fresh library, added to the playlist as the user adds them.
  void UseSongLibrary() {
    // Each folder is named after its own preference key and created on disk before it is stored.
    // The store is therefore no longer empty after this helper, so tests that use it compare
    // snapshots of the store instead of expecting no names.
    for (const char* key : {"LightShowFolder", "MIDISequencesFolder", "HotkeySequencesFolder", "LyricsFolder"}) {
      const FolderItem folder(QDir(testsupport::TestHome()).filePath(QLatin1String(key)));
      folder.CreateAsFolder();
      PrefsStore::SetPrefFolderItem(QLatin1String(key), folder);
    }
    songlibrary::Fresh();
    // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
    ASSERT_TRUE(db::SongDatabase());
  }
  // Writes a real sound file of length 2.0 and opens it through the window, which adds a row at
  // the end of the playlist. Measuring such a song later gives "2" in the length column. The
  // returned item lets a test look up the record or delete the file.
  FolderItem AddSong(const QString& relativePath) {
    const FolderItem song = songfiles::WriteSong(relativePath, 2.0);
    window->OpenSongToPlayList(song);
    return song;
  }
  QString Title(int row) const { return window->Playlist->Cell(row, col::Song); }
  // The title in the song's database record, or "<no record>".
  static QString RecordTitle(const FolderItem& song) {
    db::SongRecord record;
    const QString type = GlobalMethods::GetFileType(song);
    // The lookup needs both the song's key and its file type. Any result other than Found gives
    // the marker text, so a missing record cannot be mistaken for an empty title.
    if (db::FindSong(db::SongKeyOf(song), &type, &record) != db::Lookup::Found) return QStringLiteral("<no record>");
    return record.Value(db::ColSongName);
  }

  // Declared first, so it is constructed before the other members and destroyed after them.
  Main app;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
  std::unique_ptr<RunWindow> window;
  std::unique_ptr<GeneralPage> page;
  bool opened = false;
};

}  // namespace

// --- opening --------------------------------------------------------------------------

TEST_F(GeneralPageTest, WithNothingStoredThePageShowsTheDefaultsAndStoresNothing) {
  OpenPage();
  EXPECT_FALSE(page->SongStopBehavior1->isChecked());
  EXPECT_FALSE(page->StripLeadingNumbersCheckbox->isChecked());
  EXPECT_FALSE(page->FileValidityCheck->isChecked());
  EXPECT_TRUE(page->TimeRemaining->isChecked());
  // Checked but disabled: the box shows its own default of on, while the validity check it depends
  // on is off by default.
  EXPECT_FALSE(page->TimeRemaining->isEnabled());
  EXPECT_TRUE(page->AutoOpenSequences->isChecked());
  EXPECT_TRUE(page->CheckForUpdatesCheckbox->isChecked());
  EXPECT_EQ(page->StaticText66->text(), QStringLiteral("1.000"));
  EXPECT_EQ(page->StaticText69->text(), QStringLiteral("0.300"));
  EXPECT_EQ(page->StaticText72->text(), QStringLiteral("20"));
  EXPECT_EQ(page->StaticText64->text(), QStringLiteral("as song open automatically with song"));
  EXPECT_FALSE(page->StaticText64->isVisible());

  const char* labels[13] = {"Show Row Number", "Show Song Title", "Show FX",        "Show End",
                            "Show Volume",     "Show Tuning",     "Hide Length",    "Hide Type",
                            "Hide Play Count", "Hide Last Date",  "Hide Category",  "Hide Artist",
                            "Hide Rating"};
  // The first six switches start on and the rest off, while only the first two are locked. So
  // switch 1 is on and disabled, switch 2 is on and enabled, and switch 6 is off and enabled. The
  // label's first word has to agree with the switch.
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(page->ColumnText[i]->text(), QLatin1String(labels[i]));
    EXPECT_EQ(page->ColumnDisplalySwitch[i]->Value(), i < 6);
    EXPECT_EQ(page->ColumnDisplalySwitch[i]->isEnabled(), i >= 2);
  }
  // Showing a default must not write it: the store still has no names after a complete opening.
  EXPECT_TRUE(PrefsStore::Names().isEmpty());
}

// Four boxes get stored values that differ from their defaults, so Load really changes their state
// and their change handlers have a chance to run. The test then checks each place where such a
// handler would leave a trace: the store, the globals, the title, the length and the unsaved mark.
TEST_F(GeneralPageTest, StoredValuesGivenDuringTheOpeningAreNotTakenAsChanges) {
  UseSongLibrary();
  AddSong(QStringLiteral("Music/01 - Intro.wav"));
  // An empty length shows whether the songs were measured, because measuring this file would fill
  // in "2".
  window->Playlist->SetCell(0, col::SongLength, QString());
  window->WindowSaved();
  PrefsStore::SetPrefString(QStringLiteral("StripLeadingNumbers"), QStringLiteral("true"));
  PrefsStore::SetPrefString(QStringLiteral("FileValidityCheck"), QStringLiteral("true"));
  PrefsStore::SetPrefString(QStringLiteral("ShowTimeRemaining"), QStringLiteral("false"));
  PrefsStore::SetPrefString(QStringLiteral("CheckForUpdates"), QStringLiteral("false"));
  // Both globals are set to the opposite of the stored values. A handler that acted during the
  // opening would turn them round and be noticed.
  GlobalMethods::FileValidityCheck = false;
  GlobalMethods::ShowTimeRemaining = true;
  // Names and values are both kept, since UseSongLibrary has already stored the folder keys and a
  // changed value under an existing key would not show in the names.
  const QStringList names = PrefsStore::Names();
  const QStringList values = PrefsStore::Values();

  OpenPage();

  EXPECT_TRUE(page->StripLeadingNumbersCheckbox->isChecked());
  EXPECT_TRUE(page->FileValidityCheck->isChecked());
  EXPECT_FALSE(page->TimeRemaining->isChecked());
  EXPECT_TRUE(page->TimeRemaining->isEnabled());
  EXPECT_FALSE(page->CheckForUpdatesCheckbox->isChecked());
  EXPECT_EQ(PrefsStore::Names(), names);
  EXPECT_EQ(PrefsStore::Values(), values);
  EXPECT_FALSE(GlobalMethods::FileValidityCheck);
  EXPECT_TRUE(GlobalMethods::ShowTimeRemaining);
  // The song was added before stripping was stored as on, so its number is still there. The
  // opening shows the ticked box without stripping the rows already in the list.
  EXPECT_EQ(Title(0), QStringLiteral("01 - Intro"));
  EXPECT_EQ(window->Playlist->Cell(0, col::SongLength), QString());
  EXPECT_FALSE(window->WindowNeedsSaving);
}

// --- each control's key ---------------------------------------------------------------

TEST_F(GeneralPageTest, EachCheckBoxShowsItsStoredKeyAndStoresAClickAtOnce) {
  // The boxes are held as pointers to members because every case opens a new page; a plain
  // QCheckBox pointer would belong to a page already deleted.
  const struct {
    const char* key;
    QCheckBox* GeneralPage::*box;
    bool defaultValue;
  } cases[] = {
      {"StopBehavior1", &GeneralPage::SongStopBehavior1, false},
      {"StripLeadingNumbers", &GeneralPage::StripLeadingNumbersCheckbox, false},
      {"FileValidityCheck", &GeneralPage::FileValidityCheck, false},
      {"ShowTimeRemaining", &GeneralPage::TimeRemaining, true},
      {"AutoOpenSequences", &GeneralPage::AutoOpenSequences, true},
      {"CheckForUpdates", &GeneralPage::CheckForUpdatesCheckbox, true},
  };
  const auto text = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Starts each case from an empty store, so that a key written by the previous case cannot
    // influence this one.
    PrefsStore::Reset();
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    const QString key = QLatin1String(c.key);
    // Storing the opposite of the default proves that the box reads its key, since a box that
    // ignored the store would show the default.
    PrefsStore::SetPrefString(key, text(!c.defaultValue));
    // Time Remaining takes clicks only while the validity check is on.
    if (key == QLatin1String("ShowTimeRemaining"))
      PrefsStore::SetPrefString(QStringLiteral("FileValidityCheck"), QStringLiteral("true"));
    OpenPage();
    // The raw pointer is needed because unique_ptr has no ->* operator.
    QCheckBox* box = page.get()->*c.box;
    EXPECT_EQ(box->isChecked(), !c.defaultValue);
    // The first click returns the box to its default, and that value has to be written out as
    // text, not left out of the store. For StopBehavior1, "true" is stored first, the first click
    // stores "false" and the second "true" again.
    Click(box);
    EXPECT_EQ(box->isChecked(), c.defaultValue);
    EXPECT_EQ(Stored(key), text(c.defaultValue));
    Click(box);
    EXPECT_EQ(Stored(key), text(!c.defaultValue));
  }
}

TEST_F(GeneralPageTest, StopAndDisplaySwitchesReachTheRunningProgram) {
  // Without the validity check Time Remaining would be disabled and the click on it below would do
  // nothing.
  PrefsStore::SetPrefString(QStringLiteral("FileValidityCheck"), QStringLiteral("true"));
  OpenPage();
  Click(page->SongStopBehavior1);
  EXPECT_TRUE(GlobalMethods::StopButtonBehavior1);
  Click(page->TimeRemaining);
  EXPECT_FALSE(GlobalMethods::ShowTimeRemaining);
  Click(page->FileValidityCheck);
  EXPECT_FALSE(GlobalMethods::FileValidityCheck);
  Click(page->FileValidityCheck);
  EXPECT_TRUE(GlobalMethods::FileValidityCheck);
  // Time Remaining was switched off by itself above, yet it is on again here, because switching
  // the validity check on also switches Time Remaining on.
  EXPECT_TRUE(GlobalMethods::ShowTimeRemaining);
}

// Follows the link between the two boxes in both directions and uses placeholder lengths to see
// which clicks measure the songs. Lengths only change when a box is switched on, and only in rows
// whose file can still be read.
TEST_F(GeneralPageTest, ValidityCheckCarriesTimeRemainingAndMeasuresTheSongs) {
  UseSongLibrary();
  AddSong(QStringLiteral("Music/Opener.wav"));
  AddSong(QStringLiteral("Music/Closer.wav"));
  // The row stays in the playlist while its file is removed, which gives the measuring one song
  // that it cannot read.
  QFile::remove(QDir(testsupport::TestHome()).filePath(QStringLiteral("Music/Closer.wav")));
  // The real length is 2, so a "9" still in a cell means that the row was not measured.
  for (int row : {0, 1}) window->Playlist->SetCell(row, col::SongLength, QStringLiteral("9"));
  PrefsStore::SetPrefBoolean(QStringLiteral("FileValidityCheck"), true);
  OpenPage();
  ASSERT_TRUE(page->TimeRemaining->isChecked());

  // One click has to do four things: untick Time Remaining, disable it and store "false" under
  // both keys. The lengths stay as they are, since switching off measures nothing.
  Click(page->FileValidityCheck);  // off
  EXPECT_FALSE(page->TimeRemaining->isChecked());
  EXPECT_FALSE(page->TimeRemaining->isEnabled());
  EXPECT_EQ(Stored(QStringLiteral("FileValidityCheck")), QStringLiteral("false"));
  EXPECT_EQ(Stored(QStringLiteral("ShowTimeRemaining")), QStringLiteral("false"));
  EXPECT_EQ(window->Playlist->Cell(0, col::SongLength), QStringLiteral("9"));

  // The reverse click ticks and enables the dependent box, stores "true" twice and measures: row 0
  // goes from "9" to "2".
  Click(page->FileValidityCheck);  // on again
  EXPECT_TRUE(page->TimeRemaining->isChecked());
  EXPECT_TRUE(page->TimeRemaining->isEnabled());
  EXPECT_EQ(Stored(QStringLiteral("FileValidityCheck")), QStringLiteral("true"));
  EXPECT_EQ(Stored(QStringLiteral("ShowTimeRemaining")), QStringLiteral("true"));
  EXPECT_EQ(window->Playlist->Cell(0, col::SongLength), QStringLiteral("2"));
  // A song whose file is gone keeps its length.
  EXPECT_EQ(window->Playlist->Cell(1, col::SongLength), QStringLiteral("9"));

  // Time Remaining off changes no row; on measures them.
  window->Playlist->SetCell(0, col::SongLength, QStringLiteral("7"));
  // Here the validity check stays on, so the effect of Time Remaining can be seen alone. The
  // placeholder "7" survives switching it off and becomes "2" when it is switched on.
  Click(page->TimeRemaining);
  EXPECT_EQ(window->Playlist->Cell(0, col::SongLength), QStringLiteral("7"));
  Click(page->TimeRemaining);
  EXPECT_EQ(window->Playlist->Cell(0, col::SongLength), QStringLiteral("2"));
}

// --- column switches ------------------------------------------------------------------

TEST_F(GeneralPageTest, ColumnSwitchesShowTheirKeysAndLayThePlaylistOutAtOnce) {
  // Which key and column each switch governs is the rules' table (tested
  // there); here every switch that can be flipped is flipped on the page.
  struct Case {
    int index;
    const char* key;
    bool defaultValue;
    int column;
  };
  std::vector<Case> cases;
  // Switches 0 and 1 are left out because they are disabled and a click would not flip them.
  for (int index = 2; index <= 12; ++index) {
    const GeneralPrefsRules::ColumnSwitch& s = GeneralPrefsRules::ColumnSwitchAt(index);
    cases.push_back({index, s.key, s.defaultValue, s.playlistColumn});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    PrefsStore::Reset();
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    // The window lives through all cases and still has the column layout of the previous click.
    // With the store emptied, this call lays the playlist out by the defaults again.
    window->PlayListColumnSetup();
    ASSERT_EQ(Widths().at(c.column) != QLatin1String("0"), c.defaultValue);

    OpenPage();
    AquaSwitch* sw = page->ColumnDisplalySwitch[c.index];
    QLabel* label = page->ColumnText[c.index];
    // "Show" and "Hide" both have four letters, so dropping four leaves the column name with its
    // leading space. "Show FX" gives " FX", and putting "Hide" in front gives "Hide FX".
    const QString name = label->text().mid(4);
    EXPECT_EQ(sw->Value(), c.defaultValue);
    EXPECT_EQ(label->text().left(4), c.defaultValue ? QStringLiteral("Show") : QStringLiteral("Hide"));

    Click(sw);
    EXPECT_EQ(sw->Value(), !c.defaultValue);
    EXPECT_EQ(Stored(QLatin1String(c.key)), c.defaultValue ? QStringLiteral("false") : QStringLiteral("true"));
    EXPECT_EQ(label->text(), (c.defaultValue ? QStringLiteral("Hide") : QStringLiteral("Show")) + name);
    // The width is read from the live playlist right after the click, without closing the page, so
    // storing the key alone would not be enough.
    EXPECT_EQ(Widths().at(c.column) != QLatin1String("0"), !c.defaultValue);

    // A new page shows what was stored.
    OpenPage();
    // The switch is fetched afresh because sw and label belonged to the page that the second
    // OpenPage has just deleted.
    EXPECT_EQ(page->ColumnDisplalySwitch[c.index]->Value(), !c.defaultValue);
  }
}

TEST_F(GeneralPageTest, RowNumberAndTitleSwitchesCannotBeFlipped) {
  OpenPage();
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    // The switch is disabled, so the click must leave its value, its label and the store as they
    // were.
    Click(page->ColumnDisplalySwitch[index]);
    EXPECT_TRUE(page->ColumnDisplalySwitch[index]->Value());
    EXPECT_TRUE(page->ColumnText[index]->text().startsWith(QLatin1String("Show")));
  }
  EXPECT_TRUE(PrefsStore::Names().isEmpty());
}

// --- scroll speeds ----------------------------------------------------------------------

TEST_F(GeneralPageTest, ScrollArrowsStepTheirLabelAndStoreEachClick) {
  // Starts the second speed just under its upper limit, so that the first click reaches the limit
  // and the next one tests that it holds.
  PrefsStore::SetPrefString(QStringLiteral("PlayListScrollMaxSpeed"), QStringLiteral("4.950"));
  OpenPage();
  EXPECT_EQ(page->StaticText69->text(), QStringLiteral("4.950"));

  // Starting from the default 1.000, one click down gives .900 and two clicks up give 1.100, so a
  // click is worth 0.1. A result below one is written without a leading zero, on the label and in
  // the store alike.
  Click(page->UpDownArrows1->DownButton());
  EXPECT_EQ(page->StaticText66->text(), QStringLiteral(".900"));
  EXPECT_EQ(Stored(QStringLiteral("PlayListScrollSpeed")), QStringLiteral(".900"));
  Click(page->UpDownArrows1->UpButton());
  Click(page->UpDownArrows1->UpButton());
  EXPECT_EQ(page->StaticText66->text(), QStringLiteral("1.100"));
  EXPECT_EQ(Stored(QStringLiteral("PlayListScrollSpeed")), QStringLiteral("1.100"));

  Click(page->UpDownArrows2->UpButton());
  EXPECT_EQ(page->StaticText69->text(), QStringLiteral("5.000"));
  // The value is already 5.000 and has to stay there.
  Click(page->UpDownArrows2->UpButton());
  EXPECT_EQ(Stored(QStringLiteral("PlayListScrollMaxSpeed")), QStringLiteral("5.000"));

  Click(page->UpDownArrows3->UpButton());
  EXPECT_EQ(page->StaticText72->text(), QStringLiteral("25"));
  EXPECT_EQ(Stored(QStringLiteral("PlayListScrollAcceleration")), QStringLiteral("25"));
  // Each click takes off 5, so 25 reaches 0 after five clicks. The sixth would give -5 and is held
  // at 0.
  for (int i = 0; i < 6; ++i) Click(page->UpDownArrows3->DownButton());
  EXPECT_EQ(page->StaticText72->text(), QStringLiteral("0"));
  EXPECT_EQ(Stored(QStringLiteral("PlayListScrollAcceleration")), QStringLiteral("0"));
}

TEST_F(GeneralPageTest, WithADecimalCommaTheLabelShowsItAndTheStoreKeepsAPoint) {
  // A default-constructed QLocale is a copy of the current default, kept here so that it can be
  // put back.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  OpenPage();
  Click(page->UpDownArrows1->DownButton());
  const QString shown = page->StaticText66->text();
  // The second click has to start from ",900" and still arrive at ",800", so the decimal comma
  // must survive being read back as well as being shown.
  Click(page->UpDownArrows1->DownButton());
  const QString next = page->StaticText66->text();
  // The default locale applies to the whole process, so it is put back for the tests that run
  // later, before the results are compared.
  QLocale::setDefault(before);
  EXPECT_EQ(shown, QStringLiteral(",900"));
  EXPECT_EQ(next, QStringLiteral(",800"));
  EXPECT_EQ(Stored(QStringLiteral("PlayListScrollSpeed")), QStringLiteral(".800"));
}

// --- re-titling -------------------------------------------------------------------------

TEST_F(GeneralPageTest, StrippingAndRestoringTitlesKeepsTypedTitlesAndTheDatabaseInStep) {
  UseSongLibrary();
  // The same steps run under three selections in the list of playlists. The titles in the playlist
  // change in the same way each time; only whether the song database follows depends on the
  // selection, as toDatabase says.
  const struct {
    const char* what;
    int view;  // selected row of the list of playlists
    bool toDatabase;
  } cases[] = {
      {"Top 25 Most Played", 3, true},
      {"no list selected", -1, true},
      {"a playlist file", 4, false},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    window->Playlist->DeleteAllRows();
    window->PlayListLibraryList->SetListIndex(4);
    PrefsStore::SetPrefBoolean(QStringLiteral("StripLeadingNumbers"), false);
    // Every case writes its songs to a folder of its own, Run1 to Run3, so no case finds the files
    // or database records that an earlier one has changed.
    const QString folder = QStringLiteral("Music/Run%1/").arg(++run);
    // Each song covers one form of title: a number with a dash, a name made only of digits, a
    // number with a space and a four-letter extension, a name without a number, and a song whose
    // file is deleted later.
    const FolderItem intro = AddSong(folder + QStringLiteral("01 - Intro.wav"));
    const FolderItem year = AddSong(folder + QStringLiteral("1999.wav"));
    const FolderItem ballad = AddSong(folder + QStringLiteral("02 Ballad.aiff"));
    const FolderItem typed = AddSong(folder + QStringLiteral("Plain.wav"));
    const FolderItem gone = AddSong(folder + QStringLiteral("05 Gone.wav"));
    // The checks that follow address rows 0 to 4, so the case cannot go on with fewer.
    ASSERT_EQ(window->Playlist->RowCount(), 5);
    ASSERT_EQ(Title(2), QStringLiteral("02 Ballad"));
    window->Playlist->SetCell(3, col::Song, QStringLiteral("3 My Mix"));  // typed by the user
    // The view is chosen only after the songs were added under row 4, so the adding is the same in
    // every case and the view can only affect the clicks.
    window->PlayListLibraryList->SetListIndex(c.view);
    window->WindowSaved();
    OpenPage();

    // Stripping works on the titles shown in the rows, so the typed "3 My Mix" loses its number
    // like those that came from file names.
    Click(page->StripLeadingNumbersCheckbox);
    EXPECT_EQ(Title(0), QStringLiteral("Intro"));
    EXPECT_EQ(Title(1), QStringLiteral("1999"));  // never emptied
    EXPECT_EQ(Title(2), QStringLiteral("Ballad"));
    EXPECT_EQ(Title(3), QStringLiteral("My Mix"));
    EXPECT_EQ(Title(4), QStringLiteral("Gone"));
    EXPECT_EQ(Stored(QStringLiteral("StripLeadingNumbers")), QStringLiteral("true"));
    EXPECT_TRUE(window->WindowNeedsSaving);
    // Under "Show" the record keeps "01 - Intro" although the row already reads "Intro".
    EXPECT_EQ(RecordTitle(intro), c.toDatabase ? QStringLiteral("Intro") : QStringLiteral("01 - Intro"));
    EXPECT_EQ(RecordTitle(year), QStringLiteral("1999"));
    EXPECT_EQ(RecordTitle(ballad), c.toDatabase ? QStringLiteral("Ballad") : QStringLiteral("02 Ballad"));

    // The user retitles one song; another song's file goes away.
    window->Playlist->SetCell(2, col::Song, QStringLiteral("Ballad (Live)"));
    // With the file gone, the number of this title cannot be brought back, which is why row 4
    // still reads "Gone" after the next click.
    QFile::remove(gone.Path());
    window->WindowSaved();

    // Restoring brings back the file's name where the row still has the stripped form of it.
    // "Intro" becomes "01 - Intro", while "Ballad (Live)" and "My Mix" match no stripped file name
    // and stay. The "3" the user once typed is not recovered.
    Click(page->StripLeadingNumbersCheckbox);
    EXPECT_EQ(Title(0), QStringLiteral("01 - Intro"));
    EXPECT_EQ(Title(1), QStringLiteral("1999"));
    EXPECT_EQ(Title(2), QStringLiteral("Ballad (Live)"));
    EXPECT_EQ(Title(3), QStringLiteral("My Mix"));
    EXPECT_EQ(Title(4), QStringLiteral("Gone"));
    EXPECT_EQ(Stored(QStringLiteral("StripLeadingNumbers")), QStringLiteral("false"));
    EXPECT_TRUE(window->WindowNeedsSaving);
    EXPECT_EQ(RecordTitle(intro), QStringLiteral("01 - Intro"));
    // Stripping wrote "My Mix" to the record where the database follows, and restoring leaves it.
    // For a playlist file the record still has the title from when the song was added.
    EXPECT_EQ(RecordTitle(typed), c.toDatabase ? QStringLiteral("My Mix") : QStringLiteral("Plain"));
  }
}

TEST_F(GeneralPageTest, RestoredTitleOfAFourLetterExtensionIsTheOneAddingGives) {
  UseSongLibrary();
  // With stripping on before the song is added, the title arrives without its number, so the click
  // below has only the file name to restore it from.
  PrefsStore::SetPrefBoolean(QStringLiteral("StripLeadingNumbers"), true);
  AddSong(QStringLiteral("Music/07 Finale.aiff"));
  ASSERT_EQ(Title(0), QStringLiteral("Finale"));
  OpenPage();
  Click(page->StripLeadingNumbersCheckbox);
  // The extension has to be cut at its real length. Cutting four characters, as for ".wav", would
  // leave "07 Finale." with the point at the end.
  EXPECT_EQ(Title(0), QStringLiteral("07 Finale"));
}

// --- layout -----------------------------------------------------------------------------

TEST_F(GeneralPageTest, ControlsLieWhereTheLayoutPutsThemAndTheirTextsFit) {
  OpenPage();
  // mapTo gives the position inside the page, however deeply the control is nested in group boxes.
  // Adding the page's own offset turns it into the window coordinates in which the expected
  // rectangles are written.
  const auto windowRect = [&](QWidget* w) {
    return QRect(w->mapTo(page.get(), QPoint(0, 0)) + QPoint(PrefsPage::kLeft, PrefsPage::kTop), w->size());
  };
  EXPECT_EQ(windowRect(page->GroupBox17), QRect(53, 406, 370, 202));
  EXPECT_EQ(windowRect(page->GroupBox23), QRect(52, 619, 371, 54));
  EXPECT_EQ(windowRect(page->Separator1), QRect(234, 434, 4, 163));
  EXPECT_EQ(windowRect(page->ColumnDisplalySwitch[6]), QRect(72, 582, 35, 19));
  EXPECT_EQ(windowRect(page->ColumnDisplalySwitch[12]), QRect(255, 557, 35, 19));
  EXPECT_EQ(windowRect(page->ColumnText[7]), QRect(298, 432, 115, 20));
  EXPECT_EQ(windowRect(page->UpDownArrows1), QRect(388, 317, 13, 23));
  EXPECT_EQ(windowRect(page->AutoOpenSequences).height(), 35);
  EXPECT_EQ(windowRect(page->TimeRemaining).left(), 89);
  // The parent decides what a control moves, hides and is disabled with, so the nesting is checked
  // apart from the positions.
  EXPECT_EQ(page->StripLeadingNumbersCheckbox->parentWidget(), page->GroupBox15);
  EXPECT_EQ(page->FileValidityCheck->parentWidget(), page.get());
  EXPECT_EQ(page->StaticText66->parentWidget(), page->GroupBox20);
  EXPECT_EQ(page->StaticText72->parentWidget(), page.get());
  // Clicking an arrow must not take the keyboard focus from another control.
  EXPECT_EQ(page->UpDownArrows1->UpButton()->focusPolicy(), Qt::NoFocus);

  // findChildren searches through all levels, so labels inside group boxes are measured too,
  // including those without a check of their own here.
  for (QLabel* label : page->findChildren<QLabel*>()) {
    SCOPED_TRACE(label->text().toStdString());
    if (label == page->StaticText64) continue;  // never shown
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
  }
  for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
    SCOPED_TRACE(box->text().toStdString());
    // The caption gets what is left of the box's width after the check mark and the gap, both
    // taken from the current style.
    const int room = box->width() - box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) -
                     box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
    // The height of 1000 leaves the wrapping room to grow, so the needed height depends only on
    // the width available.
    const QRect needed = box->fontMetrics().boundingRect(QRect(0, 0, room, 1000), Qt::TextWordWrap, box->text());
    EXPECT_LE(needed.height(), box->height());
    // AutoOpenSequences is 35 high and may wrap its caption; the other boxes have to fit theirs on
    // one line.
    if (box != page->AutoOpenSequences) {
      EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), room);
    }
  }
  for (QGroupBox* group : page->findChildren<QGroupBox*>()) {
    SCOPED_TRACE(group->title().toStdString());
    EXPECT_LE(group->fontMetrics().horizontalAdvance(group->title()), group->width() - 16);
    EXPECT_TRUE(group->font().bold());
  }
  // Child widgets inherit their parent's font in Qt, so the bold group titles could spread to the
  // labels; this one has to stay plain.
  EXPECT_FALSE(page->ColumnText[0]->font().bold());
}
