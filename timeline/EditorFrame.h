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

// The frame's commands a key runs; EditorsOwn: the editor's own handler
// takes the key.
enum class KeyCommand { None, AddEvent, PlayPause, RemoveSelected, NudgeLeft, NudgeRight, EditorsOwn };

struct KeyResult {
  KeyCommand command = KeyCommand::None;
  bool consumed = false;  // what the key handler reports to its caller
};

// One key of an editor's key table (platform::Keys code: the character, 8
// and 127 for the delete keys, 28 to 31 for the arrows; a letter once per case).
struct KeyBinding {
  // While the add button is disabled the key runs its command all the same,
  // is taken as `consumed` says but runs nothing, or is not taken.
  enum class WithoutAdd { Runs, RunsNothing, NotTaken };
  int keyCode;
  KeyCommand command;
  bool consumed = true;  // EditorsOwn: the editor's handler says
  WithoutAdd withoutAdd = WithoutAdd::Runs;
};
using KeyTable = std::vector<KeyBinding>;

// The keys of an editor whose kind names no table of its own: Space adds an
// event only while the add button is enabled, and is consumed either way;
// Z and / play or pause; the delete keys remove the selected rows and are
// passed on as not consumed; the left and right arrows nudge.
const KeyTable& SharedKeys();

// The command of a typed key in `keys`; a key the table does not name runs
// nothing and is not consumed.
KeyResult CommandForKey(const KeyTable& keys, int keyCode, bool addButtonEnabled);

// ---- The question before unsaved work is dropped ----

// The commands that drop the document shown: closing the editor, opening
// another document, opening a recent one, starting a new one.
enum class FileCommand { Quit, Open, OpenRecent, New };

enum class Answer { Save, DontSave, Cancel };
// How the save asked for by Save went.
enum class SaveResult { Written, Cancelled, Failed };

// The question's two texts for a document kind, as the editor's traits word
// it: a kind that carries a line break breaks the question there, and the tab of the New question follows the kind.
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
  ByEditor,                   // the editor's own rule (EditorPanel::EnableAfterStartup)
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
