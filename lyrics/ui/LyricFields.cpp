#include "lyrics/ui/LyricFields.h"

#include <QColor>
#include <QTextDocument>

#include "app/PrefsStore.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricRichText.h"
#include "lyrics/LyricScaling.h"
#include "platform/CellTable.h"
#include "platform/ModuleState.h"

namespace {
struct State {
  QPointer<platform::RichTextField> LyricWindowField;
};
platform::ModuleState<State> state("LyricFields");
}  // namespace

namespace LyricDisplays {

QPointer<platform::RichTextField>& LyricWindowField = state->LyricWindowField;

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

void ShowEditorLyricRow(const platform::CellTable& list, platform::RichTextField& field) {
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

void ReloadScaledLyric(platform::RichTextField& field, const QString& currentLyric, int points) {
  field.SetDefaultFontSize(points);
  const bool isDocument = currentLyric.left(6).compare(QLatin1String("{\\rtf1"), Qt::CaseInsensitive) == 0;
  // Shown like every lyric: within the field's area.
  ShowLyric(field, isDocument ? GlobalMethods::ConvertLyricsToFullScreenSize(currentLyric) : currentLyric);
  field.viewport()->update();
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
