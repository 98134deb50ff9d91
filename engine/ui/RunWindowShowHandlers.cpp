// Wires the players, the show's timers, the transport, the header and the
// cue lists to the main window's handlers.
#include <QPointer>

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
#include "platform/widgets/ScreenFit.h"
#include "ui/mainwindow/RunWindow.h"

QString PlaylistCellOf(const RunWindowShowEngine& window, int row, int column) {
  return window.Playlist->Cell(row, column);
}

void ShowHandlers::Install(RunWindowShowEngine& w) {
  w.MainEventLoop->Action = [&w] { w.MainEventLoop_Action(); };
  // The cues are fired on this thread: a notice shown while a show plays is
  // placed without waiting for the window manager's answer.
  platform::ScreenFit::SetNoWaitWhile(
      [window = QPointer<RunWindowShowEngine>(&w)] { return window && window->Show.Running(); });
  w.CueWake = new platform::PreciseWake(&w);
  w.CueWake->OnWake = [&w] { w.MainEventLoop_Action(); };
  w.CueLoop.Follow(w.PLLyricList, w.LightShowSequence, w.MIDIEventSequence, w.HotkeySequence);
  // The menu and the opening keep ManualLyricsControl equal to its
  // preference, so the tick need not look preferences up.
  RunWindow& window = static_cast<RunWindow&>(w);
  w.CueLoop.SetHooks(
      {[&window] { return window.ManualLyricsControl; }, [&window] { window.ClearLyricDisplays(); }, {}});
  w.Cues.SetRows({[&w] { return w.Playlist->ListCount(); }, [&w](int row) { return w.SongRows.CueCellsOf(row); },
                  [&w](int row) { return w.SongKeyOf(row) + QChar(0) + w.Playlist->Cell(row, PlaylistRow::Song); }});
  w.WaveformPlayer1->Open = [&w] { w.WaveformPlayer1_Open(); };
  w.WaveformPlayer1->Play = [&w] { w.WaveformPlayer1_Play(); };
  w.WaveformPlayer1->Stop = [&w] { w.WaveformPlayer1_Stop(); };
  w.LoadNextSongTimer->Action = [&w] { w.LoadNextSongTimer_Action(); };
  w.LoadSongAndWait->Action = [&w] { w.LoadSongAndWait_Action(); };
  w.WaitForAudioToEnd->Action = [&w] { w.WaitForAudioToEnd_Action(); };
  w.WaitForAudioToEnd->FlashPlayButton = [&w] { w.WaitForAudioToEnd_FlashPlayButton(); };
  InstallLooper(w);
  InstallLights(w);
  InstallTransport(w);
  InstallHeader(w);
  InstallSoundOutputWatch(w);
}
