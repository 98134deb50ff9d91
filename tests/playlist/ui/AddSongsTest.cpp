// Adding song files to the open playlist (new songs from their files, known
// songs from the song database), the folder add, the file dialog add, the
// player clean-up and removing songs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtCore/qtestsupport_core.h>
#include <cstdio>
#include <string>

#include "app/ui/AudioFolderWindow.h"
#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "app/util/MP3Info.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/Timer.h"
#include "platform/media/BackgroundJobs.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "playlist/SongDatabase.h"
#include "playlist/SongWrites.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/playlist/ui/SongLibraryFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/buttonview/ButtonViewDir.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;
namespace db = DatabaseModule;
namespace col = PlaylistRow;


namespace {

using songfiles::WriteSong;

// Drives a real RunWindow against a song database of its own and checks what adding and removing
// songs leaves behind. A test writes song files below the test home, queues the answers the file
// dialogs will give, calls one of the window's add methods, then compares playlist cells with the
// stored record, the player and the messages shown. Adds from a dialog, a folder or a list of
// chosen files end in later turns of the event loop, so WaitForTheAdd comes before their results
// are read; OpenSongToPlayList has its row in place on return. Preferences, GlobalMethods and the
// database are global state that SetUp prepares before the window is built.
class AddSongs : public ::testing::Test {
 protected:
  // The responder goes in first so that a dialog or message raised from here on meets a scripted
  // answer. Folders, preferences, genre names and the open database are then in place before
  // RunWindow is constructed.
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    home = testsupport::TestHome();
    audio = Folder(QStringLiteral("Music"));
    GlobalMethods::TheAudioFolder = audio;
    // Each cue and lyric folder is named after its own preference key, which is why tests can
    // write to a path such as "LightShowFolder/Intro.lsh" and expect the window to look there.
    for (const char* key : {"LightShowFolder", "MIDISequencesFolder", "HotkeySequencesFolder", "LyricsFolder"})
      PrefsStore::SetPrefFolderItem(QLatin1String(key), Folder(QLatin1String(key)));
    // The main window fills the genre names at start-up.
    MP3Info::CreateGenreArray();
    // The database is made anew for each test, so a song counts as known only after the test
    // itself has added it. Tests that need the new-song road for a file they add again close the
    // database instead.
    db::CreateNewDatabase();
    db::OpenDatabase();
    ASSERT_TRUE(db::SongDatabase());
    window = std::make_unique<RunWindow>();
    // A plain pointer for code that reaches the window through the global; ownership stays with
    // the fixture's unique_ptr.
    GlobalMethods::PlayListEditor = window.get();
    // The tests choose which list is shown; choosing must not switch playlists.
    window->PlayListLibraryList->Change = nullptr;
    // A playlist file is shown.
    for (const char* name : {"All Songs in Library", "All Audio in Library", "All MIDI in Library",
                             "Top 25 Most Played", "Show"})
      window->PlayListLibraryList->AddRow(QString::fromLatin1(name));
    // Index 4 is "Show", the row after the four library views at 0 to 3. The shown list decides
    // how a known song gets its button layout, so tests that expect a position for a known song
    // depend on this choice.
    window->PlayListLibraryList->SetListIndex(4);
    // Clears the unsaved mark left by the set-up, so a later check of WindowNeedsSaving tells only
    // what the test's own add or removal did.
    window->WindowSaved();
  }
  // The window goes here, while the fixture's app and responder members still exist; left to
  // member destruction, the responder would go before it.
  void TearDown() override { window.reset(); }

  // The folder is really created on disk, and the returned item can be stored as a preference or
  // used as the start folder of a dialog.
  FolderItem Folder(const QString& relative) {
    const FolderItem folder(QDir(home).filePath(relative));
    folder.CreateAsFolder();
    return folder;
  }
  platform::ListBox& Playlist() { return *window->Playlist; }
  // Songs are added in turns of the event loop: their add ends so.
  void WaitForTheAdd() { ASSERT_TRUE(QTest::qWaitFor([&] { return !window->LibraryViewBeingBuilt(); }, 60000)); }
  QString Cell(int row, int column) { return window->Playlist->Cell(row, column); }
  // Gives the first row with exactly this title, or -1 if there is none. Titles within one test
  // must differ for the result to mean one song, and a caller that goes on to read cells should
  // rule out -1 first.
  int RowOf(const QString& title) {
    for (int row = 0; row < Playlist().ListCount(); ++row)
      if (Cell(row, col::Song) == title) return row;
    return -1;
  }
  // The song's stored record, by its key and kind.
  std::optional<db::SongRecord> Record(const FolderItem& song, const QString& type) {
    // The kind is part of the lookup: a file stored as "MIDI" is not found when asked for as
    // "Wave". Any lookup result other than Found becomes an empty optional, so a failed lookup and
    // an absent song look alike to the tests.
    db::SongRecord record;
    if (db::FindSong(db::SongKeyOf(song), &type, &record) != db::Lookup::Found) return std::nullopt;
    return record;
  }

