/*
 * Shows the title of the next song beside an icon telling how the playing song will end. The
 * window keeps no copy of the show to draw from: each canvas asks ReadShowState when it paints and
 * lets WhatToShow decide, so Refresh needs only to request repaints. Shared creates the single
 * window when needed, while Existing only looks it up. Resizing scales the type and lays out both
 * canvases from the window's height.
 */
#include "ui/controls/NextSongWindow.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <utility>

#include "app/GlobalState.h"
#include "platform/widgets/Canvas.h"
#include "platform/ModuleState.h"
#include "platform/widgets/ListBox.h"
#include "platform/PictureRegistry.h"

namespace {

constexpr FloatingDisplayWindow::Keys kKeys = {
    "Next Song",        "NextSongDisplayTop",  "NextSongDisplayLeft", "NextSongDisplayHeight",
    "NextSongDisplayWidth", "ShowNextSongDisplay", "FileShowNextSong", 650, 64};

struct State {
  // The base class deletes the window on close; the QPointer then turns null by itself, so Shared
  // and Existing never see a dangling pointer.
  QPointer<NextSongWindow> window;
  std::function<NextSongWindow::ShowState()> ReadShowState;
  std::function<void(bool on)> Announced;
};
State state;

QPointer<NextSongWindow>& Instance() { return state.window; }

// The one window is the module's own: a fresh start has none, and no main
// window to read or tell until one installs itself.
platform::ModuleReset reset("NextSongWindow", [] {
  // The state is emptied before the window is deleted, so nothing run by the deletion can reach
  // the window or the old callbacks through it.
  State old = std::exchange(state, State());
  delete old.window.data();
});

QFont TitleFont(int size) {
  QFont f(QStringLiteral("Lucida Grande"));
  // setPixelSize accepts only sizes above zero, and a very small window could scale the size down
  // to 0.
  f.setPixelSize(std::max(1, size));  // the design's points are screen pixels
  return f;
}

}  // namespace

std::function<NextSongWindow::ShowState()>& NextSongWindow::ReadShowState = state.ReadShowState;
std::function<void(bool on)>& NextSongWindow::Announced = state.Announced;

NextSongWindow::NextSongWindow(QWidget* parent) : FloatingDisplayWindow(kKeys, parent) {
  using platform::Anchors;
  SongTitleDisplay = new platform::Canvas(Content());
  PlaceControl(SongTitleDisplay, QStringLiteral("SongTitleDisplay"), QRect(70, 3, 571, 57),
               Anchors{false, true, true, true});
  SongTitleDisplay->Paint = [this](QPainter& g) { SongTitleDisplay_Paint(g); };
  EndingIcon = new platform::Canvas(Content());
  PlaceControl(EndingIcon, QStringLiteral("EndingIcon"), QRect(8, 3, 57, 57), Anchors{true, true, false, true});
  EndingIcon->Paint = [this](QPainter& g) { EndingIcon_Paint(g); };
}

NextSongWindow* NextSongWindow::Shared() {
  // A closed window waits for its deletion until the event loop runs again
  // (after a dialog's, say): it is not shown again, a new one takes its place.
  if (!Instance() || Instance()->Closed()) Instance() = new NextSongWindow;
  return Instance();
}

// Gives null for a closed window even while the object still awaits deletion.
NextSongWindow* NextSongWindow::Existing() { return Instance() && !Instance()->Closed() ? Instance().data() : nullptr; }

// The mode is matched without regard to case; an unknown one gives a null string, which leaves the
// icon as an empty white frame.
QString NextSongWindow::EndingPicture(const QString& mode) {
  static const std::pair<const char*, const char*> table[] = {
      {"Off", "PlayArrowSmall"},          {"On", "StopSignIcon"},
      {"LoopGo", "LoopAndGo"},            {"LoopStop", "LoopAndStop"},
      {"LoopPartialGo", "LoopPartialAndGo"}, {"LoopPartialStop", "LoopPartialAndStop"}};
  for (const auto& [m, picture] : table)
    if (mode.compare(QLatin1String(m), Qt::CaseInsensitive) == 0) return QString::fromLatin1(picture);
  return QString();
}

