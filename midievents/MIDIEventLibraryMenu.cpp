#include "midievents/MIDIEventLibraryMenu.h"

#include <QFile>

#include "midievents/MIDIEventFile.h"
#include "platform/FolderItem.h"

namespace MIDIEventLibraryMenu {

std::vector<Item> Items(bool rowSelected) {
  std::vector<Item> items;
  if (rowSelected) items.push_back({QStringLiteral("  Open Event"), QStringLiteral("OpenMenuImage"), Command::Open});
  items.push_back({QStringLiteral("  New Event"), QStringLiteral("AddMenuImage"), Command::New});
  if (rowSelected)
    items.push_back({QStringLiteral("  Delete Event"), QStringLiteral("DeleteMenuImage"), Command::Delete});
  return items;
}

std::optional<Command> CommandFor(const QString& caption) {
  for (const Item& item : Items(true))
    if (item.caption == caption) return item.command;
  return std::nullopt;
}

QString DeleteQuestion(const QString& name) {
  return QStringLiteral("Are your sure you want to delete MIDI event file ") + name + QStringLiteral("?");
}

QString DeleteDetail() { return QStringLiteral("This action can not be undone."); }

platform::SaveOutcome DeleteEventFile(const QString& name) {
  return platform::DeleteFile(MIDIEventLibrary::EventFile(name));
}

QString DeleteFailureText(const QString& name) {
  return QStringLiteral("Could not delete the MIDI event file ") + name + MIDIEventFile::Extension() +
         QStringLiteral(".");
}

QString DeleteFailureDetail() { return QStringLiteral("Check the disk storage media."); }

}  // namespace MIDIEventLibraryMenu
