// The Files & Folders page: its rows where the layout puts them, the boxes
// filled on opening, the choices held until the closing writes them, and the
// audio folder applied at once to a real song database.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "platform/FileReference.h"
#include "platform/PictureRegistry.h"
#include "playlist/DatabaseModule.h"
#include "playlist/SongDatabase.h"
#include "preferences/ui/FoldersPage.h"
#include "tests/support/SongRecordWrites.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"

namespace {

namespace db = DatabaseModule;
using platform::FolderItem;
using platform::Dialogs::FileRequest;

// Builds the page in a bare parent window, with scripted answers in place of file dialogs. The
// page is constructed with the fixture, before SetUp opens the preferences file, so a test that
// needs stored values must write them and then call Load() itself.
class FoldersPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  }

  // Creates the folder under the test's home directory, parents included, so that the returned
  // item names something that exists on disk. Calling it again for the same path does no harm.
  static FolderItem Folder(const QString& relative) {
    const QString path = QDir(testsupport::TestHome()).filePath(relative);
    QDir().mkpath(path);
    return FolderItem(path);
  }

  // A control's rectangle in the window's coordinates.
  QRect InWindow(const QWidget* control) const {
    // Controls sit at different depths, some in a group box and some directly on the page. mapTo()
    // brings both to page coordinates, and the page's own offset then turns these into the window
    // coordinates the layout tables use.
    const QPoint topLeft = control->mapTo(&page, QPoint(0, 0)) + QPoint(PrefsPage::kLeft, PrefsPage::kTop);
    return QRect(topLeft, control->size());
  }

  template <class T>
  T* Find(const char* name) const {
    // Searches the whole tree below the page by object name. A wrong name or a wrong type gives
    // null, so callers assert the result before using it.
    return page.findChild<T*>(QString::fromLatin1(name));
  }

  // Members are destroyed in reverse order, so the page goes before the window that is its parent.
  // It then takes itself out of the window's children; the other way round, the window would
  // delete a page that is not on the heap.
  Main app;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
  QWidget window;
  FoldersPage page{&window};
};

// --- layout ------------------------------------------------------------------------------

TEST_F(FoldersPageTest, EveryRowStandsInItsGroupAtTheLayoutsPlace) {
  // One entry for each row, with top in window coordinates. The controls of a row share fixed
  // columns and differ slightly in height: for top 90 the label is at (64, 90), the box at (214,
  // 91), one pixel lower, and the button at (323, 90).
  const struct {
    const char* group;  // "" for the page itself
    const char* label;
    const char* caption;
    const char* box;
    const char* button;
    int top;
  } rows[] = {
      {"GroupBox2", "StaticText23", "Audio File Folder", "AudioFileBox", "AudioFileButton", 90},
      {"GroupBox1", "StaticText24", "Playlist Folder", "PlaylistBox", "PlaylistButton", 144},
      {"GroupBox4", "StaticText26", "Lyrics Folder", "LyricsBox", "LyricsButton", 200},
      {"GroupBox10", "StaticText13", "MIDI Events Folder", "MIDIEventsBox", "MIDIEventsButton", 256},
      {"GroupBox10", "StaticText22", "Sequences Folder", "MIDISequencesBox", "MIDISequencesButton", 283},
      {"GroupBox3", "StaticText25", "Configuration File", "ConfigFileBox", "ConfigFileButton", 338},
      {"GroupBox3", "StaticText27", "Configuration Folder", "ConfigFolderBox", "ConfigFolderButton", 365},
      {"GroupBox3", "StaticText28", "Device Folder", "DeviceBox", "DeviceButton", 392},
      {"GroupBox3", "StaticText29", "Light Show Folder", "LightShowBox", "LightShowButton", 419},
      {"GroupBox3", "StaticText30", "Light Scene Folder", "LightSceneBox", "LightSceneButton", 446},
      {"", "StaticText36", "Light Chase Folder", "LightChaseBox", "LightChaseButton", 474},
      {"GroupBox11", "StaticText31", "Hotkey Folder", "HotkeyBox", "HotkeyButton", 528},
      {"GroupBox11", "StaticText32", "Sequences Folder", "HotkeySequencesBox", "HotkeySequencesButton", 555},
  };
  for (const auto& r : rows) {
    // Failures inside the loop carry the box's name, since the line number alone would not tell
    // which row failed.
    SCOPED_TRACE(r.box);
    auto* label = Find<QLabel>(r.label);
    auto* box = Find<QLineEdit>(r.box);
    auto* button = Find<QPushButton>(r.button);
    // A fatal check, because the pointers are dereferenced from here on.
    ASSERT_TRUE(label && box && button);
    // A row without a group name must be a direct child of the page. The cast gives both branches
    // a common pointer type.
    QWidget* holder = *r.group ? static_cast<QWidget*>(Find<QGroupBox>(r.group)) : &page;
    ASSERT_TRUE(holder);
    for (QWidget* control : {static_cast<QWidget*>(label), static_cast<QWidget*>(box), static_cast<QWidget*>(button)})
      EXPECT_EQ(control->parentWidget(), holder);

    EXPECT_EQ(label->text(), QString::fromUtf8(r.caption));
    EXPECT_EQ(InWindow(label), QRect(64, r.top, 140, 20));
    // Measured with the font in use, so a caption that outgrows its label on this system fails
    // here.
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());

    // Load() has not run, so the box still shows the text it was built with.
    EXPECT_EQ(box->text(), QStringLiteral("None Set"));
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(InWindow(box), QRect(214, r.top + 1, 90, 18));

    EXPECT_EQ(button->text(), QStringLiteral("Choose..."));
    EXPECT_EQ(InWindow(button), QRect(323, r.top, 90, 22));
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    // Only the configuration file's button picks a file; the others pick folders and carry the
    // folder picture.
    const QString picture = QString::fromLatin1(r.button) == QLatin1String("ConfigFileButton")
                                ? QStringLiteral("DocumentIconSmall")
                                : QStringLiteral("Folder");
    // Holds in both directions: a button has an icon exactly when the registry has its picture. A
    // missing picture would therefore pass here, which is why the list of missing names is checked
    // after the loop.
    EXPECT_EQ(button->icon().isNull(), !Pictures::Has(picture));
  }
  EXPECT_TRUE(Pictures::MissingNames().isEmpty()) << Pictures::MissingNames().join(", ").toStdString();
}