  QString home;
  FolderItem audio;
  Main app;
  std::unique_ptr<RunWindow> window;
  // Answers are queued before the dialog opens: files takes one path, or nullopt for Cancel, and
  // fileLists takes several paths for one dialog. What the window asked for is kept in
  // fileRequests, and the messages it showed in shown.
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

// --- new songs: the row from the file, then the record -----------------------

TEST_F(AddSongs, FolderOfNewSongsGivesWholeRowsAndRecords) {
  // The lengths differ so that a row mixed up with another file's would fail its length check.
  // Finale lies one folder deeper and has its extension in capitals, so the folder add must
  // descend and ignore case; notes.txt must be passed over.
  const FolderItem wav = WriteSong(QStringLiteral("Music/Set/Opener.wav"), 2.0);
  const FolderItem mp3 = WriteSong(QStringLiteral("Music/Set/Ballad.mp3"), 3.0);
  const FolderItem mid = WriteSong(QStringLiteral("Music/Set/Groove.mid"));
  const FolderItem aiff = WriteSong(QStringLiteral("Music/Set/Deeper/Finale.AIFF"), 1.0);
  testsupport::WriteFile(QStringLiteral("Music/Set/notes.txt"), "not a song");
  // The MP3 may come out too small to hold any sound. Then it is expected to add no row, which
  // gives three rows instead of four, and it is left out of the comparison below.
  const bool haveMp3 = QFile(mp3.Path()).size() > 128;
  // An unusual period set beforehand, so the check at the end shows that the folder add gives the
  // loop its own period back and not some fixed one.
  window->MainEventLoop->SetPeriod(15);
  responder->files.push_back(QDir(home).filePath(QStringLiteral("Music/Set")));

  window->AddFolderToPlayList();
  WaitForTheAdd();

  ASSERT_EQ(Playlist().ListCount(), haveMp3 ? 4 : 3);
  const QString sixteenOn = QStringLiteral("1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1");
  const QString programs = QStringLiteral("5,-1,-1,-1,-1,-1,-1,-1,-1,0,-1,-1,-1,-1,-1,-1");
  const QString sixteenZero = QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
  struct Expected {
    FolderItem file;
    QString title, kind, length, category, artist, enables, programs, transposes;
    double seconds;
  };
  // The MIDI entry has an empty length and -1 seconds, which switches off both exact length checks
  // below; for it only a length above zero is required. The three sixteen-part strings are filled
  // for MIDI alone and must be empty for audio.
  std::vector<Expected> expected = {
      {wav, "Opener", "Wave", "0:02", "", "", "", "", "", 2.0},
      {mid, "Groove", "MIDI", "", "", "", sixteenOn, programs, sixteenZero, -1},
      {aiff, "Finale", "AIFF", "0:01", "", "", "", "", "", 1.0},
  };
  if (haveMp3) expected.push_back({mp3, "Ballad", "MP3", "0:03", "Rock", "The Band", "", "", "", 3.0});
  for (const Expected& song : expected) {
    SCOPED_TRACE(song.title.toStdString());
    // Rows are looked up by title, since the order in which a folder's files arrive is not part of
    // what this test fixes. The row numbers are then checked against wherever the song landed.
    const int row = RowOf(song.title);
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(row, col::RowNumber), QString::number(row + 1));
    EXPECT_EQ(Cell(row, col::SavedSortOrder), QString::number(row + 1));
    EXPECT_EQ(Cell(row, col::SongFilename), MakeSavedFileReference(song.file));
    EXPECT_EQ(Cell(row, col::FileTypeString), song.kind);
    if (!song.length.isEmpty()) {
      EXPECT_EQ(Cell(row, col::Length), song.length);
    }
    if (song.seconds > 0) {
      // The cell holds seconds as text. For Opener a value from 1.94 to 2.06 passes, while the
      // display cell must read exactly "0:02".
      EXPECT_NEAR(platform::Val(Cell(row, col::SongLength)), song.seconds, 0.06);
    }
    EXPECT_GT(platform::Val(Cell(row, col::SongLength)), 0.0);
    EXPECT_EQ(Cell(row, col::Category), song.category);
    EXPECT_EQ(Cell(row, col::Artist), song.artist);
    EXPECT_EQ(Cell(row, col::MIDITrackEnableString), song.enables);
    EXPECT_EQ(Cell(row, col::OriginalMIDIInstrumentString), song.programs);
    EXPECT_EQ(Cell(row, col::ModifiedMIDIInstrumentString), song.programs);
    EXPECT_EQ(Cell(row, col::MIDITransposeString), song.transposes);
    EXPECT_EQ(Cell(row, col::MIDIChannelVolumes), col::DefaultChannelVolumes());
    EXPECT_EQ(Cell(row, col::Vol), "100");
    EXPECT_EQ(Cell(row, col::Tun), "+0");
    EXPECT_EQ(Cell(row, col::StopOnOff), "On");
    EXPECT_EQ(Cell(row, col::TrackforLyricText), "0");
    EXPECT_EQ(Cell(row, col::TrackforChordText), "0");
    EXPECT_EQ(Cell(row, col::Count), "0");
    EXPECT_EQ(Cell(row, col::LastDate), "Never");
    // The layout has four fields: the two sides of the button canvas, the button's position and
    // its colour. A new song's position is its row number counted from one, so row 0 gives
    // "42,3,1,0" and row 2 gives "42,3,3,0".
    EXPECT_EQ(Cell(row, col::ButtonViewConfig), QStringLiteral("42,3,%1,0").arg(row + 1));
    // These columns have no default and must stay empty. Qt compares a null string equal to an
    // empty one, so either form passes.
    for (int c : {col::FX, col::End, col::LightshowFilename, col::MIDIEventsFilename, col::HotkeyEventsFilename,
                  col::LightSceneEnding, col::MIDIEventEnding, col::HotkeyEventEnding, col::ReservedForFuture,
                  col::Type, col::Rating})
      EXPECT_EQ(Cell(row, c), QString()) << "column " << c;

    // Row and record name their lengths differently: the record's ColLength matches the row's
    // SongLength in seconds, and its ColDurationDisplay matches the row's Length as shown, such as
    // "0:02".
    const std::optional<db::SongRecord> record = Record(song.file, song.kind);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Value(db::ColSongName), song.title);
    EXPECT_EQ(record->Value(db::ColType), song.kind);
    EXPECT_EQ(record->Value(db::ColLength), Cell(row, col::SongLength));
    EXPECT_EQ(record->Value(db::ColDurationDisplay), Cell(row, col::Length));
    EXPECT_EQ(record->Value(db::ColVolume), "100");
    EXPECT_EQ(record->Value(db::ColStop), "On");
    EXPECT_EQ(record->Value(db::ColCount), "0");
    EXPECT_EQ(record->Value(db::ColLast), "Never");
    EXPECT_EQ(record->Value(db::ColArtist), song.artist);
    EXPECT_EQ(record->Value(db::ColCategory), song.category);
    EXPECT_EQ(record->Value(db::ColTrackEnabled), song.enables);
    EXPECT_EQ(record->Value(db::ColOriginalMIDIInstrument), song.programs);
    EXPECT_EQ(record->Value(db::ColMIDITrackVolume), col::DefaultChannelVolumes());
  }
  // The folder add ends on the first row, marked modified, with the main
  // loop running again at its old period.
  EXPECT_EQ(Playlist().ListIndex(), 0);
  EXPECT_TRUE(window->WindowNeedsSaving);
  EXPECT_EQ(window->MainEventLoop->Mode(), platform::Timer::ModeMultiple);
  EXPECT_EQ(window->MainEventLoop->Period(), 15);
  EXPECT_TRUE(window->WaveformPlayer1->HasMovie());
}

