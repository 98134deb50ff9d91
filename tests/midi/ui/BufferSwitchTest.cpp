/*
 * Checks how a parsed MIDI song goes from the buffered set to the live set, and what a parse
 * leaves behind in the main window. ParseMIDIFile fills the buffered arrays and SwitchBuffer then
 * makes that song the live one, so a parse has to come before each switch. The state sits in
 * globals that outlast a single test, so the tests that look at songs parse their own files first.
 * The last test passes no volumes and lets the selected playlist row supply them.
 */
#include <gtest/gtest.h>

#include "app/util/MediaFacts.h"
#include "midi/MIDIPlayer.h"
#include "midi/ui/MainWindowMIDI.h"
#include "platform/FileReference.h"
#include "tests/support/TestSupport.h"

using namespace MIDIPlayer;

namespace {

platform::FolderItem Fixture(const char* name) {
  return platform::FolderItem(testsupport::SharedFixture(QStringLiteral("midi/") + QString::fromLatin1(name)));
}

TEST(BufferSwitch, TheLiveSongStaysWhileLaterParsesAreRead) {
  // The string holds one volume for each of the 16 channels, which the switch later brings to
  // ChannelVolume.
  ParseMIDIFile(Fixture("test-karaoke-kar.mid"), QStringLiteral("50,50,50,50,50,50,50,50,50,50,50,50,50,50,50,50"));
  // Copied before the switch, so the live arrays can be held against what the parse produced even
  // after a later parse refills the buffers.
  const std::vector<double> times = TimesBuffered;
  const std::vector<qint32> velocities = MIDIParam2Buffered;
  SwitchBuffer();
  EXPECT_FALSE(BufferSwapIncomplete);
  EXPECT_EQ(Times, times);
  EXPECT_EQ(MIDIParam2, velocities);
  EXPECT_EQ(MIDIClock, MIDIClockBuffered);
  EXPECT_EQ(EventType, EventTypeBuffered);
  EXPECT_EQ(Channels, ChannelsBuffered);
  EXPECT_EQ(MIDIParam1, MIDIParam1Buffered);
  EXPECT_EQ(TempoList, (std::vector<qint32>{666667}));
  EXPECT_EQ(TempoTime, TempoTimeBuffered);
  EXPECT_EQ(ConductorTime, ConductorTimeBuffered);
  EXPECT_EQ(ChannelVolume, std::vector<qint32>(16, 50));
  EXPECT_EQ(MIDIFileType, 1);
  EXPECT_EQ(TimeIncrement, 100);
  const auto live = LiveSong();
  ASSERT_TRUE(live);
  EXPECT_EQ(live->File, MakePersistentReference(Fixture("test-karaoke-kar.mid")));

  // The next song is read while the first one plays: the live set stays.
  ParseMIDIFile(Fixture("test-c-major-scale.mid"), QString());
  EXPECT_EQ(Times, times);
  EXPECT_EQ(MIDIParam2, velocities);
  EXPECT_EQ(TimeIncrement, 100);
  EXPECT_EQ(LiveSong(), live);
  // The differing counts, 59 live and 16 buffered, show two songs held side by side.
  EXPECT_EQ(LiveSong()->EventCount(), 59);
  EXPECT_EQ(BufferedSong()->EventCount(), 16);

  // A file with no channel events leaves only the dummy entry.
  ParseMIDIFile(Fixture("test-empty-file.mid"), QString());
  SwitchBuffer();
  EXPECT_EQ(Times, std::vector<double>{0.0});
  EXPECT_EQ(EventType, std::vector<qint32>{0});
  EXPECT_EQ(ChannelVolume.size(), 16u);
  EXPECT_FALSE(BufferSwapIncomplete);
}

TEST(BufferSwitch, SwitchForAGivenSongTakesOnlyThatSong) {
  const platform::FolderItem first = Fixture("test-c-major-scale.mid");
  const platform::FolderItem next = Fixture("test-2-tracks-type-2.mid");
  ParseMIDIFile(first, QString());
  SwitchBuffer();
  // The next row's song was read before the player came to switch.
  ParseMIDIFile(next, QString());
  // The buffer already holds the second song, so asking for the first is refused and the live song
  // stays as it was.
  EXPECT_FALSE(SwitchBuffer(MakePersistentReference(first)));
  EXPECT_EQ(LiveSong()->File, MakePersistentReference(first));
  // The scale's 16 events and the one dummy entry make 17.
  EXPECT_EQ(MIDIClock.size(), 17u);
  EXPECT_TRUE(SwitchBuffer(MakePersistentReference(next)));
  EXPECT_EQ(LiveSong()->File, MakePersistentReference(next));
  EXPECT_EQ(MIDIClock.size(), 33u);
  // An empty reference matches no buffered song, unlike the call without an argument, which takes
  // whatever is buffered.
  EXPECT_FALSE(SwitchBuffer(QString()));
  EXPECT_FALSE(BufferSwapIncomplete);
}

TEST(MIDIFileKinds, AllFourExtensionsAreMIDI) {
  // The mixed case shows that the case of an extension does not matter.
  for (const char* name : {"a.mid", "b.MIDI", "c.kar", "d.Smf"})
    EXPECT_TRUE(GlobalMethods::IsLibraryFileMIDI(platform::FolderItem(testsupport::TestHome() + "/" + name))) << name;
  EXPECT_FALSE(GlobalMethods::IsLibraryFileMIDI(platform::FolderItem(testsupport::TestHome() + "/e.mp3")));
}

}  // namespace

