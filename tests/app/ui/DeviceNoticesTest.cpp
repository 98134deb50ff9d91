// The stage notice as one facility for everything lost, back, locked or
// unreadable: what the devices' typed reports say on it, notices of two
// causes at once (the later on top, the earlier waiting beneath it, never
// lost unread), and a cause's end taking down its own notice.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtWidgets/qtestsupport_widgets.h>

#include "app/ui/AlertWindows.h"
#include "app/ui/DeviceNotices.h"
#include "platform/Clock.h"
#include "platform/media/AudioOutput.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/Canvas.h"

namespace {

using platform::media::OutputState;
using platform::media::OutputStatus;
using platform::media::SoundOutputChange;

OutputStatus Status(OutputState state, const QString& reason, bool refused = false) {
  OutputStatus status;
  status.state = state;
  status.reason = reason;
  status.refused = refused;
  status.device = QStringLiteral("system:playback");
  return status;
}

class DeviceNoticesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Dialogs::SetAlertSound([] {});
    clock = &platform::Clock::InstallHandClock();
  }
  void TearDown() override { CloseStageNotice(); }

  // The first text of the notice shown, empty when none is.
  static QString Shown() {
    const StageNotice* notice = StageNotice::Open();
    return notice && notice->isVisible() ? notice->BigText->text() : QString();
  }
  static QString More() {
    const StageNotice* notice = StageNotice::Open();
    return notice && notice->MoreText->isVisibleTo(notice) ? notice->MoreText->text() : QString();
  }
  static void PressOK() {
    ASSERT_NE(StageNotice::Open(), nullptr);
    StageNotice::Open()->CancelButton->click();
  }

  platform::HandClock* clock = nullptr;
};

}  // namespace

// What each report of the sound output says: the reason the output gives,
// what to do where there is something to do, and nothing to start or
// connect for a device that is there and refused.
TEST_F(DeviceNoticesTest, EachSoundOutputReportSaysWhatHappenedAndWhatToDo) {
  const QString ended = QStringLiteral("the audio server (JACK) has ended");
  const QString rate = QStringLiteral("the server runs at 384,000 Hz");
  struct Case {
    SoundOutputChange change;
    OutputStatus status;
    bool stopped;
    QString big;
    QString smallHas;
    bool tellsWhatToDo;
  } cases[] = {
      {SoundOutputChange::Lost, Status(OutputState::Lost, ended), false, "The sound output was lost: " + ended,
       "Start the audio server", true},
      {SoundOutputChange::Lost, Status(OutputState::Lost, ended), true, "The sound output was lost: " + ended,
       "The show has stopped where it was.", true},
      {SoundOutputChange::Missing, Status(OutputState::Missing, ended), false, "There is no sound output: " + ended,
       "songs play in silence", true},
      {SoundOutputChange::Refused, Status(OutputState::Lost, rate, true), false,
       "The sound output cannot be played to: " + rate, "tries it again by itself", false},
      {SoundOutputChange::Back, Status(OutputState::Open, QString()), false,
       "The sound output is back: system:playback", "Songs play with sound again.", false},
      {SoundOutputChange::Stalled, Status(OutputState::Stalled, QStringLiteral("the server stopped answering")),
       false, "The sound has stopped: the server stopped answering", "after 3 seconds of silence", false},
      {SoundOutputChange::GoesOn, Status(OutputState::Open, QString()), false,
       "The sound goes on: the audio server answers again.", "goes on from where it stood", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.big.toStdString());
    const DeviceNotices::Texts texts = DeviceNotices::SoundOutputTexts(c.change, c.status, c.stopped);
    EXPECT_EQ(texts.bigText, c.big);
    EXPECT_TRUE(texts.smallText.contains(c.smallHas)) << texts.smallText.toStdString();
    EXPECT_EQ(texts.smallText.contains(QStringLiteral("Start the audio server")), c.tellsWhatToDo)
        << texts.smallText.toStdString();
  }
  // A song started without a device: refused, there is nothing to start.
  const DeviceNotices::Texts refused = DeviceNotices::SilentPlayTexts(Status(OutputState::Lost, rate, true));
  EXPECT_TRUE(refused.bigText.contains(rate));
  EXPECT_FALSE(refused.smallText.contains(QStringLiteral("Start the audio server")));
  const DeviceNotices::Texts missing = DeviceNotices::SilentPlayTexts(Status(OutputState::Missing, ended));
  EXPECT_TRUE(missing.bigText.contains(ended));
  EXPECT_TRUE(missing.smallText.contains(QStringLiteral("Start the audio server")));
}

