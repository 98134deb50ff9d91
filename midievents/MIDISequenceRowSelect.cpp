#include "midievents/MIDISequenceRowSelect.h"

#include "midievents/MIDISequenceRow.h"
#include "midievents/QRVNMIDIEventsSequence.h"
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

void SendSelectedSequenceRow(const QStringList& cells) { SendMIDICueRow(cells); }
