#include "midievents/ui/MIDISequenceEditorFile.h"

#include "app/FileTypes.h"
#include "app/PrefsStore.h"
#include "app/ui/SaveFlow.h"

namespace MIDISequenceEditorFile {

namespace {

const SaveFlow::Message& SaveFailure() {
  static const SaveFlow::Message message{QStringLiteral("Could not save the MIDI sequence file."),
                                         QStringLiteral("A disk error has occurred.")};
  return message;
}

}  // namespace

bool SaveMIDInoDialog(MIDISequenceDocument& document) {
  return SaveFlow::ReportOutcome(document.SaveToOwnFile(), SaveFailure());
}

bool SaveMIDIwithDialog(MIDISequenceDocument& document, const QString& songTitle) {
  SaveFlow::Request request;
  request.startFolder =
      PrefsStore::GetPrefFolderItem(QStringLiteral("MIDISequencesFolder"), platform::FolderItem::DefaultFolder())
          .Path();
  request.suggestedName =
      (songTitle.isEmpty() ? QStringLiteral("Untitled") : songTitle) + MIDISequenceFile::Extension();
  request.fileType = FileTypes::pMIDISequence.Name;
  request.extension = MIDISequenceFile::Extension();
  request.write = [&document](const SaveFlow::Target& target) { return document.SaveToFile(target.file); };
  request.failure = [](const SaveFlow::Target&) { return SaveFailure(); };
  const SaveFlow::Result result = SaveFlow::SaveWithDialog(request);
  if (result.outcome.IsCancelled()) document.SaveCancelled();
  return result.outcome.IsWritten();
}

bool OpenMIDISequence(MIDISequenceDocument& document, const platform::FolderItem& file) {
  if (document.LoadMIDISequence(file)) return true;
  SaveFlow::ReportDamagedFile(file.IsNull() ? QStringLiteral("Could not open the MIDI sequence.")
                                            : QStringLiteral("Could not open the MIDI sequence file ") + file.Name() +
                                                  QStringLiteral("."));
  return false;
}

}  // namespace MIDISequenceEditorFile
