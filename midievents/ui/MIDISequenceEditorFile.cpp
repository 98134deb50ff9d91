/*
 * Binds the sequence document to the general timeline file routines: Files() builds the one
 * description of folder, type, extension and messages, and the two saves and the open all pass it
 * on, so their wording stays the same.
 */
#include "midievents/ui/MIDISequenceEditorFile.h"

#include "app/FileTypes.h"

namespace MIDISequenceEditorFile {

timeline::DocumentFiles Files() {
  // Shared by the save and open texts; the latter ends in a space because the file's name follows.
  const QString file = QStringLiteral("MIDI sequence file");
  return {QStringLiteral("MIDISequencesFolder"),
          FileTypes::pMIDISequence.Name,
          MIDISequenceFile::Extension(),
          {QStringLiteral("Could not save the ") + file + '.', QStringLiteral("A disk error has occurred.")},
          QStringLiteral("Could not open the MIDI sequence."),
          QStringLiteral("Could not open the ") + file + ' '};
}

bool SaveMIDInoDialog(MIDISequenceDocument& document) { return timeline::SaveToTiedFile(document, Files()); }

bool SaveMIDIwithDialog(MIDISequenceDocument& document, const QString& songTitle) {
  return timeline::SaveWithDialog(document, Files(), songTitle) == TimelineEditor::SaveResult::Written;
}

bool OpenMIDISequence(MIDISequenceDocument& document, const platform::FolderItem& file) {
  return timeline::OpenReporting(document, Files(), file);
}

}  // namespace MIDISequenceEditorFile
