#pragma once
// The lyric cue list of a song: one row per timed lyric, never shown. Its
// owner window shows the selected row (its Change event); other code acts on
// the lyrics by selecting a row or clearing the selection.
#include <vector>

#include "lyrics/LyricFile.h"
#include "platform/ListBox.h"

class QRVNLyricList : public platform::ListBox {
  Q_OBJECT
 public:
  // Columns: 0 the lyric document, 1 the time code, 2 the seconds, and 3 the
  // marker colour of rows read from a version-4 file (never shown).
  static constexpr int kColumns = 4;
  static constexpr int kSecondsColumn = 2;
  explicit QRVNLyricList(QWidget* parent = nullptr) : platform::ListBox(parent, kColumns) { hide(); }
};

// The rows of a lyric list, and replacing them all (the selection goes).
std::vector<LyricRow> LyricListRows(const platform::ListBox& list);
void SetLyricListRows(platform::ListBox& list, const std::vector<LyricRow>& rows);
