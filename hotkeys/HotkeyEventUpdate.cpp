#include "hotkeys/HotkeyEventUpdate.h"

#include <algorithm>
#include <memory>

#include "app/FileTypes.h"
#include "app/PrefsStore.h"
#include "app/util/MediaFacts.h"
#include "platform/FileErrors.h"
#include "platform/NumberText.h"
#include "platform/TextStreams.h"

namespace {

constexpr int EventArraySize = 9;

// Rows and lines are found by the event's name; an event named by the
// extension alone has none and uses nothing (nor may the empty last piece
// after a final line end count as a use).
bool NamesEvent(const QString& field, const QString& eventName) {
  return !eventName.isEmpty() && field.compare(eventName, Qt::CaseInsensitive) == 0;
}

// The text split at CR, LF or CRLF, keeping the empty piece after a final
// line end, so that joining the pieces with CR ends with CR exactly when the
// text ended with a line end.
QStringList SplitAtLineEnds(const QString& text) {
  QStringList lines = platform::SplitLines(text);
  if (text.isEmpty() || text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n'))) lines.append(QString());
  return lines;
}

}  // namespace

namespace HotkeyEventUpdate {

QString TimeCodeListQuestion() {
  return QStringLiteral(
      "This hotkey event is being used in being used in the current events sequence.  Would you like to update all "
      "occurences of this hotkey in the current sequence?");
}

QString SavedSequencesQuestion() {
  return QStringLiteral("Would you like to update all occurences of this event in all of the saved sequences?");
}

std::optional<std::vector<int>> UpdateEventInTimeCodeList(std::vector<HotkeySequenceRow>& rows,
                                                          const platform::FolderItem& eventFile,
                                                          qint32 selectedMarkerColor, const AskUpdate& ask) {
  const QString name = GlobalMethods::ExtensionStripped(eventFile);
  bool used = false;
  for (const HotkeySequenceRow& row : rows)
    if (NamesEvent(row.Name(), name)) {
      used = true;
      break;
    }
  if (!used || !ask || !ask(TimeCodeListQuestion())) return std::nullopt;

  std::vector<int> refreshed;
  const std::optional<HotkeyEventFile::Contents> contents = HotkeyEventFile::Read(eventFile);
  if (!contents) return refreshed;
  // Lines 2-5 by position; the header is not looked at.
  const QString application = contents->Line(2);
  const QString windowTitle = contents->Line(3);
  const QString keyText = contents->Line(4);
  const QString returnFlag = contents->Line(5);
  // A file changed by hand may hold a TAB, which a row cannot carry.
  for (const QString* value : {&application, &windowTitle, &keyText, &returnFlag})
    if (!IsUsableHotkeyField(*value)) return refreshed;
  const QString color = platform::Str(selectedMarkerColor);

  for (size_t r = 0; r < rows.size(); ++r) {
    HotkeySequenceRow& row = rows[r];
    if (!NamesEvent(row.Name(), name)) continue;
    row.SetField(HotkeySequenceRow::ApplicationField, application);
    row.SetField(HotkeySequenceRow::KeyTextField, keyText);
    row.SetField(HotkeySequenceRow::ReturnField, returnFlag);
    row.SetField(HotkeySequenceRow::WindowTitleField, windowTitle);
    row.SetField(HotkeySequenceRow::ColorField, color);
    refreshed.push_back(static_cast<int>(r));
  }
  return refreshed;
}

QStringList CreateEventArray(const QString& fileName, const HotkeyEventDefinition& definition) {
  QStringList e(EventArraySize, QString());
  e[0] = fileName.left(std::max<qsizetype>(fileName.size() - 4, 0));
  e[3] = definition.Application;
  e[4] = definition.KeyText;
  e[5] = HotkeyReturnFlagText(definition.ReturnWhenDone);
  e[6] = definition.WindowTitle;
  e[7] = platform::Str(definition.SelectedMarkerColor);
  return e;
}

SavedSequencesResult UpdateEventInAllSavedSequences(QStringList eventArray, const AskUpdate& ask) {
  SavedSequencesResult result;
  if (!ask || !ask(SavedSequencesQuestion())) return result;
  result.Accepted = true;

  // No fallback: without its own folder no sequence is touched.
  const platform::FolderItem folder =
      PrefsStore::GetPrefFolderItem(QStringLiteral("HotkeySequencesFolder"), platform::FolderItem());
  if (folder.IsNull() || !folder.IsFolder()) return result;

  for (const platform::FolderItem& item : folder.Children()) {
    if (item.IsFolder() || !FileTypes::Matches(FileTypes::pHotkeySequence.Name, item)) continue;
    switch (UpdateEventInSavedSequence(item, eventArray)) {
      case SequenceUpdate::Unchanged:
        break;
      case SequenceUpdate::Updated:
        result.Updated.push_back(item);
        break;
      case SequenceUpdate::NotRead:
      case SequenceUpdate::NotWritten:
        result.Failed.push_back(item);
        result.LastReason = platform::LastFileError();
        break;
    }
  }
  return result;
}

SequenceUpdate UpdateEventInSavedSequence(const platform::FolderItem& file, QStringList& eventArray) {
  eventArray.resize(EventArraySize);
  platform::ClearLastFileError();
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) {
    platform::SetLastFileError(platform::UnreachableReason(file.Path()));
    return SequenceUpdate::NotRead;
  }
  QStringList lines = SplitAtLineEnds(in->ReadAll());

  bool changed = false;
  for (QString& line : lines) {
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (!NamesEvent(fields.front(), eventArray[0])) continue;
    eventArray[1] = fields.value(1);
    eventArray[2] = fields.value(2);
    eventArray[8] = fields.value(8);
    line = eventArray.join(QLatin1Char('\t'));
    changed = true;
  }
  if (!changed) return SequenceUpdate::Unchanged;

  const std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return SequenceUpdate::NotWritten;
  out->Write(lines.join(QLatin1Char('\r')));
  return out->Close() ? SequenceUpdate::Updated : SequenceUpdate::NotWritten;
}

}  // namespace HotkeyEventUpdate
