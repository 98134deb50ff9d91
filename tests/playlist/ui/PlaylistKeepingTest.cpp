// What the playlist keeps when the things it names are not what they should
// be: songs whose files are missing, files that are not playlists or not
// songs, names typed without an extension, and the built-in library views.
#include <gtest/gtest.h>

#include <QtCore/qtestsupport_core.h>

#include <QDir>
#include <QFile>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/playlist/ui/SongLibraryFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;

namespace {

class PlaylistKeeping : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    audio = songlibrary::Fresh();
    folder = FolderItem(testsupport::TestHome() + QStringLiteral("/Playlists"));
    QDir().mkpath(folder.Path());
    PrefsStore::SetPrefFolderItem(QStringLiteral("PlaylistFolder"), folder);
    window = std::make_unique<RunWindow>();
    GlobalMethods::PlayListEditor = window.get();
    responder->shown.clear();
  }
  void TearDown() override {
    GlobalMethods::PlayListEditor = nullptr;
    window.reset();
  }

  // A song line of the current layout for `song` titled `title`.
  static QString LineFor(const QString& title, const FolderItem& song) {
    QStringList row(PlaylistRow::ColumnCount, QString());
    row[PlaylistRow::Song] = title;
    row[PlaylistRow::SongFilename] = MakeSavedFileReference(song);
    row[PlaylistRow::StopOnOff] = QStringLiteral("On");
    row[PlaylistRow::Vol] = QStringLiteral("100");
    row[PlaylistRow::Tun] = QStringLiteral("+0");
    row[PlaylistRow::ButtonViewConfig] = QStringLiteral("42,3,1,0");
    return PlaylistFile::SongLine(row);
  }
  QString WritePlaylist(const QString& name, const QStringList& lines) {
    QByteArray bytes = "QRVNVersion4\n";
    for (const QString& line : lines) bytes += line.toUtf8() + '\n';
    return testsupport::WriteFile(QStringLiteral("Playlists/") + name, bytes);
  }
  int RowOf(const QString& name) const {
    for (int r = 0; r < window->PlayListLibraryList->RowCount(); ++r)
      if (window->PlayListLibraryList->Cell(r, 0) == name) return r;
    return -1;
  }
  QStringList Titles() const {
    QStringList titles;
    for (int r = 0; r < window->Playlist->RowCount(); ++r) titles << window->Playlist->Cell(r, PlaylistRow::Song);
    return titles;
  }
  QStringList FileLines(const QString& path) const {
    QStringList lines = QString::fromUtf8(testsupport::ReadFile(path)).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }
  bool MenuEnabled(const QString& item) {
    window->Event_EnableMenuItems();
    const platform::MenuItem* found = MainMenu::Menu().Find(item);
    return found && found->Enabled;
  }

  Main app;
  FolderItem audio;
  FolderItem folder;
  std::unique_ptr<RunWindow> window;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

TEST_F(PlaylistKeeping, SongsWhoseFilesAreMissingAreWrittenBackInTheirPlaces) {
  const FolderItem first = songfiles::WriteSong(QStringLiteral("Music/First.wav"));
  const FolderItem last = songfiles::WriteSong(QStringLiteral("Music/Last.wav"));
  // The middle song sits on a drive that is not mounted now.
  const FolderItem gone(testsupport::TestHome() + QStringLiteral("/Drive/Middle.wav"));
  const QString missingLine = LineFor(QStringLiteral("Middle"), gone);
  const QString path = WritePlaylist(QStringLiteral("Gig.pls"), {LineFor(QStringLiteral("First"), first), missingLine,
                                                                  LineFor(QStringLiteral("Last"), last)});
  window->FillPlayListLibrary();
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));  // the repair question is cancelled
  ASSERT_EQ(window->PlaylistFilename.Path(), FolderItem(path).Path());
  EXPECT_EQ(Titles(), QStringList({"First", "Last"}));

  // Saved (a switch to another playlist saves a modified one without asking).
  window->MarkToBeSaved();
  ASSERT_TRUE(window->SavePlaylistNoDialog());
  QStringList lines = FileLines(path);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[2], missingLine);
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("First\t")));
  EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Last\t")));

  // Once the drive is back, the song is in the playlist again.
  songfiles::WriteSong(QStringLiteral("Drive/Middle.wav"));
  window->PlayListLibraryList->SetListIndex(0);
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));
  EXPECT_EQ(Titles(), QStringList({"First", "Middle", "Last"}));
}

