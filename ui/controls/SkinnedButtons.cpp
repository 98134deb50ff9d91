/*
 * Draws and drives the picture buttons, plus one canvas that recognises double clicks. Opening and
 * SetType both run the virtual Prepare, which loads the pictures for Type and sizes the control;
 * Face then picks one of them from the enabled, Pressed and MouseIn state each time the button
 * paints. The mouse handlers change that state, ask for a repaint and raise Action: on release for
 * the utility buttons, during the press for the menu buttons. Handlers set by the window run
 * through platform::GuardedCall.
 */
#include "ui/controls/SkinnedButtons.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <stdexcept>

#include "platform/EventGuard.h"
#include "platform/PictureRegistry.h"

namespace {

const QPixmap& Pic(const char* name) { return Pictures::Get(QString::fromLatin1(name)); }

// A Type outside a class's table is the caller's error; the pictures stay.
[[noreturn]] void NoPictureSet(const char* cls, int type) {
  throw std::out_of_range(std::string(cls) + ": no picture set for Type " + std::to_string(type));
}

}  // namespace

// --- SkinnedButtonBase ------------------------------------------------------

SkinnedButtonBase::SkinnedButtonBase(QWidget* parent) : platform::Canvas(parent) {
  // Hover moves set MouseIn, as the pointer's moves over the button do.
  setMouseTracking(true);
  // The window's RaiseOpen reaches the button's own opening first.
  platform::Canvas::Open = [this] { Opening(); };
}

// Prepare is virtual and runs first, so a window's Open handler already finds the final size and
// pictures. Open here is this class's own member, not the Canvas one that led to this call.
void SkinnedButtonBase::Opening() {
  Prepare();
  update();
  if (Open) platform::GuardedCall(Open);
}

// Type has to be stored before Prepare, which reads it to choose the pictures.
void SkinnedButtonBase::SetType(int type) {
  Type = type;
  Prepare();
  update();
}

bool SkinnedButtonBase::IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }

// A null picture leaves the size alone, so a button that has no pictures yet keeps the size its
// layout gave it.
void SkinnedButtonBase::SizeToPicture(const QPixmap& picture) {
  if (!picture.isNull()) resize(picture.size());
}

void SkinnedButtonBase::RaiseAction() {
  if (Action) platform::GuardedCall(Action);
}

// Returning false for every key means a button does nothing with the keyboard itself.
bool SkinnedButtonBase::HandleKeyDown(QKeyEvent&) { return false; }

// MouseIn changes even when no repaint is asked for, because Face and the drag handling read it
// later.
void SkinnedButtonBase::HandleMouseEnter() {
  MouseIn = true;
  if (repaintOnEnter_) update();
}

void SkinnedButtonBase::HandleMouseExit() {
  MouseIn = false;
  update();
}

// Qt reports no enter or exit while the button is held, so the moves of a
// press report them here: the face follows the pointer in and out.
void SkinnedButtonBase::HandleMouseDrag(int x, int y) {
  // Only a crossing of the edge calls a handler; moves that stay on one side cost no repaint. On a
  // button 40 wide, a drag from x = 39 to x = 40 is an exit.
  const bool inside = IsInside(x, y);
  if (inside && !MouseIn)
    HandleMouseEnter();
  else if (!inside && MouseIn)
    HandleMouseExit();
}

// Only moves made during a press go on to Canvas. A plain hover move ends here after setting
// MouseIn.
void SkinnedButtonBase::mouseMoveEvent(QMouseEvent* event) {
  if (MouseIsDown()) {
    platform::Canvas::mouseMoveEvent(event);
    return;
  }
  MouseIn = true;  // a move over the button: no repaint
}

// --- UtilityButton ----------------------------------------------------------

UtilityButton::UtilityButton(QWidget* parent) : SkinnedButtonBase(parent) {}

