#pragma once
// What the stage is told of the foot controller's serial line while a show
// plays: that it is lost, once, and that it is back, once it has held.
//
// A loss when no show plays is left to the status window, and so is the
// return of a line whose loss was not told. A line that flaps tells no more
// than one lost once: a loss before the return of the last was told is not
// told again, and a return is told only when the line has stayed open until
// the next check of the port list (with no checks to come, as soon as it
// opens).
namespace FootControllerConnection {

class LineLossNotices {
 public:
  enum class Tell { Nothing, Lost, Back };

  // The line was lost; `withLights`: it carried the light interface too.
  Tell Lost(bool withLights, bool showPlays);
  // The line opened; `checksFollow`: the port list is checked again later.
  Tell Connected(bool withLights, bool checksFollow);
  // A check of the port list, with the line open or not.
  Tell Checked(bool lineOpen);

  // Whether the line whose loss was told last carried the light interface,
  // and whether the one back does.
  bool LostWithLights() const { return lostWithLights_; }
  bool BackWithLights() const { return backWithLights_; }

 private:
  bool lossTold_ = false;  // told lost, and not back since
  bool holding_ = false;   // open again since, waiting for the next check
  bool lostWithLights_ = false;
  bool backWithLights_ = false;
};

}  // namespace FootControllerConnection
