// What the transport shows on the screen while the tuner's tone sounds and
// after it, during a show and outside one: a show that goes on is drawn
// playing (play lit, stop offered), never as if it had stopped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <functional>
#include <string>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <QtWidgets/qtestsupport_widgets.h>

#include "engine/PedalCueTables.h"
#include "footcontroller/PedalDispatch.h"
#include "footcontroller/PedalMapping.h"
#include "platform/PictureRegistry.h"
#include "platform/Timer.h"
#include "platform/widgets/Canvas.h"
#include "tests/engine/ui/ShowFixture.h"
#include "ui/controls/SkinnedButtons.h"

using platform::Canvas;

namespace {

class TunerTransportTest : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    window->resize(1280, 720);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    AddSong("Ballad", "On", 60.0);
    AddSong("Second", "On", 60.0);
    window->Playlist->SetListIndex(0);
    Run(0.2);
  }
  // The window's picture on the screen where `c` is, against the picture
  // composed on the window's background.
  bool Shows(Canvas* c, const char* picture) {
    QApplication::processEvents();
    const QImage screen = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shown = screen.copy(QRect(c->mapTo(window, QPoint(0, 0)), c->size()));
    QImage expected(c->size(), QImage::Format_ARGB32);
    expected.fill(window->Content()->palette().color(QPalette::Window));
    QPainter g(&expected);
    g.drawPixmap(0, 0, Pictures::Get(QString::fromLatin1(picture)));
    g.end();
    return shown == expected;
  }
  // The five buttons as the screen shows them.
  void ExpectTransport(const char* rewinds, const char* play, const char* stop) {
    EXPECT_TRUE(Shows(window->RewindAll, rewinds == std::string("on") ? "RewindAllButton" : "RewindAllInactive"));
    EXPECT_TRUE(Shows(window->Rewind, rewinds == std::string("on") ? "RewindButton" : "RewindButtonInactive"));
    EXPECT_TRUE(Shows(window->FastForward, rewinds == std::string("on") ? "FastForwardButton" : "FastForwardButtonInactive"));
    EXPECT_TRUE(Shows(window->PlayButton, play)) << "play should show " << play;
    EXPECT_TRUE(Shows(window->StopButton, stop)) << "stop should show " << stop;
  }
  void ClickTuner() {
    QTest::mouseClick(window->PlayTunerButton, Qt::LeftButton, {}, window->PlayTunerButton->rect().center());
    Run(0.05);
  }
};

}  // namespace

TEST_F(TunerTransportTest, TheToneLeavesTheTransportShowingTheShowAsItStands) {
  struct Case {
    const char* name;
    bool show;
    bool byTimer;  // the tone's thirty seconds run out, else the tuner's button again
    const char* playWhileTone;  // the stop and rewinds are inactive meanwhile
    const char* playAfter;
    const char* stopAfter;
  } cases[] = {
      {"during a show, the tuner's button again", true, false,
       "PlayButtonOn", "PlayButtonOn", "StopButtonOff"},
      {"during a show, the tone's thirty seconds out", true, true,
       "PlayButtonOn", "PlayButtonOn", "StopButtonOff"},
      {"outside a show", false, false, "PlayButtonInactive",
       "PlayButtonOff", "StopButtonOn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.show) {
      window->Playlist->SetListIndex(0);
      window->PlayButtonPressed();
      Run(0.1);
      ASSERT_TRUE(window->ShowIsRunning);
    }
    ClickTuner();
    ASSERT_TRUE(window->TunerStatus);
    ExpectTransport("off", c.playWhileTone, "StopButtonInactive");
    if (c.byTimer)
      Run(30.0);
    else
      ClickTuner();
    ASSERT_FALSE(window->TunerStatus);
    ASSERT_EQ(window->ShowIsRunning, c.show) << "the song should still play";
    ExpectTransport("on", c.playAfter, c.stopAfter);
    if (c.show) {
      // The stop offered stops the show.
      QTest::mouseClick(window->StopButton, Qt::LeftButton, {}, window->StopButton->rect().center());
      Run(0.1);
      EXPECT_FALSE(window->ShowIsRunning);
      ExpectTransport("on", "PlayButtonOff", "StopButtonOn");
    }
    // The tuner's button is back off for the next case.
    if (window->PlayTunerButton->Value()) ClickTuner();
  }
}


