#include "engine/SongChoice.h"

#include <QByteArray>
#include <QChar>
#include <QStringList>
#include <utility>

#include "engine/LoadedSong.h"
#include "engine/ShowEngine.h"
#include "platform/FileReference.h"
#include "platform/media/Movie.h"
#include "platform/NumberText.h"
#include "playlist/PlaylistRow.h"

void SongChoice::Changed() {
  // The stop event's own move of the selection is not a choice of the musician.
  if (ignoreNext_) {
    ignoreNext_ = false;
    return;
  }
  // The auto-scroll applies only the row it stops on.
  if (scrolling_) return;
  RowChanged();
}

void SongChoice::RowChanged() {
  const bool running = show_.RunningFlag();
  const int row = host_.SelectedRow();
  // The next-song window follows every change of the playlist by itself.
  if (!running) host_.ClearLyrics();
  host_.DrawSelectionReadouts();
  if (idle_.PreloadNow(running)) PreloadSelected();
  if (!running) {
    host_.OfferIdleCommands();
    if (row != -1) {
      loaded_.volume = platform::ValInt(host_.CellOf(row, PlaylistRow::Vol));
      loaded_.tuning = platform::ValInt(host_.CellOf(row, PlaylistRow::Tun));
      LoadOnceOpened();
    }
  }
  host_.MarkSelectedButton();
}

void SongChoice::PreloadSelected() {
  const int row = host_.SelectedRow();
  // No selection: the first row stands for it.
  const int chosen = row == -1 ? 0 : row;
  // Its cue files and lyrics are read meanwhile too, for its start, and so
  // is a MIDI song for the MIDI song destination, whole, by its own worker:
  // its load takes that reading.
  host_.AskCuesOf(chosen);
  host_.AskDestinationSong(chosen);
  if (host_.RowCount() == 0) {
    idle_.DropWaiting();
    idle_.Forget();
    return;
  }
  // The song goes to the media worker whole, whether a show runs or not:
  // found, parsed, its copy written and opened there, and put into the idle
  // player once ready (a load takes it there at once). A song taken in place
  // of no selection is not parsed.
  host_.AskIdleSongOf(chosen, row != -1);
}

int SongChoice::PassOver(int row) {
  const ShowEngine::PassedOver passed = show_.PassOver(row, host_.RowCount());
  TellPassedOver(row, passed.rows);
  return passed.next;
}

QString SongChoice::ReferencedPath(const QString& reference) {
  const QString path = QString::fromUtf8(QByteArray::fromBase64(reference.toLatin1()));
  return path.isEmpty() ? reference : path;
}

QString SongChoice::CouldNotOpen(const QString& path) {
  return QStringLiteral("Could not open the file ") + path + QStringLiteral(".");
}

QString SongChoice::DamagedOrMissing() {
  return QStringLiteral("The file is either damaged, missing, or of the wrong format.");
}

void SongChoice::TellPassedOver(int row, const std::vector<int>& rows) {
  if (rows.empty()) return;
  // One notice for the songs passed over in a row, so that none goes untold:
  // it takes the place of the one before.
  QStringList titles;
  for (int r : rows) titles << QChar(0x201C) + host_.CellOf(r, PlaylistRow::Song) + QChar(0x201D);
  if (titles.size() == 1) {
    // Named from the reference itself: the show's thread does not go to the disk for it.
    const QString reference = host_.CellOf(row, PlaylistRow::SongFilename);
    const QString path = platform::PersistentReferencePath(reference);
    host_.TellPassedOver(CouldNotOpen(path.isEmpty() ? ReferencedPath(reference) : path),
                         titles.front() +
                             QStringLiteral(" is passed over: the file is damaged, missing, or of the wrong format."));
    return;
  }
  const QString last = titles.takeLast();
  host_.TellPassedOver(QStringLiteral("Could not open the files of ") + titles.join(QStringLiteral(", ")) +
                           QStringLiteral(" and ") + last + QStringLiteral("."),
                       QStringLiteral("They are passed over: the files are damaged, missing, or of the wrong format."));
}

bool SongChoice::Load() {
  // Told at the foot of the screen without taking the keyboard: the next
  // arrow key, the space bar and the pedals still reach the playlist.
  const bool loaded =
      Load([this](const QString& bigText, const QString& smallText) { host_.TellChosenSong(bigText, smallText); });
  if (loaded) host_.EndChosenSongNotice();
  return loaded;
}

void SongChoice::LoadOnceOpened() {
  const int row = host_.SelectedRow();
  if (row < 0) return;
  if (!show_.RunningFlag() && !show_.LoadingToPlayFlag()) {
    // As the load asks for it (a MIDI song parsed), unless it is already.
    host_.AskIdleSongOf(row, true);
    if (host_.LoadWaitsForOpening(row)) {
      idle_.LoadOnceOpened();
      return;
    }
  }
  Load();
}