TEST_F(AddSongs, SongsThatPromiseMoreThanDecodesShowTheLengthThatPlays) {
  // An AIFF whose header says 2 s with 0.5 s of data, two short MP3s
  // followed by a WAVE file's bytes, an M4A whose 5.1 frames the decoder
  // refuses (3.135 s in its container, 2.090 s decoded), an ADTS stream
  // followed by a WAVE file's bytes (0.491 s in its packets, 0.235 s
  // decoded), one whose rate goes from 44.1 to 48 kHz (2.160 s at the first
  // rate, 2.069 s decoded).
  const struct {
    const char* file;
    const char* title;
    // Lengths are shown in whole seconds: 0.5 s reads "0:01", 0.235 s "0:00" and 2.090 s "0:02",
    // where the M4A's container length of 3.135 s would have read "0:03". For the last song 2.160
    // s and 2.069 s both read "0:02", so only the comparison in seconds below tells them apart.
    const char* shown;
  } songs[] = {{"aiff-2s-cut-after-0.5s.aif", "aiff-2s-cut-after-0.5s", "0:01"},
               {"mp3-then-wav-bytes.mp3", "mp3-then-wav-bytes", "0:00"},
               {"m4a-mono-six-stereo-remuxed.m4a", "m4a-mono-six-stereo-remuxed", "0:02"},
               {"adts-5.1-48k-then-mono-48k-wave-file.aac", "adts-5.1-48k-then-mono-48k-wave-file", "0:00"},
               {"adts-44k-then-48k.aac", "adts-44k-then-48k", "0:02"}};
  // The fixtures are copied under the music folder byte for byte, so the add works on the copies
  // and the damage in them is kept as it is.
  for (const auto& song : songs) {
    const QString fixture = testsupport::TestFixture(QStringLiteral("reproducers/media/") + QLatin1String(song.file));
    testsupport::WriteFile(QStringLiteral("Music/Cut/") + QLatin1String(song.file), testsupport::ReadFile(fixture));
  }
  responder->files.push_back(QDir(home).filePath(QStringLiteral("Music/Cut")));
  window->AddFolderToPlayList();
  WaitForTheAdd();
  // A folder add takes no .aac files: the ADTS ones are chosen by name.
  ASSERT_EQ(Playlist().ListCount(), 3);
  responder->fileLists.push_back(QStringList{QDir(home).filePath(QStringLiteral("Music/Cut/") + songs[3].file),
                                             QDir(home).filePath(QStringLiteral("Music/Cut/") + songs[4].file)});
  // This second add appends to the three rows of the folder add, which brings the count to five,
  // one for each entry of the table.
  window->AddToPlaylist();
  WaitForTheAdd();

  ASSERT_EQ(Playlist().ListCount(), int(std::size(songs)));
  for (const auto& song : songs) {
    SCOPED_TRACE(song.file);
    const int row = RowOf(QLatin1String(song.title));
    ASSERT_GE(row, 0);
    const auto movie = platform::media::Movie::Open(QDir(home).filePath(QStringLiteral("Music/Cut/") + song.file));
    ASSERT_TRUE(movie);
    // The expected length comes from decoding the whole copy, not from its header. The count is
    // divided by 44100 for all five songs, the 48 kHz ones too: 2.090 s is about 92,169 frames.
    // One frame block of difference is allowed.
    const int64_t decoded = mediatest::DecodedFrames(*movie);

    EXPECT_EQ(Cell(row, col::Length), QLatin1String(song.shown));
    EXPECT_NEAR(platform::Val(Cell(row, col::SongLength)), double(decoded) / 44100, double(mediatest::kFrameBlock) / 44100);
    // The kind is taken from the row, because the five songs are not all of one kind and the
    // record is found only under the kind it was stored with.
    const std::optional<db::SongRecord> record = Record(FolderItem(movie->Path()), Cell(row, col::FileTypeString));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Value(db::ColLength), Cell(row, col::SongLength));
  }
}

// No file is written for these names, so the decision can rest on the name alone. Case does not
// matter, as "Song.AIFF" shows, and a bare "mp3" without a dot is taken, while "README" and a
// playlist such as "Set.pls" are not.
TEST_F(AddSongs, FolderAddTakesSongNamesOnly) {
  const struct {
    const char* name;
    bool taken;
  } cases[] = {
      {"Song.AIFF", true}, {"notes.txt", false}, {"mp3", true},     {"take.midi", true},  {"clip.mov", true},
      {"film.qt", false} /* no piece of the list ends in ".qt" but the pattern itself */, {"demo.m4a", true},   {"photo.jpg", false}, {"README", false}, {"Set.pls", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RunWindow::IsFolderSongFile(FolderItem(QDir(home).filePath(QLatin1String(c.name)))), c.taken) << c.name;
}

// Songs whose names another system wrote in Latin-1 cannot be added: the
// others are, and the one message says how many were left out.
TEST_F(AddSongs, FolderSongsWhoseNamesCannotBeReadAreCountedInTheMessage) {
  const FolderItem wav = WriteSong(QStringLiteral("Music/Set/Opener.wav"), 1.0);
  const std::string base = QFile::encodeName(QDir(home).filePath(QStringLiteral("Music/Set"))).toStdString() + '/';
  // The bytes E9 and E8 are letters in Latin-1 but do not form valid UTF-8 here, so such a name
  // cannot pass through a QString and back. The file is therefore copied under a plain name first
  // and given its raw name with std::rename. The rename also frees the name "copy", which the
  // second pass needs because QFile::copy does not overwrite.
  for (const std::string& raw : {std::string("Caf\xe9.wav"), std::string("Cr\xe8me.mid")})
    ASSERT_TRUE(QFile::copy(wav.Path(), QFile::decodeName(QByteArray::fromStdString(base + "copy"))) &&
                std::rename((base + "copy").c_str(), (base + raw).c_str()) == 0)
        << raw;
  responder->files.push_back(QDir(home).filePath(QStringLiteral("Music/Set")));

  window->AddFolderToPlayList();
  WaitForTheAdd();

  ASSERT_EQ(Playlist().ListCount(), 1);
  EXPECT_EQ(Playlist().Cell(0, PlaylistRow::Song), QStringLiteral("Opener"));
  // Both texts belong to the one report: the headline counts the two files and the second line
  // gives the reason. Opener is added all the same.
  EXPECT_EQ(responder->ShownTexts(), (QStringList{"Could not add 2 files.",
                                                  "2 files were left out because their names cannot be read."}));
}

TEST_F(AddSongs, CancelledFolderChooserChangesNothingAndRestartsTheLoop) {
  window->MainEventLoop->SetPeriod(5);
  // The loop is switched off beforehand, so finding it running at the end proves that the command
  // restarts it even when the user cancels.
  window->MainEventLoop->SetMode(platform::Timer::ModeOff);
  responder->files.push_back(std::nullopt);
  window->AddFolderToPlayList();
  WaitForTheAdd();
  EXPECT_EQ(Playlist().ListCount(), 0);
  EXPECT_FALSE(window->WindowNeedsSaving);
  EXPECT_EQ(window->MainEventLoop->Mode(), platform::Timer::ModeMultiple);
  EXPECT_EQ(window->MainEventLoop->Period(), 5);
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].kind, platform::Dialogs::FileRequest::SelectFolder);
}

