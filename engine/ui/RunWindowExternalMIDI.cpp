// Starting the MIDI song player for the selected song, and again after a
// jump of the transport.
#include <utility>

#include "app/ui/AlertWindows.h"
#include "app/PrefsStore.h"
#include "app/util/MediaFacts.h"
#include "app/ui/WindowUtilities.h"
#include "midi/CoreMIDI.h"
#include "midi/MIDIPlayer.h"
#include "midi/ui/MainWindowMIDI.h"
#include "midi/MIDISongPlayerState.h"
#include "midi/PlayMIDI.h"
#include "platform/FileReference.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

QString SongDestinationName() {
  return PrefsStore::GetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("QuickTime Audio"));
}

void AlertNoDestination() {
  ShowAlert(QStringLiteral("The MIDI destination \"") + SongDestinationName() + QStringLiteral("\" was not found."),
            QStringLiteral("Connect the MIDI device, or choose another destination for MIDI songs in the preferences."));
}

// Ends the player at once, whatever its ending mode (a looped song would not
// end by itself), and waits for its thread: on return it sends no more. The
// ending it reports on its way out finds another player, or none, in place
// and is ignored.
void EndAtOnce(std::shared_ptr<MIDIPlayer::PlayMIDI>& player) {
  if (const std::shared_ptr<MIDIPlayer::PlayMIDI> old = std::exchange(player, nullptr)) {
    old->Abort = true;
    old->Join();
  }
}

}  // namespace

bool RunWindowShowEngine::PlayMIDIExternally() { return PlaysMIDIExternally(Playlist->ListIndex()); }

bool RunWindowShowEngine::PlaysMIDIExternally(int row) {
  if (MIDIPlayer::MIDIFileDestination < 0) return false;
  const QString reference = Playlist->Cell(row, PlaylistRow::SongFilename);
  // Asked again and again of one song (at every look of the looper near its
  // end): told by the file's name, and by whether the read-ahead found it.
  if (reference.isEmpty() ||
      !GlobalMethods::IsLibraryFileMIDI(platform::FolderItem(platform::PersistentReferencePath(reference))))
    return false;
  return ExternalMIDISongs.Found(SongRows.ExternalMIDICellsOf(row)).value_or(true);
}

void RunWindowShowEngine::AskExternalMIDISong(int row) {
  if (row >= 0 && row < Playlist->ListCount() && PlaysMIDIExternally(row))
    ExternalMIDISongs.Ask(SongRows.ExternalMIDICellsOf(row));
}

bool RunWindowShowEngine::StartMIDIExternally() {
  const int row = Playlist->ListIndex();
  const QString title = Playlist->Cell(row, PlaylistRow::Song);
  // Read ahead when the row was chosen, and looked at again then and all
  // through a show; a Play has the worker look again now, and waits for that
  // look however busy the machine. The show's thread goes to no disk for it,
  // and at a hand-over during a show waits for no look.
  MIDISongReadAhead::Song song = ExternalMIDISongs.Take(SongRows.ExternalMIDICellsOf(row), Show.StartLook());
  // Nothing to play: say so and stay idle, rather than a show that runs
  // without a sound.
  if (!song.file) {
    ShowAlert(QStringLiteral("Could not open the file of ") + title + QStringLiteral("."),
              QStringLiteral("The file is either damaged, missing, or of the wrong format."));
    return false;
  }
  const platform::FolderItem file = song.file;
  MIDIPlayer::AdoptMIDIFileOfRow(std::move(song.parse));
  const double position = WaveformPlayer1->Position();
  MIDIPlayer::MoviePlayerStartTime = position;
  const bool loop = Playlist->Cell(row, PlaylistRow::StopOnOff).startsWith(QLatin1String("Loop"));
  const std::shared_ptr<const MIDIPlayer::ParsedSong> buffered = MIDIPlayer::BufferedSong();
  const int startEvent = loop ? 1 : (buffered ? MIDIPlayer::StartEventAt(buffered->Times(), position) : 0);
  // The player before this one ends first, at once, as after a jump of the
  // transport: nothing else of the show runs while it ends. What it kept
  // going ends with it; a start below sets it going again.
  if (ExternalMIDIPlayer) {
    EndAtOnce(ExternalMIDIPlayer);
    Show.SetLooperPlays(false);
    PlayButtonFlashing = false;
    RefreshTimcodeTimer->SetMode(platform::Timer::ModeOff);
    FlashPlayButton();
  }
  if (!MIDIPlayer::MIDIIsInitialized) {
    CoreMIDI::CMInitMIDI();
    const std::optional<QString> destination =
        MIDIPlayer::FindSongDestination(CoreMIDI::realDestinations, SongDestinationName(), false);
    if (!destination) {
      AlertNoDestination();
      return false;
    }
    CoreMIDI::SetCurrentDest(*destination);
    MIDIPlayer::MIDIIsInitialized = true;
  }
  // The player plays only the song it was started for.
  if (!MIDIPlayer::SwitchBuffer(platform::MakePersistentReference(file))) {
    ShowAlert(QStringLiteral("Could not open the file ") + file.Path() + QStringLiteral("."),
              QStringLiteral("The file is either damaged, missing, or of the wrong format."));
    return false;
  }
  Show.SetPlayingRow(row);
  Show.Start(StartReason::ExternalMIDI);
  Playlist->InvalidateCell(row, -1);
  GlobalMethods::CheckEndingMenu();
  MIDIPlayer::StopPlaying = false;
  StartMIDISongPlayer(startEvent);
  return true;
}

void RunWindowShowEngine::TransportReStartMIDI() {
  const double position = WaveformPlayer1->Position();
  MIDIPlayer::MoviePlayerStartTime = position;
  const std::shared_ptr<const MIDIPlayer::ParsedSong> live = MIDIPlayer::LiveSong();
  const int startEvent = live ? MIDIPlayer::StartEventAt(live->Times(), position) : 0;
  // The player the transport stopped ends first, at once whatever its ending
  // mode (a looped song would not end by itself), before the output is made
  // anew.
  EndAtOnce(ExternalMIDIPlayer);
  CoreMIDI::CMInitMIDI();
  const std::optional<QString> destination =
      MIDIPlayer::FindSongDestination(CoreMIDI::realDestinations, SongDestinationName(), true);
  if (!destination) {
    // Nothing plays on: the show is over.
    Show.Stop(StopReason::ExternalSynth);
    AlertNoDestination();
    return;
  }
  CoreMIDI::SetCurrentDest(*destination);
  MIDIPlayer::StopPlaying = false;
  if (MIDIPlayer::SendMIDIPreEventsFlag) MIDIPlayer::SendMIDIPreEvents(startEvent);
  StartMIDISongPlayer(startEvent);
}
