#include "hotkeys/HotkeyEventFile.h"

#include <memory>

#include "app/AlertWindows.h"
#include "app/FileTypes.h"
#include "app/PrefsStore.h"
#include "app/util/MediaFacts.h"
#include "hotkeys/HotkeyEventUpdate.h"
#include "hotkeys/HotkeySequenceRow.h"
#include "platform/Dialogs.h"
#include "platform/FileErrors.h"
#include "platform/NumberText.h"
#include "platform/TextStreams.h"

namespace HotkeyEventFile {

QString Header() { return QStringLiteral("QRVNHotkeySequenceV1"); }

QString Extension() { return QStringLiteral(".htk"); }

bool Contents::HeaderMatches() const { return Line(1).compare(Header(), Qt::CaseInsensitive) == 0; }

QString Contents::Line(int number) const {
  return number >= 1 && number <= Lines.size() ? Lines[number - 1] : QString();
}

HotkeyEventDefinition Contents::Values() const {
  HotkeyEventDefinition values;
  values.Application = Line(2);
  values.WindowTitle = Line(3);
  values.KeyText = Line(4);
  values.ReturnWhenDone = HotkeyReturnFlagValue(Line(5));
  return values;
}

qint32 Contents::OpenedColor() const {
  // The reader takes the line that follows what it has read so far: after
  // the values when the header matched, right after the header otherwise.
  const qint32 color = platform::ValInt(Line(HeaderMatches() ? 6 : 2));
  return color >= 0 && color <= HotkeySequenceRow::MaxColorIndex ? color : 0;
}

std::optional<Contents> Read(const platform::FolderItem& file) {
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return std::nullopt;
  return Contents{platform::SplitLines(in->ReadAll())};
}

bool Write(const platform::FolderItem& file, const HotkeyEventDefinition& definition) {
  const std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return false;
  out->SetDelimiter(QStringLiteral("\r"));
  out->WriteLine(Header());
  out->WriteLine(definition.Application);
  out->WriteLine(definition.WindowTitle);
  out->WriteLine(definition.KeyText);
  out->WriteLine(HotkeyReturnFlagText(definition.ReturnWhenDone));
  return out->Close();
}

QString UnusableValue(const HotkeyEventDefinition& definition) {
  if (!IsUsableHotkeyField(definition.Application)) return QStringLiteral("application");
  if (!IsUsableHotkeyField(definition.WindowTitle)) return QStringLiteral("window title");
  if (!IsUsableHotkeyField(definition.KeyText)) return QStringLiteral("key text");
  return QString();
}

}  // namespace HotkeyEventFile

namespace {

const QString& DamagedFileText() {
  static const QString text = QStringLiteral("The file is either damaged, missing, or of the wrong format.");
  return text;
}

void ReportUnusable(const QString& what) {
  ShowAlert(QStringLiteral("Could not save the Hotkey event."),
            QStringLiteral("The ") + what + QStringLiteral(" may not contain a tab or a line break."));
}

}  // namespace

platform::FolderItem HotkeyEventLibrary::EventsFolder() {
  return PrefsStore::GetPrefFolderItem(QStringLiteral("HotkeyEventsFolder"), platform::FolderItem::DefaultFolder());
}

platform::FolderItem HotkeyEventLibrary::EventFile(const QString& name) {
  return EventsFolder().Child(name + HotkeyEventFile::Extension());
}

void HotkeyEventLibrary::SetupHotkeyList() {
  Events.clear();
  for (const platform::FolderItem& item : EventsFolder().Children()) {
    if (item.IsFolder() || !FileTypes::Matches(FileTypes::pHotkey.Name, item)) continue;
    Events.append(GlobalMethods::ExtensionStripped(item));
  }
  if (hooks_.EventListChanged) hooks_.EventListChanged();
}

bool HotkeyEventLibrary::OpenHotkeyEvent(const QString& name, HotkeyEventDefinition& definition) {
  // The whole file is read before the definition changes.
  const std::optional<HotkeyEventFile::Contents> contents = HotkeyEventFile::Read(EventFile(name));
  if (!contents) {
    ShowAlert(QStringLiteral("Could not open the Hotkey event file ") + name + HotkeyEventFile::Extension() +
                  QStringLiteral("."),
              DamagedFileText());
    return false;
  }
  if (contents->HeaderMatches()) definition = contents->Values();
  definition.SelectedMarkerColor = contents->OpenedColor();
  return true;
}

bool HotkeyEventLibrary::CreateHotkeyEvent(const HotkeyEventDefinition& definition) {
  // A TAB or line end would shift the lines of the event file and the
  // fields of every sequence row made from it: refused before the dialog.
  const QString unusable = HotkeyEventFile::UnusableValue(definition);
  if (!unusable.isEmpty()) {
    ReportUnusable(unusable);
    return false;
  }

  const std::optional<platform::FolderItem> chosen = platform::Dialogs::GetSaveFile(
      EventsFolder().Path(), QStringLiteral("New Event") + HotkeyEventFile::Extension(), FileTypes::pHotkey.Name);
  if (!chosen) return false;
  // The name becomes field 0 of every sequence row that places the event.
  if (!IsUsableHotkeyField(chosen->Name())) {
    ReportUnusable(QStringLiteral("name"));
    return false;
  }
  // The extension is added before anything is written, so that the question
  // about replacing a file is asked about the name that is written.
  const std::optional<platform::FolderItem> target =
      platform::Dialogs::SaveTargetWithExtension(*chosen, HotkeyEventFile::Extension());
  if (!target) return false;
  const bool existed = target->Exists();

  if (!HotkeyEventFile::Write(*target, definition)) {
    ShowAlert(QStringLiteral("Could not write the file ") + chosen->Name() + QStringLiteral(" to disk."),
              platform::WithReason(QStringLiteral("Check the disk storage media."), platform::LastFileError()));
    return false;
  }

  SetupHotkeyList();
  if (existed) {
    if (hooks_.UpdateEventInTimeCodeList) hooks_.UpdateEventInTimeCodeList(*target);
    HotkeyEventUpdate::UpdateEventInAllSavedSequences(HotkeyEventUpdate::CreateEventArray(target->Name(), definition));
  }
  return true;
}

void HotkeyEventLibrary::DeleteEvent(const QString& selectedName) {
  // Set first: the confirmation puts the name into its question.
  HotkeyEventsFileName = selectedName;
  if (hooks_.ConfirmDelete) hooks_.ConfirmDelete();
}
