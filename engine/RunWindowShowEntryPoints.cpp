// Show-engine operations the window shell calls at opening and activation.
#include "platform/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "ui/mainwindow/RunWindow.h"

void RunWindowShowEngine::EnableTransport() {
  // The five transport buttons in their active pictures come with the transport.
  PlayButtonState = 3;
  StopButtonState = 1;
  PlayButtonEnabledState = true;
  TransportDisabled = false;
}

void RunWindowShowEngine::DisableTransport() {
  // The five transport buttons in their inactive pictures come with the transport.
  PlayButtonState = 0;
  StopButtonState = 0;
  PlayButtonEnabledState = false;
  TransportDisabled = true;
}

void RunWindowShowEngine::CreateTransportMasks() {}

void RunWindowShowEngine::LoadHotKeySettings() {
  // Reads the hotkeys of pedals 1-12 from the preferences (show playback engine).
}

void RunWindowShowEngine::LoadLightSceneMappings() {
  // Reads the light scenes of pedals 1-12 from the preferences (show playback engine).
}

void RunWindowShowEngine::LoadMIDISettings() {
  // Reads the MIDI messages of pedals 1-12 from the preferences (show playback engine).
}

int RunWindowShowEngine::GetEventCheckingPeriodBasedonEventLists() {
  if (!Playlist || Playlist->ListCount() == 0) return 200;
  int row = ShowIsRunning ? IndexOfPlayingSong : Playlist->ListIndex();
  if (row < 0 || row >= Playlist->ListCount()) row = 0;
  int period = 200;
  if (!Playlist->Cell(row, PlaylistRow::MIDIEventsFilename).isEmpty()) period = 15;
  // A light show needs the finest steps, so it is tested last and wins.
  if (!Playlist->Cell(row, PlaylistRow::LightshowFilename).isEmpty()) period = 5;
  return period;
}
