#pragma once
// The one seam through which the program shows modal windows and file
// dialogs. Production runs the real dialogs; tests install a Responder that
// records what would have been shown and answers for the user.
#include <QColor>
#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPrinter;
class QPushButton;
class QWidget;

namespace platform {

class Canvas;
class FolderItem;

namespace Dialogs {

// What a window put in front of the user said: its class, its texts in
// reading order and the captions of its push buttons.
struct Shown {
  QString window;           // class name of the window, e.g. "GeneralAlertBox"
  QStringList texts;        // texts of its labels, top to bottom
  QStringList buttons;      // captions of its push buttons, left to right
  bool modal = true;        // false for windows shown without waiting
};

// A file dialog's request, as tests see it.
struct FileRequest {
  enum Kind { Open, Save, SelectFolder, OpenSeveral } kind = Open;
  QString startFolder;      // absolute path, may be empty
  QString filter;           // file type names joined by ";" (see FileTypes)
  QString title;
  QString suggestedName;    // save dialogs
};

// A printing dialog's request, as tests see it.
struct PrintRequest {
  enum Kind { PageSetup, Print } kind = Print;
};

// A colour picker's request, as tests see it.
struct ColorRequest {
  QColor start;             // the colour the picker opens at
  QString prompt;
};

class Responder {
 public:
  virtual ~Responder() = default;
  // Returns the caption of the button to press in a modal window; an empty
  // text closes the window without pressing a button.
  virtual QString Answer(const Shown& window) = 0;
  // Called for windows shown without waiting; they stay open.
  virtual void Noticed(const Shown& window) { (void)window; }
  // Returns the absolute path chosen, or nothing for Cancel.
  virtual std::optional<QString> ChooseFile(const FileRequest& request) = 0;
  // The files chosen in a dialog that takes several; by default the one
  // file ChooseFile gives.
  virtual std::optional<QStringList> ChooseFiles(const FileRequest& request) {
    const std::optional<QString> one = ChooseFile(request);
    if (!one) return std::nullopt;
    return QStringList{*one};
  }
  // The page set-up or print dialog for `printer`: sets the printer up as the
  // user would (paper, margins, printer or file) and returns true for OK. By
  // default the dialog is cancelled.
  virtual bool SetUpPrinter(const PrintRequest& request, QPrinter& printer) {
    (void)request;
    (void)printer;
    return false;
  }
  // The colour the user confirms in a colour picker, or nothing for Cancel
  // (the default).
  virtual std::optional<QColor> ChooseColor(const ColorRequest& request) {
    (void)request;
    return std::nullopt;
  }
};

// Installs a responder (tests); nullptr goes back to the real dialogs.
void SetResponder(std::shared_ptr<Responder> responder);
bool HasResponder();

// Collects the texts and buttons of a window the way the responder sees them.
Shown Describe(const QWidget& window, bool modal);

// Shows a program window modally and returns when it has closed. With a
// responder installed, the answer's button is clicked instead, so the
// window's own button handling still runs. Returns the window's result code.
int ShowModal(QDialog& window);

// Shows a program window without waiting for it.
void ShowModeless(QWidget& window);
// Shows a program window without waiting for it and without making it the
// active window: the window in front keeps the keyboard (and so the pedals).
// The window itself must not be modal. Tests see it as one shown without
// waiting.
void ShowWithoutActivating(QWidget& window);

// Turns file type names joined by ";" into Qt name filters
// ("Playlist (*.pls)"); the file-type table installs it at start-up.
void SetFilterTranslator(std::function<QStringList(const QString& typeNames)> translator);

// The question asked before unsaved work is dropped: "Save", "Don't Save", "Cancel".
enum class SaveAnswer { Save, DontSave, Cancel };
SaveAnswer AskSaveChanges(const QString& bigText, const QString& smallText);

// Asked before a save writes a file that another open window (titled
// `holder`, "Lightshow Editor") holds as its document: "Cancel" or "Save";
// true for "Save".
bool AskSaveOverOpenFile(const QString& fileName, const QString& holder);

// File dialogs. `filter` is one or more file type names joined by ";".
std::optional<FolderItem> GetOpenFile(const QString& startFolder, const QString& filter,
                                      const QString& title = QString());
// An open dialog in which several files can be chosen at once; empty for Cancel.
std::vector<FolderItem> GetOpenFiles(const QString& startFolder, const QString& filter,
                                     const QString& title = QString());
std::optional<FolderItem> GetSaveFile(const QString& startFolder, const QString& suggestedName,
                                      const QString& filter, const QString& title = QString());
// The file a save writes for the name chosen in a save dialog: the name
// itself when it ends in `extension` (any letter case), else the name with
// the extension added. When that longer name is already taken, the user is
// asked first whether to replace it (the dialog asked only about the name
// typed); nothing for "Cancel", or when a folder has that name.
std::optional<FolderItem> SaveTargetWithExtension(const FolderItem& chosen, const QString& extension);
std::optional<FolderItem> SelectFolder(const QString& startFolder, const QString& title = QString());

// The page set-up dialog and the print dialog for `printer`, with no parent
// window: true when the user confirms.
bool PageSetupDialog(QPrinter& printer);
bool PrintDialog(QPrinter& printer);

// The modal colour picker, opened at `start`: the confirmed colour, or
// nothing for Cancel.
std::optional<QColor> SelectColor(const QColor& start, const QString& prompt);

// The warning icon of the program's own alert windows; the application
// installs its picture at start-up (until then the style's warning icon).
void SetWarningPicture(const QPixmap& picture);
QPixmap WarningPicture();

// The system alert sound the alert windows play when they become active.
// Tests may replace it; an empty function restores the system beep.
void SetAlertSound(std::function<void()> sound);
void PlayAlertSound();

// How far, in pixels, capitals with accents ("\u00C9", "\u00C5", "\u1EA4")
// drawn in `font` rise above the font's ascent, the top of a label's first
// line; 0 when they stay below it.
int AccentRoomAbove(const QFont& font);

// The lines a label of an alert window (AlertDialog::AddText) draws its
// text in at its present width; for any other label, its text as one line.
QStringList TextLines(const QLabel& label);

}  // namespace Dialogs

// Base of the program's small alert and question windows: a fixed size, no
// title and no close box, a light palette of its own, controls at their design
// bounds, the alert sound each time the window becomes active, a mouse press
// on the background consumed, Return pressing the default button and Escape
// the cancel button (not QDialog's reject). The window closes only through its
// buttons: a close request from the window manager is refused.
class AlertDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Placement { CentredOnScreen, CentredOverFrontWindow };