// The database locked, then the sound output lost: the later is on top and
// says that one more waits; its OK brings the lock's notice back, which the
// lock's end takes down.
TEST_F(DeviceNoticesTest, ALaterNoticeGoesOnTopAndTheEarlierUnreadOneComesBackAfterIt) {
  ShowStageNotice(NoticeCause::SongDatabase, QStringLiteral("The song database is locked."), QStringLiteral("Kept."));
  QPointer<StageNotice> notice = StageNotice::Open();
  EXPECT_EQ(Shown(), "The song database is locked.");
  EXPECT_EQ(More(), "");
  DeviceNotices::TellSoundOutput(SoundOutputChange::Lost, Status(OutputState::Lost, QStringLiteral("gone")), true);
  EXPECT_EQ(StageNotice::Open(), notice.data()) << "one notice window";
  EXPECT_EQ(Shown(), "The sound output was lost: gone");
  EXPECT_EQ(More(), "1 more notice");
  ShowStageNotice(QStringLiteral("Could not open the file Gone.wav."), QStringLiteral("Passed over."));
  EXPECT_EQ(More(), "2 more notices");

  PressOK();
  EXPECT_EQ(Shown(), "The sound output was lost: gone");
  PressOK();
  EXPECT_EQ(Shown(), "The song database is locked.") << "the earlier notice was lost unread";
  EXPECT_EQ(More(), "");
  EndStageNotice(NoticeCause::SongDatabase);
  EXPECT_EQ(StageNotice::Open(), nullptr);

  // The lock's end, with the later notice on top: the lock's goes from
  // beneath, the one on top stays and waits over nothing more.
  ShowStageNotice(NoticeCause::SongDatabase, QStringLiteral("The song database is locked."), QStringLiteral("Kept."));
  DeviceNotices::TellSoundOutput(SoundOutputChange::Lost, Status(OutputState::Lost, QStringLiteral("gone")), true);
  EndStageNotice(NoticeCause::SongDatabase);
  EXPECT_EQ(Shown(), "The sound output was lost: gone");
  EXPECT_EQ(More(), "");
  PressOK();
  EXPECT_EQ(StageNotice::Open(), nullptr);
}

// The cue files of one song damaged at once: each file's notice stays to
// be read (a newer notice of the same file replaces its own), while a
// device's newer notice replaces its out-of-date one.
TEST_F(DeviceNoticesTest, EachDamagedCueFileIsToldAndNoneHidesAnother) {
  for (const char* file : {"light show", "lyrics", "hotkey event"})
    ShowStageNotice(NoticeCause::CueFile, QStringLiteral("Could not open the %1 file for Second.").arg(file),
                    QStringLiteral("Its earlier reading plays."));
  EXPECT_EQ(Shown(), "Could not open the hotkey event file for Second.");
  EXPECT_EQ(More(), "2 more notices");
  ShowStageNotice(NoticeCause::CueFile, QStringLiteral("Could not open the lyrics file for Second."),
                  QStringLiteral("Its earlier reading plays."));
  EXPECT_EQ(Shown(), "Could not open the lyrics file for Second.");
  EXPECT_EQ(More(), "2 more notices") << "the same file's notice again replaces its own";
  PressOK();
  EXPECT_EQ(Shown(), "Could not open the hotkey event file for Second.");
  PressOK();
  EXPECT_EQ(Shown(), "Could not open the light show file for Second.");
  PressOK();
  EXPECT_EQ(StageNotice::Open(), nullptr);

  ShowStageNotice(NoticeCause::SongDatabase, QStringLiteral("The song database is locked."), QStringLiteral("Kept."));
  ShowStageNotice(NoticeCause::SongDatabase, QStringLiteral("The song database cannot be written."), QString());
  EXPECT_EQ(Shown(), "The song database cannot be written.");
  EXPECT_EQ(More(), "");
}

