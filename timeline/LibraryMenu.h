#pragma once
// The pop-up menu of an editor's library list (saved events, saved scenes):
// which items it offers and what each one stands for. The captions name
// what the library holds ("  Open Event", "  New Scene"); nothing is shown
// here, the window pops the menu up and runs the chosen command.
#include <QString>
#include <optional>
#include <vector>

namespace timeline::LibraryMenu {

enum class Command { Open, New, Delete };

struct Item {
  QString caption;  // begins with two blanks
  QString picture;  // the menu icon's picture name
  Command command;
};

// "  Open <noun>" and "  Delete <noun>" only while a library row is
// selected; "  New <noun>" always, between them.
std::vector<Item> Items(const QString& noun, bool rowSelected);

// The command of a chosen item, found by its exact caption; nothing for any
// other text.
std::optional<Command> CommandFor(const QString& noun, const QString& caption);

}  // namespace timeline::LibraryMenu
