/*
 * Derives lyric sizes from one stored preference, trims a shown lyric to its display and copies
 * rows between an editor's list and LyricRow values. The full-screen size is computed from the
 * small one, so a changed preference moves both. Three display flags live in one module state,
 * which other code reaches through references.
 */
#include "lyrics/LyricDisplays.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "app/Main.h"
#include "app/PrefsStore.h"
#include "lyrics/LyricRichText.h"
#include "lyrics/LyricScaling.h"
#include "platform/CellTable.h"
#include "platform/ModuleState.h"
#include "platform/NumberText.h"

namespace {
struct State {
  bool FullScreenLyrics = false;
  bool AltLyricDisplayShown = false;
  bool LyricsWindowIsOpen = false;
};
platform::ModuleState<State> state("LyricDisplays");
}  // namespace

namespace GlobalMethods {
// The references bind to members of state, so state has to be defined above them: objects of one
// source file are initialized in order of definition.
bool& FullScreenLyrics = state->FullScreenLyrics;
bool& AltLyricDisplayShown = state->AltLyricDisplayShown;
bool& LyricsWindowIsOpen = state->LyricsWindowIsOpen;
}  // namespace GlobalMethods

namespace LyricDisplays {

int SmallLyricPointSize() {
  return Main::ConvertFontSize(
      platform::ValInt(PrefsStore::GetPrefString(QStringLiteral("LyricSmallFontSize"), QStringLiteral("5"))));
}

int FullScreenLyricPointSize() {
  return static_cast<int>(SmallLyricPointSize() * GlobalMethods::GetLyricScale());
}

QString DisplayText(const QString& storedLyric, bool fullScreen) {
  return fullScreen ? GlobalMethods::ConvertLyricsToFullScreenSize(storedLyric) : storedLyric;
}

int FitLyricToHeight(QTextDocument& shown, double height) {
  int left = 0;
  // The height is measured anew after each removal. With a single paragraph left NextBlock could
  // not move and nothing would be removed, so the blockCount test is what ends the loop there.
  while (shown.size().height() > height && shown.blockCount() > 1) {
    const QTextBlock first = shown.firstBlock();
    if (!first.text().trimmed().isEmpty()) break;
    QTextCursor cursor(first);
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    ++left;
  }
  return left;
}

}  // namespace LyricDisplays

std::vector<LyricRow> LyricListRows(const platform::CellTable& list) {
  std::vector<LyricRow> rows;
  rows.reserve(list.ListCount());
  for (int r = 0; r < list.ListCount(); ++r)
    rows.push_back(LyricRow{list.Cell(r, 0), list.Cell(r, 1), list.Cell(r, 2), list.Cell(r, 3)});
  return rows;
}

void SetLyricListRows(platform::CellTable& list, const std::vector<LyricRow>& rows) {
  list.DeleteAllRows();
  for (const LyricRow& row : rows) list.AddRow(QStringList{row.Text, row.TimeCode, row.Seconds, row.Color});
}
