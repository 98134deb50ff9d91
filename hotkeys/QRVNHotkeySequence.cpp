#include "hotkeys/QRVNHotkeySequence.h"

#include "hotkeys/HotkeySender.h"

void QRVNHotkeySequence::Event_Open() {
  SetColumnCount(Columns);
  setVisible(false);
}

void QRVNHotkeySequence::Event_Change() {
  const int row = ListIndex();
  if (row < 0) return;
  const bool returnWhenDone = Cell(row, 5).compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
  GlobalMethods::SendHotKeyOSX(Cell(row, 3), Cell(row, 4), returnWhenDone);
}
