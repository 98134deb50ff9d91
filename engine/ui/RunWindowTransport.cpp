// The five transport buttons of the header: play, stop, back to the start,
// and rewind and fast forward while held.
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>

#include "engine/SoundLooper.h"
#include "engine/TransportRules.h"
#include "midi/MIDIPlayer.h"
#include "midi/MIDISongPlayerState.h"
#include "platform/widgets/Canvas.h"
#include "platform/PictureRegistry.h"
#include "platform/widgets/MoviePlayer.h"
#include "ui/mainwindow/RunWindow.h"

using platform::media::MoviePlayer;
using TransportRules::Button;

namespace {

platform::Canvas* CanvasOf(RunWindow& w, Button b) {
  switch (b) {
    case Button::RewindAll: return w.RewindAll;
    case Button::Rewind: return w.Rewind;
    case Button::Play: return w.PlayButton;
    case Button::Stop: return w.StopButton;
    case Button::FastForward: return w.FastForward;
  }
  return nullptr;
}

int& StateOf(RunWindow& w, Button b) {
  switch (b) {
    case Button::RewindAll: return w.RewindAllButtonState;
    case Button::Rewind: return w.RewindButtonState;
    case Button::Play: return w.PlayButtonState;
    case Button::Stop: return w.StopButtonState;
    case Button::FastForward: break;
  }
  return w.FastForwardButtonState;
}

QPixmap PictureOf(const RunWindow& w, Button b, int state) {
  if (TransportRules::IsPressedState(b, state)) {
    switch (b) {
      case Button::RewindAll: return w.RewindAllSelected;
      case Button::Rewind: return w.RewindSelected;
      case Button::Play: return w.PlayButtonOffSelected;
      case Button::Stop: return w.StopButtonOffSelected;
      case Button::FastForward: return w.FastForwardButtonSelected;
    }
  }
  const QString name = TransportRules::PictureName(b, state);
  return name.isEmpty() ? QPixmap() : Pictures::Get(name);
}

// Canvas properties naming the backdrop an immediate redraw composed and the
// state it shows.
constexpr const char* kComposedKey = "transportComposed";
constexpr const char* kComposedState = "transportComposedState";

// Sets the state and shows its picture at once: composed off-screen on the
// window's background colour and shown in one drawing.
void Draw(RunWindow& w, Button b, int state) {
  StateOf(w, b) = state;
  platform::Canvas* c = CanvasOf(w, b);
  if (!c) return;
  QImage off(c->size(), QImage::Format_ARGB32);
  off.fill(w.Content()->palette().color(QPalette::Window));
  const QPixmap picture = PictureOf(w, b, state);
  if (!picture.isNull()) {
    QPainter g(&off);
    g.drawPixmap(0, 0, picture);
  }
  const QPixmap shown = QPixmap::fromImage(off);
  c->setProperty(kComposedKey, shown.cacheKey());
  c->setProperty(kComposedState, state);
  c->SetBackdrop(shown);
  c->repaint();
}

// Draws the state's picture, unless the backdrop is already the picture the
// last redraw composed for this state: drawn twice, its soft edges would
// darken.
void Paint(RunWindow& w, Button b, QPainter& g) {
  const platform::Canvas* c = CanvasOf(w, b);
  const int state = StateOf(w, b);
  if (!c->Backdrop().isNull() && c->property(kComposedKey).toLongLong() == c->Backdrop().cacheKey() &&
      c->property(kComposedState).toInt() == state)
    return;
  const QPixmap picture = PictureOf(w, b, state);
  if (!picture.isNull()) g.drawPixmap(0, 0, picture);
}

void Open(RunWindow& w, Button b) {
  CanvasOf(w, b)->SetBackdrop(QPixmap());
  StateOf(w, b) = 0;
}

bool InsideCanvas(RunWindow& w, Button b, int x, int y) {
  const platform::Canvas* c = CanvasOf(w, b);
  return TransportRules::Inside(x, y, c->width(), c->height());
}

// The player the transport moves: the looper's second player while a loop
// pass sounds on it, else the song player.
MoviePlayer* SoundingPlayer(RunWindow& w) { return w.SoundingPlayer(); }

// Press of rewind or fast forward: a move muted at -8 or 8 times the speed,
// unless the player stands at the bound it would move to.
bool CuePress(RunWindow& w, Button b) {
  if (StateOf(w, b) == TransportRules::kInactive) return false;
  MoviePlayer* p = SoundingPlayer(w);
  const bool refused = b == Button::FastForward ? TransportRules::FastForwardRefused(p->Position(), p->Duration())
                                                : TransportRules::RewindRefused(p->Position());
  if (refused) {
    w.CancelTransportMove = true;
  } else {
    w.CancelTransportMove = false;
    Draw(w, b, 2);
    w.Show.BeginTransportMove();
    w.MoviePlayerPrevVolume = p->Volume();
    w.MoviePlayerPrevRate = p->Rate();
    p->SetVolume(0);
    p->PlayMovie();
    p->SetRate(TransportRules::PressRate(b));
    if (b == Button::Rewind && p == w.WaveformPlayer1) w.MovieLooper2->SetVolume(0);
  }
  // The MIDI song is asked to stop even when the move is refused.
  if (w.PlayMIDIExternally()) MIDIPlayer::StopPlaying = true;
  return true;
}

void CueDrag(RunWindow& w, Button b, int x, int y) {
  // A stop has ended the move: a drag neither pauses nor moves the player.
  if (w.CancelTransportMove || !w.TransportMoving) return;
  MoviePlayer* p = SoundingPlayer(w);
  if (!InsideCanvas(w, b, x, y)) {
    // Off the button the move pauses where it is.
    Draw(w, b, 1);
    p->StopMovie();
    MIDIPlayer::StopPlaying = true;
    return;
  }
  Draw(w, b, 2);
  if (TransportRules::DragRestarts(b, p->Rate())) {
    p->PlayMovie();
    p->SetRate(b == Button::FastForward ? TransportRules::kFastForwardDragRate : TransportRules::kRewindRate);
  }
}

void CueRelease(RunWindow& w, Button b) {
  if (w.CancelTransportMove) return;
  Draw(w, b, 1);
  MoviePlayer* p = SoundingPlayer(w);
  // Stopped while the move is still on: the player's Stop event makes no
  // end-of-song decision for it.
  const bool moving = w.TransportMoving;
  if (moving) p->StopMovie();
  // A show stopped during the move has ended it: the player keeps its
  // place and its sound, and is not started again.
  w.Show.EndTransportMove();
  const TransportRules::Restore r =
      TransportRules::ReleaseRestore(b, w.MoviePlayerPrevVolume, w.MoviePlayerPrevRate, p == w.WaveformPlayer1);
  p->SetVolume(r.volume);
  if (r.secondPlayerVolume) w.MovieLooper2->SetVolume(r.volume);
  p->SetRate(r.rate);
  if (r.play && moving) {
    p->PlayMovie();
    if (r.rateAfterPlay) p->SetRate(r.rate);
  }
  if (w.PlayMIDIExternally() && w.ShowIsRunning) w.TransportReStartMIDI();
}

}  // namespace

