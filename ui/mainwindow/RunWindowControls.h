/*
 * Gives the main window one shared set of pointers to its controls, timers, players and cue lists,
 * which its other code reads and writes directly. The pointers start out null, so code that can
 * run before the controls are created has to test for that, as the menu and button enabling does
 * with the playlist. Beside the pointers stands a list of names and objects, behind the lookup by
 * name. Self() leads from this base to the whole window when a step needs something declared
 * further up.
 */
#pragma once
// The main window's controls, timers, players and serial port, in the order
// the window creates them: the first of the main window's facets, which every
// subsystem's facet builds on.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/widgets/Window.h"

namespace platform {
// Only pointers to these classes are held, so their names are enough here. A source file that
// calls a control includes that control's own header.
class Canvas;
class ListBox;
class Timer;
class SerialPort;
class ContextualMenu;
class RichTextField;
namespace media {
class MoviePlayer;
class NotePlayer;
}  // namespace media
}  // namespace platform

class RunWindow;
class SuperSlider;
class UtilityButton;
class UtilityButtonToggle;
class ActButton;
class DoubleClickCanvas;
class ButtonViewCanvas;
class ButtonViewDir;
class SoundLooper;
class AudioEndingTimer;
// The cue list names below need just this declaration: naming a template's instance does not
// instantiate it, so the cue types can stay incomplete too.
template <class Cue>
class TypedCueList;
class LyricCueList;
namespace LightFades {
struct LightCue;
}
namespace CueSenders {
struct HotkeyCue;
}
struct MIDICue;
using LightCueList = TypedCueList<LightFades::LightCue>;
using MIDICueList = TypedCueList<MIDICue>;
using HotkeyCueList = TypedCueList<CueSenders::HotkeyCue>;

class RunWindowControls : public platform::Window {
 public:
  explicit RunWindowControls(QWidget* parent = nullptr) : platform::Window(parent) {}

  // Design size of the window's content.
  static constexpr int DesignWidth = 1280;
  static constexpr int DesignHeight = 558;

