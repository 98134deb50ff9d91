#include "hotkeys/HotkeyEventUpdate.h"

#include <algorithm>

#include "app/FileTypes.h"
#include "hotkeys/HotkeySequenceRow.h"
#include "platform/NumberText.h"

namespace {

constexpr int EventArraySize = 9;

std::optional<timeline::ResavedCells> DefinitionCells(const platform::FolderItem& eventFile, qint32 colour) {
  const std::optional<HotkeyEventFile::Contents> contents = HotkeyEventFile::Read(eventFile);
  if (!contents) return std::nullopt;
  // Lines 2-5 by position; the header is not looked at.
  const timeline::ResavedCells cells = {{HotkeySequenceRow::ApplicationField, contents->Line(2)},
                                        {HotkeySequenceRow::WindowTitleField, contents->Line(3)},
                                        {HotkeySequenceRow::KeyTextField, contents->Line(4)},
                                        {HotkeySequenceRow::ReturnField, contents->Line(5)}};
  // A file changed by hand may hold a value a saved sequence would not
  // read back (a TAB, a return flag other than "Yes" or "No"): the rows stay.
  HotkeySequenceRow probe;
  for (const auto& [field, text] : cells) probe.SetField(field, text);
  probe.SetField(HotkeySequenceRow::ColorField, platform::Str(colour));
  if (!HotkeySequenceRow::IsSavable(probe.Fields())) return std::nullopt;
  return cells;
}

}  // namespace

namespace HotkeyEventUpdate {

const timeline::ResavedEventKind& Kind() {
  // A hotkey sequence line keeps its time code, seconds and ninth field; the
  // rows take the editor's current colour, and only with the values.
  static const timeline::ResavedEventKind kind = timeline::EventFileKind(
      QStringLiteral("This hotkey event is being used in being used in the current events sequence.  Would you like "
                     "to update all occurences of this hotkey in the current sequence?"),
      {QStringLiteral("HotkeySequencesFolder"), FileTypes::pHotkeySequence.Name, EventArraySize,
       timeline::FieldsKeptInPlace({1, 2, 8})},
      {HotkeySequenceRow::NameField, timeline::ResavedColour::WithCells, &DefinitionCells});
  return kind;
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

}  // namespace HotkeyEventUpdate
