#include "midievents/ui/MIDISequenceEditorFile.h"

#include "app/FileTypes.h"

namespace MIDISequenceEditorFile {

timeline::DocumentTable<MIDISequenceDocument> Table() {
  timeline::DocumentTable<MIDISequenceDocument> table;
  table.files.folderPreference = QStringLiteral("MIDISequencesFolder");
  table.files.fileType = FileTypes::pMIDISequence.Name;
  table.files.extension = MIDISequenceFile::Extension();
  table.files.saveFailure = [](const platform::FolderItem&) {
    return SaveFlow::Message{QStringLiteral("Could not save the MIDI sequence file."),
                             QStringLiteral("A disk error has occurred.")};
  };
  table.files.cannotOpen = QStringLiteral("Could not open the MIDI sequence.");
  table.files.cannotOpenFile = QStringLiteral("Could not open the MIDI sequence file ");
  table.fileExists = &MIDISequenceDocument::MIDIEventFileExists;
  table.file = &MIDISequenceDocument::CurrentlyOpenedMIDI;
  table.write = &MIDISequenceDocument::SaveToFile;
  table.read = &MIDISequenceDocument::LoadMIDISequence;
  table.clear = &MIDISequenceDocument::NewSequence;
  return table;
}

bool SaveMIDInoDialog(MIDISequenceDocument& document) { return timeline::SaveToTiedFile(timeline::OpsOf(document, Table())); }

bool SaveMIDIwithDialog(MIDISequenceDocument& document, const QString& songTitle) {
  return timeline::SaveWithDialog(timeline::OpsOf(document, Table()), songTitle) ==
         TimelineEditor::SaveResult::Written;
}

bool OpenMIDISequence(MIDISequenceDocument& document, const platform::FolderItem& file) {
  return timeline::OpenReporting(timeline::OpsOf(document, Table()), file);
}

}  // namespace MIDISequenceEditorFile
