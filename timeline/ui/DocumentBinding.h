#pragma once
// A timeline editor's document binding: the rows the editor edits, the
// document that ties them to a file, the one unsaved-changes flag, and the
// File commands over them (Save, Save As, Open, Open Recent, New, the one
// question before unsaved work is dropped, the recent list). Every save
// through a dialog and every message goes through app/ui/SaveFlow, and a save
// that would write the file another open editor holds asks first.
//
// What differs between the editors is data: a DocumentTable (where the
// dialogs open, the file type and extension, the messages, and how the
// document writes, reads and empties itself). An editor whose file is
// written by a rule of its own binds rows only: it never
// has unsaved changes and nothing is asked.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "app/ui/SaveFlow.h"
#include "platform/FileErrors.h"
#include "platform/FolderItem.h"
#include "timeline/EditorFrame.h"
#include "timeline/RowSchema.h"
#include "timeline/SequenceDocument.h"
#include "timeline/TimelineRows.h"

namespace platform {
class Window;
}

namespace timeline {

// An editor's document files as the dialogs and the messages name them.
struct DocumentFiles {
  QString folderPreference;  // the preference that keeps the dialogs' folder
  QString fileType;          // the dialogs' file type (app/FileTypes)
  QString extension;         // ".mds": on the suggested name, and put on a chosen name that lacks it
  // The message of a failed write; "<file>" in its text stands for the file's name.
  SaveFlow::Message saveFailure;
  // A file that cannot be read: this message for none, else
  // `cannotOpenFile` + its name + ".".
  QString cannotOpen;
  QString cannotOpenFile;  // the message's start before the file's name
};

// One editor's document: its files and what the binding asks of it.
template <class Doc>
struct DocumentTable {
  DocumentFiles files;
  bool Doc::*fileExists = nullptr;            // Save writes to the tied file without a dialog
  platform::FolderItem Doc::*file = nullptr;  // the tied file
  // Writes the rows to a file and ties the document to it (a failure changes nothing).
  std::function<platform::SaveOutcome(Doc&, const platform::FolderItem&)> write;
  // Replaces the rows by the file's; false (nothing changed) when it cannot be read.
  std::function<bool(Doc&, const platform::FolderItem&)> read;
  // File > New: no rows and no file tied.
  std::function<void(Doc&)> clear;
  // After an open of a file (read or not) and after New: the editor's own
  // state that follows the document.
  std::function<void()> replaced;
  // After New, last: the editor's controls back to their start.
  std::function<void()> cleared;
};

// A table from the document's own members: whether it has its file, the
// file, its write, its read and its New.
template <class Doc, class Write, class Read, class Clear>
DocumentTable<Doc> TableOf(DocumentFiles files, bool Doc::*fileExists, platform::FolderItem Doc::*file, Write write,
                           Read read, Clear clear) {
  return {std::move(files), fileExists, file, std::move(write), std::move(read), std::move(clear), {}, {}};
}

// The document's part of the File commands, its type erased.
struct DocumentOps {
  DocumentFiles files;
  SequenceDocument* document = nullptr;
  std::function<bool()> fileExists;
  std::function<platform::FolderItem()> file;
  std::function<platform::SaveOutcome(const platform::FolderItem&)> write;
  std::function<bool(const platform::FolderItem&)> read;
  std::function<void()> clear, replaced, cleared;
  std::function<void()> modified;  // the document's own WindowModified
  // The title of another open editor whose document is tied to a file (its
  // saves ask before they write over that file); none: no other editor is asked about.
  SaveFlow::HeldBy heldBy;
};

template <class Doc>
DocumentOps OpsOf(Doc& doc, DocumentTable<Doc> table) {
  DocumentOps ops;
  ops.files = std::move(table.files);
  ops.document = &doc;
  ops.fileExists = [&doc, member = table.fileExists] { return doc.*member; };
  ops.file = [&doc, member = table.file] { return doc.*member; };
  ops.write = [&doc, write = std::move(table.write)](const platform::FolderItem& f) { return write(doc, f); };
  ops.read = [&doc, read = std::move(table.read)](const platform::FolderItem& f) { return read(doc, f); };
  ops.clear = [&doc, clear = std::move(table.clear)] { clear(doc); };
  ops.replaced = std::move(table.replaced);
  ops.cleared = std::move(table.cleared);
  ops.modified = [&doc] { doc.WindowModified(); };
  return ops;
}

// The message of a failed write of `file`.
SaveFlow::Message SaveFailure(const DocumentFiles& files, const platform::FolderItem& file);
// The saves and the open over a document, each reporting its failure once.
// Writes the document to its tied file; `cancelled`, when given, is told
// that the user would not save over a file another editor holds.
bool SaveToTiedFile(const DocumentOps& ops, bool* cancelled = nullptr);
// Asks for a file in the table's folder, suggesting `songTitle` and the
// extension ("Untitled" for no title); a cancelled dialog or replace
// question marks the save cancelled.
TimelineEditor::SaveResult SaveWithDialog(const DocumentOps& ops, const QString& songTitle);
// Reads `file` into the document; one that cannot be read is reported as damaged.
bool OpenReporting(const DocumentOps& ops, const platform::FolderItem& file);

// What the binding asks of the editor window around it.
struct BindingHost {
  platform::Window* window = nullptr;              // the modified mark, the menus' enabling, Quit's close
  QString documentKind;                            // the document's name in the save question
  QString recentPrefix;                            // the recent files' preferences' prefix; "" for none
  QString songTitle;                               // the title a save suggests
};

class DocumentBinding : public QObject {
  Q_OBJECT
 public:
  explicit DocumentBinding(BindingHost host);
  ~DocumentBinding() override;