// A song the validity check cannot open is kept for the file just as a
// song whose file is missing: both may play another day (a drive mounted, a
// file copied in full), so neither line is lost by the next save.
TEST_F(PlaylistKeeping, SongsThatCannotBeUsedNowAreWrittenBackInTheirPlaces) {
  struct Case {
    const char* name;
    bool validityCheck;
    const char* file;  // the middle song's file
    QByteArray bytes;  // what it holds: null when it is missing, else no whole song
  };
  const QByteArray midi = testsupport::ReadFile(testsupport::SharedFixture(QStringLiteral("midi/test-all-gm-sounds.mid")));
  const Case cases[] = {
      {"missing, check off", false, "Drive/Middle.wav", QByteArray()},
      {"missing, check on", true, "Drive/Middle.wav", QByteArray()},
      {"cannot be opened, check on", true, "Drive/Middle.wav", QByteArray("RIFF, but no more")},
      {"a MIDI file cut short, check on", true, "Drive/Middle.mid", midi.left(1000)},
  };
  const FolderItem first = songfiles::WriteSong(QStringLiteral("Music/First.wav"));
  const FolderItem last = songfiles::WriteSong(QStringLiteral("Music/Last.wav"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FolderItem middle(testsupport::TestHome() + QLatin1Char('/') + QLatin1String(c.file));
    QFile::remove(middle.Path());
    if (!c.bytes.isNull()) testsupport::WriteFile(QLatin1String(c.file), c.bytes);
    const QString middleLine = LineFor(QStringLiteral("Middle"), middle);
    const QString path = WritePlaylist(QStringLiteral("Gig.pls"), {LineFor(QStringLiteral("First"), first), middleLine,
                                                                    LineFor(QStringLiteral("Last"), last)});
    GlobalMethods::FileValidityCheck = c.validityCheck;
    window->OpenPlaylist(FolderItem(path));  // a repair question is cancelled
    ASSERT_EQ(window->PlaylistFilename.Path(), FolderItem(path).Path());
    EXPECT_EQ(Titles(), QStringList({"First", "Last"}));

    // A later change saves the playlist.
    window->MarkToBeSaved();
    ASSERT_TRUE(window->SavePlaylistNoDialog());
    const QStringList lines = FileLines(path);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("First\t")));
    EXPECT_EQ(lines[2], middleLine);
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Last\t")));
  }
}

// Lines that name no song file cannot become rows; they stay in the file as
// they were, the musician is told once which they are, and opening the file
// does not count as a change, so switching playlists does not rewrite it.
TEST_F(PlaylistKeeping, LinesWithoutASongFileAreKeptAsTheyWereAndNamedOnce) {
  const FolderItem song = songfiles::WriteSong(QStringLiteral("Music/Song.wav"));
  const FolderItem other = songfiles::WriteSong(QStringLiteral("Music/Other.wav"));
  const QString noFileField = QStringLiteral("Half a line\t \t ");
  const QString emptyFileCell = QStringLiteral("Title only\t \t \t80\t\t\t+3\tOn\t");
  const QString path = WritePlaylist(QStringLiteral("Gig.pls"), {noFileField, LineFor(QStringLiteral("Song"), song),
                                                                  emptyFileCell});
  const QByteArray before = testsupport::ReadFile(path);
  WritePlaylist(QStringLiteral("Other.pls"), {LineFor(QStringLiteral("Other"), other)});
  window->FillPlayListLibrary();
  responder->shown.clear();
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));
  EXPECT_EQ(Titles(), QStringList{"Song"});
  EXPECT_FALSE(window->WindowNeedsSaving);
  ASSERT_EQ(responder->shown.size(), 1u);
  const QString told = responder->shown[0].texts.join(QLatin1Char(' '));
  EXPECT_TRUE(told.contains(QStringLiteral("Gig.pls"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("2 lines"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("Lines 2 and 4"))) << told.toStdString();
  EXPECT_FALSE(responder->shown[0].modal);

  // Switching away leaves the file as it was.
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Other")));
  EXPECT_EQ(testsupport::ReadFile(path), before);

  // A save for a real change writes the lines back in their places.
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));
  window->MarkToBeSaved();
  ASSERT_TRUE(window->SavePlaylistNoDialog());
  const QStringList lines = FileLines(path);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[1], noFileField);
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Song\t")));
  EXPECT_EQ(lines[3], emptyFileCell);
}

