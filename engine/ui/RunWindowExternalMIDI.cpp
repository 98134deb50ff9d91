// Starting the MIDI song player for the selected song, and again after a
// jump of the transport.
#include <utility>

#include "app/ui/AlertWindows.h"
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
#include "ui/mainwindow/RunWindow.h"

namespace {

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
  // Asked again and again of one song (at every look of the looper near its
  // end): told by the file's name, and by whether the read-ahead found it.
  return DestinationPlayback::PlaysThere(MIDIPlayer::MIDIFileDestination >= 0,
                                         Playlist->Cell(row, PlaylistRow::SongFilename),
                                         ExternalMIDISongs.Found(SongRows.ExternalMIDICellsOf(row)));
}

void RunWindowShowEngine::AskExternalMIDISong(int row) {
  if (row >= 0 && row < Playlist->ListCount() && PlaysMIDIExternally(row))
    ExternalMIDISongs.Ask(SongRows.ExternalMIDICellsOf(row));
}

bool RunWindowShowEngine::StartMIDIExternally() { return DestinationPlay.Start(Playlist->ListIndex()); }

void RunWindowShowEngine::TransportReStartMIDI() { DestinationPlay.Restart(); }

// --- the window's steps of the destination's playback --------------------------------

QString DestinationPlaybackWiring::CellOf(int row, int column) const { return w.Playlist->Cell(row, column); }

MIDISongReadAhead::Song DestinationPlaybackWiring::TakeSong(int row, ReadAheadLook look) {
  return w.ExternalMIDISongs.Take(w.SongRows.ExternalMIDICellsOf(row), look);
}

void DestinationPlaybackWiring::AdoptParse(MIDIPlayer::RowParse parse) { MIDIPlayer::AdoptMIDIFileOfRow(std::move(parse)); }

double DestinationPlaybackWiring::SongPlayerPosition() const { return w.WaveformPlayer1->Position(); }

void DestinationPlaybackWiring::NoteStartTime(double seconds) { MIDIPlayer::MoviePlayerStartTime = seconds; }

int DestinationPlaybackWiring::StartEventAt(double seconds, bool live) const {
  const std::shared_ptr<const MIDIPlayer::ParsedSong> song = live ? MIDIPlayer::LiveSong() : MIDIPlayer::BufferedSong();
  return song ? MIDIPlayer::StartEventAt(song->Times(), seconds) : 0;
}

bool DestinationPlaybackWiring::PlayerRuns() const { return w.ExternalMIDIPlayer != nullptr; }

void DestinationPlaybackWiring::EndPlayerAtOnce() { EndAtOnce(w.ExternalMIDIPlayer); }

void DestinationPlaybackWiring::EndLoopPulse() {
  w.PlayButtonFlashing = false;
  w.RefreshTimcodeTimer->SetMode(platform::Timer::ModeOff);
  w.FlashPlayButton();
}

bool DestinationPlaybackWiring::DestinationOpen() const { return MIDIPlayer::MIDIIsInitialized; }

bool DestinationPlaybackWiring::OpenDestination(bool again) {
  CoreMIDI::CMInitMIDI();
  const std::optional<QString> destination =
      MIDIPlayer::FindSongDestination(CoreMIDI::realDestinations, DestinationPlayback::DestinationName(), again);
  if (!destination) return false;
  CoreMIDI::SetCurrentDest(*destination);
  // Once made at a start, the output is kept for the starts after it.
  if (!again) MIDIPlayer::MIDIIsInitialized = true;
  return true;
}

bool DestinationPlaybackWiring::SwitchTo(const platform::FolderItem& file) {
  return MIDIPlayer::SwitchBuffer(platform::MakePersistentReference(file));
}

void DestinationPlaybackWiring::DrawPlayingRow(int row) {
  w.Playlist->InvalidateCell(row, -1);
  GlobalMethods::CheckEndingMenu();
}

void DestinationPlaybackWiring::StartPlayer(int startEvent, bool preEvents) {
  MIDIPlayer::StopPlaying = false;
  if (preEvents && MIDIPlayer::SendMIDIPreEventsFlag) MIDIPlayer::SendMIDIPreEvents(startEvent);
  w.StartMIDISongPlayer(startEvent);
}

void DestinationPlaybackWiring::Alert(const QString& bigText, const QString& smallText) { ShowAlert(bigText, smallText); }
