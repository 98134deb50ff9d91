// The MIDI song player's steps that read the main window: its selected or
// playing row, and its timers, which rest while a song is read.
#include "app/GlobalState.h"
#include "app/util/SystemFacts.h"
#include "midi/MIDIPlayer.h"
#include "midi/ui/MainWindowMIDI.h"
#include "platform/FileReference.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/Timer.h"
#include "ui/mainwindow/RunWindow.h"

namespace MIDIPlayer {

void ParseMIDIFile(const platform::FolderItem& file) {
  const QString key = MakePersistentReference(file);
  if (!key.isEmpty() && key == CurrentParsedMIDIFile) return;
  RunWindow* window = GlobalMethods::PlayListEditor;
  if (!window) {
    ParseMIDIFile(file, QString());  // before the main window: full volume, not recorded
    return;
  }
  if (window->MainEventLoop) window->MainEventLoop->SetMode(platform::Timer::ModeOff);
  if (window->SystemVolumeCheck) window->SystemVolumeCheck->SetMode(platform::Timer::ModeOff);
  IndexOfWaitingSong = window->Playlist ? window->Playlist->ListIndex() : -1;
  const QString volumes = window->Playlist ? window->Playlist->Cell(IndexOfWaitingSong, 21) : QString();
  ParseMIDIFileOfRow(file, volumes);
  if (GlobalMethods::SystemVolumeIsObtainable && window->SystemVolumeCheck) {
    window->SystemVolumeCheck->SetPeriod(500);
    window->SystemVolumeCheck->SetMode(platform::Timer::ModeMultiple);
  }
  if (window->MainEventLoop) {
    // While a show runs the loop keeps the period its cue lists asked for.
    if (!window->ShowIsRunning) window->MainEventLoop->SetPeriod(200);
    window->MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  }
}

void CreateMIDIFile() {
  RunWindow* window = GlobalMethods::PlayListEditor;
  if (!window || !window->Playlist) return;
  const int row = window->Playlist->ListIndex();
  if (row < 0) return;
  const platform::ListBox& list = *window->Playlist;
  CreateMIDIFile(list.Cell(row, 2), MIDIRowSettings{list.Cell(row, 12), list.Cell(row, 15), list.Cell(row, 14)});
}

void SendMIDIPreEvents(qint32 startEvent) {
  double volume = 100;
  RunWindow* window = GlobalMethods::PlayListEditor;
  if (window && window->Playlist) volume = platform::Val(window->Playlist->Cell(window->IndexOfPlayingSong, 5));
  SendMIDIPreEvents(startEvent, volume);
}

}  // namespace MIDIPlayer