// The output back takes the place of its loss's notice, wherever that
// waits; it never covers another notice; a new loss replaces an out-of-date
// one of its own cause rather than pile up.
TEST_F(DeviceNoticesTest, ADevicesReturnTakesThePlaceOfItsLossAndCoversNoOtherNotice) {
  const OutputStatus lost = Status(OutputState::Lost, QStringLiteral("gone"));
  const OutputStatus open = Status(OutputState::Open, QString());
  DeviceNotices::TellSoundOutput(SoundOutputChange::Lost, lost, true);
  DeviceNotices::TellSoundOutput(SoundOutputChange::Back, open);
  EXPECT_EQ(Shown(), "The sound output is back: system:playback");
  EXPECT_EQ(More(), "");
  DeviceNotices::TellSoundOutput(SoundOutputChange::Lost, lost, true);
  EXPECT_EQ(Shown(), "The sound output was lost: gone");
  EXPECT_EQ(More(), "") << "the out-of-date word of the return still waits";

  // A song passed over since: the return replaces the loss beneath it.
  ShowStageNotice(NoticeCause::PassedOverSong, QStringLiteral("Could not open the file Gone.wav."), QString());
  DeviceNotices::TellSoundOutput(SoundOutputChange::Back, open);
  EXPECT_EQ(Shown(), "Could not open the file Gone.wav.");
  EXPECT_EQ(More(), "1 more notice");
  PressOK();
  EXPECT_EQ(Shown(), "The sound output is back: system:playback");
  PressOK();
  EXPECT_EQ(StageNotice::Open(), nullptr);

  // The loss's notice closed by the musician, another up: the return is not
  // told over it. With nothing up, it is told on its own.
  DeviceNotices::TellSerialLine(DeviceNotices::LineChange::Lost, true, true);
  PressOK();
  ShowStageNotice(NoticeCause::PassedOverSong, QStringLiteral("Could not open the file Gone.wav."), QString());
  DeviceNotices::TellSerialLine(DeviceNotices::LineChange::Back, true, true);
  EXPECT_EQ(Shown(), "Could not open the file Gone.wav.");
  EXPECT_EQ(More(), "");
  PressOK();
  DeviceNotices::TellSerialLine(DeviceNotices::LineChange::Back, false, true);
  EXPECT_EQ(Shown(), "The foot controller is back.");
}

// The warning triangle is drawn for what failed, not for the word that it
// ended: the sound output or the foot controller back, the sound going on
// after a stall show the program's own icon; a failure told over such a word,
// and one that comes back up from beneath it, shows the triangle again.
TEST_F(DeviceNoticesTest, TheWordThatADeviceIsBackCarriesNoWarningTriangle) {
  // What the notice's icon draws at a point inside the triangle, clear of its
  // mark: the triangle's amber, or the dark face of the program's icon.
  enum class Icon { Warning, Program, Other };
  const auto drawn = [] {
    const StageNotice* notice = StageNotice::Open();
    if (!notice || !notice->isVisible()) return Icon::Other;
    const QColor at = notice->Canvas1->grab().toImage().pixelColor(14, 50);
    if (at.red() > 200 && at.green() > 120 && at.blue() < 80) return Icon::Warning;
    if (at.red() < 80 && at.green() < 80 && at.blue() < 80) return Icon::Program;
    return Icon::Other;
  };
  const Icon warning = Icon::Warning, program = Icon::Program;
  const OutputStatus lost = Status(OutputState::Lost, QStringLiteral("gone"));
  const OutputStatus open = Status(OutputState::Open, QString());
  DeviceNotices::TellSoundOutput(SoundOutputChange::Lost, lost, true);
  EXPECT_EQ(drawn(), warning);
  DeviceNotices::TellSoundOutput(SoundOutputChange::Back, open);
  ASSERT_EQ(Shown(), "The sound output is back: system:playback");
  EXPECT_EQ(drawn(), program);
  ShowStageNotice(NoticeCause::PassedOverSong, QStringLiteral("Could not open the file Gone.wav."), QString());
  EXPECT_EQ(drawn(), warning);
  PressOK();
  ASSERT_EQ(Shown(), "The sound output is back: system:playback");
  EXPECT_EQ(drawn(), program);
  DeviceNotices::TellSoundOutput(SoundOutputChange::Lost, lost, true);
  EXPECT_EQ(drawn(), warning);
  PressOK();

  DeviceNotices::TellSoundOutput(SoundOutputChange::Stalled, Status(OutputState::Stalled, QStringLiteral("quiet")));
  EXPECT_EQ(drawn(), warning);
  DeviceNotices::TellSoundOutput(SoundOutputChange::GoesOn, open);
  ASSERT_EQ(Shown(), "The sound goes on: the audio server answers again.");
  EXPECT_EQ(drawn(), program);
  clock->AdvanceMilliseconds(kPassingNoticeMs + 100);

  DeviceNotices::TellSerialLine(DeviceNotices::LineChange::Lost, false, true);
  EXPECT_EQ(drawn(), warning);
  DeviceNotices::TellSerialLine(DeviceNotices::LineChange::Back, false, true);
  ASSERT_EQ(Shown(), "The foot controller is back.");
  EXPECT_EQ(drawn(), program);
}

