/*
 * Puts lyrics into rich-text fields, fits them to the space there, and restyles text on request. A
 * stored lyric passes through ShowLyric, which loads the text before fitting it, whether it comes
 * from an editor row, a reload at full-screen size or the lyric window. The lyric window's field
 * is shared through one module-wide pointer, tested before each use here. The change operations
 * work on a plain QTextEdit and share one merge routine.
 */
#include "lyrics/ui/LyricFields.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "app/PrefsStore.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricRichText.h"
#include "lyrics/LyricScaling.h"
#include "platform/CellTable.h"
#include "platform/ModuleState.h"

namespace {
struct State {
  // A QPointer turns null by itself when the field is destroyed, so the tests below also cover a
  // window that has gone.
  QPointer<platform::RichTextField> LyricWindowField;
};
platform::ModuleState<State> state("LyricFields");
}  // namespace

namespace LyricDisplays {

// A reference into the state above, not a second pointer: assigning to it changes the shared one.
// It has to follow the definition of state, which it reads when initialised.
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
  // The width has to be set before the fit, since the text's height depends on where its lines
  // wrap.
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
  // Six characters are the whole RTF opening, so "{\RTF1\ansi" counts as a document and is
  // converted, while "Hello" or an empty lyric is shown as it stands.
  const bool isDocument = currentLyric.left(6).compare(QLatin1String("{\\rtf1"), Qt::CaseInsensitive) == 0;
  // Shown like every lyric: within the field's area.
  ShowLyric(field, isDocument ? GlobalMethods::ConvertLyricsToFullScreenSize(currentLyric) : currentLyric);
  field.viewport()->update();
}

namespace {

// The edit every change operation makes: on the selection, else on the word
// at the caret, else on what is typed next.
void MergeIntoSelectionOrWord(QTextEdit& field, const QTextCharFormat& format) {
  if (field.isReadOnly()) return;
  QTextCursor cursor = field.textCursor();
  // textCursor() returns a copy, so the word is restyled without becoming selected on screen.
  // Where no word touches the caret, the selection stays empty and the typing style changes
  // instead.
  if (!cursor.hasSelection()) cursor.select(QTextCursor::WordUnderCursor);
  if (cursor.hasSelection()) {
    cursor.mergeCharFormat(format);
  } else {
    field.mergeCurrentCharFormat(format);
  }
}
}  // namespace

void ChangeSize(QTextEdit& field, int points) {
  if (points <= 0) return;
  QTextCharFormat format;
  format.setFontPointSize(points);
  MergeIntoSelectionOrWord(field, format);
}

void ChangeFont(QTextEdit& field, const QString& family) {
  if (family.isEmpty()) return;
  QTextCharFormat format;
  format.setFontFamilies({family});
  MergeIntoSelectionOrWord(field, format);
}

void ChangeTextColor(QTextEdit& field, const QColor& colour) {
  QTextCharFormat format;
  format.setForeground(colour);
  MergeIntoSelectionOrWord(field, format);
}

void ShowInLyricWindow(const QString& storedLyric) {
  if (!GlobalMethods::AltLyricDisplayShown || !LyricWindowField) return;
  ShowLyric(*LyricWindowField, DisplayText(storedLyric, true));
}

void ClearLyricWindow() {
  if (GlobalMethods::AltLyricDisplayShown && LyricWindowField) ClearLyric(*LyricWindowField);
}

// Tests the open flag, not AltLyricDisplayShown, so it can clear the field even while
// ShowInLyricWindow would show nothing.
void ClearLyricWindowIfOpen() {
  if (GlobalMethods::LyricsWindowIsOpen && LyricWindowField) ClearLyric(*LyricWindowField);
}

}  // namespace LyricDisplays
