#include "hotkeys/ui/HotkeyEventEditorFile.h"

#include "app/FileTypes.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/SaveFlow.h"
#include "hotkeys/HotkeySequenceRow.h"

namespace HotkeyEventEditorFile {

namespace {

SaveFlow::Message Unusable(const QString& what) {
  return {QStringLiteral("Could not save the Hotkey event."),
          QStringLiteral("The ") + what + QStringLiteral(" may not contain a tab or a line break.")};
}

}  // namespace

timeline::DocumentFiles SequenceFiles() {
  // Said as the other editors say it: the sequence, by its file's name.
  return {QStringLiteral("HotkeySequencesFolder"),
          FileTypes::pHotkeySequence.Name,
          QStringLiteral(".hks"),
          {QStringLiteral("Could not write the file <file> to disk."), QStringLiteral("A disk error has occurred.")},
          QStringLiteral("Could not open the hotkey sequence."),
          QStringLiteral("Could not open the hotkey sequence file ")};
}

bool OpenHotkeyEvent(HotkeyEventLibrary& library, const QString& name, HotkeyEventDefinition& definition) {
  if (library.LoadHotkeyEvent(name, definition)) return true;
  SaveFlow::ReportDamagedFile(QStringLiteral("Could not open the Hotkey event file ") + name +
                              HotkeyEventFile::Extension() + QStringLiteral("."));
  return false;
}

timeline::SavedEvent CreateHotkeyEvent(HotkeyEventLibrary& library, const HotkeyEventDefinition& definition) {
  // A TAB or line end would shift the lines of the event file and the
  // fields of every sequence row made from it: refused before the dialog.
  const QString unusable = HotkeyEventFile::UnusableValue(definition);
  if (!unusable.isEmpty()) {
    const SaveFlow::Message message = Unusable(unusable);
    ShowAlert(message.text, message.detail);
    return {.outcome = platform::SaveOutcome::Refused(message.detail)};
  }

  SaveFlow::Request request;
  request.startFolder = HotkeyEventLibrary::EventsFolder().Path();
  request.suggestedName = QStringLiteral("New Event") + HotkeyEventFile::Extension();
  request.fileType = FileTypes::pHotkey.Name;
  request.extension = HotkeyEventFile::Extension();
  // The name becomes field 0 of every sequence row that places the event.
  request.refuseName = [](const platform::FolderItem& chosen) -> std::optional<SaveFlow::Message> {
    if (IsUsableHotkeyField(chosen.Name())) return std::nullopt;
    return Unusable(QStringLiteral("name"));
  };
  timeline::SavedEvent saved;
  request.write = [&library, &definition, &saved](const SaveFlow::Target& target) {
    saved = library.SaveEventTo(target.file, definition, target.replaced);
    return saved.outcome;
  };
  request.failure = [](const SaveFlow::Target& target) {
    return SaveFlow::Message{
        QStringLiteral("Could not write the file ") + target.chosen.Name() + QStringLiteral(" to disk."),
        QStringLiteral("Check the disk storage media.")};
  };
  // Where the flow stopped before the write, its outcome says why.
  saved.outcome = SaveFlow::SaveWithDialog(request).outcome;
  return saved;
}

}  // namespace HotkeyEventEditorFile
