/*
 * Stands in for the main window and its two players with plain fields, so a test sets a state,
 * runs the looper or the idle player's filling, and compares a list of noted steps. LooperRig
 * joins one window, a show, an idle song and two timers; the looper and the feed get the window
 * both as players and as host. Timer events are noted first and may then run the looper's
 * handlers, which call back into the window. Those calls append to the same list, so events and
 * their effects stand in one order.
 */
#pragma once
// The main window as the audio looper and the idle player's filling see it:
// two players and a playlist, with what it is asked to do noted in order
// (reads are not noted); and a rig of the looper, its timers, the show and
// the idle song around it.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioEndingTimer.h"
#include "engine/AudioLooper.h"
#include "engine/IdlePlayerFeed.h"
#include "engine/IdleSong.h"
#include "engine/ShowEngine.h"
#include "engine/ShowPlayers.h"
#include "engine/SoundLooper.h"
#include "platform/media/Movie.h"

namespace showfake {

using Steps = std::vector<std::string>;

inline const char* NameOf(ShowPlayer p) { return p == ShowPlayer::Song ? "Song" : "Looper"; }
inline int IndexOf(ShowPlayer p) { return p == ShowPlayer::Song ? 0 : 1; }

// A song by its name alone: nothing here decodes it.
class NamedMovie final : public platform::media::Movie {
 public:
  explicit NamedMovie(const QString& name) : Movie(name, Kind::Audio, 441000) {}
  std::unique_ptr<platform::media::AudioSource> CreateSource() const override { return nullptr; }
};
// Each call makes a new object, so two songs of one name are different movies by pointer and equal
// only in the noted steps.
inline std::shared_ptr<platform::media::Movie> Song(const char* name) {
  return std::make_shared<NamedMovie>(QString::fromLatin1(name));
}
inline std::string NameOf(const std::shared_ptr<platform::media::Movie>& movie) {
  return movie ? movie->Path().toStdString() : "none";
}

class QuietShow final : public ShowEngine::Host {
 public:
  void FireRemainingCues(int) override {}
  void EndPlayback(const StopReport&) override {}
  void QuietShowTimers() override {}
  void DrawStoppedShow(const StopReport&) override {}
};

class RecordingShowWindow final : public ShowPlayers, public AudioLooper::Host, public IdlePlayerFeed::Host {
 public:
  // The default song is made for each seat, so both players start with movies of their own that
  // share the name held. Both also start as playing, and a test that wants a player at rest has to
  // clear plays.
  struct Seat {
    double position = 0, duration = 10;
    bool stopped = false;  // rate 0
    uint32_t wraps = 0;
    bool plays = true;
    std::shared_ptr<Movie> song = showfake::Song("held");
    bool looping = false;
    bool armed = false;
  };
  std::array<Seat, 2> players;
  Seat& Of(ShowPlayer p) { return players[IndexOf(p)]; }
  const Seat& Of(ShowPlayer p) const { return players[IndexOf(p)]; }
  std::optional<ShowPlayer> sounding = ShowPlayer::Song, next = ShowPlayer::Looper;
  std::vector<QString> modes{"Off", "Off", "Off", "Off"};
  // RowCount goes by keys, while EndingModeOf checks the size of modes. A test that adds a row to
  // keys alone gets an empty mode for it.
  std::vector<QString> keys{"A", "B", "C", "D"};
  int selected = 1;
  bool external = false;
  // Answers RowPlaysMIDIExternally alone; external answers PlaysMIDIExternally. The two are not
  // tied together, so a test that needs them to agree sets both.
  std::vector<int> externalRows;  // rows whose songs go to the external destination
  bool externalStarts = true;
  std::vector<int> cannotOpen;  // rows HoldInIdlePlayer fails for
  int passOverTo = -1;          // what PassOver gives
  SongReadAhead::Request request;  // what ReadAheadRequestOf gives
  const ShowEngine* show = nullptr;
  // Starts as true, so a test that expects false also fails when StopCommand was not called at
  // all. Without a show set, StopCommand records false.
  bool looperPlaysAtStopCommand = true;
  Steps steps;

  void Note(const std::string& step) { steps.push_back(step); }