NextSongWindow::Shown NextSongWindow::WhatToShow(const ShowState& s) {
  // With no rows both strings stay null, which EndingIcon_Paint relies on to blank the icon.
  if (s.rowCount <= 0) return {};
  Shown shown;
  shown.title = s.titles.value(s.nextRow);
  // The icon belongs to the song now playing, not to the one whose title is shown; when nothing
  // plays it is the stop sign.
  if (s.showIsRunning && s.indexOfPlayingSong >= 0)
    shown.picture = EndingPicture(s.endingModes.value(s.indexOfPlayingSong));
  else
    shown.picture = QStringLiteral("StopSignIcon");
  return shown;
}

void NextSongWindow::Refresh() {
  SongTitleDisplay->update();
  EndingIcon->update();
}

void NextSongWindow::SetAnnounced(bool on) {
  if (Announced) Announced(on);
}

void NextSongWindow::Event_Open() {
  // Equals 650 / 64, the design size. HeightForWidth divides by it, so it is set before the base
  // class sizes the window.
  AspectRatio = 10.15625;
  songNameTextSize_ = 50;
  FloatingDisplayWindow::Event_Open();
}

void NextSongWindow::Event_Resized() {
  if (!SongTitleDisplay || !EndingIcon) return;
  KeepProportions();
  // Type grows with the height: 50 pixels at the design's 64, 100 at 128.
  songNameTextSize_ = static_cast<int>(Height() / 64.0 * 50);
  const QRect t = SongTitleDisplay->geometry();
  // The title starts 6 pixels right of a square as wide as the window is high and ends 5 before
  // the right edge: at 650 x 64 it starts at 70 and is 575 wide.
  SongTitleDisplay->setGeometry(Height() + 6, t.top(), Width() - (Height() + 6) - 5, t.height());
  EndingIcon->resize(EndingIcon->height(), EndingIcon->height());
}

void NextSongWindow::SongTitleDisplay_Paint(QPainter& g) {
  const Shown shown = WhatToShow(ReadShowState ? ReadShowState() : ShowState());
  painted_.title = shown.title;
  const QFont font = TitleFont(songNameTextSize_);
  g.setFont(font);
  const QFontMetrics fm(font);
  const int w = fm.horizontalAdvance(shown.title);
  int x = static_cast<int>(SongTitleDisplay->width() / 2.0 - w / 2.0);
  if (x < 0) x = 0;  // a long title starts at the left and is cut at the right
  const int h = fm.boundingRect(QRect(0, 0, 5000, 10000), Qt::TextWordWrap, shown.title).height();
  // drawText takes the baseline, not the top, so the text's bottom edge is centred first and then
  // raised by 12 pixels per 64 of window height.
  const int y = static_cast<int>(SongTitleDisplay->height() / 2.0 + h / 2.0 - Height() / 64.0 * 12);
  g.fillRect(SongTitleDisplay->rect(), palette().window());
  g.setPen(palette().color(QPalette::WindowText));
  g.drawText(x, y, shown.title);
}

void NextSongWindow::EndingIcon_Paint(QPainter& g) {
  const int cw = EndingIcon->width(), ch = EndingIcon->height();
  // This local hides the file's own state variable inside the method.
  const ShowState state = ReadShowState ? ReadShowState() : ShowState();
  const Shown shown = WhatToShow(state);
  painted_.picture = shown.picture;
  // Only an empty list blanks the icon; a row with an empty title still gets the white box and
  // frame.
  if (shown.picture.isNull() && shown.title.isNull() && state.rowCount <= 0) {
    g.fillRect(EndingIcon->rect(), palette().window());
    return;
  }
  g.fillRect(EndingIcon->rect(), Qt::white);
  if (!shown.picture.isEmpty()) {
    const QPixmap& p = Pictures::Get(shown.picture);
    // A picture 145 pixels high fills the canvas height exactly; others keep their size relative
    // to that.
    const double scale = ch / 145.0;
    const QPixmap scaled = p.scaled(static_cast<int>(p.width() * scale), static_cast<int>(p.height() * scale),
                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    g.drawPixmap(static_cast<int>(cw / 2.0 - p.width() * scale / 2.0),
                 static_cast<int>(ch / 2.0 - p.height() * scale / 2.0), scaled);
  }
  g.setPen(QPen(QColor(0xB4, 0x96, 0x91), 2));
  g.setBrush(Qt::NoBrush);
  // The two-pixel pen straddles the rectangle's edge, so insetting it by 1 keeps the full line
  // inside the canvas.
  g.drawRect(QRectF(1, 1, cw - 2, ch - 2));
}
