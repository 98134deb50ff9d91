// The five transport buttons of the header: play, stop, back to the start,
// and rewind and fast forward while held.
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>

#include "engine/TransportRules.h"
#include "engine/ui/SongSettingsWiring.h"
#include "midi/MIDIPlayer.h"
#include "platform/widgets/Canvas.h"
#include "platform/PictureRegistry.h"
#include "platform/widgets/MoviePlayer.h"
#include "ui/mainwindow/RunWindow.h"

using platform::media::MoviePlayer;
using TransportRules::Button;

namespace {

// The null at the end is reached only by a value outside the five cases. ShowState checks for it,
// but Paint, Open and InsideCanvas use the result directly, so a new Button needs its case here
// before it is passed to them.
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

// Pressed pictures are members of the window; the picture for any other state is found by name in
// the registry.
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
  // A state without a picture name gives a null pixmap, which ShowState and Paint skip, leaving
  // just the background.
  return name.isEmpty() ? QPixmap() : Pictures::Get(name);
}

// Canvas properties naming the backdrop an immediate redraw composed and the
// state it shows.
constexpr const char* kComposedKey = "transportComposed";
constexpr const char* kComposedState = "transportComposedState";

// Shows the state's picture at once: composed off-screen on the window's
// background colour and shown in one drawing.
void ShowState(RunWindow& w, Button b, int state) {
  platform::Canvas* c = CanvasOf(w, b);
  if (!c) return;
  QImage off(c->size(), QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so the fill must cover it before the picture, with its
  // transparent parts, is drawn on top.
  off.fill(w.Content()->palette().color(QPalette::Window));
  const QPixmap picture = PictureOf(w, b, state);
  if (!picture.isNull()) {
    // The painter lives only in this block: it must have finished with the image before the pixmap
    // is made from it.
    QPainter g(&off);
    g.drawPixmap(0, 0, picture);
  }
  const QPixmap shown = QPixmap::fromImage(off);
  // Both properties are set before the repaint, because repaint draws at once and Paint compares
  // them with the backdrop. Set afterwards, they would still describe the previous picture, and
  // Paint would draw the new one a second time.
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
  const int state = w.TransportPanel.StateOf(b);
  // The null test is needed: a null pixmap's cacheKey is 0, and properties not yet set also read
  // as 0, so a fresh canvas in state 0 would otherwise match and stay without its picture. The
  // state is compared too, since a backdrop composed for state 1 must not stand for state 0.
  if (!c->Backdrop().isNull() && c->property(kComposedKey).toLongLong() == c->Backdrop().cacheKey() &&
      c->property(kComposedState).toInt() == state)
    return;
  const QPixmap picture = PictureOf(w, b, state);
  if (!picture.isNull()) g.drawPixmap(0, 0, picture);
}

// The backdrop is emptied first, so that a picture drawn while the panel opens the button is not
// wiped afterwards.
void Open(RunWindow& w, Button b) {
  CanvasOf(w, b)->SetBackdrop(QPixmap());
  w.TransportPanel.Open(b);
}

// The point is tested against the canvas's own width and height, so it must be in that canvas's
// coordinates.
bool InsideCanvas(RunWindow& w, Button b, int x, int y) {
  const platform::Canvas* c = CanvasOf(w, b);
  return TransportRules::Inside(x, y, c->width(), c->height());
}

}  // namespace

// --- the window's side of the transport ------------------------------------------

MoviePlayer& TransportSeat::P() const { return second ? *w.MovieLooper2 : *w.WaveformPlayer1; }
// A seat keeps no player pointer: each call goes through P(), which picks MovieLooper2 for the
// second seat and WaveformPlayer1 for the other.
double TransportSeat::Position() const { return P().Position(); }
double TransportSeat::Duration() const { return P().Duration(); }
int TransportSeat::Volume() const { return P().Volume(); }
double TransportSeat::Rate() const { return P().Rate(); }
// Position, volume and rate go on as given; no limits are applied here.
void TransportSeat::SetPosition(double seconds) { P().SetPosition(seconds); }
void TransportSeat::SetVolume(int volume) { P().SetVolume(volume); }
void TransportSeat::SetRate(double rate) { P().SetRate(rate); }
void TransportSeat::Play() { P().PlayMovie(); }
void TransportSeat::Stop() { P().StopMovie(); }

