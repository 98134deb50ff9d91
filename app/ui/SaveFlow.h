#pragma once
// The one way a document is saved through a save dialog, and the one message
// for a file that cannot be read. Every editor's Save As, Save with dialog and
// Open goes through here; the documents themselves only read and write and
// say how it went (platform::SaveOutcome).
//
// The save: the dialog opens in the document's folder with its suggested
// name; a name the document cannot take is refused with its message; the
// extension goes on first (when the name lacks it, in any letter case), and
// when that longer name is taken the user is asked about replacing it, so the
// question is always about the file really replaced; when another open
// window holds that file, the user is asked before saving over it; the
// document then writes itself safely (the old file stays unless every write
// succeeded), and a failed write is reported once, with the system's reason
// under the text.
#include <QString>
#include <functional>
#include <optional>

#include "platform/FileErrors.h"
#include "platform/FolderItem.h"

namespace SaveFlow {

// The two texts of an alert.
struct Message {
  QString text;
  QString detail;
};

// Where a save goes: the name chosen in the dialog and the final name (the
// chosen one, with the extension when it lacked it), with what stood there
// before the write.
struct Target {
  platform::FolderItem chosen;
  platform::FolderItem file;
  bool chosenExisted = false;  // something stood under the chosen name
  bool replaced = false;       // the final file existed
};

// The title of another open window that holds a file as its document, or
// nothing when none does.
using HeldBy = std::function<std::optional<QString>(const platform::FolderItem& file)>;

// Whether a save may write `file`: when another open window holds it, the
// user is asked first (two windows saving one file take each other's work
// away); true when none holds it or the user goes on.
bool MayWrite(const platform::FolderItem& file, const HeldBy& heldBy);

struct Request {
  QString startFolder;    // where the dialog opens (absolute path)
  QString suggestedName;  // "" for none
  QString fileType;       // the file type name(s) of the dialog's filter (see FileTypes)
  QString extension;      // ".lsh": put on a chosen name that lacks it
  // A chosen name the document cannot take: the message that refuses it (the
  // save is then refused, with nothing written), or nothing to go on.
  std::function<std::optional<Message>(const platform::FolderItem& chosen)> refuseName;
  // Another open window holding the final file: asked about before the write
  // (declined: cancelled, nothing written).
  HeldBy heldBy;
  // The document's own safe write of target.file.
  std::function<platform::SaveOutcome(const Target& target)> write;
  // The message for a failed write; the reason goes on a line under its detail.
  std::function<Message(const Target& target)> failure;
};

struct Result {
  // Written; Cancelled for a cancelled dialog or replace question, or a
  // folder of the longer name; Refused for a refused name, Failed or Refused
  // for a write that did not happen (all already reported).
  platform::SaveOutcome outcome = platform::SaveOutcome::Cancelled();
  Target target;  // as far as the flow came: none where it stopped before
};

Result SaveWithDialog(const Request& request);

// The one failure message: `message.text` over `message.detail` with the
// outcome's reason on a line below; for a refusal, `message.text` over the
// refusal's reason. Nothing for an outcome written or cancelled. True when
// the outcome is Written.
bool ReportOutcome(const platform::SaveOutcome& outcome, const Message& message);
// The same message handed to `tell` (a stage notice during a show) rather
// than to the shared alert.
bool ReportOutcome(const platform::SaveOutcome& outcome, const Message& message,
                   const std::function<void(const QString& text, const QString& detail)>& tell);

// "The file is either damaged, missing, or of the wrong format."
QString DamagedFileText();
// The one message for a file that cannot be read: `text` (e.g. "Could not
// open the lightshow file Encore.lsh.") over DamagedFileText().
void ReportDamagedFile(const QString& text);

}  // namespace SaveFlow
