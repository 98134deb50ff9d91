#pragma once
// What the General page of the preferences does with its settings, apart from
// its controls: the keys and defaults of its check boxes, the playlist column
// switches and the playlist scroll speeds, the stored forms of each, and the
// work some of them do at once on the open playlist (re-titling the songs,
// measuring them).
#include <QChar>
#include <QString>

namespace platform {
class CellTable;
}

namespace GeneralPrefsRules {

// --- the check boxes ---------------------------------------------------------

// One boolean setting of the page: its key and the value a missing key reads as.
struct CheckSetting {
  const char* key;
  bool defaultValue;
};
inline constexpr CheckSetting kStopBehavior{"StopBehavior1", false};
inline constexpr CheckSetting kStripLeadingNumbers{"StripLeadingNumbers", false};
inline constexpr CheckSetting kFileValidityCheck{"FileValidityCheck", false};
inline constexpr CheckSetting kShowTimeRemaining{"ShowTimeRemaining", true};
inline constexpr CheckSetting kAutoOpenSequences{"AutoOpenSequences", true};
inline constexpr CheckSetting kCheckForUpdates{"CheckForUpdates", true};

bool Stored(const CheckSetting& setting);
void Store(const CheckSetting& setting, bool value);

// Stored, and copied into the switch the stop handling of the players reads.
void SetStopBehavior(bool value);
// Stored, and copied into the switch the opening of playlists and the
// time-remaining readout read.
void SetFileValidityCheck(bool value);
// Stored, and copied into the switch the time-remaining readout reads.
void SetShowTimeRemaining(bool value);

// --- song titles ---------------------------------------------------------------

// The title without its leading numbers and punctuation (every character
// before the first one of code 65 or more). A title made only of such
// characters ("1999") stays as it is: a song is never left without a title.
QString StrippedTitle(const QString& title);

// What turning the stripping off makes of a title: the title taken from the
// song's file name when the current title is what the stripping made of that
// name; any other title (one the user typed) stays as it is.
QString UnstrippedTitle(const QString& title, const QString& fileTitle);

// Re-titles every row of the playlist list: strip true strips each title,
// false restores the file titles (rows whose song file no longer exists keep
// theirs). With `toDatabase` each changed title also goes to its song's
// record in the song database. Gives the number of titles that changed.
int RetitlePlaylist(platform::CellTable& playlist, bool strip, bool toDatabase);

// Opens every row's song file and writes its length in seconds into the
// row's length cell; a row whose file is gone or does not open keeps its
// length. The row count is read again before each row.
void MeasureSongLengths(platform::CellTable& playlist);

// --- the playlist column switches --------------------------------------------

inline constexpr int kColumnSwitchCount = 13;

// Switch n of "Displayed Columns in Playlist": its key (null for the row
// number and title switches, which are always on) and default, and the
// playlist column it shows.
struct ColumnSwitch {
  const char* key;
  bool defaultValue;
  int playlistColumn;
};
// The switch of that index (0-12); index out of range gives the row number's.
const ColumnSwitch& ColumnSwitchAt(int index);
// Whether the switch is fixed on (the row number and the title).
bool IsFixedColumnSwitch(int index);
// The switch's state: its stored value, or on for a fixed one.
bool StoredColumnSwitch(int index);
// Stores the switch's state; a fixed switch stores nothing.
void StoreColumnSwitch(int index, bool on);
// The label beside a switch: "Show" or "Hide" in place of its first four
// characters, the rest kept.
QString ColumnLabel(const QString& label, bool on);

// --- the playlist scroll speeds ----------------------------------------------

enum class ScrollSetting { InitialPause, FinalPause, Acceleration };

struct ScrollSpec {
  const char* key;
  const char* defaultText;
  double step;
  double lowest;
  double highest;
  bool seconds;  // shown with three decimals; otherwise the number's shortest text
};
const ScrollSpec& SpecOf(ScrollSetting setting);

// The text the setting's label shows: the stored text as it stands, or the default.
QString StoredScrollText(ScrollSetting setting);

// The number a value label shows: its leading decimal number, a "," counting
// as the decimal point; 0 when it does not begin with a number.
double ShownNumber(const QString& text);

// Seconds with exactly three decimals and no leading zero (0.3 -> ".300",
// 1 -> "1.000"), with the given decimal point.
QString PauseText(double seconds, QChar decimalPoint);

// One click on an arrow: the text the label shows next, and the text stored.
struct ScrollStep {
  QString shown;
  QString stored;
};
// Steps from the label's text by one step up or down, kept within the
// setting's bounds.
ScrollStep StepScroll(ScrollSetting setting, const QString& shown, bool up, QChar decimalPoint);
// StepScroll, with the result stored under the setting's key; gives the new label text.
QString ClickScrollArrow(ScrollSetting setting, const QString& shown, bool up, QChar decimalPoint);

}  // namespace GeneralPrefsRules
