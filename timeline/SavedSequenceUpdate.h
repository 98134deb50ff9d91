#pragma once
// Carrying a re-saved event into every saved sequence file that uses it.
// The event editors keep their
// sequences as text files of TAB-separated rows, one row a line, the event's
// name in the first field; a using line is replaced by the event's fields,
// keeping some of its own (its time code, seconds and the like). The row
// format is given by the editor (ResavedEventKind); the walk and the safe
// rewrite are shared.
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "platform/FolderItem.h"

namespace timeline {

// The row format of one kind of sequence file.
struct SequenceFileFormat {
  QString FolderPreference;  // preference naming the sequences folder
  QString FileTypeName;      // FileTypes name of a sequence file
  int RowSize = 0;           // fields of a written row
  // Fields a replaced line keeps: {event array index, line field index}.
  std::vector<std::pair<int, int>> KeptFields;
  // Lines at the start of a file that are never events (a version line),
  // whatever their first field reads.
  int HeaderLines = 0;
  // Whether a readable file of the type has the form the rows are written
  // in; one of an older form is left as it was (Skipped). None: every file.
  std::function<bool(const platform::FolderItem& file)> RewritesFile = nullptr;
};

// The fields a replaced line keeps where they stand (its time code, seconds
// and the like): each field `f` as {f, f} of SequenceFileFormat::KeptFields.
std::vector<std::pair<int, int>> FieldsKeptInPlace(std::initializer_list<int> fields);

// The cells a re-saved event gives every row that names it: {column, text}.
using ResavedCells = std::vector<std::pair<int, QString>>;

// When a row naming the event takes the colour the event was saved with.
enum class ResavedColour {
  // With "Update", also when the event's cells could not be read (the colour
  // is the one just saved, the rows show it).
  Always,
  // Only with the event's cells: a row that cannot take them stays as it was.
  WithCells,
};

// How the rows of the document open in the editor take an event re-saved
// to its file (timeline::UpdateRowsNamingEvent, timeline/ResavedFileRows).
struct ResavedFileRule {
  int NameColumn = 0;  // the cell naming the event's file
  ResavedColour ColourRule = ResavedColour::Always;
  // Reads the re-saved event file once the user said "Update", `colour`
  // the marker colour it was saved with: the cells every naming row takes;
  // nothing when the file no longer reads or holds what a row could not
  // keep, and the rows keep their cells. None: the kind is not read from a
  // file (the event is what the editor's controls hold).
  std::function<std::optional<ResavedCells>(const platform::FolderItem& eventFile, qint32 colour)> ReadCells;
};

// One kind of event that sequences copy, as its editor describes it: the two questions, as the program asks
// them, the rows of its saved sequence files and how the open rows take it.
struct ResavedEventKind {
  QString OpenRowsQuestion;        // before the rows of the document open in the editor change
  QString SavedSequencesQuestion;  // before the saved sequence files change
  SequenceFileFormat Format;
  ResavedFileRule OpenRows;
};

// The kind of an event kept in an event file of its own: the saved sequences are asked about as one question for
// every such kind, "Would you like to update all occurences of this event
// in all of the saved sequences?".
ResavedEventKind EventFileKind(QString openRowsQuestion, SequenceFileFormat format, ResavedFileRule openRows);

// What became of one saved sequence file.
enum class SequenceUpdate {
  Unchanged,   // no line uses the event: the file was not written
  Updated,     // the using lines were rewritten
  NotRead,     // the file could not be read: left as it was
  NotWritten,  // the new content could not be saved: left as it was
  Skipped,     // of a form the rows do not fit: not read further, left as it was
};

struct SavedSequencesResult {
  bool Accepted = false;  // the user answered "Update"
  std::vector<platform::FolderItem> Updated;
  std::vector<platform::FolderItem> Failed;  // not read or not written
  QString LastReason;  // the system's reason of the last failure ("" for none known)
  // Files of the type whose names cannot be read: neither read nor updated.
  int UnreadableNames = 0;
};

using AskUpdate = std::function<bool(const QString& question)>;

// Whether a row's or a line's name field names the event `eventName` (the
// event file's name without its extension), letter case ignored. An event
// named by the extension alone names nothing (nor may the empty last piece
// after a final line end count as a use).
bool NamesEvent(const QString& field, const QString& eventName);

// Asks the kind's SavedSequencesQuestion through `ask` (every time, whether
// any file uses the event or not); after "Update" rewrites every file of the
// format's type directly in the format's folder that uses the event
// (subfolders are not entered), as UpdateEventInSavedSequence does. No such
// folder: nothing is updated. A file that could not be read or written is left
// as it was and listed; the walk goes on with the next one; files of the type
// whose names cannot be read are counted. Nothing is shown.
SavedSequencesResult UpdateEventInAllSavedSequences(QStringList eventArray, const ResavedEventKind& kind,
                                                    const AskUpdate& ask);

// The one message (big and small text) about the files an update could not
// touch, their kind named by `fileKind`: the files that could not be
// read or written, and how many were left out because their names cannot
// be read; none when there were neither.
std::optional<std::pair<QString, QString>> SavedSequencesReport(const SavedSequencesResult& result,
                                                                const QString& fileKind);

// Rewrites the lines of one sequence file whose first field is the event's
// name (letter case ignored): `eventArray` (sized to the format's row) with
// the line's own kept fields put into it. The file is read whole first and
// written safely (a new file replaces the old only once fully written); its
// lines are then separated by CR, with a CR at the end exactly when the old
// text ended with a line end. An empty event name matches nothing. A file the
// format does not rewrite (RewritesFile) is Skipped once it proved readable;
// one made read-only (no write permission for anyone) is NotWritten, whoever
// runs the program.
// The reason of a failure is left in platform::LastFileError.
SequenceUpdate UpdateEventInSavedSequence(const platform::FolderItem& file, QStringList& eventArray,
                                          const SequenceFileFormat& format);

}  // namespace timeline
