// A song's light show, MIDI event sequence and hotkey sequence read into the
// main window's cue lists when the song is chosen: every file version, the
// columns each list holds, and what happens when a file is gone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "engine/ShowCueList.h"
#include "platform/FolderItem.h"
#include "platform/Clock.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/CueFileSamples.h"
#include "tests/support/TestSupport.h"
#include "tests/support/lighting/RecordingLightOutput.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;

namespace {

class CueListsTest : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    w = window;
  }
  // A song row whose cue cells name copies of these fixtures ("" for none).
  void AddSong(const QString& title, const QString& light, const QString& midi, const QString& hotkeys) {
    QStringList cells;
    for (int c = 0; c <= PlaylistRow::FileTypeString; ++c) cells << QString();
    cells[PlaylistRow::Song] = title;
    // A song to load: the lists are filled whether or not it opens, but a
    // missing song would be reported.
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(FolderItem(
        mediatest::WriteTestFile(QStringLiteral("Songs/%1 %2.wav").arg(++songs).arg(title), mediatest::MakeWav(4410, 44100, 2))));
    const auto copy = [&](const QString& fixture) {
      if (fixture.isEmpty()) return QString();
      const QString path = testsupport::WriteFile(QStringLiteral("Cues/") + QFileInfo(fixture).fileName(),
                                                  testsupport::ReadFile(testsupport::TestFixture(fixture)));
      return MakeSavedFileReference(FolderItem(path));
    };
    cells[PlaylistRow::LightshowFilename] = copy(light);
    cells[PlaylistRow::MIDIEventsFilename] = copy(midi);
    cells[PlaylistRow::HotkeyEventsFilename] = copy(hotkeys);
    w->Playlist->AddRow(cells);
  }

  // Names a file of these bytes in a cue column of the row.
  void SetCueFile(int row, int column, const QString& name, const QByteArray& bytes) {
    const QString path = testsupport::WriteFile(QStringLiteral("Cues/") + name, bytes);
    w->Playlist->SetCell(row, column, MakeSavedFileReference(FolderItem(path)));
  }

  RunWindow* w = nullptr;
  int songs = 0;
};

// A line of the current form: channel c holds "c", every fade speed "5", the
// seconds "9", then the colour and marker id.
QByteArray CurrentFormLine() {
  QStringList fields{"Wash", "00:00:09.000"};
  for (int c = 1; c <= 32; ++c) fields << QString::number(c);
  fields << "9";
  for (int c = 1; c <= 32; ++c) fields << "5";
  fields << "3" << "0";
  return fields.join('\t').toUtf8() + '\r';
}

// What a light row gave a channel: its value, "" for none.
QString ValueOf(const LightFades::LightCue::Channel& channel) {
  return channel.hasKind ? QString::number(channel.value) + (channel.kind.isDigit() ? QString() : QString(channel.kind))
                         : QString();
}

}  // namespace