void UtilityButton::Prepare() {
  // The row is the Type and the columns are normal, pressed and disabled, so the order of rows
  // must not change: Type 2 is the lock button.
  static const char* const sets[13][3] = {
      {"PlusButton", "PlusButtonPushed", "PlusButtonInactive"},
      {"ActionButtonPict", "ActionButtonPushed", "ActionButtonInactive"},
      {"LockButtonPict", "LockButtonPushed", "LockButtonInactive"},
      {"PageUpButton", "PageUpButtonPressed", "PageUpButtonInactive"},
      {"PageDownButton", "PageDownButtonPressed", "PageDownButtonInactive"},
      {"ShowButtonViewButtonImage", "ShowButtonViewButtonPressedImage", "ShowButtonViewButtonInactiveImage"},
      {"ShowPlaylistButtonImage", "ShowPlaylistButtonPressedImage", "ShowPlaylistButtonInactiveImage"},
      {"VolumeButtonBackgroundImage", "VolumeButtonPushedImage", "VolumeButtonInactiveImage"},
      {"TunerButtonBackgroundImage", "TunerButtonPushedImage", "TunerButtonInactiveImage"},
      {"ClearLyricsImage", "ClearLyricsPressedImage", "ClearLyricsInactiveImage"},
      {"SliceImage", "SlicePressedImage", "SliceInactiveImage"},
      {"MIDITestButtonImage", "MIDITestButtonPressedImage", "MIDITestButtonInactiveImage"},
      {"HotKeyTestButtonImage", "HotKeyTestButtonPressedImage", "HotKeyTestButtonInactiveImage"},
  };
  // The check must come before the lookup, since sets[13] would read past the table. A new row
  // means raising both the array size and this limit.
  if (Type < 0 || Type > 12) NoPictureSet("UtilityButton", Type);
  NormalPicture = Pic(sets[Type][0]);
  PressedPicture = Pic(sets[Type][1]);
  DisabledPicture = Pic(sets[Type][2]);
  SizeToPicture(NormalPicture);
}

// Disabled wins over everything else. The pressed face needs MouseIn too, so dragging off a held
// button shows the normal face and dragging back shows the pressed one.
const QPixmap& UtilityButton::Face() const {
  if (!isEnabled()) return DisabledPicture;
  if (Pressed && MouseIn) return PressedPicture;
  return NormalPicture;
}

void UtilityButton::HandlePaint(QPainter& g) {
  g.drawPixmap(0, 0, Face());
  platform::Canvas::HandlePaint(g);  // the window's Paint
}

// MouseIn is set here as well, so the pressed face appears even if no hover move came before the
// press. A disabled button also gets Pressed, but Face still gives its disabled picture.
bool UtilityButton::HandleMouseDown(int, int) {
  Pressed = true;
  MouseIn = true;
  update();
  return true;
}

// Pressed is cleared before Action runs, so a repaint made by the handler already shows the
// released face. The test uses the release point itself: on a 40 by 20 button, letting go at (40,
// 5) cancels the click.
void UtilityButton::HandleMouseUp(int x, int y) {
  Pressed = false;
  update();
  if (isEnabled() && IsInside(x, y)) RaiseAction();
}

// --- UtilityButtonToggle ----------------------------------------------------

UtilityButtonToggle::UtilityButtonToggle(QWidget* parent) : UtilityButton(parent) {}

