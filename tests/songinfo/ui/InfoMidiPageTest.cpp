// The song information window's MIDI page against a main window: the lines
// filled from the edited row, the user's changes marking the playlist and
// reaching the row when the page is left or the window closes, and the
// closing's new render of the song for the main player, which a show or
// another loaded song keeps away.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QtTest/qtestmouse.h>
#include <functional>
#include <memory>

#include <QDir>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "midi/MIDIPlayer.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/media/BackgroundJobs.h"
#include "platform/media/Movie.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SongDatabase.h"
#include "songinfo/ui/InfoMidiPage.h"
#include "songinfo/ui/InfoWindow.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/platform/media/MidiTestSong.h"
#include "tests/support/FileOpens.h"
#include "tests/support/TestSupport.h"
#include "ui/controls/SuperSlider.h"
#include "ui/mainwindow/RunWindow.h"

using MidiChannelSettings::Cells;

namespace {

using miditest::GuitarSong;

QString Fields(QStringList first, const QString& rest) {
  while (first.size() < 16) first << rest;
  return first.join(QLatin1Char(','));
}

// The cells of the guitar song just added to a playlist.
const Cells kAdded{Fields({}, "1"), Fields({"24", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "0"}, "-1"),
                   Fields({}, "0"), Fields({}, "100")};

class InfoMidiPageTest : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    MIDIPlayer::MIDIFileDestination = -1;  // MIDI songs play through the movie player
    guitar = testsupport::WriteFile("Songs/Guitar.mid", GuitarSong());
  }

  int AddMIDIRow(const QString& title, const Cells& cells, const QString& path = QString()) {
    AddFileSong(title, "Off", path.isEmpty() ? guitar : path);
    const int row = window->Playlist->ListCount() - 1;
    SetCells(row, cells);
    return row;
  }

  void SetCells(int row, const Cells& c) {
    window->Playlist->SetCell(row, PlaylistRow::MIDITrackEnableString, c.enable);
    window->Playlist->SetCell(row, PlaylistRow::ModifiedMIDIInstrumentString, c.instruments);
    window->Playlist->SetCell(row, PlaylistRow::MIDITransposeString, c.transpose);
    window->Playlist->SetCell(row, PlaylistRow::MIDIChannelVolumes, c.volumes);
  }

  Cells CellsOf(int row) const {
    const platform::ListBox& l = *window->Playlist;
    return {l.Cell(row, PlaylistRow::MIDITrackEnableString), l.Cell(row, PlaylistRow::ModifiedMIDIInstrumentString),
            l.Cell(row, PlaylistRow::MIDITransposeString), l.Cell(row, PlaylistRow::MIDIChannelVolumes)};
  }

  // The window as its opening leaves it, for the row.
  std::unique_ptr<InfoWindow> OpenInfo(int row) {
    auto info = std::make_unique<InfoWindow>();
    info->EditedRow = row;
    info->MidiPage->Open();
    info->Opening = false;
    return info;
  }

  bool Marked() const { return window->WindowNeedsSaving && app.FileSaveMenuState; }
  void Unmark() {
    window->WindowSaved();
    app.FileSaveMenuState = false;
  }

  // The main window loads the row's song, as choosing it does.
  void Load(int row) {
    window->Playlist->SetListIndex(row);
    ASSERT_TRUE(window->WaveformPlayer1->HasMovie());
    ASSERT_EQ(window->Loaded.key, window->SongKeyOf(row));
  }

  QString guitar;
};

// The user's moves on a page's controls.
void ChooseInstrument(InfoMidiPage& p, int k, int item) {
  p.MIDIInstrument[size_t(k)]->setCurrentIndex(item);
  emit p.MIDIInstrument[size_t(k)]->activated(item);
}
void MoveSlider(SuperSlider* s, int value) {
  s->SetValue(value);
  s->ValueChanged();
}

}  // namespace