TEST_F(AddSongs, UnplayableFileAddsNoRowAndNoRecord) {
  // The file has a WAVE name and the RIFF and WAVE marks but no usable sound after them, so
  // neither the extension nor the first bytes are enough to get a row.
  const FolderItem broken(testsupport::WriteFile(QStringLiteral("Music/Broken.wav"), QByteArray("RIFF....WAVEjunk")));
  window->OpenSongToPlayList(broken);
  EXPECT_EQ(Playlist().ListCount(), 0);
  EXPECT_FALSE(Record(broken, QStringLiteral("Wave")).has_value());
  // This variant hands back the movie it opened; for a file that gives none the result is a null
  // pointer, which callers have to check.
  EXPECT_EQ(window->OpenSongToPlayListWithAudioReturn(broken), nullptr);
}

// "Check validity" on: a MIDI file cut short (copied in part) is told as
// damaged, in the words an empty file or one of another kind gets, and adds
// no row and no record; a whole one is added. Without the check a cut file
// is added and plays as far as it goes, as a cut WAVE file does either way.
TEST_F(AddSongs, WithTheValidityCheckACutMIDIFileIsToldDamaged) {
  const QByteArray midi = testsupport::ReadFile(testsupport::SharedFixture(QStringLiteral("midi/test-all-gm-sounds.mid")));
  const QByteArray wave = mediatest::MakeWav(44100, 44100, 2);
  ASSERT_GT(midi.size(), 2000);
  struct Case {
    const char* name;
    QByteArray bytes;
    bool check;
    bool added;
    QString type;
  };
  // The same 1000 bytes of MIDI appear with the check on and off, so the setting alone decides
  // between refusal and a row. The WAVE file cut to half is added although the check is on.
  const Case cases[] = {
      {"Cut.mid", midi.left(1000), true, false, "MIDI"},
      {"Whole.mid", midi, true, true, "MIDI"},
      {"Empty.mid", QByteArray(), true, false, "MIDI"},
      {"Words.mid", QByteArray("these are not notes"), true, false, "MIDI"},
      {"Cut Unchecked.mid", midi.left(1000), false, true, "MIDI"},
      {"Cut.wav", wave.left(wave.size() / 2), true, true, "Wave"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalMethods::FileValidityCheck = c.check;
    // Only the rows are cleared between cases; the records stay. Each case has a file name of its
    // own, so a record found below can only come from that case's add.
    Playlist().DeleteAllRows();
    responder->shown.clear();
    const FolderItem file(testsupport::WriteFile(QStringLiteral("Music/") + QLatin1String(c.name), c.bytes));
    window->AddChosenFilesToPlaylist({file});
    WaitForTheAdd();
    EXPECT_EQ(Playlist().ListCount(), c.added ? 1 : 0);
    // Row and record go together: a refused file must leave neither, or a later add would find it
    // as a known song and skip the reading of the file.
    EXPECT_EQ(Record(file, c.type).has_value(), c.added);
    if (c.added) {
      EXPECT_TRUE(responder->shown.empty());
      continue;
    }
    // A refused file gives exactly one message, whose first text names the file and whose second
    // gives the reason. The wording is the same for cut, empty and foreign content.
    ASSERT_EQ(responder->shown.size(), 1u);
    EXPECT_EQ(responder->shown[0].texts,
              (QStringList{QStringLiteral("Could not add the file ") + QLatin1String(c.name) + QStringLiteral("."),
                           QStringLiteral("The file is either damaged or not an audio or MIDI file.")}));
  }
}

TEST_F(AddSongs, TitlesAndCueFilesFoundByTitle) {
  const QString longTitle = QStringLiteral("A Very Long Song Title That Goes On And On");
  testsupport::WriteFile(QStringLiteral("LightShowFolder/Intro.lsh"), "show");
  testsupport::WriteFile(QStringLiteral("MIDISequencesFolder/Intro.mds"), "seq");
  // Cue files are looked up by the first 31 characters of the title, so this one is named "A Very
  // Long Song Title That Goe.hks". A lookup by the full title would miss it.
  testsupport::WriteFile(QStringLiteral("HotkeySequencesFolder/") + longTitle.left(31) + ".hks", "keys");
  // A cue file with an empty base name. It belongs to the last case, where stripping the numbers
  // from "01 02" leaves an empty title and the lookup then asks for ".lsh".
  testsupport::WriteFile(QStringLiteral("LightShowFolder/.lsh"), "show of no name");
  // The first two cases share a file: with stripping on the title is "Intro" and both cue files
  // match, with stripping off it is "07 - Intro" and none does. The third has the matching title
  // "Intro" but auto-open is off, so its cue cells stay empty even though the files exist.
  const struct {
    const char* file;
    bool strip, autoOpen;
    QString title;
    bool light, midi, hotkey;
  } cases[] = {
      {"Music/07 - Intro.wav", true, true, "Intro", true, true, false},
      {"Music/07 - Intro.wav", false, true, "07 - Intro", false, false, false},
      {"Music/Intro.wav", false, false, "Intro", false, false, false},
      {"Music/A Very Long Song Title That Goes On And On.wav", false, true, longTitle, false, false, true},
      {"Music/01 02.wav", true, true, "", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    db::CloseDatabase();  // every file takes the new-song road
    PrefsStore::SetPrefBoolean(QStringLiteral("StripLeadingNumbers"), c.strip);
    PrefsStore::SetPrefBoolean(QStringLiteral("AutoOpenSequences"), c.autoOpen);
    Playlist().DeleteAllRows();
    window->OpenSongToPlayList(WriteSong(QLatin1String(c.file)));
    ASSERT_EQ(Playlist().ListCount(), 1);
    EXPECT_EQ(Cell(0, col::Song), c.title);
    auto expectCue = [&](int column, bool found, const QString& relative) {
      // A found cue is stored as a saved file reference, not as a plain path, and one not found
      // leaves the cell empty.
      EXPECT_EQ(Cell(0, column), found ? MakeSavedFileReference(FolderItem(QDir(home).filePath(relative))) : QString())
          << "column " << column;
    };
    expectCue(col::LightshowFilename, c.light, "LightShowFolder/" + c.title.left(31) + ".lsh");
    expectCue(col::MIDIEventsFilename, c.midi, "MIDISequencesFolder/" + c.title.left(31) + ".mds");
    expectCue(col::HotkeyEventsFilename, c.hotkey, "HotkeySequencesFolder/" + c.title.left(31) + ".hks");
  }
}

TEST_F(AddSongs, TitleThatCannotBeAFileNameFindsNoCueFile) {
  db::CloseDatabase();
  // A stored title naming another folder must not reach outside the cue folder.
  testsupport::WriteFile(QStringLiteral("Secret.lsh"), "outside");
  // Secret.lsh lies beside the light show folder, so "../Secret" with ".lsh" added would lead from
  // that folder straight to it. That is the path the lookup has to refuse.
  const FolderItem song = WriteSong(QStringLiteral("Music/Song.wav"));
  window->OpenSongToPlayList(song);
  ASSERT_EQ(Playlist().ListCount(), 1);
  // A file name cannot contain a slash, so such a title cannot come from a file. It is put into
  // the cell and saved to the record by hand; the database is reopened just before the save
  // because the first add ran with it closed.
  Playlist().SetCell(0, col::Song, QStringLiteral("../Secret"));
  db::OpenDatabase();
  db::SaveSongToDatabase(0);
  window->OpenSongToPlayList(song);  // known now: title from the record
  ASSERT_EQ(Playlist().ListCount(), 2);
  EXPECT_EQ(Cell(1, col::Song), "../Secret");
  EXPECT_EQ(Cell(1, col::LightshowFilename), QString());
}

// --- known songs: the row from the record ---------------------------------------

TEST_F(AddSongs, SecondAddOfTheSameFileIsBuiltFromTheRecord) {
  const FolderItem song = WriteSong(QStringLiteral("Music/Anthem.wav"), 2.0);
  // Own.lsh is the user's choice and Anthem.lsh is what a search by title would find. Two
  // different files are needed to see whether the stored choice survives the second add.
  const FolderItem ownShow(testsupport::WriteFile(QStringLiteral("shows/Own.lsh"), "show"));
  testsupport::WriteFile(QStringLiteral("LightShowFolder/Anthem.lsh"), "by title");
  const FolderItem byTitleSequence(testsupport::WriteFile(QStringLiteral("MIDISequencesFolder/Anthem.mds"), "seq"));
  // Auto-open is off for the first add, so the first row and its record start without cue files.
  // It is switched on again before the second add, which is then the only one that can search by
  // title.
  PrefsStore::SetPrefBoolean(QStringLiteral("AutoOpenSequences"), false);
  window->OpenSongToPlayList(song);
  ASSERT_EQ(Playlist().ListCount(), 1);
  // The user's settings for the song, written to its record.
  Playlist().SetCell(0, col::Vol, QStringLiteral("80"));
  // The value is written without a sign and comes back as "+3": the row built from the record puts
  // the tuning into its signed form, while the volume is copied unchanged.
  Playlist().SetCell(0, col::Tun, QStringLiteral("3"));
  Playlist().SetCell(0, col::StopOnOff, QString());
  Playlist().SetCell(0, col::LightshowFilename, MakeSavedFileReference(ownShow));
  Playlist().SetCell(0, col::Count, QStringLiteral("7"));
  Playlist().SetCell(0, col::Rating, QStringLiteral("4.5"));
  Playlist().SetCell(0, col::TrackforLyricText, QStringLiteral("2"));
  // Copies row 0 as it now stands to the song's record. Without this step the second add would see
  // the values from the first add and none of the settings above.
  db::SaveSongToDatabase(0);
  PrefsStore::SetPrefBoolean(QStringLiteral("AutoOpenSequences"), true);
  // The file is not opened on this road: a vanished file is still added.
  QFile::resize(song.Path(), 10);
  window->SetupButtonViewButtons();

  window->OpenSongToPlayList(song);

  ASSERT_EQ(Playlist().ListCount(), 2);
  EXPECT_EQ(Cell(1, col::RowNumber), "2");
  EXPECT_EQ(Cell(1, col::Song), "Anthem");
  EXPECT_EQ(Cell(1, col::Vol), "80");
  EXPECT_EQ(Cell(1, col::Tun), "+3");
  EXPECT_EQ(Cell(1, col::StopOnOff), QString());  // copied as stored, empty too
  EXPECT_EQ(Cell(1, col::Count), "7");
  EXPECT_EQ(Cell(1, col::Rating), "4.5");
  EXPECT_EQ(Cell(1, col::TrackforLyricText), "2");
  EXPECT_EQ(Cell(1, col::SongLength), Cell(0, col::SongLength));
  EXPECT_EQ(Cell(1, col::Length), "0:02");
  EXPECT_EQ(Cell(1, col::FileTypeString), "Wave");
  // The stored light show stays; the empty sequence cell is found by title.
  EXPECT_EQ(Cell(1, col::LightshowFilename), MakeSavedFileReference(ownShow));
  EXPECT_EQ(Cell(1, col::MIDIEventsFilename), MakeSavedFileReference(byTitleSequence));
  EXPECT_EQ(Cell(1, col::HotkeyEventsFilename), QString());
  // A playlist file is shown: the button goes behind the highest position.
  EXPECT_EQ(Cell(1, col::ButtonViewConfig), "42,3,2,0");
}

TEST_F(AddSongs, KnownSongLayoutDependsOnTheShownList) {
  const FolderItem song = WriteSong(QStringLiteral("Music/Known.wav"));
  window->OpenSongToPlayList(song);  // now known
  const struct {
    int libraryRow;
    QString firstLayout;
    // In the first case the canvas 65 by 4 is taken over from the first row, position 9 leads to
    // 10, and the colour is the preference 5, not the first row's 2. In a library view the cell is
    // expected to stay empty.
    QString expected;
  } cases[] = {
      {4, "65,4,9,2", "65,4,10,5"},  // behind the highest position, colour preference
      {4, "", "43,1,2,5"},           // a first row without layout lays the canvas out as 43 x 1
      {0, "65,4,9,2", ""},           // a library view gives its own layouts
      {3, "65,4,9,2", ""},
  };
  PrefsStore::SetPrefString(QStringLiteral("DefaultButtonViewColor"), QStringLiteral("5"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.libraryRow);
    Playlist().DeleteAllRows();
    QStringList first;
    // A row must have a cell for each column, since cells are addressed by index. It starts with
    // all of them empty and then gets only the ones the case needs.
    for (int i = 0; i < col::ColumnCount; ++i) first << QString();
    first[col::Song] = QStringLiteral("First");
    first[col::ButtonViewConfig] = c.firstLayout;
    Playlist().AddRow(first);
    window->SetupButtonViewButtons();
    // Choosing the list here changes nothing but the index, because SetUp removed the Change
    // handler; the row added above stays in place.
    window->PlayListLibraryList->SetListIndex(c.libraryRow);
    window->OpenSongToPlayList(song);
    ASSERT_EQ(Playlist().ListCount(), 2);
    EXPECT_EQ(Cell(1, col::ButtonViewConfig), c.expected);
  }
}

// With the database closed the song is new, and a new song does not search for a free position.
// The first row already holds position 2, yet the second row gets 2 as well. The canvas 30 by 5 is
// copied from the first row, but the colour is 0 and not that row's 1.
TEST_F(AddSongs, NewSongPositionIsItsRowNumberEvenWhenTaken) {
  db::CloseDatabase();
  QStringList first;
  for (int i = 0; i < col::ColumnCount; ++i) first << QString();
  first[col::ButtonViewConfig] = QStringLiteral("30,5,2,1");
  Playlist().AddRow(first);
  window->OpenSongToPlayList(WriteSong(QStringLiteral("Music/New.wav")));
  ASSERT_EQ(Playlist().ListCount(), 2);
  EXPECT_EQ(Cell(1, col::ButtonViewConfig), "30,5,2,0");
}

// Either lyric extension, .lyr or .ly4, counts as having lyrics; Silent has neither. The database
// stays open, so the second pass adds the same songs as known ones and checks the italics on that
// road too.
TEST_F(AddSongs, SongsWithoutLyricFileAreItalicWhenAsked) {
  testsupport::WriteFile(QStringLiteral("LyricsFolder/Old.lyr"), "words");
  testsupport::WriteFile(QStringLiteral("LyricsFolder/New.ly4"), "words");
  for (bool italicNames : {false, true}) {
    SCOPED_TRACE(italicNames);
    window->ItalicSongNames = italicNames;
    Playlist().DeleteAllRows();
    for (const char* name : {"Old", "New", "Silent"})
      window->OpenSongToPlayList(WriteSong(QStringLiteral("Music/%1.wav").arg(QLatin1String(name))));
    ASSERT_EQ(Playlist().ListCount(), 3);
    // A number column, the title and the play count stand for the row: the italics apply to more
    // than the title cell.
    for (int c : {int(col::RowNumber), int(col::Song), int(col::Count)}) {
      EXPECT_FALSE(Playlist().CellItalic(RowOf("Old"), c));
      EXPECT_FALSE(Playlist().CellItalic(RowOf("New"), c));
      EXPECT_EQ(Playlist().CellItalic(RowOf("Silent"), c), italicNames);
    }
  }
}

// --- the add dialog and the clean-up -------------------------------------------

TEST_F(AddSongs, ChosenFilesAreAddedInNameOrderAndTheLastIsReadied) {
  const FolderItem b = WriteSong(QStringLiteral("Music/b.wav"), 1.0);
  const FolderItem a = WriteSong(QStringLiteral("Music/a.wav"), 1.0);
  const FolderItem c = WriteSong(QStringLiteral("Music/c.mid"));
  // A leftover title, so that finding "c" at the end shows the add itself replaced it.
  window->MostRecentSongTitle = QStringLiteral("Old song");
  // The dialog reports its files in its own order; they are added by name.
  responder->fileLists.push_back(QStringList{b.Path(), a.Path(), c.Path()});
  window->AddToPlaylist();
  WaitForTheAdd();
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].kind, platform::Dialogs::FileRequest::OpenSeveral);
  ASSERT_EQ(Playlist().ListCount(), 3);
  EXPECT_EQ(Cell(0, col::Song), "a");
  EXPECT_EQ(Cell(1, col::Song), "b");
  EXPECT_EQ(Cell(2, col::Song), "c");
  // After the dialog add the last new row is selected, unlike the folder add, which ends on the
  // first row.
  EXPECT_EQ(Playlist().ListIndex(), 2);
  EXPECT_TRUE(window->WindowNeedsSaving);
  // Choosing the last row loads it: a MIDI song plays from its own copy.
  ASSERT_TRUE(window->WaveformPlayer1->HasMovie());
  EXPECT_TRUE(window->WaveformPlayer1->GetMovie()->Path().contains("TempSong-"));
  EXPECT_DOUBLE_EQ(window->MovieLength, window->WaveformPlayer1->Duration());
  EXPECT_DOUBLE_EQ(window->TuningLoopLeftPosition, 0.0);
  // The tuning loop is reset to span the whole new song, from zero to its full length, so no
  // limits from an earlier song carry over.
  EXPECT_DOUBLE_EQ(window->TuningLoopRightPosition, window->MovieLength);
  EXPECT_EQ(window->MostRecentSongTitle, "c");
  EXPECT_TRUE(window->WaveformPlayer1->isEnabled());
}

