#include "engine/IdleSong.h"

#include <cmath>
#include <utility>

#include "engine/LooperRules.h"
#include "platform/media/Movie.h"

void IdleSong::Hold(const QString& key, const platform::FolderItem& file, bool parsed) {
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

void IdleSong::KeepOpenedAhead(const QString& key, std::shared_ptr<Movie> movie) {
  openedAheadKey_ = movie ? key : QString();
  openedAhead_ = std::move(movie);
}

std::shared_ptr<IdleSong::Movie> IdleSong::TakeOpenedAhead(const QString& key, const QString& path) {
  std::shared_ptr<Movie> movie = std::exchange(openedAhead_, nullptr);
  const QString keptKey = std::exchange(openedAheadKey_, QString());
  if (!movie || key.isEmpty() || keptKey != key || movie->Path() != path) return nullptr;
  return movie;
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

void IdleSong::ReadAhead(const SongReadAhead::Request& request, const QString& key) {
  DropWaiting();
  key_.clear();
  auto found = std::make_shared<SongReadAhead::Result>();
  opening_ = std::make_shared<platform::media::MovieOpening>(
      [request, found] { return SongReadAhead::Prepare(request, *found); });
  found_ = std::move(found);
  openingKey_ = key;
}

bool IdleSong::OpeningReady() const { return opening_ && opening_->Ready(); }

bool IdleSong::PreloadNow(bool showIsRunning) {
  preloadPending_ = deferPreload_ && showIsRunning;
  return !preloadPending_;
}

bool IdleSong::PreloadDue(bool heard) {
  if (!preloadPending_ || !heard) return false;
  preloadPending_ = false;
  return true;
}

IdleSong::LoadStart IdleSong::StartOfLoad(const QString& key, bool onWorker) const {
  LoadStart start;
  start.readAhead = onWorker && !Holds(key) && !OpeningOf(key);
  start.takeOpening = start.readAhead || (OpeningOf(key) && (onWorker || OpeningReady()));
  return start;
}

std::optional<QString> IdleSong::ReadyPath(bool playsExternally, bool onWorker) const {
  if (!file_) return std::nullopt;
  if (!SongReadAhead::IsMIDISongName(file_)) return file_.Path();
  if (parsed_ && !playsExternally) return QString();
  if (onWorker) return file_.Path();
  return std::nullopt;
}

IdleSong::Opened IdleSong::TakeOpening() {
  Opened opened;
  if (!opening_) return opened;
  opened.movie = opening_->Take();
  opened.key = openingKey_;
  if (found_) {
    opened.file = found_->file;
    opened.parse = std::move(found_->parse);
  }
  DropWaiting();
  return opened;
}

void IdleSong::DropOpening() {
  opening_.reset();
  found_.reset();
  openingKey_.clear();
}

IdleSong::Opened IdleSong::OpenNow(const SongReadAhead::Request& request, const QString& key) {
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
