#pragma once
// Confirms and carries out the deletion of the event selected in the MIDI
// events editor's library: Delete removes the event's file and then its
// row; a file that cannot be deleted is reported and its row stays.
#include <QString>

#include "timeline/ui/DeleteConfirmation.h"

class AlertDeleteMIDI : public DeleteConfirmation {
  Q_OBJECT
 public:
  // `name`: the event's name (its file name without ".mev"); `library`: the
  // list whose selected row is removed once the file is gone.
  AlertDeleteMIDI(const QString& name, platform::ListBox* library);
};