// A missing song is offered only a file the program plays, never its own
// lyrics of the same name; a file picked that cannot be played changes
// neither the playlist (the line stays as it was) nor the song database.
TEST_F(PlaylistKeeping, AMissingSongIsRepairedOnlyWithAFileThatPlays) {
  const QString title = QStringLiteral("\u00DAltima Canci\u00F3n");
  struct Case {
    const char* what;
    bool songBeside;  // the song itself lies in the audio folder beside its lyrics
    QStringList windows;
    QStringList titles;
  };
  const Case cases[] = {
      {"only the lyrics, picked by hand", false, {"ManualReplaceFile", "GeneralAlertBox", "GeneralAlertBox"}, {}},
      {"the song beside its lyrics", true, {"AlertReplaceFile"}, {title}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FolderItem lyrics(testsupport::WriteFile(QStringLiteral("Music/") + title + QStringLiteral(".lrc"),
                                                   QByteArray("[00:01.00]Una linea\n")));
    const FolderItem song(audio.Path() + QLatin1Char('/') + title + QStringLiteral(".wav"));
    QFile::remove(song.Path());
    if (c.songBeside) songfiles::WriteSong(QStringLiteral("Music/") + title + QStringLiteral(".wav"));
    const QString line = LineFor(title, FolderItem(testsupport::TestHome() + QStringLiteral("/Drive/") + title +
                                                   QStringLiteral(".wav")));
    const QString path = WritePlaylist(QStringLiteral("Gig.pls"), {line});
    responder->shown.clear();
    responder->answers = {QStringLiteral("OK")};
    responder->files = {lyrics.Path()};
    window->OpenPlaylist(FolderItem(path));

    QStringList windows;
    for (const auto& shown : responder->shown) windows << shown.window;
    EXPECT_EQ(windows, c.windows);
    EXPECT_EQ(Titles(), c.titles);
    for (const auto& shown : responder->shown) EXPECT_FALSE(shown.texts.contains(lyrics.Path()));
    if (c.songBeside) {
      EXPECT_TRUE(responder->shown[0].texts.contains(song.Path())) << responder->shown[0].texts.join('|').toStdString();
    } else {
      EXPECT_EQ(responder->shown[1].texts.value(0), QStringLiteral("Could not open the file ") + lyrics.Name() + ".");
    }
    DatabaseModule::SongRecord record;
    EXPECT_EQ(DatabaseModule::FindSong(DatabaseModule::SongKeyOf(lyrics), nullptr, &record),
              DatabaseModule::Lookup::NotFound);
    EXPECT_EQ(DatabaseModule::FindSong(DatabaseModule::SongKeyOf(song), nullptr, &record) ==
                  DatabaseModule::Lookup::Found,
              c.songBeside);
    // The file keeps the line as it was when nothing that plays replaced it.
    ASSERT_TRUE(window->SavePlaylistNoDialog());
    const QStringList lines = FileLines(path);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1] == line, !c.songBeside);
  }
}

