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
  MIDIFileParsed = false;
  // The button view marks the selected song's button and shows its page.
  w.MarkSelectedButton();
}

void RunWindowShowEngine::PreloadSelectedSong() {
  const int row = Playlist->ListIndex();
  // Its cue files and lyrics are read meanwhile too, for its start.
  Cues.AskCuesOf(row == -1 ? 0 : row);
  // So is a MIDI song for the MIDI song destination, whole; while no show
  // runs the chosen row's is read by its load, at once, once.
  if (ShowIsRunning || row == -1) AskExternalMIDISong(row == -1 ? 0 : row);
  // While the looper plays, and all through a show (also between a song's
  // end and the next one's start, when neither player runs it), the song
  // goes to the media worker whole: found, parsed, its copy written and
  // opened there, adopted once ready.
  if ((LoopPlaying || ShowIsRunning) && Playlist->ListCount() > 0) {
    // The sounding player is never the one refilled.
    if (!Show.Players().MayRefillIdle(LoopPlaying)) return;
    ReadAheadForIdlePlayer(row == -1 ? 0 : row, row != -1);
    return;
  }
  // No show runs: the selected song waits in the player the looper is not
  // sounding, so that a Play finds it ready.
  platform::FolderItem file;
  if (row == -1) {
    if (Playlist->ListCount() > 0) file = ResolveSavedFileReference(Playlist->Cell(0, PlaylistRow::SongFilename));
  } else {
    file = ResolveSavedFileReference(Playlist->Cell(row, PlaylistRow::SongFilename));
  }
  const platform::FolderItem songFile = file;  // a MIDI song's own, before its copy takes its place
  // (A MIDI song for the destination is parsed by its reading alone.)
  if (row != -1 && file && IsFileMIDI() && !PlaysMIDIExternally(row)) {
    MIDIPlayer::ParseMIDIFileOfRow(file, Playlist->Cell(row, PlaylistRow::MIDIChannelVolumes));
    if (!PlayMIDIExternally()) file = WriteTemporaryMIDIFile(row);
    MIDIFileParsed = true;
  }
  const QString key = SongKeyOf(row == -1 ? 0 : row);
  Idle.DropWaiting();
  // A song opened ahead for this selection is not opened again here: an
  // MP3's length is read through the whole file.
  std::shared_ptr<platform::media::Movie> movie = Idle.TakeOpenedAhead(key, file ? file.Path() : QString());
  if (!movie && file) movie = platform::media::Movie::Open(file.Path());
  PutIntoIdlePlayer(IdlePlayer(), std::move(movie), key, songFile, MIDIFileParsed);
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
  // The worker has opened the row's song for the idle player: it goes in
  // first. During a show the show's thread opens no song itself: one the
  // worker is still opening is waited for there (as at the looper's
  // hand-over), one not asked for is asked for now. A MIDI song for the
  // destination too: its parse comes from its own reading, the player's
  // movie of it (the position and length the show follows) from the worker.
  const QString key = SongKeyOf(row);
  const bool onWorker = ShowIsRunning && !PlaysMIDIExternally(row);
  const IdleSong::LoadStart start = Idle.StartOfLoad(key, ShowIsRunning);
  if (start.readAhead) ReadAheadForIdlePlayer(row, true);
  if (start.takeOpening) TakeIdleOpening();
  platform::media::MoviePlayer* idle = IdlePlayer();
  // A song made ready in the idle player beside the show (chosen while one
  // played) is taken as the worker found and opened it: a Play that goes on
  // with the show, as a double press on its button does, looks at no disk
  // for it.
  std::shared_ptr<platform::media::Movie> ready;
  if (const std::optional<QString> path = Idle.ReadyPath(PlaysMIDIExternally(row), onWorker))
    ready = IdleMovieOf(row, idle, *path);
  // A MIDI song for the MIDI song destination handed over to during a show,
  // or played (a Play waits for its reading), was found and parsed by the
  // read-ahead when it was chosen.
  // Chosen while no show runs, it is read here, once: the Play takes that
  // reading (a file gone is looked for under the cue reading's rules).
  std::optional<MIDISongReadAhead::Song> readAhead;
  if ((ShowIsRunning || LoadingToPlay) && PlaysMIDIExternally(row))
    readAhead = ExternalMIDISongs.Take(SongRows.ExternalMIDICellsOf(row), Show.StartLook());
  else if (PlaysMIDIExternally(row))
    if (MIDISongReadAhead::Song song = ExternalMIDISongs.TakeOrRead(SongRows.ExternalMIDICellsOf(row)); song.file)
      readAhead = std::move(song);
  // Otherwise the song file is the one the cue read-ahead resolved (and
  // looked at again for the Take above).
  const platform::FolderItem songFile = ready ? Idle.File() : readAhead ? readAhead->file : cues.songFile;
  platform::FolderItem file = ready ? platform::FolderItem(ready->Path()) : songFile;
  bool parsedHere = false;
  if (readAhead) {
    if (songFile) MIDIPlayer::AdoptMIDIFileOfRow(std::move(readAhead->parse));
  } else if (!ready && !onWorker && cues.songIsMIDI && songFile) {
    // The parse feeds the lyrics and the external player; the media layer
    // plays the row's own copy with its channel settings.
    parsedHere = true;
    if (!MIDIFileParsed)
      MIDIPlayer::ParseMIDIFileOfRow(songFile, Playlist->Cell(row, PlaylistRow::MIDIChannelVolumes));
    if (!PlayMIDIExternally()) {
      if (MIDIFileParsed) {
        file = TemporaryMIDIFileOf(row);
        if (!file.Exists()) file = WriteTemporaryMIDIFile(row);
      } else {
        file = WriteTemporaryMIDIFile(row);
      }
    }
  }

  // The worker could not open it: nor can this thread.
  if (onWorker && !ready) file = platform::FolderItem();
  bool loaded = false;
  auto alert = [&] {
    const QString path = songFile ? songFile.Path() : ReferencedPath(reference);
    if (report)
      report(QStringLiteral("Could not open the file ") + path + QStringLiteral("."),
             QStringLiteral("The file is either damaged, missing, or of the wrong format."));
  };
  if (!file) {
    alert();
  } else {
    // The selected song usually waits in the idle player already: its opened
    // movie is taken rather than the file probed again, which would hold a
    // Play up by the time of a whole probe.
    std::shared_ptr<platform::media::Movie> movie = ready ? ready : IdleMovieOf(row, idle, file.Path());
    // During a show what the worker could not open this thread does not try.
    if (!movie && !ShowIsRunning) movie = platform::media::Movie::Open(file.Path());
    if (!movie) {
      alert();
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
      if (LoopPlaying) Idle.Hold(SongKeyOf(row), songFile, ready ? Idle.Parsed() : parsedHere);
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
    w.CureKaraokeBug(file);
  }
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
