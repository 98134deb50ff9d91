/*
 * Converts a MIDI event between the editor panel, a text file with one value per line, and a
 * sequence row. Saving takes the panel through StoredEvent for both the file and the row, so the
 * two carry the same sub-event values; loading reads the lines back and applies them to the panel.
 * The file is purely positional, so the order in Write and the line arithmetic in Contents must
 * change together.
 */
#include "midievents/MIDIEventFile.h"

#include <memory>

#include "app/PrefsStore.h"
#include "midievents/MIDISequenceRow.h"
#include "platform/FileErrors.h"
#include "platform/NumberText.h"
#include "platform/TextStreams.h"

namespace MIDIEventFile {

QString Extension() { return QStringLiteral(".mev"); }

// Lines count from 1. A number past the end gives empty text, so a file cut short still reads,
// with its missing values blank.
QString Contents::Line(int number) const {
  return number >= 1 && number <= Lines.size() ? Lines[number - 1] : QString();
}

MIDISubEvent Contents::SubEvent(int k) const {
  const int first = MIDISubEvent::FieldCount * (k - 1) + 1;
  return MIDISubEvent{Line(first), Line(first + 1), Line(first + 2), Line(first + 3), Line(first + 4)};
}

qint32 Contents::Color() const {
  if (!HasColorLine()) return 0;
  const qint32 color = platform::ValInt(Line(ValueLineCount + 1));
  // A number outside 0 to MaxColorIndex becomes 0, the same result as a file without the line.
  return color >= 0 && color <= MaxColorIndex ? color : 0;
}

QStringList Contents::EventComponent() const {
  QStringList component;
  for (int line = 1; line <= ValueLineCount; ++line) component.append(Line(line));
  // The list thus has ValueLineCount + 1 entries whatever the file's length, the least that
  // PlacedEventRow accepts.
  component.append(HasColorLine() ? Line(ValueLineCount + 1) : QStringLiteral("0"));
  return component;
}

std::optional<Contents> Read(const platform::FolderItem& file) {
  if (file.IsNull() || file.IsFolder()) return std::nullopt;
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return std::nullopt;
  return Contents{platform::SplitLines(in->ReadAll())};
}

bool Write(const platform::FolderItem& file, const MIDIEvent& event) {
  const std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return false;
  out->SetDelimiter(QStringLiteral("\r"));
  for (const MIDISubEvent& sub : event.SubEvents)
    for (const QString& field : sub.Fields()) out->WriteLine(field);
  out->WriteLine(QString::number(event.MarkerColor));
  // The result of closing is the result of the whole write, and SaveEventTo builds its outcome
  // from it.
  return out->Close();
}

}  // namespace MIDIEventFile

MIDIEvent StoredEvent(const MIDIEventPanel& panel, bool programsFromOne) {
  MIDIEvent event;
  for (int i = 0; i < MIDIEventPanel::SubEventCount; ++i)
    event.SubEvents[size_t(i)] = StoredSubEvent(panel.SubEvents[size_t(i)], programsFromOne);
  event.MarkerColor = panel.SelectedMarkerColor;
  return event;
}

std::optional<std::vector<QString>> PlacedEventRow(const QString& name, const QStringList& eventComponent) {
  if (eventComponent.size() <= MIDIEventFile::ValueLineCount) return std::nullopt;
  QStringList row(MIDISequenceRow::FieldCount, QString());
  row[MIDISequenceRow::NameField] = name;
  // The values are copied as one run, which relies on the sub-events lying next to each other in
  // the row, in the file's order.
  for (int i = 0; i < MIDIEventFile::ValueLineCount; ++i)
    row[MIDISequenceRow::SubEventField(1) + i] = eventComponent[i];
  row[MIDISequenceRow::ColorField] = eventComponent[MIDIEventFile::ValueLineCount];
  // Tested on the finished row, so the name is covered as well as the values.
  if (!MIDISequenceRow::IsSavable(row)) return std::nullopt;
  return std::vector<QString>(row.begin(), row.end());
}

bool IsSavableMIDIEvent(const MIDIEventPanel& panel) {
  for (const PanelSubEvent& sub : panel.SubEvents)
    if (!IsSavableMIDISequenceText(sub.Destination)) return false;
  return true;
}

bool IsUsableMIDIEventName(const QString& name) { return IsUsableMIDISequenceField(name); }

platform::FolderItem MIDIEventLibrary::EventsFolder() {
  return PrefsStore::GetPrefFolderItem(QStringLiteral("MIDIEventsFolder"), platform::FolderItem::DefaultFolder());
}

platform::FolderItem MIDIEventLibrary::EventFile(const QString& name) {
  return EventsFolder().Child(name + MIDIEventFile::Extension());
}

const timeline::EventFileLibrary& MIDIEventLibrary::Files() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const timeline::EventFileLibrary files{QStringLiteral("MIDI"), &MIDIEventFile::Extension, &EventFile,
                                                &timeline::ComponentRead<&MIDIEventFile::Read>};
  return files;
}

timeline::SavedEvent MIDIEventLibrary::SaveEventTo(const platform::FolderItem& file, const MIDIEventPanel& panel,
                                                   bool reSaved) {
  const platform::SaveOutcome outcome =
      platform::SaveOutcome::Of(MIDIEventFile::Write(file, StoredEvent(panel, ProgramNumbersShownFromOne())));
  if (!outcome.IsWritten()) return {.outcome = outcome};
  return {outcome, file, reSaved, CreateEventArray(file.Name(), panel)};
}

bool MIDIEventLibrary::LoadMIDIEvent(const QString& name, MIDIEventPanel& panel) {
  const std::optional<MIDIEventFile::Contents> contents = MIDIEventFile::Read(EventFile(name));
  // Leaves before the panel is touched, so a failed load keeps what it showed.
  if (!contents) return false;
  const bool programsFromOne = ProgramNumbersShownFromOne();
  for (int k = 1; k <= MIDIEventPanel::SubEventCount; ++k)
    ApplyStoredSubEvent(panel.SubEvents[size_t(k - 1)], contents->SubEvent(k), programsFromOne);
  panel.SelectedMarkerColor = contents->Color();
  return true;
}

QStringList MIDIEventLibrary::CreateEventArray(const QString& fileName, const MIDIEventPanel& panel) {
  QStringList row(MIDISequenceRow::FieldCount, QString());
  // Cuts the four characters of the extension: "Intro.mev" becomes "Intro". The minimum is needed
  // because chopped() must not be asked for more than the text holds.
  row[MIDISequenceRow::NameField] = fileName.chopped(qMin<qsizetype>(4, fileName.size()));
  const MIDIEvent event = StoredEvent(panel, ProgramNumbersShownFromOne());
  for (int k = 1; k <= MIDIEventPanel::SubEventCount; ++k) {
    const QStringList fields = event.SubEvents[size_t(k - 1)].Fields();
    for (int f = 0; f < MIDISubEvent::FieldCount; ++f) row[MIDISequenceRow::SubEventField(k) + f] = fields[f];
  }
  row[MIDISequenceRow::ColorField] = QString::number(panel.SelectedMarkerColor);
  return row;
}
