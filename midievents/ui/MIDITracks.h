#pragma once
// The MIDI track tool: the user picks a Standard MIDI File, sees its tracks
// as a list of checkboxes, hears the file without the unchecked tracks and
// saves that reduced copy under a new name. The chosen file is never
// written. The timeline editors' "Remove Instruments" command opens it.
#include <QDialog>
#include <QStringList>

#include "platform/FolderItem.h"

class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

namespace platform {
class ListBox;
class Timer;
class Window;
namespace media {
class MoviePlayer;
}
}  // namespace platform

class MIDITracks : public QDialog {
 public:
  explicit MIDITracks(QWidget* parent = nullptr);
  ~MIDITracks() override;

  // A new tool window, shown at once (application-modal, deleted when it closes).
  static MIDITracks* Open();

  static constexpr int DesignWidth = 255;
  static constexpr int DesignHeight = 325;

  // ---- state ----
  // The rows' texts: TrackName[r] is the name of the (r + 1)-th track chunk.
  QStringList TrackName;
  int NumberOfTracks = 0;              // the header's count, signed 16-bit
  platform::FolderItem OriginalFile;   // the chosen file; never written
  platform::FolderItem TemporaryFile;  // the working copy; none until the first checkbox change
  bool MIDILoaded = false;

  // ---- controls ----
  QLabel* StaticText1 = nullptr;                      // "MIDI Tracks"
  platform::ListBox* TrackListing = nullptr;          // one checkbox row per track
  platform::media::MoviePlayer* MIDIPlayer = nullptr;  // the position strip of the player bar
  QToolButton* PlayButton = nullptr;                  // the player bar's play/stop button
  QToolButton* VolumeButton = nullptr;                // pops up the player's volume slider
  QSlider* VolumeSlider = nullptr;                    // 0-256, in VolumeButton's pop-up
  QToolButton* StepBackButton = nullptr;              // the position one step back
  QToolButton* StepForwardButton = nullptr;           // the position one step on
  QPushButton* CancelButton = nullptr;
  QPushButton* SaveButton = nullptr;                  // "Save As...", the default button
  platform::Timer* OpenMIDITimer = nullptr;           // single, 200 ms after opening

  // ---- events ----
  void TrackListing_CellAction(int row, int column);
  void TrackListing_Open();
  void SaveButton_Action();
  void CancelButton_Action();
  void OpenMIDITimer_Action();
  void Event_Open() {}
  bool Event_MouseDown(int x, int y);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The alerts after which the window closes.
  void ReadFailed();
  void OutOfMemory();
  // The player bar: the button follows the player; the strip follows the
  // position while it plays.
  void PlayButton_Action();
  // One step is a second: the file has no frames to step by.
  void Step(int direction);
  void ShowPlaying();
  // The player lets go of its song and takes the file's (none when it cannot
  // be played: a copy without tracks has no sound).
  void PlayFile(const platform::FolderItem& file);
  void CloseTool();

  platform::Timer* playerRefresh_ = nullptr;
  bool closing_ = false;
};
