#pragma once
// The program's informing windows: a warning icon, a bold first text that
// says what happened, a smaller second text that says why, and one button.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/ui/Dialogs.h"

class QLabel;
class QPushButton;

namespace platform {
class Canvas;
}

// The layout both informing alerts share: the warning icon, the bold text,
// the smaller text and "OK", which closes the window.
class InformingAlert : public platform::AlertDialog {
  Q_OBJECT
 public:
  QLabel* BigText;
  QLabel* SmallText;
  QPushButton* CancelButton;  // "OK"
  platform::Canvas* Canvas1;

 protected:
  explicit InformingAlert(const QString& name);
  // "OK": closes the window.
  virtual void CancelButton_Action();
};

// The alert most subsystems report failures in. Callers either use the one
// shared window (shown without waiting; a later report while it is still open
// replaces its texts) or create one of their own and wait for OK.
class GeneralAlertBox : public InformingAlert {
  Q_OBJECT
 public:
  GeneralAlertBox();

  // The one shared window, created when none is open. It deletes itself when
  // OK closes it; the next call then creates a fresh one.
  static GeneralAlertBox* Shared();
};

// Reports a failure in the shared alert and returns at once.
void ShowAlert(const QString& bigText, const QString& smallText);
// Reports a failure in a window of its own and returns when the user pressed OK.
void ShowAlertAndWait(const QString& bigText, const QString& smallText);

// The notice of what failed around a show that goes on by itself (a song
// passed over, a song that ended early). The stage must not wait for it: it
// is not modal, never becomes the active window, so the main window keeps
// the keyboard and the pedals, and it sits at the foot of the screen rather
// than in the middle of the stage, above the other windows. It stays until
// its OK closes it, so that what it tells is not lost unread: a notice told
// while another stands goes on top, the other waits beneath it ("1 more
// notice") and shows again when the one on top is closed or its cause ends.
class StageNotice : public InformingAlert {
  Q_OBJECT
 public:
  StageNotice();

  // How many notices wait beneath the one shown, when there are any.
  QLabel* MoreText;

  // The one notice window, created when none is open. It deletes itself when
  // closed.
  static StageNotice* Shared();
  // The notice on screen, or nullptr.
  static StageNotice* Open();

 protected:
  void Place() override;
  void CancelButton_Action() override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Raises the notice again once the window system has restacked the others.
  void RaiseAgain();
  // The bold text takes the lines it has, not the three of the design's
  // room: what is below it moves up, and the notice is as much shorter.
  void FitBigText();

  QRect designBig_, designSmall_, designMore_, designOk_;
  QSize designSize_;
  QStringList laidOut_;  // the texts the layout was last fitted to
};

// What a stage notice tells of. A notice whose cause has ended (the database
// unlocked, the device back) is taken down by that cause's end, so that it
// never says "locked" long after the work was written.
// ChosenSong: the song chosen (or played) with no show running cannot be
// opened; it ends when a song that can be opened is chosen.
enum class NoticeCause { General, SoundOutput, SerialLine, SongDatabase, CueFile, PassedOverSong, Settings, ChosenSong };

// Shows a stage notice on top and returns at once. A notice of the same
// cause still waiting is out of date and goes; one of another cause waits
// beneath (notices of no stated cause each wait, unless they say the same).
void ShowStageNotice(const QString& bigText, const QString& smallText);
void ShowStageNotice(NoticeCause cause, const QString& bigText, const QString& smallText);
// Takes down the notice of that cause, wherever it waits; the one beneath
// shows again.
void EndStageNotice(NoticeCause cause);
// The cause ended, with a word of its end (the device back): the word takes
// the place of the cause's notice; when the musician has closed that, the
// word is shown only if no other notice stands, never over one. `passes`:
// good news that needs no OK goes by itself after kPassingNoticeMs.
void EndStageNotice(NoticeCause cause, const QString& bigText, const QString& smallText, bool passes = false);
constexpr int kPassingNoticeMs = 4000;
// Closes the stage notice and all that wait beneath it, if one is open.
void CloseStageNotice();

// Told at start-up when the media layer is missing; the program quits after it.
class QuickTimeAlert : public platform::AlertDialog {
  Q_OBJECT
 public:
  QuickTimeAlert();

  // The one window of the class, created on first use.
  static QuickTimeAlert* Shared();

  // The media layer is FFmpeg, linked into the program, so start-up never
  // finds it missing and never shows this window; should it ever be shown,
  // the link leads to the media layer's download page.
  static constexpr const char* DownloadAddress = "https://ffmpeg.org/download.html";

  QLabel* BigText;
  QLabel* SmallText;
  QLabel* StaticText1;  // the link
  QPushButton* OKButton;
  platform::Canvas* Canvas1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OKButton_Action();
};

// An alert whose only button ends the program.
class QuittingAlertBox : public platform::AlertDialog {
  Q_OBJECT
 public:
  QuittingAlertBox();

  // How "Quit" ends the program: by default the application's event loop is
  // left with exit code 0 (also when it has not started yet). Tests replace it.
  static std::function<void()>& QuitProgram;

  QLabel* BigText;
  QLabel* SmallText;
  QPushButton* CancelButton;  // "Quit"
  platform::Canvas* Canvas1;

 private:
  void CancelButton_Action();
};

// A larger alert for a long notice.
class BigAnnouncementDialog : public platform::AlertDialog {
  Q_OBJECT
 public:
  BigAnnouncementDialog();

  QLabel* BigText;
  QLabel* SmallText;
  QPushButton* CancelButton;  // "OK"
  platform::Canvas* Canvas1;

 private:
  void CancelButton_Action();
};
