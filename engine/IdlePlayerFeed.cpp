#include "engine/IdlePlayerFeed.h"

#include <algorithm>
#include <utility>

#include "engine/ShowEngine.h"
#include "midi/MIDIPlayer.h"
#include "platform/Clock.h"
#include "platform/media/BackgroundJobs.h"

int IdlePlayerFeed::SelectedOrFirst() const { return std::max(host_.SelectedRow(), 0); }

bool IdlePlayerFeed::HoldInIdlePlayer(int row) {
  // A row after one passed over is made ready as a row chosen is: its cues
  // asked for, its song given to the worker. (No selection stands for the
  // first row, which the idle player holds already.)
  if (SelectedOrFirst() != row) host_.SelectRow(row);
  // A song still being opened for the idle player is needed now: the
  // hand-over waits for the worker to finish it (why, at IdleSong::OpenNow). A
  // MIDI song for the external destination plays without it.
  if (idle_.Opening() && !TakeIdleOpening()) return host_.PlaysMIDIExternally();
  // The next song waits in the idle player; one the selection could not put
  // there is opened now rather than leave the show silent.
  const ShowPlayer next = host_.NextSeat().value_or(ShowPlayer::Song);
  if (idle_.WaitsFor(next) && !players_.Plays(next)) {
    players_.SetSong(next, idle_.TakeWaiting(next));
    idle_.DropWaiting();
  }
  // The idle player must hold this row's song, never an older one that the
  // selection could not replace.
  if (players_.HasSong(next) && idle_.Holds(host_.SongKeyOf(row))) return true;
  // Made ready as the read-ahead makes it: a MIDI song parsed (its lyrics
  // and the MIDI side follow it) and played from its copy with the row's
  // settings.
  IdleSong::Opened opened = IdleSong::OpenNow(IdleSongRequestOf(row, true), host_.SongKeyOf(row));
  // A MIDI song for the external destination plays without it.
  if (!opened.movie) return host_.PlaysMIDIExternally();
  idle_.DropWaiting();
  if (players_.Plays(next)) players_.StopPlayer(next);
  return PutOpenedIntoIdlePlayer(row, std::move(opened));
}

void IdlePlayerFeed::PutIntoIdlePlayer(ShowPlayer idle, std::shared_ptr<ShowPlayers::Movie> movie,
                                       const QString& songKey, const platform::FolderItem& songFile, bool parsed) {
  // The player still playing the last moments of the song before takes the
  // next song once it has played them out.
  const IdleSong::Put put =
      idle_.PutInto(idle, movie, songKey, songFile, parsed, players_.Plays(idle) && show_.LooperPlays());
  if (put == IdleSong::Put::Nothing) return;
  // A song opened to follow: the songs passed over before it are behind.
  show_.ForgetPassedOver();
  if (put == IdleSong::Put::Later) return;
  players_.SetSong(idle, std::move(movie));
  host_.ArmFollowOn(idle);
}

void IdlePlayerFeed::TakePendingIdleMovie(ShowPlayer stopped) {
  // Not inside the player's own stop: the song is changed once it has returned.
  if (idle_.WaitsFor(stopped)) host_.TakeKeptSongSoon();
}

void IdlePlayerFeed::TakeKeptSong() {
  const ShowPlayer part = idle_.WaitingPlayer();
  std::shared_ptr<ShowPlayers::Movie> movie = idle_.TakeWaiting(part);
  // Only while it is still the idle one: a player that sounds keeps its song.
  if (movie && show_.LooperPlays() && part != show_.Players().Sounding() && !players_.Plays(part)) {
    players_.SetSong(part, std::move(movie));
    host_.ArmFollowOn(part);
  }
}

std::shared_ptr<ShowPlayers::Movie> IdlePlayerFeed::TakeFollowingMovie(ShowPlayer idle) {
  std::shared_ptr<ShowPlayers::Movie> following = idle_.WaitsFor(idle) ? idle_.Waiting() : players_.SongOf(idle);
  // A song the worker is still opening stays on its way: the next Play of it
  // takes it.
  idle_.DropWaitingMovie();
  return following;
}

void IdlePlayerFeed::AskIdleSongOf(int row, bool parse) {
  // The sounding player is never the one refilled.
  if (!show_.Players().MayRefillIdle(show_.LooperPlays())) return;
  if (idle_.AskedFor(IdleSongRequestOf(row, parse), host_.SongKeyOf(row), ReadyIdleMovieOf(row) != nullptr)) return;
  ReadAheadForIdlePlayer(row, parse);
}

std::shared_ptr<ShowPlayers::Movie> IdlePlayerFeed::ReadyIdleMovieOf(int row) {
  const std::optional<QString> path = idle_.ReadyPath(host_.RowPlaysMIDIExternally(row), show_.RunningFlag());
  if (!path) return nullptr;
  return idle_.MovieOf(host_.SongKeyOf(row), players_.SongOf(show_.Players().Idle()), *path,
                       MIDIPlayer::CopyFileName(host_.CopyNameOf(row)));
}

std::shared_ptr<ShowPlayers::Movie> IdlePlayerFeed::ReadyForLoad(int row) {
  idle_.ReadyForLoad(host_.SongKeyOf(row), host_.RowPlaysMIDIExternally(row), show_.RunningFlag(), LoadSteps(row));
  return ReadyIdleMovieOf(row);
}

