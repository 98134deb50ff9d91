#include "midievents/ui/MIDIEventEditorFile.h"

#include "app/FileTypes.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/SaveFlow.h"

namespace MIDIEventEditorFile {

timeline::SavedEvent SaveMIDIEvent(MIDIEventLibrary& library, const MIDIEventPanel& panel) {
  // A destination that would split the event file's lines, or a sequence
  // row's fields, is refused before the dialog.
  if (!IsSavableMIDIEvent(panel)) {
    const QString detail =
        QStringLiteral("The destination may not contain a tab, a line break or another control character.");
    ShowAlert(QStringLiteral("Could not save the MIDI event."), detail);
    return {.outcome = platform::SaveOutcome::Refused(detail)};
  }
  SaveFlow::Request request;
  request.startFolder = MIDIEventLibrary::EventsFolder().Path();
  request.suggestedName = QStringLiteral("New Event") + MIDIEventFile::Extension();
  request.fileType = FileTypes::pMIDIEvent.Name;
  request.extension = MIDIEventFile::Extension();
  // The name becomes a line of the library and field 0 of every sequence
  // row that places the event.
  request.refuseName = [](const platform::FolderItem& chosen) -> std::optional<SaveFlow::Message> {
    if (IsUsableMIDIEventName(chosen.Name())) return std::nullopt;
    return SaveFlow::Message{QStringLiteral("Could not save the MIDI event."),
                             QStringLiteral("The name may not contain a tab or a line break.")};
  };
  timeline::SavedEvent saved;
  request.write = [&library, &panel, &saved](const SaveFlow::Target& target) {
    // A re-save of an event: the name chosen existed, and so does the file
    // about to be replaced. A name chosen without the extension counts as
    // new even when the file of the longer name exists.
    saved = library.SaveEventTo(target.file, panel, target.chosenExisted && target.replaced);
    return saved.outcome;
  };
  request.failure = [](const SaveFlow::Target& target) {
    return SaveFlow::Message{QStringLiteral("Could not write the file ") + target.chosen.Name() +
                                 QStringLiteral(" to disk."),
                             QStringLiteral("Check the disk storage media.")};
  };
  // Where the flow stopped before the write, its outcome says why.
  saved.outcome = SaveFlow::SaveWithDialog(request).outcome;
  return saved;
}

bool OpenMIDIEvent(MIDIEventLibrary& library, const QString& name, MIDIEventPanel& panel) {
  if (library.LoadMIDIEvent(name, panel)) return true;
  SaveFlow::ReportDamagedFile(QStringLiteral("Could not open the MIDI event file ") + name +
                              MIDIEventFile::Extension() + QStringLiteral("."));
  return false;
}

}  // namespace MIDIEventEditorFile