void RunWindowShowEngine::InstallTransportHandlers() {
  RewindAll->Open = [this] { RewindAll_Open(); };
  RewindAll->Paint = [this](QPainter& g) { RewindAll_Paint(g); };
  RewindAll->MouseDown = [this](int x, int y) { return RewindAll_MouseDown(x, y); };
  RewindAll->MouseDrag = [this](int x, int y) { RewindAll_MouseDrag(x, y); };
  RewindAll->MouseUp = [this](int x, int y) { RewindAll_MouseUp(x, y); };

  Rewind->Open = [this] { Rewind_Open(); };
  Rewind->Paint = [this](QPainter& g) { Rewind_Paint(g); };
  Rewind->MouseDown = [this](int x, int y) { return Rewind_MouseDown(x, y); };
  Rewind->MouseDrag = [this](int x, int y) { Rewind_MouseDrag(x, y); };
  Rewind->MouseUp = [this](int x, int y) { Rewind_MouseUp(x, y); };

  PlayButton->Open = [this] { PlayButton_Open(); };
  PlayButton->Paint = [this](QPainter& g) { PlayButton_Paint(g); };
  PlayButton->MouseDown = [this](int x, int y) { return PlayButton_MouseDown(x, y); };
  PlayButton->MouseDrag = [this](int x, int y) { PlayButton_MouseDrag(x, y); };
  PlayButton->MouseUp = [this](int x, int y) { PlayButton_MouseUp(x, y); };
  PlayButton->KeyDown = [this](QKeyEvent& e) { return PlayButton_KeyDown(e.text()); };

  StopButton->Open = [this] { StopButton_Open(); };
  StopButton->Paint = [this](QPainter& g) { StopButton_Paint(g); };
  StopButton->MouseDown = [this](int x, int y) { return StopButton_MouseDown(x, y); };
  StopButton->MouseDrag = [this](int x, int y) { StopButton_MouseDrag(x, y); };
  StopButton->MouseUp = [this](int x, int y) { StopButton_MouseUp(x, y); };

  FastForward->Open = [this] { FastForward_Open(); };
  FastForward->Paint = [this](QPainter& g) { FastForward_Paint(g); };
  FastForward->MouseDown = [this](int x, int y) { return FastForward_MouseDown(x, y); };
  FastForward->MouseDrag = [this](int x, int y) { FastForward_MouseDrag(x, y); };
  FastForward->MouseUp = [this](int x, int y) { FastForward_MouseUp(x, y); };
}

