// Promises of the hotkey readers: key text becomes only fields the sender
// can press, and event and sequence files read back as they were written.
#include <QRegularExpression>

#include "fuzz/FuzzChecks.h"
#include "hotkeys/HotkeyEventFile.h"
#include "hotkeys/HotkeyKeys.h"
#include "hotkeys/HotkeySequenceFile.h"
#include "hotkeys/HotkeySequenceRow.h"
#include "platform/FolderItem.h"

namespace fuzzchecks {

QString CheckHotkeyText(const uint8_t* data, size_t size) {
  const QString keyText = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString codes = GlobalMethods::ParseHotkey(keyText);
  if (codes.isEmpty()) return {};
  // Every field is a key of two upper-case hex digits or the pause: no empty
  // field, which would press the "A" key.
  static const QRegularExpression field(QStringLiteral("^([0-9A-F]{2}|-99)$"));
  for (const QString& f : codes.split(QLatin1Char(','))) {
    if (!field.match(f).hasMatch()) return QStringLiteral("a code field the sender cannot press: \"%1\"").arg(f);
  }
  return {};
}

QString CheckHotkeyEventFile(const uint8_t* data, size_t size) {
  const platform::FolderItem file(WriteScratchFile(QStringLiteral(".htk"), data, size));
  const auto contents = HotkeyEventFile::Read(file);
  if (!contents) return QStringLiteral("an existing event file was not read");
  const qint32 color = contents->OpenedColor();
  if (color < 0 || color > HotkeySequenceRow::MaxColorIndex) return QStringLiteral("a colour outside 0-15");
  const HotkeyEventDefinition values = contents->Values();
  // Written again, the values come back (lines hold no line break).
  const platform::FolderItem copy(WriteScratchFile(QStringLiteral("-copy.htk"), nullptr, 0));
  if (!HotkeyEventFile::Write(copy, values)) return QStringLiteral("the event could not be written");
  const auto again = HotkeyEventFile::Read(copy);
  if (!again || !again->HeaderMatches()) return QStringLiteral("a written event file has no header");
  if (!(again->Values() == values)) return QStringLiteral("the event differs after writing and reading");
  return {};
}

QString CheckHotkeySequenceFile(const uint8_t* data, size_t size) {
  const platform::FolderItem file(WriteScratchFile(QStringLiteral(".hks"), data, size));
  const auto rows = HotkeySequenceFile::Read(file);
  if (!rows) return QStringLiteral("an existing sequence file was not read");
  for (const HotkeySequenceRow& row : *rows) {
    if (row.Fields().size() != HotkeySequenceRow::FieldCount) return QStringLiteral("a row without its 8 fields");
    if (row.Color() < 0 || row.Color() > HotkeySequenceRow::MaxColorIndex) return QStringLiteral("a colour outside 0-15");
  }
  const platform::FolderItem copy(WriteScratchFile(QStringLiteral("-copy.hks"), nullptr, 0));
  if (!HotkeySequenceFile::Write(copy, *rows)) return QStringLiteral("the sequence could not be written");
  const auto again = HotkeySequenceFile::Read(copy);
  if (!again || *again != *rows) return QStringLiteral("the sequence differs after writing and reading");
  // A file the show takes for a sequence holds only rows a save keeps, and
  // written again it is still taken.
  if (HotkeySequenceFile::Load(file).outcome == platform::FileReading::Read) {
    for (const HotkeySequenceRow& row : *rows)
      if (!HotkeySequenceRow::IsSavable(row.Fields()))
        return QStringLiteral("a sequence's row that a save would not keep");
    if (HotkeySequenceFile::Load(copy).outcome != platform::FileReading::Read)
      return QStringLiteral("a sequence written again is refused");
  }
  return {};
}

}  // namespace fuzzchecks
