#pragma once
// The arithmetic and texts behind the main window's header, its system
// volume and global tuning sliders and the tuner's buttons, on plain values
// so that they can be checked without a window.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Main;

namespace HeaderReadouts {

// --- header paint --------------------------------------------------------------

// The song title as the header shows it: its first 32 characters.
QString HeaderTitle(const QString& title);
constexpr int kTitleWrapWidth = 480;

// Left-pads with spaces to three characters (at most two are added).
QString PadToThree(const QString& text);
// The system volume readout: " 50", "  5", "100".
QString VolumeReadout(int sliderValue);
// The global tuning readout under "+##", padded: "-20", " +7", " +0".
QString TuningReadout(int sliderValue);

// Where the two readouts' baselines lie in the wide and the narrow header.
struct ReadoutPlaces {
  QPoint volume;
  QPoint tuning;
};
ReadoutPlaces ReadoutPositions(bool narrowHeader);

// What the header shows besides its background.
struct HeaderInputs {
  int playlistRows = 0;
  bool playerHasMovie = false;      // WaveformPlayer1 holds a song
  QString title;                    // MostRecentSongTitle
  double leftLocator = 0;           // seconds
  double rightLocator = 0;
  QString timeText;                 // the time readout (GetTimeDisplay)
  int volume = 0;                   // SystemVolume's value
  int tuning = 0;                   // GlobalTuning's value
  bool narrowHeader = false;
};
// What the header reads of the window besides the loaded song: the time
// readout is asked for only when it is shown (songs in the playlist and a
// song in the player), as it is made anew at every repaint.
struct HeaderView {
  int playlistRows = 0;
  bool playerHasMovie = false;
  int volume = 0;
  int tuning = 0;
  bool narrowHeader = false;
  std::function<QString()> timeText;
};
// The header's inputs of the loaded song's `title` and tuning-loop locators.
HeaderInputs HeaderInputsOf(const HeaderView& view, const QString& title, double leftLocator, double rightLocator);

// One text the header draws: at `at` (baseline), `pixelSize` high, in
// `rgb`; `wrapWidth` 0 for none.
struct HeaderText {
  QString text;
  QPoint at;
  int pixelSize = 0;
  unsigned rgb = 0;
  int wrapWidth = 0;
  bool operator==(const HeaderText& o) const {
    return text == o.text && at == o.at && pixelSize == o.pixelSize && rgb == o.rgb && wrapWidth == o.wrapWidth;
  }
};
constexpr unsigned kHeaderInk = 0x747F93;     // title, locators, time
constexpr unsigned kReadoutShadow = 0x3E3E3E;
constexpr unsigned kReadoutInk = 0xFFFFFF;
// The texts in painting order: with songs in the playlist the title, the two
// locators (empty without a movie) and the time (only with a movie); always
// the volume and the tuning readouts, each dark and then white one pixel
// lower.
std::vector<HeaderText> HeaderTexts(const HeaderInputs& in);

// The time readout's area, repainted every 100 ms while a song plays.
QRect TimeReadoutRect();
// A press on the header hits the time readout: 516 < x < 762, 27 < y < 61.
bool HitsTimeReadout(int x, int y);

// --- system volume and global tuning ------------------------------------------

// The volume slider's value for the system's state: 0 while muted, else the
// volume in percent with the fraction dropped. The volume is a binary
// fraction, so a stored 0.57 reads as 56.99999…: the tiny margin keeps the
// percent the user set (57), not one below it.
int SliderValueForSystemVolume(bool muted, double volume);
// The fraction 0-1 given to the system for a slider value.
double SystemVolumeForSliderValue(int sliderValue);

// Playback rate of a song tuned by `songTuning` steps under a global tuning
// of `globalTuning` steps: (1 + 0.003 x song) + 0.003 x global.
double TunedRate(int songTuning, int globalTuning);

// The playlist row whose tuning the global tuning combines with: the row
// being performed while a show runs, else the selected row; -1 when that
// row does not exist.
int TuningRow(bool showIsRunning, int indexOfPlayingSong, int selectedRow, int rowCount);

// A move of the global tuning slider: the rate both players take (the song
// that sounds, or outside a show the selected one, with its own tuning; only
// while the song player holds a song), and whether the MIDI song
// destination's player takes it up (it transposes by the global tuning plus
// the playing row's own, and nothing started at the old transposition is
// left sounding).
struct GlobalTuningInputs {
  int global = 0;                // steps, the slider's new value
  bool showIsRunning = false;
  int playingRow = -2;
  int selectedRow = -1;
  int rowCount = 0;
  bool playerHasMovie = false;   // WaveformPlayer1 holds a song
  bool midiDestination = false;  // MIDI songs go to a MIDI song destination
  std::function<QString(int row)> tuningCellOf;  // a row's tuning cell
};
struct GlobalTuningChange {
  bool setRate = false;
  double rate = 1.0;
  bool retransposeMIDI = false;
  bool operator==(const GlobalTuningChange&) const = default;
};
GlobalTuningChange GlobalTuningChangeOf(const GlobalTuningInputs& in);

// --- tuning loop locators ------------------------------------------------------

struct Locators {
  double left = 0;
  double right = 0;
  bool operator==(const Locators& o) const { return left == o.left && right == o.right; }
};
// "Set Left Locator" at `position`: a right locator left before it moves to
// the end of the song.
Locators SetLeftLocator(Locators current, double position, double movieLength);
// "Set Right Locator" at `position`: a left locator left after it moves to 0.
Locators SetRightLocator(Locators current, double position);

// The items of the tuning-loop menu, in order; the fifth follows whether the
// loop plays.
QStringList TuningLoopMenuItems(bool tuningLoopPlaying);

// --- menu commands while the tone or the tuning loop runs --------------------

enum class TunerPhase { ToneStarts, ToneEnds, LoopStarts, LoopEnds };
// What the menu states depend on at the tone's or the loop's end.
struct TunerMenuInputs {
  bool rowSelected = false;
  QString lightshowCell;   // column 7 of the selected row
  QString midiEventsCell;  // column 10
  QString hotkeysCell;     // column 11
  bool windowNeedsSaving = false;
};
// Sets the application's menu states for the phase; the states a phase does
// not name keep their values. The caller runs the menu update.
void ApplyTunerMenuStates(Main& app, TunerPhase phase, const TunerMenuInputs& in);

// --- song volume and tuning pop-ups --------------------------------------------

// The pop-up's top left on the screen: its bottom edge on the button's top
// edge, centred over the button (fraction dropped). `windowOrigin` is the
// window content's top left on the screen, `button` the button's rectangle
// in the window.
QPoint PopupOrigin(QPoint windowOrigin, QRect button, QSize popup);

}  // namespace HeaderReadouts