  // --- the players
  double Position(ShowPlayer p) const override { return Of(p).position; }
  double Duration(ShowPlayer p) const override { return Of(p).duration; }
  bool Stopped(ShowPlayer p) const override { return Of(p).stopped; }
  uint32_t LoopWraps(ShowPlayer p) const override { return Of(p).wraps; }
  bool Plays(ShowPlayer p) const override { return Of(p).plays; }
  std::shared_ptr<Movie> SongOf(ShowPlayer p) const override { return Of(p).song; }
  void SetSong(ShowPlayer p, std::shared_ptr<Movie> movie) override {
    // Noted before the move below, after which movie is empty and would be noted as none.
    Note(std::string("into ") + NameOf(p) + " " + NameOf(movie));
    Of(p).song = std::move(movie);
    // A new song neither plays nor stays armed, but position, duration, stopped, wraps and looping
    // keep their old values; a test that needs them fresh sets them.
    Of(p).plays = false;
    Of(p).armed = false;
  }
  void SetLooping(ShowPlayer p, bool on) override { Of(p).looping = on; }
  void Play(ShowPlayer p) override {
    Of(p).plays = true;
    Of(p).stopped = false;
    Note(std::string("play ") + NameOf(p));
  }
  void StopPlayer(ShowPlayer p) override {
    Of(p).plays = false;
    Of(p).stopped = true;
    Note(std::string("stop ") + NameOf(p));
  }
  bool FollowsOn(ShowPlayer n) const override { return Of(n).armed; }
  void FollowOn(ShowPlayer n, int row) override {
    Of(n).armed = true;
    Note(std::string("arm ") + NameOf(n) + " " + std::to_string(row));
  }
  void CancelFollowOn(ShowPlayer p) override {
    Of(p).armed = false;
    Note(std::string("cancel ") + NameOf(p));
  }
  void SongPlayerTakesSecondsSong(std::optional<double> position) override {
    // The position is cut to a whole number, so 3.7 is noted as 3. The seats stay as they are:
    // this fake moves no song between them.
    Note(position ? "song player takes second's at " + std::to_string(int(*position)) : "song player takes second's");
  }
  void ShowSounding(ShowPlayer p) override { Note(std::string("show ") + NameOf(p)); }

  // --- the looper's
  void PlayerStopped(ShowPlayer p) override { Note(std::string("ended ") + NameOf(p)); }
  std::optional<ShowPlayer> SoundingSeat() const override { return sounding; }
  std::optional<ShowPlayer> NextSeat() const override { return next; }
  void Seat(ShowPlayer s, ShowPlayer n) override {
    sounding = s;
    next = n;
    Note(std::string("seat ") + NameOf(s) + " " + NameOf(n));
  }
  QString EndingModeOf(int row) const override {
    return row >= 0 && row < int(modes.size()) ? modes[row] : QString();
  }
  int SelectedRow() const override { return selected; }
  int RowCount() const override { return int(keys.size()); }
  void SelectRow(int row) override {
    selected = row;
    Note("select " + std::to_string(row));
  }
  QString SongKeyOf(int row) const override { return row >= 0 && row < int(keys.size()) ? keys[row] : QString(); }
  bool PlaysMIDIExternally() override { return external; }
  void ApplyLoadedSongSettings() override { Note("loaded settings"); }
  void StopCommand() override {
    looperPlaysAtStopCommand = show && show->LooperPlays();
    Note("stop command");
  }
  void EndPlayButtonFlash() override { Note("end flash"); }
  bool HoldInIdlePlayer(int row) override {
    // The attempt is noted even for a row in cannotOpen, so the steps show the rows tried and not
    // just those held. Success puts no song into players.
    Note("hold " + std::to_string(row));
    return std::find(cannotOpen.begin(), cannotOpen.end(), row) == cannotOpen.end();
  }
  void TellPassedOver(int row, const ShowEngine::PassedOver&) override { Note("passed over " + std::to_string(row)); }
  void ShowPlayingRow(int row, int oldRow) override {
    Note("playing " + std::to_string(row) + " from " + std::to_string(oldRow));
  }
  void RedrawRow(int row) override { Note("redraw " + std::to_string(row)); }
  void CountPlay(int row) override { Note("count " + std::to_string(row)); }
  void CheckEndingMenu() override { Note("ending menu"); }
  void SongLoadedFrom(int row, ShowPlayer p) override {
    Note("loaded " + std::to_string(row) + " from " + NameOf(p));
  }
  void ReadCuesOfHandedOver() override { Note("cues"); }
  void UpdateDisplayInfo() override { Note("display"); }
  bool StartMIDIExternally() override {
    Note("external start");
    return externalStarts;
  }
  void StopShowFrom(int row, StopReason reason) override {
    Note("stop show " + std::to_string(row) + (reason == StopReason::ExternalSynth ? " synth" : " other"));
  }

