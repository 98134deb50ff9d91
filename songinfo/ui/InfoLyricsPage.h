#pragma once
// The song information window's Lyrics page: the lyric and chord sources and the sample of the song's lyric screens.
#include <QString>
#include <memory>
#include <vector>

#include "songinfo/ui/InfoPages.h"

class QComboBox;
class QLabel;
class SuperSlider;
namespace platform {
class RichTextField;
}
namespace MIDIPlayer {
struct ParsedSong;
}

class InfoLyricsPage : public InfoPage {
 public:
  InfoLyricsPage(InfoWindow* window, QWidget* content);
  ~InfoLyricsPage() override;

  // The controls' opening: the chord pop-up, then the sample's look.
  void Open() override;
  // The page's share of the window's opening: the lyric pop-up's entries for
  // the window's song file, its selection from the row.
  void Fill() override;
  // Has the lyric sample redraw itself fully (every tab change).
  void RedrawSample();

  QComboBox* LyricSourcePopUp = nullptr;
  QComboBox* ChordSourcePopUp = nullptr;
  platform::RichTextField* LyricSample = nullptr;
  SuperSlider* LyricSlider = nullptr;

  // The handlers (a pop-up's choice by the user or by code).
  void ChordSourcePopUp_Open();
  void LyricSample_Open();
  void LyricSourcePopUp_Change();
  void ChordSourcePopUp_Change();
  void LyricSlider_ValueChanged();

  // The sample's screens, as the last rebuild assembled them (entry 0 a placeholder).
  const std::vector<QString>& SampleScreens() const { return screens_; }

 private:
  // Selects a pop-up entry from code; the change handler runs as for a user's choice.
  void SelectLyricSource(int index);
  void SelectChordSource(int index);
  // Writes a source choice into the edited row when it changes its value.
  void WriteSource(int column, int value);
  void RebuildSample();
  void ReloadMainWindowLyrics(bool rowIsLoadedSong);
  const MIDIPlayer::ParsedSong& SongOfFile(const QString& path);

  std::vector<QString> screens_{QString()};
  // The song as this page read it: the main window's parse buffer may hold
  // another song (the next one of a show) and must not be replaced from here.
  std::shared_ptr<const MIDIPlayer::ParsedSong> song_;
  QString songPath_;
};
