// What the running copy does with the files a later start of the program
// handed to it: a playlist opens as one chosen in the library; what cannot
// be opened now is named in the stage notice, which does not wait, and the
// show keeps what it has.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/ui/AlertWindows.h"
#include "app/ui/SecondStart.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"

namespace {

// Runs SecondStart::Answer against a real opened main window and checks which of two ways each
// file goes. A playlist that can be opened changes the window's PlaylistFilename and title; a
// refused file leaves them alone and produces one StageNotice. The scripted responder records each
// window shown in its shown list, and the tests read the notice's name, modality and texts from
// there. The library must be filled before Answer is called, and the notice closed before the main
// window is torn down.
class SecondStartAnswer : public OpenedMainWindow {
 protected:
  // The library's views come first, as the opening fills it.
  void SetUp() override {
    OpenedMainWindow::SetUp();
    window->FillPlayListLibrary();
  }
  void TearDown() override {
    CloseStageNotice();
    OpenedMainWindow::TearDown();
  }
};

TEST_F(SecondStartAnswer, APlaylistOpensInTheLibrary) {
  const QString gig = testsupport::WriteFile(QStringLiteral("Downloads/Friday Gig.pls"), "QRVNVersion4\n");
  SecondStart::Answer({gig});
  EXPECT_TRUE(window->PlaylistFileExists);
  EXPECT_EQ(window->PlaylistFilename.Path(), gig);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Friday Gig[*]"));
  // Other windows may be shown; only a stage notice would mean the file was refused.
  for (const platform::Dialogs::Shown& shown : responder->shown) EXPECT_NE(shown.window, QStringLiteral("StageNotice"));
}

TEST_F(SecondStartAnswer, WhatCannotBeOpenedNowIsNamedAndTheOpenPlaylistStays) {
  const QString open = testsupport::WriteFile(QStringLiteral("Lists/Tonight.pls"), "QRVNVersion4\n");
  SecondStart::Answer({open});
  ASSERT_EQ(window->PlaylistFilename.Path(), open);

  const QString gig = testsupport::WriteFile(QStringLiteral("Downloads/Friday Gig.pls"), "QRVNVersion4\n");
  const QString song = testsupport::WriteFile(QStringLiteral("Downloads/Song.mp3"), "ID3");
  // Each case has a single reason for refusal: the gig is a valid playlist stopped only by the
  // running show, the song exists but is no playlist, and Gone.pls has the right ending but is
  // never written.
  const struct {
    const char* name;
    QString file;
    bool showIsRunning;
    QString big;
    QString small;
  } cases[] = {
      {"during a show", gig, true, QStringLiteral("\u201cFriday Gig.pls\u201d was not opened."),
       QStringLiteral("A show is playing. Stop it, then open the playlist again.")},
      {"a song", song, false, QStringLiteral("\u201cSong.mp3\u201d was not opened."),
       QStringLiteral("Only a playlist can be opened this way.")},
      {"a file that is gone", QDir(testsupport::TestHome()).filePath(QStringLiteral("Gone.pls")), false,
       QStringLiteral("\u201cGone.pls\u201d was not opened."), QStringLiteral("It was not found.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.showIsRunning) window->Show.Start(StartReason::Play);
    // Emptied after the show starts, so the count of one below covers Answer alone.
    responder->shown.clear();
    SecondStart::Answer({c.file});
    // Ends the first case's show before the song is tried, which must be refused for its kind and
    // not for a running show.
    window->Show.Stop(StopReason::User);
    EXPECT_EQ(window->PlaylistFilename.Path(), open);
    // The stage notice, shown without waiting.
    ASSERT_EQ(responder->shown.size(), 1u);
    EXPECT_EQ(responder->shown[0].window, QStringLiteral("StageNotice"));
    EXPECT_FALSE(responder->shown[0].modal);
    EXPECT_TRUE(responder->shown[0].texts.contains(c.big)) << responder->shown[0].texts.join('|').toStdString();
    EXPECT_TRUE(responder->shown[0].texts.contains(c.small)) << responder->shown[0].texts.join('|').toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    CloseStageNotice();
  }
}

TEST_F(SecondStartAnswer, BeforeTheMainWindowIsUpAFileIsNamedNotLost) {
  // Only the global pointer is cleared; the fixture's window still exists, so the last check can
  // read that nothing was opened in it.
  GlobalMethods::PlayListEditor = nullptr;
  const QString gig = testsupport::WriteFile(QStringLiteral("Downloads/Friday Gig.pls"), "QRVNVersion4\n");
  responder->shown.clear();
  SecondStart::Answer({gig});
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, QStringLiteral("StageNotice"));
  EXPECT_FALSE(responder->shown[0].modal);
  EXPECT_TRUE(responder->shown[0].texts.contains(QStringLiteral("\u201cFriday Gig.pls\u201d was not opened.")));
  EXPECT_FALSE(window->PlaylistFileExists);
}

}  // namespace
