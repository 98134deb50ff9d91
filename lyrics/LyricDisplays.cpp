#include "lyrics/LyricDisplays.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "app/Main.h"
#include "app/PrefsStore.h"
#include "lyrics/LyricRichText.h"
#include "lyrics/LyricScaling.h"
#include "platform/ModuleState.h"
#include "platform/NumberText.h"

namespace {
struct State {
  bool FullScreenLyrics = false;
  bool AltLyricDisplayShown = false;
  bool LyricsWindowIsOpen = false;
  QPointer<platform::RichTextField> LyricWindowField;
};
platform::ModuleState<State> state("LyricDisplays");
}  // namespace

namespace GlobalMethods {
bool& FullScreenLyrics = state->FullScreenLyrics;
bool& AltLyricDisplayShown = state->AltLyricDisplayShown;
bool& LyricsWindowIsOpen = state->LyricsWindowIsOpen;
}  // namespace GlobalMethods

namespace LyricDisplays {

QPointer<platform::RichTextField>& LyricWindowField = state->LyricWindowField;

int SmallLyricPointSize() {
  return Main::ConvertFontSize(
      platform::ValInt(PrefsStore::GetPrefString(QStringLiteral("LyricSmallFontSize"), QStringLiteral("5"))));
}

int FullScreenLyricPointSize() {
  return static_cast<int>(SmallLyricPointSize() * GlobalMethods::GetLyricScale());
}

void StyleLyricField(platform::RichTextField& field) {
  field.SetCenterAlignment();
  field.SetDefaultFont(PrefsStore::GetPrefString(QStringLiteral("LyricFont"), GlobalMethods::DefaultLyricFont()),
                       SmallLyricPointSize());
  field.SetPageBackgroundColor(PrefsStore::GetPrefColor(QStringLiteral("LyricDisplayColor"), QColor(0, 0, 0)));
  field.SetDefaultTextColor(PrefsStore::GetPrefColor(QStringLiteral("LyricDisplayTextColor"), QColor(255, 255, 255)));
  field.SetViewMargins(0.06);
  field.Resize();
  field.viewport()->update();
}

QString DisplayText(const QString& storedLyric, bool fullScreen) {
  return fullScreen ? GlobalMethods::ConvertLyricsToFullScreenSize(storedLyric) : storedLyric;
}

int FitLyricToHeight(QTextDocument& shown, double height) {
  int left = 0;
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

int FitLyricToField(platform::RichTextField& field) {
  // The text area from the field's own bounds: a field not shown yet has
  // neither laid out its text area nor wrapped its text to it.
  const QRect area = field.TextArea();
  if (!field.isVisible() && field.lineWrapMode() == QTextEdit::WidgetWidth)
    field.document()->setTextWidth(area.width());
  return FitLyricToHeight(*field.document(), area.height());
}

void ShowLyric(platform::RichTextField& field, const QString& text) {
  field.SetRTF(text);
  FitLyricToField(field);
}

void ClearLyric(platform::RichTextField& field) {
  field.DeleteAll();
  field.viewport()->update();
}

void ShowEditorLyricRow(const platform::ListBox& list, platform::RichTextField& field) {
  const int row = list.ListIndex();
  if (row < 0) {
    ClearLyric(field);
    return;
  }
  ShowEditorLyric(field, list.Cell(row, 0));
}

void ShowEditorLyric(platform::RichTextField& field, const QString& storedLyric) {
  field.DeleteAll();
  ShowLyric(field, storedLyric);
  field.Resize();
}

void ShowInLyricWindow(const QString& storedLyric) {
  if (!GlobalMethods::AltLyricDisplayShown || !LyricWindowField) return;
  ShowLyric(*LyricWindowField, DisplayText(storedLyric, true));
}

void ClearLyricWindow() {
  if (GlobalMethods::AltLyricDisplayShown && LyricWindowField) ClearLyric(*LyricWindowField);
}

void ClearLyricWindowIfOpen() {
  if (GlobalMethods::LyricsWindowIsOpen && LyricWindowField) ClearLyric(*LyricWindowField);
}

}  // namespace LyricDisplays

std::vector<LyricRow> LyricListRows(const platform::ListBox& list) {
  std::vector<LyricRow> rows;
  rows.reserve(list.ListCount());
  for (int r = 0; r < list.ListCount(); ++r)
    rows.push_back(LyricRow{list.Cell(r, 0), list.Cell(r, 1), list.Cell(r, 2), list.Cell(r, 3)});
  return rows;
}

void SetLyricListRows(platform::ListBox& list, const std::vector<LyricRow>& rows) {
  list.DeleteAllRows();
  for (const LyricRow& row : rows) list.AddRow(QStringList{row.Text, row.TimeCode, row.Seconds, row.Color});
}
