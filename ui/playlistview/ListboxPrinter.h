#pragma once
// Prints a list control, the playlist in particular.
namespace platform {
class ListBox;
}

class ListboxPrinter {
 public:
  ListboxPrinter() = default;
  // Prints the list; with fitToPage the columns are scaled to the page width.
  void print(const platform::ListBox& list, bool fitToPage);
};
