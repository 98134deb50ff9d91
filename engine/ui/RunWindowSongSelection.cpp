// Choosing a song in the playlist loads it while no show runs; loading puts
// the selected row's song into a player with its settings, lyrics and cues.
#include <QSlider>
#include <algorithm>
#include <optional>

#include "app/ui/AlertWindows.h"
#include "app/ui/WindowUtilities.h"
#include "engine/SongReadAhead.h"
#include "engine/ui/SongVolumePopups.h"
#include "engine/ShowCueList.h"
#include "platform/widgets/Canvas.h"
#include "platform/FileReference.h"
#include "engine/SoundLooper.h"
#include "midi/MIDIPlayer.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/UserFolders.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// The path a reference names, for a message about a file that is gone.
QString ReferencedPath(const QString& reference) {
  const QString path = QString::fromUtf8(QByteArray::fromBase64(reference.toLatin1()));
  return path.isEmpty() ? reference : path;
}

}  // namespace

void RunWindowShowEngine::Playlist_Change() {
  // The stop event's own move of the selection is not a choice of the musician.
  if (IgnorePlaylistChangeEvent) {
    IgnorePlaylistChangeEvent = false;
    return;
  }
  // The auto-scroll applies only the row it stops on.
  if (PlayListScrolling) return;
  PlayListRowChanged();
}

void RunWindowShowEngine::PlayListRowChanged() {
  RunWindow& w = Self();
  const int row = Playlist->ListIndex();
  // The next-song window follows every change of the playlist by itself.
  if (!ShowIsRunning) w.ClearLyricDisplays();
  w.UpdateTimeRemaining();
  PlaylistToolbarFiller->update();

  if (Idle.PreloadNow(ShowIsRunning)) PreloadSelectedSong();
  if (!ShowIsRunning) {
    w.ActivateAppropriateButtons();
    w.ActivateAppropriateMenus();
    if (row != -1) {
      LoadedSongVolume = platform::ValInt(Playlist->Cell(row, PlaylistRow::Vol));
      LoadedSongTuning = platform::ValInt(Playlist->Cell(row, PlaylistRow::Tun));
      LoadSong();
    }
  }
  // The button view marks the selected song's button and shows its page.
  w.MarkSelectedButton();
}

void RunWindowShowEngine::PreloadSelectedSong() {
  const int row = Playlist->ListIndex();
  // No selection: the first row stands for it.
  const int chosen = row == -1 ? 0 : row;
  // Its cue files and lyrics are read meanwhile too, for its start.
  Cues.AskCuesOf(chosen);
  // So is a MIDI song for the MIDI song destination, whole, by its own
  // worker: its load takes that reading.
  AskExternalMIDISong(chosen);
  if (Playlist->ListCount() == 0) {
    Idle.DropWaiting();
    Idle.Forget();
    return;
  }
  // The song goes to the media worker whole, whether a show runs or not:
  // found, parsed, its copy written and opened there, and put into the idle
  // player once ready (a load takes it there at once). A song taken in place
  // of no selection is not parsed.
  AskIdleSongOf(chosen, row != -1);
}

void RunWindowShowEngine::AskIdleSongOf(int row, bool parse) {
  // The sounding player is never the one refilled.
  if (!Show.Players().MayRefillIdle(LoopPlaying)) return;
  if (Idle.AskedFor(IdleSongRequestOf(row, parse), SongKeyOf(row), ReadyIdleMovieOf(row) != nullptr)) return;
  ReadAheadForIdlePlayer(row, parse);
}

std::shared_ptr<platform::media::Movie> RunWindowShowEngine::ReadyIdleMovieOf(int row) {
  const std::optional<QString> path = Idle.ReadyPath(PlaysMIDIExternally(row), ShowIsRunning);
  return path ? IdleMovieOf(row, IdlePlayer(), *path) : nullptr;
}