void RunWindowShowEngine::DrawPlayButton(int state) { Draw(Self(), Button::Play, state); }
void RunWindowShowEngine::DrawStopButton(int state) { Draw(Self(), Button::Stop, state); }

// --- back to the start -------------------------------------------------------

void RunWindowShowEngine::RewindAll_Open() { Open(Self(), Button::RewindAll); }
void RunWindowShowEngine::RewindAll_Paint(QPainter& g) { Paint(Self(), Button::RewindAll, g); }

bool RunWindowShowEngine::RewindAll_MouseDown(int, int) {
  RunWindow& w = Self();
  if (RewindAllButtonState == TransportRules::kInactive) return false;
  if (TransportRules::RewindAllAtStart(SoundingPlayer()->Position())) {
    // Already at the start: the release does nothing unless a drag arms it.
    CancelTransportMove = true;
  } else {
    Draw(w, Button::RewindAll, 2);
    CancelTransportMove = false;
    if (PlayMIDIExternally()) MIDIPlayer::StopPlaying = true;
  }
  return true;
}

void RunWindowShowEngine::RewindAll_MouseDrag(int x, int y) {
  RunWindow& w = Self();
  const bool inside = InsideCanvas(w, Button::RewindAll, x, y);
  Draw(w, Button::RewindAll, inside ? 2 : 1);
  CancelTransportMove = !inside;
}

void RunWindowShowEngine::RewindAll_MouseUp(int, int) {
  RunWindow& w = Self();
  Draw(w, Button::RewindAll, 1);
  if (CancelTransportMove) return;
  // Both players, whichever sounds; a playing song plays on from 0.
  WaveformPlayer1->SetPosition(0.0);
  MovieLooper2->SetPosition(0.0);
  if (PlayMIDIExternally()) {
    StopButtonPressed();
    MIDIPlayer::SendAllMIDINotesOff();
  }
}

// --- play ------------------------------------------------------------------

void RunWindowShowEngine::PlayButton_Open() {
  Open(Self(), Button::Play);
}

void RunWindowShowEngine::PlayButton_Paint(QPainter& g) {
  // While a loop plays out the flash drawn over the lit picture is what shows.
  if (PlayButtonFlashing && PlayButtonState == 1) return;
  Paint(Self(), Button::Play, g);
}

bool RunWindowShowEngine::PlayButton_MouseDown(int, int) {
  const TransportRules::Press press = TransportRules::PlayPress(PlayButtonState, PlayButtonIconStatus);
  if (press.draw) DrawPlayButton(*press.draw);
  return press.claimed;
}

