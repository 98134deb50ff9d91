#pragma once
// A main window ready to play a show in a test: the hand clock, and the sound
// going to the hand-driven Null output, moved together a millisecond at a
// time; songs are generated WAV files, each a file of its own (a file is never
// rewritten while it plays).
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "app/PrefsStore.h"
#include "app/util/TextRoutines.h"
#include "lyrics/LyricFile.h"
#include "lyrics/LyricRichText.h"
#include "midi/CoreMIDI.h"
#include "midi/MIDIPlayer.h"
#include "midi/MIDISongPlayerState.h"
#include "midi/MidiSystem.h"

#include "platform/Clock.h"
#include "platform/FolderItem.h"
#include "platform/NumberText.h"
#include "platform/widgets/ListBox.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/BackgroundJobs.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/RecordingKeySender.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/mainwindow/RunWindow.h"

class ShowFixture : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    clock = &platform::Clock::InstallHandClock(0);
    out = static_cast<platform::media::NullOutput*>(platform::media::DefaultOutput());
    out->PeriodFrames = 1;  // the song position moves sample by sample
  }

  // A WAV song of `seconds` with the ending mode `ending`.
  void AddSong(const QString& title, const QString& ending, double seconds = 1.0, const QString& count = "0") {
    const QString path = mediatest::WriteTestFile(
        QStringLiteral("Songs/%1 %2.wav").arg(++songs).arg(title),
        mediatest::MakeWav(static_cast<int64_t>(seconds * platform::media::kSampleRate), platform::media::kSampleRate, 2));
    AddFileSong(title, ending, path, count);
  }

  // A row for the song file at `path`.
  void AddFileSong(const QString& title, const QString& ending, const QString& path, const QString& count = "0") {
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = title;
    cells[PlaylistRow::Vol] = "100";
    cells[PlaylistRow::Tun] = "+0";
    cells[PlaylistRow::StopOnOff] = ending;
    cells[PlaylistRow::Count] = count;
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(path));
    window->Playlist->AddRow(cells);
  }

  // The song's lyric file (in the test's own lyrics folder): these plain
  // lines at these seconds.
  void WriteSongLyrics(const QString& title, const std::vector<std::pair<double, QString>>& lines) {
    const platform::FolderItem folder(QDir(testsupport::TestHome()).filePath(QStringLiteral("Lyric Files")));
    ASSERT_TRUE(folder.CreateAsFolder());
    PrefsStore::SetPrefFolderItem(QStringLiteral("LyricsFolder"), folder);
    std::vector<LyricRow> rows;
    for (const auto& [seconds, text] : lines)
      rows.push_back({GlobalMethods::MakeRichText(text), GlobalMethods::TimeCode(seconds), platform::Str(seconds), "0"});
    ASSERT_TRUE(LyricFile::Write(LyricFile::FileForTitle(title, LyricFile::Kind::Version4), LyricFile::Kind::Version4, rows));
  }

  // MIDI songs go to an external synthesizer ("Synth", a virtual MIDI
  // destination) rather than through the players.
  void SendMIDISongsToASynthesizer() {
    MidiSystem::SelectBackend(MidiSystem::Backend::Virtual);
    MidiSystem::Virtual::Reset();
    CoreMIDI::SetCurrentDest(MidiSystem::Virtual::AddDestination(QStringLiteral("Synth")));
    CoreMIDI::CMInitMIDI();
    PrefsStore::SetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("Synth"));
    MIDIPlayer::MIDIFileDestination = 0;
  }

  // Sound and timers move together, one millisecond at a time.
  void Run(double seconds) {
    const int steps = static_cast<int>(seconds * 1000 + 0.5);
    for (int i = 0; i < steps; ++i) {
      out->Advance(0.001);
      clock->AdvanceMilliseconds(1);
    }
  }

  // A thread that lets the media worker, held by the test, go on just after
  // the MIDI song player has ended (the caller joins it).
  static std::thread ReleaseOpeningsAfterTheMIDISong() {
    return std::thread([] {
      while (MIDIPlayer::MIDIIsPlaying.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      platform::media::OpeningJobs().SetHeld(false);
    });
  }

  // The show's clocks and the virtual MIDI clock move `ms` milliseconds,
  // with a moment for the MIDI song player's thread and the worker.
  void RunWithMIDIClock(int ms) {
    for (int i = 0; i < ms; ++i) {
      Run(0.001);
      MidiSystem::Virtual::AdvanceClock(1000000);
      if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
      QCoreApplication::processEvents();
    }
  }

  // MIDI songs through the players, songs in the test's music folder, and
  // a new song database open (the caller closes it).
  void OpenSongLibrary() {
    MIDIPlayer::MIDIFileDestination = -1;
    const platform::FolderItem audio(QDir(testsupport::TestHome()).filePath(QStringLiteral("Music")));
    ASSERT_TRUE(audio.CreateAsFolder());
    GlobalMethods::TheAudioFolder = audio;
    DatabaseModule::CreateNewDatabase();
    DatabaseModule::OpenDatabase();
    ASSERT_TRUE(DatabaseModule::SongDatabase());
  }

  QStringList Counts() const {
    QStringList counts;
    for (int row = 0; row < window->Playlist->ListCount(); ++row)
      counts << window->Playlist->Cell(row, PlaylistRow::Count);
    return counts;
  }

  platform::HandClock* clock = nullptr;
  platform::media::NullOutput* out = nullptr;
  testsupport::RecordingKeySender keys;
  int songs = 0;
};