std::shared_ptr<platform::media::Movie> RunWindowShowEngine::IdleMovieOf(int row, platform::media::MoviePlayer* idle,
                                                                   const QString& path) const {
  return Idle.MovieOf(SongKeyOf(row), idle->GetMovie(), path, MIDIPlayer::CopyFileName(SongRows.CopyNameOf(row)));
}

int RunWindowShowEngine::PassOver(int row) {
  const ShowEngine::PassedOver passed = Show.PassOver(row, Playlist->ListCount());
  TellPassedOver(row, passed);
  return passed.next;
}

void RunWindowShowEngine::TellPassedOver(int row, const ShowEngine::PassedOver& passed) {
  if (passed.rows.empty()) return;
  // One notice for the songs passed over in a row, so that none goes untold:
  // it takes the place of the one before.
  QStringList titles;
  for (int r : passed.rows) titles << QChar(0x201C) + Playlist->Cell(r, PlaylistRow::Song) + QChar(0x201D);
  if (titles.size() == 1) {
    // Named from the reference itself: the show's thread does not go to the disk for it.
    const QString reference = Playlist->Cell(row, PlaylistRow::SongFilename);
    const QString path = platform::PersistentReferencePath(reference);
    ShowStageNotice(NoticeCause::PassedOverSong, QStringLiteral("Could not open the file ") + (path.isEmpty() ? ReferencedPath(reference) : path) +
                        QStringLiteral("."),
                    titles.front() +
                        QStringLiteral(" is passed over: the file is damaged, missing, or of the wrong format."));
  } else {
    const QString last = titles.takeLast();
    ShowStageNotice(NoticeCause::PassedOverSong, QStringLiteral("Could not open the files of ") + titles.join(QStringLiteral(", ")) +
                        QStringLiteral(" and ") + last + QStringLiteral("."),
                    QStringLiteral("They are passed over: the files are damaged, missing, or of the wrong format."));
  }
}

platform::FolderItem RunWindowShowEngine::TemporaryMIDIFileOf(int row) const {
  return platform::SpecialFolder::Temporary().Child(MIDIPlayer::CopyFileName(SongRows.CopyNameOf(row)));
}

platform::FolderItem RunWindowShowEngine::WriteTemporaryMIDIFile(int row) {
  return MIDIPlayer::CreateMIDIFile(SongRows.CopyNameOf(row), SongRows.MIDISettingsOf(row));
}

bool RunWindowShowEngine::LoadSong() {
  // Told at the foot of the screen without taking the keyboard: the next
  // arrow key, the space bar and the pedals still reach the playlist.
  const bool loaded = LoadSong([](const QString& bigText, const QString& smallText) {
    ShowStageNotice(NoticeCause::ChosenSong, bigText, smallText);
  });
  if (loaded) EndStageNotice(NoticeCause::ChosenSong);
  return loaded;
}

