// The song player's events and the end of a song: the Play event sets the
// show's pace and places the cue lists, the Stop event fires the last cues and
// decides by the song's ending mode whether the show stops or goes on; the
// one-shot timers load and start the next song after the event has returned.
// The decisions are the engine's (SongPlayerEvents); the window's steps are
// SongPlayerEventsWiring.
#include <QDate>

#include "app/Main.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "ui/mainwindow/RunWindow.h"

void RunWindowShowEngine::WaveformPlayer1_Open() {
  // Only the program starts, stops and moves the song player.
  WaveformPlayer1->setEnabled(false);
}

bool RunWindowShowEngine::WaveformPlayer1_KeyDown(const QString&) { return false; }

void RunWindowShowEngine::WaveformPlayer1_Play() { SongEvents.PlayerPlays(ShowPlayer::Song); }

void RunWindowShowEngine::WaveformPlayer1_Stop() {
  NoteEarlyEnd(WaveformPlayer1);
  TakePendingIdleMovie(WaveformPlayer1);
  PlayerStopped(WaveformPlayer1);
}

void RunWindowShowEngine::NoteEarlyEnd(platform::media::MoviePlayer* P) {
  SongEvents.NoteEarlyEnd(SongEventWires.Stopped(P));
}

void RunWindowShowEngine::PlayerStopped(platform::media::MoviePlayer* P) {
  SongEvents.PlayerStopped(SongEventWires.Stopped(P));
}

void RunWindowShowEngine::OfferCueFileCommands(Main& app, int row) {
  // One of each pair: add when the row has no such file, delete when it has.
  (Playlist->Cell(row, PlaylistRow::LightshowFilename).isEmpty() ? app.AddLightshowMenuState
                                                                   : app.DeleteLightshowMenuState) = true;
  (Playlist->Cell(row, PlaylistRow::MIDIEventsFilename).isEmpty() ? app.AddMIDIEventsMenuState
                                                                    : app.DeleteMIDIEventsMenuState) = true;
  (Playlist->Cell(row, PlaylistRow::HotkeyEventsFilename).isEmpty() ? app.AddHotkeysMenuState
                                                                      : app.DeleteHotkeysMenuState) = true;
}

void RunWindowShowEngine::ContinueWithNextSong() { SongEvents.ContinueWithNextSong(); }
void RunWindowShowEngine::LoadNextSongTimer_Action() { SongEvents.LoadNextSong(QDate::currentDate()); }
void RunWindowShowEngine::CountPlay(int row, const QDate& date) { SongEvents.CountPlay(row, date); }
void RunWindowShowEngine::StopShowFrom(int row, StopReason reason) { SongEvents.StopShowFrom(row, reason); }
void RunWindowShowEngine::LoadSongAndWait_Action() { LoadSongOnceOpened(); }
void RunWindowShowEngine::WaitForAudioToEnd_Action() { SongEvents.LookAtLastPass(); }
void RunWindowShowEngine::WaitForAudioToEnd_FlashPlayButton() { SongEventWires.FlashPlayButton(); }
void RunWindowShowEngine::EndPlayButtonFlash() { SongEventWires.EndPlayButtonFlash(); }
