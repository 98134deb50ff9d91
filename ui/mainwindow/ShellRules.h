#pragma once
// The rules behind the main window's enabling and readouts, on plain data,
// so that they can be checked without a window.
#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>

class Main;

namespace platform {
class CellTable;
class ColumnSum;
}  // namespace platform
class QImage;
class QRect;

namespace ShellRules {

// --- opening -------------------------------------------------------------------

// Point size of the playlist text for the stored font-size index; an index
// outside the list falls back to the default index 8 (28 points).
int PlaylistTextPoints(const QString& storedIndex);
// Row height for a text size: the whole part of 1.8 x points.
int PlaylistRowHeight(int points);
// The playlist width the opening keeps: a collapsed width (< 30) gives way to
// the remembered width when that is usable, else 682; a width the room
// cannot hold becomes 682.
int OpeningPlaylistWidth(int storedWidth, int uncollapsedWidth, int room);

// --- menu enabling -----------------------------------------------------------

// What the idle menu states depend on.
struct MenuInputs {
  int selectedRow = -1;
  QString lightshowCell;     // column 7
  QString midiEventsCell;    // column 10
  QString hotkeysCell;       // column 11
  QString lyricTrackCell;    // column 16
  bool windowNeedsSaving = false;
};

// Add, Delete and Build of one kind of cue file.
struct Attachment {
  bool add = false;
  bool remove = false;
  bool build = false;
};
// No row: none. A row without the file: Add and Build. A row with any text
// in the cell (even a blank): Delete and Build.
Attachment AttachmentRule(bool selected, const QString& cueCell);

// Writes every idle menu state except the three that follow the rebuild of
// the Open Recent submenu (OpenRecent, OpenRecentArray, Windows).
void ApplyIdleMenuStates(Main& app, const MenuInputs& in);

// --- song sliders ------------------------------------------------------------

struct SliderValues {
  int volume = 0;         // LoadedSongVolume
  int tuning = 0;         // LoadedSongTuning
  int volumeSlider = 0;   // 100 - volume
  int tuningSlider = 0;   // -tuning
};
SliderValues SliderValuesForRow(const QString& volumeCell, const QString& tuningCell);

// --- header time and time remaining -----------------------------------------

struct PlayerFacts {
  bool hasMovie = false;
  double position = 0;
  double duration = 0;
};

struct PlayState {
  PlayerFacts main;          // WaveformPlayer1
  PlayerFacts looper;        // MovieLooper2
  bool playingSecondary = false;  // the show's Players().SecondSounds()
  bool loopEndWait = false;
  bool midiIsPlaying = false;     // MIDIPlayer.MIDIIsPlaying
};

// The player that sounds: the looper's second player while it plays, else the main one.
const PlayerFacts& SoundingPlayer(const PlayState& s);
// The player a count-down follows: the second player when exactly one of
// playingSecondary and loopEndWait holds.
const PlayerFacts& CountDownPlayer(const PlayState& s);
// The header's time text ("" when the sounding player holds no movie).
QString TimeDisplay(const PlayState& s, bool reversed);

// Sum of the lengths (column 24, decimal text) of the songs still to come:
// from the row after the selected one when no show runs, from the selected
// (next) row while one runs (0 with no selection then). `lengths` sums the
// length column of `rows` and keeps its sums until they change.
double LengthOfNextSongs(const platform::CellTable& rows, platform::ColumnSum& lengths, int selectedRow,
                         bool showIsRunning);
// Seconds the set still runs, as the toolbar readout shows them.
double TimeRemaining(const PlayState& s, int rowCount, int selectedRow, bool showIsRunning,
                     double timeInNextSongs);
// Whether the readout is drawn: both settings on and the playlist 450 pixels or wider.
bool ShowsTimeRemainingReadout(bool fileValidityCheck, bool showTimeRemaining, int playListWidth);

// --- song button readouts and rating -----------------------------------------

// The number on the song volume button for the volume slider's value: one
// blank before a volume below 100; empty text on a disabled button gives a
// single blank.
QString VolumeReadoutText(int sliderValue, bool enabled);
// The same for tuning: the offset with its sign ("+3", "-2"), a blank before 0.
QString TuningReadoutText(int sliderValue, bool enabled);
// The readouts' ink: the designed dark grey, or a light grey when the
// artwork behind `area` is dark, so that the number reads on a dark stage.
QColor ReadableInk(const QColor& designed, const QImage& picture, const QRect& area);
// Row of the star strip for a rating (limited to 0-5).
int RatingRow(int rating);
// Where the 68 x 11 stars stand in a cell of that size.
QPoint RatingOrigin(int cellWidth, int cellHeight);

}  // namespace ShellRules
