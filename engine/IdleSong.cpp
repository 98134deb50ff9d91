/*
 * Tracks which song the idle player holds or is about to hold, while the caller moves the movies
 * themselves. ReadAhead starts an opening on the worker, TakeOpening collects it, and PutInto
 * records the song as held and says whether its movie goes in now or stays in pending_ until the
 * player has stopped. A new ReadAhead drops the kept movie, the earlier opening and the look at a
 * changed file. LookAgain and TakeReopened run a second opening beside the held song, tied to it
 * by key and by movie.
 */
#include "engine/IdleSong.h"

#include <cmath>
#include <utility>

#include "engine/LooperRules.h"
#include "platform/media/Movie.h"

void IdleSong::Hold(const QString& key, const platform::FolderItem& file, bool parsed) {
  // The same key keeps the look, so the one TakeOpening has just recorded survives the PutInto
  // that follows it.
  if (looked_ && looked_->key != key) DropLook();
  key_ = key;
  file_ = file;
  parsed_ = parsed;
}

IdleSong::Put IdleSong::PutInto(Player idle, std::shared_ptr<Movie> movie, const QString& key,
                                const platform::FolderItem& file, bool parsed, bool idlePlays) {
  Hold(movie ? key : QString(), file, parsed);
  if (!movie) return Put::Nothing;
  if (idlePlays) {
    pending_ = std::move(movie);
    pendingPlayer_ = idle;
    return Put::Later;
  }
  // An older kept movie would otherwise go in later, over this newer one.
  pending_.reset();
  return Put::Now;
}

std::shared_ptr<IdleSong::Movie> IdleSong::TakeWaiting(Player player) {
  if (!WaitsFor(player)) return nullptr;
  return std::exchange(pending_, nullptr);
}

void IdleSong::DropWaiting() {
  DropWaitingMovie();
  DropOpening();
}

std::shared_ptr<IdleSong::Movie> IdleSong::MovieOf(const QString& key, const std::shared_ptr<Movie>& inPlayer,
                                                   const QString& path, const QString& copyFileName) const {
  if (key_ != key) return nullptr;
  // The player may still hold an older song than the one it was meant to.
  for (const std::shared_ptr<Movie>& waiting : {pending_, inPlayer})
    if (waiting && (path.isEmpty() ? IsCopy(*waiting, copyFileName) : waiting->Path() == path)) return waiting;
  return nullptr;
}

bool IdleSong::IsCopy(const Movie& movie, const QString& copyFileName) {
  return platform::FolderItem(movie.Path()).Name() == copyFileName;
}

void IdleSong::Forget() {
  // file_ and parsed_ keep their old values, so ReadyPath means something only together with
  // Holds, as StartOfLoad asks it.
  key_.clear();
  DropLook();
}

void IdleSong::ReadAhead(const SongReadAhead::Request& request, const QString& key) {
  DropWaiting();
  Forget();
  openingRequest_ = request;
  // Shared with the job, which can still write its result after DropOpening has let go of found_.
  auto found = std::make_shared<SongReadAhead::Result>();
  opening_ = std::make_shared<platform::media::MovieOpening>(
      [request, found] { return SongReadAhead::Prepare(request, *found); });
  found_ = std::move(found);
  openingKey_ = key;
}

bool IdleSong::OpeningReady() const { return opening_ && opening_->Ready(); }

bool IdleSong::AskedFor(const SongReadAhead::Request& request, const QString& key, bool inPlayer) const {
  if (key.isEmpty()) return false;
  // A parsed opening also serves a request without a parse, but not the reverse.
  if (opening_) return openingKey_ == key && (openingRequest_.midi || !request.midi);
  return Holds(key) && inPlayer && (parsed_ || !request.midi);
}

bool IdleSong::PreloadNow(bool showIsRunning) {
  preloadPending_ = deferPreload_ && showIsRunning;
  return !preloadPending_;
}

bool IdleSong::PreloadDue(bool heard) {
  if (!preloadPending_ || !heard) return false;
  preloadPending_ = false;
  return true;
}

IdleSong::LoadStart IdleSong::StartOfLoad(const QString& key, bool playsExternally, bool showRunning) const {
  LoadStart start;
  if (Holds(key) && ReadyPath(playsExternally, showRunning)) return start;
  start.readAhead = !OpeningOf(key);
  start.takeOpening = true;
  return start;
}

