#include "platform/media/NotePlayer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "platform/Mailbox.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/MidiSong.h"
#include "platform/WorkQueue.h"

namespace platform::media {

// The synthesizer as a voice. Notes come from the control thread through a
// lock-free queue; the audio thread applies them and renders.
class NoteVoice : public Voice {
 public:
  NoteVoice() : synth_(false, 1.0) {}
  bool Ok() const { return synth_.Ok(); }

  // Control thread. False when the queue is full (the audio side has stalled).
  bool Post(uint8_t status, uint8_t d1, uint8_t d2) {
    const uint32_t w = write_.load();
    if (w - read_.load() >= kQueue) return false;
    queue_[w % kQueue] = uint32_t(status) | uint32_t(d1) << 8 | uint32_t(d2) << 16;
    write_.store(w + 1);
    StartOnOutput();
    return true;
  }

  // A note waits, or the last one still rings out.
  bool Busy() const override { return read_.load() != write_.load() || idleFrames_ <= kTail; }

  void Render(float* mix, int frames) override {
    for (uint32_t r = read_.load(); r != write_.load(); ++r) {
      const uint32_t m = queue_[r % kQueue];
      synth_.Send(uint8_t(m), uint8_t(m >> 8), uint8_t(m >> 16));
      read_.store(r + 1);
      idleFrames_ = 0;
    }
    // Render on for a while after the last message so that releases ring out;
    // then rest until the next note.
    if (idleFrames_ > kTail) return;
    idleFrames_ += frames;
    for (int done = 0; done < frames;) {
      const int n = std::min(frames - done, kChunk);
      synth_.Render(buf_, n);
      for (int i = 0; i < n * kChannels; ++i) mix[done * kChannels + i] += buf_[i];
      done += n;
    }
  }

 private:
  static constexpr uint32_t kQueue = 256;
  static constexpr int kChunk = 1024;
  static constexpr int64_t kTail = int64_t(kSampleRate) * 60;
  Synth synth_;
  uint32_t queue_[kQueue] = {};
  std::atomic<uint32_t> write_{0}, read_{0};
  int64_t idleFrames_ = kTail + 1;
  float buf_[kChunk * kChannels] = {};
};

NotePlayer::NotePlayer(QObject* parent) : QObject(parent) {}

NotePlayer::~NotePlayer() {
  if (voice_ && output_ != nullptr) output_->Remove(voice_.get());
}

void NotePlayer::SetOutput(Output* output) {
  if (voice_ && output_ != nullptr) output_->Remove(voice_.get());
  voice_.reset();
  sentProgram_ = -1;
  output_ = output;
  ++outputGeneration_;
}

bool NotePlayer::EnsureVoice() {
  if (voice_) return true;
  auto voice = std::make_unique<NoteVoice>();
  if (!voice->Ok()) return false;
  if (output_ == nullptr) output_ = DefaultOutput();
  if (!output_->Add(voice.get())) return false;
  voice_ = std::move(voice);
  return true;
}

namespace {

// The worker the synthesizer is made on (its sound font read).
WorkQueue& VoiceMaking() {
  static WorkQueue queue(WorkQueue::Options{"quorvane-notes", false});
  return queue;
}

}  // namespace

void NotePlayer::PlayNote(int note, int velocity) {
  const Note asked{note, velocity, Instrument};
  // Notes already waiting for the voice being made keep their place.
  if (making_) {
    waiting_.push_back(asked);
    return;
  }
  if (EnsureVoice()) Send(asked);
}

void NotePlayer::PlayNoteWithoutWaiting(int note, int velocity) {
  if (voice_) {
    Send({note, velocity, Instrument});
    return;
  }
  waiting_.push_back({note, velocity, Instrument});
  if (making_) return;
  making_ = true;
  // The voice is handed to the player unless it has gone meanwhile.
  VoiceMaking().Post([this, player = Mailbox::For(this), generation = outputGeneration_] {
    auto voice = std::make_shared<std::unique_ptr<NoteVoice>>(std::make_unique<NoteVoice>());
    player->Post([this, generation, voice] {
      making_ = false;
      if (generation != outputGeneration_) {
        // The output changed meanwhile: the notes go to a voice made for it.
        std::vector<Note> waiting = std::exchange(waiting_, {});
        for (const Note& n : waiting) PlayNoteWithoutWaiting(n.note, n.velocity);
        return;
      }
      TakeVoice(std::move(*voice));
    });
  });
}

void NotePlayer::TakeVoice(std::unique_ptr<NoteVoice> voice) {
  const std::vector<Note> waiting = std::exchange(waiting_, {});
  if (!voice_) {
    // No sound font: the notes are not heard, as PlayNote's would not be.
    if (!voice || !voice->Ok()) return;
    if (output_ == nullptr) output_ = DefaultOutput();
    if (!output_->Add(voice.get())) return;
    voice_ = std::move(voice);
  }
  for (const Note& n : waiting) Send(n);
}

void NotePlayer::Send(const Note& note) {
  const auto n = uint8_t(std::clamp(note.note, 0, 127));
  const auto v = uint8_t(std::clamp(note.velocity, 0, 127));
  if (v > 0) {
    const int program = std::clamp(note.instrument, 1, 128) - 1;
    if (program != sentProgram_ && voice_->Post(0xC0, uint8_t(program), 0)) sentProgram_ = program;
    voice_->Post(0x90, n, v);
  } else {
    voice_->Post(0x80, n, 0);
  }
}

}  // namespace platform::media