  // --- the idle player's filling
  QString CopyNameOf(int row) const override { return SongKeyOf(row); }
  bool RowPlaysMIDIExternally(int row) override {
    return std::find(externalRows.begin(), externalRows.end(), row) != externalRows.end();
  }
  SongReadAhead::Request ReadAheadRequestOf(int row, bool parse, bool open) override {
    // Row 2 with both flags is noted as request 2 parsed copied; the request given back is the
    // same for any row.
    Note("request " + std::to_string(row) + (parse ? " parsed" : "") + (open ? " copied" : ""));
    return request;
  }
  void PrepareFollowingLyrics(int row, const QString&) override { Note("lyrics " + std::to_string(row)); }
  int PassOver(int row) override {
    Note("pass over " + std::to_string(row));
    return passOverTo;
  }
  void ArmFollowOn(ShowPlayer idle) override { Note(std::string("follow on ") + NameOf(idle)); }
  void LookAtOpening(bool on) override { Note(on ? "look on" : "look off"); }
  void TakeKeptSongSoon() override { Note("take kept soon"); }
  void LoadSelectedSong() override { Note("load selected"); }
};

// The looper with its timers, the show and the idle song. `follow`: the
// timer's events run the looper's handlers, as the window wires them
// (looping off always does); either way each is noted in the window's steps.
struct LooperRig {
  // The looper is already built when this body runs, at a time when timerPtr and endingPtr were
  // still null. Both are filled here, before an event can reach the looper.
  explicit LooperRig(bool follow) {
    host.show = &show;
    timer = std::make_unique<SoundLooper>();
    ending = std::make_unique<AudioEndingTimer>();
    timerPtr = timer.get();
    endingPtr = ending.get();
    auto on = [this, follow](const char* name, void (AudioLooper::*handler)()) {
      // Copies name, follow and handler, because the outer function ends with the constructor. It
      // also keeps the rig's address, so a rig must stay where it was built while its timers can
      // fire.
      return [this, follow, name, handler] {
        host.Note(std::string("event ") + name);
        if (follow && handler) (looper.*handler)();
      };
    };
    timer->InitializeLooper = on("initialize", &AudioLooper::InitializeLooper);
    timer->LoopingStarted = on("started", &AudioLooper::LoopingStarted);
    timer->AudioIsStopping = on("stopping", &AudioLooper::AudioIsStopping);
    timer->AudioLoopInstanceComplete = on("pass over", &AudioLooper::AudioLoopInstanceComplete);
    timer->LooperIsFinishing = on("finishing", &AudioLooper::LooperIsFinishing);
    timer->ResetEventListsEvent = on("reset cues", nullptr);
    timer->LoopingOff = [this] {
      host.Note("event looping off");
      looper.LoopingOff();
    };
  }
  // A show plays row `row` under the looper, on the song player.
  void Playing(int row, const QString& mode) {
    // The mode is kept twice, in the window's playlist and as the timer's StopAction, and the two
    // are set alike here. The index is not checked: with the default rows it has to be 0 to 3.
    host.modes[row] = mode;
    show.Start(StartReason::Play);
    show.SetPlayingRow(row);
    show.SetLooperPlays(true);
    timer->RowBeingPlayed = row;
    timer->StopAction = mode;
    timer->SetMode(platform::Timer::ModeMultiple);
  }
  // The idle player holds `row`'s song, to follow on with.
  void IdleHolds(int row) { idle.Hold(host.keys[row], platform::FolderItem(), false); }

  RecordingShowWindow host;
  QuietShow showHost;
  ShowEngine show{showHost};
  IdleSong idle;
  std::unique_ptr<SoundLooper> timer;
  std::unique_ptr<AudioEndingTimer> ending;
  SoundLooper* timerPtr = nullptr;
  AudioEndingTimer* endingPtr = nullptr;
  bool stopRequested = false;
  // Declared after the host, show, idle song and pointers it is given, since members are built in
  // the order they are written; moving it up would pass on members not yet built.
  AudioLooper looper{host, host, show, idle, timerPtr, endingPtr, stopRequested};
  IdlePlayerFeed feed{host, host, show, idle};
};

}  // namespace showfake
