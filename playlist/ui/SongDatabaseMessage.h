#pragma once
// How the user hears of the song database (DatabaseModule's problems, the
// writes it keeps while the file cannot be written, and their end): the
// stage notice, which does not wait and takes no focus, at start-up too, so
// that Play and Quit answer at once whatever the file's state. Only writes
// lost at the program's end wait for OK: nothing is left to play then.
#include <QString>

#include "playlist/SongWrites.h"

class SongDatabaseMessage {
 public:
  // Shows the text (first line bold, the rest below) in the stage notice and
  // returns at once.
  static void Show(const QString& text);
  // Installs Show as the song database's notices, and the end of kept writes
  // as what takes the notice down.
  static void Install();

  // The program's end: the song writer's last writes, and what is left of
  // them kept beside the database for the next start. What cannot be kept
  // either (a full disk) is told in a message that waits for OK, as the
  // settings not saved at the end are, and tried once more after it: room
  // made meanwhile still saves it.
  static void EndWritesAtQuit();
  // That message's texts.
  struct Texts {
    QString text;
    QString detail;
  };
  static Texts LostAtQuitTexts(const DatabaseModule::WritesLeft& left);
};
