#pragma once
// Prints a list control, the playlist in particular: the page set-up and
// print dialogs, then the table laid out on the printer's pages.
namespace platform {
class ListBox;
}

class ListboxPrinter {
 public:
  ListboxPrinter() = default;
  // Prints the list; with fitToPage the columns are scaled to the page width.
  // Nothing happens when either dialog is cancelled.
  void print(const platform::ListBox& list, bool fitToPage);

 protected:
  const platform::ListBox* source = nullptr;  // the list being printed
};