// The sound going on after a stall is good news: it takes the stall's
// place and goes by itself, bringing back what waited beneath it; a loss
// told meanwhile is not taken down with it.
TEST_F(DeviceNoticesTest, TheSoundGoingOnAfterAStallGoesByItselfAndLeavesTheRest) {
  const OutputStatus stalled = Status(OutputState::Stalled, QStringLiteral("the server stopped answering"));
  const OutputStatus open = Status(OutputState::Open, QString());
  ShowStageNotice(NoticeCause::PassedOverSong, QStringLiteral("Could not open the file Gone.wav."), QString());
  DeviceNotices::TellSoundOutput(SoundOutputChange::Stalled, stalled);
  DeviceNotices::TellSoundOutput(SoundOutputChange::GoesOn, open);
  EXPECT_EQ(Shown(), "The sound goes on: the audio server answers again.");
  clock->AdvanceMilliseconds(kPassingNoticeMs - 100);
  EXPECT_EQ(Shown(), "The sound goes on: the audio server answers again.") << "gone before it could be read";
  clock->AdvanceMilliseconds(200);
  EXPECT_EQ(Shown(), "Could not open the file Gone.wav.");
  PressOK();
  EXPECT_EQ(StageNotice::Open(), nullptr);

  // Stalled, going on, then lost within the good news' time: the loss stays.
  DeviceNotices::TellSoundOutput(SoundOutputChange::Stalled, stalled);
  DeviceNotices::TellSoundOutput(SoundOutputChange::GoesOn, open);
  clock->AdvanceMilliseconds(1000);
  DeviceNotices::TellSoundOutput(SoundOutputChange::Lost, Status(OutputState::Lost, QStringLiteral("gone")), true);
  clock->AdvanceMilliseconds(kPassingNoticeMs);
  EXPECT_EQ(Shown(), "The sound output was lost: gone");
}

// The same notice told again (a song that ends early at every pass) does
// not pile up; a show where something fails at every song keeps the last
// eight, not an evening of OKs.
TEST_F(DeviceNoticesTest, ARepeatedNoticeDoesNotPileUpAndAtMostEightWait) {
  ShowStageNotice(QStringLiteral("The song ended early."), QStringLiteral("Its file is cut."));
  ShowStageNotice(QStringLiteral("The song ended early."), QStringLiteral("Its file is cut."));
  EXPECT_EQ(More(), "");
  CloseStageNotice();
  for (int k = 1; k <= 10; ++k) ShowStageNotice(QStringLiteral("Notice %1").arg(k), QString());
  EXPECT_EQ(Shown(), "Notice 10");
  EXPECT_EQ(More(), "7 more notices");
  QStringList read;
  while (StageNotice::Open()) {
    read << Shown();
    PressOK();
  }
  EXPECT_EQ(read, (QStringList{"Notice 10", "Notice 9", "Notice 8", "Notice 7", "Notice 6", "Notice 5", "Notice 4",
                               "Notice 3"}));
}