#include "app/GlobalState.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

TEST(ParseWithMainWindow, RowVolumesSameFileTestAndTimers) {
  RunWindow window;
  GlobalMethods::PlayListEditor = &window;
  // Column index 21 is written below, so at least 22 columns must exist; a larger count is kept.
  window.Playlist->SetColumnCount(std::max(window.Playlist->ColumnCount(), 22));
  window.Playlist->AddRow(QStringLiteral("first"));
  window.Playlist->AddRow(QStringLiteral("second"));
  // A single value covers channel 1 only.
  window.Playlist->SetCell(1, 21, QStringLiteral("50"));
  window.Playlist->SetListIndex(1);
  // Off beforehand, so that a running timer after the parse can only be the parse's doing.
  window.MainEventLoop->SetMode(platform::Timer::ModeOff);

  const platform::FolderItem song = Fixture("test-multichannel-chords-0.mid");
  ParseMIDIFile(song);
  EXPECT_TRUE(LastParseError.isEmpty());
  EXPECT_EQ(IndexOfWaitingSong, 1);
  EXPECT_EQ(CurrentParsedMIDIFile, MakePersistentReference(song));
  EXPECT_EQ(window.MainEventLoop->Mode(), platform::Timer::ModeMultiple);
  EXPECT_EQ(window.MainEventLoop->Period(), 200);
  EXPECT_FALSE(Parsing);
  // Channel 1 at 50 %: a velocity of 127 is stored as 63; other channels keep theirs.
  ASSERT_EQ(ChannelsBuffered[1], 1);
  // Half of 127 is 63.5, and the fraction is dropped.
  EXPECT_EQ(MIDIParam2Buffered[1], 63);
  EXPECT_EQ(ChannelsBuffered[2], 2);
  EXPECT_EQ(MIDIParam2Buffered[2], 127);

  // The same file again changes nothing, even with another row selected.
  window.Playlist->SetListIndex(0);
  window.MainEventLoop->SetMode(platform::Timer::ModeOff);
  ParseMIDIFile(song);
  EXPECT_EQ(IndexOfWaitingSong, 1);
  // Still off: the repeated call returns without starting the timer again.
  EXPECT_EQ(window.MainEventLoop->Mode(), platform::Timer::ModeOff);
  EXPECT_EQ(MIDIParam2Buffered[1], 63);

  // A malformed file is not recorded, so the next call reads it again.
  ParseMIDIFile(Fixture("test-not-a-midi-file.mid"));
  EXPECT_FALSE(LastParseError.isEmpty());
  EXPECT_EQ(CurrentParsedMIDIFile, MakePersistentReference(song));
  // The timer was off before this call, so even a failed parse starts it.
  EXPECT_EQ(window.MainEventLoop->Mode(), platform::Timer::ModeMultiple);
  // The global points at the local window, so it is cleared before the window is destroyed.
  GlobalMethods::PlayListEditor = nullptr;
}

}  // namespace
