#include "ui/playlistview/ListboxPrinter.h"

void ListboxPrinter::print(const platform::ListBox& list, bool fitToPage) {
  (void)list;
  (void)fitToPage;
  // Asks for a printer and prints the list's rows (playlist printing).
}