void UtilityButtonToggle::Prepare() {
  // normal, pressed, disabled; then the toggled set. Types 2-8 look pressed while on.
  static const char* const sets[11][6] = {
      {"UnlockButtonPict", "UnlockButtonPushed", "UnlockButtonInactive", "LockButtonPict", "LockButtonPushed",
       "LockButtonInactive"},
      {"ExpandPlaylistPict", "ExpandPlaylistPushed", "ExpandPlaylistInactive", "ShrinkPlaylistPict",
       "ShrinkPlaylistPushed", "ShrinkPlaylistInactive"},
      {"PlayTunerButtonImage", "PlayTunerButtonPressedImage", "PlayTunerInactiveButtonImage",
       "PlayTunerButtonPressedImage", "PlayTunerButtonPressedImage", "PlayTunerInactiveButtonImage"},
      {"BoldImage", "BoldPressedImage", "BoldInactiveImage", "BoldPressedImage", "BoldPressedImage",
       "BoldInactiveImage"},
      {"ItalicImage", "ItalicPressedImage", "ItalicInactiveImage", "ItalicPressedImage", "ItalicPressedImage",
       "ItalicInactiveImage"},
      {"UnderlineImage", "UnderlinePressedImage", "UnderlineInactiveImage", "UnderlinePressedImage",
       "UnderlinePressedImage", "UnderlineInactiveImage"},
      {"AlignLeftImage", "AlignLeftPressedImage", "AlignLeftInactiveImage", "AlignLeftPressedImage",
       "AlignLeftPressedImage", "AlignLeftInactiveImage"},
      {"AlignCenterImage", "AlignCenterPressedImage", "AlignCenterInactiveImage", "AlignCenterPressedImage",
       "AlignCenterPressedImage", "AlignCenterInactiveImage"},
      {"AlignRightImage", "AlignRightPressedImage", "AlignRightInactiveImage", "AlignRightPressedImage",
       "AlignRightPressedImage", "AlignRightInactiveImage"},
      {"UnCheckedButtonImage", "UncheckedButtonPressedImage", "UncheckedButtonInactiveImage",
       "CheckedButtonImage", "CheckedButtonPressedImage", "CheckedButtonInactiveImage"},
      {"PlayButtonEditorImage", "PlayButtonPressedEditorImage", "PlayButtonDisabledEditorImage",
       "PauseButtonEditorImage", "PauseButtonPressedEditorImage", "PauseButtonDisabledEditorImage"},
  };
  // The same rule as in UtilityButton, with 11 rows, so 10 is the last valid Type.
  if (Type < 0 || Type > 10) NoPictureSet("UtilityButtonToggle", Type);
  const auto& s = sets[Type];
  NormalPicture = Pic(s[0]);
  PressedPicture = Pic(s[1]);
  DisabledPicture = Pic(s[2]);
  NormalToggledPicture = Pic(s[3]);
  PressedToggledPicture = Pic(s[4]);
  DisabledToggledPicture = Pic(s[5]);
  // The size comes from the untoggled picture only. The toggled ones are drawn unscaled at the
  // same corner, so a larger one would be cut off.
  SizeToPicture(NormalPicture);
}

// While the value is off, the base class chooses among its three pictures; while on, the same
// order of tests runs over the toggled three.
const QPixmap& UtilityButtonToggle::Face() const {
  if (!value_) return UtilityButton::Face();
  if (!isEnabled()) return DisabledToggledPicture;
  if (Pressed && MouseIn) return PressedToggledPicture;
  return NormalToggledPicture;
}

void UtilityButtonToggle::HandleMouseUp(int x, int y) {
  Pressed = false;
  update();
  if (isEnabled() && IsInside(x, y)) {
    // The value flips before Action is raised, so the handler reads the new state from Value(). A
    // cancelled or disabled click leaves it unchanged.
    value_ = !value_;
    RaiseAction();
  }
}

// --- ActButton --------------------------------------------------------------

ActButton::ActButton(QWidget* parent) : SkinnedButtonBase(parent) { repaintOnEnter_ = false; }

void ActButton::Prepare() {
  // Any other Type keeps the pictures the button has.
  if (Type == 0) {
    NormalPicture = Pic("ActionButtonPict");
    PressedPicture = Pic("ActionButtonPushed");
    DisabledPicture = Pic("ActionButtonInactive");
  } else if (Type == 1) {
    NormalPicture = Pic("TunerOptionsImage");
    PressedPicture = Pic("TunerOptionsPressedImage");
    DisabledPicture = Pic("TunerOptionsInactiveImage");
  }
  SizeToPicture(NormalPicture);
}

const QPixmap& ActButton::Face() const {
  if (!isEnabled()) return DisabledPicture;
  if (Pressed && MouseIn) return PressedPicture;
  return NormalPicture;
}

void ActButton::HandlePaint(QPainter& g) { g.drawPixmap(0, 0, Face()); }

bool ActButton::HandleMouseDown(int x, int y) {
  Pressed = true;
  MouseIn = true;
  update();
  // Action runs inside the press, and a window that opens a modal menu there returns only once the
  // menu has closed. repaint() draws at once, where update() would wait for the event loop.
  // Pressed is cleared afterwards here rather than left to a release, which the menu may have
  // taken.
  if (isEnabled() && IsInside(x, y)) {
    // Show the pressed face while the window's menu is open.
    repaint();
    RaiseAction();
    Pressed = false;
    update();
  }
  return true;
}

void ActButton::HandleMouseUp(int, int) {
  Pressed = false;
  update();
}

// --- ActionTextButton ---------------------------------------------------------

ActionTextButton::ActionTextButton(QWidget* parent) : ActButton(parent) {}

