#include "engine/DestinationPlayback.h"

#include "app/PrefsStore.h"
#include "app/util/MediaFacts.h"
#include "engine/ShowEngine.h"
#include "platform/FileReference.h"
#include "playlist/PlaylistRow.h"

namespace {

QString DamagedOrMissing() { return QStringLiteral("The file is either damaged, missing, or of the wrong format."); }

}  // namespace

bool DestinationPlayback::PlaysThere(bool destinationChosen, const QString& reference, std::optional<bool> found) {
  if (!destinationChosen || reference.isEmpty()) return false;
  if (!GlobalMethods::IsLibraryFileMIDI(platform::FolderItem(platform::PersistentReferencePath(reference)))) return false;
  return found.value_or(true);
}

QString DestinationPlayback::DestinationName() {
  return PrefsStore::GetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("QuickTime Audio"));
}

void DestinationPlayback::TellNoDestination() {
  host_.Alert(QStringLiteral("The MIDI destination \"") + DestinationName() + QStringLiteral("\" was not found."),
              QStringLiteral("Connect the MIDI device, or choose another destination for MIDI songs in the preferences."));
}

bool DestinationPlayback::Start(int row) {
  // Read ahead when the row was chosen, and looked at again then and all
  // through a show; a Play has the worker look again now, and waits for that
  // look however busy the machine. The show's thread goes to no disk for it,
  // and at a hand-over during a show waits for no look.
  MIDISongReadAhead::Song song = host_.TakeSong(row, show_.StartLook());
  // Nothing to play: say so and stay idle, rather than a show that runs
  // without a sound.
  if (!song.file) {
    host_.Alert(QStringLiteral("Could not open the file of ") + host_.CellOf(row, PlaylistRow::Song) + QStringLiteral("."),
                DamagedOrMissing());
    return false;
  }
  const platform::FolderItem file = song.file;
  host_.AdoptParse(std::move(song.parse));
  const double position = host_.SongPlayerPosition();
  host_.NoteStartTime(position);
  // A looped song starts from its first event whatever the position.
  const bool loop = host_.CellOf(row, PlaylistRow::StopOnOff).startsWith(QLatin1String("Loop"));
  const int startEvent = loop ? 1 : host_.StartEventAt(position, false);
  // The player before this one ends first, at once, as after a jump of the
  // transport: nothing else of the show runs while it ends. What it kept
  // going ends with it; a start below sets it going again.
  if (host_.PlayerRuns()) {
    host_.EndPlayerAtOnce();
    show_.SetLooperPlays(false);
    host_.EndLoopPulse();
  }
  if (!host_.DestinationOpen() && !host_.OpenDestination(false)) {
    TellNoDestination();
    return false;
  }
  // The player plays only the song it was started for.
  if (!host_.SwitchTo(file)) {
    host_.Alert(QStringLiteral("Could not open the file ") + file.Path() + QStringLiteral("."), DamagedOrMissing());
    return false;
  }
  show_.SetPlayingRow(row);
  show_.Start(StartReason::ExternalMIDI);
  host_.DrawPlayingRow(row);
  host_.StartPlayer(startEvent, false);
  return true;
}

void DestinationPlayback::Restart() {
  const double position = host_.SongPlayerPosition();
  host_.NoteStartTime(position);
  const int startEvent = host_.StartEventAt(position, true);
  // The player the transport stopped ends first, at once whatever its ending
  // mode (a looped song would not end by itself), before the output is made
  // anew.
  host_.EndPlayerAtOnce();
  if (!host_.OpenDestination(true)) {
    // Nothing plays on: the show is over.
    show_.Stop(StopReason::ExternalSynth);
    TellNoDestination();
    return;
  }
  host_.StartPlayer(startEvent, true);
}
