/*
 * Builds a library's menu from one fixed table and turns a chosen caption back into its command.
 * The caption is the only key, so Items and CommandFor need the same noun.
 */
#include "timeline/LibraryMenu.h"

namespace timeline::LibraryMenu {

namespace {

struct Entry {
  const char* verb;
  const char* picture;
  Command command;
  bool needsSelection;
};

// The menu in its order.
constexpr Entry kEntries[] = {
    {"Open", "OpenMenuImage", Command::Open, true},
    {"New", "AddMenuImage", Command::New, false},
    {"Delete", "DeleteMenuImage", Command::Delete, true},
};

QString Caption(const Entry& entry, const QString& noun) {
  return QStringLiteral("  ") + QString::fromLatin1(entry.verb) + QLatin1Char(' ') + noun;
}

}  // namespace

std::vector<Item> Items(const QString& noun, bool rowSelected) {
  std::vector<Item> items;
  for (const Entry& entry : kEntries)
    if (rowSelected || !entry.needsSelection)
      items.push_back({Caption(entry, noun), QString::fromLatin1(entry.picture), entry.command});
  return items;
}

// The whole caption must match, leading spaces included. Selection is not checked: Delete is
// recognised even when Items left it out.
std::optional<Command> CommandFor(const QString& noun, const QString& caption) {
  for (const Entry& entry : kEntries)
    if (Caption(entry, noun) == caption) return entry.command;
  return std::nullopt;
}

}  // namespace timeline::LibraryMenu
