// The audio looper in a show: loops wrap without a gap, the next song starts
// at the frame after the last pass's last, partial loops are cut at once, and
// what is heard is checked sample by sample on the recorded output.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>
#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "engine/SoundLooper.h"
#include "engine/ShowCueList.h"
#include "app/PrefsStore.h"
#include "midi/CoreMIDI.h"
#include "midi/MIDIPlayer.h"
#include "midi/MIDISongPlayerState.h"
#include "midi/MidiSystem.h"
#include "platform/KeySender.h"
#include "platform/widgets/RichTextField.h"
#include "platform/media/BackgroundJobs.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/engine/ui/DecodedSong.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/SmfWriter.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

constexpr int SR = platform::media::kSampleRate;

using testsupport::Decoded;

// A second content, told apart from the first song's ramp.
int16_t OtherRamp(int64_t frame, int) { return int16_t((frame * 7 + 5000) % 30000 - 15000); }

class AudioLooperTest : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    MIDIPlayer::MIDIFileDestination = -1;  // MIDI songs play through the players
  }

  // With the first row's song `first` (as played) looping, a stop half-way
  // through the second pass: the pass plays out and `second` follows at once.
  void ExpectHandOverAfterTwoPasses(const QString& first, const QString& second) {
    const double length = window->WaveformPlayer1->Duration();
    ASSERT_GT(length, 0.1);
    Run(length * 1.5);
    window->StopButtonPressed();
    Run(length * 0.5 + 0.05);
    ASSERT_TRUE(window->MovieLooper2->isPlaying());
    const std::vector<float> looped = Decoded(first);
    const int64_t start = ExpectSpliced(looped, 2, Decoded(second), window->MovieLooper2);
    EXPECT_EQ(start, 2 * int64_t(looped.size()));
  }

  QString AddWav(const QString& title, const QString& ending, double seconds,
                 const mediatest::SampleFn& fn = mediatest::RampSample) {
    const QString path = mediatest::WriteTestFile(QStringLiteral("Looped/%1.wav").arg(title),
                                                  mediatest::MakeWav(int64_t(seconds * SR), SR, 2, fn));
    AddFileSong(title, ending, path);
    return path;
  }

  // A new playlist of a 0.3 s song ending `mode` and a 0.5 s one ending
  // "On", the first of them playing.
  void PlayNewPair(const QString& mode) {
    window->Playlist->DeleteAllRows();
    AddWav(QStringLiteral("A%1").arg(songs++), mode, 0.3);
    AddWav(QStringLiteral("B%1").arg(songs++), "On", 0.5);
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
  }

  void PlayFirstRow() {
    out->SetRecording(true);
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
  }

  std::vector<float> Heard() const {
    std::vector<float> left;
    const std::vector<float>& rec = out->Recorded();
    for (size_t i = 0; i < rec.size(); i += 2) left.push_back(rec[i]);
    return left;
  }

  // Checks that what was heard is `passes` whole passes of `first` (or, when
  // `cutAt` is given, `first` looped up to that frame) with `second` laid over
  // from the frame at which it started; returns that frame.
  int64_t ExpectSpliced(const std::vector<float>& first, int passes, const std::vector<float>& second,
                        platform::media::MoviePlayer* secondPlayer, bool cut = false) {
    const std::vector<float> heard = Heard();
    const int64_t total = int64_t(heard.size());
    const int64_t start = total - std::llround(secondPlayer->Position() * SR);
    const int64_t firstEnd = cut ? start : int64_t(first.size()) * passes;
    int64_t bad = -1;
    for (int64_t t = 0; t < total && bad < 0; ++t) {
      float expected = t < firstEnd ? first[size_t(t % int64_t(first.size()))] : 0.0f;
      if (t >= start && t - start < int64_t(second.size())) expected += second[size_t(t - start)];
      if (std::abs(heard[size_t(t)] - expected) > 1e-4f) bad = t;
    }
    EXPECT_EQ(bad, -1) << "first difference at frame " << bad << " of " << total << "; second song from " << start
                       << ", first song until " << firstEnd;
    return start;
  }
};

TEST_F(AudioLooperTest, AWholeSongLoopWrapsSeamlesslyAndTheNextSongStartsRightAfterItsLastPass) {
  const QString a = AddWav("A", "LoopGo", 0.3);
  const QString b = AddWav("B", "On", 0.5, OtherRamp);
  PlayFirstRow();
  EXPECT_TRUE(window->LoopPlaying);
  Run(0.75);  // half-way through the third pass
  window->StopButtonPressed();
  EXPECT_TRUE(window->StopLoopedAudio);
  Run(0.1);
  // The pass plays out; the play button pulses meanwhile.
  EXPECT_TRUE(window->LoopEndWait);
  EXPECT_FALSE(window->MovieLooper2->isPlaying());
  Run(0.2);
  ASSERT_TRUE(window->MovieLooper2->isPlaying());
  const int64_t start = ExpectSpliced(Decoded(a), 3, Decoded(b), window->MovieLooper2);
  // No gap and no overlap: the next song began with the frame after the loop's last.
  EXPECT_EQ(start, int64_t(0.9 * SR));

  // The players swapped roles; the show follows the one that sounds now,
  // and its position strip takes the song player's place.
  EXPECT_TRUE(window->Show.Players().SecondSounds());
  window->SetupControlPositions();  // as a resize lays the window out
  EXPECT_TRUE(window->MovieLooper2->isVisibleTo(window));
  EXPECT_FALSE(window->WaveformPlayer1->isVisibleTo(window));
  EXPECT_EQ(window->MovieLooper2->mapTo(window, QPoint(0, 0)),
            window->WaveformPlayer1->mapTo(window, QPoint(0, 0)));
  EXPECT_EQ(window->MovieLooper2->size(), window->WaveformPlayer1->size());
  EXPECT_EQ(window->IndexOfPlayingSong, 1);
  EXPECT_EQ(window->MostRecentSongTitle, "B");
  EXPECT_EQ(Counts(), QStringList({"1", "1"}));
  EXPECT_EQ(window->Playlist->ListIndex(), 0);  // after the last row, the first
  EXPECT_FALSE(window->StopLoopedAudio);
  EXPECT_FALSE(window->LoopEndWait);

  // B ends ("On"): the looper lets go and the show stops with A made ready
  // (by the media worker: the window's thread opens no song).
  testsupport::FileCalls calls;
  Run(0.5);
  calls.Stop();
  EXPECT_EQ(testsupport::OpensWithin(calls.Report(), a.toStdString()), 0)
      << "the window's thread opened the song made ready:\n" << calls.Report();
  EXPECT_FALSE(window->LoopPlaying);
  EXPECT_FALSE(window->ShowIsRunning);
  EXPECT_EQ(window->IndexOfPlayingSong, -2);
  EXPECT_FALSE(window->Show.Players().SecondSounds());
  EXPECT_TRUE(window->PlayButtonIconStatus);
  EXPECT_EQ(window->LoopAudio->Mode(), platform::Timer::ModeOff);
  EXPECT_EQ(window->MostRecentSongTitle, "A");
  EXPECT_EQ(window->WaveformPlayer1->GetMovie()->Path(), a);
  EXPECT_EQ(Counts(), QStringList({"1", "1"}));
  EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join("|").toStdString();
}

