// The Ending menu: how the playing or the selected song ends.
#include "app/Main.h"
#include "app/MainMenu.h"
#include "engine/SoundLooper.h"
#include "platform/ListBox.h"
#include "platform/MenuModel.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "ui/controls/NextSongWindow.h"
#include "ui/mainwindow/RunWindow.h"

const std::vector<std::pair<QString, QString>>& RunWindowShowEngine::EndingModeItems() {
  static const std::vector<std::pair<QString, QString>> items = {
      {QStringLiteral("On"), QStringLiteral("EndingStop")},
      {QStringLiteral("Off"), QStringLiteral("EndingContinue")},
      {QStringLiteral("LoopGo"), QStringLiteral("EndingLoopAndContinue")},
      {QStringLiteral("LoopStop"), QStringLiteral("EndingLoopAndStop")},
      {QStringLiteral("LoopPartialGo"), QStringLiteral("EndingPartialLoopAndContinue")},
      {QStringLiteral("LoopPartialStop"), QStringLiteral("EndingPartialLoopAndStop")},
  };
  return items;
}

bool RunWindowShowEngine::SetEndingMode(const QString& mode, const QString& item) {
  RunWindow& w = Self();
  const int target = ShowIsRunning ? (IndexOfPlayingSong >= 0 ? IndexOfPlayingSong : -1) : Playlist->ListIndex();
  if (target >= 0 && target < Playlist->ListCount()) {
    Playlist->SetCell(target, PlaylistRow::StopOnOff, mode);
    Playlist->InvalidateCell(target, PlaylistRow::End);
    for (const auto& entry : EndingModeItems()) MainMenu::Menu().SetChecked(entry.second, entry.second == item);
    // A built-in view (or no entry) keeps its settings in the song database.
    if (PlayListLibraryList->ListIndex() < 4) DatabaseModule::SaveSongToDatabase(target);
    // A loop chosen for a song that plays: the looper takes it over as it is.
    if (ShowIsRunning && mode.startsWith(QLatin1String("Loop")) && !LoopPlaying) {
      LoopAudio->LoopEnabledLate = true;
      if (LoopAudio->InitializeLooper) LoopAudio->InitializeLooper();
    }
    // The MIDI song player reads the ending mode it plays by from here.
    if (ExternalMIDIPlayer) RefreshPlayingRow();
  }
  if (w.ShowNextSongDisplay)
    if (NextSongWindow* next = NextSongWindow::Existing()) next->Refresh();
  WindowModified();
  if (Main* app = App()) app->FileSaveMenuState = true;
  MainMenu::Menu().UpdateMenus();
  return true;
}