TEST_F(InfoMidiPageTest, EachChannelsLineShowsTheRowsSettings) {
  const int row = AddMIDIRow("Guitar", {Fields({"1", "0", "1"}, "1"),
                                        Fields({"24", "40", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "0"}, "126"),
                                        Fields({"-12", "7"}, "0"), Fields({"0", "55"}, "100")});
  auto info = OpenInfo(row);
  InfoMidiPage& page = *info->MidiPage;

  // Before the page is shown: readouts and sliders from the row, nothing to
  // click, empty pop-ups.
  EXPECT_EQ(page.TransposeText[0]->text(), "-12");
  EXPECT_EQ(page.VolumeText[1]->text(), "55");
  EXPECT_EQ(page.VolumeSlider[0]->Value(), 0);
  for (int k = 0; k < 16; ++k) {
    EXPECT_FALSE(page.TrackEnabled[size_t(k)]->isEnabled() || page.TrackEnabled[size_t(k)]->isChecked()) << k;
    EXPECT_FALSE(page.TransposeSlider[size_t(k)]->isEnabled() || page.VolumeSlider[size_t(k)]->isEnabled()) << k;
    EXPECT_EQ(page.MIDIInstrument[size_t(k)]->count(), 0) << k;
  }

  page.Shown();
  EXPECT_TRUE(info->VisitedMIDIPage);
  const struct {
    int k;
    int items;
    const char* instrument;
    bool boxEnabled, checked, popupEnabled, slidersEnabled;
    int transpose;
    const char* transposeText;
    int volume;
    const char* volumeText;
  } lines[] = {
      {0, 127, "Acoustic Nylon Guitar", true, true, true, true, -12, "-12", 0, "0"},
      {1, 127, "Violin", true, false, false, false, 7, "7", 55, "55"},
      {2, 1, "None", false, false, false, false, 0, "0", 100, "100"},  // no instrument
      {9, 1, "Drums", true, true, true, true, 0, "0", 100, "100"},
      {15, 127, "Applause", true, true, true, true, 0, "0", 100, "100"},
  };
  for (const auto& l : lines) {
    SCOPED_TRACE(l.k);
    const size_t k = size_t(l.k);
    EXPECT_EQ(page.MIDIInstrument[k]->count(), l.items);
    EXPECT_EQ(page.MIDIInstrument[k]->currentText(), l.instrument);
    EXPECT_EQ(page.TrackEnabled[k]->isEnabled(), l.boxEnabled);
    EXPECT_EQ(page.TrackEnabled[k]->isChecked(), l.checked);
    EXPECT_EQ(page.MIDIInstrument[k]->isEnabled(), l.popupEnabled);
    EXPECT_EQ(page.TransposeSlider[k]->isEnabled(), l.slidersEnabled);
    EXPECT_EQ(page.VolumeSlider[k]->isEnabled(), l.slidersEnabled);
    EXPECT_EQ(page.TransposeSlider[k]->Value(), l.transpose);
    EXPECT_EQ(page.TransposeText[k]->text(), l.transposeText);
    EXPECT_EQ(page.VolumeSlider[k]->Value(), l.volume);
    EXPECT_EQ(page.VolumeText[k]->text(), l.volumeText);
  }
}

TEST_F(InfoMidiPageTest, EmptyCellsShowWhatTheSongPlays) {
  const int row = AddMIDIRow("Guitar", {});
  auto info = OpenInfo(row);
  InfoMidiPage& page = *info->MidiPage;
  page.Shown();
  // Every channel on, the file's own programs, no transposition, full volume.
  EXPECT_EQ(page.MIDIInstrument[0]->currentText(), "Acoustic Nylon Guitar");
  EXPECT_EQ(page.MIDIInstrument[1]->currentText(), "None");  // no program of its own
  EXPECT_EQ(page.MIDIInstrument[9]->currentText(), "Drums");
  for (int k : {0, 9}) {
    EXPECT_TRUE(page.TrackEnabled[size_t(k)]->isChecked()) << k;
    EXPECT_TRUE(page.VolumeSlider[size_t(k)]->isEnabled()) << k;
  }
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(page.TransposeText[size_t(k)]->text(), "0") << k;
    EXPECT_EQ(page.VolumeText[size_t(k)]->text(), "100") << k;
    EXPECT_EQ(page.VolumeSlider[size_t(k)]->Value(), 100) << k;
  }
}