// Decided anew at each call, so it follows a change of the sounding player. Whatever sounds other
// than MovieLooper2 counts as the song's seat, while SongPlayer and SecondPlayer name fixed seats.
Transport::Player& TransportWiring::MovedPlayer() {
  if (w.SoundingPlayer() == w.MovieLooper2) return second;
  return song;
}
Transport::Player& TransportWiring::SongPlayer() { return song; }
Transport::Player& TransportWiring::SecondPlayer() { return second; }
// Asks about the row of the playing song, which need not be the selected row.
bool TransportWiring::SecondHoldsPlayingSong() { return IdlePlayerHoldsRow(w, w.IndexOfPlayingSong); }
void TransportWiring::DrawButton(Button b, int state) { ShowState(static_cast<RunWindow&>(w), b, state); }
void TransportWiring::PlayCommand() { w.PlayButtonPressed(); }
void TransportWiring::StopCommand() { w.StopButtonPressed(); }
bool TransportWiring::PlaysMIDIExternally() { return w.PlayMIDIExternally(); }
void TransportWiring::RestartExternalMIDI() { w.TransportReStartMIDI(); }
void TransportWiring::MIDINotesOff() { MIDIPlayer::SendAllMIDINotesOff(); }
void TransportWiring::PedalShows(bool performing) {
  if (performing)
    w.FootControllerTogglePlay();
  else
    w.FootControllerToggleStop();
}

// The five canvases must exist before this runs, and since the hooks hold w by reference, w must
// outlive their last call. MouseDown hands the handler's answer back to the canvas; drag and
// release return nothing.
void ShowHandlers::InstallTransport(RunWindowShowEngine& w) {
  w.RewindAll->Open = [&w] { w.RewindAll_Open(); };
  w.RewindAll->Paint = [&w](QPainter& g) { w.RewindAll_Paint(g); };
  w.RewindAll->MouseDown = [&w](int x, int y) { return w.RewindAll_MouseDown(x, y); };
  w.RewindAll->MouseDrag = [&w](int x, int y) { w.RewindAll_MouseDrag(x, y); };
  w.RewindAll->MouseUp = [&w](int x, int y) { w.RewindAll_MouseUp(x, y); };

  w.Rewind->Open = [&w] { w.Rewind_Open(); };
  w.Rewind->Paint = [&w](QPainter& g) { w.Rewind_Paint(g); };
  w.Rewind->MouseDown = [&w](int x, int y) { return w.Rewind_MouseDown(x, y); };
  w.Rewind->MouseDrag = [&w](int x, int y) { w.Rewind_MouseDrag(x, y); };
  w.Rewind->MouseUp = [&w](int x, int y) { w.Rewind_MouseUp(x, y); };

  w.PlayButton->Open = [&w] { w.PlayButton_Open(); };
  w.PlayButton->Paint = [&w](QPainter& g) { w.PlayButton_Paint(g); };
  w.PlayButton->MouseDown = [&w](int x, int y) { return w.PlayButton_MouseDown(x, y); };
  w.PlayButton->MouseDrag = [&w](int x, int y) { w.PlayButton_MouseDrag(x, y); };
  w.PlayButton->MouseUp = [&w](int x, int y) { w.PlayButton_MouseUp(x, y); };
  w.PlayButton->KeyDown = [&w](QKeyEvent& e) { return w.PlayButton_KeyDown(e.text()); };

  w.StopButton->Open = [&w] { w.StopButton_Open(); };
  w.StopButton->Paint = [&w](QPainter& g) { w.StopButton_Paint(g); };
  w.StopButton->MouseDown = [&w](int x, int y) { return w.StopButton_MouseDown(x, y); };
  w.StopButton->MouseDrag = [&w](int x, int y) { w.StopButton_MouseDrag(x, y); };
  w.StopButton->MouseUp = [&w](int x, int y) { w.StopButton_MouseUp(x, y); };

  w.FastForward->Open = [&w] { w.FastForward_Open(); };
  w.FastForward->Paint = [&w](QPainter& g) { w.FastForward_Paint(g); };
  w.FastForward->MouseDown = [&w](int x, int y) { return w.FastForward_MouseDown(x, y); };
  w.FastForward->MouseDrag = [&w](int x, int y) { w.FastForward_MouseDrag(x, y); };
  w.FastForward->MouseUp = [&w](int x, int y) { w.FastForward_MouseUp(x, y); };
}

// Goes through the panel instead of straight to ShowState, because Paint takes its state from the
// panel: drawing past it could show one state now and another at the next paint.
void RunWindowShowEngine::DrawPlayButton(int state) { TransportPanel.Draw(Button::Play, state); }
void RunWindowShowEngine::DrawStopButton(int state) { TransportPanel.Draw(Button::Stop, state); }

