// The song information window's Lyrics page: the lyric and chord source
// pop-ups as the window opens and as the user chooses, the sample of the
// song's lyric screens, its look and its slider.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "lyrics/LyricDisplays.h"
#include "engine/ShowCueList.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "songinfo/ui/InfoLyricsPage.h"
#include "songinfo/ui/InfoWindow.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/controls/SuperSlider.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;

namespace {

QStringList Entries(const QComboBox& popup) {
  QStringList entries;
  for (int i = 0; i < popup.count(); ++i) entries << popup.itemText(i);
  return entries;
}

class InfoLyricsPageTest : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    w = window;
  }

  // A row for a copy of a fixture of tests/fixtures/songinfo/lyrics (or a
  // WAV song for ""), with its lyric and chord sources. Returns its file.
  FolderItem AddSong(const QString& fixture, const QString& lyricTrack, const QString& chordChannel) {
    QString path;
    if (fixture.isEmpty())
      path = mediatest::WriteTestFile(QStringLiteral("Songs/Song.wav"), mediatest::MakeWav(44100, 44100, 2));
    else
      path = testsupport::WriteFile(QStringLiteral("Songs/") + fixture,
                                    testsupport::ReadFile(testsupport::TestFixture(QStringLiteral("songinfo/lyrics/") + fixture)));
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = QFileInfo(path).baseName();
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(FolderItem(path));
    cells[PlaylistRow::FileTypeString] = fixture.isEmpty() ? "Wave" : "MIDI";
    cells[PlaylistRow::TrackforLyricText] = lyricTrack;
    cells[PlaylistRow::TrackforChordText] = chordChannel;
    w->Playlist->AddRow(cells);
    return FolderItem(path);
  }

  // A window opened for `row` with `f` as its song file: the controls'
  // opening, then the page's share of the window's opening.
  std::unique_ptr<InfoWindow> OpenInfo(int row, const FolderItem& f) {
    auto info = std::make_unique<InfoWindow>();
    info->EditedRow = row;
    page = info->LyricsPage;
    page->Open();
    info->f = f;
    page->Fill();
    info->Opening = false;
    return info;
  }

  // What the user does: picks entry `index`.
  void ChooseLyricSource(int index) {
    page->LyricSourcePopUp->setCurrentIndex(index);
    page->LyricSourcePopUp_Change();
  }
  void ChooseChordSource(int index) {
    page->ChordSourcePopUp->setCurrentIndex(index);
    page->ChordSourcePopUp_Change();
  }
  void MoveSlider(int value) {
    page->LyricSlider->SetValue(value);
    page->LyricSlider_ValueChanged();
  }

  QString Cell(int column) const { return w->Playlist->Cell(0, column); }
  QString Sample() const { return page->LyricSample->toPlainText(); }

  RunWindow* w = nullptr;
  InfoLyricsPage* page = nullptr;
};

}  // namespace

TEST_F(InfoLyricsPageTest, AMIDISongOpensOnItsStoredTrackWithItsFirstScreenAndWritesNothing) {
  const FolderItem song = AddSong("LyricsInTracks2And5.mid", "5", "3");
  const QStringList before = DatabaseModule::PlaylistRowCells(0);
  auto info = OpenInfo(0, song);

  EXPECT_EQ(Entries(*page->LyricSourcePopUp), QStringList({"None", "Track 2", "Track 5"}));
  EXPECT_EQ(page->LyricSourcePopUp->currentText(), "Track 5");
  EXPECT_TRUE(page->LyricSourcePopUp->isEnabled());
  EXPECT_EQ(Entries(*page->ChordSourcePopUp).size(), 17);
  EXPECT_EQ(page->ChordSourcePopUp->currentText(), "3");
  EXPECT_TRUE(page->ChordSourcePopUp->isEnabled());
  // Track 5 holds text events: its one screen is on show.
  EXPECT_TRUE(Sample().contains("Alpha"));
  EXPECT_TRUE(page->LyricSlider->isEnabled());
  EXPECT_EQ(page->LyricSlider->Minimum(), 1);
  EXPECT_EQ(page->LyricSlider->Value(), 1);
  EXPECT_EQ(page->LyricSlider->Maximum(), 1);
  EXPECT_EQ(DatabaseModule::PlaylistRowCells(0), before);
  EXPECT_FALSE(w->WindowNeedsSaving);
}