bool SongChoice::Load(const Report& report) {
  // This load takes the place of one put off for the worker's opening.
  idle_.ForgetLoadOnceOpened();
  const int row = host_.SelectedRow();
  if (row < 0) return false;
  // Read where the steps take them, as they stand then.
  const bool& running = show_.RunningFlag();
  const bool& toPlay = show_.LoadingToPlayFlag();
  const bool& looper = show_.LooperPlaysFlag();
  host_.EmptyCueLists();
  // Read ahead when the row was chosen.
  CueReading cues = host_.TakeCuesOf(row, show_.StartLook());
  // What an earlier Play kept for its lists is superseded by this load.
  show_.TakePlayCues();
  loaded_.volume = platform::ValInt(host_.CellOf(row, PlaylistRow::Vol));
  loaded_.tuning = platform::ValInt(host_.CellOf(row, PlaylistRow::Tun));

  const QString reference = host_.CellOf(row, PlaylistRow::SongFilename);
  // The row's song comes from the media worker, in a show or not: the one
  // the idle player holds, one still being opened waited for (as the cue
  // reading is), or one asked for now. The loading thread opens no song
  // itself. A MIDI song for the destination too: its parse comes from its
  // own reading, the player's movie of it (the position and length the show
  // follows) from the worker.
  const QString key = host_.SongKeyOf(row);
  const bool external = host_.PlaysMIDIExternally(row);
  idle_.ReadyForLoad(key, external, running, host_.IdleLoadSteps(row));
  const std::shared_ptr<Movie> movie = host_.ReadyIdleMovieOf(row);
  // A MIDI song for the MIDI song destination was found and parsed by its
  // read-ahead when it was chosen, in a show or not: the load takes that
  // reading, waiting for one under way (a hand-over during a show waits for
  // no look). While no show runs, one whose file is gone is looked for
  // under the cue reading's rules.
  std::optional<MIDISongReadAhead::Song> readAhead;
  if (external)
    if (MIDISongReadAhead::Song song = host_.TakeDestinationSong(row, show_.StartLook());
        song.file || running || toPlay)
      readAhead = std::move(song);
  if (readAhead && readAhead->file) host_.AdoptMIDIParse(std::move(readAhead->parse));
  // Otherwise the song file is the one the cue read-ahead resolved (and
  // looked at again for the Take above).
  const platform::FolderItem songFile = movie ? idle_.File() : readAhead ? readAhead->file : cues.songFile;

  bool loaded = false;
  if (!movie) {
    // The worker could not open it: nor could this thread.
    if (report) report(CouldNotOpen(songFile ? songFile.Path() : ReferencedPath(reference)), DamagedOrMissing());
  } else {
    host_.TickEndingMenu();
    // While a loop ending plays, the next song goes into the player that is silent.
    const ShowPlayer into = show_.Players().LoadsInto(looper);
    // What this loads supersedes a song still being opened for that player.
    if (looper) idle_.DropOpening();
    // A Play takes the idle player's song with what it has decoded ahead,
    // so that the song sounds at the output's next block.
    if (toPlay && !looper && into != show_.Players().Idle() && host_.TakeIdleMovieInto(into, movie))
      idle_.Forget();
    else
      host_.PutMovieInto(into, movie);
    loaded_.length = host_.DurationOf(into);
    host_.EnablePlayer(into);
    host_.ShowSongSliders(loaded_.volume, loaded_.tuning);
    // A Play fills its lists once the player has started (PlayCues).
    if (!toPlay) host_.FillLyrics(cues);
    loaded_.title = host_.CellOf(row, PlaylistRow::Song);
    loaded_.key = key;
    loaded_.loopLeft = 0;
    loaded_.loopRight = loaded_.length;
    host_.DrawHeader();
    loaded = true;
  }
  if (const platform::FolderItem file = movie ? platform::FolderItem(movie->Path()) : songFile)
    host_.CureKaraokeBug(file);
  // A cue file gone is looked for (or asked for) here, before any sound.
  host_.RepairMissingCueFiles(cues);
  // Its record, read with its cues, is taken once the song sounds and its
  // play is counted (a Play, a hand-over).
  if ((toPlay && loaded) || running)
    host_.KeepPlayRecord(cues.record);
  else
    host_.TakeSongRecord(row, cues.record);
  if (toPlay && loaded) {
    host_.KeepPlayCues(std::move(cues));
    show_.KeepPlayCues();
  } else {
    host_.FillCueLists(cues);
  }
  return loaded;
}