TEST_F(InfoMidiPageTest, VisitingThePageWritesNothing) {
  const struct {
    const char* name;
    Cells cells;
  } cases[] = {
      {"empty cells", {}},
      {"as added", kAdded},
      {"short cells", {"1,0", "5", "3", "80"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int row = AddMIDIRow(c.name, c.cells);
    Unmark();
    auto info = OpenInfo(row);
    info->MidiPage->Shown();
    info->MidiPage->Left();
    info->MidiPage->Shown();
    info->MidiPage->Closing();
    EXPECT_EQ(CellsOf(row), c.cells);
    EXPECT_FALSE(window->WindowNeedsSaving);
    EXPECT_FALSE(app.FileSaveMenuState);
  }
}

TEST_F(InfoMidiPageTest, AChangeMarksThePlaylistAndReachesTheRowWhenThePageIsLeft) {
  const struct {
    const char* name;
    std::function<void(InfoMidiPage&)> change;
    Cells written;
  } cases[] = {
      {"channel 1 switched off",
       [](InfoMidiPage& p) {
         p.TrackEnabled[0]->click();
         EXPECT_FALSE(p.MIDIInstrument[0]->isEnabled());
         EXPECT_FALSE(p.TransposeSlider[0]->isEnabled() || p.VolumeSlider[0]->isEnabled());
         EXPECT_EQ(p.MIDIInstrument[0]->currentText(), "Acoustic Nylon Guitar");  // kept
       },
       {Fields({"0"}, "1"), kAdded.instruments, kAdded.transpose, kAdded.volumes}},
      {"channel 1 on the violin", [](InfoMidiPage& p) { ChooseInstrument(p, 0, 40); },
       {kAdded.enable, Fields({"40", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "0"}, "-1"), kAdded.transpose,
        kAdded.volumes}},
      {"channel 1 down an octave",
       [](InfoMidiPage& p) {
         MoveSlider(p.TransposeSlider[0], -12);
         EXPECT_EQ(p.TransposeText[0]->text(), "-12");
       },
       {kAdded.enable, kAdded.instruments, Fields({"-12"}, "0"), kAdded.volumes}},
      {"drums silent",
       [](InfoMidiPage& p) {
         MoveSlider(p.VolumeSlider[9], 0);
         EXPECT_EQ(p.VolumeText[9]->text(), "0");
       },
       {kAdded.enable, kAdded.instruments, kAdded.transpose, Fields(QStringList(9, QStringLiteral("100")) << "0", "100")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int row = AddMIDIRow(c.name, kAdded);
    Unmark();
    auto info = OpenInfo(row);
    info->MidiPage->Shown();
    c.change(*info->MidiPage);
    EXPECT_TRUE(Marked());
    EXPECT_EQ(CellsOf(row), kAdded);  // not yet
    info->MidiPage->Left();
    EXPECT_EQ(CellsOf(row), c.written);
    // Shown again, the page is as the user left it; closing writes the same.
    info->MidiPage->Shown();
    EXPECT_EQ(info->MidiPage->Settings(), MidiChannelSettings::Read(c.written, MidiChannelSettings::Programs{}));
    info->MidiPage->Closing();
    EXPECT_EQ(CellsOf(row), c.written);
  }
}

TEST_F(InfoMidiPageTest, TheMouseMovesOnlyTheSlidersOfAChannelThatIsOn) {
  const int row = AddMIDIRow("Guitar", {Fields({"1", "0"}, "1"), kAdded.instruments, kAdded.transpose,
                                        Fields({"50", "50"}, "100")});
  auto info = OpenInfo(row);
  InfoMidiPage& page = *info->MidiPage;
  page.Shown();
  // A press at the left end: channel 1 goes from its stored 50 to 0.
  for (int k : {0, 1}) {
    QTest::mousePress(page.VolumeSlider[size_t(k)], Qt::LeftButton, {}, QPoint(0, 9));
    QTest::mouseRelease(page.VolumeSlider[size_t(k)], Qt::LeftButton, {}, QPoint(0, 9));
  }
  EXPECT_EQ(page.VolumeText[0]->text(), "0");
  EXPECT_EQ(page.VolumeText[1]->text(), "50");  // switched off: the slider does not move
  EXPECT_TRUE(Marked());
  page.Left();
  EXPECT_EQ(CellsOf(row).volumes, Fields({"0", "50"}, "100"));
}

TEST_F(InfoMidiPageTest, ClosingWritesTheChangesOfAPageStillShown) {
  const int row = AddMIDIRow("Guitar", {});
  auto info = OpenInfo(row);
  info->MidiPage->Shown();
  ChooseInstrument(*info->MidiPage, 0, 25);
  EXPECT_TRUE(Marked());
  info->MidiPage->Closing();
  // Only the instruments changed; the other cells keep standing for their defaults.
  EXPECT_EQ(CellsOf(row), (Cells{"", Fields({"25", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "0"}, "-1"), "", ""}));
}

TEST_F(InfoMidiPageTest, ASongThatIsNotMIDIOffersNothingToSet) {
  AddSong("Audio", "Off");
  const int audio = window->Playlist->ListCount() - 1;
  SetCells(audio, kAdded);
  const QString gonePath = testsupport::WriteFile("Songs/Gone.mid", GuitarSong());
  const int gone = AddMIDIRow("Gone", kAdded, gonePath);
  ASSERT_TRUE(platform::FolderItem(gonePath).Delete());
  for (int row : {audio, gone}) {
    SCOPED_TRACE(row);
    Unmark();
    auto info = OpenInfo(row);
    InfoMidiPage& page = *info->MidiPage;
    page.Shown();
    for (int k = 0; k < 16; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(page.MIDIInstrument[size_t(k)]->count(), 1);
      EXPECT_EQ(page.MIDIInstrument[size_t(k)]->currentText(), "None");
      EXPECT_FALSE(page.MIDIInstrument[size_t(k)]->isEnabled());
      EXPECT_FALSE(page.TrackEnabled[size_t(k)]->isEnabled() || page.TrackEnabled[size_t(k)]->isChecked());
      EXPECT_FALSE(page.TransposeSlider[size_t(k)]->isEnabled() || page.VolumeSlider[size_t(k)]->isEnabled());
    }
    page.TrackEnabled[0]->click();  // a disabled box does not answer
    page.Left();
    page.Closing();
    EXPECT_EQ(CellsOf(row), kAdded);
    EXPECT_FALSE(Marked());
  }
}

TEST_F(InfoMidiPageTest, ClosingRendersTheLoadedSongAgainWhileItIsIdle) {
  const int row = AddMIDIRow("Guitar", kAdded);
  Load(row);
  const struct {
    const char* name;
    bool change;
  } cases[] = {{"unchanged", false}, {"a channel switched off", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto info = OpenInfo(row);
    ASSERT_TRUE(info->RowIsLoadedSong());
    const auto before = window->WaveformPlayer1->GetMovie();
    info->MidiPage->Shown();
    if (c.change) info->MidiPage->TrackEnabled[0]->click();  // channel 1, the guitar's
    info->MidiPage->Left();
    info->MidiPage->Closing();
    // Made on the media worker: taken once it is there.
    for (int i = 0; i < 200 && window->WaveformPlayer1->GetMovie() == before; ++i) {
      platform::media::WaitForBackgroundMediaJobs();
      Run(0.001);
      QCoreApplication::processEvents();
    }
    // A new movie from the row's copy with its settings, and the song is
    // still the loaded one, so Play does not load it again.
    EXPECT_NE(window->WaveformPlayer1->GetMovie().get(), before.get());
    EXPECT_TRUE(window->WaveformPlayer1->HasMovie());
    EXPECT_TRUE(window->TemporaryMIDIFileOf(row).Exists());
    EXPECT_EQ(window->Loaded.key, window->SongKeyOf(row));
    EXPECT_FALSE(window->WaveformPlayer1->isPlaying());
  }
}

// The new render is made by the media worker, as a choice of the row makes
// the song ready: the window's thread opens neither the song nor its copy,
// the page closes at once while the worker is held, the main player keeps
// the song it had until the render arrives, then holds the render of the new
// settings, and Play takes it without a load of its own.
TEST_F(InfoMidiPageTest, TheNewRenderIsMadeOffTheWindowsThreadAndTakenWhenItArrives) {
  const int row = AddMIDIRow("Guitar", kAdded);
  Load(row);
  platform::media::WaitForBackgroundMediaJobs();
  QCoreApplication::processEvents();
  const QByteArray copyBefore = testsupport::ReadFile(window->TemporaryMIDIFileOf(row).Path());
  ASSERT_FALSE(copyBefore.isEmpty());
  const auto before = window->WaveformPlayer1->GetMovie();
  const QString keyBefore = window->Loaded.key;

  auto info = OpenInfo(row);
  info->MidiPage->Shown();
  info->MidiPage->TrackEnabled[0]->click();  // channel 1, the guitar's, off
  info->MidiPage->Left();
  ASSERT_NE(window->SongKeyOf(row), keyBefore);
  // The copy of the new settings (its name follows them).
  const QString copy = window->TemporaryMIDIFileOf(row).Path();

  testsupport::FileOpens songOpens(guitar);
  ASSERT_TRUE(songOpens.IsWatching());
  platform::media::OpeningJobs().SetHeld(true);
  testsupport::FileCalls calls;
  info->MidiPage->Closing();
  info.reset();
  // The worker holds the render back: the window goes on with the song it had.
  Run(0.02);
  QCoreApplication::processEvents();
  EXPECT_EQ(window->WaveformPlayer1->GetMovie().get(), before.get()) << "the window did not wait for the worker";
  platform::media::OpeningJobs().SetHeld(false);
  for (int i = 0; i < 200 && window->Loaded.key != window->SongKeyOf(row); ++i) {
    platform::media::WaitForBackgroundMediaJobs();
    Run(0.001);
    QCoreApplication::processEvents();
  }
  calls.Stop();

  const std::string song = guitar.toStdString();
  const std::string copied = copy.toStdString();
  const std::string report = calls.Report([&](const std::string& path) { return path == song || path == copied; });
  EXPECT_EQ(testsupport::OpensWithin(report, song), 0) << report;
  EXPECT_EQ(testsupport::OpensWithin(report, copied), 0) << report;
  EXPECT_EQ(calls.Report([&](const std::string& path) { return path == song || path == copied; }).find(" x read "),
            std::string::npos)
      << report;
  EXPECT_EQ(songOpens.Count(), 1) << "the song was read more than once for its render";

  // What the user hears from here: the render of the new settings.
  ASSERT_TRUE(window->WaveformPlayer1->HasMovie());
  EXPECT_NE(window->WaveformPlayer1->GetMovie().get(), before.get());
  EXPECT_EQ(window->WaveformPlayer1->GetMovie()->Path(), copy);
  EXPECT_NE(testsupport::ReadFile(copy), copyBefore) << "the copy does not hold the new settings";
  EXPECT_EQ(window->Loaded.key, window->SongKeyOf(row));
  EXPECT_FALSE(window->WaveformPlayer1->isPlaying());
}

TEST_F(InfoMidiPageTest, ClosingLeavesTheMainPlayerAloneForAnotherRowOrASongThatPlays) {
  const int first = AddMIDIRow("First", kAdded);
  const int second = AddMIDIRow("Second", kAdded, testsupport::WriteFile("Songs/Second.mid", GuitarSong()));

  // Another row than the loaded one: its settings change, the player keeps
  // its song and the parse stays the loaded song's.
  Load(first);
  const auto loaded = window->WaveformPlayer1->GetMovie();
  const QString parsed = MIDIPlayer::CurrentParsedMIDIFile;
  {
    auto info = OpenInfo(second);
    info->MidiPage->Shown();
    info->MidiPage->TrackEnabled[0]->click();
    info->MidiPage->Closing();
  }
  EXPECT_EQ(CellsOf(second).enable, Fields({"0"}, "1"));
  EXPECT_EQ(window->WaveformPlayer1->GetMovie().get(), loaded.get());
  EXPECT_EQ(MIDIPlayer::CurrentParsedMIDIFile, parsed);
  EXPECT_EQ(window->Loaded.key, window->SongKeyOf(first));

  // During a show the playing song is edited (the selection has moved on):
  // the row takes the change, the playing movie stays, and the next load of
  // the song renders the new settings.
  window->PlayButtonPressed();
  ASSERT_TRUE(window->ShowIsRunning);
  ASSERT_EQ(window->IndexOfPlayingSong, first);
  ASSERT_EQ(window->Playlist->ListIndex(), second);
  Run(0.1);
  platform::media::MoviePlayer* sounding = window->SoundingPlayer();
  const auto playing = sounding->GetMovie();
  const auto main = window->WaveformPlayer1->GetMovie();
  ASSERT_TRUE(sounding->isPlaying());
  {
    // The show's thread looks at none of the songs' files for the page: the
    // programs shown are those the row kept from the file.
    const std::string songs = QDir(testsupport::TestHome()).filePath(QStringLiteral("Songs")).toStdString() + "/";
    testsupport::FileCalls calls;
    auto info = OpenInfo(first);
    info->MidiPage->Shown();
    EXPECT_EQ(info->MidiPage->Settings()[0].program, 24);
    EXPECT_EQ(info->MidiPage->MIDIInstrument[0]->currentText(), "Acoustic Nylon Guitar");
    ChooseInstrument(*info->MidiPage, 0, 40);
    info->MidiPage->Left();
    info->MidiPage->Closing();
    calls.Stop();
    const std::string report = calls.Report([&](const std::string& path) { return path.rfind(songs, 0) == 0; });
    EXPECT_EQ(report, "") << report;
  }
  EXPECT_EQ(CellsOf(first).instruments, Fields({"40", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "0"}, "-1"));
  EXPECT_EQ(sounding->GetMovie().get(), playing.get());
  EXPECT_EQ(window->WaveformPlayer1->GetMovie().get(), main.get());
  EXPECT_TRUE(sounding->isPlaying());
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_FALSE(window->TemporaryMIDIFileOf(first).Exists());
  EXPECT_NE(window->Loaded.key, window->SongKeyOf(first));
}

TEST_F(InfoMidiPageTest, InTheLibraryViewsTheChangedCellsReachTheSongsRecord) {
  namespace db = DatabaseModule;
  platform::FolderItem music(QDir(testsupport::TestHome()).filePath(QStringLiteral("Music")));
  music.CreateAsFolder();
  GlobalMethods::TheAudioFolder = music;
  db::CreateNewDatabase();
  db::OpenDatabase();
  for (const char* name : {"All Songs in Library", "All Audio in Library", "All MIDI in Library",
                           "Top 25 Most Played", "Show"})
    window->PlayListLibraryList->AddRow(QString::fromLatin1(name));
  // Only the selected library row matters: choosing it must not load a view.
  window->PlayListLibraryList->Change = nullptr;

  for (int libraryRow : {0, 3, 4}) {
    SCOPED_TRACE(libraryRow);
    window->PlayListLibraryList->SetListIndex(libraryRow);
    const QString path = testsupport::WriteFile(QStringLiteral("Music/Song %1.mid").arg(libraryRow), GuitarSong());
    const int row = AddMIDIRow(QStringLiteral("Song %1").arg(libraryRow), kAdded, path);
    window->Playlist->SetCell(row, PlaylistRow::FileTypeString, QStringLiteral("MIDI"));
    db::SaveSongToDatabase(row);

    auto info = OpenInfo(row);
    info->MidiPage->Shown();
    ChooseInstrument(*info->MidiPage, 0, 40);
    MoveSlider(info->MidiPage->VolumeSlider[0], 50);
    info->MidiPage->Left();
    const Cells written = CellsOf(row);
    ASSERT_NE(written, kAdded);

    db::SongRecord record;
    ASSERT_EQ(db::ReadSongRecord(window->Playlist->Cell(row, PlaylistRow::SongFilename), &record), db::Lookup::Found);
    // A playlist file keeps the settings in its rows until it is saved.
    const Cells& stored = libraryRow < 4 ? written : kAdded;
    EXPECT_EQ(record.Value(db::ColMIDIInstrument), stored.instruments);
    EXPECT_EQ(record.Value(db::ColMIDITrackVolume), stored.volumes);
    EXPECT_EQ(record.Value(db::ColTrackEnabled), kAdded.enable);
    EXPECT_EQ(record.Value(db::ColTranspose), kAdded.transpose);
  }
  db::CloseDatabase();
}