TEST_F(FoldersPageTest, GroupFramesAndCaptions) {
  const struct {
    const char* name;
    const char* caption;
    QRect frame;
  } groups[] = {
      {"GroupBox2", "Audio Files", {55, 68, 370, 49}}, {"GroupBox1", "Playlists", {55, 122, 370, 49}},
      {"GroupBox4", "Lyrics", {55, 178, 370, 49}},     {"GroupBox10", "MIDI", {56, 234, 370, 75}},
      {"GroupBox3", "Lights", {55, 316, 370, 184}},    {"GroupBox11", "Hotkeys", {56, 506, 370, 75}},
  };
  for (const auto& g : groups) {
    SCOPED_TRACE(g.name);
    auto* group = Find<QGroupBox>(g.name);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->title(), QString::fromUtf8(g.caption));
    EXPECT_TRUE(group->font().bold());
    EXPECT_EQ(InWindow(group), g.frame);
  }
  // The Light Chase row lies above the Lights frame it stands in.
  EXPECT_EQ(page.childAt(page.LightChaseBox->geometry().center()), page.LightChaseBox);
}

// --- opening ---------------------------------------------------------------------------------

TEST_F(FoldersPageTest, OpeningReadsEveryPropertyAndShowsTheStoredNames) {
  const FolderItem playlists = Folder(QStringLiteral("Docs/Playlists"));
  const FolderItem config = FolderItem(testsupport::WriteFile(QStringLiteral("Docs/Club.cfg"), "x"));
  PrefsStore::SetPrefFolderItem(QStringLiteral("PlaylistFolder"), playlists);
  PrefsStore::SetPrefFolderItem(QStringLiteral("ConfigFile"), config);
  // The audio folder's box is filled from this global, while the other rows are filled from the
  // preferences store.
  GlobalMethods::TheAudioFolder = Folder(QStringLiteral("Music For The Saturday Night Show"));
  // Raised by hand so that Load() has to clear them. A flag left over from an earlier visit would
  // make the next closing write a folder that nobody chose.
  page.PlaylistFolderChanged = page.HotkeySequencesFolderChanged = true;

  page.Load();

  EXPECT_EQ(page.PlaylistFolder, playlists);
  EXPECT_EQ(page.ConfigFile, config);
  EXPECT_EQ(page.LyricsFolder, FolderItem::DefaultFolder());  // never stored
  EXPECT_FALSE(page.PlaylistFolderChanged || page.HotkeySequencesFolderChanged);
  EXPECT_EQ(page.PlaylistBox->text(), QStringLiteral("Playlists"));
  EXPECT_EQ(page.ConfigFileBox->text(), QStringLiteral("Club.cfg"));
  EXPECT_EQ(page.AudioFileBox->text(), QStringLiteral("Music For The Saturday Night Show"));
  EXPECT_EQ(page.AudioFileBox->cursorPosition(), 0);  // the narrow box shows the name's beginning
  // Never stored either, so the box shows the default folder's name, unlike the "None Set" it had
  // before loading.
  EXPECT_EQ(page.LightChaseBox->text(), FolderItem::DefaultFolder().Name());
}

