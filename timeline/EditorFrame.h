#pragma once
// The decisions of the timeline editors' window frame, kept apart from the
// windows so that they can be checked as tables: the keys, the question asked
// before unsaved work is dropped, which controls come back after the wave
// picture is built, and the smallest frame.
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace TimelineEditor {

// ---- Keys ----

enum class KeyCommand { None, AddEvent, PlayPause, RemoveSelected, NudgeLeft, NudgeRight };

struct KeyResult {
  KeyCommand command = KeyCommand::None;
  bool consumed = false;  // what the key handler reports to its caller
};

// The command of a typed key (platform::Keys code: the character, 8 and 127
// for the delete keys, 28 and 29 for the arrows; letters in either case).
// Space adds an event only while the add button is enabled, and is consumed
// either way; the delete keys are passed on as not consumed.
KeyResult CommandForKey(int keyCode, bool addButtonEnabled);

// ---- The question before unsaved work is dropped ----

// The commands that drop the document shown: closing the editor, opening
// another document, opening a recent one, starting a new one.
enum class FileCommand { Quit, Open, OpenRecent, New };

enum class Answer { Save, DontSave, Cancel };
// How the save asked for by Save went.
enum class SaveResult { Written, Cancelled, Failed };

// The question's two texts for a document kind ("MIDI sequence"), as the
// editor's traits word it: a kind that carries a line break ("light\nshow")
// breaks the question there, and the tab of the New question follows the kind.
struct QuestionTexts {
  QString question;
  QString detail;
};
QuestionTexts SaveQuestionTexts(const QString& documentKind, FileCommand command);

// Whether the command must ask first.
bool MustAsk(bool needsSaving, bool quitConfirmed);

// What follows an answer (and, for Save, the save's result).
struct Decision {
  bool goOn = false;          // the command goes on (closes, opens, empties)
  bool changesDropped = false;  // Don't Save: the close goes through without asking again
  bool beep = false;          // a save dialog the user cancelled
};
Decision Decide(Answer answer, SaveResult saved);

// ---- Start-up enabling ----

// When a control disabled while the wave picture is built comes back.
enum class EnableRule {
  Always,
  WhenLibraryEventSelected,   // the add button: a library event is chosen
  WhenPictureAndZoomed,       // the scroll bar: a picture, zoomed in
  WhenPicture,                // the zoom control
  Never,                      // enabled by the choice made in its row
};

struct StartupControl {
  QString name;  // the control's name in its window
  EnableRule rule = EnableRule::Always;
};

struct StartupFacts {
  bool hasPicture = false;
  bool zoomIsOne = true;
  bool libraryEventSelected = false;
};

// True when the control is enabled after start-up; false leaves it as it is.
bool EnablesAfterStartup(EnableRule rule, const StartupFacts& facts);

// ---- Frame ----

// The frame grown to at least the minimum size; the position stays.
QRect AtLeastMinimumSize(const QRect& frame, const QSize& minimum);

}  // namespace TimelineEditor
