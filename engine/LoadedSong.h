#pragma once
// What the main window holds of the song its players hold: its length and
// title, its volume and tuning, and the tuning loop's two locators, kept so
// that 0 <= left <= right <= length by the commands that move them.
#include <QString>

#include "engine/HeaderReadouts.h"

struct LoadedSong {
  double length = 0;     // seconds
  double loopLeft = 0;   // the tuning loop's locators, seconds
  double loopRight = 0;
  QString title;         // "" when no song is loaded
  int volume = 100;
  int tuning = 0;
  // What identifies it: its file and its row's settings (ShowRows::SongKeyOf).
  QString key;

  // The song of `songKey` is the one loaded (a load that failed left none).
  bool Holds(const QString& songKey) const { return !title.isEmpty() && key == songKey; }

  // "Set Left Locator" and "Set Right Locator" at the song player's position.
  void SetLeftLocator(double position) { Take(HeaderReadouts::SetLeftLocator(Locators(), position, length)); }
  void SetRightLocator(double position) { Take(HeaderReadouts::SetRightLocator(Locators(), position)); }
  HeaderReadouts::Locators Locators() const { return {loopLeft, loopRight}; }

  // What the header shows of it, with what it reads of the window.
  HeaderReadouts::HeaderInputs HeaderInputs(const HeaderReadouts::HeaderView& view) const {
    return HeaderReadouts::HeaderInputsOf(view, title, loopLeft, loopRight);
  }

  // The stretch the tuning loop plays: from the left locator, as long as the
  // locators stand apart (equal ones give none).
  struct Span {
    double start = 0;
    double length = 0;
  };
  Span LoopSpan() const { return {loopLeft, loopRight - loopLeft}; }

 private:
  void Take(HeaderReadouts::Locators moved) {
    loopLeft = moved.left;
    loopRight = moved.right;
  }
};