TEST_F(AddSongs, LoopEndingOfTheSelectedRowGivesTheLooperTheMovie) {
  for (const char* mode : {"LoopPartialStop", "On"}) {
    SCOPED_TRACE(mode);
    Playlist().DeleteAllRows();
    // The looper is emptied before each pass; otherwise a movie left there by the first mode would
    // satisfy the check for the second.
    window->MovieLooper2->SetMovie(nullptr);
    window->OpenSongToPlayList(WriteSong(QStringLiteral("Music/First.wav")));
    Playlist().SetCell(0, col::StopOnOff, QLatin1String(mode));
    Playlist().SetListIndex(0);
    window->AddChosenFilesToPlaylist({WriteSong(QStringLiteral("Music/Second.wav"))});
    WaitForTheAdd();
    // Whatever the ending, choosing the new row loads it and leaves it
    // waiting in the looper's second player too.
    ASSERT_TRUE(window->WaveformPlayer1->HasMovie());
    ASSERT_TRUE(window->MovieLooper2->HasMovie());
    EXPECT_EQ(window->MovieLooper2->GetMovie()->Path(), window->WaveformPlayer1->GetMovie()->Path());
    EXPECT_TRUE(window->WaveformPlayer1->GetMovie()->Path().endsWith("Second.wav"));
    EXPECT_EQ(Playlist().ListIndex(), 1);
  }
}

