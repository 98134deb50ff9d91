#include "playlist/ui/SongDatabaseMessage.h"

#include <QPushButton>

#include "playlist/SongDatabase.h"

SongDatabaseMessage::SongDatabaseMessage(const QString& text)
    : platform::AlertDialog(QStringLiteral("SongDatabaseMessage"), 420, 110) {
  AddText(QRect(20, 16, 380, 48), 13, false, true, text);
  QPushButton* ok = AddButton(QStringLiteral("OK"), 320, 76, [this] { accept(); });
  SetDefaultButton(ok);
  SetCancelButton(ok);
}

void SongDatabaseMessage::Show(const QString& text) {
  SongDatabaseMessage box(text);
  platform::Dialogs::ShowModal(box);
}

void SongDatabaseMessage::Install() { DatabaseModule::InstallProblemNotice(&SongDatabaseMessage::Show); }