void RunWindowShowEngine::RewindAll_Open() { Open(Self(), Button::RewindAll); }
void RunWindowShowEngine::RewindAll_Paint(QPainter& g) { Paint(Self(), Button::RewindAll, g); }
bool RunWindowShowEngine::RewindAll_MouseDown(int, int) { return TransportPanel.Press(Button::RewindAll); }
void RunWindowShowEngine::RewindAll_MouseDrag(int x, int y) {
  TransportPanel.Drag(Button::RewindAll, InsideCanvas(Self(), Button::RewindAll, x, y));
}
// Wherever the pointer is.
void RunWindowShowEngine::RewindAll_MouseUp(int, int) { TransportPanel.Release(Button::RewindAll, true); }

void RunWindowShowEngine::PlayButton_Open() { Open(Self(), Button::Play); }
void RunWindowShowEngine::PlayButton_Paint(QPainter& g) {
  // While a loop plays out the flash drawn over the lit picture is what shows.
  if (PlayButtonFlashing && PlayButtonState == 1) return;
  // Also reached during flashing when the state is not 1: only the lit picture is left to the
  // flash.
  Paint(Self(), Button::Play, g);
}
bool RunWindowShowEngine::PlayButton_MouseDown(int, int) { return TransportPanel.Press(Button::Play); }
void RunWindowShowEngine::PlayButton_MouseDrag(int x, int y) {
  TransportPanel.Drag(Button::Play, InsideCanvas(Self(), Button::Play, x, y));
}
// Here the place of the release counts: pressed, dragged off and let go outside, the panel is told
// false, whereas RewindAll reports true anywhere.
void RunWindowShowEngine::PlayButton_MouseUp(int x, int y) {
  TransportPanel.Release(Button::Play, InsideCanvas(Self(), Button::Play, x, y));
}
// Answers false to every key without reading the text, so the button itself acts on none.
bool RunWindowShowEngine::PlayButton_KeyDown(const QString&) { return false; }

void RunWindowShowEngine::StopButton_Open() { Open(Self(), Button::Stop); }
void RunWindowShowEngine::StopButton_Paint(QPainter& g) { Paint(Self(), Button::Stop, g); }
bool RunWindowShowEngine::StopButton_MouseDown(int, int) { return TransportPanel.Press(Button::Stop); }
void RunWindowShowEngine::StopButton_MouseDrag(int x, int y) {
  TransportPanel.Drag(Button::Stop, InsideCanvas(Self(), Button::Stop, x, y));
}
void RunWindowShowEngine::StopButton_MouseUp(int x, int y) {
  TransportPanel.Release(Button::Stop, InsideCanvas(Self(), Button::Stop, x, y));
}

// Rewind and fast forward give the player back wherever they are let go.
void RunWindowShowEngine::Rewind_Open() { Open(Self(), Button::Rewind); }
void RunWindowShowEngine::Rewind_Paint(QPainter& g) { Paint(Self(), Button::Rewind, g); }
bool RunWindowShowEngine::Rewind_MouseDown(int, int) { return TransportPanel.Press(Button::Rewind); }
// The panel still hears whether the pointer is inside during the drag, though the release ignores
// it.
void RunWindowShowEngine::Rewind_MouseDrag(int x, int y) {
  TransportPanel.Drag(Button::Rewind, InsideCanvas(Self(), Button::Rewind, x, y));
}
void RunWindowShowEngine::Rewind_MouseUp(int, int) { TransportPanel.Release(Button::Rewind, true); }

void RunWindowShowEngine::FastForward_Open() { Open(Self(), Button::FastForward); }
void RunWindowShowEngine::FastForward_Paint(QPainter& g) { Paint(Self(), Button::FastForward, g); }
bool RunWindowShowEngine::FastForward_MouseDown(int, int) { return TransportPanel.Press(Button::FastForward); }
void RunWindowShowEngine::FastForward_MouseDrag(int x, int y) {
  TransportPanel.Drag(Button::FastForward, InsideCanvas(Self(), Button::FastForward, x, y));
}
void RunWindowShowEngine::FastForward_MouseUp(int, int) { TransportPanel.Release(Button::FastForward, true); }

// Names no button: Enable and Disable address the panel as a whole.
void RunWindowShowEngine::EnableTransport() { TransportPanel.Enable(); }
void RunWindowShowEngine::DisableTransport() { TransportPanel.Disable(); }

// The pictures carry their own transparency: there are no masks to make.
void RunWindowShowEngine::CreateTransportMasks() {}
