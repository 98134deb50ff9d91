// Wires the players, the show's timers, the transport, the header and the
// cue lists to the main window's handlers.
#include "engine/AudioEndingTimer.h"
#include "engine/ShowCueList.h"
#include "engine/SoundLooper.h"
#include "hotkeys/HotkeySequenceRow.h"
#include "lighting/LightEventRow.h"
#include "midievents/MIDISequenceRow.h"
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "platform/PreciseWake.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "ui/mainwindow/RunWindow.h"

QString PlaylistCellOf(const RunWindowShowEngine& window, int row, int column) {
  return window.Playlist->Cell(row, column);
}

void RunWindowShowEngine::InstallShowHandlers() {
  MainEventLoop->Action = [this] { MainEventLoop_Action(); };
  CueWake = new platform::PreciseWake(this);
  CueWake->OnWake = [this] { MainEventLoop_Action(); };
  CueLoop.Follow(PLLyricList, LightShowSequence, MIDIEventSequence, HotkeySequence);
  // The menu and the opening keep ManualLyricsControl equal to its
  // preference, so the tick need not look preferences up.
  CueLoop.SetHooks({[this] { return Self().ManualLyricsControl; }, [this] { Self().ClearLyricDisplays(); }, {}});
  Cues.SetRows({[this] { return Playlist->ListCount(); }, [this](int row) { return SongRows.CueCellsOf(row); },
                [this](int row) { return SongKeyOf(row) + QChar(0) + Playlist->Cell(row, PlaylistRow::Song); }});
  WaveformPlayer1->Open = [this] { WaveformPlayer1_Open(); };
  WaveformPlayer1->Play = [this] { WaveformPlayer1_Play(); };
  WaveformPlayer1->Stop = [this] { WaveformPlayer1_Stop(); };
  LoadNextSongTimer->Action = [this] { LoadNextSongTimer_Action(); };
  LoadSongAndWait->Action = [this] { LoadSongAndWait_Action(); };
  WaitForAudioToEnd->Action = [this] { WaitForAudioToEnd_Action(); };
  WaitForAudioToEnd->FlashPlayButton = [this] { WaitForAudioToEnd_FlashPlayButton(); };
  InstallLooperHandlers();
  InstallLightHandlers();
  InstallTransportHandlers();
  InstallHeaderHandlers();
  InstallSoundOutputWatch();
}
