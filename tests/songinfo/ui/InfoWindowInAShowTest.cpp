// The song information window left open when a show starts (it is modal,
// and the show can be started from the foot controller): whatever the user
// changes on it while the show plays, the show's thread looks at no file and
// the row still takes the change. The songs' records go to the song writer.
#include <gtest/gtest.h>

#include <QtCore/qtestsupport_core.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/GlobalState.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "engine/ShowCueList.h"
#include "songinfo/CueFileCells.h"
#include "songinfo/ui/InfoEventsPage.h"
#include "songinfo/ui/InfoGeneralPage.h"
#include "songinfo/ui/InfoLyricsPage.h"
#include "songinfo/ui/InfoMidiPage.h"
#include "songinfo/ui/InfoWindow.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/controls/SuperSlider.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

using CueFileCells::CueFile;

// The user's moves on the window, each with what the row (or the window)
// shows for it afterwards.
struct Action {
  std::string name;
  int tab;  // the page the move is made on
  std::function<void(InfoWindow&)> make;
  std::function<void(InfoWindow*)> expect;
};

class InfoWindowInAShowTest : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    OpenSongLibrary();
    // Row 0 opens the show; row 1, a MIDI song with lyric events in tracks
    // 2 and 5, follows it.
    AddSong("Opener", "Off", 5.0);
    const QString midi = testsupport::WriteFile(
        QStringLiteral("Music/Lyric Song.mid"),
        testsupport::ReadFile(testsupport::TestFixture(QStringLiteral("songinfo/lyrics/LyricsInTracks2And5.mid"))));
    window->AddChosenFilesToPlaylist({platform::FolderItem(midi)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->LibraryViewBeingBuilt(); }, 60000));
    ASSERT_EQ(window->Playlist->ListCount(), 2);
    ASSERT_EQ(window->Playlist->Cell(1, PlaylistRow::FileTypeString), QStringLiteral("MIDI"));
    window->Playlist->SetCell(1, PlaylistRow::TrackforLyricText, QStringLiteral("5"));
    // Each row names a cue file of every kind (the same light show file: the
    // page only names them).
    const QString cue = MakeSavedFileReference(platform::FolderItem(testsupport::WriteFile(
        QStringLiteral("Cues/version6.lsh"),
        testsupport::ReadFile(testsupport::TestFixture(QStringLiteral("lighting/lightshows/version6.lsh"))))));
    for (int row = 0; row < 2; ++row)
      for (const CueFileCells::Slot& slot : CueFileCells::Slots()) window->Playlist->SetCell(row, slot.column, cue);
    // The pointer off the windows: the X server's first text cursor, taken as
    // the pointer crosses a text field, is read from the cursor theme's files
    // by the toolkit on whichever window shows it, not by Song Info.
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
  }

  void TearDown() override {
    delete info.data();
    ShowFixture::TearDown();
    DatabaseModule::CloseDatabase();
  }

  // Song Info opened on `row`, then the show started on the opener.
  void OpenThenStartTheShow(int row) {
    edited = row;
    window->Playlist->SetListIndex(row);
    window->GetInfoForPlayListItem();
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* found = qobject_cast<InfoWindow*>(widget); found && found->isVisible()) info = found;
    ASSERT_TRUE(info);
    ASSERT_EQ(info->EditedRow, row);
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    ASSERT_TRUE(window->ShowIsRunning);
    ASSERT_EQ(window->IndexOfPlayingSong, 0);
    Run(0.1);
  }

  QString Cell(int column) const { return window->Playlist->Cell(edited, column); }

  // Each move in turn, each while the show plays: the show's thread looks
  // at no file for it (nor for the page it is made on, shown first).
  void MakeEachDuringTheShow(const std::vector<Action>& actions) {
    for (const Action& action : actions) {
      SCOPED_TRACE(action.name);
      ASSERT_TRUE(info);
      testsupport::FileCalls calls;
      if (info->TabPanel1->currentIndex() != action.tab) {
        info->TabPanel1->setCurrentIndex(action.tab);
        ASSERT_EQ(info->LastDisplayedTab, action.tab);
      }
      action.make(*info);
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      calls.Stop();
      const std::string report = calls.Report();
      EXPECT_EQ(report, "") << report;
      action.expect(info.data());
      Run(0.05);
      ASSERT_TRUE(window->ShowIsRunning);
    }
  }

  // The moves of the General page, of every Remove button and the OK button.
  std::vector<Action> GeneralMoves() {
    return {
        {"title typed", 0, [](InfoWindow& i) { i.GeneralPage->SongTitle->setText(QStringLiteral("Encore")); },
         [this](InfoWindow*) { EXPECT_EQ(Cell(PlaylistRow::Song), "Encore"); }},
        {"category typed", 0, [](InfoWindow& i) { i.GeneralPage->UserCategory->setText(QStringLiteral("Ballad")); },
         [this](InfoWindow*) { EXPECT_EQ(Cell(PlaylistRow::Category), "Ballad"); }},
        {"artist typed", 0, [](InfoWindow& i) { i.GeneralPage->Artist->setText(QStringLiteral("The Band")); },
         [this](InfoWindow*) { EXPECT_EQ(Cell(PlaylistRow::Artist), "The Band"); }},
        {"count up", 0, [](InfoWindow& i) { i.GeneralPage->CountChanger_Up(); },
         [this](InfoWindow*) { EXPECT_EQ(Cell(PlaylistRow::Count), "1"); }},
        {"count down", 0, [](InfoWindow& i) { i.GeneralPage->CountChanger_Down(); },
         [this](InfoWindow*) { EXPECT_EQ(Cell(PlaylistRow::Count), "0"); }},
    };
  }
  std::vector<Action> RemoveMoves() {
    std::vector<Action> moves;
    for (const CueFileCells::Slot& slot : CueFileCells::Slots()) {
      const CueFile file = slot.file;
      const int column = slot.column;
      moves.push_back({"remove " + std::to_string(column), 1, [file](InfoWindow& i) { i.EventsPage->Remove(file); },
                       [this, file, column](InfoWindow* i) {
                         EXPECT_EQ(Cell(column), "");
                         EXPECT_EQ(i->EventsPage->ValueLabel(file)->text(), "None");
                       }});
    }
    return moves;
  }
  static Action OK() {
    return {"OK", 0, [](InfoWindow& i) { i.OKButton->click(); },
            [](InfoWindow* i) { EXPECT_EQ(i, nullptr) << "the window stayed open"; }};
  }

  int edited = -1;
  QPointer<InfoWindow> info;
};

