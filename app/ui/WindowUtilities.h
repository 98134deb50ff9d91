#pragma once
// Routines of GlobalMethods that serve windows and menus across the program:
// the Window menu, closing every window at quit, the two-button question,
// the Ending menu ticks, bringing a window back onto the screens, the
// vertical gradient and the Help menu's update check.
#include <QColor>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

#include "app/ui/WindowMenu.h"

class QPainter;
class QWidget;

namespace platform {
class ListBox;
class MenuModel;
}  // namespace platform

namespace GlobalMethods {

// Set while the program closes its windows to quit; cleared again when a
// window refuses and the quit ends.
extern bool& WindowsAreClosing;

// ---- Editors ----

// Switches the main window's show loop (MainEventLoop) and light sender
// (LightshowSender) off: what every editor does when it comes to the front.
// While a show runs they stay on: the show's cues fire on time.
void SwitchMainTimersOff();

// ---- Closing ----

// The application's open windows, the front-most first (the order in which
// they were last brought to the front or shown).
std::vector<QWidget*> WindowList();

// Sets WindowsAreClosing, then asks every open window but `spared` to close,
// each once: those with unsaved work first, back-most first each. The first
// window that refuses ends it, and the windows not asked yet stay open: false,
// WindowsAreClosing cleared again. True when every window asked closed.
bool CloseAllWindows(const QWidget* spared = nullptr);

// ---- Pop-ups ----

// Closes every open menu and pop-up of this program, in every window (a
// menu of a menu bar, a context menu, a combo box's list, a slider pop-up),
// the innermost first, ends a drag under way (a list's rows too) and lets
// go of a keyboard grab: while one is open, every key pressed goes to it.
// Nothing is chosen in what closes. Then cancels the open modal dialogs as
// Escape would, the front one first. Called on the UI thread; from another
// thread it is done there when its event loop comes round.
void CloseOpenPopups();

// ---- Question ----

// A modal question titled "Error" with the warning icon, `message` in bold and
// `explanation` below; "Cancel" is the default button, `choiceCaption` the
// other. True only when the choice button was pressed.
bool showChoice(const QString& message, const QString& explanation, const QString& choiceCaption);

// ---- Ending menu ----

// Ticks the Ending item of the main window's current playlist row and
// unticks the other five. Safe to call from any thread.
void CheckEndingMenu();
// The row whose ending is shown: the performed row during a show, else the
// selected one (-1 for none).
int EndingMenuRow(bool showIsRunning, int indexOfPlayingSong, int selectedRow);
// The six ending modes and their Ending menu items, in menu order.
const std::vector<std::pair<QString, QString>>& EndingModeItems();
// The Ending item that stands for an ending mode text (compared without
// case), "" for any other text.
QString EndingMenuItemFor(const QString& endingMode);
// The work of CheckEndingMenu on a given menu model and playlist.
void CheckEndingMenuIn(platform::MenuModel& menu, const platform::ListBox& playlist, int currentRow);

// ---- Window bounds ----

// Height of the window's frame above its content (the title bar); 0 when the
// window system cannot tell.
int GetWindowMarginTop(const QWidget* window);

// One screen as the fitting sees it.
struct ScreenArea {
  QRect available;  // the screen without panels and docks
  int fullWidth = 0;
};

// Where a window whose content rectangle is `frame` goes: nothing when each
// of its edges lies on some screen, else the upper-left quarter of the first
// screen (left 0). No screens: nothing.
std::optional<QRect> FittedFrame(const QRect& frame, int marginTop, const std::vector<ScreenArea>& screens);

// Moves a window whose frame lies off the screens onto the main screen.
void FitWindowToScreens(QWidget* window);

// ---- Drawing ----

// Fills the rectangle line by line from `top` towards `bottom` (the bottom
// colour itself is never reached). A width or height of -1 reaches to the
// painter's edge. The painter's state is left as it was.
void FillGradientTopToBottom(QPainter& g, const QColor& top, const QColor& bottom, int x, int y, int width,
                             int height);

// ---- Update check ----

// Asks the update server for a newer version and tells the user the result.
void UpdateCheck();

}  // namespace GlobalMethods
