// The song information window against a main window and a real song
// library: Get Info opens it for the selected row (and not without one), the
// opening shows the song's facts and writes nothing, the General page's
// edits reach the row, the record and the modified mark, the tabs switch
// the page layers, and the frame: OK and Return close it and take it out of
// the Window menu, the karaoke redraw, the start-up focus.
#include <gtest/gtest.h>

#include <QtCore/qtestsupport_core.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <QToolButton>

#include "app/GlobalState.h"
#include "app/MainMenu.h"
#include "midi/MIDIPlayer.h"
#include "platform/Clock.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "preferences/ui/GeneralPage.h"
#include "songinfo/ui/InfoEventsPage.h"
#include "songinfo/ui/InfoGeneralPage.h"
#include "songinfo/ui/InfoPages.h"
#include "songinfo/ui/InfoWindow.h"
#include "songinfo/SongFacts.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/SongRecordWrites.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"

using platform::FolderItem;
namespace db = DatabaseModule;
namespace col = PlaylistRow;

namespace {

QByteArray MidiSong() {
  // Format 1, two tracks, the second with a lyric event.
  return QByteArray::fromHex(
      "4D546864000000060001000200604D54726B0000000400FF2F00"
      "4D54726B0000001200FF05026C6100903C6460803C0000FF2F00");
}

// The captions of the Window menu's entries.
QStringList WindowMenuEntries() {
  QStringList captions;
  if (platform::MenuItem* menu = MainMenu::Menu().Find(QStringLiteral("WindowMenu")))
    for (int i = 0; i < menu->Count(); ++i) captions << menu->Item(i)->Caption;
  return captions;
}

// The song information windows on screen.
std::vector<InfoWindow*> OpenInfoWindows() {
  std::vector<InfoWindow*> found;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* info = qobject_cast<InfoWindow*>(widget); info && info->isVisible()) found.push_back(info);
  return found;
}

// An Events page that notes what the window asks of it, and whether the
// window was still in the Window menu when it was told of the closing.
class NotingEventsPage : public InfoEventsPage {
 public:
  NotingEventsPage(InfoWindow* window, QStringList* notes)
      : InfoEventsPage(window, window->Content()), notes_(notes), window_(window) {}
  void Shown() override { notes_->append(QStringLiteral("shown")); }
  void Left() override { notes_->append(QStringLiteral("left")); }
  void Closing() override {
    notes_->append(WindowMenuEntries().contains(window_->windowTitle()) ? QStringLiteral("closing, still listed")
                                                                         : QStringLiteral("closing, unlisted"));
  }

 private:
  QStringList* notes_;
  InfoWindow* window_;
};

class InfoWindowTest : public OpenedMainWindow {
 protected:
  void SetUp() override {
    clock = &platform::Clock::InstallHandClock(0);
    OpenedMainWindow::SetUp();
    // Selecting rows here only selects: the main window loads no song.
    window->Playlist->Change = nullptr;
    window->PlayListLibraryList->Change = nullptr;
    for (const char* name : {"All Songs in Library", "All Audio in Library", "All MIDI in Library",
                             "Top 25 Most Played", "Show"})
      window->PlayListLibraryList->AddRow(QString::fromLatin1(name));
    window->PlayListLibraryList->SetListIndex(4);
    window->WindowSaved();

    audio = FolderItem(QDir(testsupport::TestHome()).filePath(QStringLiteral("Music")));
    audio.CreateAsFolder();
    GlobalMethods::TheAudioFolder = audio;
    db::CreateNewDatabase();
    db::OpenDatabase();
  }
  void TearDown() override {
    for (InfoWindow* info : OpenInfoWindows()) delete info;
    OpenedMainWindow::TearDown();
    db::CloseDatabase();
  }