TEST_F(AddSongs, AddDialogStartsInTheAudioFolderAndCancelAddsNothing) {
  const FolderItem song = WriteSong(QStringLiteral("Music/Picked.wav"));
  responder->files.push_back(std::nullopt);
  window->AddToPlaylist();
  WaitForTheAdd();
  EXPECT_EQ(Playlist().ListCount(), 0);
  EXPECT_FALSE(window->WindowNeedsSaving);

  // One path in files answers the dialog for several files as well. The cancelled dialog above was
  // recorded too, which makes this request the second, at index 1.
  responder->files.push_back(song.Path());
  window->AddToPlaylist();
  WaitForTheAdd();
  ASSERT_EQ(Playlist().ListCount(), 1);
  EXPECT_EQ(Cell(0, col::Song), "Picked");
  EXPECT_TRUE(window->WindowNeedsSaving);
  ASSERT_EQ(responder->fileRequests.size(), 2u);
  EXPECT_EQ(responder->fileRequests[1].kind, platform::Dialogs::FileRequest::OpenSeveral);
  EXPECT_EQ(responder->fileRequests[1].startFolder, audio.Path());
}

TEST_F(AddSongs, LastFileWithoutMovieLeavesThePlayerAsItWas) {
  const FolderItem good = WriteSong(QStringLiteral("Music/a.wav"));
  const FolderItem bad(testsupport::WriteFile(QStringLiteral("Music/z.wav"), "broken"));
  // The files are passed in reverse, but by name "z.wav" is last, and the player is readied from
  // the last file only. As that one gives no movie, the good song gets its row while the player
  // stays empty and no row is selected.
  window->AddChosenFilesToPlaylist({bad, good});
  WaitForTheAdd();
  ASSERT_EQ(Playlist().ListCount(), 1);
  EXPECT_FALSE(window->WaveformPlayer1->HasMovie());
  EXPECT_EQ(Playlist().ListIndex(), -1);
  EXPECT_TRUE(window->WindowNeedsSaving);
}

