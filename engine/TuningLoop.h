#pragma once
// The tuning loop: the stretch of the selected song between the loaded
// song's two locators, played over and over to tune against. What its
// command does in which state, the order of its start and its end, what
// the locators' menu items do and what is told when it cannot play. The
// window carries out the steps (Host).
#include <QString>
#include <memory>

#include "engine/Tuner.h"

class LoadedSong;
class ShowEngine;

namespace platform::media {
class Movie;
}  // namespace platform::media

class TuningLoop {
 public:
  using Movie = platform::media::Movie;

  class Host {
   public:
    virtual int SelectedRow() const = 0;  // -1: none
    virtual QString TitleOf(int row) const = 0;
    // The row's song as the media worker made it ready in the idle player,
    // as a load takes it (an opening under way waited for, one not asked
    // for yet asked for now): this thread opens no song file. With it, the
    // name of the file the row refers to ("" when it refers to none).
    struct Opened {
      std::shared_ptr<Movie> movie;  // none: it could not be opened
      QString fileName;
    };
    virtual Opened ReadySongOf(int row) = 0;
    virtual void Alert(const QString& bigText, const QString& smallText) = 0;
    // The song player emptied, then given `movie`.
    virtual void PutIntoSongPlayer(const std::shared_ptr<Movie>& movie) = 0;
    virtual void ClearLyrics() = 0;
    virtual void DrawHeader() = 0;
    // The transport, the playlist, the menus and the action buttons as the
    // loop takes them, and as they are given back when it ends.
    virtual void HoldControls() = 0;
    virtual void ReleaseControls() = 0;
    // The song player's selection starts at `seconds`.
    virtual void SelectFrom(double seconds) = 0;
    // The song's length as the song player measures it (at its end); the
    // player is back at its start after.
    virtual double MeasureLength() = 0;
    // The song player plays only its selection, `length` seconds, over and over.
    virtual void PlaySelection(double length) = 0;
    // The song player plays its whole song again; no MIDI song player
    // goes on.
    virtual void EndSelectionPlay() = 0;
    virtual double PlayerPosition() const = 0;
    virtual void MovePlayerTo(double seconds) = 0;

   protected:
    ~Host() = default;
  };

  TuningLoop(Host& host, ShowEngine& show, LoadedSong& loaded) : host_(host), show_(show), loaded_(loaded) {}
  TuningLoop(const TuningLoop&) = delete;
  TuningLoop& operator=(const TuningLoop&) = delete;

  // Starts it on the selected row's song; false, after an alert, when no
  // row is selected or its song does not open.
  bool Start();
  // The loop command: stops a loop that plays, else starts one unless a
  // song is performed.
  void Command();
  // A choice of the tuner's menu.
  void Chosen(Tuner::Item item);

 private:
  Host& host_;
  ShowEngine& show_;
  LoadedSong& loaded_;
};