std::vector<Action> operator+(std::vector<Action> a, const std::vector<Action>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST_F(InfoWindowInAShowTest, NoMoveOnAnyPageOfTheNextSongLooksAtAFileOnTheShowsThread) {
  OpenThenStartTheShow(1);
  const QString tracksBefore = Cell(PlaylistRow::MIDITrackEnableString);
  const auto choose = [](QComboBox* popup, int index) {
    popup->setCurrentIndex(index);
    emit popup->activated(index);
  };
  const std::vector<Action> lyricsAndMIDI = {
      {"lyrics from track 2", 2, [&](InfoWindow& i) { choose(i.LyricsPage->LyricSourcePopUp, 1); },
       [this](InfoWindow* i) {
         EXPECT_EQ(Cell(PlaylistRow::TrackforLyricText), "2");
         // The sample shows the track's first screen, from the parse of the opening.
         EXPECT_TRUE(i->LyricsPage->LyricSample->toPlainText().contains("One"));
       }},
      {"chords from channel 3", 2, [&](InfoWindow& i) { choose(i.LyricsPage->ChordSourcePopUp, 3); },
       [this](InfoWindow*) { EXPECT_EQ(Cell(PlaylistRow::TrackforChordText), "3"); }},
      {"sample paged", 2,
       [](InfoWindow& i) {
         i.LyricsPage->LyricSlider->SetValue(2);
         i.LyricsPage->LyricSlider->ValueChanged();
       },
       [](InfoWindow* i) { EXPECT_TRUE(i->LyricsPage->LyricSample->toPlainText().contains("Six")); }},
      {"lyrics from track 5", 2, [&](InfoWindow& i) { choose(i.LyricsPage->LyricSourcePopUp, 2); },
       [this](InfoWindow* i) {
         EXPECT_EQ(Cell(PlaylistRow::TrackforLyricText), "5");
         EXPECT_TRUE(i->LyricsPage->LyricSample->toPlainText().contains("Alpha"));
       }},
      {"lyrics none", 2, [&](InfoWindow& i) { choose(i.LyricsPage->LyricSourcePopUp, 0); },
       [this](InfoWindow*) {
         EXPECT_EQ(Cell(PlaylistRow::TrackforLyricText), "0");
         EXPECT_EQ(Cell(PlaylistRow::TrackforChordText), "0");
       }},
      {"MIDI page shown", 3, [](InfoWindow&) {},
       [](InfoWindow* i) {
         // The song's file sets no program: no channel has an instrument to change.
         EXPECT_TRUE(i->VisitedMIDIPage);
         EXPECT_EQ(i->MidiPage->MIDIInstrument[0]->currentText(), "None");
         EXPECT_FALSE(i->MidiPage->TrackEnabled[0]->isEnabled());
       }},
      {"MIDI page left", 0, [](InfoWindow&) {},
       [&, this](InfoWindow*) { EXPECT_EQ(Cell(PlaylistRow::MIDITrackEnableString), tracksBefore); }},
  };
  MakeEachDuringTheShow(GeneralMoves() + RemoveMoves() + lyricsAndMIDI + std::vector<Action>{OK()});
}

TEST_F(InfoWindowInAShowTest, NoMoveOnAnyPageOfThePlayingSongLooksAtAFileOnTheShowsThread) {
  OpenThenStartTheShow(0);
  ASSERT_GT(window->LightShowSequence->ListCount(), 0);
  const std::vector<Action> pagesOfAWAVSong = {
      {"Lyrics page shown", 2, [](InfoWindow&) {},
       [](InfoWindow* i) { EXPECT_FALSE(i->LyricsPage->LyricSourcePopUp->isEnabled()); }},
      {"MIDI page shown", 3, [](InfoWindow&) {},
       [](InfoWindow* i) { EXPECT_EQ(i->MidiPage->MIDIInstrument[0]->currentText(), "None"); }},
  };
  MakeEachDuringTheShow(GeneralMoves() + RemoveMoves() + pagesOfAWAVSong + std::vector<Action>{OK()});
  // The song plays on, its cue lists emptied by the removals.
  EXPECT_EQ(window->IndexOfPlayingSong, 0);
  EXPECT_EQ(window->LightShowSequence->ListCount(), 0);
}