bool RunWindowShowEngine::LoadSong(const SongLoadReport& report) {
  RunWindow& w = Self();
  const int row = Playlist->ListIndex();
  if (row < 0) return false;
  LightShowSequence->DeleteAllRows();
  MIDIEventSequence->DeleteAllRows();
  HotkeySequence->DeleteAllRows();
  // Read ahead when the row was chosen.
  CueReading cues = Cues.TakeCuesOf(row, Show.StartLook());
  // What an earlier Play kept for its lists is superseded by this load.
  Show.TakePlayCues();
  LoadedSongVolume = platform::ValInt(Playlist->Cell(row, PlaylistRow::Vol));
  LoadedSongTuning = platform::ValInt(Playlist->Cell(row, PlaylistRow::Tun));

  const QString reference = Playlist->Cell(row, PlaylistRow::SongFilename);
  // The row's song comes from the media worker, in a show or not: the one
  // the idle player holds, one still being opened waited for (as the cue
  // reading is), or one asked for now. This thread opens no song itself. A
  // MIDI song for the destination too: its parse comes from its own
  // reading, the player's movie of it (the position and length the show
  // follows) from the worker.
  const QString key = SongKeyOf(row);
  const bool external = PlaysMIDIExternally(row);
  platform::media::MoviePlayer* idle = IdlePlayer();
  Idle.ReadyForLoad(key, external, ShowIsRunning,
                    {[&] { ReadAheadForIdlePlayer(row, true); }, [&] { return TakeIdleOpening(); },
                     [&] { return ReadyIdleMovieOf(row) != nullptr; }});
  const std::shared_ptr<platform::media::Movie> movie = ReadyIdleMovieOf(row);
  // A MIDI song for the MIDI song destination was found and parsed by its
  // read-ahead when it was chosen, in a show or not: the load takes that
  // reading, waiting for one under way (a hand-over during a show waits for
  // no look). While no show runs, one whose file is gone is looked for
  // under the cue reading's rules.
  std::optional<MIDISongReadAhead::Song> readAhead;
  if (external)
    if (MIDISongReadAhead::Song song = ExternalMIDISongs.Take(SongRows.ExternalMIDICellsOf(row), Show.StartLook());
        song.file || ShowIsRunning || LoadingToPlay)
      readAhead = std::move(song);
  if (readAhead && readAhead->file) MIDIPlayer::AdoptMIDIFileOfRow(std::move(readAhead->parse));
  // Otherwise the song file is the one the cue read-ahead resolved (and
  // looked at again for the Take above).
  const platform::FolderItem songFile = movie ? Idle.File() : readAhead ? readAhead->file : cues.songFile;

  bool loaded = false;
  if (!movie) {
    // The worker could not open it: nor could this thread.
    const QString path = songFile ? songFile.Path() : ReferencedPath(reference);
    if (report)
      report(QStringLiteral("Could not open the file ") + path + QStringLiteral("."),
             QStringLiteral("The file is either damaged, missing, or of the wrong format."));
  } else {
    GlobalMethods::CheckEndingMenu();
    // While a loop ending plays, the next song goes into the player that is silent.
    platform::media::MoviePlayer* player = PlayerOf(Show.Players().LoadsInto(LoopPlaying));
    // What this loads supersedes a song still being opened for that player.
    if (LoopPlaying) Idle.DropOpening();
    // A Play takes the idle player's song with what it has decoded ahead,
    // so that the song sounds at the output's next block.
    if (LoadingToPlay && !LoopPlaying && player != idle && idle->GetMovie() == movie && !idle->isPlaying() &&
        player->TakeMovieOf(*idle))
      Idle.Forget();
    else
      player->SetMovie(movie);
    MovieLength = player->Duration();
    player->setEnabled(true);
    if (w.VolumeControlWindow)
      w.VolumeControlWindow->Slider1->setValue(100 - platform::ValInt(Playlist->Cell(row, PlaylistRow::Vol)));
    if (w.TuningControlWindow)
      w.TuningControlWindow->Slider1->setValue(-platform::ValInt(Playlist->Cell(row, PlaylistRow::Tun)));
    // A Play fills its lists once the player has started (PlayCues).
    if (!LoadingToPlay) {
      w.FillLyricList(false, &cues);
      w.DisplayTimeZeroLyric();
    }
    MostRecentSongTitle = Playlist->Cell(row, PlaylistRow::Song);
    Loaded.key = SongKeyOf(row);
    TuningLoopLeftPosition = 0;
    TuningLoopRightPosition = MovieLength;
    HeaderControlsBackground->update();
    loaded = true;
  }
  if (const platform::FolderItem file = movie ? platform::FolderItem(movie->Path()) : songFile) w.CureKaraokeBug(file);
  // A cue file gone is looked for (or asked for) here, before any sound.
  RepairMissingCueFiles(cues);
  // Its record, read with its cues, is taken once the song sounds and its
  // play is counted (a Play, a hand-over).
  if ((LoadingToPlay && loaded) || ShowIsRunning)
    Cues.PlayRecord = cues.record;
  else
    Cues.TakeSongRecord(row, cues.record);
  if (LoadingToPlay && loaded) {
    Cues.PlayCues = std::move(cues);
    Show.KeepPlayCues();
  } else {
    FillCueLists(cues);
  }
  return loaded;
}
