/*
 * Converts between stored preference text and pop-up positions, and works out fonts, row heights
 * and italic marks for the playlist. Stored text is read as a number; one that fits no entry gives
 * -1, except for the button size, which falls back to Medium. The lists are built on first call
 * and handed out by reference, and where an index is what gets stored, reordering a list changes
 * what existing preferences select. UpdateRowItalics alone changes an object passed to it, asking
 * HasLyricFile about one row at a time.
 */
#include "preferences/FontColorPrefsRules.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>

#include "platform/CellTable.h"
#include "platform/FolderItem.h"
#include "platform/NumberText.h"

namespace FontColorPrefsRules {

// The swatch's enum value is the index into the array, so both must keep the same order: LyricText
// is 3 and gets the white entry.
const ColourSetting& Colour(Swatch swatch) {
  static const std::array<ColourSetting, 5> settings = {{
      {"WaveformColor", QColor(97, 137, 209), QColor(97, 137, 209)},
      {"WaveformBackgroundColor", QColor(207, 219, 239), QColor(207, 219, 239)},
      {"LyricDisplayColor", QColor(0, 0, 0), QColor(0, 0, 0)},
      {"LyricDisplayTextColor", QColor(255, 255, 255), QColor(255, 255, 255)},
      // The chord picker opens at light grey, not at the chord colour's default.
      {"ChordDisplayTextColor", QColor(0, 228, 74), QColor(236, 236, 236)},
  }};
  return settings[static_cast<size_t>(swatch)];
}

QString PickerPrompt() { return QStringLiteral("Select a Color"); }

const QStringList& FontSizeEntries() {
  static const QStringList entries = {
      QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
      QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("24"), QStringLiteral("28"), QStringLiteral("32"),
      QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};
  return entries;
}

const QStringList& LyricScaleEntries() {
  static const QStringList entries = {QStringLiteral("1.00x"), QStringLiteral("1.25x"), QStringLiteral("1.50x"),
                                      QStringLiteral("1.75x"), QStringLiteral("2.00x"), QStringLiteral("2.25x"),
                                      QStringLiteral("2.50x"), QStringLiteral("3.00x"), QStringLiteral("4.00x")};
  return entries;
}

const QStringList& ButtonColourEntries() {
  static const QStringList entries = {QStringLiteral("Teal"),    QStringLiteral("Blue"),   QStringLiteral("Red"),
                                      QStringLiteral("Magenta"), QStringLiteral("Yellow"), QStringLiteral("Gray")};
  return entries;
}

const QStringList& ButtonSizeEntries() {
  static const QStringList entries = {QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")};
  return entries;
}

const QStringList& ButtonColumnEntries() {
  static const QStringList entries = [] {
    QStringList list;
    for (int n = 1; n <= 10; ++n) list << QString::number(n);
    return list;
  }();
  return entries;
}

// With six entries, "5" selects the last one, while "6" and "-2" both give -1.
int EntryForStoredIndex(const QString& stored, int entryCount) {
  const qint32 index = platform::ValInt(stored);
  return index >= 0 && index < entryCount ? index : -1;
}

namespace {
// In the order of ButtonSizeEntries, because one index serves both lists: 2 is "Large" and 65.
constexpr std::array<int, 3> kButtonHeights = {30, 42, 65};
}

int ButtonSizeEntry(const QString& stored) {
  const qint32 height = platform::ValInt(stored);
  for (size_t i = 0; i < kButtonHeights.size(); ++i)
    if (kButtonHeights[i] == height) return static_cast<int>(i);
  return 1;
}

QString ButtonSizeText(int entry) {
  if (entry < 0 || entry >= static_cast<int>(kButtonHeights.size())) return QString();
  return QString::number(kButtonHeights[static_cast<size_t>(entry)]);
}

int ButtonColumnsEntry(const QString& stored) {
  // The count is widened to 64 bits so that subtracting 1 cannot overflow, then passed on as text
  // to share the range check. "10" becomes "9" and selects the last entry; "0" becomes "-1" and
  // "11" becomes "10", and neither selects anything.
  return EntryForStoredIndex(QString::number(static_cast<qint64>(platform::ValInt(stored)) - 1),
                             static_cast<int>(ButtonColumnEntries().size()));
}

// Entry 2 with offset 1 stores "3", which ButtonColumnsEntry turns back into entry 2.
QString PositionToStore(int entry, int offset, const QString& storedOrDefault) {
  if (entry < 0) return storedOrDefault;
  return QString::number(entry + offset);
}

// Multiplying first keeps the precision in whole numbers: 12 points give 216 / 10 = 21, where
// dividing first would give 18.
int PlaylistRowHeight(int points) { return points * 18 / 10; }

QStringList OfferedFonts(const QStringList& installed, const QStringList& privateFamilies) {
  QStringList offered;
  for (const QString& family : installed)
    if (!privateFamilies.contains(family)) offered << family;
  return offered;
}

QStringList InstalledFonts() { return QFontDatabase::families(); }

int FontEntry(const QStringList& offered, const QString& stored) {
  int entry = -1;
  // The loop runs on after a match, which is how the last of several equal names wins.
  for (int i = 0; i < offered.size(); ++i)
    if (offered[i].compare(stored, Qt::CaseInsensitive) == 0) entry = i;
  return entry;
}

QString StandInFont(const QString& name) {
  // An installed family is returned in the font database's spelling, which may differ in case from
  // the name given.
  for (const QString& family : QFontDatabase::families())
    if (family.compare(name, Qt::CaseInsensitive) == 0) return family;
  // QFont holds only the requested name; QFontInfo tells which family was really matched to it.
  const QString substituted = QFontInfo(QFont(name)).family();
  if (QFontDatabase::writingSystems(substituted).contains(QFontDatabase::Latin)) return substituted;
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

bool HasLyricFile(const platform::FolderItem& folder, const QString& title) {
  if (folder.IsNull() || !folder.IsFolder()) return false;
  // Only the title is cut, before the extension is added, so the full file name can reach 35
  // characters.
  const QString base = title.left(31);
  for (const char* extension : {".ly4", ".lyr"}) {
    // Child gives none for a name that is not one component of the folder.
    const platform::FolderItem file = folder.Child(base + QLatin1String(extension));
    if (file.IsNull() || file.IsFolder()) continue;
    QFile f(file.Path());
    // Opening the file is the test for readability; the QFile closes it again when it goes out of
    // scope.
    if (f.open(QIODevice::ReadOnly)) return true;
  }
  return false;
}

void UpdateRowItalics(platform::CellTable& list, bool italicSongNames, int titleColumn,
                      const platform::FolderItem& folder) {
  const int rows = list.ListCount();
  const int columns = list.ColumnCount();
  for (int row = 0; row < rows; ++row) {
    // With the option off, the test stops before any file is looked for and every row is cleared.
    // With it on, a row that has a lyric file is skipped, so marks already on it stay.
    if (italicSongNames && HasLyricFile(folder, list.Cell(row, titleColumn))) continue;
    for (int column = 0; column < columns; ++column) list.SetCellItalic(row, column, italicSongNames);
  }
}

}  // namespace FontColorPrefsRules