// Every way songs are added reads them off the window's thread, through the
// library scan: the window's thread opens and reads no song file (here new
// songs of three kinds, whose lengths, instruments and tags are read, and a
// known one added last, which the player takes: from the dialog, chosen
// directly, from a folder, and with a loop ending on the selected row, whose
// looper takes the movie too). The add is not done at once; at its end the
// rows stand in the order chosen, the last is readied and the report is the
// one an add at once gave.
TEST_F(AddSongs, EveryAddReadsTheSongsOffTheWindowsThread) {
  // Chosen and LoopSelected make the same call; they differ only in the stop mode given to the
  // selected row before the add.
  enum class Way { Dialog, Chosen, Folder, LoopSelected };
  const struct {
    const char* name;
    Way way;
  } cases[] = {
      {"the add dialog", Way::Dialog},
      {"files chosen", Way::Chosen},
      {"a folder", Way::Folder},
      {"a loop ending selected", Way::LoopSelected},
  };
  // The "z" puts the known song last in name order in all four ways, so it is the one the player
  // is readied with when the last row is chosen.
  const FolderItem known = WriteSong(QStringLiteral("Music/Set/z Known.wav"), 1.0);
  window->OpenSongToPlayList(known);
  ASSERT_EQ(Playlist().ListCount(), 1);
  // Later cases count on this song being known, so its record has to be written before they start.
  db::FlushSongWrites();
  // The probe is written outside Music/Set, so the folder add does not pick it up as a further
  // song.
  const bool haveMp3 = QFile(WriteSong(QStringLiteral("Elsewhere/probe.mp3"), 1.0).Path()).size() > 128;
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Playlist().DeleteAllRows();
    window->OpenSongToPlayList(WriteSong(QStringLiteral("Music/First.wav")));
    Playlist().SetCell(0, col::StopOnOff, c.way == Way::LoopSelected ? QStringLiteral("LoopPartialStop") : QStringLiteral("On"));
    Playlist().SetListIndex(0);
    // Adding First and selecting it can leave media work and events pending. They are finished
    // here, so they neither count as file reads of the add under test nor put a movie back into
    // the player after it is cleared.
    platform::media::WaitForBackgroundMediaJobs();
    QCoreApplication::processEvents();
    window->WaveformPlayer1->SetMovie(nullptr);
    window->MovieLooper2->SetMovie(nullptr);
    window->WindowSaved();
    responder->shown.clear();
    // The number goes into the file names, so "a New1.wav" is followed by "a New2.wav" and each
    // case meets songs that are still new. Reused names would be known from the second case on.
    ++n;
    // New songs of this case, a file that is none, and the known song.
    QStringList titles;
    std::vector<FolderItem> files;
    for (const char* name : {"a New%1.wav", "b New%1.mid", "c New%1.mp3"}) {
      if (!haveMp3 && QLatin1String(name).endsWith(QLatin1String("mp3"))) continue;
      const QString file = QStringLiteral("Music/Set/") + QString::fromLatin1(name).arg(n);
      files.push_back(WriteSong(file, 1.0));
      titles << QFileInfo(file).completeBaseName();
    }
    const QString broken = QStringLiteral("d Broken%1.wav").arg(n);
    // The broken file goes into the list of files but not into the titles: it should show up in
    // the report and not as a row.
    files.push_back(FolderItem(testsupport::WriteFile(QStringLiteral("Music/Set/") + broken, "not audio")));
    files.push_back(known);
    titles << QStringLiteral("z Known");
    QStringList chosen;
    for (const FolderItem& file : files) chosen << file.Path();

    // Recording starts only after the test has written its own files, as those writes happen on
    // this same thread under the same folder. It runs until Stop, past the end of the add and the
    // loading of the player.
    testsupport::FileCalls calls;
    switch (c.way) {
      case Way::Dialog:
        // The dialog reports the files back to front, so rows in name order prove that the add
        // sorts them.
        responder->fileLists.push_back(QStringList{chosen.crbegin(), chosen.crend()});
        window->AddToPlaylist();
        break;
      case Way::Chosen:
      case Way::LoopSelected:
        window->AddChosenFilesToPlaylist(files);
        break;
      case Way::Folder:
        responder->files.push_back(QDir(home).filePath(QStringLiteral("Music/Set")));
        window->AddFolderToPlayList();
        break;
    }
    // Checked before the event loop gets a turn: the call has to return with the add still under
    // way.
    EXPECT_TRUE(window->LibraryViewBeingBuilt()) << "the window's thread added the songs at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->LibraryViewBeingBuilt(); }, 60000));
    platform::media::WaitForBackgroundMediaJobs();
    QCoreApplication::processEvents();
    calls.Stop();
    // The closing slash keeps the filter to paths inside the music folder and rules out names that
    // merely begin alike.
    const std::string songs = audio.Path().toStdString() + "/";
    QStringList read;
    const QString report = QString::fromStdString(calls.Report([&](const std::string& path) { return path.rfind(songs, 0) == 0; }));
    // Only unindented report lines that tell of an open or a read are collected; other recorded
    // calls on a song's path do not fail the test.
    for (const QString& line : report.split(QLatin1Char('\n')))
      if (!line.startsWith(QLatin1Char(' ')) && (line.contains(QLatin1String(" x open ")) || line.contains(QLatin1String(" x read "))))
        read << line;
    EXPECT_EQ(read, QStringList()) << "the window's thread read a song file";

    // The folder holds the songs of the cases before too.
    QStringList rows;
    // Row 0 is First and is skipped. In the folder case, the third, the list also holds songs
    // numbered 1 and 2, so only titles with a 3 and the known song are compared.
    for (int row = 1; row < Playlist().ListCount(); ++row)
      if (Cell(row, col::Song).contains(QString::number(n)) || Cell(row, col::Song) == "z Known") rows << Cell(row, col::Song);
    EXPECT_EQ(rows, titles);
    EXPECT_EQ(Cell(RowOf(titles.first()), col::Length), "0:01");
    // The titles follow the order in which the files were written, so index 1 is the MIDI song.
    // Index 2 is the MP3 only if one could be made, hence the condition below.
    EXPECT_EQ(Cell(RowOf(titles[1]), col::OriginalMIDIInstrumentString), "5,-1,-1,-1,-1,-1,-1,-1,-1,0,-1,-1,-1,-1,-1,-1");
    if (haveMp3) {
      EXPECT_EQ(Cell(RowOf(titles[2]), col::Artist), "The Band");
    }
    EXPECT_EQ(Playlist().ListIndex(), c.way == Way::Folder ? 0 : Playlist().LastIndex());
    EXPECT_TRUE(window->WindowNeedsSaving);
    ASSERT_TRUE(window->WaveformPlayer1->HasMovie());
    if (c.way == Way::LoopSelected) {
      ASSERT_TRUE(window->MovieLooper2->HasMovie());
      EXPECT_TRUE(window->MovieLooper2->GetMovie()->Path().endsWith("z Known.wav"));
    }
    const QStringList said = responder->ShownTexts();
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.first().startsWith(QStringLiteral("Could not add "))) << said.join(" | ").toStdString();
    // The folder add also meets the broken files of the earlier cases, three by then, so its
    // report differs from the one for a single file and only its opening words are checked.
    if (c.way != Way::Folder) {
      EXPECT_EQ(said, (QStringList{QStringLiteral("Could not add the file ") + broken + QStringLiteral("."),
                                   QStringLiteral("The file is either damaged or not an audio or MIDI file.")}));
    }
  }
}

