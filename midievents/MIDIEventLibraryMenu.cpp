#include "midievents/MIDIEventLibraryMenu.h"

#include <QFile>

#include "midievents/MIDIEventFile.h"
#include "platform/FolderItem.h"

namespace MIDIEventLibraryMenu {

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
