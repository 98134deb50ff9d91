#pragma once
// Plays single notes (the tuner tone). The sound comes from the media engine.
#include <QObject>

namespace platform::media {

class NotePlayer : public QObject {
  Q_OBJECT
 public:
  explicit NotePlayer(QObject* parent = nullptr) : QObject(parent) {}
  int Instrument = 1;  // General MIDI, counted from 1
};

}  // namespace platform::media