IdleSong::LoadSteps IdlePlayerFeed::LoadSteps(int row) {
  return {[this, row] { ReadAheadForIdlePlayer(row, true); }, [this] { return TakeIdleOpening(); },
          [this, row] { return ReadyIdleMovieOf(row) != nullptr; }};
}

void IdlePlayerFeed::ReadAheadForIdlePlayer(int row, bool parse) {
  // Until it is opened the idle player holds no song the show may follow on with.
  players_.CancelFollowOn(show_.Players().Idle());
  idle_.ReadAhead(IdleSongRequestOf(row, parse), host_.SongKeyOf(row));
  host_.LookAtOpening(true);
}

SongReadAhead::Request IdlePlayerFeed::IdleSongRequestOf(int row, bool parse) {
  // A MIDI song for the MIDI song destination is found and parsed by its own
  // read-ahead: the media worker only opens its file for the player, whose
  // position and length the show follows.
  const bool external = host_.RowPlaysMIDIExternally(row);
  return host_.ReadAheadRequestOf(row, parse && !external, !external);
}

void IdlePlayerFeed::LookAtOpening() {
  if (!idle_.Opening()) {
    host_.LookAtOpening(false);
    return;
  }
  if (!OpeningTakesNoWait()) return;
  // A load put off for this opening takes it itself, while no show runs.
  if (idle_.TakeLoadOnceOpened() && !show_.RunningFlag() && !show_.LooperPlays()) {
    host_.LoadSelectedSong();
    return;
  }
  AdoptIdleOpening();
}

bool IdlePlayerFeed::OpeningTakesNoWait() const {
  // On the hand clock nothing moves while the worker opens: the song is
  // taken at the first look, unless a test holds the worker back.
  const bool handClock = platform::Clock::IsHandClock() && !platform::media::OpeningJobs().Held();
  return idle_.OpeningReady() || handClock;
}

bool IdlePlayerFeed::LoadWaitsForOpening(int row) const {
  if (platform::media::LoadsWaitForOpenings()) return false;
  return row >= 0 && row < host_.RowCount() && idle_.OpeningOf(host_.SongKeyOf(row)) && !OpeningTakesNoWait();
}

void IdlePlayerFeed::AdoptIdleOpening() {
  const int row = SelectedOrFirst();
  // It cannot be opened: the show goes on with the next song that can,
  // made ready in its place.
  if (!TakeIdleOpening() && show_.RunningFlag()) {
    const int next = host_.PassOver(row);
    if (next >= 0) host_.SelectRow(next);
  }
}

bool IdlePlayerFeed::TakeIdleOpening() {
  if (!idle_.Opening()) return true;
  // On the hand clock this is where the test waits for the worker.
  IdleSong::Opened opened = idle_.TakeOpening();
  // Only the song still selected: else the selection has gone past it. (A
  // show stopped meanwhile keeps it for the next Play.) With none, it stands
  // for the choice to come: the first row's, or the row a library view is
  // about to choose.
  const int row = SelectedOrFirst();
  if (host_.RowCount() == 0 || (host_.SelectedRow() >= 0 && host_.SongKeyOf(row) != opened.key)) return true;
  return PutOpenedIntoIdlePlayer(row, std::move(opened));
}

bool IdlePlayerFeed::IdleSongUnopened(int row) const {
  return row >= 0 && row < host_.RowCount() && idle_.OpeningOf(host_.SongKeyOf(row)) && !idle_.OpeningReady();
}

bool IdlePlayerFeed::AdoptReopenedIdleSong(bool wait) {
  if (!wait && !idle_.ReopenedReady()) return false;
  const ShowPlayer idle = show_.Players().Idle();
  const ShowPlayer sounding = show_.Players().Sounding();
  if (!wait && players_.Plays(sounding) &&
      players_.Duration(sounding) - players_.Position(sounding) < IdleSong::kReopenMarginSeconds)
    return false;
  std::optional<IdleSong::Opened> opened =
      idle_.TakeReopened(idle_.WaitsFor(idle) ? idle_.Waiting() : players_.SongOf(idle), wait);
  if (!opened) return false;
  const int row = SelectedOrFirst();
  if (host_.RowCount() == 0 || host_.SongKeyOf(row) != opened->key) return false;
  return PutOpenedIntoIdlePlayer(row, std::move(*opened));
}

bool IdlePlayerFeed::PutOpenedIntoIdlePlayer(int row, IdleSong::Opened opened) {
  // A MIDI song's parse becomes the module's here, on the thread that reads
  // it (the external player, the lyrics); its lyrics are made ready from it
  // for a hand-over (with no show the load fills them itself).
  const bool parsed = opened.parse.has_value();
  if (opened.parse) {
    MIDIPlayer::AdoptMIDIFileOfRow(std::move(*opened.parse));
    if (host_.SelectedRow() >= 0 && (show_.RunningFlag() || show_.LooperPlays()))
      host_.PrepareFollowingLyrics(row, opened.file.Name());
  }
  const bool isOpen = opened.movie != nullptr;
  PutIntoIdlePlayer(show_.Players().Idle(), std::move(opened.movie), opened.key, opened.file, parsed);
  return isOpen;
}
