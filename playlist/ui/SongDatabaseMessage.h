#pragma once
// How the user hears of the song database (DatabaseModule's problems, the
// writes it keeps while the file cannot be written, and their end): always
// the stage notice, which does not wait and takes no focus, at start-up too,
// so that Play and Quit answer at once whatever the file's state.
#include <QString>

class SongDatabaseMessage {
 public:
  // Shows the text (first line bold, the rest below) in the stage notice and
  // returns at once.
  static void Show(const QString& text);
  // Installs Show as the song database's notices, and the end of kept writes
  // as what takes the notice down.
  static void Install();
};
