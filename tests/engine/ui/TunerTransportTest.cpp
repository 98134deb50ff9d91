// What the transport shows on the screen while the tuner's tone sounds and
// after it, during a show and outside one: a show that goes on is drawn
// playing (play lit, stop offered), never as if it had stopped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QtTest/qtestmouse.h>
#include <QtWidgets/qtestsupport_widgets.h>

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
