// The folder preferences of the Files & Folders page: what the boxes show,
// where the dialogs start, the audio folder change with its re-basing of a
// real song database, and the writing of the pending choices.
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "platform/FileReference.h"
#include "platform/FolderItem.h"
#include "playlist/DatabaseModule.h"
#include "playlist/SongDatabase.h"
#include "playlist/SongWrites.h"
#include "preferences/FolderPrefsRules.h"
#include "tests/support/LockingProgram.h"
#include "tests/support/SongRecordWrites.h"
#include "tests/support/TestSupport.h"

namespace {

namespace db = DatabaseModule;
namespace rules = FolderPrefsRules;
using platform::FolderItem;
using Row = rules::Row;

// The song database file read directly, beside the program's connection.
class RawFile {
 public:
  explicit RawFile(const QString& path) {
    static int serial = 0;
    name_ = QStringLiteral("folders-raw-%1").arg(++serial);
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    d.setDatabaseName(path);
    d.open();
  }
  ~RawFile() {
    { QSqlDatabase::database(name_, false).close(); }
    QSqlDatabase::removeDatabase(name_);
  }
  bool Exec(const QString& statement) {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    return q.exec(statement);
  }
  QStringList Keys() {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    q.exec(QStringLiteral("select SongFileName from songinfo order by rowid"));
    QStringList keys;
    while (q.next()) keys.append(q.value(0).toString());
    return keys;
  }

 private:
  QString name_;
};

class FolderPrefs : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  }

  static FolderItem Folder(const QString& relative) {
    const QString path = QDir(testsupport::TestHome()).filePath(relative);
    QDir().mkpath(path);
    return FolderItem(path);
  }
  static FolderItem File(const QString& relative) { return FolderItem(testsupport::WriteFile(relative, "x")); }

  // A song database with the songs, keyed relative to `audio`.
  static void DatabaseWith(const FolderItem& audio, const QList<FolderItem>& songs) {
    GlobalMethods::TheAudioFolder = audio;
    db::CreateNewDatabase();
    db::OpenDatabase();
    ASSERT_TRUE(db::SongDatabase());
    for (const FolderItem& song : songs) {
      QStringList row(db::kPlaylistColumnCount, QString());
      row[2] = song.NameWithoutExtension();
      row[6] = platform::MakePersistentReference(song);
      row[31] = QStringLiteral("MP3");
      ASSERT_TRUE(testsupport::WriteSongRow(row)) << song.Path().toStdString();
    }
  }

  Main app;
};

// --- what the boxes show -----------------------------------------------------------