// The tone holds the transport, the playlist and the song buttons from its
// start to its end, whatever the show does meanwhile: a show that starts
// under it (the Play pedal, the space bar) shows play lit and the rest
// held, one that stops (the Stop pedal, the space bar, its song's end)
// shows all held. Once the tone ends they are as the show stands then:
// a playing show drawn playing with its rewinds offered, a stopped one
// offering Play.
TEST_F(TunerTransportTest, WhatTheShowDoesUnderTheToneShowsOnlyOnceTheToneEnds) {
  AddSong("Short", "On", 0.6);
  const auto pedal = [this](GlobalMethods::PedalFunction function) {
    GlobalMethods::PedalCues().PedalChoice[PedalDispatch::ActiveSlot(1, window->ButtonToggleState[1])] = function;
    window->FootControllerButtonPressed(1);
  };
  const auto space = [this] { QTest::keyClick(window, Qt::Key_Space); };
  struct Case {
    const char* name;
    int playing;  // the row a show plays before the tone (-1: none)
    std::function<void()> underTheTone;
    double run;  // seconds the tone sounds on after it
    bool showAfter;
    bool byTimer;  // the tone's thirty seconds run out, else the tuner's button again
  } cases[] = {
      {"the Play pedal starts a show", -1, [&] { pedal(GlobalMethods::kPedalPlay); }, 0.1, true, false},
      {"the space bar starts a show", -1, space, 0.1, true, false},
      {"a show started, the tone's thirty seconds out", -1, [&] { pedal(GlobalMethods::kPedalPlay); }, 0.1, true, true},
      {"the Stop pedal stops the show", 0, [&] { pedal(GlobalMethods::kPedalStop); }, 0.1, false, false},
      {"the space bar stops the show", 0, space, 0.1, false, false},
      {"the show ends with its song", 2, [] {}, 1.0, false, false},
      {"the show ends, the tone's thirty seconds out", 2, [] {}, 1.0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window->Playlist->SetListIndex(c.playing < 0 ? 0 : c.playing);
    Run(0.1);
    if (c.playing >= 0) {
      window->PlayButtonPressed();
      Run(0.1);
      ASSERT_TRUE(window->ShowIsRunning);
    }
    ClickTuner();
    ASSERT_TRUE(window->TunerStatus);
    c.underTheTone();
    Run(c.run);
    ASSERT_EQ(window->ShowIsRunning, c.showAfter);
    ASSERT_TRUE(window->TunerStatus);
    ExpectTransport("off", c.showAfter ? "PlayButtonOn" : "PlayButtonInactive", "StopButtonInactive");
    EXPECT_FALSE(window->Playlist->isEnabled()) << "the tone no longer holds the playlist";
    EXPECT_FALSE(window->VolumeSliderButton->isEnabled());
    EXPECT_FALSE(window->TunerSliderButton->isEnabled());
    // A click on the stop button the tone holds does nothing.
    QTest::mouseClick(window->StopButton, Qt::LeftButton, {}, window->StopButton->rect().center());
    Run(0.05);
    ASSERT_EQ(window->ShowIsRunning, c.showAfter);

    if (c.byTimer)
      Run(30.0);
    else
      ClickTuner();
    ASSERT_FALSE(window->TunerStatus);
    ASSERT_EQ(window->ShowIsRunning, c.showAfter);
    ExpectTransport("on", c.showAfter ? "PlayButtonOn" : "PlayButtonOff", c.showAfter ? "StopButtonOff" : "StopButtonOn");
    EXPECT_TRUE(window->Playlist->isEnabled());
    EXPECT_TRUE(window->VolumeSliderButton->isEnabled());
    if (window->ShowIsRunning) {
      window->StopButtonPressed();
      Run(0.1);
      ASSERT_FALSE(window->ShowIsRunning);
    }
    if (window->PlayTunerButton->Value()) ClickTuner();
  }
}
