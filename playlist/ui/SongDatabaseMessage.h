#pragma once
// The plain message box in which the user hears of a problem of the song
// database (DatabaseModule::ReportDatabaseProblem): one text and OK; while a
// song is performed, the stage notice in its place.
#include <QString>

#include "platform/ui/Dialogs.h"

class SongDatabaseMessage : public platform::AlertDialog {
  Q_OBJECT
 public:
  explicit SongDatabaseMessage(const QString& text);

  // Shows the box modally with the text and returns when OK was pressed;
  // during a show, the stage notice and returns at once.
  static void Show(const QString& text);
  // Installs Show as the song database's problem notice.
  static void Install();
};