bool IdleSong::ReadyForLoad(const QString& key, bool playsExternally, bool showRunning, const LoadSteps& steps) {
  // Two rounds at most. A MIDI song on its way unparsed, with no show running and played here, is
  // taken in the first round; ReadyPath still gives none, so the second asks for it parsed, takes
  // it and ends.
  for (int ask = 0; ask < 2; ++ask) {
    LoadStart start = StartOfLoad(key, playsExternally, showRunning);
    if (!start.takeOpening) {
      if (steps.inPlayer()) return true;
      // With the key cleared, the second StartOfLoad can no longer report the song as held and
      // asks the worker for it.
      Forget();
      start = StartOfLoad(key, playsExternally, showRunning);
    }
    if (start.readAhead) steps.readAhead();
    // What the worker was asked for just now is all there is to take.
    if (!steps.takeOpening() || start.readAhead) break;
  }
  return !StartOfLoad(key, playsExternally, showRunning).takeOpening && steps.inPlayer();
}

std::optional<QString> IdleSong::ReadyPath(bool playsExternally, bool showRunning) const {
  if (!file_) return std::nullopt;
  if (!SongReadAhead::IsMIDISongName(file_) || playsExternally) return file_.Path();
  if (parsed_) return QString();
  if (showRunning) return file_.Path();
  return std::nullopt;
}

IdleSong::Opened IdleSong::TakeOpening() {
  Opened opened;
  if (!opening_) return opened;
  opened.movie = opening_->Take();
  opened.key = openingKey_;
  std::optional<Looked> looked;
  if (found_) {
    opened.file = found_->file;
    opened.parse = std::move(found_->parse);
    // Built before DropWaiting, which clears found_ and openingKey_.
    if (opened.movie) looked = Looked{opened.key, openingRequest_, std::move(found_->asRead), opened.movie};
  }
  DropWaiting();
  DropLook();
  looked_ = std::move(looked);
  return opened;
}

void IdleSong::DropLook() {
  looked_.reset();
  reopening_.reset();
  reopened_.reset();
}

void IdleSong::LookAgain(bool fresh) {
  // A look begun earlier may have found the file as it was before a write.
  if (fresh) {
    reopening_.reset();
    reopened_.reset();
  }
  if (!looked_ || reopening_ || opening_ || !Holds(looked_->key)) return;
  SongReadAhead::Request request = looked_->request;
  // A MIDI song's copy from before is what its new writing replaces.
  request.takeWrittenCopy = false;
  auto found = std::make_shared<SongReadAhead::Result>();
  // The job gets its own copies of the request and the file record, so later changes to looked_ do
  // not reach it.
  reopening_ = std::make_shared<platform::media::MovieOpening>([request, files = looked_->files, found] {
    return files.Changed() ? SongReadAhead::Prepare(request, *found) : QString();
  });
  reopened_ = std::move(found);
}

bool IdleSong::ReopenedReady() const { return reopening_ && reopening_->Ready(); }

std::optional<IdleSong::Opened> IdleSong::TakeReopened(const std::shared_ptr<Movie>& inPlayer, bool wait) {
  if (!reopening_ || (!wait && !reopening_->Ready())) return std::nullopt;
  Opened opened;
  opened.movie = reopening_->Take();
  const std::shared_ptr<SongReadAhead::Result> found = std::exchange(reopened_, nullptr);
  reopening_.reset();
  // The look holds its movie weakly: one already destroyed locks to null and cannot match
  // inPlayer, which is not null here.
  if (!looked_ || !Holds(looked_->key) || !inPlayer || looked_->movie.lock() != inPlayer) {
    // Handed over to, or replaced: nothing is left to look at.
    DropLook();
    return std::nullopt;
  }
  if (!opened.movie) return std::nullopt;
  opened.key = looked_->key;
  opened.file = found->file;
  opened.parse = std::move(found->parse);
  looked_->files = std::move(found->asRead);
  // The next look is compared with this movie, so the caller has to put it into the player.
  looked_->movie = opened.movie;
  return opened;
}

void IdleSong::DropOpening() {
  loadOnceOpened_ = false;
  opening_.reset();
  found_.reset();
  openingKey_.clear();
}

IdleSong::Opened IdleSong::OpenNow(const SongReadAhead::Request& request, const QString& key) {
  // A temporary object does the opening, leaving the caller's kept movie, opening and look
  // untouched.
  IdleSong now;
  now.ReadAhead(request, key);
  return now.TakeOpening();
}

bool IdleSong::MayFollowOn(const QString& selectedKey, Player next, bool nextHasMovie) const {
  return nextHasMovie && key_ == selectedKey && !WaitsFor(next);
}

bool IdleSong::RanOutArmed(const RunOut& r) {
  if (!r.looperPlays || !r.isSoundingPlayer || !r.nextArmed) return false;
  // Only a song that played to its end (or to where its file gave out): a
  // stop command leaves the next song silent.
  return r.endedEarly || std::abs(r.position - r.duration) <= 0.0015;
}

bool IdleSong::HandsOverAtRunOut(const RunOut& r) { return RanOutArmed(r) && LooperRules::Continues(r.mode); }
