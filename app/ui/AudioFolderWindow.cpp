#include "app/ui/AudioFolderWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "app/PrefsStore.h"
#include "platform/UserFolders.h"

namespace {
const QString kAudioFileFolder = QStringLiteral("AudioFileFolder");
}  // namespace

SetAudioFolderWindow::SetAudioFolderWindow() : AlertDialog(QStringLiteral("SetAudioFolderWindow"), 474, 171) {
  // A movable dialog with a title and a close box, unlike the alerts.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setWindowTitle(QStringLiteral("Where are your audio files?"));
  StaticText1 = AddText(QRect(29, 14, 416, 107), 13, false, true,
                        QStringLiteral("Quorvane will need to know where your audio files are in order to make use "
                                       "of them.  You can either pick a folder that contains your audio files now, "
                                       "or do it later.  If you choose to do it later, you can pick a new audio "
                                       "files folder from the Preferences panel."));
  ChooseButton = AddButton(QStringLiteral("Choose Folder..."), 20, 131, [this] { ChooseButton_Action(); });
  CreateButton = AddButton(QStringLiteral("Create Folder..."), 173, 131, [this] { CreateButton_Action(); });
  LaterButton = AddButton(QStringLiteral("Choose Later"), 325, 131, [this] { LaterButton_Action(); });
  for (QPushButton* button : {ChooseButton, CreateButton, LaterButton}) button->resize(129, 20);
  SetDefaultButton(ChooseButton);
  SetCancelButton(LaterButton);
}

bool SetAudioFolderWindow::AudioFolderIsChosen() {
  const platform::FolderItem fallback = platform::FolderItem::DefaultFolder();
  return PrefsStore::GetPrefFolderItem(kAudioFileFolder, fallback).Path() != fallback.Path();
}

bool SetAudioFolderWindow::AskWhenNotChosen() {
  const bool ask = !AudioFolderIsChosen();
  if (ask) {
    SetAudioFolderWindow window;
    platform::Dialogs::ShowModal(window);
  }
  // Whichever button closed the window, the preference now says which folder
  // is used; after "Choose Later" that is the program's own folder.
  GlobalMethods::TheAudioFolder =
      PrefsStore::GetPrefFolderItem(kAudioFileFolder, platform::FolderItem::DefaultFolder());
  return ask;
}

void SetAudioFolderWindow::ChooseButton_Action() {
  const platform::FolderItem start =
      PrefsStore::GetPrefFolderItem(kAudioFileFolder, platform::SpecialFolder::Documents());
  const auto chosen = platform::Dialogs::SelectFolder(start.Path());
  if (!chosen) return;  // the window stays open
  PrefsStore::SetPrefFolderItem(kAudioFileFolder, *chosen);
  GlobalMethods::TheAudioFolder = *chosen;
  accept();
}

void SetAudioFolderWindow::CreateButton_Action() {
  const auto chosen = platform::Dialogs::GetSaveFile(platform::SpecialFolder::Documents().Path(),
                                                     QStringLiteral("Audio Folder"), QString(),
                                                     QStringLiteral("Create New Folder for Audio Files"));
  if (!chosen) return;  // the window stays open
  // Stored even when the folder could not be made: reading the preference
  // then gives the default again, and the question comes back next start.
  chosen->CreateAsFolder();
  PrefsStore::SetPrefFolderItem(kAudioFileFolder, *chosen);
  accept();
}

void SetAudioFolderWindow::LaterButton_Action() { reject(); }

bool SetAudioFolderWindow::event(QEvent* event) {
  // This window makes no sound when it becomes active.
  if (event->type() == QEvent::WindowActivate) return QDialog::event(event);
  return AlertDialog::event(event);
}

void SetAudioFolderWindow::closeEvent(QCloseEvent* event) {
  // The close box means "Choose Later".
  event->accept();
  QDialog::closeEvent(event);
}