  // Appends a row for a song file below the audio folder (a reference that
  // names no file when `bytes` is null); stored in the database when asked.
  int AddSong(const QString& title, const QString& fileName, const QByteArray& bytes, bool inDatabase,
              const QString& type) {
    const QString path = audio.Path() + QLatin1Char('/') + fileName;
    if (!bytes.isNull()) testsupport::WriteFile(QStringLiteral("Music/") + fileName, bytes);
    QStringList row;
    col::MakeWhole(row);
    row[col::Song] = title;
    row[col::SongFilename] = MakeSavedFileReference(FolderItem(path));
    row[col::TrackforLyricText] = QStringLiteral("2");
    row[col::TrackforChordText] = QStringLiteral("3");
    row[col::MIDIChannelVolumes] = QString();
    row[col::Count] = QStringLiteral("4");
    row[col::LastDate] = QStringLiteral("Never");
    row[col::Category] = QStringLiteral("Row Category");
    row[col::Artist] = QStringLiteral("Row Artist");
    row[col::FileTypeString] = type;
    if (inDatabase) {
      QStringList stored = row;
      stored[col::Count] = QStringLiteral("9");
      stored[col::LastDate] = QStringLiteral("5/6/24");
      stored[col::Category] = QStringLiteral("Rock");
      stored[col::Artist] = QStringLiteral("The Band");
      EXPECT_TRUE(testsupport::WriteSongRow(stored));
    }
    window->Playlist->AddRow(row);
    return window->Playlist->ListCount() - 1;
  }

  QStringList Row(int row) const {
    QStringList cells;
    for (int column = 0; column < col::ColumnCount; ++column) cells << window->Playlist->Cell(row, column);
    return cells;
  }
  QStringList Record(int row) const {
    db::SongRecord record;
    if (db::ReadSongRecord(window->Playlist->Cell(row, col::SongFilename), &record) != db::Lookup::Found) return {};
    return record.values;
  }

  InfoWindow* GetInfo(int row) {
    window->Playlist->SetListIndex(row);
    window->GetInfoForPlayListItem();
    const std::vector<InfoWindow*> open = OpenInfoWindows();
    return open.size() == 1 ? open.front() : nullptr;
  }

  platform::HandClock* clock = nullptr;
  FolderItem audio;
};

}  // namespace

