#pragma once
// The song information window: the facts of the selected playlist row's song
// and its per-song settings, on four pages (General, Events, Lyrics, MIDI).
// A new window is made for every request; it is built and filled for the
// main window's selected row as it is created, and shown by the caller.
#include "platform/FolderItem.h"
#include "platform/widgets/Window.h"

class InfoEventsPage;
class InfoGeneralPage;
class InfoLyricsPage;
class InfoMidiPage;
class InfoPage;
class QKeyEvent;
class QMouseEvent;
class QPushButton;
class QTabWidget;
class RunWindow;

namespace platform {
class Timer;
}

class InfoWindow : public platform::Window {
  Q_OBJECT
 public:
  // Builds every control; nothing is shown about a song until Open().
  explicit InfoWindow(QWidget* parent = nullptr);
  ~InfoWindow() override;

  // The opening: fills every page for the main playlist's selected row and
  // enters the window in the Window menu. Run once, before the window shows.
  void Open() { Event_Open(); }

  InfoGeneralPage* GeneralPage = nullptr;
  InfoEventsPage* EventsPage = nullptr;
  InfoLyricsPage* LyricsPage = nullptr;
  InfoMidiPage* MidiPage = nullptr;

  // The tab panel (General, Events, Lyrics, MIDI: pages 0 to 3) and the
  // window-level controls.
  QTabWidget* TabPanel1 = nullptr;
  QPushButton* OKButton = nullptr;
  platform::Timer* StartupTimer = nullptr;
  platform::Timer* StartupTimer2 = nullptr;
  platform::Timer* KaraokeRefreshTimer = nullptr;

  // Shared by the pages (the window's opening sets f; the pages the rest).
  platform::FolderItem f;           // the song's file, when the row's reference yields one
  bool LyricDisplayOpened = false;  // the lyric sample has been set up
  bool VisitedMIDIPage = false;     // the MIDI page has been shown
  int LastDisplayedTab = 0;         // the page shown before the current one

  // The main playlist's row the window edits: the row selected when it was
  // opened (the window is modal, but during a show the selection moves on).
  int EditedRow = -1;
  // True while the opening fills the controls: nothing is written then.
  bool Opening = true;
  // The edited row is the song the main window has loaded (its player and
  // hidden cue lists hold this song), so they may be updated from it. Ask
  // before changing the row: the loaded song is known by the row's settings.
  bool RowIsLoadedSong() const;
  // The main window, while the edited row is still in its playlist; else nullptr.
  RunWindow* EditedRowOwner() const;

  // The page of a tab (0 General, 1 Events, 2 Lyrics, 3 MIDI).
  InfoPage* Page(int tab) const;

  // The tab panel's page change: the old page is left, the new one shown.
  void TabPanel1_Change();
  // Grows the window by a pixel and back for karaoke and movie files, so
  // that it is redrawn whole once they have been opened.
  void CureKaraokeBug(const platform::FolderItem& file);
  void KaraokeRefreshTimer_Action();
  void StartupTimer_Action();
  void StartupTimer2_Action();
  void OKButton_Action();

 protected:
  void Event_Open() override;
  void Event_Close() override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetFixedContentHeight(int height);
  bool closed_ = false;
};
