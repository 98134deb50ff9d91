#pragma once
// The lyric cue list of a song: one row per timed lyric, never shown. Its
// owner window shows the selected row (its Change event); other code acts on
// the lyrics by selecting a row or clearing the selection.
//
// The list shows the song's LyricLines as they are, without a copy of its own:
// a song's lines, made where its lyric file was read, become the list's rows
// at once however many there are (SetLines), and the rows added, set or
// removed through the list change those lines.
#include <memory>
#include <vector>

#include "lyrics/LyricFile.h"
#include "lyrics/LyricLines.h"
#include "platform/ListBox.h"
#include "platform/WorkQueue.h"

class QRVNLyricList : public platform::ListBox {
  Q_OBJECT
 public:
  // Columns: 0 the lyric document, 1 the time code, 2 the seconds, and 3 the
  // marker colour of rows read from a version-4 file (never shown).
  static constexpr int kColumns = LyricLines::kColumns;
  static constexpr int kSecondsColumn = LyricLines::kSeconds;
  explicit QRVNLyricList(QWidget* parent = nullptr);

  // The lines become the list's rows (none selected; the selection goes).
  void SetLines(LyricLines lines);
  // The same rows with other cells: with as many lines the selection stays
  // (and raises no Change); otherwise as SetLines.
  void ChangeLines(LyricLines lines);
  const LyricLines& Lines() const { return held_->lines; }

 private:
  struct Held {
    LyricLines lines;
    // The lines the list lets go are freed here, not on the show's thread:
    // giving back a long song's block takes the system milliseconds.
    platform::WorkQueue releases{platform::WorkQueue::Options{"quorvane-lyrics", false}};
    void Replace(LyricLines next);
  };
  // Shared with the list's cell source, which may outlive this part of the list.
  std::shared_ptr<Held> held_ = std::make_shared<Held>();
};

// The rows of a lyric list, and replacing them all (the selection goes).
std::vector<LyricRow> LyricListRows(const platform::ListBox& list);
void SetLyricListRows(platform::ListBox& list, const std::vector<LyricRow>& rows);