// --- removing --------------------------------------------------------------------

TEST_F(AddSongs, RemovingSelectedRowsRenumbersAndSelectsTheFirst) {
  db::CloseDatabase();
  for (const char* name : {"One", "Two", "Three", "Four", "Five"})
    window->OpenSongToPlayList(WriteSong(QStringLiteral("Music/%1.wav").arg(QLatin1String(name))));
  ASSERT_EQ(Playlist().ListCount(), 5);
  // Multiple selection has to be allowed before the two rows are marked. The indexes count from
  // zero, so rows 1 and 3 are Two and Four, which are not adjacent: removing one shifts the other.
  Playlist().SetSelectionType(platform::ListBox::SelectionMultiple);
  Playlist().SetSelected(1, true);
  Playlist().SetSelected(3, true);
  window->CurrentLyric = QStringLiteral("words");
  // The five adds have marked the window as modified; clearing that here ties the mark found at
  // the end to the removal.
  window->WindowSaved();

  window->RemoveFromPlaylist();

  ASSERT_EQ(Playlist().ListCount(), 3);
  const char* titles[] = {"One", "Three", "Five"};
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(Cell(row, col::Song), QLatin1String(titles[row]));
    EXPECT_EQ(Cell(row, col::RowNumber), QString::number(row + 1));
    EXPECT_EQ(Cell(row, col::SavedSortOrder), QString::number(row + 1));
  }
  EXPECT_EQ(Playlist().ListIndex(), 0);
  EXPECT_EQ(Playlist().SelCount(), 1);
  EXPECT_EQ(window->CurrentLyric, QString());
  EXPECT_TRUE(window->WindowNeedsSaving);
  // The directory follows the rows.
  EXPECT_EQ(window->ButtonViewDirectory->ListCount(), 3);
  EXPECT_EQ(window->ButtonViewDirectory->Cell(2, 2), "Five");
}

TEST_F(AddSongs, RemovingEveryRowEmptiesAndDisablesThePlayer) {
  window->AddChosenFilesToPlaylist({WriteSong(QStringLiteral("Music/Only.wav"))});
  WaitForTheAdd();
  ASSERT_TRUE(window->WaveformPlayer1->HasMovie());
  // Given a known value so that the empty title checked at the end is the work of the removal.
  window->MostRecentSongTitle = QStringLiteral("Only");
  Playlist().SetListIndex(0);
  window->RemoveFromPlaylist();
  EXPECT_EQ(Playlist().ListCount(), 0);
  EXPECT_FALSE(window->WaveformPlayer1->HasMovie());
  EXPECT_FALSE(window->WaveformPlayer1->isEnabled());
  EXPECT_EQ(window->MostRecentSongTitle, QString());
  EXPECT_EQ(window->ButtonViewDirectory->ListCount(), 0);
}

// --- is the selected song a MIDI file ------------------------------------------

TEST_F(AddSongs, IsFileMIDIByNameThenByFileType) {
  // The files hold only the letter "x", so the answer cannot come from their contents. A name
  // without an extension counts as no MIDI file.
  const struct {
    const char* name;
    bool midi;
  } cases[] = {
      {"Song.MID", true}, {"Song.midi", true}, {"Song.m4a", false}, {"Song.smf", true},
      {"Song.kar", true}, {"Song", false},     {"Song.wav", false},  {"Song.mp3", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Playlist().DeleteAllRows();
    const FolderItem file(testsupport::WriteFile(QStringLiteral("Music/") + QLatin1String(c.name), "x"));
    QStringList row;
    for (int i = 0; i < col::ColumnCount; ++i) row << QString();
    row[col::SongFilename] = MakeSavedFileReference(file);
    Playlist().AddRow(row);
    EXPECT_FALSE(window->IsFileMIDI());  // nothing selected
    Playlist().SetListIndex(0);
    EXPECT_EQ(window->IsFileMIDI(), c.midi);
    // With the file gone the answer turns to false even for a MIDI name: the row's reference must
    // lead to an existing file before the name is considered.
    file.Delete();
    EXPECT_FALSE(window->IsFileMIDI());  // the reference no longer resolves
  }
}

}  // namespace