// --- choosing a document folder -----------------------------------------------------------

TEST_F(FoldersPageTest, AChosenFolderIsHeldUntilTheClosingWritesOnlyThatKey) {
  const FolderItem stored = Folder(QStringLiteral("Old Playlists"));
  PrefsStore::SetPrefFolderItem(QStringLiteral("PlaylistFolder"), stored);
  // Kept to show later that the closing overwrote one key and added none.
  const QStringList namesBefore = PrefsStore::Names();
  page.Load();

  const FolderItem a = Folder(QStringLiteral("Set A"));
  // The answer must be queued before the click, as the click runs the handler, and with it the
  // dialog, before it returns.
  responder->files.push_back(a.Path());
  page.PlaylistButton->click();
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].kind, FileRequest::SelectFolder);
  // The dialog opens at the folder in the store, not at the home directory or the audio folder.
  EXPECT_EQ(responder->fileRequests[0].startFolder, stored.Path());
  EXPECT_EQ(page.PlaylistBox->text(), QStringLiteral("Set A"));
  EXPECT_EQ(page.PlaylistFolder, a);
  EXPECT_TRUE(page.PlaylistFolderChanged);
  // Nothing reaches the store before the closing.
  EXPECT_EQ(PrefsStore::GetPrefString(QStringLiteral("PlaylistFolder"), {}), platform::ColonPath(stored));

  // Again: the dialog starts in the stored folder; cancelling keeps A.
  responder->files.push_back(std::nullopt);
  page.PlaylistButton->click();
  ASSERT_EQ(responder->fileRequests.size(), 2u);
  // The choice of Set A has not reached the store yet, so the second dialog starts at Old
  // Playlists again.
  EXPECT_EQ(responder->fileRequests[1].startFolder, stored.Path());
  EXPECT_EQ(page.PlaylistBox->text(), QStringLiteral("Set A"));
  EXPECT_EQ(page.PlaylistFolder, a);
  EXPECT_TRUE(page.PlaylistFolderChanged);
  // Each row has its own flag, and choosing a playlist folder leaves the others down.
  EXPECT_FALSE(page.AudioFileFolderChanged || page.LyricsFolderChanged);

  page.StorePendingFolders();
  // The same names in the same order: rows without a pending choice are not written, not even with
  // their defaults.
  EXPECT_EQ(PrefsStore::Names(), namesBefore);
  EXPECT_EQ(PrefsStore::GetPrefString(QStringLiteral("PlaylistFolder"), {}), platform::ColonPath(a));
}

TEST_F(FoldersPageTest, TheConfigurationFileIsChosenAmongConfigurationFilesOfTheStoredFolder) {
  const FolderItem configs = Folder(QStringLiteral("Configs"));
  // The file dialog takes its start folder from this key, so it is stored before loading.
  PrefsStore::SetPrefFolderItem(QStringLiteral("ConfigFolder"), configs);
  page.Load();
  // With no file stored the box is blank; folder rows show the default folder's name in that case.
  EXPECT_EQ(page.ConfigFileBox->text(), QString());

  const FolderItem file(testsupport::WriteFile(QStringLiteral("Configs/Big Room.cfg"), "x"));
  responder->files.push_back(file.Path());
  page.ConfigFileButton->click();
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  // This button asks for a file to open, limited by a filter, where the playlist button asks for a
  // folder.
  EXPECT_EQ(responder->fileRequests[0].kind, FileRequest::Open);
  EXPECT_EQ(responder->fileRequests[0].filter, QStringLiteral("ConfigurationFile"));
  EXPECT_EQ(responder->fileRequests[0].startFolder, configs.Path());
  EXPECT_EQ(page.ConfigFileBox->text(), QStringLiteral("Big Room.cfg"));
  EXPECT_TRUE(page.ConfigFileChanged);
  // Picking a file from the configuration folder does not count as choosing that folder.
  EXPECT_FALSE(page.ConfigFolderChanged);
}