  // Rows only, no document (the editor hears their edits through the
  // frame's rows-edited notification).
  TimelineRows& BindRows(const RowSchema& schema);
  // The rows and the document made over them (the binding's hooks given).
  template <class Doc>
  Doc& Bind(const RowSchema& schema, DocumentTable<Doc> table) {
    TimelineRows& rows = BindRows(schema);
    auto document = std::make_unique<Doc>(rows, Hooks());
    Doc& doc = *document;
    ops_ = OpsOf(doc, std::move(table));
    ops_.heldBy = [this](const platform::FolderItem& file) { return HolderOf(file); };
    document_ = std::move(document);
    return doc;
  }

  TimelineRows* Rows() const { return rows_.get(); }
  SequenceDocument* Document() const { return document_.get(); }

  // ---- the one unsaved-changes flag (the document's) ----
  bool NeedsSaving() const { return document_ && document_->WindowNeedsSaving; }
  // Set or cleared with the window's mark, the menus left as they are.
  void SetNeedsSaving(bool needsSaving);
  // The rows were edited: an edit that modified them sets the flag.
  void RowsEdited(const Edit& edit);
  // The document changed: File > Save on, the flag and the mark set.
  void Modified();

  // ---- the File commands ----
  // Save: to the tied file, else through the dialog.
  TimelineEditor::SaveResult Save();
  // Save As: always the dialog; File > Save then follows the flag.
  bool SaveAs();
  bool Open();
  // The recent entry `index` (0-4, its slot less one): the file it named
  // before any save made first. An entry whose file has gone is reported,
  // except after Don't Save, which then opens nothing and says nothing.
  bool OpenRecent(int index);
  bool New();
  // Asks when there are unsaved changes; true when the command may go on.
  // A save dialog the user dismissed brings the question back with the
  // alert sound. `answered`, when given, is told the answer that ended the
  // question (Save also when nothing was asked).
  bool SaveBefore(TimelineEditor::FileCommand command, TimelineEditor::Answer* answered = nullptr);
  // The title of another open editor (shown) whose document is tied to
  // `file`; nothing when none is.
  std::optional<QString> HolderOf(const platform::FolderItem& file) const;
  // Refills the shared Open Recent submenu from the recent list, enables it
  // when it has items and runs the menu enabling.
  void BuildRecentMenu();

 private:
  DocumentHooks Hooks();
  TimelineEditor::SaveResult DialogSave();
  void Opened(bool read);

  BindingHost host_;
  std::unique_ptr<TimelineRows> rows_;
  std::unique_ptr<SequenceDocument> document_;
  DocumentOps ops_;
  bool quitConfirmed_ = false;  // the question before closing went on: not asked again

 signals:
  // The document's rows were replaced (opened, new, reverted): the views show them.
  void rowsReplaced(const Edit& edit);
};

// The window's unsaved-changes flag under its own name: a view of the
// binding's one flag, read and set as a bool.
class NeedsSavingFlag {
 public:
  void Attach(DocumentBinding* binding) { binding_ = binding; }
  operator bool() const { return binding_ && binding_->NeedsSaving(); }
  NeedsSavingFlag& operator=(bool needsSaving) {
    if (binding_) binding_->SetNeedsSaving(needsSaving);
    return *this;
  }
  NeedsSavingFlag& operator=(const NeedsSavingFlag&) = delete;

 private:
  DocumentBinding* binding_ = nullptr;
};

}  // namespace timeline