TEST_F(CueListsTest, ChoosingASongFillsItsThreeCueLists) {
  AddSong("Song", "lighting/lightshows/version6.lsh", "midievents/sequences/Show.mds", "hotkeys/sequences/Show.hks");
  w->Playlist->SetListIndex(0);
  ASSERT_EQ(w->LightShowSequence->ListCount(), 2);  // the version line gives no row
  EXPECT_EQ(w->LightShowSequence->TimeTexts()[0], "1.5");
  EXPECT_EQ(w->LightShowSequence->Times()[1], 62.034);
  EXPECT_EQ(w->LightShowSequence->CueAt(0).channels[0].value, 100);
  EXPECT_EQ(w->LightShowSequence->CueAt(0).channels[31].speed, 10);  // the last fade speed
  EXPECT_EQ(w->LightShowSequence->CueAt(1).channels[31].value, 15);
  EXPECT_TRUE(w->LightShowSequence->CueAt(1).channels[0].unchanged);
  ASSERT_GT(w->MIDIEventSequence->ListCount(), 0);
  EXPECT_EQ(w->MIDIEventSequence->TimeTexts()[0], "5.25");
  const MIDICue::SubEvent& first = w->MIDIEventSequence->CueAt(0).subEvents[0];
  EXPECT_EQ(first.type, 1);
  EXPECT_EQ(first.destination, "Synth A");
  EXPECT_EQ(first.channel, 1);  // stored 0
  EXPECT_EQ(first.parameter1, 5);
  ASSERT_GE(w->HotkeySequence->ListCount(), 2);
  EXPECT_EQ(w->HotkeySequence->TimeTexts()[0], "1.5");
  EXPECT_EQ(w->HotkeySequence->CueAt(0), (CueSenders::HotkeyCue{"Keynote", "<right>", true}));
  EXPECT_EQ(w->HotkeySequence->CueAt(1), (CueSenders::HotkeyCue{"Light Desk", "<command>1", false}));
  EXPECT_TRUE(responder->shown.empty());

  // A song without cue files empties the lists, silently.
  AddSong("Plain", "", "", "");
  w->Playlist->SetListIndex(1);
  EXPECT_EQ(w->LightShowSequence->ListCount(), 0);
  EXPECT_EQ(w->MIDIEventSequence->ListCount(), 0);
  EXPECT_EQ(w->HotkeySequence->ListCount(), 0);
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(CueListsTest, OlderLightShowsEndWithTheirSecondsInColumn34) {
  const struct {
    const char* fixture;
    int row;  // the first event's row
    const char* seconds;
    const char* channel2;
    const char* channel17;  // column 18
    int speed2;             // column 36
  } cases[] = {
      // No version line: 16 channels, the seconds moved from column 18.
      {"lighting/lightshows/version0.lsh", 0, "1.5", "10", "", 0},
      // Below version 3 the first line is read as an event like the others.
      {"lighting/lightshows/version2.lsh", 1, "1.5", "10", "", 0},
      {"lighting/lightshows/version4.lsh", 0, "3", "101", "116", 0},
      {"lighting/lightshows/version6.lsh", 0, "1.5", "101", "116", 1},
  };
  for (const auto& c : cases) {
    w->Playlist->DeleteAllRows();
    AddSong("Song", c.fixture, "", "");
    w->Playlist->SetListIndex(0);
    ASSERT_GT(w->LightShowSequence->ListCount(), c.row) << c.fixture;
    const LightFades::LightCue& cue = w->LightShowSequence->CueAt(c.row);
    EXPECT_EQ(w->LightShowSequence->TimeTexts()[size_t(c.row)], c.seconds) << c.fixture;
    EXPECT_EQ(cue.seconds, QString(c.seconds).toDouble()) << c.fixture;
    EXPECT_EQ(ValueOf(cue.channels[1]), c.channel2) << c.fixture;
    EXPECT_EQ(ValueOf(cue.channels[16]), c.channel17) << c.fixture;
    EXPECT_EQ(cue.channels[1].speed, c.speed2) << c.fixture;
  }
}

TEST_F(CueListsTest, ALostFileIsFoundUnderTheSongsTitleOrReported) {
  AddSong("Encore", "lighting/lightshows/version6.lsh", "", "");
  const QString lost = ResolveSavedFileReference(w->Playlist->Cell(0, PlaylistRow::LightshowFilename)).Path();
  QFile::remove(lost);
  // Nothing under the title and no file picked: one alert, an empty list.
  w->Playlist->SetListIndex(0);
  EXPECT_EQ(w->LightShowSequence->ListCount(), 0);
  QStringList texts = responder->ShownTexts();
  EXPECT_EQ(texts.count("Could not open the lightshow file for Encore."), 1);

  // A light show named after the song in the light-show folder, accepted.
  const FolderItem folder = FileKindFolder(FileKindTag::Light);
  ASSERT_TRUE(folder.CreateAsFolder() || folder.Exists());
  testsupport::WriteFile(QDir(testsupport::TestHome()).relativeFilePath(folder.Child("Encore.lsh").Path()),
                         testsupport::ReadFile(testsupport::TestFixture("lighting/lightshows/version6.lsh")));
  responder->shown.clear();
  responder->answers = {"OK"};
  w->Playlist->SetListIndex(-1);
  w->Playlist->SetListIndex(0);
  EXPECT_EQ(w->LightShowSequence->ListCount(), 2);
  EXPECT_EQ(ResolveSavedFileReference(w->Playlist->Cell(0, PlaylistRow::LightshowFilename)).Path(),
            folder.Child("Encore.lsh").Path());
}

TEST_F(CueListsTest, ALightShowGivesTheCueListOnlyTheFieldsOfItsVersion) {
  const struct {
    const char* what;
    QByteArray bytes;
    int lastChannel;  // channels 1 to this hold their value, the others none
    const char* seconds;
    bool speeds;
  } cases[] = {
      // A version-4 line with values where later files keep their fade speeds.
      {"version 4", "Version=4\r" + CurrentFormLine(), 32, "9", false},
      // A line of the current form (as the scene update writes) in a file
      // without a header is a 16-channel line with its seconds in field 18.
      {"no header", CurrentFormLine(), 16, "17", false},
      {"version 5", "Version=5\r" + CurrentFormLine(), 32, "9", true},
  };
  AddSong("Song", "", "", "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetCueFile(0, PlaylistRow::LightshowFilename, "Show.lsh", c.bytes);
    w->Playlist->SetListIndex(-1);
    w->Playlist->SetListIndex(0);
    ASSERT_EQ(w->LightShowSequence->ListCount(), 1);
    const LightFades::LightCue& cue = w->LightShowSequence->CueAt(0);
    for (int ch = 1; ch <= 32; ++ch)
      EXPECT_EQ(ValueOf(cue.channels[size_t(ch - 1)]), ch <= c.lastChannel ? QString::number(ch) : QString())
          << "channel " << ch;
    EXPECT_EQ(w->LightShowSequence->TimeTexts()[0], c.seconds);
    for (int ch = 1; ch <= 32; ++ch) EXPECT_EQ(cue.channels[size_t(ch - 1)].speed, c.speeds ? 5 : 0) << "channel " << ch;
  }
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(CueListsTest, CueFilesThatAreNotOfTheirKindAreToldOnceWithoutWaitingAndGiveNoCues) {
  platform::Clock::InstallHandClock(0);
  testsupport::RecordingLightOutput lights;
  const FolderItem lyrics(QDir(testsupport::TestHome()).filePath("Lyric Files"));
  ASSERT_TRUE(lyrics.CreateAsFolder());
  PrefsStore::SetPrefFolderItem("LyricsFolder", lyrics);
  testsupport::WriteFile("Lyric Files/Song.ly4", cuefilesamples::RandomBytes(2048, 1));
  AddSong("Song", "", "", "");
  AddSong("Next", "", "", "");
  SetCueFile(0, PlaylistRow::LightshowFilename, "Noise.lsh", cuefilesamples::RandomBytes(4096, 2));
  SetCueFile(0, PlaylistRow::MIDIEventsFilename, "Noise.mds", cuefilesamples::RandomBytes(4096, 3));
  SetCueFile(0, PlaylistRow::HotkeyEventsFilename, "Notes.hks", cuefilesamples::PlainText());

  w->Playlist->SetListIndex(0);
  EXPECT_EQ(w->LightShowSequence->ListCount(), 0);
  EXPECT_EQ(w->MIDIEventSequence->ListCount(), 0);
  EXPECT_EQ(w->HotkeySequence->ListCount(), 0);
  EXPECT_EQ(w->PLLyricList->ListCount(), 0);
  // One notice per file, none of them holding the song loading up.
  const QStringList texts = responder->ShownTexts();
  for (const char* first : {"Could not open the lyrics file for Song.", "Could not open the lightshow file for Song.",
                            "Could not open the MIDI event file for Song.",
                            "Could not open the hotkey event file for Song."})
    EXPECT_EQ(texts.count(first), 1) << first;
  EXPECT_EQ(responder->shown.size(), 4u);
  for (const auto& shown : responder->shown) EXPECT_FALSE(shown.modal) << shown.texts.join(" / ").toStdString();
  // The rows still name their files.
  EXPECT_NE(w->Playlist->Cell(0, PlaylistRow::LightshowFilename), "");

  // Play sends no light (no 0 to every channel) and tells nothing again.
  w->PlayButtonPressed();
  ASSERT_TRUE(w->ShowIsRunning);
  EXPECT_EQ(w->LightShowSequence->ListCount(), 0);
  EXPECT_EQ(w->LightshowSender->Mode(), platform::Timer::ModeOff);
  EXPECT_TRUE(lights.writes.empty());
  EXPECT_TRUE(lights.midi.empty());
  EXPECT_EQ(responder->shown.size(), 4u);
}