  // `className` becomes the object name that Dialogs::Describe reports.
  AlertDialog(const QString& className, int width, int height,
              Placement placement = Placement::CentredOnScreen);

  // Return presses `button` (nullptr: Return does nothing); it also gets the
  // initial keyboard focus.
  void SetDefaultButton(QPushButton* button);
  // Escape presses `button` (nullptr: Escape does nothing).
  void SetCancelButton(QPushButton* button);
  QPushButton* ReturnKeyButton() const { return returnButton_; }
  QPushButton* EscapeKeyButton() const { return escapeButton_; }

  // Controls at their design bounds. Sizes are pixels: the design's point
  // sizes were meant for a 72 dpi screen, where a point is a pixel, and the
  // bounds only fit the texts at that scale. A text's label starts higher by
  // the room its accented capitals need above the first line (the text
  // itself stays where the bounds put it), so that they are not cut off.
  // A text shows whole: it wraps at its bounds' width (between words, and
  // inside a word too long for a line, such as a path), and a text that
  // needs more lines than its bounds hold makes its label taller, moves the
  // controls below it down and the window with them. The design's size is
  // the least the window has (a size the window's own code gives it later,
  // say for a text it measured itself, becomes the design's size). This
  // follows the texts whenever they change; a window on screen that grew is
  // placed again, so that all of it stays within the screen's free area.
  // `multiLine` is the design's word; a single-line text wraps as well
  // rather than lose its end.
  QLabel* AddText(const QRect& bounds, int size, bool bold, bool multiLine,
                  const QString& text = QString());
  // An 80 x 20 push button in 13 px; a click runs `action` guarded.
  QPushButton* AddButton(const QString& caption, int left, int top, std::function<void()> action);
  // The 65 x 65 warning icon at 14, 12.
  Canvas* AddWarningIcon(const QPixmap& picture);
  // Draws `picture` in such an icon, fitted to its 65 x 65.
  static void SetIconPicture(Canvas& icon, const QPixmap& picture);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Where the window goes when it is shown and when it grew on screen: by
  // default as `placement` says. Whatever a window does here, its frame is
  // then kept within the free area of its screen.
  virtual void Place();

 private:
  // The texts' labels as tall as their texts, the rest moved below them;
  // true when the window's size changed.
  bool FitTexts();
  // The whole frame within the free area of the window's screen.
  void KeepOnScreen();

  Placement placement_;
  QSize designSize_;
  QSize fittedSize_;  // the size the last fit gave; invalid before the first
  bool fitting_ = false;
  QPushButton* returnButton_ = nullptr;
  QPushButton* escapeButton_ = nullptr;
};

// A push button named `name` at its design bounds in a window that routes
// Return itself: the button is never pressed by Return for having the focus.
QPushButton* PlacedButton(QWidget* parent, const char* name, const QString& caption, const QRect& bounds);

}  // namespace platform