// --- choosing the audio folder ----------------------------------------------------------------

TEST_F(FoldersPageTest, TheAudioFolderIsAppliedAtOnceToTheSongDatabase) {
  const FolderItem music = Folder(QStringLiteral("Vol/Music"));
  // The apostrophe in the name is deliberate: it has to survive the rewriting of the stored path
  // through SQL.
  const FolderItem song(testsupport::WriteFile(QStringLiteral("Vol/Music/Songs/It's.mp3"), "x"));
  // Set before the database is created and the row is written, so that the song starts out under
  // the audio folder in use.
  GlobalMethods::TheAudioFolder = music;
  db::CreateNewDatabase();
  db::OpenDatabase();
  ASSERT_TRUE(db::SongDatabase());
  // A row needs one text for every column; only the song's file reference and its type matter
  // here, and the rest stay blank.
  QStringList row(db::kPlaylistColumnCount, QString());
  row[6] = platform::MakePersistentReference(song);
  row[31] = QStringLiteral("MP3");
  ASSERT_TRUE(testsupport::WriteSongRow(row));
  page.Load();
  EXPECT_EQ(page.AudioFileBox->text(), QStringLiteral("Music"));

  // Cancel first: nothing changes.
  responder->files.push_back(std::nullopt);
  page.AudioFileButton->click();
  EXPECT_FALSE(page.AudioFileFolderChanged);
  EXPECT_EQ(GlobalMethods::TheAudioFolder, music);

  const FolderItem live = Folder(QStringLiteral("Vol/Live"));
  responder->files.push_back(live.Path());
  page.AudioFileButton->click();
  ASSERT_EQ(responder->fileRequests.size(), 2u);
  // This row's dialog starts at the folder in use, not at one read from the store.
  EXPECT_EQ(responder->fileRequests[1].startFolder, music.Path());
  EXPECT_EQ(page.AudioFileBox->text(), QStringLiteral("Live"));
  EXPECT_TRUE(page.AudioFileFolderChanged);
  EXPECT_EQ(page.AudioFileFolder, live);
  EXPECT_EQ(GlobalMethods::TheAudioFolder, live);
  // Already stored, without any closing; the document folders wait for StorePendingFolders().
  EXPECT_EQ(PrefsStore::GetPrefString(QStringLiteral("AudioFileFolder"), {}), platform::ColonPath(live));
  {
    const QString name = QStringLiteral("folders-page-raw");
    {
      // A connection of its own reads the file behind the module's back, so the check sees the
      // stored text and not what the module makes of it. The inner block matters: the query and
      // the database handle must be gone before removeDatabase(), or Qt warns that the connection
      // is still in use.
      QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      raw.setDatabaseName(db::SongDatabaseFile().Path());
      ASSERT_TRUE(raw.open());
      QSqlQuery q(raw);
      ASSERT_TRUE(q.exec(QStringLiteral("select SongFileName from songinfo")) && q.next());
      // The path is now relative to Vol/Live: one level up to Vol, then down through Music and
      // Songs, with colons between the parts. The apostrophe is stored doubled.
      EXPECT_EQ(q.value(0).toString(), QStringLiteral("..:Music:Songs:It''s.mp3"));
    }
    QSqlDatabase::removeDatabase(name);
  }
  // Looking the song up by its file still finds it, although the stored path was rewritten.
  EXPECT_TRUE(db::IsSongInDatabase(song));

  // The next choice starts in the folder now in use.
  responder->files.push_back(std::nullopt);
  page.AudioFileButton->click();
  EXPECT_EQ(responder->fileRequests.back().startFolder, live.Path());

  GlobalMethods::TheAudioFolder = music;  // as if something else had moved it meanwhile
  // The closing applies the page's held choice once more, so Vol/Live replaces the Vol/Music that
  // was put into the global in between.
  page.StorePendingFolders();
  EXPECT_EQ(GlobalMethods::TheAudioFolder, live);
}

}  // namespace
