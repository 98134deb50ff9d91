/*
 * Turns the facts an editor window hands in into decisions, touching no window itself. A key goes
 * through a key table to a command; a file command goes through MustAsk, the question's texts and
 * Decide. Each function depends on its arguments alone, so the caller carries out the result.
 */
#include "timeline/EditorFrame.h"

#include <QChar>

namespace TimelineEditor {

const KeyTable& SharedKeys() {
  using W = KeyBinding::WithoutAdd;
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid.
  static const KeyTable keys = {
      {' ', KeyCommand::AddEvent, true, W::RunsNothing},
      {'z', KeyCommand::PlayPause},
      {'Z', KeyCommand::PlayPause},
      {'/', KeyCommand::PlayPause},
      {8, KeyCommand::RemoveSelected, false},
      {127, KeyCommand::RemoveSelected, false},
      {28, KeyCommand::NudgeLeft},
      {29, KeyCommand::NudgeRight},
  };
  return keys;
}

// The first entry with the key's code decides, and a later one with the same code is not reached.
// With the shared keys and the add button disabled, Space gives None but consumed, while Z still
// plays or pauses.
KeyResult CommandForKey(const KeyTable& keys, int keyCode, bool addButtonEnabled) {
  for (const KeyBinding& key : keys) {
    if (key.keyCode != keyCode) continue;
    if (addButtonEnabled || key.withoutAdd == KeyBinding::WithoutAdd::Runs) return {key.command, key.consumed};
    if (key.withoutAdd == KeyBinding::WithoutAdd::RunsNothing) return {KeyCommand::None, key.consumed};
    return {};
  }
  return {};
}

QuestionTexts SaveQuestionTexts(const QString& documentKind, FileCommand command) {
  QString when;
  switch (command) {
    case FileCommand::Quit:
      when = QStringLiteral("quitting");
      break;
    case FileCommand::Open:
    case FileCommand::OpenRecent:
      when = QStringLiteral("opening another one");
      break;
    case FileCommand::New:
      when = QStringLiteral("making a new one");
      break;
  }
  // The question before New has a tab where the others have a space.
  const QString gap = command == FileCommand::New ? QStringLiteral("\t") : QStringLiteral(" ");
  // The kind goes in unchanged: "playlist" with Quit asks "Do you want to save changes to this
  // playlist before quitting?"
  return {QStringLiteral("Do you want to save changes to this ") + documentKind + gap + QStringLiteral("before ") +
              when + QStringLiteral("?"),
          QStringLiteral("If you don't save, your changes will be lost.")};
}

bool MustAsk(bool needsSaving, bool quitConfirmed) { return needsSaving && !quitConfirmed; }

Decision Decide(Answer answer, SaveResult saved) {
  switch (answer) {
    case Answer::Save:
      switch (saved) {
        case SaveResult::Written:
          return {true, false, false};
        case SaveResult::Cancelled:
          return {false, false, true};
        case SaveResult::Failed:
          // The failure has been reported; the changes are kept.
          return {false, false, false};
      }
      break;
    case Answer::DontSave:
      return {true, true, false};
    case Answer::Cancel:
      break;
  }
  // Cancel ends here with every flag false: the command stops, without a beep.
  return {};
}

bool EnablesAfterStartup(EnableRule rule, const StartupFacts& facts) {
  switch (rule) {
    case EnableRule::Always:
      return true;
    case EnableRule::WhenLibraryEventSelected:
      return facts.libraryEventSelected;
    case EnableRule::WhenPictureAndZoomed:
      return facts.hasPicture && !facts.zoomIsOne;
    case EnableRule::WhenPicture:
      return facts.hasPicture;
    case EnableRule::Never:
    case EnableRule::ByEditor:
      return false;
  }
  return false;
}

// Width and height grow separately, with the left and top edges fixed: 300 x 100 with a minimum of
// 400 x 80 becomes 400 x 100.
QRect AtLeastMinimumSize(const QRect& frame, const QSize& minimum) {
  QRect grown = frame;
  if (grown.width() < minimum.width()) grown.setWidth(minimum.width());
  if (grown.height() < minimum.height()) grown.setHeight(minimum.height());
  return grown;
}

}  // namespace TimelineEditor
