#pragma once
// How documents name the user's files (a Base64 persistent reference, or a
// plain absolute path in old files), and the repair that runs when such a
// name no longer leads to a file: a same-named file of the kind's folder is
// proposed, then the user is asked to pick one.
#include <QString>
#include <functional>

#include "platform/FolderItem.h"

// The kinds of file a repair can look for.
namespace FileKindTag {
extern const QString Audio;   // the song's audio or MIDI file
extern const QString Light;   // light show
extern const QString MIDI;    // MIDI event sequence (not a MIDI song)
extern const QString HKey;    // hotkey sequence
extern const QString LightE;  // ending light scene
extern const QString MIDIE;   // ending MIDI event
extern const QString HKeyE;   // ending hotkey
}  // namespace FileKindTag

// What a kind tag fixes; an unknown tag gives no preference, no extension,
// no filter and "unknown file type ".
struct FileKind {
  QString folderPreference;  // "" for Audio (the audio folder) and unknown tags
  QString extension;         // ".lsh"...; "" for Audio and unknown tags
  QString filter;            // file-type name for the file dialog
  QString kindWords;         // ends with one blank
};
FileKind FileKindOf(const QString& kindTag);
// The folder searched and offered for the kind: the audio folder for Audio,
// else the preference folder (the default folder when unset or gone).
platform::FolderItem FileKindFolder(const QString& kindTag);

// The text documents store for a file; "" for none.
QString MakeSavedFileReference(const platform::FolderItem& file);
// The existing file (not a folder) the text names: first as a reference,
// then, with `pathStep`, as a native absolute path. None otherwise.
platform::FolderItem ResolveSavedFileReference(const QString& text, bool pathStep = true);

// Where the repair's questions put their answers; a null pointer is not written.
struct FileReplaceAnswers {
  bool* useSubstitute = nullptr;          // UseSubstituteFile
  bool* substituteAll = nullptr;          // SubstituteAllFiles
  platform::FolderItem* manual = nullptr; // ManuallyReplacedFile
};

// Where the repair keeps its answers and what it does around its questions.
// MainWindowFileRepairContext() (playlist/ui/MainWindowFileRepair.h) ties it
// to the main window; tests fill it themselves.
struct FileRepairContext {
  FileReplaceAnswers answers;
  std::function<void()> closeFloatingWindows;     // before a question is shown
  std::function<void()> reinstateFloatingWindows; // after it
  // Called first by SubstituteFile; marks the open playlist modified when a
  // playlist file (not a built-in view) is selected.
  std::function<void()> markPlaylistModified;
  // The two questions, asked by the window layer (playlist/ui/
  // FileRepairQuestions) and returning once answered; without them the user
  // is taken to have given up. The first proposes `candidate` for the
  // missing file named `wanted` and writes the answer into
  // answers.useSubstitute (and substituteAll); the second tells `message`,
  // offers to look for a replacement in `folder` with the file type
  // `filter`, and writes the file picked into answers.manual.
  std::function<void(const QString& wanted, const platform::FolderItem& candidate, const FileReplaceAnswers& answers)>
      proposeSubstitute;
  std::function<void(const QString& message, const platform::FolderItem& folder, const QString& filter,
                     const FileReplaceAnswers& answers)>
      askForReplacement;
};

// Proposes the file of the kind's folder named `name` (the song's title);
// the file when accepted (or when "OK for All" was given earlier), else none.
// For Audio only a file the program plays is proposed.
platform::FolderItem SubstituteFile(const QString& name, const QString& kindTag,
                                    const FileRepairContext& context);
// Asks the user to pick a replacement for the `kindTag` file of the song
// `name`; the file picked, or none.
platform::FolderItem GetManualReplacementFile(const QString& kindTag, const QString& name,
                                              const FileRepairContext& context);

// The whole chain for one stored text: resolve (with the path step), else
// propose a same-named file, else ask. None for an empty text or when the
// user gives up. `repaired` tells whether the file came from the repair (the
// caller then stores MakeSavedFileReference of it in place of the text).
platform::FolderItem ResolveOrRepairFile(const QString& text, const QString& kindTag, const QString& songTitle,
                                         bool* repaired, const FileRepairContext& context);
