#include "hotkeys/QRVNHotkeySequence.h"

#include "hotkeys/HotkeySender.h"

namespace {

void SendHotkeyCue(const platform::ListBox& list, int row) {
  const bool returnWhenDone = list.Cell(row, 5).compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
  GlobalMethods::SendHotKeyOSX(list.Cell(row, 3), list.Cell(row, 4), returnWhenDone);
}

}  // namespace

QRVNHotkeySequence::QRVNHotkeySequence(QWidget* parent) : platform::CueList(parent, Columns, &SendHotkeyCue) {}