void RunWindowShowEngine::PlayButton_MouseDrag(int x, int y) {
  const bool inside = InsideCanvas(Self(), Button::Play, x, y);
  if (const std::optional<int> s = TransportRules::PlayDragState(inside, PlayButtonIconStatus)) DrawPlayButton(*s);
}

void RunWindowShowEngine::PlayButton_MouseUp(int x, int y) {
  // The play command draws the buttons; outside, the last drag has already.
  if (InsideCanvas(Self(), Button::Play, x, y)) PlayButtonPressed();
}

bool RunWindowShowEngine::PlayButton_KeyDown(const QString&) { return false; }

// --- stop ------------------------------------------------------------------

void RunWindowShowEngine::StopButton_Open() { Open(Self(), Button::Stop); }
void RunWindowShowEngine::StopButton_Paint(QPainter& g) { Paint(Self(), Button::Stop, g); }

bool RunWindowShowEngine::StopButton_MouseDown(int, int) {
  const TransportRules::Press press = TransportRules::StopPress(StopButtonState, PlayButtonIconStatus);
  if (press.draw) DrawStopButton(*press.draw);
  return press.claimed;
}

void RunWindowShowEngine::StopButton_MouseDrag(int x, int y) {
  const bool inside = InsideCanvas(Self(), Button::Stop, x, y);
  if (const std::optional<int> s = TransportRules::StopDragState(inside, PlayButtonIconStatus)) DrawStopButton(*s);
}

void RunWindowShowEngine::StopButton_MouseUp(int x, int y) {
  // Also with no song performed; the stop command and the player's Stop
  // event draw the buttons.
  if (InsideCanvas(Self(), Button::Stop, x, y)) StopButtonPressed();
}

// --- rewind and fast forward -------------------------------------------------

void RunWindowShowEngine::Rewind_Open() { Open(Self(), Button::Rewind); }
void RunWindowShowEngine::Rewind_Paint(QPainter& g) { Paint(Self(), Button::Rewind, g); }
bool RunWindowShowEngine::Rewind_MouseDown(int, int) { return CuePress(Self(), Button::Rewind); }
void RunWindowShowEngine::Rewind_MouseDrag(int x, int y) { CueDrag(Self(), Button::Rewind, x, y); }
void RunWindowShowEngine::Rewind_MouseUp(int, int) { CueRelease(Self(), Button::Rewind); }

void RunWindowShowEngine::FastForward_Open() { Open(Self(), Button::FastForward); }
void RunWindowShowEngine::FastForward_Paint(QPainter& g) { Paint(Self(), Button::FastForward, g); }
bool RunWindowShowEngine::FastForward_MouseDown(int, int) { return CuePress(Self(), Button::FastForward); }
void RunWindowShowEngine::FastForward_MouseDrag(int x, int y) { CueDrag(Self(), Button::FastForward, x, y); }
void RunWindowShowEngine::FastForward_MouseUp(int, int) { CueRelease(Self(), Button::FastForward); }

// --- the whole transport -------------------------------------------------------

void RunWindowShowEngine::EnableTransport() {
  RunWindow& w = Self();
  Draw(w, Button::RewindAll, 1);
  Draw(w, Button::Rewind, 1);
  Draw(w, Button::FastForward, 1);
  Draw(w, Button::Play, 3);
  Draw(w, Button::Stop, 1);
  // A play/stop pedal offers play again.
  FootControllerToggleStop();
  PlayButtonEnabledState = true;
  TransportDisabled = false;
}

void RunWindowShowEngine::DisableTransport() {
  RunWindow& w = Self();
  for (Button b : {Button::RewindAll, Button::Rewind, Button::Play, Button::Stop, Button::FastForward}) Draw(w, b, 0);
  PlayButtonEnabledState = false;
  TransportDisabled = true;
}

// The pictures carry their own transparency: there are no masks to make.
void RunWindowShowEngine::CreateTransportMasks() {}
