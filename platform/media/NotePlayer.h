#pragma once
// Plays single notes (the tuner tone) through the General MIDI synthesizer
// into the same output as the movie players.
#include <QObject>
#include <memory>
#include <vector>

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
  // The same without waiting for the synthesizer: one not yet made is made
  // on a worker (its sound font read there), and the notes asked for
  // meanwhile sound once it is, in their order. For a thread that must not
  // read files (a show's).
  void PlayNoteWithoutWaiting(int note, int velocity);

  // Where the sound goes; DefaultOutput() unless set (tests give a Null output).
  void SetOutput(Output* output);

 private:
  struct Note {
    int note;
    int velocity;
    int instrument;
  };
  bool EnsureVoice();
  // The made voice goes to the output and plays the notes that waited.
  void TakeVoice(std::unique_ptr<NoteVoice> voice);
  void Send(const Note& note);
  Output* output_ = nullptr;
  std::unique_ptr<NoteVoice> voice_;
  int sentProgram_ = -1;
  // A voice being made on the worker, and the notes that wait for it.
  bool making_ = false;
  std::vector<Note> waiting_;
  // Counts the outputs set: a voice made for an earlier one is not used.
  int outputGeneration_ = 0;
};

}  // namespace platform::media
