#pragma once
// Plays single notes (the tuner tone) through the General MIDI synthesizer
// into the same output as the movie players.
#include <QObject>
#include <memory>

namespace platform::media {

class Output;
class NoteVoice;

class NotePlayer : public QObject {
  Q_OBJECT
 public:
  explicit NotePlayer(QObject* parent = nullptr);
  ~NotePlayer() override;
  int Instrument = 1;  // General MIDI, counted from 1

  // Starts `note` (0-127) with `velocity` (1-127) on the current instrument;
  // velocity 0 ends the note. Out-of-range values are clamped.
  void PlayNote(int note, int velocity);

  // Where the sound goes; DefaultOutput() unless set (tests give a Null output).
  void SetOutput(Output* output);

 private:
  bool EnsureVoice();
  Output* output_ = nullptr;
  std::unique_ptr<NoteVoice> voice_;
  int sentProgram_ = -1;
};

}  // namespace platform::media
