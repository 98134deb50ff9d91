/*
 * Saves rows through LyricFile in the older kind, which drops their colours.
 */
#include "lyrics/LyricExport.h"

namespace LyricExport {

platform::SaveOutcome ExportLyrics(const std::vector<LyricRow>& rows, const QString& title) {
  return LyricFile::SaveForTitle(title, LyricFile::Kind::Older, rows);
}

}  // namespace LyricExport