  // --- members, in creation order ----------------------------------------
  platform::Canvas* HeaderControlsBackground = nullptr;
  platform::media::MoviePlayer* WaveformPlayer1 = nullptr;
  platform::Canvas* RewindAll = nullptr;
  platform::Canvas* Rewind = nullptr;
  platform::Canvas* PlayButton = nullptr;
  platform::Canvas* StopButton = nullptr;
  platform::Canvas* FastForward = nullptr;
  SuperSlider* SystemVolume = nullptr;
  SuperSlider* GlobalTuning = nullptr;
  // A ListIndex() of -1 means no song is selected. The menu and button enabling both start from
  // that value.
  platform::ListBox* Playlist = nullptr;
  // Activation sets its period to 200 outside a show, and to one worked out from the event lists
  // during a show.
  platform::Timer* MainEventLoop = nullptr;
  platform::SerialPort* Serial1 = nullptr;
  platform::media::NotePlayer* NotePlayer1 = nullptr;
  platform::Timer* TunerTimer = nullptr;
  LyricCueList* PLLyricList = nullptr;
  // The loaded song's light, MIDI event and hotkey cues, typed as they were
  // read (no widgets: nothing shows them).
  LightCueList* LightShowSequence = nullptr;
  MIDICueList* MIDIEventSequence = nullptr;
  HotkeyCueList* HotkeySequence = nullptr;
  platform::Timer* SystemVolumeCheck = nullptr;
  platform::Timer* LoadNextSongTimer = nullptr;
  platform::Timer* LoadSongAndWait = nullptr;
  platform::Timer* PlayListScrollTimer = nullptr;
  platform::Timer* LoopingMIDIAsAudio = nullptr;
  platform::Timer* ShowClockTimer = nullptr;
  // Column 0 holds a playlist's name, column 1 the persistent reference to its file.
  platform::ListBox* PlayListLibraryList = nullptr;
  platform::Timer* SplitterClickTimer = nullptr;
  platform::Timer* DragImageTimer = nullptr;
  // Sets the line of the bottom row: the layout copies its top to the neighbouring buttons and
  // takes its height off the playlist's.
  UtilityButton* AddPlayListButton = nullptr;
  ActButton* ActionButton = nullptr;
  UtilityButtonToggle* PlayListExpandButton = nullptr;
  platform::Timer* PlayListLibrarySetup = nullptr;
  platform::Timer* PlaylistScrollUpTimer = nullptr;
  platform::Timer* KaraokeRefreshTimer = nullptr;
  // Each layout pass gives it the same place and size as WaveformPlayer1.
  platform::media::MoviePlayer* MovieLooper2 = nullptr;
  platform::Timer* RenumberTimer = nullptr;
  platform::Timer* ShowNextSongDisplayTimer = nullptr;
  platform::Timer* FullScreenTimer = nullptr;
  platform::Timer* ChangeLibraryRow = nullptr;
  platform::ContextualMenu* PlaylistContextualMenu = nullptr;
  platform::Timer* ConnectFootController = nullptr;
  platform::RichTextField* LyricDisplay = nullptr;
  // The menu commands ask this button, not LockBtn, whether unsaved changes may be written before
  // another playlist opens.
  UtilityButtonToggle* LockButton = nullptr;
  UtilityButton* ShowButtonViewButton = nullptr;
  platform::Canvas* HeaderBarLeft = nullptr;
  platform::Canvas* HeaderBarRight = nullptr;
  DoubleClickCanvas* LeftSplitter = nullptr;
  ActButton* PlaylistActionButton = nullptr;
  ActButton* TunerOptionsButton = nullptr;
  UtilityButtonToggle* PlayTunerButton = nullptr;
  platform::Canvas* PlaylistToolbarFiller = nullptr;
  DoubleClickCanvas* RightSplitter = nullptr;
  UtilityButton* VolumeSliderButton = nullptr;
  UtilityButton* TunerSliderButton = nullptr;
  platform::Timer* NewPlaylistButtonLockoutTimer = nullptr;
  ButtonViewDir* ButtonViewDirectory = nullptr;
  platform::Canvas* NoteDragImage = nullptr;
  platform::Timer* SelectFirstItemOnPage = nullptr;
  ButtonViewCanvas* ButtonViewCanvas1 = nullptr;
  UtilityButton* ShowPlayListButton = nullptr;
  UtilityButtonToggle* LockBtn = nullptr;
  ActButton* ButtonViewActionButton = nullptr;
  // Placed from the right edge of PlayTunerButton, so the playlist toolbar has to be laid out
  // first.
  UtilityButton* PageUpBtn = nullptr;
  platform::Canvas* ButtonViewToolbarFiller = nullptr;
  UtilityButton* PageDownBtn = nullptr;
  platform::Timer* ButtonViewDoubleClickTimer = nullptr;
  platform::Timer* SerialPollTimer = nullptr;
  platform::Timer* RefreshTimcodeTimer = nullptr;
  SoundLooper* LoopAudio = nullptr;
  AudioEndingTimer* WaitForAudioToEnd = nullptr;
  platform::Timer* LightshowSender = nullptr;
  platform::Timer* UpdateChecker = nullptr;

  // Every member by name, in creation order (controls, timers, players,
  // the serial port and the menu alike).
  QObject* Member(const QString& name) const;
  QStringList MemberNames() const;

 protected:
  // The whole main window, for a facet's steps that use another facet.
  RunWindow& Self();
  const RunWindow& Self() const;

  // Takes a QObject because that is the base which widgets and timers share.
  void Register(QObject* member, const QString& name);
  platform::Timer* MakeTimer(const QString& name, int mode, int periodMs);

 private:
  // A vector keeps the order of insertion, which a map sorted by name would lose. It holds plain
  // pointers, so destroying it deletes none of the objects.
  std::vector<std::pair<QString, QObject*>> members_;
};
