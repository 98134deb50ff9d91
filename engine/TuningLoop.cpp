/*
 * Runs the tuning loop by ordering the host's steps around the show engine's start and stop.
 * Command asks Tuner::LoopCommand what the current state calls for and either calls Start or ends
 * the loop itself. The show engine holds the flag that tells whether the loop plays, and the
 * loaded song holds the locators.
 */
#include "engine/TuningLoop.h"

#include "engine/LoadedSong.h"
#include "engine/ShowEngine.h"
#include "platform/media/Movie.h"

bool TuningLoop::Start() {
  const int row = host_.SelectedRow();
  if (row == -1) {
    host_.Alert(QStringLiteral("Could not play the tuning loop."),
                QStringLiteral("Select the song to tune against in the playlist first."));
    return false;
  }
  const Host::Opened opened = host_.ReadySongOf(row);
  if (!opened.movie) {
    // A row that refers to no file has no file name to tell, so its title stands in.
    const QString name = opened.fileName.isEmpty() ? host_.TitleOf(row) : opened.fileName;
    host_.Alert(QStringLiteral("Could not open the file ") + name + QStringLiteral("."),
                QStringLiteral("The file is either damaged, missing, or of the wrong format."));
    return false;
  }

  // From here on nothing can turn back: both refusals come before this, leaving the flag, the
  // player and the controls untouched.
  show_.SetTuningLoopPlays(true);
  opened.movie->TimeScale = 1000;
  host_.PutIntoSongPlayer(opened.movie);
  host_.ClearLyrics();
  loaded_.title = host_.TitleOf(row);
  host_.DrawHeader();
  host_.HoldControls();

  // The locators as they stand: equal ones give an empty selection.
  const LoadedSong::Span span = loaded_.LoopSpan();
  host_.SelectFrom(span.start);
  // Measuring moves the player to the song's end and back to its start, so it has to be done
  // before the selection plays.
  loaded_.length = host_.MeasureLength();
  host_.PlaySelection(span.length);
  show_.Start(StartReason::TuningLoop);
  return true;
}

void TuningLoop::Command() {
  switch (Tuner::LoopCommand(show_.TuningLoopPlays(), show_.RunningFlag())) {
    // The result can be dropped, since Start has already told the user why it failed.
    case Tuner::LoopStep::Start: Start(); return;
    case Tuner::LoopStep::Nothing: return;
    case Tuner::LoopStep::Stop: break;
  }
  show_.SetTuningLoopPlays(false);
  host_.EndSelectionPlay();
  show_.Stop(StopReason::Tuner);
  // The transport as it was before the loop, the tuner's menus.
  host_.ReleaseControls();
}

void TuningLoop::Chosen(Tuner::Item item) {
  switch (item) {
    case Tuner::Item::SetLeftLocator: loaded_.SetLeftLocator(host_.PlayerPosition()); break;
    case Tuner::Item::SetRightLocator: loaded_.SetRightLocator(host_.PlayerPosition()); break;
    // Going to a locator changes neither locator, so these cases return past the header's redraw
    // below.
    case Tuner::Item::GoToLeftLocator: host_.MovePlayerTo(loaded_.loopLeft); return;
    case Tuner::Item::GoToRightLocator: host_.MovePlayerTo(loaded_.loopRight); return;
    case Tuner::Item::PlayOrStopLoop: Command(); return;
  }
  host_.DrawHeader();
}