TEST_F(FolderPrefs, AFirstStartShowsTheDocumentFoldersAndNoConfigurationFile) {
  app.PrefFolderSetup();
  const struct {
    Row row;
    const char* shown;
  } cases[] = {
      {Row::PlaylistFolder, "Playlists"},
      {Row::LyricsFolder, "Lyric Files"},
      {Row::MIDIEventsFolder, "MIDI Events"},
      {Row::MIDISequencesFolder, "MIDI Sequences"},
      {Row::ConfigFolder, "Configuration Files"},
      {Row::DeviceFolder, "Device Library"},
      {Row::LightShowFolder, "Lightshows"},
      {Row::LightSceneFolder, "Scene Library"},
      {Row::LightChaseFolder, "Light Chases"},
      {Row::HotkeyEventsFolder, "Hotkey Events"},
      {Row::HotkeySequencesFolder, "Hotkey Sequences"},
      {Row::ConfigFile, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(rules::OpeningBoxText(c.row), QString::fromUtf8(c.shown)) << c.shown;
}

TEST_F(FolderPrefs, StaleOrMissingKeysShowTheDefaultFolderAndTheAudioRowShowsTheFolderInUse) {
  const QString defaultName = rules::DisplayName(FolderItem::DefaultFolder());
  ASSERT_FALSE(defaultName.isEmpty());

  // A deleted folder reads as the default folder item; its text stays stored.
  const FolderItem gone = Folder(QStringLiteral("Gone"));
  PrefsStore::SetPrefFolderItem(QStringLiteral("DeviceFolder"), gone);
  QDir(gone.Path()).removeRecursively();
  EXPECT_EQ(rules::OpeningBoxText(Row::DeviceFolder), defaultName);
  EXPECT_EQ(PrefsStore::GetPrefString(QStringLiteral("DeviceFolder"), {}), platform::ColonPath(gone));
  EXPECT_EQ(rules::OpeningBoxText(Row::HotkeySequencesFolder), defaultName);  // never stored

  // The configuration file: its name while it exists, nothing once it is gone.
  const FolderItem config = File(QStringLiteral("Stage/Club.cfg"));
  PrefsStore::SetPrefFolderItem(QStringLiteral("ConfigFile"), config);
  EXPECT_EQ(rules::OpeningBoxText(Row::ConfigFile), QStringLiteral("Club.cfg"));
  config.Delete();
  EXPECT_EQ(rules::OpeningBoxText(Row::ConfigFile), QString());

  // The audio row follows the folder in use, not its stored key.
  PrefsStore::SetPrefFolderItem(QStringLiteral("AudioFileFolder"), Folder(QStringLiteral("Stored Audio")));
  EXPECT_EQ(rules::OpeningBoxText(Row::AudioFileFolder), defaultName);
  GlobalMethods::TheAudioFolder = Folder(QStringLiteral("Songs In Use"));
  EXPECT_EQ(rules::OpeningBoxText(Row::AudioFileFolder), QStringLiteral("Songs In Use"));
}

// --- where the dialogs start -----------------------------------------------------------

TEST_F(FolderPrefs, DialogsStartInTheStoredFolderOfTheirKey) {
  const FolderItem configs = Folder(QStringLiteral("Configs"));
  const FolderItem lyrics = Folder(QStringLiteral("Words"));
  PrefsStore::SetPrefFolderItem(QStringLiteral("ConfigFolder"), configs);
  PrefsStore::SetPrefFolderItem(QStringLiteral("LyricsFolder"), lyrics);
  GlobalMethods::TheAudioFolder = Folder(QStringLiteral("Music"));

  EXPECT_EQ(rules::DialogStartFolder(Row::LyricsFolder), lyrics.Path());
  // The configuration file is chosen among the stored configuration folder's files.
  EXPECT_EQ(rules::DialogStartFolder(Row::ConfigFile), configs.Path());
  EXPECT_EQ(rules::DialogFilter(Row::ConfigFile), QStringLiteral("ConfigurationFile"));
  EXPECT_EQ(rules::DialogFilter(Row::ConfigFolder), QString());
  EXPECT_EQ(rules::DialogStartFolder(Row::AudioFileFolder), GlobalMethods::TheAudioFolder.Path());
  EXPECT_EQ(rules::DialogStartFolder(Row::PlaylistFolder), FolderItem::DefaultFolder().Path());
}

// --- the audio folder change ---------------------------------------------------------------

// Every stored path keeps naming its file, in the stored form (quotes
// doubled), for a new folder beside, below and above the old one.
TEST_F(FolderPrefs, ChangingTheAudioFolderReBasesEverySongOfARealDatabase) {
  const FolderItem music = Folder(QStringLiteral("Vol/Music"));
  const QList<FolderItem> songs = {File(QStringLiteral("Vol/Music/Songs/a.mp3")),
                                   File(QStringLiteral("Vol/Music/It's.mp3")), File(QStringLiteral("Vol/Other/b.mp3"))};
  DatabaseWith(music, songs);
  RawFile raw(db::SongDatabaseFile().Path());
  ASSERT_EQ(raw.Keys(), (QStringList{"Songs:a.mp3", "It''s.mp3", "..:Other:b.mp3"}));

  const struct {
    const char* folder;
    QStringList keys;
  } steps[] = {
      {"Vol/New", {"..:Music:Songs:a.mp3", "..:Music:It''s.mp3", "..:Other:b.mp3"}},
      {"Vol/Music/Songs", {"a.mp3", "..:It''s.mp3", "..:..:Other:b.mp3"}},
      // Names with the colon path's own characters stay one field each.
      {"Vol/Live: 100%", {"..:Music:Songs:a.mp3", "..:Music:It''s.mp3", "..:Other:b.mp3"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.folder);
    const FolderItem chosen = Folder(QString::fromUtf8(step.folder));
    ASSERT_TRUE(rules::ApplyAudioFolder(chosen));
    EXPECT_EQ(raw.Keys(), step.keys);
    EXPECT_EQ(GlobalMethods::TheAudioFolder, chosen);
    EXPECT_EQ(PrefsStore::GetPrefFolderItem(QStringLiteral("AudioFileFolder"), {}), chosen);
    // The lookups, keyed relative to the new folder, find the same records.
    for (const FolderItem& song : songs) EXPECT_TRUE(db::IsSongInDatabase(song)) << song.Path().toStdString();
  }
}

TEST_F(FolderPrefs, ChoosingTheSameAudioFolderLeavesEveryStoredPathAsItWas) {
  const FolderItem music = Folder(QStringLiteral("Music"));
  DatabaseWith(music, {});
  RawFile raw(db::SongDatabaseFile().Path());
  // A key in a form the re-basing would write differently.
  ASSERT_TRUE(raw.Exec(QStringLiteral("insert into songinfo (SongName, SongFileName) values ('x', 'Set 2/Song.mp3')")));
  ASSERT_TRUE(rules::ApplyAudioFolder(FolderItem(music.Path())));
  EXPECT_EQ(raw.Keys(), QStringList{QStringLiteral("Set 2/Song.mp3")});
}

TEST_F(FolderPrefs, WithoutAnOpenDatabaseTheFolderStillChanges) {
  GlobalMethods::TheAudioFolder = Folder(QStringLiteral("Music"));
  const FolderItem chosen = Folder(QStringLiteral("Live"));
  ASSERT_FALSE(db::SongDatabase());
  EXPECT_TRUE(rules::ApplyAudioFolder(chosen));
  EXPECT_EQ(GlobalMethods::TheAudioFolder, chosen);
  EXPECT_EQ(PrefsStore::GetPrefString(QStringLiteral("AudioFileFolder"), {}), platform::ColonPath(chosen));
}

// Another program holding the song database (a backup) when the folder is
// chosen: the folder and the preference change at once, and the records'
// names follow once it lets go, found by the lookups keyed from the new one.
TEST_F(FolderPrefs, AFolderChosenWhileAnotherProgramHoldsTheDatabaseChangesAndTheRecordsFollow) {
  const FolderItem music = Folder(QStringLiteral("Music"));
  const FolderItem song = File(QStringLiteral("Music/a.mp3"));
  DatabaseWith(music, {song});
  const FolderItem live = Folder(QStringLiteral("Live"));
  {
    testsupport::LockingProgram other(db::SongDatabaseFile().Path());
    ASSERT_TRUE(other.Locked()) << "python3 with its sqlite3 module is needed";
    EXPECT_TRUE(rules::ApplyAudioFolder(live));
    EXPECT_EQ(GlobalMethods::TheAudioFolder, live);
    EXPECT_EQ(PrefsStore::GetPrefFolderItem(QStringLiteral("AudioFileFolder"), {}), live);
  }
  ASSERT_TRUE(db::FlushSongWrites());
  RawFile raw(db::SongDatabaseFile().Path());
  EXPECT_EQ(raw.Keys(), QStringList{QStringLiteral("..:Music:a.mp3")});
  EXPECT_TRUE(db::IsSongInDatabase(song));
}

// A database that refuses the rewrite keeps its records on the old folder,
// so the old folder must stay the one they are keyed from.
TEST_F(FolderPrefs, ADatabaseThatRefusesTheRewriteKeepsTheOldAudioFolder) {
  const FolderItem music = Folder(QStringLiteral("Music"));
  DatabaseWith(music, {File(QStringLiteral("Music/a.mp3"))});
  RawFile raw(db::SongDatabaseFile().Path());
  ASSERT_TRUE(raw.Exec(
      QStringLiteral("create trigger refuse before update on songinfo begin select raise(abort, 'refused'); end")));
  EXPECT_FALSE(rules::ApplyAudioFolder(Folder(QStringLiteral("Live"))));
  EXPECT_EQ(raw.Keys(), QStringList{QStringLiteral("a.mp3")});
  EXPECT_EQ(GlobalMethods::TheAudioFolder, music);
  EXPECT_EQ(PrefsStore::GetPrefString(QStringLiteral("AudioFileFolder"), QStringLiteral("<none>")),
            QStringLiteral("<none>"));
}

// --- the closing's folder step -----------------------------------------------------------

TEST_F(FolderPrefs, OnlyChangedRowsAreWrittenInTheClosingOrder) {
  const FolderItem stale = Folder(QStringLiteral("Stale"));
  PrefsStore::SetPrefFolderItem(QStringLiteral("LyricsFolder"), stale);
  QDir(stale.Path()).removeRecursively();
  const QString staleText = PrefsStore::GetPrefString(QStringLiteral("LyricsFolder"), {});

  const FolderItem hotkeys = Folder(QStringLiteral("Keys"));
  const FolderItem audio = Folder(QStringLiteral("Audio"));
  const FolderItem config = File(QStringLiteral("Rig.cfg"));
  const std::vector<rules::Pending> pending = {
      {Row::AudioFileFolder, audio, true},
      {Row::ConfigFile, config, true},
      {Row::LyricsFolder, FolderItem::DefaultFolder(), false},
      {Row::PlaylistFolder, Folder(QStringLiteral("Unused")), false},
      {Row::HotkeyEventsFolder, hotkeys, true},
  };
  rules::StorePending(pending);

  EXPECT_EQ(PrefsStore::Names(), (QStringList{"LyricsFolder", "AudioFileFolder", "ConfigFile", "HotkeyEventsFolder"}));
  EXPECT_EQ(PrefsStore::GetPrefString(QStringLiteral("LyricsFolder"), {}), staleText);
  EXPECT_EQ(PrefsStore::GetPrefString(QStringLiteral("ConfigFile"), {}), platform::ColonPath(config));
  EXPECT_EQ(PrefsStore::GetPrefString(QStringLiteral("HotkeyEventsFolder"), {}), platform::ColonPath(hotkeys));
  EXPECT_EQ(GlobalMethods::TheAudioFolder, audio);
}

}  // namespace
