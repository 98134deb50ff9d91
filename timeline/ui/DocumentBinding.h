#pragma once
// A timeline editor's document binding: the rows the editor edits, the
// document that ties them to a file, the one unsaved-changes flag, and the
// File commands over them (Save, Save As, Open, Open Recent, New, the one
// question before unsaved work is dropped, the recent list). Every save
// through a dialog and every message goes through app/ui/SaveFlow, and a save
// that would write the file another open editor holds asks first.
//
// What differs between the editors is data, DocumentFiles (where the
// dialogs open, the file type and extension, the messages), and the
// document itself, which writes, reads and empties itself (SequenceDocument);
// the binding is the document's host.
//
// There is one way to bind: Bind<Doc>(schema, files, more...), which makes
// the rows and the document over them. A document whose type says
// `writtenOnClose` (EditorDocument) is written by a rule of its own as its
// editor closes (the lyrics editor's, to the song's lyric file). Under that
// flag the binding keeps no unsaved changes (neither the flag nor the
// window's modified mark is ever set), asks nothing before work is dropped,
// and its File commands (Save, Save As, Open, Open Recent, New) leave the
// rows, the document and every file alone, returning what they return when
// there is nothing to do. Such a document is bound with no files (`{}`).
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <type_traits>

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
  // A file read with lines left out (SequenceDocument::LinesLeftOut); "<file>"
  // stands for the file's name. Formats that leave out no line need none.
  QString linesLeftOut = {};
};

// The message of a failed write of `file`.
SaveFlow::Message SaveFailure(const DocumentFiles& files, const platform::FolderItem& file);
// The saves and the open over a document, each reporting its failure once;
// `heldBy` names another open editor that holds a file (none: nobody is asked about).
// Writes the document to its tied file; `cancelled`, when given, is told
// that the user would not save over a file another editor holds.
bool SaveToTiedFile(SequenceDocument& document, const DocumentFiles& files, const SaveFlow::HeldBy& heldBy = {},
                    bool* cancelled = nullptr);
// Asks for a file in the files' folder, suggesting `songTitle` and the
// extension ("Untitled" for no title); a cancelled dialog or replace
// question marks the save cancelled.
TimelineEditor::SaveResult SaveWithDialog(SequenceDocument& document, const DocumentFiles& files,
                                          const QString& songTitle, const SaveFlow::HeldBy& heldBy = {});
// Reads `file` into the document (SequenceDocument::ReadFile); one that
// cannot be read is reported as damaged (ReportDamaged), one read with lines
// left out says which (ReportLinesLeftOut).
bool OpenReporting(SequenceDocument& document, const DocumentFiles& files, const platform::FolderItem& file);
// The damaged-file message for `file` (the files' `cannotOpen` for none).
void ReportDamaged(const DocumentFiles& files, const platform::FolderItem& file);
// After `file` was read into the document: when lines were left out, the
// files' `linesLeftOut` message over which lines they were.
void ReportLinesLeftOut(const DocumentFiles& files, const SequenceDocument& document,
                        const platform::FolderItem& file);

// What the binding asks of the editor window around it.
struct BindingHost {
  platform::Window* window = nullptr;              // the modified mark, the menus' enabling, Quit's close
  QString documentKind;                            // the document's name in the save question
  QString recentPrefix;                            // the recent files' preferences' prefix; "" for none
  QString songTitle;                               // the title a save suggests
};

class DocumentBinding : public QObject, private DocumentHost {
  Q_OBJECT
 public:
  explicit DocumentBinding(BindingHost host);
  ~DocumentBinding() override;

  // The rows and the document made over them, the binding its host (`more`:
  // what else the document is made with); `files` name its files. The
  // editor hears every edit of the rows through the frame's rows-edited
  // notification.
  template <class Doc, class... More>
  Doc& Bind(const RowSchema& schema, DocumentFiles files, More&&... more) {
    static_assert(std::is_base_of_v<EditorDocument, Doc>);
    static_assert(Doc::writtenOnClose || std::is_base_of_v<SequenceDocument, Doc>,
                  "a document the File commands save, open and empty is a SequenceDocument");
    document_ = nullptr;
    bound_.reset();
    rows_ = std::make_unique<TimelineRows>(schema);
    auto document = std::make_unique<Doc>(*rows_, static_cast<DocumentHost*>(this), std::forward<More>(more)...);
    Doc& doc = *document;
    if constexpr (!Doc::writtenOnClose) document_ = &doc;
    files_ = std::move(files);
    bound_ = std::move(document);
    return doc;
  }

  TimelineRows* Rows() const { return rows_.get(); }
  // The document of the File commands; none before a binding and for a
  // document written on close.
  SequenceDocument* Document() const { return document_; }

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

 signals:
  // The document's rows were replaced (opened, new, reverted): the views show them.
  void rowsReplaced(const Edit& edit);
  // After an open of a file (read or not) and after New: the editor's own
  // state that follows the document.
  void documentReplaced();
  // After New, last: the editor's controls back to their start.
  void documentCleared();

 private:
  // What the document tells the window.
  void ShowRows(const Edit& edit) override;
  void TidyRecent(const platform::FolderItem& file) override;
  void SetWindowModifiedMark(bool modified) override;
  void SetFileMenuStates(std::optional<bool> fileSave, std::optional<bool> fileSaveAs) override;

  TimelineEditor::SaveResult DialogSave();
  void Opened(bool read);

  BindingHost host_;
  std::unique_ptr<TimelineRows> rows_;
  std::unique_ptr<EditorDocument> bound_;  // made over rows_, gone before them
  // bound_ as the File commands' document; none when it is written on close,
  // and then every command returns before it would touch one.
  SequenceDocument* document_ = nullptr;
  DocumentFiles files_;
  bool quitConfirmed_ = false;  // the question before closing went on: not asked again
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