// The opening fills the General page from the file and the record (or the
// row) and leaves the row, the record, the modified mark and the engine's
// buffered MIDI song as they were.
TEST_F(InfoWindowTest, OpeningShowsTheSongAndWritesNothing) {
  struct Case {
    const char* what;
    QString title, file;
    QByteArray bytes;
    bool inDatabase;
    QString type;
    QString windowTitle, kind, channels, playCount, lastPlayed, category, artist;
  };
  const std::vector<Case> cases = {
      {"an audio song of the library", "Wave Song", "Wave Song.wav", mediatest::MakeWav(44100, 44100, 2), true,
       "Wave", "Info for \"Wave Song\"", "WAVE audio file", "Stereo", "9", "5/6/24", "Rock", "The Band"},
      {"a MIDI song not in the library", "Midi Song", "Midi Song.mid", MidiSong(), false, "MIDI",
       "Info for \"Midi Song\"", "MIDI file", "2 Tracks", "4", "Never", "Row Category", "Row Artist"},
      {"a song whose file is missing", "Lost Song", "Lost Song.mp3", QByteArray(), false, "MP3", "Info for",
       "Unknown", "Not Available", "4", "Never", "Row Category", "Row Artist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int row = AddSong(c.title, c.file, c.bytes, c.inDatabase, c.type);
    const QStringList rowBefore = Row(row);
    const QStringList recordBefore = Record(row);
    const std::shared_ptr<const MIDIPlayer::ParsedSong> buffered = MIDIPlayer::BufferedSong();

    QPointer<InfoWindow> info = GetInfo(row);
    ASSERT_TRUE(info);
    const InfoGeneralPage& general = *info->GeneralPage;
    EXPECT_EQ(info->EditedRow, row);
    EXPECT_FALSE(info->Opening);
    EXPECT_EQ(info->windowTitle(), c.windowTitle);
    EXPECT_TRUE(WindowMenuEntries().contains(c.windowTitle));
    // The row's title even when its file is gone: one keystroke must not
    // replace the whole title.
    EXPECT_EQ(general.SongTitle->text(), c.title);
    EXPECT_EQ(general.Kind->text(), c.kind);
    EXPECT_EQ(general.Channels->text(), c.channels);
    EXPECT_EQ(general.PlayCount->text(), c.playCount);
    EXPECT_EQ(general.LastPlayedDate->text(), c.lastPlayed);
    EXPECT_EQ(general.UserCategory->text(), c.category);
    EXPECT_EQ(general.Artist->text(), c.artist);
    if (c.bytes.isNull()) {
      EXPECT_EQ(general.FileLocation->text(), QStringLiteral("Label:"));
    } else {
      EXPECT_EQ(general.FileLocation->text(), audio.Path() + QLatin1Char('/') + c.file);
      EXPECT_EQ(general.FileSize->text(), SongFacts::SizeText(c.bytes.size()));
    }

    EXPECT_EQ(Row(row), rowBefore);
    EXPECT_EQ(Record(row), recordBefore);
    EXPECT_FALSE(window->WindowNeedsSaving);
    EXPECT_EQ(MIDIPlayer::BufferedSong(), buffered);
    info->OKButton->click();
    EXPECT_TRUE(OpenInfoWindows().empty());
  }
}

// Songs added from real tagged files: the artist read from the tag is drawn
// from its first letter on, also when it is wider than its field, and the
// sample rate is given in hertz.
TEST_F(InfoWindowTest, TaggedSongsShowTheirArtistWholeAndTheirRateInHertz) {
  struct Case {
    const char* fixture;  // below tests/fixtures
    QString artist, sampleRate;
    bool widerThanField;
  };
  const Case cases[] = {
      {"third_party/mutagen/id3v22-test.mp3", "Anais Mitchell", "44100 Hz", true},
      {"mp3tags/v23-mutagen.mp3", "The Artist", "44100 Hz", false},
      {"third_party/mutagen/silence-2s-PCM-44100-16-ID3v23.wav", "", "44100 Hz", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const QString copy = audio.Path() + QLatin1Char('/') + QFileInfo(QString::fromUtf8(c.fixture)).fileName();
    ASSERT_TRUE(QFile::copy(testsupport::TestFixture(QString::fromUtf8(c.fixture)), copy));
    const int before = window->Playlist->ListCount();
    window->AddChosenFilesToPlaylist({FolderItem(copy)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->LibraryViewBeingBuilt(); }, 60000));
    ASSERT_EQ(window->Playlist->ListCount(), before + 1);

    QPointer<InfoWindow> info = GetInfo(window->Playlist->LastIndex());
    ASSERT_TRUE(info);
    QLineEdit* artist = info->GeneralPage->Artist;
    EXPECT_EQ(artist->text(), c.artist);
    EXPECT_EQ(info->GeneralPage->SampleRate->text(), c.sampleRate);
    EXPECT_EQ(artist->fontMetrics().horizontalAdvance(artist->text()) > artist->contentsRect().width(),
              c.widerThanField);
    // What the field draws is the text from its start.
    const QImage shown = artist->grab().toImage();
    artist->home(false);
    EXPECT_EQ(shown, artist->grab().toImage());
    info->OKButton->click();
  }
}

// The General page says what the file holds. A name of the MP3 kind does
// not make an MP3: an M4A (damaged or plain) shows its container, codec,
// rate and channels, and no MPEG frame facts read out of its AAC bytes. A
// fact the file does not give says "Not Available", the same for every
// kind: a tag an MP3 lacks as a tag a WAVE cannot have. A WAVE named as an
// M4A whose header gives a rate no decoder plays (which the player refuses)
// shows none of its header's facts.
TEST_F(InfoWindowTest, TheGeneralPageSaysWhatTheFileIs) {
  const QString leftOut = QStringLiteral("Not Available");
  struct Case {
    const char* fixture;  // below tests/fixtures
    QString kind, format, bitRate, sampleRate, channels, id3Tag, encodedWith;
    QString copiedAs = {};  // the copy's name, when not the fixture's
  };
  const Case cases[] = {
      // Said to be mono; its 5.1 and stereo frames are not what the header says.
      {"reproducers/media/m4a-mono-six-stereo-remuxed.m4a", "MPEG-4 audio file", "AAC LC", "164 kbps", "44100 Hz",
       "Mono", leftOut, "Lavf59.27.100"},
      {"media/plain-aac-48k-stereo.m4a", "MPEG-4 audio file", "AAC LC", "43 kbps", "48000 Hz", "Stereo", leftOut,
       leftOut},
      {"media/tagless-22k-mono.mp3", "MP3 audio file", "MPEG Version 2.0, Layer III", "32 kbps", "22050 Hz", "Mono",
       leftOut, leftOut},
      {"mp3tags/v23-mutagen.mp3", "MP3 audio file", "MPEG Version 1.0, Layer III", "32 kbps", "44100 Hz", "Mono",
       "ID3v2", leftOut},
      {"mp3tags/v24-ffmpeg-long-frames-first.mp3", "MP3 audio file", "MPEG Version 1.0, Layer III", "32 kbps",
       "44100 Hz", "Mono", "ID3v2", "Lavf59.27.100"},
      {"third_party/mutagen/silence-2s-PCM-44100-16-ID3v23.wav", "WAVE audio file", leftOut, "1411.2 kbps",
       "44100 Hz", "Stereo", leftOut, leftOut},
      {"reproducers/media/wav-rate-1761651780Hz.wav", "WAV / WAVE (Waveform Audio) file", leftOut, leftOut, leftOut,
       leftOut, leftOut, leftOut, "Damaged.m4a"},
      {"reproducers/media/wav-rate-117484612Hz.wav", "WAV / WAVE (Waveform Audio) file", leftOut, leftOut, leftOut,
       leftOut, leftOut, leftOut, "Damaged2.m4a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const QString copy = audio.Path() + QLatin1Char('/') +
                         (c.copiedAs.isEmpty() ? QFileInfo(QString::fromUtf8(c.fixture)).fileName() : c.copiedAs);
    // A damaged file is refused when it is added: it was damaged after.
    const QString added = c.copiedAs.isEmpty() ? QString::fromUtf8(c.fixture) : "media/plain-aac-48k-stereo.m4a";
    ASSERT_TRUE(QFile::copy(testsupport::TestFixture(added), copy));
    const int before = window->Playlist->ListCount();
    window->AddChosenFilesToPlaylist({FolderItem(copy)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->LibraryViewBeingBuilt(); }, 60000));
    ASSERT_EQ(window->Playlist->ListCount(), before + 1);
    if (!c.copiedAs.isEmpty()) {
      ASSERT_TRUE(QFile::remove(copy));
      ASSERT_TRUE(QFile::copy(testsupport::TestFixture(QString::fromUtf8(c.fixture)), copy));
    }

    QPointer<InfoWindow> info = GetInfo(window->Playlist->LastIndex());
    ASSERT_TRUE(info);
    const InfoGeneralPage& general = *info->GeneralPage;
    EXPECT_EQ(general.Kind->text(), c.kind);
    EXPECT_EQ(general.SongFormat->text(), c.format);
    EXPECT_EQ(general.BitRate->text(), c.bitRate);
    EXPECT_EQ(general.SampleRate->text(), c.sampleRate);
    EXPECT_EQ(general.Channels->text(), c.channels);
    const struct {
      const char* caption;
      const QLabel* value;
      const QString& expected;
    } tagRows[] = {{"StaticText9", general.ID3Tag, c.id3Tag}, {"StaticText10", general.EncodedWith, c.encodedWith}};
    for (const auto& tag : tagRows) {
      SCOPED_TRACE(tag.caption);
      const auto* caption = general.findChild<QLabel*>(QString::fromLatin1(tag.caption));
      ASSERT_TRUE(caption);
      EXPECT_TRUE(caption->isVisibleTo(info));
      EXPECT_TRUE(tag.value->isVisibleTo(info));
      EXPECT_EQ(tag.value->text(), tag.expected);
    }
    // Nothing the page shows is the design's placeholder.
    for (const QLabel* label : general.findChildren<QLabel*>()) {
      if (label->isVisibleTo(info)) {
        EXPECT_NE(label->text(), QStringLiteral("Label:")) << label->objectName().toStdString();
      }
    }
    info->OKButton->click();
  }
}

// Every edit of the General page goes at once into the edited row and the
// song's record; only the title, which playlist files store, marks the
// playlist modified, and only when a playlist file is shown.
TEST_F(InfoWindowTest, GeneralEditsReachTheRowTheRecordAndTheModifiedMark) {
  struct Case {
    const char* what;
    std::function<void(InfoGeneralPage&)> edit;
    int column;
    db::SongColumn field;
    QString stored;
    int libraryRow;
    bool marksModified;
    QString last;  // the record's last play date afterwards
  };
  const std::vector<Case> cases = {
      {"a new title", [](InfoGeneralPage& p) { p.SongTitle->setText(QStringLiteral("New Title")); }, col::Song,
       db::ColSongName, "New Title", 4, true, "5/6/24"},
      {"a new title in a library view",
       [](InfoGeneralPage& p) { p.SongTitle->setText(QStringLiteral("Library Title")); }, col::Song,
       db::ColSongName, "Library Title", 0, false, "5/6/24"},
      // The field opens showing its start; End takes the cursor behind the text.
      {"a typed category",
       [](InfoGeneralPage& p) {
         QTest::keyClick(p.UserCategory, Qt::Key_End);
         QTest::keyClicks(p.UserCategory, QStringLiteral("!"));
       },
       col::Category, db::ColCategory, "Rock!", 4, false, "5/6/24"},
      {"an emptied artist", [](InfoGeneralPage& p) { p.Artist->clear(); }, col::Artist, db::ColArtist, "", 4,
       false, "5/6/24"},
      {"a count up", [](InfoGeneralPage& p) { p.CountChanger->UpButton()->click(); }, col::Count, db::ColCount,
       "10", 4, false, "Never"},
      {"a count down", [](InfoGeneralPage& p) { p.CountChanger->DownButton()->click(); }, col::Count, db::ColCount,
       "8", 4, false, "Never"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window->PlayListLibraryList->SetListIndex(c.libraryRow);
    window->WindowSaved();
    const int row = AddSong(QStringLiteral("Song"), QStringLiteral("Song %1.wav").arg(window->Playlist->ListCount()),
                            mediatest::MakeWav(4410, 44100, 2), true, QStringLiteral("Wave"));
    InfoWindow* info = GetInfo(row);
    ASSERT_NE(info, nullptr);
    c.edit(*info->GeneralPage);
    EXPECT_EQ(window->Playlist->Cell(row, c.column), c.stored);
    const QStringList record = Record(row);
    ASSERT_EQ(record.size(), db::kSongColumnCount);
    EXPECT_EQ(record.at(c.field - 1), c.stored);
    // The arrows store the count together with the row's last play date
    // (column 28, which they leave as it is); the other edits leave it alone.
    EXPECT_EQ(record.at(db::ColLast - 1), c.last);
    EXPECT_EQ(window->Playlist->Cell(row, col::LastDate), QStringLiteral("Never"));
    EXPECT_EQ(info->GeneralPage->LastPlayedDate->text(), QStringLiteral("5/6/24"));
    EXPECT_EQ(window->WindowNeedsSaving, c.marksModified);
    delete info;
  }
}

// The arrows count from what the label shows; down stops at 0 and then
// writes nothing at all.
TEST_F(InfoWindowTest, CountArrows) {
  struct Case {
    const char* shown;
    bool up;
    const char* after;
    const char* cell;  // column 27 afterwards
  };
  for (const Case& c : {Case{"0", true, "1", "1"}, Case{"0", false, "0", "4"}, Case{"none", true, "1", "1"},
                        Case{"5", false, "4", "4"}, Case{"1", false, "0", "0"}}) {
    SCOPED_TRACE(std::string(c.shown) + (c.up ? " up" : " down"));
    const int row =
        AddSong(QStringLiteral("Count"), QStringLiteral("Count.wav"), mediatest::MakeWav(4410, 44100, 2), false,
                QStringLiteral("Wave"));
    InfoWindow* info = GetInfo(row);
    ASSERT_NE(info, nullptr);
    info->GeneralPage->PlayCount->setText(QString::fromLatin1(c.shown));
    if (c.up)
      info->GeneralPage->CountChanger_Up();
    else
      info->GeneralPage->CountChanger_Down();
    EXPECT_EQ(info->GeneralPage->PlayCount->text(), QString::fromLatin1(c.after));
    EXPECT_EQ(window->Playlist->Cell(row, col::Count), QString::fromLatin1(c.cell));
    delete info;
  }
}

// During a show the selection moves on while the window is open: the edits
// still go to the row the window was opened for.
TEST_F(InfoWindowTest, EditsGoToTheRowTheWindowWasOpenedFor) {
  const int first = AddSong(QStringLiteral("First"), QStringLiteral("First.wav"), mediatest::MakeWav(4410, 44100, 2),
                            false, QStringLiteral("Wave"));
  const int second = AddSong(QStringLiteral("Second"), QStringLiteral("Second.wav"),
                             mediatest::MakeWav(4410, 44100, 2), false, QStringLiteral("Wave"));
  InfoWindow* info = GetInfo(first);
  ASSERT_NE(info, nullptr);
  window->Playlist->SetListIndex(second);
  info->GeneralPage->SongTitle->setText(QStringLiteral("Renamed"));
  info->GeneralPage->Artist->setText(QStringLiteral("Someone"));
  EXPECT_EQ(window->Playlist->Cell(first, col::Song), QStringLiteral("Renamed"));
  EXPECT_EQ(window->Playlist->Cell(first, col::Artist), QStringLiteral("Someone"));
  EXPECT_EQ(window->Playlist->Cell(second, col::Song), QStringLiteral("Second"));
  EXPECT_EQ(window->Playlist->Cell(second, col::Artist), QStringLiteral("Row Artist"));
}

// Get Info, from the playlist or the Audio menu, opens a new window for the
// selected row; with no row selected there is nothing to show.
TEST_F(InfoWindowTest, GetInfoOpensAWindowForTheSelectedRowOnly) {
  AddSong(QStringLiteral("One"), QStringLiteral("One.wav"), mediatest::MakeWav(4410, 44100, 2), false,
          QStringLiteral("Wave"));
  const int two = AddSong(QStringLiteral("Two"), QStringLiteral("Two.wav"), mediatest::MakeWav(4410, 44100, 2),
                          false, QStringLiteral("Wave"));
  window->Playlist->SetListIndex(-1);
  window->GetInfoForPlayListItem();
  EXPECT_TRUE(window->HandleMenuCommand(QStringLiteral("AudioGetInfo"), -1));
  EXPECT_TRUE(OpenInfoWindows().empty());
  EXPECT_TRUE(responder->shown.empty());

  window->Playlist->SetListIndex(two);
  EXPECT_TRUE(window->HandleMenuCommand(QStringLiteral("AudioGetInfo"), -1));
  const std::vector<InfoWindow*> open = OpenInfoWindows();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open.front()->EditedRow, two);
  EXPECT_EQ(open.front()->GeneralPage->SongTitle->text(), QStringLiteral("Two"));
  EXPECT_TRUE(open.front()->isModal());
}

// OK and Return close the window; it leaves the Window menu and goes away.
TEST_F(InfoWindowTest, ClosingLeavesTheWindowMenu) {
  const int row = AddSong(QStringLiteral("Closing"), QStringLiteral("Closing.wav"),
                          mediatest::MakeWav(4410, 44100, 2), false, QStringLiteral("Wave"));
  const QString title = QStringLiteral("Info for \"Closing\"");
  for (const bool byReturn : {false, true}) {
    SCOPED_TRACE(byReturn ? "Return" : "OK");
    QPointer<InfoWindow> info = GetInfo(row);
    ASSERT_TRUE(info);
    EXPECT_EQ(WindowMenuEntries().count(title), 1);
    if (byReturn)
      QTest::keyClick(info->GeneralPage->Artist, Qt::Key_Return);
    else
      QTest::mouseClick(info->OKButton, Qt::LeftButton);
    EXPECT_FALSE(WindowMenuEntries().contains(title));
    EXPECT_TRUE(OpenInfoWindows().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(info);
  }
}

// The tabs show one page layer at a time; the tab strip takes its clicks
// although the page layers lie over it.
TEST_F(InfoWindowTest, TabsSwitchThePageLayers) {
  const int row = AddSong(QStringLiteral("Tabs"), QStringLiteral("Tabs.wav"), mediatest::MakeWav(4410, 44100, 2),
                          false, QStringLiteral("Wave"));
  InfoWindow* info = GetInfo(row);
  ASSERT_NE(info, nullptr);
  QTabBar* tabs = info->TabPanel1->tabBar();
  for (int tab : {3, 1, 2, 0}) {
    SCOPED_TRACE(tab);
    const QPoint onTab = tabs->mapTo(info->Content(), tabs->tabRect(tab).center());
    QWidget* hit = info->Content()->childAt(onTab);
    ASSERT_EQ(hit, tabs);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    EXPECT_EQ(info->TabPanel1->currentIndex(), tab);
    EXPECT_EQ(info->LastDisplayedTab, tab);
    for (int page = 0; page < 4; ++page) EXPECT_EQ(info->Page(page)->isVisible(), page == tab) << page;
  }
  // The General page's controls take their clicks through the layers.
  const QPoint onTitle = info->GeneralPage->SongTitle->geometry().center();
  EXPECT_EQ(info->Content()->childAt(onTitle), info->GeneralPage->SongTitle);
}

// Karaoke and movie files make the window one pixel taller until the
// refresh timer puts it back; other files leave it alone.
TEST_F(InfoWindowTest, KaraokeRedraw) {
  const int row = AddSong(QStringLiteral("Frame"), QStringLiteral("Frame.wav"), mediatest::MakeWav(4410, 44100, 2),
                          false, QStringLiteral("Wave"));
  InfoWindow* info = GetInfo(row);
  ASSERT_NE(info, nullptr);
  clock->AdvanceMilliseconds(20);
  const int height = info->Height();
  EXPECT_EQ(height, 500);
  struct Case {
    const char* name;
    bool grows;
  };
  for (const Case& c : {Case{"Song.KAR", true}, Case{"clip.Mpg", true}, Case{".mov", true}, Case{"Film.mov", true},
                        Case{"Song.kar.txt", false}, Case{"clip.mpeg", false}, Case{"Song.mid", false}}) {
    SCOPED_TRACE(c.name);
    info->CureKaraokeBug(FolderItem(audio.Path() + QLatin1Char('/') + QString::fromLatin1(c.name)));
    EXPECT_EQ(info->Height(), c.grows ? height + 1 : height);
    clock->AdvanceMilliseconds(1);
    EXPECT_EQ(info->Height(), height);
  }
}

// After the opening no field keeps the keyboard focus.
TEST_F(InfoWindowTest, StartupTimerTakesTheFocusAway) {
  const int row = AddSong(QStringLiteral("Focus"), QStringLiteral("Focus.wav"), mediatest::MakeWav(4410, 44100, 2),
                          false, QStringLiteral("Wave"));
  InfoWindow* info = GetInfo(row);
  ASSERT_NE(info, nullptr);
  info->GeneralPage->SongTitle->setFocus();
  ASSERT_EQ(info->focusWidget(), info->GeneralPage->SongTitle);
  clock->AdvanceMilliseconds(10);
  EXPECT_NE(info->focusWidget(), info->GeneralPage->SongTitle);
}

// The row is the loaded song only while the main window's loaded song is
// this row's song with these settings.
TEST_F(InfoWindowTest, RowIsLoadedSong) {
  const int loaded = AddSong(QStringLiteral("Loaded"), QStringLiteral("Loaded.wav"),
                             mediatest::MakeWav(4410, 44100, 2), false, QStringLiteral("Wave"));
  const int other = AddSong(QStringLiteral("Other"), QStringLiteral("Other.wav"), mediatest::MakeWav(4410, 44100, 2),
                            false, QStringLiteral("Wave"));
  window->MostRecentSongTitle = QStringLiteral("Loaded");
  window->Loaded.key = window->SongKeyOf(loaded);
  InfoWindow* info = GetInfo(loaded);
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->RowIsLoadedSong());
  delete info;
  info = GetInfo(other);
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(info->RowIsLoadedSong());
  delete info;
  // No song loaded at all.
  window->MostRecentSongTitle.clear();
  info = GetInfo(loaded);
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(info->RowIsLoadedSong());
}

// A row whose reference names a folder: no file facts and no song title in
// the window's title, but the redraw for a ".mov" name still runs.
TEST_F(InfoWindowTest, ARowNamingAFolder) {
  FolderItem folder(audio.Path() + QStringLiteral("/Concert.mov"));
  ASSERT_TRUE(folder.CreateAsFolder());
  const int row = AddSong(QStringLiteral("Concert"), QStringLiteral("Concert.mov"), QByteArray(), false,
                          QStringLiteral("Movie"));
  const QStringList before = Row(row);
  InfoWindow* info = GetInfo(row);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->windowTitle(), QStringLiteral("Info for"));
  EXPECT_EQ(info->GeneralPage->Kind->text(), QStringLiteral("Label:"));
  EXPECT_EQ(info->GeneralPage->FileSize->text(), QStringLiteral("Label:"));
  EXPECT_EQ(info->GeneralPage->SongTitle->text(), QStringLiteral("Concert"));
  EXPECT_EQ(info->Height(), 501);
  clock->AdvanceMilliseconds(1);
  EXPECT_EQ(info->Height(), 500);
  EXPECT_EQ(Row(row), before);
}

// The window tells the pages of every tab change (the page left, then the
// page shown) and of its closing, before it leaves the Window menu.
TEST_F(InfoWindowTest, ThePagesHearOfTabChangesAndOfTheClosingFirst) {
  const int row = AddSong(QStringLiteral("Pages"), QStringLiteral("Pages.wav"), mediatest::MakeWav(4410, 44100, 2),
                          false, QStringLiteral("Wave"));
  QPointer<InfoWindow> info = GetInfo(row);
  ASSERT_TRUE(info);
  QStringList notes;
  info->EventsPage = new NotingEventsPage(info, &notes);
  info->TabPanel1->setCurrentIndex(1);
  EXPECT_EQ(info->LastDisplayedTab, 1);
  info->TabPanel1->setCurrentIndex(3);
  EXPECT_EQ(info->LastDisplayedTab, 3);
  info->TabPanel1->setCurrentIndex(1);
  info->OKButton->click();
  EXPECT_EQ(notes, (QStringList{"shown", "left", "shown", "closing, still listed"}));
  EXPECT_FALSE(WindowMenuEntries().contains(QStringLiteral("Info for \"Pages\"")));
}