TEST_F(InfoLyricsPageTest, TheOpeningShowsWhatCanBeChosenButLeavesTheStoredSourcesAlone) {
  const struct {
    const char* what;
    const char* fixture;  // "" a WAV song
    const char* lyricTrack;
    const char* chordChannel;
    bool resolves;
    QStringList entries;
    bool lyricEnabled;
  } cases[] = {
      // The track may come back (another copy of the file): it is not cleared.
      {"a track without lyrics", "LyricsInTracks2And5.mid", "4", "3", true, {"None", "Track 2", "Track 5"}, true},
      {"a MIDI song without lyrics", "NoLyrics.mid", "1", "2", true, {"None"}, false},
      {"a song that is no MIDI file", "", "2", "5", true, {"None"}, false},
      // An unmounted drive: the row keeps its sources for when it is back.
      {"a file that does not resolve", "LyricsInTracks2And5.mid", "2", "5", false, {"None"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    w->Playlist->DeleteAllRows();
    const FolderItem song = AddSong(QString::fromLatin1(c.fixture), c.lyricTrack, c.chordChannel);
    if (!c.resolves) {
      ASSERT_TRUE(song.Delete());
    }
    const QStringList before = DatabaseModule::PlaylistRowCells(0);
    auto info = OpenInfo(0, c.resolves ? song : FolderItem());

    EXPECT_EQ(Entries(*page->LyricSourcePopUp), c.entries);
    EXPECT_EQ(page->LyricSourcePopUp->currentIndex(), 0);
    EXPECT_EQ(page->LyricSourcePopUp->isEnabled(), c.lyricEnabled);
    EXPECT_EQ(page->ChordSourcePopUp->currentText(), "None");
    EXPECT_FALSE(page->ChordSourcePopUp->isEnabled());
    EXPECT_EQ(DatabaseModule::PlaylistRowCells(0), before);
    EXPECT_FALSE(w->WindowNeedsSaving);
    EXPECT_TRUE(Sample().isEmpty());
    EXPECT_FALSE(page->LyricSlider->isEnabled());
  }
}

TEST_F(InfoLyricsPageTest, AFolderGivesNoLyricEntriesAndLeavesTheChordChoiceAsItOpened) {
  AddSong("LyricsInTracks2And5.mid", "2", "7");
  const FolderItem folder(QDir(testsupport::TestHome()).filePath(QStringLiteral("Songs")));
  auto info = OpenInfo(0, folder);
  EXPECT_EQ(page->LyricSourcePopUp->count(), 0);
  EXPECT_TRUE(page->LyricSourcePopUp->isEnabled());
  EXPECT_EQ(page->ChordSourcePopUp->currentText(), "7");
  EXPECT_TRUE(page->ChordSourcePopUp->isEnabled());
}

TEST_F(InfoLyricsPageTest, ChoosingASourceWritesItsCellOnlyWhenItChangesAndRebuildsTheSample) {
  const FolderItem song = AddSong("LyricsInTracks2And5.mid", "", "");
  auto info = OpenInfo(0, song);
  ASSERT_EQ(page->LyricSourcePopUp->currentText(), "None");
  EXPECT_EQ(Cell(PlaylistRow::TrackforLyricText), "");  // an empty cell already says "None"

  ChooseLyricSource(1);  // "Track 2"
  EXPECT_EQ(Cell(PlaylistRow::TrackforLyricText), "2");
  EXPECT_TRUE(w->WindowNeedsSaving);
  EXPECT_TRUE(page->ChordSourcePopUp->isEnabled());
  // Seven lines on track 2: a screen of five lines and one of two.
  EXPECT_TRUE(Sample().contains("One"));
  EXPECT_FALSE(Sample().contains("Six"));
  EXPECT_EQ(page->LyricSlider->Maximum(), 2);

  ChooseChordSource(1);
  EXPECT_EQ(Cell(PlaylistRow::TrackforChordText), "1");

  // The entry already stored: nothing written, nothing marked, the sample
  // back on its first screen.
  MoveSlider(2);
  w->WindowNeedsSaving = false;
  ChooseLyricSource(1);
  EXPECT_FALSE(w->WindowNeedsSaving);
  EXPECT_EQ(page->LyricSlider->Value(), 1);
  EXPECT_TRUE(Sample().contains("One"));

  // "None" takes the chords with it.
  ChooseLyricSource(0);
  EXPECT_EQ(Cell(PlaylistRow::TrackforChordText), "0");
  EXPECT_EQ(Cell(PlaylistRow::TrackforLyricText), "0");
  EXPECT_EQ(page->ChordSourcePopUp->currentText(), "None");
  EXPECT_FALSE(page->ChordSourcePopUp->isEnabled());
  EXPECT_TRUE(w->WindowNeedsSaving);
  // Track 0 is the lyric file: the MIDI file gives no screen.
  EXPECT_TRUE(Sample().isEmpty());
  EXPECT_FALSE(page->LyricSlider->isEnabled());
  EXPECT_EQ(page->LyricSlider->Minimum(), 1);
  EXPECT_EQ(page->LyricSlider->Value(), 1);
  EXPECT_EQ(page->LyricSlider->Maximum(), 0);
}

TEST_F(InfoLyricsPageTest, NoneStillClearsAChannelTheOpeningLeftInTheRow) {
  // Opened on "None" while the row names channel 4: the opening writes
  // nothing, the user's "None" brings the row in line with what is shown.
  const FolderItem song = AddSong("LyricsInTracks2And5.mid", "0", "4");
  auto info = OpenInfo(0, song);
  ASSERT_EQ(Cell(PlaylistRow::TrackforChordText), "4");
  ChooseLyricSource(0);
  EXPECT_EQ(Cell(PlaylistRow::TrackforChordText), "0");
  EXPECT_TRUE(w->WindowNeedsSaving);
}

TEST_F(InfoLyricsPageTest, TheSliderPagesThroughTheScreensAndWritesNothing) {
  const FolderItem song = AddSong("LyricsInTracks2And5.mid", "2", "0");
  auto info = OpenInfo(0, song);
  const QStringList before = DatabaseModule::PlaylistRowCells(0);
  ASSERT_EQ(page->LyricSlider->Maximum(), 2);

  MoveSlider(2);
  EXPECT_TRUE(Sample().contains("Six"));
  EXPECT_FALSE(Sample().contains("One"));
  MoveSlider(1);
  EXPECT_TRUE(Sample().contains("One"));
  EXPECT_EQ(DatabaseModule::PlaylistRowCells(0), before);
  EXPECT_FALSE(w->WindowNeedsSaving);
}

TEST_F(InfoLyricsPageTest, TheSampleKeepsItsOwnScreensWhenTheMainWindowAssemblesAnotherSong) {
  const FolderItem song = AddSong("LyricsInTracks2And5.mid", "2", "0");
  auto info = OpenInfo(0, song);
  // Another song's lyrics assembled by the main window meanwhile.
  const FolderItem other = AddSong("Karaoke.kar", "2", "0");
  auto second = OpenInfo(1, other);
  page = info->LyricsPage;
  MoveSlider(2);
  EXPECT_TRUE(Sample().contains("Six"));
}

TEST_F(InfoLyricsPageTest, AKaraokeFileIsAssembledAsKaraoke) {
  const FolderItem song = AddSong("Karaoke.kar", "2", "0");
  auto info = OpenInfo(0, song);
  // "/" starts a line, "\" a page: two screens, the first "Hello" and "World".
  ASSERT_EQ(page->LyricSlider->Maximum(), 2);
  EXPECT_TRUE(Sample().contains("Hello"));
  EXPECT_TRUE(Sample().contains("World"));
  EXPECT_FALSE(Sample().contains("Second"));
  EXPECT_FALSE(Sample().contains("KARAOKE"));
}

TEST_F(InfoLyricsPageTest, BeforeTheSampleIsSetUpNothingIsWrittenOrShown) {
  const FolderItem song = AddSong("LyricsInTracks2And5.mid", "2", "0");
  InfoWindow info;
  info.EditedRow = 0;
  info.f = song;
  info.Opening = false;
  page = info.LyricsPage;
  page->ChordSourcePopUp_Open();
  ASSERT_FALSE(info.LyricDisplayOpened);
  page->ChordSourcePopUp->setCurrentIndex(5);
  page->ChordSourcePopUp_Change();
  MoveSlider(1);
  EXPECT_EQ(Cell(PlaylistRow::TrackforChordText), "0");
  EXPECT_TRUE(Sample().isEmpty());
  EXPECT_FALSE(w->WindowNeedsSaving);
}

TEST_F(InfoLyricsPageTest, TheSampleTakesTheLyricDisplaysLookAtThreeQuartersOfItsSize) {
  const struct {
    const char* size;  // "LyricSmallFontSize"; nullptr: not stored
    int points;
  } cases[] = {{nullptr, 13}, {"0", 6}, {"12", 54}, {"7.9", 18}, {"big", 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size ? c.size : "not stored");
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    if (c.size) PrefsStore::SetPrefString(QStringLiteral("LyricSmallFontSize"), QString::fromLatin1(c.size));
    InfoWindow info;
    info.LyricsPage->LyricSample_Open();
    const platform::RichTextField& sample = *info.LyricsPage->LyricSample;
    EXPECT_TRUE(info.LyricDisplayOpened);
    EXPECT_EQ(sample.document()->defaultFont().pointSize(), c.points);
    EXPECT_EQ(sample.document()->defaultFont().family(), "Geneva");
    EXPECT_EQ(sample.palette().color(QPalette::Base), QColor(0, 0, 0));
    EXPECT_EQ(sample.palette().color(QPalette::Text), QColor(255, 255, 255));
    EXPECT_EQ(sample.document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(sample.isReadOnly());
  }
  PrefsStore::SetPrefString(QStringLiteral("LyricFont"), QStringLiteral("Courier"));
  PrefsStore::SetPrefColor(QStringLiteral("LyricDisplayColor"), QColor(0, 0, 128));
  PrefsStore::SetPrefColor(QStringLiteral("LyricDisplayTextColor"), QColor(255, 255, 0));
  InfoWindow info;
  info.LyricsPage->LyricSample_Open();
  EXPECT_EQ(info.LyricsPage->LyricSample->document()->defaultFont().family(), "Courier");
  EXPECT_EQ(info.LyricsPage->LyricSample->palette().color(QPalette::Base), QColor(0, 0, 128));
  EXPECT_EQ(info.LyricsPage->LyricSample->palette().color(QPalette::Text), QColor(255, 255, 0));
}

TEST_F(InfoLyricsPageTest, AChoiceOnARowThatIsNotTheLoadedSongLeavesTheMainWindowsLyricsAlone) {
  const FolderItem song = AddSong("LyricsInTracks2And5.mid", "0", "0");
  AddSong("", "0", "0");
  w->Playlist->SetListIndex(1);
  auto info = OpenInfo(0, song);
  ASSERT_FALSE(info->RowIsLoadedSong());
  w->PLLyricList->DeleteAllRows();
  w->PLLyricList->AddRow(QStringList{"the loaded song's lyric", "00:00:00:000", "0", "0"});
  ChooseLyricSource(1);
  EXPECT_EQ(Cell(PlaylistRow::TrackforLyricText), "2");
  ASSERT_EQ(w->PLLyricList->ListCount(), 1);
  EXPECT_EQ(w->PLLyricList->Cell(0, 0), "the loaded song's lyric");
}

TEST_F(InfoLyricsPageTest, APressInTheSampleIsSwallowed) {
  InfoWindow info;
  ASSERT_TRUE(info.LyricsPage->LyricSample->MouseDown);
  EXPECT_TRUE(info.LyricsPage->LyricSample->MouseDown(10, 10));
  EXPECT_EQ(info.LyricsPage->LyricSample->focusPolicy(), Qt::NoFocus);
}

TEST_F(InfoLyricsPageTest, OnTheLoadedSongEveryChoiceReloadsTheMainWindowsLyrics) {
  const FolderItem song = AddSong("LyricsInTracks2And5.mid", "0", "0");
  w->Playlist->SetListIndex(0);  // selecting the row loads it
  auto info = OpenInfo(0, song);
  ASSERT_TRUE(info->RowIsLoadedSong());
  ChooseLyricSource(1);  // track 2
  ASSERT_GT(w->PLLyricList->ListCount(), 0);
  EXPECT_TRUE(w->PLLyricList->Cell(0, 0).contains("One"));
  // Still the loaded song after its row changed: the next choice reaches it too.
  ASSERT_TRUE(info->RowIsLoadedSong());
  ChooseLyricSource(2);  // track 5
  ASSERT_GT(w->PLLyricList->ListCount(), 0);
  EXPECT_TRUE(w->PLLyricList->Cell(0, 0).contains("Alpha"));
}

TEST_F(InfoLyricsPageTest, GetInfoOnAMIDIRowShowsItsSourcesAndWritesNeither) {
  // Track 4 holds no lyrics: the pop-up falls back to "None", which the
  // opening must not write over the stored channel.
  AddSong("LyricsInTracks2And5.mid", "4", "3");
  w->Playlist->SetListIndex(0);
  w->WindowNeedsSaving = false;
  const QStringList before = DatabaseModule::PlaylistRowCells(0);

  auto info = std::make_unique<InfoWindow>();
  info->Open();

  EXPECT_EQ(info->EditedRow, 0);
  EXPECT_EQ(Entries(*info->LyricsPage->LyricSourcePopUp), QStringList({"None", "Track 2", "Track 5"}));
  EXPECT_EQ(info->LyricsPage->LyricSourcePopUp->currentText(), "None");
  EXPECT_EQ(DatabaseModule::PlaylistRowCells(0), before);
  EXPECT_FALSE(w->WindowNeedsSaving);
}