// Songs whose files are missing and not replaced are named once, after
// every question, in one notice with the lines that name no song file; the
// file keeps them all.
TEST_F(PlaylistKeeping, SongsNotShownAreNamedInOneNoticeAfterTheQuestions) {
  const FolderItem first = songfiles::WriteSong(QStringLiteral("Music/First.wav"));
  const auto gone = [](const char* name) {
    return FolderItem(testsupport::TestHome() + QStringLiteral("/Drive/") + QLatin1String(name) + QStringLiteral(".wav"));
  };
  struct Case {
    const char* what;
    QStringList lines;
    QStringList titles;
    int questions;
    QStringList notice;
  };
  const Case cases[] = {
      {"every song missing",
       {LineFor("A", gone("A")), LineFor("B", gone("B")), LineFor("C", gone("C"))},
       {},
       3,
       {"3 songs of the play list Gig.pls are not shown.",
        "The files of \"A\", \"B\" and \"C\" were not found. The songs are kept in the play list file."}},
      {"one missing, and a line without a song file",
       {LineFor("First", first), LineFor("Middle", gone("Middle")), QStringLiteral("Half a line\t \t ")},
       {"First"},
       1,
       {"1 song of the play list Gig.pls is not shown.",
        "The file of \"Middle\" was not found. The song is kept in the play list file.\n"
        "1 line of the play list Gig.pls could not be read. Line 4 names no song file. It is kept in the file as it "
        "is."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = WritePlaylist(QStringLiteral("Gig.pls"), c.lines);
    const QStringList before = FileLines(path);
    responder->shown.clear();
    window->OpenPlaylist(FolderItem(path));  // every question is cancelled
    EXPECT_EQ(Titles(), c.titles);
    ASSERT_EQ(responder->shown.size(), size_t(c.questions) + 1);
    for (int q = 0; q < c.questions; ++q) EXPECT_EQ(responder->shown[size_t(q)].window, "ManualReplaceFile");
    EXPECT_EQ(responder->shown.back().texts, c.notice);
    EXPECT_FALSE(responder->shown.back().modal);

    window->MarkToBeSaved();
    ASSERT_TRUE(window->SavePlaylistNoDialog());
    EXPECT_EQ(FileLines(path).size(), before.size());
  }
}

TEST_F(PlaylistKeeping, AFileThatIsNotAPlaylistIsRefusedAndTheOpenPlaylistStays) {
  const FolderItem song = songfiles::WriteSong(QStringLiteral("Music/Song.wav"));
  WritePlaylist(QStringLiteral("Good.pls"), {LineFor(QStringLiteral("Song"), song)});
  QByteArray garbage;
  for (int i = 0; i < 600; ++i) garbage.append(char((i * 37 + 11) % 256));
  testsupport::WriteFile(QStringLiteral("Playlists/Garbage.pls"), garbage);
  window->FillPlayListLibrary();
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Good")));
  window->MarkToBeSaved();
  responder->shown.clear();

  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Garbage")));
  ASSERT_FALSE(responder->shown.empty());
  EXPECT_TRUE(responder->shown.back().texts.contains(QStringLiteral("The file is not a play list.")));
  EXPECT_EQ(Titles(), QStringList{"Song"});
  EXPECT_EQ(window->PlaylistFilename.Name(), "Good.pls");
  EXPECT_EQ(window->PlayListLibraryList->ListIndex(), RowOf(QStringLiteral("Good")));
  EXPECT_EQ(window->CurrentPlayListLibraryRow, RowOf(QStringLiteral("Good")));
  // The garbage file is untouched.
  EXPECT_EQ(testsupport::ReadFile(folder.Path() + QStringLiteral("/Garbage.pls")), garbage);
}

TEST_F(PlaylistKeeping, SaveAsAddsTheExtensionAndTheLibraryShowsTheNewName) {
  const FolderItem song = songfiles::WriteSong(QStringLiteral("Music/Song.wav"));
  WritePlaylist(QStringLiteral("Old.pls"), {LineFor(QStringLiteral("Song"), song)});
  window->FillPlayListLibrary();
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Old")));
  responder->files = {folder.Path() + QStringLiteral("/Encore")};
  window->SavePlaylistWithDialog();
  EXPECT_FALSE(window->SaveWasCancelled);
  EXPECT_EQ(window->PlaylistFilename.Name(), "Encore.pls");
  EXPECT_TRUE(QFile::exists(folder.Path() + QStringLiteral("/Encore.pls")));
  EXPECT_FALSE(QFile::exists(folder.Path() + QStringLiteral("/Encore")));
  const int row = RowOf(QStringLiteral("Encore"));
  ASSERT_GE(row, 4);
  EXPECT_EQ(window->PlayListLibraryList->ListIndex(), row);
  EXPECT_EQ(window->CurrentPlayListLibraryRow, row);
  EXPECT_EQ(window->windowTitle(), "Encore[*]");
  EXPECT_EQ(Titles(), QStringList{"Song"});  // selecting the row did not reopen anything
}

TEST_F(PlaylistKeeping, FilesThatAreNotSongsAreNamedInOneMessageAndChangeNothing) {
  WritePlaylist(QStringLiteral("Gig.pls"), {});
  window->FillPlayListLibrary();
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));
  const QString fake1 = testsupport::WriteFile(QStringLiteral("Music/Fake.mp3"), QByteArray(400, 'x'));
  const QString fake2 = testsupport::WriteFile(QStringLiteral("Music/Other.mp3"), QByteArray(400, 'y'));
  responder->shown.clear();
  responder->fileLists = {QStringList{fake1, fake2}};
  window->AddToPlaylist();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->LibraryViewBeingBuilt(); }, 60000));
  EXPECT_EQ(window->Playlist->RowCount(), 0);
  EXPECT_FALSE(window->WindowNeedsSaving);
  ASSERT_EQ(responder->shown.size(), 1u);
  const QString texts = responder->shown[0].texts.join(QLatin1Char(' '));
  EXPECT_TRUE(texts.contains(QStringLiteral("Could not add 2 files."))) << texts.toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("Fake.mp3"))) << texts.toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("Other.mp3"))) << texts.toStdString();

  // A real song among them is added and marks the playlist modified; the
  // message names only the file that was not added.
  const FolderItem song = songfiles::WriteSong(QStringLiteral("Music/Real.wav"));
  responder->shown.clear();
  responder->fileLists = {QStringList{fake1, song.Path()}};
  window->AddToPlaylist();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->LibraryViewBeingBuilt(); }, 60000));
  EXPECT_EQ(Titles(), QStringList{"Real"});
  EXPECT_TRUE(window->WindowNeedsSaving);
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_TRUE(responder->shown[0].texts.join(QLatin1Char(' ')).contains(QStringLiteral("Fake.mp3")));
}

