/*
 * Turns hotkey event files into definitions and back, and lists the events of the events folder.
 * Reading keeps the raw lines in Contents, whose methods then interpret them by line number, with
 * the header deciding which lines count. Loading goes from a name to its file, to Contents, to the
 * caller's definition; saving writes the definition and builds the event row only after the write
 * succeeded. The library's one piece of state is its list of names, which changes only when
 * SetupHotkeyList rebuilds it.
 */
#include "hotkeys/HotkeyEventFile.h"

#include <memory>

#include "app/FileTypes.h"
#include "app/PrefsStore.h"
#include "app/util/MediaFacts.h"
#include "hotkeys/HotkeyEventUpdate.h"
#include "hotkeys/HotkeySequenceRow.h"
#include "platform/NumberText.h"
#include "platform/TextStreams.h"
#include "timeline/TimelineRows.h"

namespace HotkeyEventFile {

QString Header() { return QStringLiteral("QRVNHotkeySequenceV1"); }

QString Extension() { return QStringLiteral(".htk"); }

bool Contents::HeaderMatches() const { return Line(1).compare(Header(), Qt::CaseInsensitive) == 0; }

QString Contents::Line(int number) const {
  // Numbers count from 1 while the list counts from 0. Any number outside the file gives an empty
  // text, so callers need not know how many lines there are.
  return number >= 1 && number <= Lines.size() ? Lines[number - 1] : QString();
}

// Does not look at the header itself; LoadHotkeyEvent asks HeaderMatches before it uses these
// values.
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
  // A colour of 15 is kept, while 16 or -1 becomes 0.
  return color >= 0 && color <= HotkeySequenceRow::MaxColorIndex ? color : 0;
}

std::optional<std::vector<QString>> PlacedEventRow(const timeline::TimelineRows& rows, const QString& name,
                                                   const QStringList& eventComponent) {
  constexpr int kComponentCount = 5;  // application, title, key text, return flag, colour
  // Fewer values are refused before the row is built; further ones are passed on to BuildRow.
  if (eventComponent.size() < kComponentCount) return std::nullopt;
  const std::vector<QString> source(eventComponent.begin(), eventComponent.end());
  std::optional<std::vector<QString>> row = rows.BuildRow(name, source);
  // The test for a missing row must stay first, as the second half reads the row's cells.
  if (!row || !HotkeySequenceRow::IsSavable(QStringList(row->begin(), row->end()))) return std::nullopt;
  return row;
}

QStringList Contents::EventComponent() const {
  QStringList component;
  if (!HeaderMatches()) return component;
  // A file of four lines gives only three values here and is returned short, which PlacedEventRow
  // then refuses. A file of five lines gives four, and the colour added below makes the five it
  // needs.
  for (int line = 2; line <= 5 && line <= Lines.size(); ++line) component << Line(line);
  if (component.size() < 4) return component;
  component << (Lines.size() >= 6 ? Line(6) : QStringLiteral("0"));
  return component;
}

std::optional<Contents> Read(const platform::FolderItem& file) {
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return std::nullopt;
  return Contents{platform::SplitLines(in->ReadAll())};
}

bool Write(const platform::FolderItem& file, const HotkeyEventDefinition& definition) {
  const std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return false;
  // Has to be set before the first line, so that every line ends in CR.
  out->SetDelimiter(QStringLiteral("\r"));
  out->WriteLine(Header());
  out->WriteLine(definition.Application);
  out->WriteLine(definition.WindowTitle);
  out->WriteLine(definition.KeyText);
  out->WriteLine(HotkeyReturnFlagText(definition.ReturnWhenDone));
  // The lines are not checked one by one; the answer for the whole file comes from Close.
  return out->Close();
}

// Write does not ask this itself, so a caller must do so first: a line break inside a value would
// push the later values onto other lines. Only the first unusable value is named.
QString UnusableValue(const HotkeyEventDefinition& definition) {
  if (!IsUsableHotkeyField(definition.Application)) return QStringLiteral("application");
  if (!IsUsableHotkeyField(definition.WindowTitle)) return QStringLiteral("window title");
  if (!IsUsableHotkeyField(definition.KeyText)) return QStringLiteral("key text");
  return QString();
}

}  // namespace HotkeyEventFile

platform::FolderItem HotkeyEventLibrary::EventsFolder() {
  return PrefsStore::GetPrefFolderItem(QStringLiteral("HotkeyEventsFolder"), platform::FolderItem::DefaultFolder());
}

platform::FolderItem HotkeyEventLibrary::EventFile(const QString& name) {
  // The extension is added without a look at the name, so callers pass it bare: "Intro" gives
  // "Intro.htk".
  return EventsFolder().Child(name + HotkeyEventFile::Extension());
}

const timeline::EventFileLibrary& HotkeyEventLibrary::Files() {
  // Built once, on the first call, so the returned reference stays good for later callers.
  static const timeline::EventFileLibrary files{QStringLiteral("Hotkey"), &HotkeyEventFile::Extension, &EventFile,
                                                &timeline::ComponentRead<&HotkeyEventFile::Read>};
  return files;
}

void HotkeyEventLibrary::SetupHotkeyList() {
  Events.clear();
  for (const platform::FolderItem& item : EventsFolder().Children()) {
    // A folder is passed over even when its name ends like an event file.
    if (item.IsFolder() || !FileTypes::Matches(FileTypes::pHotkey.Name, item)) continue;
    Events.append(GlobalMethods::ExtensionStripped(item));
  }
}

bool HotkeyEventLibrary::LoadHotkeyEvent(const QString& name, HotkeyEventDefinition& definition) {
  // The whole file is read before the definition changes.
  const std::optional<HotkeyEventFile::Contents> contents = HotkeyEventFile::Read(EventFile(name));
  if (!contents) return false;
  if (contents->HeaderMatches()) definition = contents->Values();
  // Must follow the assignment above, which sets the colour back to 0. Without a matching header
  // the caller's texts stay and only the colour changes.
  definition.SelectedMarkerColor = contents->OpenedColor();
  return true;
}

timeline::SavedEvent HotkeyEventLibrary::SaveEventTo(const platform::FolderItem& file,
                                                     const HotkeyEventDefinition& definition, bool reSaved) {
  const platform::SaveOutcome outcome = platform::SaveOutcome::Of(HotkeyEventFile::Write(file, definition));
  // A failed save carries only its outcome, with no file and no event row for the editor to act
  // on.
  if (!outcome.IsWritten()) return {.outcome = outcome};
  return {outcome, file, reSaved, HotkeyEventUpdate::CreateEventArray(file.Name(), definition)};
}
