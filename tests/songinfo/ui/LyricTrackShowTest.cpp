// A MIDI song's lyric events in the show: a song added to the playlist takes
// its lyrics from its lyric file, so its lyric events are not shown until
// Song Info's Lyrics page names their track; once named there, the show's
// lyric pane puts them up as the song plays. The pop-up names each source a
// track, which is what the number stands for.
#include <gtest/gtest.h>

#include <QtCore/qtestsupport_core.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <vector>

#include "app/GlobalState.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "platform/media/Movie.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "songinfo/ui/InfoLyricsPage.h"
#include "songinfo/ui/InfoWindow.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/TestSupport.h"

namespace {

QStringList Entries(const QComboBox& popup) {
  QStringList entries;
  for (int i = 0; i < popup.count(); ++i) entries << popup.itemText(i);
  return entries;
}

class LyricTrackShowTest : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    const platform::FolderItem audio(QDir(testsupport::TestHome()).filePath(QStringLiteral("Music")));
    ASSERT_TRUE(audio.CreateAsFolder());
    GlobalMethods::TheAudioFolder = audio;
    DatabaseModule::CreateNewDatabase();
    DatabaseModule::OpenDatabase();
  }
  void TearDown() override {
    std::vector<QPointer<InfoWindow>> open;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* info = qobject_cast<InfoWindow*>(widget)) open.emplace_back(info);
    for (const QPointer<InfoWindow>& info : open) delete info.data();
    ShowFixture::TearDown();
    DatabaseModule::CloseDatabase();
  }

  // Plays the selected song from its start for `seconds` and notes what the
  // show's lyric pane shows at each of `at` (seconds from the start).
  QStringList PlayAndWatch(const std::vector<double>& at) {
    QStringList shown;
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    double now = 0;
    for (double t : at) {
      Run(t - now);
      now = t;
      shown << window->LyricDisplay->toPlainText().simplified();
    }
    window->StopButtonPressed();
    Run(0.2);
    return shown;
  }
};

}  // namespace

TEST_F(LyricTrackShowTest, TheLyricEventsGoOnShowOnceSongInfoNamesTheirTrack) {
  if (platform::media::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  // Track 2 holds "One" to "Seven" from 0.25 s, an eighth note apart (a
  // screen of five lines due at 0.25 s, one of two at 1.5 s); track 5 two text
  // events.
  const QString song = testsupport::WriteFile(
      QStringLiteral("Music/Lyric Song.mid"),
      testsupport::ReadFile(testsupport::TestFixture(QStringLiteral("songinfo/lyrics/LyricsInTracks2And5.mid"))));
  window->AddChosenFilesToPlaylist({platform::FolderItem(song)});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->LibraryViewBeingBuilt(); }, 60000));
  ASSERT_EQ(window->Playlist->ListCount(), 1);
  ASSERT_EQ(window->Playlist->Cell(0, PlaylistRow::FileTypeString), QStringLiteral("MIDI"));

  // Added, the song's lyrics come from its lyric file, of which it has none.
  EXPECT_EQ(PlayAndWatch({0.5, 1.7}), QStringList({"", ""}));

  // Song Info > Lyrics: the user picks the first track with lyrics.
  window->Playlist->SetListIndex(0);
  window->GetInfoForPlayListItem();
  QPointer<InfoWindow> info;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<InfoWindow*>(widget); found && found->isVisible()) info = found;
  ASSERT_TRUE(info);
  QTabBar* tabs = info->TabPanel1->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
  ASSERT_EQ(info->TabPanel1->currentIndex(), 2);
  QComboBox* lyrics = info->LyricsPage->LyricSourcePopUp;
  EXPECT_EQ(Entries(*lyrics), QStringList({"None", "Track 2", "Track 5"}));
  ASSERT_TRUE(lyrics->isEnabled());
  QTest::keyClick(lyrics, Qt::Key_Down);
  EXPECT_EQ(lyrics->currentText(), QStringLiteral("Track 2"));
  EXPECT_EQ(window->Playlist->Cell(0, PlaylistRow::TrackforLyricText), QStringLiteral("2"));
  EXPECT_TRUE(info->LyricsPage->LyricSample->toPlainText().contains(QStringLiteral("One")));
  info->OKButton->click();

  // Played again, the pane shows the track's screens as they fall due.
  EXPECT_EQ(PlayAndWatch({0.1, 0.5, 1.7}), QStringList({"", "One Two Three Four Five", "Six Seven"}));
}