TEST_F(PlaylistKeeping, SongsCannotBeAddedToABuiltInView) {
  WritePlaylist(QStringLiteral("Gig.pls"), {});
  window->FillPlayListLibrary();
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));
  app.AddToPlaylistMenuState = true;  // as the idle enabling leaves them
  app.AddFolderToPlaylistMenuState = true;
  EXPECT_TRUE(MenuEnabled(QStringLiteral("AudioAddToPlaylist")));
  EXPECT_TRUE(MenuEnabled(QStringLiteral("AudioAddFolderToPlayList")));

  for (int view = 0; view < 4; ++view) {
    SCOPED_TRACE(view);
    window->PlayListLibraryList->SetListIndex(view);
    EXPECT_FALSE(MenuEnabled(QStringLiteral("AudioAddToPlaylist")));
    EXPECT_FALSE(MenuEnabled(QStringLiteral("AudioAddFolderToPlayList")));
    const int rows = window->Playlist->RowCount();
    responder->fileRequests.clear();
    window->AddToPlaylist();
    window->AddFolderToPlayList();
    EXPECT_TRUE(responder->fileRequests.empty());  // no dialog was even offered
    EXPECT_EQ(window->Playlist->RowCount(), rows);
    EXPECT_FALSE(window->WindowNeedsSaving);
  }
}

TEST_F(PlaylistKeeping, TheTitleIsThePlaylistsNameAfterOpeningAndAfterSaving) {
  WritePlaylist(QStringLiteral("Gig.pls"), {});
  window->FillPlayListLibrary();
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));
  EXPECT_EQ(window->windowTitle(), "Gig[*]");
  window->MarkToBeSaved();
  ASSERT_TRUE(window->SavePlaylistNoDialog());
  EXPECT_EQ(window->windowTitle(), "Gig[*]");
}

}  // namespace
