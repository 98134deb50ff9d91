#include "midievents/MIDISequenceRowSelect.h"

#include "midievents/MIDICue.h"
#include "midievents/MIDISequenceRow.h"
#include "platform/NumberText.h"

int LowestSelectedSequenceRow(int count, const std::function<bool(int row)>& selected) {
  for (int row = 0; row < count; ++row)
    if (selected(row)) return row;
  return -1;
}

qint32 SequenceRowMarkerColor(const QStringList& cells) {
  const int field = MIDISequenceRow::ColorField;
  return platform::ValInt(field < cells.size() ? cells[field] : QString());
}

MIDISubEvent SelectedRowSubEvent(const QStringList& cells, int k) {
  if (k < 1 || k > MIDIEventPanel::SubEventCount) return MIDISubEvent{};
  const int first = MIDISequenceRow::SubEventField(k);
  MIDISubEvent sub = MIDISubEvent::FromFields(cells.mid(first, MIDISubEvent::FieldCount));
  // Read as the sending reads it (SendMIDICueRow): "1.5" or "7" sends nothing.
  const double type = platform::Val(sub.Type);
  if (type != 1 && type != 2 && type != 3 && type != 4) sub.Type = QStringLiteral("0");
  return sub;
}

void SendSelectedSequenceRow(const QStringList& cells) { SendMIDICueRow(cells); }
