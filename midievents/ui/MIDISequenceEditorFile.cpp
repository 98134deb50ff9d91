#include "midievents/ui/MIDISequenceEditorFile.h"

#include "app/FileTypes.h"

namespace MIDISequenceEditorFile {

timeline::DocumentTable<MIDISequenceDocument> Table() {
  using Doc = MIDISequenceDocument;
  const QString file = QStringLiteral("MIDI sequence file");
  timeline::DocumentFiles files{
      QStringLiteral("MIDISequencesFolder"),
      FileTypes::pMIDISequence.Name,
      MIDISequenceFile::Extension(),
      {QStringLiteral("Could not save the ") + file + '.', QStringLiteral("A disk error has occurred.")},
      QStringLiteral("Could not open the MIDI sequence."),
      QStringLiteral("Could not open the ") + file + ' '};
  return timeline::TableOf(std::move(files), &Doc::MIDIEventFileExists, &Doc::CurrentlyOpenedMIDI, &Doc::SaveToFile,
                           &Doc::LoadMIDISequence, &Doc::NewSequence);
}

bool SaveMIDInoDialog(MIDISequenceDocument& document) {
  return timeline::SaveToTiedFile(timeline::OpsOf(document, Table()));
}

bool SaveMIDIwithDialog(MIDISequenceDocument& document, const QString& songTitle) {
  return timeline::SaveWithDialog(timeline::OpsOf(document, Table()), songTitle) == TimelineEditor::SaveResult::Written;
}

bool OpenMIDISequence(MIDISequenceDocument& document, const platform::FolderItem& file) {
  return timeline::OpenReporting(timeline::OpsOf(document, Table()), file);
}

}  // namespace MIDISequenceEditorFile