// What was heard where `passes` passes of `first` hand over to `second`:
// the frames of silence between the last frame of the last pass and the
// first of `second` (negative: `second`, or something else, came in that
// many frames before the last pass ended). Every frame around it must be
// one song's or the other's.
int64_t HandOverGap(const std::vector<float>& heard, const std::vector<float>& first, int passes,
                    const std::vector<float>& second) {
  const int64_t end = int64_t(first.size()) * passes;
  for (int64_t t = 0; t < end; ++t) {
    if (t >= int64_t(heard.size())) return -(end - t);
    if (std::abs(heard[size_t(t)] - first[size_t(t % int64_t(first.size()))]) > 1e-4f) return t - end;
  }
  int64_t start = end;
  while (start < int64_t(heard.size()) && heard[size_t(start)] == 0.0f) ++start;
  for (int64_t t = start; t < int64_t(heard.size()) && t - start < int64_t(second.size()); ++t)
    EXPECT_NEAR(heard[size_t(t)], second[size_t(t - start)], 1e-4f) << "frame " << t - start << " of the next song";
  return start - end;
}

int16_t ThirdRamp(int64_t frame, int) { return int16_t((frame * 11 + 9000) % 30000 - 15000); }

TEST_F(AudioLooperTest, TheNextSongStartsAtTheFrameAfterTheLastFrameOfALoopsLastPass) {
  struct Case {
    const char* name;
    int period;   // the output's block, in frames
    int latency;  // frames from a block handed over to its sound
    std::function<void(RunWindow&)> inSecondPass;
    bool chooseThirdRow;  // the musician picks the row after next during the last pass
  } cases[] = {
      {"stop, one-frame blocks", 1, 0, [](RunWindow& w) { w.StopButtonPressed(); }, false},
      {"stop, 256-frame blocks heard two blocks later", 256, 512, [](RunWindow& w) { w.StopButtonPressed(); },
       false},
      {"stop, 1,024-frame blocks heard two blocks later", 1024, 2048,
       [](RunWindow& w) { w.StopButtonPressed(); }, false},
      {"stop, then another next song chosen", 256, 512, [](RunWindow& w) { w.StopButtonPressed(); }, true},
      {"the ending changed to Continue", 256, 512, [](RunWindow& w) { ASSERT_TRUE(w.SetEndingMode("Off")); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window->Playlist->DeleteAllRows();
    out->ClearRecorded();
    out->PeriodFrames = c.period;
    out->LatencyFrames = c.latency;
    const QString a = AddWav(QStringLiteral("A%1").arg(songs++), "LoopGo", 0.3);
    const QString b = AddWav(QStringLiteral("B%1").arg(songs++), "On", 0.5, OtherRamp);
    const QString third = AddWav(QStringLiteral("C%1").arg(songs++), "On", 0.5, ThirdRamp);
    PlayFirstRow();
    Run(0.45);
    c.inSecondPass(*window);
    Run(0.1);
    if (c.chooseThirdRow) window->Playlist->SetListIndex(2);
    Run(0.2);
    platform::media::MoviePlayer* next = window->SoundingPlayer();
    ASSERT_NE(next, window->WaveformPlayer1);
    ASSERT_TRUE(next->isPlaying());
    const std::vector<float> first = Decoded(a);
    EXPECT_EQ(HandOverGap(Heard(), first, 2, Decoded(c.chooseThirdRow ? third : b)), 0);
    EXPECT_EQ(window->IndexOfPlayingSong, c.chooseThirdRow ? 2 : 1);
    EXPECT_EQ(Counts(), QStringList({"1", c.chooseThirdRow ? "0" : "1", c.chooseThirdRow ? "1" : "0"}));
    // The next song is the one the show follows, from its own start.
    EXPECT_NEAR(next->Position(), double(int64_t(Heard().size()) - 2 * int64_t(first.size()) - c.latency) / SR,
                1e-6);
    Run(0.6);  // it ends the show ("On")
    EXPECT_FALSE(window->ShowIsRunning);
  }
}

TEST_F(AudioLooperTest, EveryPassFiresTheSongsCuesOnceAgain) {
  AddWav("A", "LoopStop", 0.3);
  PlayFirstRow();
  for (const char* t : {"0.05", "0.2"}) window->HotkeySequence->AddRow(HotkeyCueRowOf(QStringList{"Key", "", t, "Program", "a", "No", ""}));
  std::vector<std::pair<int, double>> fired;
  QObject::connect(window->HotkeySequence, &ShowCueList::SelectedRowsChanged, [&] {
    if (window->HotkeySequence->ListIndex() >= 0)
      fired.emplace_back(window->HotkeySequence->ListIndex(), window->WaveformPlayer1->Position());
  });
  Run(0.95);  // three whole passes and a bit
  ASSERT_EQ(fired.size(), 6u);
  for (size_t i = 0; i < fired.size(); ++i) {
    EXPECT_EQ(fired[i].first, int(i % 2));
    EXPECT_NEAR(fired[i].second, i % 2 ? 0.2 : 0.05, 0.002) << i;
  }
}

TEST_F(AudioLooperTest, APartialLoopIsCutAtOnceAndTheNextSongFollowsWithoutAGap) {
  const QString a = AddWav("A", "LoopPartialGo", 0.3);
  const QString b = AddWav("B", "On", 0.5, OtherRamp);
  PlayFirstRow();
  Run(0.45);
  window->StopButtonPressed();
  Run(0.01);
  ASSERT_TRUE(window->MovieLooper2->isPlaying());
  EXPECT_FALSE(window->WaveformPlayer1->isPlaying());
  const int64_t start = ExpectSpliced(Decoded(a), 0, Decoded(b), window->MovieLooper2, true);
  EXPECT_NEAR(double(start) / SR, 0.45, 0.005);
  Run(0.2);
  EXPECT_EQ(Counts(), QStringList({"1", "1"}));  // the next song counted exactly once
  EXPECT_EQ(window->IndexOfPlayingSong, 1);
}

TEST_F(AudioLooperTest, SongsThatStopAfterTheLoopEndTheShowWithTheNextSongReady) {
  struct Case {
    const char* mode;
    double stopAt;
    double stoppedBy;  // when the song has ended after the stop
  } cases[] = {
      {"LoopPartialStop", 0.45, 0.46},  // cut at once
      {"LoopStop", 0.45, 0.61},         // the pass plays to its end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    PlayNewPair(c.mode);
    Run(c.stopAt);
    window->StopButtonPressed();
    Run(c.stoppedBy - c.stopAt - 0.02);
    EXPECT_TRUE(window->ShowIsRunning);
    Run(0.04);
    EXPECT_FALSE(window->ShowIsRunning);
    EXPECT_FALSE(window->LoopPlaying);
    EXPECT_EQ(window->IndexOfPlayingSong, -2);
    EXPECT_FALSE(window->WaveformPlayer1->isPlaying());
    EXPECT_FALSE(window->MovieLooper2->isPlaying());
    EXPECT_TRUE(window->PlayButtonIconStatus);
    EXPECT_EQ(Counts(), QStringList({"1", "0"}));
    Run(0.05);
    EXPECT_EQ(window->Playlist->ListIndex(), 1);
    // Nothing more happens afterwards.
    Run(0.5);
    EXPECT_FALSE(window->WaveformPlayer1->isPlaying());
    EXPECT_EQ(window->LoopAudio->Mode(), platform::Timer::ModeOff);
  }
}

TEST_F(AudioLooperTest, AModeChangedDuringAPassDecidesHowThatPassEnds) {
  struct Case {
    const char* newMode;
    bool nextSongPlays;
  } cases[] = {{"On", false}, {"Off", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newMode);
    PlayNewPair("LoopGo");
    Run(0.4);
    ASSERT_TRUE(window->SetEndingMode(c.newMode));
    Run(0.25);  // past the end of the second pass
    EXPECT_EQ(window->MovieLooper2->isPlaying(), c.nextSongPlays);
    EXPECT_FALSE(window->WaveformPlayer1->isPlaying());
    EXPECT_EQ(window->ShowIsRunning, c.nextSongPlays);
    EXPECT_EQ(Counts(), QStringList({"1", c.nextSongPlays ? "1" : "0"}));
    Run(0.6);
  }
}

TEST_F(AudioLooperTest, ALoopModeChosenDuringTheLastPassResumesTheLoopWithoutFiringItsCuesAgain) {
  AddWav("A", "LoopStop", 0.3);
  AddWav("B", "On", 0.5);
  PlayFirstRow();
  window->HotkeySequence->AddRow(HotkeyCueRowOf(QStringList{"Key", "", "0.05", "Program", "a", "No", ""}));
  int fired = 0;
  QObject::connect(window->HotkeySequence, &ShowCueList::SelectedRowsChanged, [&] {
    if (window->HotkeySequence->ListIndex() >= 0) ++fired;
  });
  Run(0.4);
  window->StopButtonPressed();
  Run(0.05);
  EXPECT_TRUE(window->LoopEndWait);
  EXPECT_EQ(fired, 2);
  window->SetEndingMode("LoopGo");
  Run(0.05);
  EXPECT_FALSE(window->LoopEndWait);
  EXPECT_FALSE(window->StopLoopedAudio);
  EXPECT_EQ(fired, 2);  // nothing of the pass fired twice
  Run(0.5);             // the loop goes on: two more passes, and no next song
  EXPECT_TRUE(window->WaveformPlayer1->isPlaying());
  EXPECT_FALSE(window->MovieLooper2->isPlaying());
  EXPECT_EQ(window->IndexOfPlayingSong, 0);
  EXPECT_EQ(fired, 4);
  EXPECT_EQ(Counts(), QStringList({"1", "0"}));
}

TEST_F(AudioLooperTest, AnMP3LoopHandsOverWithoutAGap) {
  const QByteArray mp3 = mediatest::MakeMp3(int64_t(0.5 * SR), SR);
  if (mp3.isEmpty()) GTEST_SKIP() << "this FFmpeg has no MP3 encoder";
  const QString a = mediatest::WriteTestFile(QStringLiteral("Looped/A.mp3"), mp3);
  AddFileSong("A", "LoopGo", a);
  const QString b = AddWav("B", "On", 0.5, OtherRamp);
  PlayFirstRow();
  ExpectHandOverAfterTwoPasses(a, b);
}

TEST_F(AudioLooperTest, AMIDISongLoopsAndHandsOverWithoutAGap) {
  const QString midi = testsupport::WriteFile(QStringLiteral("Looped/A.mid"), testsupport::FourNotes(60, 120));
  AddFileSong("A", "LoopGo", midi);
  window->Playlist->SetCell(0, PlaylistRow::FileTypeString, "MIDI");
  const QString b = AddWav("B", "On", 0.5, OtherRamp);
  PlayFirstRow();
  // The song the player plays: the copy with the row's settings.
  ExpectHandOverAfterTwoPasses(window->WaveformPlayer1->GetMovie()->Path(), b);
  EXPECT_EQ(Counts(), QStringList({"1", "1"}));
}

TEST_F(AudioLooperTest, ASongsEndingCuesFireOnceWhenItStopsNotAtEachPass) {
  const QString hotkey = testsupport::WriteFile("Cues/End.htk", "QRVNHotkeySequenceV1\rEditor\rMain\rs\rNo\r");
  keys.running = {"Editor"};
  struct Case {
    const char* mode;
    bool stop;       // the stop command half-way through the second pass
    double runFor;
  } cases[] = {{"On", false, 0.4}, {"LoopStop", true, 0.8}, {"LoopPartialStop", true, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    window->Playlist->DeleteAllRows();
    keys.ClearSteps();
    AddWav(QStringLiteral("A%1").arg(songs++), c.mode, 0.3);
    window->Playlist->SetCell(0, PlaylistRow::HotkeyEventEnding, MakeSavedFileReference(platform::FolderItem(hotkey)));
    AddWav(QStringLiteral("B%1").arg(songs++), "On", 0.3);
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    if (c.stop) {
      Run(0.45);
      EXPECT_TRUE(keys.Steps().empty());  // no pass so far ended the song
      window->StopButtonPressed();
    }
    Run(c.runFor);
    EXPECT_FALSE(window->ShowIsRunning);
    EXPECT_EQ(keys.Steps(), std::vector<testsupport::RecordingKeySender::Step>(
                              {testsupport::RecordingKeySender::Activated("Editor"),
                               testsupport::RecordingKeySender::Pressed(0x01)}));
  }
}

TEST_F(AudioLooperTest, AMIDISongForTheExternalDestinationTakesOverFromTheLooper) {
  AddWav("Band", "Off", 0.3);
  const QString midi = testsupport::WriteFile(QStringLiteral("Looped/Seq.mid"), testsupport::FourNotes(60, 120));
  AddFileSong("Seq", "On", midi);
  window->Playlist->SetCell(1, PlaylistRow::FileTypeString, "MIDI");
  SendMIDISongsToASynthesizer();
  PlayFirstRow();
  Run(0.35);
  ASSERT_TRUE(window->ExternalMIDIPlayer);
  // The looper has let go; the MIDI song player owns the stop command now.
  EXPECT_EQ(window->LoopAudio->Mode(), platform::Timer::ModeOff);
  EXPECT_FALSE(window->Show.Players().SecondSounds());
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(window->IndexOfPlayingSong, 1);
  EXPECT_EQ(Counts(), QStringList({"1", "1"}));
  // The song player holds the MIDI song and keeps its position.
  EXPECT_EQ(window->WaveformPlayer1->GetMovie()->Path(), midi);
  EXPECT_FALSE(window->MovieLooper2->isPlaying());
  window->StopButtonPressed();
}

// The looper hands over to a MIDI song for the external synthesizer whose
// destination is gone: the user is told, and no show is left running
// without a sound: the players are still, the transport offers Play again,
// no row is marked as playing and the MIDI song is not counted as played.
TEST_F(AudioLooperTest, AHandOverToAMIDISongWhoseDestinationIsGoneEndsTheShow) {
  AddWav("Band", "Off", 0.3);
  const QString midi = testsupport::WriteFile(QStringLiteral("Looped/Seq.mid"), testsupport::FourNotes(60, 120));
  AddFileSong("Seq", "On", midi);
  window->Playlist->SetCell(1, PlaylistRow::FileTypeString, "MIDI");
  const QString hotkey = testsupport::WriteFile("Cues/End.htk", "QRVNHotkeySequenceV1\rEditor\rMain\rs\rNo\r");
  keys.running = {"Editor"};
  window->Playlist->SetCell(1, PlaylistRow::HotkeyEventEnding, MakeSavedFileReference(platform::FolderItem(hotkey)));
  SendMIDISongsToASynthesizer();
  // The synthesizer was unplugged before its song's turn.
  PrefsStore::SetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("Unplugged"));
  MIDIPlayer::MIDIIsInitialized = false;
  PlayFirstRow();
  ASSERT_TRUE(window->LoopPlaying);
  ASSERT_EQ(window->ButtonViewCanvas1->PlayingButton, 1);
  Run(0.35);
  EXPECT_EQ(responder->ShownTexts().value(0), "The MIDI destination \"Unplugged\" was not found.");
  EXPECT_FALSE(window->ExternalMIDIPlayer);
  EXPECT_FALSE(window->ShowIsRunning);
  EXPECT_FALSE(window->Show.Active());
  EXPECT_FALSE(window->LoopPlaying);
  EXPECT_EQ(window->LoopAudio->Mode(), platform::Timer::ModeOff);
  EXPECT_FALSE(window->WaveformPlayer1->isPlaying());
  EXPECT_FALSE(window->MovieLooper2->isPlaying());
  EXPECT_EQ(window->IndexOfPlayingSong, -2);
  EXPECT_EQ(window->ButtonViewCanvas1->PlayingButton, 0);
  EXPECT_TRUE(window->PlayButtonIconStatus);
  EXPECT_EQ(window->PlayButtonState, 3);
  EXPECT_TRUE(window->PlayButton->isEnabled());
  EXPECT_TRUE(window->Playlist->isEnabled());
  EXPECT_EQ(Counts(), QStringList({"1", "0"}));
  // A song that never sounded sends none of its cues, its ending's neither.
  EXPECT_TRUE(keys.Steps().empty());
  // Nothing goes on later either: no song starts by itself.
  Run(1.0);
  EXPECT_FALSE(window->ShowIsRunning);
  EXPECT_FALSE(window->ExternalMIDIPlayer);
  EXPECT_FALSE(window->WaveformPlayer1->isPlaying());
  EXPECT_EQ(Counts(), QStringList({"1", "0"}));
}

TEST_F(AudioLooperTest, StopStillActsWhenALoopingPlayerHasStoppedByItself) {
  struct Case {
    const char* mode;
    bool nextSongPlays;
  } cases[] = {{"LoopStop", false}, {"LoopGo", true}, {"LoopPartialGo", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    PlayNewPair(c.mode);
    Run(0.4);
    window->WaveformPlayer1->StopMovie();  // not asked for: the loop waits
    Run(0.05);
    EXPECT_TRUE(window->ShowIsRunning);
    EXPECT_TRUE(window->LoopPlaying);
    window->StopButtonPressed();
    Run(0.02);
    EXPECT_EQ(window->MovieLooper2->isPlaying(), c.nextSongPlays);
    EXPECT_EQ(window->ShowIsRunning, c.nextSongPlays);
    EXPECT_EQ(window->IndexOfPlayingSong, c.nextSongPlays ? 1 : -2);
    Run(0.6);
  }
}

TEST_F(AudioLooperTest, TheSecondPlayersStopIsIgnoredWhileTheLooperOwnsPlaybackAndAStrayOneKeepsTheCues) {
  AddWav("A", "Off", 0.3);
  AddWav("B", "On", 1.0);
  PlayFirstRow();
  Run(0.35);  // B sounds in the second player
  ASSERT_TRUE(window->MovieLooper2->isPlaying());
  ASSERT_TRUE(window->Show.Players().SecondSounds());
  // A stop the looper owns changes nothing.
  window->MovieLooper2_Stop();
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(window->RefreshTimcodeTimer->Mode(), platform::Timer::ModeMultiple);
  // Once it has let go, a stop nobody asked for, away from the end, leaves
  // the show running: its cues go on.
  window->Show.SetLooperPlays(false);
  window->LoopAudio->SetMode(platform::Timer::ModeOff);
  window->MovieLooper2->StopMovie();
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(window->IndexOfPlayingSong, 1);
  EXPECT_FALSE(window->PlayButtonIconStatus);
}

}  // namespace

namespace {

// A hand-over between two songs of these kinds, the output in blocks of `period` frames.
struct HandOverCase {
  const char* name;
  bool firstMp3, nextMp3;
  int period;
};

const HandOverCase kHandOvers[] = {
    {"WAV to WAV", false, false, 1},
    {"WAV to MP3, in blocks of 40 frames", false, true, 40},
    {"MP3 to WAV, in blocks of 44 frames", true, false, 44},
    {"MP3 to MP3, in blocks of 7 frames", true, true, 7},
};

class ContinueHandOverTest : public AudioLooperTest {
 protected:
  // A new playlist of a 0.3 s song ending "Off" and a 0.5 s one ending "On"
  // (titled B and the song count), of the case's kinds; their files.
  std::pair<QString, QString> NewHandOverPair(const HandOverCase& c) {
    window->Playlist->DeleteAllRows();
    out->ClearRecorded();
    out->PeriodFrames = c.period;
    const QString a = AddSongFile(QStringLiteral("A%1").arg(songs++), "Off", c.firstMp3, 0.3, mediatest::RampSample);
    const QString b = AddSongFile(QStringLiteral("B%1").arg(songs++), "On", c.nextMp3, 0.5, OtherRamp);
    return {a, b};
  }

  // Gives the row a hotkey file whose first cue is due at 0 s.
  void GiveHotkeyCueAtZero(int row, const QString& title) { GiveHotkeyCueAt(row, title, "00:00:00:000\t0\t"); }
  // The same, with the first cue due at `when` (its time code and seconds).
  void GiveHotkeyCueAt(int row, const QString& title, const char* when) {
    QByteArray hks = testsupport::ReadFile(testsupport::TestFixture("hotkeys/sequences/Show.hks"));
    hks.replace("00:00:01:500\t1.5\t", when);
    const QString cues = testsupport::WriteFile(QStringLiteral("Cues/%1.hks").arg(title), hks);
    window->Playlist->SetCell(row, PlaylistRow::HotkeyEventsFilename, MakeSavedFileReference(platform::FolderItem(cues)));
  }

  // A song for the row: a WAV of `seconds`, or an MP3 of a tone.
  QString AddSongFile(const QString& title, const QString& ending, bool mp3, double seconds,
                      const mediatest::SampleFn& fn) {
    if (!mp3) return AddWav(title, ending, seconds, fn);
    const QString path = mediatest::WriteTestFile(QStringLiteral("Looped/%1.mp3").arg(title),
                                                  mediatest::MakeMp3(int64_t(seconds * SR), SR));
    AddFileSong(title, ending, path);
    return path;
  }
};

}  // namespace

TEST_F(ContinueHandOverTest, TheNextSongsFirstFrameFollowsTheLastFrameOfAContinueSong) {
  if (mediatest::MakeMp3(SR / 10, SR).isEmpty()) GTEST_SKIP() << "this FFmpeg has no MP3 encoder";
  for (const HandOverCase& c : kHandOvers) {
    SCOPED_TRACE(c.name);
    const auto [a, b] = NewHandOverPair(c);
    const QString cues = testsupport::WriteFile(QStringLiteral("Cues/B%1.hks").arg(songs),
                                                testsupport::ReadFile(testsupport::TestFixture("hotkeys/sequences/Show.hks")));
    window->Playlist->SetCell(1, PlaylistRow::HotkeyEventsFilename, MakeSavedFileReference(platform::FolderItem(cues)));
    PlayFirstRow();
    EXPECT_EQ(window->HotkeySequence->ListCount(), 0);  // the first song has no hotkey cues
    const std::vector<float> first = Decoded(a);
    Run(double(first.size()) / SR + 0.1);

    ASSERT_TRUE(window->MovieLooper2->isPlaying());
    const int64_t start = ExpectSpliced(first, 1, Decoded(b), window->MovieLooper2);
    EXPECT_EQ(start, int64_t(first.size())) << "the next song began " << start - int64_t(first.size())
                                            << " frames after the first song's end";

    // The show follows: the next song is the playing one, its cues are in
    // the cue lists and the time shown is its own.
    EXPECT_FALSE(window->WaveformPlayer1->isPlaying());
    EXPECT_TRUE(window->Show.Players().SecondSounds());
    EXPECT_EQ(window->SoundingPlayer(), window->MovieLooper2);
    EXPECT_EQ(window->IndexOfPlayingSong, 1);
    EXPECT_EQ(window->MostRecentSongTitle, QStringLiteral("B%1").arg(songs - 1));
    EXPECT_EQ(Counts(), QStringList({"1", "1"}));
    ASSERT_GE(window->HotkeySequence->ListCount(), 2);
    EXPECT_EQ(window->HotkeySequence->CueAt(0).Application, "Keynote");
    EXPECT_EQ(window->RefreshTimcodeTimer->Mode(), platform::Timer::ModeMultiple);
    EXPECT_NEAR(window->SoundingPlayer()->Position(), double(int64_t(Heard().size()) - start) / SR, 1e-6);
    Run(0.6);  // the next song ends the show ("On")
    EXPECT_FALSE(window->ShowIsRunning);
    EXPECT_FALSE(window->MovieLooper2->isPlaying());
    EXPECT_TRUE(responder->shown.empty());
  }
}

TEST_F(ContinueHandOverTest, ANextSongThatIsNotToFollowIsNeverHeard) {
  struct Case {
    const char* name;
    std::function<void(RunWindow&)> meanwhile;  // half-way through the first song
    bool firstPlaysOut;
  } cases[] = {
      {"the stop command", [](RunWindow& w) { w.StopButtonPressed(); }, false},
      {"the ending changed to Stop", [](RunWindow& w) { ASSERT_TRUE(w.SetEndingMode("On")); }, true},
      {"the ending changed to Loop And Stop, then the stop command",
       [](RunWindow& w) {
         ASSERT_TRUE(w.SetEndingMode("LoopStop"));
         w.StopButtonPressed();  // the pass plays out
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window->Playlist->DeleteAllRows();
    out->ClearRecorded();
    AddWav(QStringLiteral("A%1").arg(songs++), "Off", 0.3);
    AddWav(QStringLiteral("B%1").arg(songs++), "On", 0.5, OtherRamp);
    PlayFirstRow();
    Run(0.15);
    c.meanwhile(*window);
    Run(0.4);
    EXPECT_FALSE(window->MovieLooper2->isPlaying());
    EXPECT_EQ(window->MovieLooper2->Position(), 0.0);
    // Nothing of the next song's ramp: after the first song, silence.
    const std::vector<float> heard = Heard();
    const size_t firstEnd = size_t((c.firstPlaysOut ? 0.3 : 0.16) * SR);
    for (size_t t = firstEnd; t < heard.size(); ++t) ASSERT_EQ(heard[t], 0.0f) << "frame " << t;
    EXPECT_FALSE(window->ShowIsRunning);
    EXPECT_EQ(Counts(), QStringList({"1", "0"}));
  }
}

// At a hand-over the next song's cue lists are in place and its cues at 0 s
// fire, and its first lyric goes up, with its first sound: never before it,
// never a poll of the looper later.
TEST_F(ContinueHandOverTest, TheNextSongsFirstCuesAndLyricGoOutWithItsFirstSound) {
  if (mediatest::MakeMp3(SR / 10, SR).isEmpty()) GTEST_SKIP() << "this FFmpeg has no MP3 encoder";
  for (const HandOverCase& c : kHandOvers) {
    SCOPED_TRACE(c.name);
    const QString a = NewHandOverPair(c).first;
    const QString nextTitle = QStringLiteral("B%1").arg(songs - 1);
    // The next song: a hotkey cue and a lyric line at 0 s.
    GiveHotkeyCueAtZero(1, nextTitle);
    WriteSongLyrics(nextTitle, {{0, "Opening line"}, {0.4, "Later line"}});
    PlayFirstRow();
    int64_t cueAt = -1, lyricAt = -1;
    const int64_t firstLength = int64_t(Decoded(a).size());
    for (int ms = 0; ms < int((double(firstLength) / SR + 0.1) * 1000); ++ms) {
      Run(0.001);
      // The hotkey at its target within the millisecond (the lyric line due
      // with it waits for that).
      platform::KeySender::WaitUntilIdle();
      const int64_t heard = int64_t(out->Recorded().size() / 2);
      if (cueAt < 0 && window->IndexOfPlayingSong == 1 && window->HotkeySequence->ListIndex() == 0 &&
          window->HotkeySequence->CueAt(0).Application == "Keynote")
        cueAt = heard;
      if (lyricAt < 0 && window->CurrentLyric.contains("Opening line")) lyricAt = heard;
    }
    ASSERT_TRUE(window->MovieLooper2->isPlaying());
    const int64_t start = firstLength;  // the next song's first frame, spliced on without a gap
    // Read once a millisecond: the hotkey seen in the millisecond of the
    // first sound, the lyric line at the loop's next look, once the hotkey
    // is at its target.
    for (const auto& [what, at, looks] :
         {std::tuple{"the hotkey cue at 0 s", cueAt, 1}, std::tuple{"the lyric at 0 s", lyricAt, 2}}) {
      SCOPED_TRACE(what);
      ASSERT_GE(at, 0) << "never seen";
      EXPECT_GT(at, start) << "before the next song's first sound";
      EXPECT_LE(at, start + looks * SR / 1000 + c.period) << (at - start) << " frames after the next song's first sound";
    }
    EXPECT_GE(lyricAt, cueAt) << "the lyric line went up before the hotkey due with it";
    Run(0.6);
  }
}

// Loading the song after the next one takes the main thread for a while (a
// file to read through, a MIDI song to parse and write): not on the way to
// the next song's first cues, which go out before it.
TEST_F(ContinueHandOverTest, TheSongAfterTheNextIsLoadedOnlyOnceTheNextSongsFirstCuesAreOut) {
  AddWav("A", "Off", 0.3);
  AddWav("B", "Off", 0.5, OtherRamp);
  const QString c = AddWav("C", "On", 0.5);
  GiveHotkeyCueAtZero(1, "B");
  bool cueFired = false;
  QString idleAtCue;  // what the idle player held when the next song's first cue went out
  QObject::connect(window->HotkeySequence, &ShowCueList::SelectedRowsChanged, [&] {
    if (cueFired || window->IndexOfPlayingSong != 1 || window->HotkeySequence->ListIndex() != 0) return;
    cueFired = true;
    idleAtCue = window->WaveformPlayer1->HasMovie() ? window->WaveformPlayer1->GetMovie()->Path() : QString();
  });
  PlayFirstRow();
  Run(0.4);
  ASSERT_TRUE(cueFired);
  EXPECT_NE(idleAtCue, c) << "the song after the next was loaded before the next song's first cue";
  // Once that cue is out, the song after the next waits in the idle player, and follows on.
  ASSERT_TRUE(window->WaveformPlayer1->HasMovie());
  EXPECT_EQ(window->WaveformPlayer1->GetMovie()->Path(), c);
  Run(0.5);
  EXPECT_EQ(window->IndexOfPlayingSong, 2);
  EXPECT_TRUE(window->WaveformPlayer1->isPlaying());
  EXPECT_EQ(Counts(), QStringList({"1", "1", "1"}));
}

// While a show plays, the song after the next is opened on the media worker:
// the show's thread goes on following the next song and firing its cues
// meanwhile, and the song goes into the idle player once it is open, to
// follow on without a gap.
TEST_F(ContinueHandOverTest, TheSongAfterTheNextIsOpenedBesideTheShowWhichGoesOnMeanwhile) {
  const QString a = AddWav("A", "Off", 0.3);
  const QString b = AddWav("B", "Off", 0.5, OtherRamp);
  const QString c = AddWav("C", "On", 0.5);
  GiveHotkeyCueAt(1, "B", "00:00:00:200\t0.2\t");
  int64_t cueAt = -1;
  QObject::connect(window->HotkeySequence, &ShowCueList::SelectedRowsChanged, [&] {
    if (cueAt < 0 && window->IndexOfPlayingSong == 1 && window->HotkeySequence->ListIndex() == 0)
      cueAt = int64_t(out->Recorded().size() / 2);
  });
  PlayFirstRow();
  Run(0.05);
  ASSERT_TRUE(window->MovieLooper2->HasMovie());
  ASSERT_EQ(window->MovieLooper2->GetMovie()->Path(), b);
  // The worker is held from here on: whatever the show opens waits.
  platform::media::OpeningJobs().SetHeld(true);
  Run(0.3 - 0.05 + 0.25);
  const int64_t firstLength = int64_t(Decoded(a).size());
  EXPECT_EQ(window->IndexOfPlayingSong, 1);
  EXPECT_TRUE(window->MovieLooper2->isPlaying());
  ASSERT_GE(cueAt, 0) << "the next song's cue at 0.2 s never fired";
  EXPECT_GT(cueAt, firstLength + SR / 5);
  EXPECT_LE(cueAt, firstLength + SR / 5 + SR / 1000 + 1);
  ASSERT_TRUE(window->WaveformPlayer1->HasMovie());
  EXPECT_NE(window->WaveformPlayer1->GetMovie()->Path(), c) << "the show's thread opened the song after the next itself";
  // Let go, the worker opens it and it follows on from the next song's last frame.
  platform::media::OpeningJobs().SetHeld(false);
  Run(0.01);
  ASSERT_TRUE(window->WaveformPlayer1->HasMovie());
  EXPECT_EQ(window->WaveformPlayer1->GetMovie()->Path(), c);
  Run(0.3);
  EXPECT_EQ(window->IndexOfPlayingSong, 2);
  ASSERT_TRUE(window->WaveformPlayer1->isPlaying());
  const int64_t cStart = int64_t(Heard().size()) - std::llround(window->WaveformPlayer1->Position() * SR);
  EXPECT_EQ(cStart, firstLength + int64_t(Decoded(b).size()));
  EXPECT_EQ(Counts(), QStringList({"1", "1", "1"}));
  EXPECT_TRUE(responder->shown.empty());
}

// A MIDI song that follows on has its own lyrics in the lyric list after the
// hand-over, and its line at 0 s goes up with its first sound. (That the
// lyrics are assembled when it is made ready, not at the hand-over, the
// hand-over bench measures: the lyric pane against the sound.)
TEST_F(ContinueHandOverTest, AMIDISongsLyricsGoUpWithItsFirstSoundAfterAHandOver) {
  if (platform::media::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  const QString a = AddWav("A", "Off", 0.3);
  const auto lyric = [](const char* text) { return QByteArray::fromHex("FF05") + char(qstrlen(text)) + text; };
  std::multimap<quint32, QByteArray> events{
      {0, testsupport::Tempo(500000)},  {0, lyric("Opening line\r")}, {0, QByteArray::fromHex("903C64")},
      {240, QByteArray::fromHex("803C00")}, {480, lyric("Later line\r")}, {480, QByteArray::fromHex("903E64")},
      {720, QByteArray::fromHex("803E00")}};
  AddFileSong("B", "On", testsupport::WriteFile(QStringLiteral("Looped/B.mid"), testsupport::SmfOf(events, 480)));
  window->Playlist->SetCell(1, PlaylistRow::FileTypeString, "MIDI");
  window->Playlist->SetCell(1, PlaylistRow::TrackforLyricText, "1");
  window->Playlist->SetCell(1, PlaylistRow::TrackforChordText, "0");
  PlayFirstRow();
  const int64_t firstLength = int64_t(Decoded(a).size());
  bool armed = false, handedOver = false;
  int64_t lyricAt = -1;
  for (int ms = 0; ms < 450; ++ms) {
    Run(0.001);
    if (window->MovieLooper2->PlaysAfter(*window->WaveformPlayer1)) armed = true;
    if (window->IndexOfPlayingSong == 1) handedOver = true;
    if (lyricAt < 0 && window->CurrentLyric.contains("Opening line")) lyricAt = int64_t(out->Recorded().size() / 2);
  }
  ASSERT_TRUE(armed);
  ASSERT_TRUE(handedOver);
  // The lyrics are the song's own, and its first line goes up with its first sound.
  const std::vector<LyricRow> rows = window->LyricRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const LyricRow& r) { return r.Text.contains("Later line"); }));
  ASSERT_GE(lyricAt, 0) << "the line at 0 s never went up";
  EXPECT_GT(lyricAt, firstLength);
  EXPECT_LE(lyricAt, firstLength + SR / 1000 + 1);
  Run(1.2);
  EXPECT_EQ(Counts(), QStringList({"1", "1"}));
}

// On an output whose sound is heard a while after it was mixed (a device's
// latency), the song before is still heard when the hand-over has been made:
// its last line stays on the lyric pane until the next song is heard, and
// then gives way to the next song's line of 0 s, or to an empty pane when
// its first line comes later. (The lyric window follows the pane.)
TEST_F(ContinueHandOverTest, AtAHandOverTheLyricPaneChangesWhenTheNextSongIsHeardNotWhenItIsMixed) {
  const struct {
    const char* name;
    int latencyMs;         // from mixed to heard
    double nextFirstLine;  // the next song's first line, seconds
  } cases[] = {
      {"a line at 0 s, heard 12 ms after it is mixed", 12, 0.0},
      {"a line at 0 s, heard 30 ms after it is mixed", 30, 0.0},
      {"the first line at 0.2 s, heard 30 ms after it is mixed", 30, 0.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->Playlist->DeleteAllRows();
    out->ClearRecorded();
    out->LatencyFrames = SR * c.latencyMs / 1000;
    const QString first = QStringLiteral("A%1").arg(songs++);
    const QString next = QStringLiteral("B%1").arg(songs++);
    const QString a = AddWav(first, "Off", 0.3);
    AddWav(next, "On", 0.5, OtherRamp);
    WriteSongLyrics(first, {{0, "Last line before"}});
    WriteSongLyrics(next, {{c.nextFirstLine, "Opening line"}});
    PlayFirstRow();
    const int64_t nextHeardFrom = int64_t(Decoded(a).size());  // in frames heard
    int64_t handedOverAt = -1, goneAt = -1, lineAt = -1;
    QString shownWhenGone;
    for (int ms = 0; ms < 600 && lineAt < 0; ++ms) {
      Run(0.001);
      const int64_t heard = int64_t(out->Recorded().size() / 2) - out->LatencyFrames;
      const QString shown = window->LyricDisplay->toPlainText();
      if (handedOverAt < 0 && window->IndexOfPlayingSong == 1) handedOverAt = heard;
      if (goneAt < 0 && handedOverAt >= 0 && !shown.contains("Last line before")) {
        goneAt = heard;
        shownWhenGone = shown;
        EXPECT_EQ(window->CurrentLyric.contains("Last line before"), false);
      }
      if (lineAt < 0 && shown.contains("Opening line")) lineAt = heard;
    }
    ASSERT_GE(handedOverAt, 0) << "no hand-over";
    ASSERT_LT(handedOverAt, nextHeardFrom) << "the case needs a hand-over made before the next song is heard";
    ASSERT_GE(goneAt, 0) << "the song before's line never left the pane";
    // Seen once a millisecond: in the millisecond of the next song's sound,
    // never before it.
    const int64_t step = SR / 1000 + 1;
    EXPECT_GE(goneAt, nextHeardFrom - SR / 2000) << "the line before left " << nextHeardFrom - goneAt
                                                 << " frames before the next song was heard";
    EXPECT_LE(goneAt, nextHeardFrom + step) << goneAt - nextHeardFrom << " frames after it";
    ASSERT_GE(lineAt, 0) << "the next song's first line never went up";
    if (c.nextFirstLine == 0) {
      EXPECT_EQ(lineAt, goneAt) << "the next song's line of 0 s replaces the line before";
    } else {
      EXPECT_TRUE(shownWhenGone.trimmed().isEmpty()) << shownWhenGone.toStdString();
      EXPECT_GE(lineAt, nextHeardFrom + int64_t(c.nextFirstLine * SR) - SR / 2000);
      EXPECT_LE(lineAt, nextHeardFrom + int64_t(c.nextFirstLine * SR) + step);
    }
    Run(0.6);
    EXPECT_FALSE(window->ShowIsRunning);
  }
}

namespace {

// Notes what the idle player's next song had got to when the lyric pane was
// first painted with a line.
class FirstPaintOf : public QObject {
 public:
  FirstPaintOf(RunWindow& window, QString line, std::function<bool()> loaded)
      : window_(window), line_(std::move(line)), loaded_(std::move(loaded)) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && !painted && window_.CurrentLyric.contains(line_)) {
      painted = true;
      loadedBefore = loaded_();
    }
    return QObject::eventFilter(o, e);
  }
  bool painted = false, loadedBefore = false;

 private:
  RunWindow& window_;
  QString line_;
  std::function<bool()> loaded_;
};

}  // namespace

// The work of loading the song after the next (a MIDI song parsed and
// written out for the player) waits until the next song's first lyric has
// been painted on the pane: it would hold the paint up.
TEST_F(ContinueHandOverTest, TheNextSongsFirstLyricIsPaintedBeforeTheSongAfterItIsLoaded) {
  AddWav("A", "Off", 0.3);
  AddWav("B", "Off", 0.5, OtherRamp);
  AddFileSong("C", "On", testsupport::WriteFile(QStringLiteral("Looped/C.mid"), testsupport::FourNotes(60, 120)));
  window->Playlist->SetCell(2, PlaylistRow::FileTypeString, "MIDI");
  WriteSongLyrics("B", {{0, "Opening line"}});
  window->resize(1000, 700);
  window->show();
  FirstPaintOf paint(*window, "Opening line", [&] { return window->TemporaryMIDIFileOf(2).Exists(); });
  window->LyricDisplay->viewport()->installEventFilter(&paint);
  PlayFirstRow();
  for (int ms = 0; ms < 400; ++ms) {
    Run(0.001);
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(paint.painted);
  EXPECT_FALSE(paint.loadedBefore) << "the song after the next was loaded before the pane was painted";
  // It is loaded, and follows on.
  EXPECT_TRUE(window->TemporaryMIDIFileOf(2).Exists());
  Run(0.5);
  EXPECT_EQ(window->IndexOfPlayingSong, 2);
  window->LyricDisplay->viewport()->removeEventFilter(&paint);
}

// At Play the same: the song after the one started (a MIDI song to parse and
// write out) is loaded once the started song's cues at 0 s have gone out.
TEST_F(ContinueHandOverTest, APlaysFirstCuesGoOutBeforeTheNextSongIsLoaded) {
  AddWav("A", "Off", 0.3);
  AddFileSong("B", "On", testsupport::WriteFile(QStringLiteral("Looped/B.mid"), testsupport::FourNotes(60, 120)));
  window->Playlist->SetCell(1, PlaylistRow::FileTypeString, "MIDI");
  GiveHotkeyCueAtZero(0, "A");
  bool fired = false, loadedBefore = false;
  QObject::connect(window->HotkeySequence, &ShowCueList::SelectedRowsChanged, [&] {
    if (fired || window->IndexOfPlayingSong != 0 || window->HotkeySequence->ListIndex() != 0) return;
    fired = true;
    loadedBefore = window->TemporaryMIDIFileOf(1).Exists();
  });
  PlayFirstRow();
  Run(0.1);
  ASSERT_TRUE(fired);
  EXPECT_FALSE(loadedBefore) << "the next song was loaded before the first song's cue at 0 s";
  EXPECT_TRUE(window->TemporaryMIDIFileOf(1).Exists());
  Run(0.3);
  EXPECT_EQ(window->IndexOfPlayingSong, 1);
  EXPECT_EQ(Counts(), QStringList({"1", "1"}));
}

// Loading a MIDI song while a show plays writes the player's copy of it on
// the show's thread: a copy made again at every load, never waited for on
// the disk (a busy disk held the thread, and the next song's cues, for a
// third of a second). It is there whole when the song follows on, with no
// part-written file left beside it.
TEST_F(ContinueHandOverTest, TheCopyOfAMIDISongLoadedDuringTheShowDoesNotWaitForTheDisk) {
  struct Case {
    const char* name;
    int midiRow;  // after one WAV song (Play), or two (a hand-over)
  } cases[] = {{"the next song, at Play", 1}, {"the song after the next, at a hand-over", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window->Playlist->DeleteAllRows();
    AddWav(QStringLiteral("A%1").arg(songs++), "Off", 0.3);
    if (c.midiRow == 2) AddWav(QStringLiteral("B%1").arg(songs++), "Off", 0.3, OtherRamp);
    const QString title = QStringLiteral("M%1").arg(songs++);
    AddFileSong(title, "On",
                testsupport::WriteFile(QStringLiteral("Looped/%1.mid").arg(title), testsupport::FourNotes(60, 120)));
    window->Playlist->SetCell(c.midiRow, PlaylistRow::FileTypeString, "MIDI");
    const platform::FolderItem copy = window->TemporaryMIDIFileOf(c.midiRow);
    int syncs = 0;
    {
      testsupport::DiskSyncs counted;
      PlayFirstRow();
      for (int i = 0; i < 40 && !copy.Exists(); ++i) Run(0.01);
      syncs = counted.OnThisThread();
    }
    ASSERT_TRUE(copy.Exists()) << "the MIDI song was never loaded";
    EXPECT_EQ(syncs, 0) << "the show's thread waited for the disk";
    for (const platform::FolderItem& item : copy.Parent().Children())
      EXPECT_FALSE(item.Name() != copy.Name() && item.Name().startsWith(copy.Name()))
          << "a part-written copy was left beside it: " << item.Name().toStdString();
    Run(0.3 * c.midiRow + 0.1);
    EXPECT_EQ(window->IndexOfPlayingSong, c.midiRow);
    EXPECT_TRUE(window->SoundingPlayer()->isPlaying());
    window->StopButtonPressed();
    Run(0.1);
  }
}