// Replaces the ActButton sets with the font and font size faces; a Type other than 0 or 1 changes
// no picture.
void ActionTextButton::Prepare() {
  if (Type == 0) {
    NormalPicture = Pic("FontButtonImage");
    PressedPicture = Pic("FontButtonPressedImage");
    DisabledPicture = Pic("FontButtonInactiveImage");
  } else if (Type == 1) {
    NormalPicture = Pic("FontSizeButtonImage");
    PressedPicture = Pic("FontSizeButtonPressedImage");
    DisabledPicture = Pic("FontSizeButtonInactiveImage");
  }
  SizeToPicture(NormalPicture);
}

void ActionTextButton::HandlePaint(QPainter& g) {
  ActButton::HandlePaint(g);
  QColor ink(0x40, 0x40, 0x40);
  // The ink follows the same tests as Face, so text and picture always agree on the state.
  if (!isEnabled())
    ink = QColor(0xD0, 0xD0, 0xD0);
  else if (Pressed && MouseIn)
    ink = QColor(0, 0, 0);
  QFont font = g.font();
  font.setPixelSize(12);  // the layouts' size 10 is pixel-sized; see the strip buttons
  g.setFont(font);
  g.setPen(ink);
  // The text starts at x = 10 and 13 pixels stay free at the right: a button 100 wide has 77 for
  // the text, and longer text ends in an ellipsis. The lower bound of 0 covers buttons narrower
  // than 23.
  const QString shown = QFontMetrics(font).elidedText(DisplayText, Qt::ElideRight, std::max(0, width() - 23));
  g.drawText(10, height() - 7, shown);
}

// --- IconButton ---------------------------------------------------------------

IconButton::IconButton(QWidget* parent) : UtilityButtonToggle(parent) {}

// Type plays no part here: there is one set, and the pressed picture also serves as the face while
// the value is on.
void IconButton::Prepare() {
  NormalPicture = Pic("LyricColorButtonImage");
  PressedPicture = Pic("LyricColorButtonPressedImage");
  DisabledPicture = Pic("LyricColorButtonInactiveImage");
  NormalToggledPicture = Pic("LyricColorButtonPressedImage");
  PressedToggledPicture = Pic("LyricColorButtonPressedImage");
  DisabledToggledPicture = Pic("LyricColorButtonInactiveImage");
  SizeToPicture(NormalPicture);
}

void IconButton::HandlePaint(QPainter& g) {
  // Composed off screen and copied in one step, so the icon never flickers.
  QPixmap buffer(size());
  buffer.fill(Qt::transparent);
  {
    QPainter b(&buffer);
    b.drawPixmap(0, 0, Face());
    if (!Icon.isNull()) {
      // The halves are taken as doubles and the result is cut toward zero: a 15 wide icon on a 24
      // wide button gives 4.5, drawn at 4. An icon larger than the button gets a negative offset
      // and is cropped on both sides.
      const int x = static_cast<int>(width() / 2.0 - Icon.width() / 2.0);
      const int y = static_cast<int>(height() / 2.0 - Icon.height() / 2.0);
      b.drawPixmap(x, y, Icon);
    }
  }
  g.drawPixmap(0, 0, buffer);
}

// --- DoubleClickCanvas --------------------------------------------------------

namespace {
// The clock starts at the first call and is shared by every canvas that keeps the default. It is
// monotonic, so changing the system time cannot disturb the double click test.
double SteadyMicroseconds() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  // Offset so that the first press is never within 0.3 s of LastClickTime 0.
  return static_cast<double>(clock.nsecsElapsed()) / 1000.0 + 1.0e6;
}
}  // namespace

DoubleClickCanvas::DoubleClickCanvas(QWidget* parent) : platform::Canvas(parent), Microseconds(SteadyMicroseconds) {}

bool DoubleClickCanvas::HandleMouseDown(int x, int y) {
  const double now = Microseconds();
  // With the last release at 2,000,000, a press at 2,250,000 is a double click and one at
  // 2,300,000 is a single one. The fast press never reaches Canvas, even when no DoubleClicked
  // handler is set.
  if (now < LastClickTime + 300000.0) {
    if (DoubleClicked) platform::GuardedCall([&] { DoubleClicked(x, y); });
    return true;
  }
  return platform::Canvas::HandleMouseDown(x, y);
}

void DoubleClickCanvas::HandleMouseUp(int x, int y) {
  // Each release is stamped, including the one that ends a double click, so a third fast press
  // counts as another double click.
  LastClickTime = Microseconds();
  platform::Canvas::HandleMouseUp(x, y);
}
