#pragma once
// What the Fonts & Colors page of the preferences decides, below its window:
// the five colour settings, the pop-ups' lists and stored forms, the lyric
// font list, the edits a lyric field takes from the page, and the italic
// marking of songs without a lyric file.
#include <QColor>
#include <QString>
#include <QStringList>
#include <array>


namespace platform {
class CellTable;
class FolderItem;
}  // namespace platform

namespace FontColorPrefsRules {

// --- colours -----------------------------------------------------------------

// The five swatches, in the order the closing stores them.
enum class Swatch { WaveformDisplay, WaveformBackground, LyricBackground, LyricText, ChordText };
inline constexpr std::array<Swatch, 5> kSwatches = {Swatch::WaveformDisplay, Swatch::WaveformBackground,
                                                    Swatch::LyricBackground, Swatch::LyricText, Swatch::ChordText};

struct ColourSetting {
  const char* key;       // preference key
  QColor defaultColour;  // the swatch's design fill, and the key's default
  QColor pickerStart;    // the picker always opens here, whatever the swatch shows
};
const ColourSetting& Colour(Swatch swatch);

// The prompt of the colour picker.
QString PickerPrompt();

// --- pop-ups -------------------------------------------------------------------

// "9" to "72": the playlist and small lyric text sizes (the index is stored).
const QStringList& FontSizeEntries();
// "1.00x" to "4.00x": the full-screen lyric scales (the index is stored).
const QStringList& LyricScaleEntries();
// "Teal" ... "Gray", "Small"/"Medium"/"Large", "1" to "10".
const QStringList& ButtonColourEntries();
const QStringList& ButtonSizeEntries();
const QStringList& ButtonColumnEntries();

// The entry a stored index selects: the whole number at the start of the
// text (no number reads 0); an index outside the list selects nothing.
int EntryForStoredIndex(const QString& stored, int entryCount);
// The button size pop-up: 30 Small, 42 Medium, 65 Large, anything else Medium.
int ButtonSizeEntry(const QString& stored);
// The stored height of a size entry ("30", "42", "65"); "" for no entry.
QString ButtonSizeText(int entry);
// The columns pop-up shows the stored count (1-10) at index count - 1.
int ButtonColumnsEntry(const QString& stored);

// What the closing stores for a pop-up read by its position: the position as
// decimal text plus `offset`. With no entry selected (only an edited
// preferences file can leave a pop-up so) the setting stays as stored, or
// its default when it has none: "-1" would turn the next opening's stored
// index into nothing again and the readers' fallback into a silent change.
QString PositionToStore(int entry, int offset, const QString& storedOrDefault);

// Row height of the playlist for a text size: 1.8 x points, fraction dropped.
int PlaylistRowHeight(int points);

// --- the lyric font ------------------------------------------------------------

// The fonts the pop-up offers, from the installed families in the order the
// font database lists them; the platform's private families (not meant for
// documents) are left out.
QStringList OfferedFonts(const QStringList& installed, const QStringList& privateFamilies);
// The installed families, through fontconfig.
QStringList InstalledFonts();
// The entry that shows a stored font name: the last one equal to it without
// regard to case; -1 when it is not offered.
int FontEntry(const QStringList& offered, const QString& stored);
// The family the lyric displays actually draw a font name with: the name
// itself when installed, else what fontconfig substitutes, and when that is
// no font for Latin text (a symbol font), the system's general font.
QString StandInFont(const QString& name);

// --- songs without lyrics in italics -----------------------------------------------

// True when `folder` holds "<first 31 characters of title>.ly4" or ".lyr"
// and it opens for reading. A title that cannot be one file name in the
// folder ("/" in it, "..") has none; with no folder nothing has one.
bool HasLyricFile(const platform::FolderItem& folder, const QString& title);

// Brings the italic marks of every row in line with the option: off clears
// every cell's mark; on marks every cell of each row whose title (column
// `titleColumn`) has no lyric file in `folder`, and leaves the other rows.
void UpdateRowItalics(platform::CellTable& list, bool italicSongNames, int titleColumn,
                      const platform::FolderItem& folder);

}  // namespace FontColorPrefsRules
