// The X11 key sender against a real X server and window manager: a recorder
// client (tests/x11/KeyRecorder.cpp) is started, found through the client
// list, raised, and must receive exactly the keys that were sent. Without a
// display or a window manager these tests skip themselves; scripts/test.sh
// runs them under Xvfb with openbox.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QFile>
#include <QFileDialog>
#include <QDir>
#include <QGuiApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QAbstractItemView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <QThread>
#include <QWidget>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "app/Main.h"
#include "app/PrefsStore.h"
#include "hotkeys/HotkeySender.h"
#include "hotkeys/HotkeySequenceDocument.h"
#include "hotkeys/HotkeySequenceFile.h"
#include "hotkeys/HotkeySequenceRow.h"
#include "engine/ShowCueList.h"
#include "hotkeys/ui/HotkeyEventEdit.h"
#include "platform/widgets/ListBox.h"
#include "platform/media/AudioOutput.h"
#include "platform/ui/Dialogs.h"
#include "ui/controls/BevelButton.h"
#include "ui/controls/ToolbarStripButtons.h"
#include "platform/KeySender.h"
#include "platform/ModuleState.h"
#include "platform/X11KeySender.h"
#include "playlist/PlaylistRow.h"
#include "tests/support/RecordingKeySender.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "tests/ui/mainwindow/OpenedEditors.h"
#include "tests/support/WindowManager.h"
#include "tests/support/windows/TopLevelWindows.h"
#include "tests/support/ChildProgram.h"
#include "ui/mainwindow/RunWindow.h"

using KeyPressOfOurs = platform::KeyPress;
using platform::X11KeySender;

// Qt's event type, named before Xlib's macro of the same name hides it.
static bool IsKeyPressEvent(const QEvent* event) { return event->type() == QEvent::KeyPress; }
// A key pressed in one of this program's widgets, as Qt delivers it.
static void PressKeyIn(QWidget* widget, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &release);
}

// Xlib last: its macros (None, Bool, KeyPress...) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// How long to wait for another process (the recorder, the window manager)
// before calling it broken; only a guard against hanging, never a measure.
constexpr int kGuardMs = 10000;

const QString kRecorderClass = QStringLiteral("QuorvaneKeyRecorder");
// A launcher script of another name than the recorder's, and its name.
QString Launcher() { return testsupport::TestFixture(QStringLiteral("hotkeys/launchers/start-stage-keys.sh")); }
const QString kLauncherName = QStringLiteral("start-stage-keys.sh");

// One key press the recorder received.
struct Received {
  QString key;        // X key symbol name of the unshifted key ("s", "Return")
  QString modifiers;  // "shift+control", "-" for none
  qulonglong time = 0;
};

// A recorder process, stopped when it goes.
class Recorder {
 public:
  // Started through `launcher` (a script that starts the recorder and waits
  // for it) when one is given.
  Recorder(const QString& instance, const QString& windowClass, const QString& title,
           const QString& launcher = QString())
      : process_(launcher.isEmpty() ? QStringLiteral(QUORVANE_KEY_RECORDER) : launcher,
                 (launcher.isEmpty() ? QStringList() : QStringList{QStringLiteral(QUORVANE_KEY_RECORDER)}) +
                     QStringList{instance, windowClass, title, QStringLiteral("120")}) {}
  // Ended (SIGTERM, then SIGKILL) when it goes.
  bool Started() const { return process_.Started(); }
  // The process started: the recorder's, or its launcher's.
  qint64 Pid() const { return process_.Pid(); }

  // Every key press up to the first press of `marker` (not included), the
  // modifier keys' own presses included; waits for the marker, turning this
  // program's event loop meanwhile when asked (as the program's own does
  // while hotkeys go out).
  std::vector<Received> PressesBefore(const QString& marker, bool turnEventLoop = false) {
    QElapsedTimer guard;
    guard.start();
    for (;;) {
      Read();
      for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].key == marker) {
          std::vector<Received> before(lines_.begin(), lines_.begin() + i);
          lines_.erase(lines_.begin(), lines_.begin() + i + 1);
          return before;
        }
      }
      if (guard.elapsed() > kGuardMs) {
        ADD_FAILURE() << "the recorder never received " << marker.toStdString();
        return {};
      }
      if (turnEventLoop)
        QTest::qWait(20);
      else
        process_.WaitForOutput(100);
    }
  }

 private:
  void Read() {
    buffer_ += process_.ReadOutput();
    int end;
    while ((end = buffer_.indexOf('\n')) >= 0) {
      const QStringList words = QString::fromUtf8(buffer_.left(end)).split(QLatin1Char(' '));
      buffer_.remove(0, end + 1);
      if (words.size() == 3) lines_.push_back({words[0], words[1], words[2].toULongLong()});
    }
  }

  testsupport::ChildProgram process_;
  QByteArray buffer_;
  std::vector<Received> lines_;
};

bool IsModifierKey(const QString& key) {
  return key == QLatin1String("Control_L") || key == QLatin1String("Shift_L") || key == QLatin1String("Alt_L");
}

// The presses of keys that are not modifiers, as "key modifiers".
QStringList TypedKeys(const std::vector<Received>& presses) {
  QStringList typed;
  for (const Received& press : presses)
    if (!IsModifierKey(press.key)) typed << press.key + QLatin1Char(' ') + press.modifiers;
  return typed;
}

std::vector<unsigned long> RootWindows(Display* display, const char* property) {
  std::vector<unsigned long> windows;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, property, False), 0, 1 << 16,
                         False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data) {
    if (type == XA_WINDOW && format == 32) {
      const auto* items = reinterpret_cast<const unsigned long*>(data);
      windows.assign(items, items + count);
    }
    XFree(data);
  }
  return windows;
}

unsigned long WindowPid(Display* display, unsigned long window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long pid = 0;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success &&
      data) {
    if (format == 32 && count == 1) pid = *reinterpret_cast<const unsigned long*>(data);
    XFree(data);
  }
  return pid;
}

class KeySenderX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display (DISPLAY is not set)";
    display_ = XOpenDisplay(nullptr);
    if (!display_) GTEST_SKIP() << "the X display cannot be opened";
    // A recorder of an earlier test may still be listed while its window is
    // already gone; reading it must not end the test program.
    previousHandler_ = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    if (RootWindows(display_, "_NET_SUPPORTING_WM_CHECK").empty()) GTEST_SKIP() << "no window manager runs";
    QString reason;
    if (!sender_.CanSend(&reason)) GTEST_SKIP() << reason.toStdString();
  }
  void TearDown() override {
    recorders_.clear();
    if (display_) {
      XCloseDisplay(display_);
      XSetErrorHandler(previousHandler_);
    }
  }

  // Starts a recorder and waits until the window manager lists its window
  // and has given it the focus, as it does with every new window.
  Recorder& StartRecorder(const QString& instance, const QString& launcher = QString()) {
    recorders_.push_back(
        std::make_unique<Recorder>(instance, kRecorderClass, QStringLiteral("Key Recorder ") + instance, launcher));
    Recorder& recorder = *recorders_.back();
    EXPECT_TRUE(recorder.Started());
    windows_[&recorder] = WaitFor([&] {
      return launcher.isEmpty() ? ClientOfPid(recorder.Pid()) : ClientLaunchedBy(recorder.Pid());
    });
    EXPECT_NE(windows_[&recorder], 0UL) << "the recorder never appeared in the client list";
    EXPECT_EQ(WaitFor([&] { return Active() == windows_[&recorder] ? 1UL : 0UL; }), 1UL)
        << "the new recorder never became active";
    // The server may hand a new client the resource ids of one that just
    // left, so the window manager's stale active window can carry the new
    // recorder's id before its window is even mapped; keys sent then are
    // lost. The server's own input focus is never stale.
    EXPECT_EQ(WaitFor([&] { return Focus() == windows_[&recorder] ? 1UL : 0UL; }), 1UL)
        << "the new recorder never got the keyboard focus";
    return recorder;
  }
  unsigned long WindowOf(Recorder& recorder) { return windows_[&recorder]; }

  unsigned long ClientOfPid(qint64 pid) {
    for (const unsigned long window : RootWindows(display_, "_NET_CLIENT_LIST"))
      if (WindowPid(display_, window) == static_cast<unsigned long>(pid)) return window;
    return 0;
  }
  // The window of a process that `launcher` started.
  unsigned long ClientLaunchedBy(qint64 launcher) {
    for (const unsigned long window : RootWindows(display_, "_NET_CLIENT_LIST")) {
      // "pid (name) state parent ...".
      QFile stat(QStringLiteral("/proc/%1/stat").arg(WindowPid(display_, window)));
      if (!stat.open(QIODevice::ReadOnly)) continue;
      const QByteArray line = stat.readAll();
      const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
      if (after.size() > 1 && after[1].toLongLong() == launcher) return window;
    }
    return 0;
  }
  unsigned long Focus() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus;
  }
  unsigned long Active() {
    const auto active = RootWindows(display_, "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active.front();
  }
  // A raise ends when its window has the keyboard focus; the window manager
  // names it active right after.
  void ExpectRaised(unsigned long window) {
    EXPECT_EQ(Focus(), window) << "the raise ended before its window had the focus";
    EXPECT_EQ(WaitFor([&] { return Active() == window ? 1UL : 0UL; }), 1UL)
        << "the window manager never named the raised window active";
  }
  // Polls until `probe` gives something other than 0 (or the guard ends).
  template <class Probe>
  static unsigned long WaitFor(Probe probe) {
    QElapsedTimer guard;
    guard.start();
    for (;;) {
      if (const unsigned long found = probe()) return found;
      if (guard.elapsed() > kGuardMs) return 0;
      QThread::msleep(20);
    }
  }

  // Presses the keys, then Escape as the end marker; what the recorder got
  // before the marker.
  std::vector<Received> Send(Recorder& recorder, const std::vector<KeyPressOfOurs>& keys) {
    for (const KeyPressOfOurs& key : keys) sender_.Press(key);
    sender_.Press(KeyPressOfOurs{0x35});
    return recorder.PressesBefore(QStringLiteral("Escape"));
  }

  X11KeySender sender_;
  Display* display_ = nullptr;
  XErrorHandler previousHandler_ = nullptr;
  std::vector<std::unique_ptr<Recorder>> recorders_;
  std::map<Recorder*, unsigned long> windows_;
};

KeyPressOfOurs Key(quint8 code) { return KeyPressOfOurs{code}; }
KeyPressOfOurs Shift(quint8 code) { return KeyPressOfOurs{code, true}; }
KeyPressOfOurs Command(quint8 code) { return KeyPressOfOurs{code, false, true}; }
KeyPressOfOurs Option(quint8 code) { return KeyPressOfOurs{code, false, false, true}; }
KeyPressOfOurs Control(quint8 code) { return KeyPressOfOurs{code, false, false, false, true}; }

TEST_F(KeySenderX11, TheRecorderReceivesExactlyTheKeysSentInOrderWithTheirModifiers) {
  Recorder& recorder = StartRecorder(QStringLiteral("keys"));
  ASSERT_TRUE(sender_.Activate(kRecorderClass));

  struct Case {
    KeyPressOfOurs key;
    const char* received;
  };
  // Modified keys are followed by plain ones: the modifiers must be up again.
  const Case cases[] = {
      {Key(0x00), "a -"},           {Key(0x0B), "b -"},           {Shift(0x04), "h shift"},
      {Key(0x22), "i -"},           {Command(0x01), "s control"}, {Key(0x01), "s -"},
      {Control(0x08), "c control"}, {Option(0x07), "x mod1"},     {Key(0x07), "x -"},
      {Shift(0x12), "1 shift"},  // "!" on a US layout
      {KeyPressOfOurs{0x01, true, true}, "s shift+control"},
      {KeyPressOfOurs{0x01, false, true, false, true}, "s control"},  // Command and Control are one Ctrl
      {Key(0x24), "Return -"},      {Key(0x4C), "KP_Enter -"},    {Key(0x60), "F5 -"},
      {Key(0x7A), "F1 -"},          {Key(0x78), "F2 -"},          {Key(0x63), "F3 -"},
      {Key(0x76), "F4 -"},          {Key(0x61), "F6 -"},          {Key(0x62), "F7 -"},
      {Key(0x64), "F8 -"},          {Key(0x65), "F9 -"},          {Key(0x6D), "F10 -"},
      {Key(0x67), "F11 -"},         {Key(0x6F), "F12 -"},         {Key(0x7B), "Left -"},
      {Key(0x7C), "Right -"},       {Key(0x7D), "Down -"},        {Key(0x7E), "Up -"},
      {Key(0x73), "Home -"},        {Key(0x77), "End -"},         {Key(0x74), "Prior -"},
      {Key(0x79), "Next -"},        {Key(0x33), "BackSpace -"},   {Key(0x75), "Delete -"},
      {Key(0x72), "Insert -"},      {Key(0x31), "space -"},       {Key(0x30), "Tab -"},
  };
  std::vector<KeyPressOfOurs> keys;
  QStringList expected;
  for (const Case& c : cases) {
    keys.push_back(c.key);
    expected << QString::fromLatin1(c.received);
  }
  EXPECT_EQ(TypedKeys(Send(recorder, keys)), expected);
}

// Every character key of the US layout arrives as the key its code names.
TEST_F(KeySenderX11, EveryCharacterKeyArrivesAsItsUsKey) {
  Recorder& recorder = StartRecorder(QStringLiteral("characters"));
  ASSERT_TRUE(sender_.Activate(kRecorderClass));
  const struct {
    quint8 code;
    const char* key;
  } keys[] = {
      {0x00, "a"}, {0x0B, "b"}, {0x08, "c"}, {0x02, "d"}, {0x0E, "e"}, {0x03, "f"}, {0x05, "g"}, {0x04, "h"},
      {0x22, "i"}, {0x26, "j"}, {0x28, "k"}, {0x25, "l"}, {0x2E, "m"}, {0x2D, "n"}, {0x1F, "o"}, {0x23, "p"},
      {0x0C, "q"}, {0x0F, "r"}, {0x01, "s"}, {0x11, "t"}, {0x20, "u"}, {0x09, "v"}, {0x0D, "w"}, {0x07, "x"},
      {0x10, "y"}, {0x06, "z"}, {0x1D, "0"}, {0x12, "1"}, {0x13, "2"}, {0x14, "3"}, {0x15, "4"}, {0x17, "5"},
      {0x16, "6"}, {0x1A, "7"}, {0x1C, "8"}, {0x19, "9"}, {0x32, "grave"}, {0x1B, "minus"}, {0x18, "equal"},
      {0x21, "bracketleft"}, {0x1E, "bracketright"}, {0x2A, "backslash"}, {0x29, "semicolon"},
      {0x27, "apostrophe"}, {0x2B, "comma"}, {0x2F, "period"}, {0x2C, "slash"}, {0x31, "space"},
  };
  std::vector<KeyPressOfOurs> presses;
  QStringList expected;
  for (const auto& key : keys) {
    presses.push_back(Key(key.code));
    expected << QString::fromLatin1(key.key) + QStringLiteral(" -");
  }
  EXPECT_EQ(TypedKeys(Send(recorder, presses)), expected);
}

// The codes name key positions: under another layout the receiving
// application gets what that layout puts on the key, as on the original.
TEST_F(KeySenderX11, KeysArePositionsThatTheActiveLayoutInterprets) {
  if (testsupport::RunProgram(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("de")}) != 0)
    GTEST_SKIP() << "setxkbmap cannot switch the layout here";
  struct RestoreUs {
    ~RestoreUs() {
      testsupport::RunProgram(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("us")});
      QThread::msleep(500);  // the server and its clients take the new keymap in their own time
    }
  } restore;
  X11KeySender sender;  // reads the keymap afresh
  Recorder& recorder = StartRecorder(QStringLiteral("layout"));
  ASSERT_TRUE(sender.Activate(kRecorderClass));
  // US "y" and "z" positions are "z" and "y" on a German keyboard.
  for (const KeyPressOfOurs& key : {Key(0x10), Key(0x06), Key(0x00)}) sender.Press(key);
  sender.Press(KeyPressOfOurs{0x35});
  EXPECT_EQ(TypedKeys(recorder.PressesBefore(QStringLiteral("Escape"))), (QStringList{"z -", "y -", "a -"}));
}

// The modifiers go down before the key and up after it, each once.
TEST_F(KeySenderX11, ModifiersAreHeldAroundTheKeyOnly) {
  Recorder& recorder = StartRecorder(QStringLiteral("modifiers"));
  ASSERT_TRUE(sender_.Activate(kRecorderClass));
  const auto presses = Send(recorder, {KeyPressOfOurs{0x01, true, true, true, true}, Key(0x00)});
  QStringList all;
  for (const Received& press : presses) all << press.key + QLatin1Char(' ') + press.modifiers;
  EXPECT_EQ(all, (QStringList{"Control_L -", "Alt_L control", "Shift_L control+mod1", "s shift+control+mod1",
                              "a -"}));
}

TEST_F(KeySenderX11, KeyCodesWithoutAKeyPressNothing) {
  Recorder& recorder = StartRecorder(QStringLiteral("nothing"));
  ASSERT_TRUE(sender_.Activate(kRecorderClass));
  // 0x0A and 0x34 are no keys of the hotkey language; 0x80 and 0xFF are past the table.
  EXPECT_EQ(TypedKeys(Send(recorder, {Key(0x0A), Key(0x34), Shift(0x36), Key(0x80), Command(0xFF), Key(0x00)})),
            QStringList{"a -"});
}

TEST_F(KeySenderX11, FindsTheTargetByProcessNameProgramFileOrWindowClassIgnoringCase) {
  StartRecorder(QStringLiteral("keyrecorder-one"));
  // A window class may have an empty part: it names nothing.
  StartRecorder(QString());
  const struct {
    const char* name;
    bool running;
  } cases[] = {
      {"QuorvaneKeyRecorder", true},      // window class
      {"quorvanekeyrecorder", true},      // ... in any letter case
      {"KEYRECORDER-ONE", true},          // window class instance
      {"quorvane-key-recorder", true},    // the program's file name, longer than the 15 characters kept
                                          // as the process name
      {"Quorvane-Key-Re", true},          // the process name as the kernel keeps it
      {"Key Recorder keyrecorder-one", false},  // the title is no name
      {"QuorvaneKeyRecorde", false},      // names are compared whole
      {"NoSuchProgram", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sender_.IsRunning(QString::fromUtf8(c.name)), c.running);
  }
}

// A program that comes with a launcher script is chosen by that script's file
// (Program... in the hotkey editor); the window belongs to the program the
// script started, whose names and window class are its own.
TEST_F(KeySenderX11, AProgramStartedByALauncherScriptIsFoundByTheScriptsNameAndGetsTheKeys) {
  Recorder& launched = StartRecorder(QStringLiteral("launched"), Launcher());
  // Another recorder, of the same class, in front and started by this program.
  Recorder& plain = StartRecorder(QStringLiteral("plain"));
  const struct {
    QString name;
    bool running;
  } cases[] = {
      {kLauncherName, true},
      {kLauncherName.toUpper(), true},
      {QStringLiteral("start-stage-keys"), true},  // the name less its extension
      {QStringLiteral("start-stage"), false},
      {QStringLiteral("launched"), true},  // the recorder's own window class still names it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_EQ(sender_.IsRunning(c.name), c.running);
  }

  GlobalMethods::SendHotKeyOSX(kLauncherName, QStringLiteral("<command>s"), false);
  GlobalMethods::SendHotKeyOSX(kLauncherName, QStringLiteral("Hi"), false);
  platform::KeySender::WaitUntilIdle();
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure, QString());
  ExpectRaised(WindowOf(launched));
  EXPECT_EQ(TypedKeys(Send(launched, {})), (QStringList{"s control", "h shift", "i -"}));
  // None went to the other one.
  ASSERT_TRUE(sender_.Activate(QStringLiteral("plain")));
  EXPECT_EQ(TypedKeys(Send(plain, {Key(0x10)})), QStringList{"y -"});
}

// A window may close between the window manager's listing and our reading
// of its properties; that must not end the program (Xlib's own error handler
// would).
TEST_F(KeySenderX11, AListedWindowThatIsAlreadyGoneIsPassedOver) {
  Recorder& recorder = StartRecorder(QStringLiteral("survivor"));
  const Window gone = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(display_, gone);
  // Stands for the window manager's list at the moment the window closed.
  const Atom clientList = XInternAtom(display_, "_NET_CLIENT_LIST", False);
  const auto listed = RootWindows(display_, "_NET_CLIENT_LIST");
  std::vector<unsigned long> withGone{gone};
  withGone.insert(withGone.end(), listed.begin(), listed.end());
  XChangeProperty(display_, DefaultRootWindow(display_), clientList, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(withGone.data()), int(withGone.size()));
  XSync(display_, False);

  const XErrorHandler ours = XSetErrorHandler(nullptr);  // Xlib's own: ends the program
  EXPECT_TRUE(sender_.IsRunning(kRecorderClass));
  EXPECT_FALSE(sender_.IsRunning(QStringLiteral("NoSuchProgram")));
  XSetErrorHandler(ours);

  XChangeProperty(display_, DefaultRootWindow(display_), clientList, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(listed.data()), int(listed.size()));
  XSync(display_, False);
  ASSERT_TRUE(sender_.Activate(kRecorderClass));
  EXPECT_EQ(TypedKeys(Send(recorder, {Key(0x00)})), QStringList{"a -"});
}

TEST_F(KeySenderX11, OfTwoClientsOfOneNameTheFirstListedIsActivatedAndOnlyItGetsTheKeys) {
  Recorder& one = StartRecorder(QStringLiteral("recorder-one"));
  Recorder& two = StartRecorder(QStringLiteral("recorder-two"));
  // The second one took the focus when it appeared.
  ASSERT_EQ(Active(), WindowOf(two));
  const auto clients = RootWindows(display_, "_NET_CLIENT_LIST");
  const auto first = std::find_if(clients.begin(), clients.end(),
                                  [&](unsigned long w) { return w == WindowOf(one) || w == WindowOf(two); });
  ASSERT_NE(first, clients.end());
  ASSERT_EQ(*first, WindowOf(one)) << "the window manager lists clients in the order they appeared";

  ASSERT_TRUE(sender_.Activate(QStringLiteral("quorvanekeyrecorder")));
  ExpectRaised(WindowOf(one));
  sender_.Press(Key(0x0C));  // q
  sender_.Press(Key(0x35));
  EXPECT_EQ(TypedKeys(one.PressesBefore(QStringLiteral("Escape"))), QStringList{"q -"});

  // The other one, raised by its own instance name, got nothing before its own key.
  ASSERT_TRUE(sender_.Activate(QStringLiteral("recorder-two")));
  ExpectRaised(WindowOf(two));
  EXPECT_EQ(TypedKeys(Send(two, {Key(0x0D)})), QStringList{"w -"});
}

// Raising a target waits for the window manager's answer, not for a look
// that comes round later: a key whose target must be raised goes out as soon
// as the window manager has made it active. A target already in front is
// taken at the first look.
TEST_F(KeySenderX11, ARaiseEndsOnTheWindowManagersAnswer) {
  Recorder& one = StartRecorder(QStringLiteral("raised-one"));
  Recorder& two = StartRecorder(QStringLiteral("raised-two"));
  ASSERT_EQ(Active(), WindowOf(two)) << "the newest recorder is in front";
  using End = X11KeySender::Raise::End;
  const struct {
    const char* instance;
    Recorder* recorder;
    bool inFront;  // already the active window when raised
    quint8 key;
    const char* typed;
  } steps[] = {
      {"raised-one", &one, false, 0x00, "a -"},
      {"raised-one", &one, true, 0x0B, "b -"},
      {"raised-two", &two, false, 0x08, "c -"},
      {"raised-one", &one, false, 0x02, "d -"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.instance) + (step.inFront ? " (in front)" : " (behind)"));
    ASSERT_EQ(Active() == WindowOf(*step.recorder), step.inFront);
    ASSERT_TRUE(sender_.Activate(QString::fromLatin1(step.instance)));
    const X11KeySender::Raise raise = sender_.LastRaise();
    EXPECT_EQ(raise.end, End::Active);
    EXPECT_EQ(raise.timedWaits, 0) << "the raise waited out a period instead of ending on the answer";
    // The first look follows the request (the answer may be in by then);
    // every other one follows changes of the active window (one look for
    // the changes that came together).
    EXPECT_LE(raise.looks, raise.answers + 1) << "the raise looked without news from the window manager";
    if (step.inFront) {
      EXPECT_EQ(raise.looks, 1);
    }
    ExpectRaised(WindowOf(*step.recorder));
    EXPECT_EQ(TypedKeys(Send(*step.recorder, {Key(step.key)})), QStringList{QString::fromLatin1(step.typed)});
  }
}

// Writes the window manager's client list in its place, as a client the
// test lists there itself.
void ListClients(Display* display, const std::vector<unsigned long>& windows) {
  XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_CLIENT_LIST", False), XA_WINDOW, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(windows.data()), int(windows.size()));
  XSync(display, False);
}

// WM_CLASS: instance and class, each ended by a 0.
template <size_t N>
void SetWindowClass(Display* display, unsigned long window, const char (&instanceAndClass)[N]) {
  XChangeProperty(display, window, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(instanceAndClass), int(N));
}

// A window the window manager does not manage (override-redirect), listed
// as a client of the class "QuorvaneFocusOnly": the test answers the raise
// itself, by giving it the keyboard focus, and never names it in
// _NET_ACTIVE_WINDOW. Its key presses come to the test's connection.
class FocusOnlyClient {
 public:
  explicit FocusOnlyClient(Display* display) : display_(display) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    for (unsigned long* w : {&window_, &elsewhere_}) {
      *w = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, 40, 40, 0, CopyFromParent, InputOutput,
                         CopyFromParent, CWOverrideRedirect, &attributes);
      XMapWindow(display_, *w);
    }
    SetWindowClass(display_, window_, "focus-only\0QuorvaneFocusOnly");
    XSelectInput(display_, window_, KeyPressMask);
    // The window manager writes the list again when a client of an earlier
    // test goes meanwhile: listed until it stays so for a moment.
    QElapsedTimer guard;
    guard.start();
    do {
      listed_ = RootWindows(display_, "_NET_CLIENT_LIST");
      std::vector<unsigned long> withIt{window_};
      withIt.insert(withIt.end(), listed_.begin(), listed_.end());
      SetClientList(withIt);
      QThread::msleep(50);
    } while (!Listed() && guard.elapsed() < kGuardMs);
  }
  bool Listed() const {
    const auto clients = RootWindows(display_, "_NET_CLIENT_LIST");
    return std::find(clients.begin(), clients.end(), window_) != clients.end();
  }
  ~FocusOnlyClient() {
    SetClientList(listed_);
    XDestroyWindow(display_, window_);
    XDestroyWindow(display_, elsewhere_);
    XSync(display_, False);
  }
  FocusOnlyClient(const FocusOnlyClient&) = delete;
  FocusOnlyClient& operator=(const FocusOnlyClient&) = delete;
  unsigned long Window() const { return window_; }
  // Another window of the test's, never a target.
  unsigned long Elsewhere() const { return elsewhere_; }

 private:
  void SetClientList(const std::vector<unsigned long>& windows) { ListClients(display_, windows); }
  Display* display_;
  std::vector<unsigned long> listed_;
  unsigned long window_ = 0;
  unsigned long elsewhere_ = 0;
};

// The keys go where the keyboard focus is. A raise ends when its window has
// the focus, without waiting for the window manager to name it active as
// well (it does so only after it has heard of the focus itself), and the key
// follows; a focus that came and went again before the raise saw it does not
// end the raise, and nothing is typed.
TEST_F(KeySenderX11, ARaiseEndsWhenItsWindowHasTheKeyboardFocus) {
  const Window root = DefaultRootWindow(display_);
  const Atom activeAtom = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
  const struct {
    const char* name;
    bool focusTakenAway;  // given to another window in the same breath
    bool active;
  } cases[] = {{"the focus stays", false, true}, {"the focus goes elsewhere at once", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The server often sends the first focus change to the sender before it
    // has made the second (on a quiet machine most times), and then the raise
    // rightly saw the focus: a focus taken away again is tried up to forty
    // times, and must once be seen to come and go. A raise that missed the
    // focus going away would end every time.
    for (int attempt = 1;; ++attempt) {
      FocusOnlyClient client(display_);
      ASSERT_TRUE(client.Listed());
      XSelectInput(display_, root, SubstructureNotifyMask);
      XSync(display_, False);
      std::promise<bool> raised;
      std::future<bool> result = raised.get_future();
      std::thread worker([&] {
        const bool active = sender_.Activate(QStringLiteral("QuorvaneFocusOnly"));
        if (active) sender_.Press(Key(0x0F));  // r
        raised.set_value(active);
      });
      bool asked = false;
      QElapsedTimer guard;
      guard.start();
      while (!asked && guard.elapsed() < kGuardMs) {
        XEvent event;
        XSync(display_, False);
        if (!XCheckTypedEvent(display_, ClientMessage, &event)) {
          QThread::msleep(1);
          continue;
        }
        asked = event.xclient.message_type == activeAtom && event.xclient.window == client.Window();
      }
      XSelectInput(display_, root, NoEventMask);
      // Both focus changes go in one request batch.
      XSetInputFocus(display_, client.Window(), RevertToPointerRoot, CurrentTime);
      if (c.focusTakenAway) XSetInputFocus(display_, client.Elsewhere(), RevertToPointerRoot, CurrentTime);
      XSync(display_, False);
      worker.join();
      ASSERT_TRUE(asked) << "the raise never asked the window manager";
      const bool ended = result.get();
      if (c.focusTakenAway && ended && attempt < 40) continue;
      EXPECT_EQ(ended, c.active);
      EXPECT_NE(Active(), client.Window()) << "the window manager named an unmanaged window active";
      int keys = 0;
      QElapsedTimer wait;
      wait.start();
      while (c.active && keys == 0 && wait.elapsed() < kGuardMs) {
        XSync(display_, False);
        XEvent event;
        while (XCheckTypedWindowEvent(display_, client.Window(), KeyPress, &event)) ++keys;
        if (keys == 0) QThread::msleep(5);
      }
      EXPECT_EQ(keys, c.active ? 1 : 0);
      break;
    }
  }
}

// A raise from behind ends with its window in front, the keys going to it.
TEST_F(KeySenderX11, ARaiseFromBehindEndsWithTheTargetHoldingTheFocus) {
  Recorder& one = StartRecorder(QStringLiteral("focus-one"));
  Recorder& two = StartRecorder(QStringLiteral("focus-two"));
  const struct {
    const char* instance;
    Recorder* recorder;
    quint8 key;
    const char* typed;
  } steps[] = {
      {"focus-one", &one, 0x00, "a -"},
      {"focus-two", &two, 0x0B, "b -"},
      {"focus-one", &one, 0x08, "c -"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.instance);
    ASSERT_NE(Focus(), WindowOf(*step.recorder)) << "the target is behind";
    ASSERT_TRUE(sender_.Activate(QString::fromLatin1(step.instance)));
    EXPECT_EQ(sender_.LastRaise().end, X11KeySender::Raise::End::Active);
    EXPECT_EQ(sender_.LastRaise().timedWaits, 0);
    ExpectRaised(WindowOf(*step.recorder));
    EXPECT_EQ(TypedKeys(Send(*step.recorder, {Key(step.key)})), QStringList{QString::fromLatin1(step.typed)});
  }
}

// Another window takes the focus from the target after its raise, before
// the first key (a window taking late the focus it was given before): the
// check before the keys raises the target again, and the keys go to it,
// none to the other window.
TEST_F(KeySenderX11, ATargetThatLostTheFocusAfterItsRaiseIsRaisedAgainBeforeTheKeys) {
  Recorder& target = StartRecorder(QStringLiteral("kept"));
  Recorder& other = StartRecorder(QStringLiteral("taker"));
  ASSERT_TRUE(sender_.Activate(QStringLiteral("kept")));
  ASSERT_EQ(Focus(), WindowOf(target));
  XSetInputFocus(display_, WindowOf(other), RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
  ASSERT_EQ(Focus(), WindowOf(other));
  ASSERT_TRUE(sender_.KeyboardIsFree());
  EXPECT_EQ(Focus(), WindowOf(target));
  sender_.Press(Key(0x0E));  // e
  sender_.Press(Key(0x35));
  EXPECT_EQ(TypedKeys(target.PressesBefore(QStringLiteral("Escape"))), QStringList{"e -"});
  // The other one got nothing before its own key.
  ASSERT_TRUE(sender_.Activate(QStringLiteral("taker")));
  EXPECT_EQ(TypedKeys(Send(other, {Key(0x11)})), QStringList{"t -"});
}

// The keyboard check takes the keyboard and lets it go, also when no key
// follows (a hotkey that types nothing): the sender is left holding nothing,
// and another client can take the keyboard.
TEST_F(KeySenderX11, TheKeyboardCheckLeavesTheKeyboardFree) {
  StartRecorder(QStringLiteral("check"));
  ASSERT_TRUE(sender_.Activate(QStringLiteral("check")));
  ASSERT_TRUE(sender_.KeyboardIsFree());
  EXPECT_EQ(WaitFor([&] {
              const int grab = XGrabKeyboard(display_, DefaultRootWindow(display_), False, GrabModeAsync,
                                             GrabModeAsync, CurrentTime);
              if (grab == GrabSuccess) XUngrabKeyboard(display_, CurrentTime);
              XSync(display_, False);
              return grab == GrabSuccess ? 1UL : 0UL;
            }),
            1UL)
      << "the sender still holds the keyboard";
}

// A window of the class "QuorvaneNeverActive", listed as a client while it
// lives but never mapped: the window manager, which does not manage it, never
// makes it active.
class NeverActiveClient {
 public:
  explicit NeverActiveClient(Display* display)
      : display_(display),
        window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0)),
        listed_(RootWindows(display, "_NET_CLIENT_LIST")) {
    SetWindowClass(display_, window_, "never-active\0QuorvaneNeverActive");
    std::vector<unsigned long> withIt{window_};
    withIt.insert(withIt.end(), listed_.begin(), listed_.end());
    SetClientList(withIt);
  }
  ~NeverActiveClient() {
    SetClientList(listed_);
    XDestroyWindow(display_, window_);
    XSync(display_, False);
  }
  NeverActiveClient(const NeverActiveClient&) = delete;
  NeverActiveClient& operator=(const NeverActiveClient&) = delete;
  unsigned long Window() const { return window_; }

 private:
  void SetClientList(const std::vector<unsigned long>& windows) { ListClients(display_, windows); }
  Display* display_;
  unsigned long window_;
  std::vector<unsigned long> listed_;
};

// A target that the window manager never makes active is given up at the
// raise's time limit, also while other windows become active meanwhile;
// nothing is typed then.
TEST_F(KeySenderX11, ARaiseThatNoWindowManagerAnswersEndsAtItsTimeLimit) {
  Recorder& recorder = StartRecorder(QStringLiteral("meanwhile"));
  Recorder& other = StartRecorder(QStringLiteral("meanwhile-other"));
  {
    NeverActiveClient never(display_);
    const struct {
      const char* name;
      bool othersRaised;  // another sender raises the recorders during the wait
    } cases[] = {{"nobody answers", false}, {"another window becomes active meanwhile", true}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      X11KeySender elsewhere;  // a connection of its own, as another program's
      std::thread meanwhile;
      if (c.othersRaised) {
        meanwhile = std::thread([&] {
          elsewhere.Activate(QStringLiteral("meanwhile"));
          elsewhere.Activate(QStringLiteral("meanwhile-other"));
        });
      }
      EXPECT_FALSE(sender_.Activate(QStringLiteral("QuorvaneNeverActive")));
      if (meanwhile.joinable()) meanwhile.join();
      EXPECT_EQ(sender_.LastRaise().end, X11KeySender::Raise::End::TimeLimit);
      EXPECT_NE(Active(), never.Window());
    }
  }
  // Neither recorder got a key meanwhile.
  for (Recorder* r : {&recorder, &other}) {
    ASSERT_TRUE(sender_.Activate(r == &recorder ? QStringLiteral("meanwhile") : QStringLiteral("meanwhile-other")));
    EXPECT_EQ(TypedKeys(Send(*r, {Key(0x10)})), QStringList{"y -"});
  }
}

// At quit the key worker interrupts its sender: a raise waiting for the
// window manager ends at once, not at its time limit.
TEST_F(KeySenderX11, AnInterruptEndsARaiseUnderWay) {
  NeverActiveClient never(display_);
  // The raise's request to the window manager tells when it is under way.
  const Window root = DefaultRootWindow(display_);
  XSelectInput(display_, root, SubstructureNotifyMask);
  XSync(display_, False);
  X11KeySender sender;  // stopped for good by the interrupt
  std::promise<std::pair<bool, X11KeySender::Raise>> raised;
  std::future<std::pair<bool, X11KeySender::Raise>> result = raised.get_future();
  std::thread worker([&] {
    const bool active = sender.Activate(QStringLiteral("QuorvaneNeverActive"));
    raised.set_value({active, sender.LastRaise()});
  });
  const Atom activeAtom = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
  bool asked = false;
  QElapsedTimer guard;
  guard.start();
  while (!asked && guard.elapsed() < kGuardMs) {
    XEvent event;
    if (!XCheckTypedEvent(display_, ClientMessage, &event)) {
      XSync(display_, False);
      if (!XCheckTypedEvent(display_, ClientMessage, &event)) {
        QThread::msleep(1);
        continue;
      }
    }
    asked = event.xclient.message_type == activeAtom && event.xclient.window == never.Window();
  }
  // Most likely the raise is waiting by then (were it not yet, it would see
  // the interrupt before it waits, which ends it the same way).
  QThread::msleep(100);
  sender.Interrupt();
  worker.join();
  XSelectInput(display_, root, NoEventMask);
  ASSERT_TRUE(asked) << "the raise never asked the window manager";
  const auto [active, raise] = result.get();
  EXPECT_FALSE(active);
  EXPECT_EQ(raise.end, X11KeySender::Raise::End::Interrupted);
  EXPECT_EQ(raise.timedWaits, 0) << "the raise waited out its time before it saw the interrupt";
}

TEST_F(KeySenderX11, ANameThatIsNotRunningIsNotFoundAndNothingReachesTheRecorder) {
  Recorder& recorder = StartRecorder(QStringLiteral("alone"));
  const unsigned long before = Active();
  EXPECT_FALSE(sender_.IsRunning(QStringLiteral("NoSuchProgram")));
  EXPECT_FALSE(sender_.Activate(QStringLiteral("NoSuchProgram")));
  EXPECT_EQ(Active(), before);

  // Through the whole hotkey path: the keys of a hotkey for a program that is
  // not running go nowhere, not into the window in front.
  GlobalMethods::SendHotKeyOSX(QStringLiteral("NoSuchProgram"), QStringLiteral("abc<return>"), false);
  platform::KeySender::WaitUntilIdle();
  EXPECT_EQ(Active(), before);
  EXPECT_EQ(TypedKeys(Send(recorder, {Key(0x10)})), QStringList{"y -"});
}

TEST_F(KeySenderX11, APauseBetweenKeysIsKept) {
  Recorder& recorder = StartRecorder(QStringLiteral("pause"));
  ASSERT_TRUE(sender_.Activate(kRecorderClass));
  sender_.Press(Key(0x00));
  sender_.Pause(300);
  sender_.Press(Key(0x0B));
  const auto presses = Send(recorder, {});
  ASSERT_EQ(TypedKeys(presses), (QStringList{"a -", "b -"}));
  // The X server's own time stamps, as a lower bound only (the pause may
  // last longer, never shorter); 10 ms allow for the stamps' rounding.
  EXPECT_GE(qint64(presses[1].time) - qint64(presses[0].time), 290);
}

// The whole hotkey path: key text, target found by name, raised, typed.
TEST_F(KeySenderX11, AHotkeyIsTypedIntoItsTarget) {
  Recorder& recorder = StartRecorder(QStringLiteral("hotkey"));
  GlobalMethods::SendHotKeyOSX(QStringLiteral("quorvanekeyrecorder"), QStringLiteral("<command>s"), false);
  GlobalMethods::SendHotKeyOSX(QStringLiteral("QuorvaneKeyRecorder"), QStringLiteral("Hi<return>"), false);
  GlobalMethods::SendHotKeyOSX(QStringLiteral("QuorvaneKeyRecorder"), QStringLiteral("A!<pause><f5>"), false);
  platform::KeySender::WaitUntilIdle();
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure, QString());
  EXPECT_EQ(TypedKeys(Send(recorder, {})),
            (QStringList{"s control", "h shift", "i -", "Return -", "a shift", "1 shift", "F5 -"}));
}

TEST_F(KeySenderX11, ActivateSelfBringsThisProgramsWindowBack) {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "this program's windows are not on the X display (QT_QPA_PLATFORM=xcb shows them there)";
  // Two windows of this program; the second is the one in front.
  QWidget first, second;
  for (QWidget* window : {&first, &second}) {
    window->resize(240, 120);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  ASSERT_EQ(WaitFor([&] { return ClientOfPid(QCoreApplication::applicationPid()); }), first.winId())
      << "the first window is the first of this program in the client list";

  Recorder& recorder = StartRecorder(QStringLiteral("self"));
  // As in a hotkey: the window that had the focus when it was fired (Qt has
  // not yet heard that it lost it) comes back.
  const quintptr focused = sender_.FocusedWindowOfThisProgram();
  EXPECT_EQ(focused, second.winId());
  sender_.ActivateSelf(focused);
  EXPECT_EQ(Active(), second.winId());

  // Once Qt knows it has no window in front (a hotkey before left its
  // target there): the window of this program that had the focus last.
  ASSERT_TRUE(sender_.Activate(kRecorderClass));
  QElapsedTimer guard;
  guard.start();
  while (QGuiApplication::focusWindow() && guard.elapsed() < kGuardMs) QTest::qWait(10);
  ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
  EXPECT_EQ(sender_.FocusedWindowOfThisProgram(), second.winId());
  // With no window given: the first of this program's.
  sender_.ActivateSelf(0);
  EXPECT_EQ(Active(), first.winId());

  // A hotkey that asks for it brings this program back after typing.
  GlobalMethods::SendHotKeyOSX(kRecorderClass, QStringLiteral("<command>s"), true);
  platform::KeySender::WaitUntilIdle();
  // The window manager names it active once it has heard of the focus.
  EXPECT_EQ(WaitFor([&] { return Active() == first.winId() ? 1UL : 0UL; }), 1UL) << "active: " << Active();
  ASSERT_TRUE(sender_.Activate(kRecorderClass));
  EXPECT_EQ(TypedKeys(Send(recorder, {})), QStringList{"s control"});

  // The windows that had the focus, closed since: none to come back to.
  first.hide();
  second.hide();
  guard.restart();
  while (QGuiApplication::focusWindow() && guard.elapsed() < kGuardMs) QTest::qWait(10);
  ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
  EXPECT_EQ(sender_.FocusedWindowOfThisProgram(), 0U);
}

// The hotkey events editor's preview: selecting a row of its time-code list
// types the row's keystrokes into the row's application, a real X client.
class HotkeyEditorPreviewX11 : public KeySenderX11 {
 protected:
  void SetUp() override {
    KeySenderX11::SetUp();
    if (IsSkipped()) return;
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    responder_ = testsupport::ScriptedResponder::Install();
    qApp->installEventFilter(&keys_);
  }
  void TearDown() override {
    qApp->removeEventFilter(&keys_);
    if (editor_) {
      editor_->WindowNeedsSaving = false;
      delete editor_.data();
    }
    KeySenderX11::TearDown();
  }
  // The editor, shown and in front, with a sequence of these rows opened.
  HotkeyEventEdit& Editor(const std::vector<HotkeySequenceRow>& rows) {
    editor_ = new HotkeyEventEdit;
    const platform::FolderItem file(QDir(testsupport::TestHome()).filePath(QStringLiteral("Preview.hks")));
    EXPECT_TRUE(HotkeySequenceFile::Write(file, rows));
    EXPECT_TRUE(editor_->Document().OpenHotkeySequence(file));
    editor_->show();
    editor_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(editor_));
    // Qt hears of the focus before the window manager names the window
    // active.
    const unsigned long window = editor_->winId();
    EXPECT_EQ(WaitFor([&] { return Active() == window ? 1UL : 0UL; }), 1UL) << "the editor never became active";
    return *editor_;
  }
  // The editor in front again, as a click on it makes it.
  bool BringEditorToFront() {
    editor_->raise();
    editor_->activateWindow();
    if (!QTest::qWaitForWindowActive(editor_)) return false;
    const unsigned long window = editor_->winId();
    return WaitFor([&] { return Active() == window ? 1UL : 0UL; }) == 1UL;
  }
  static HotkeySequenceRow Row(double seconds, const QString& application, const QString& keys) {
    return *HotkeySequenceRow::Make(QStringLiteral("Cue"), seconds, application, keys, QStringLiteral("No"),
                                    QString(), QStringLiteral("0"));
  }

  // Counts the key presses that reach any window of this program.
  struct KeyCounter : QObject {
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (IsKeyPressEvent(event)) ++presses;
      return false;
    }
  } keys_;
  Main app_;
  std::shared_ptr<testsupport::ScriptedResponder> responder_;
  QPointer<HotkeyEventEdit> editor_;
};

TEST_F(HotkeyEditorPreviewX11, ASelectedRowIsTypedIntoItsClientWithItsModifiers) {
  Recorder& recorder = StartRecorder(QStringLiteral("preview"));
  HotkeyEventEdit& editor = Editor({Row(1, kRecorderClass, QStringLiteral("<command>s")),
                                    Row(2, kRecorderClass, QStringLiteral("<option>xA")),
                                    Row(3, kRecorderClass, QStringLiteral("Hi"))});
  ASSERT_EQ(editor.TimeCodeList->ListCount(), 3);
  // A click on the second row, then one on the first: each sends its row once.
  editor.TimeCodeList->SetListIndex(1);
  platform::KeySender::WaitUntilIdle();
  editor.TimeCodeList->SetListIndex(0);
  platform::KeySender::WaitUntilIdle();
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure, QString());
  ExpectRaised(WindowOf(recorder));
  EXPECT_EQ(TypedKeys(Send(recorder, {})), (QStringList{"x mod1", "a shift", "s control"}));
  QApplication::processEvents();
  EXPECT_EQ(keys_.presses, 0) << "none of the keys came back into the editor";
}

TEST_F(HotkeyEditorPreviewX11, WithItsClientNotRunningNothingIsTypedAnywhere) {
  Recorder& recorder = StartRecorder(QStringLiteral("bystander"));
  HotkeyEventEdit& editor = Editor({Row(1, QStringLiteral("NoSuchProgram"), QStringLiteral("abc<return>"))});
  const unsigned long front = Active();
  ASSERT_NE(front, WindowOf(recorder)) << "the editor is in front";
  editor.TimeCodeList->SetListIndex(0);
  platform::KeySender::WaitUntilIdle();
  QApplication::processEvents();
  // Not into the editor in front, and nothing was raised.
  EXPECT_EQ(keys_.presses, 0);
  EXPECT_EQ(Active(), front);
  // Nor into the other client: the first key it gets is the one sent to it now.
  ASSERT_TRUE(sender_.Activate(kRecorderClass));
  EXPECT_EQ(TypedKeys(Send(recorder, {Key(0x10)})), QStringList{"y -"});
}

// The program is chosen in the editor by its launcher script's file, and the
// Test button and a selected row type into the program that script started.
TEST_F(HotkeyEditorPreviewX11, AProgramChosenByItsLauncherScriptGetsTheTestButtonsAndTheRowsKeys) {
  Recorder& recorder = StartRecorder(QStringLiteral("chosen"), Launcher());
  HotkeyEventEdit& editor = Editor({Row(1, kLauncherName, QStringLiteral("<option>x"))});
  responder_->answers.push_back(QStringLiteral("Program\u2026"));
  responder_->files.push_back(Launcher());
  editor.ApplicationButton_Action();
  ASSERT_EQ(editor.ApplicationButton->SelectedItem, kLauncherName);
  editor.HotkeyButton->SelectedItem = QStringLiteral("<command>s");
  editor.ReturnWhenDoneButton->Value = false;  // the target stays in front
  editor.TestButton_Action();
  platform::KeySender::WaitUntilIdle();
  ExpectRaised(WindowOf(recorder));
  EXPECT_EQ(TypedKeys(Send(recorder, {})), QStringList{"s control"});

  ASSERT_TRUE(BringEditorToFront());
  editor.TimeCodeList->SetListIndex(0);
  platform::KeySender::WaitUntilIdle();
  ExpectRaised(WindowOf(recorder));
  EXPECT_EQ(TypedKeys(Send(recorder, {})), QStringList{"x mod1"});
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure, QString());
  EXPECT_TRUE(responder_->ShownTexts().filter(QStringLiteral("could not be sent")).isEmpty());
}

// The editor says so each time its Test button or a row finds no target.
TEST_F(HotkeyEditorPreviewX11, WithItsClientNotRunningTheEditorSaysSoEachTime) {
  StartRecorder(QStringLiteral("onlooker"));
  HotkeyEventEdit& editor = Editor({Row(1, QStringLiteral("NoSuchProgram"), QStringLiteral("abc")),
                                    Row(2, QStringLiteral("NoSuchProgram"), QStringLiteral("def"))});
  const QStringList told{QStringLiteral("The hotkey could not be sent to NoSuchProgram."),
                         QStringLiteral("NoSuchProgram is not running: no window of it is open, so no keys were "
                                        "typed.")};
  const auto alerts = [&] {
    int n = 0;
    for (const platform::Dialogs::Shown& shown : responder_->shown)
      if (shown.window == QLatin1String("GeneralAlertBox") && shown.texts == told && !shown.modal) ++n;
    return n;
  };
  editor.TimeCodeList->SetListIndex(0);
  platform::KeySender::WaitUntilIdle();
  EXPECT_EQ(alerts(), 1);
  editor.TimeCodeList->SetListIndex(1);
  platform::KeySender::WaitUntilIdle();
  EXPECT_EQ(alerts(), 2);
  editor.ApplicationButton->SelectedItem = QStringLiteral("NoSuchProgram");
  editor.HotkeyButton->SelectedItem = QStringLiteral("x");
  editor.TestButton_Action();
  platform::KeySender::WaitUntilIdle();
  EXPECT_EQ(alerts(), 3);
  EXPECT_EQ(keys_.presses, 0);
}

// Another program holds the keyboard (a menu of its own is open, say): every
// key typed now would go to it, whichever window is in front. The hotkey
// types nothing and the user is told why.
TEST_F(KeySenderX11, WhileAnotherClientHoldsTheKeyboardAHotkeyTypesNothingAndSaysSo) {
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  const auto responder = testsupport::ScriptedResponder::Install();
  Recorder& recorder = StartRecorder(QStringLiteral("held"));
  ASSERT_EQ(XGrabKeyboard(display_, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync, CurrentTime),
            GrabSuccess);
  XSync(display_, False);
  GlobalMethods::SendHotKeyOSX(kRecorderClass, QStringLiteral("abc"), false);
  platform::KeySender::WaitUntilIdle();
  XSync(display_, False);
  int keysAtTheHolder = 0;
  XEvent event;
  while (XCheckTypedEvent(display_, KeyPress, &event)) ++keysAtTheHolder;
  XUngrabKeyboard(display_, CurrentTime);
  XSync(display_, False);

  EXPECT_EQ(keysAtTheHolder, 0) << "the keys went into the window that holds the keyboard";
  const QString reason = QStringLiteral("A menu or another window holds the keyboard, so no keys were typed.");
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure, QStringLiteral("The hotkey could not be sent to QuorvaneKeyRecorder. ") + reason);
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_FALSE(responder->shown[0].modal) << "the show must not wait for the user";
  EXPECT_EQ(responder->shown[0].texts.value(0), QStringLiteral("The hotkey could not be sent to QuorvaneKeyRecorder."));
  EXPECT_EQ(responder->shown[0].texts.value(1), reason);

  // Once the keyboard is let go, the next hotkey is typed; nothing of the one before.
  GlobalMethods::SendHotKeyOSX(kRecorderClass, QStringLiteral("y"), false);
  platform::KeySender::WaitUntilIdle();
  EXPECT_EQ(TypedKeys(Send(recorder, {})), QStringList{"y -"});
}

// A hotkey cue fired while a menu or list of this program is open. An open
// pop-up holds the keyboard, so the keys would go into it and could choose
// one of its items (the Ending menu's Stop, ending the show after the loop).
// The cue closes the pop-up first, and the keys reach their target.
class HotkeyCueOverOurPopupsX11 : public KeySenderX11 {
 protected:
  void SetUp() override {
    KeySenderX11::SetUp();
    if (IsSkipped()) return;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      GTEST_SKIP() << "this program's windows are not on the X display (QT_QPA_PLATFORM=xcb shows them there)";
    window_ = NewOpenedMainWindow(responder_);
    // The song that plays on after its loop, selected: what the Ending menu
    // would change.
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = QStringLiteral("Loops On");
    cells[PlaylistRow::StopOnOff] = QStringLiteral("LoopGo");
    window_->Playlist->AddRow(cells);
    window_->Playlist->SetListIndex(0);
    for (QAction* action : Actions()) {
      QObject::connect(action, &QAction::triggered, [this, action] { chosen_ << action->objectName(); });
    }
  }
  void TearDown() override {
    delete window_.data();
    KeySenderX11::TearDown();
  }

  QList<QAction*> Actions() const {
    QList<QAction*> all, pending = window_->menuBar()->actions();
    while (!pending.isEmpty()) {
      QAction* a = pending.takeFirst();
      if (a->menu()) pending += a->menu()->actions();
      all << a;
    }
    return all;
  }
  // An item by its name, a menu by its caption.
  QAction* Action(const QString& name) const {
    for (QAction* a : Actions())
      if (a->menu() ? a->text() == name : a->objectName() == name) return a;
    return nullptr;
  }
  QStringList PlaylistRow0() const {
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << window_->Playlist->Cell(0, c);
    return cells;
  }
  // Whether a client other than the test's own holds the keyboard now.
  bool KeyboardHeld() {
    if (XGrabKeyboard(display_, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync, CurrentTime) !=
        GrabSuccess)
      return true;
    XUngrabKeyboard(display_, CurrentTime);
    XSync(display_, False);
    return false;
  }
  // Fires the hotkey cue the way the show's main loop does: its selection
  // moves onto the cue's row.
  void FireCue(const QString& keyText) {
    window_->HotkeySequence->AddRow(HotkeyCueRowOf(QStringList{"", "", "1", kRecorderClass, keyText, "No", ""}));
    window_->HotkeySequence->SetListIndex(window_->HotkeySequence->ListCount() - 1);
  }

  Main app_;
  std::shared_ptr<testsupport::ScriptedResponder> responder_;
  QPointer<RunWindow> window_;
  QStringList chosen_;  // the menu bar's items chosen
};

TEST_F(HotkeyCueOverOurPopupsX11, APopupOfOursOpenWhenTheCueFiresIsClosedAndTheKeysReachTheTarget) {
  Recorder& recorder = StartRecorder(QStringLiteral("popups"));
  ASSERT_TRUE(ShowMaximisedInFront(*window_));
  const QStringList songBefore = PlaylistRow0();

  // Each case opens one pop-up and says whether nothing in it was chosen.
  QWidget comboWindow;
  auto* combo = new QComboBox(&comboWindow);
  combo->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("next"), QStringLiteral("Omega")});
  combo->resize(200, 30);
  comboWindow.resize(240, 80);
  QMenu contextMenu;
  QStringList contextChosen;
  for (const char* caption : {"&Copy", "&Delete Row"})
    contextMenu.addAction(QString::fromLatin1(caption), [&, caption] { contextChosen << caption; });
  struct Case {
    const char* name;
    std::function<QWidget*()> open;  // the pop-up that holds the keyboard then
    std::function<void()> expectNothingChosen;
  };
  const Case cases[] = {
      {"the Audio menu's Ending submenu, opened from the menu bar",
       [&]() -> QWidget* {
         window_->activateWindow();
         QAction* audio = Action(QStringLiteral("&Audio"));
         QAction* ending = Action(QStringLiteral("&Ending"));
         if (!audio || !ending) return nullptr;
         window_->menuBar()->setActiveAction(audio);
         if (!QTest::qWaitForWindowExposed(audio->menu())) return nullptr;
         PressKeyIn(audio->menu(), Qt::Key_E, QStringLiteral("e"));  // its access key: the submenu opens, Stop is picked
         if (!QTest::qWaitForWindowExposed(ending->menu())) return nullptr;
         ending->menu()->setActiveAction(Action(QStringLiteral("EndingStop")));
         return ending->menu();
       },
       [&] {
         EXPECT_EQ(chosen_, QStringList()) << "an item of the menu bar was chosen";
         EXPECT_EQ(PlaylistRow0(), songBefore) << "the playlist changed";
       }},
      {"a combo box's list",
       [&]() -> QWidget* {
         comboWindow.show();
         comboWindow.activateWindow();
         if (!QTest::qWaitForWindowActive(&comboWindow)) return nullptr;
         combo->setCurrentIndex(0);
         combo->showPopup();
         QWidget* list = combo->view()->window();
         return QTest::qWaitForWindowExposed(list) ? list : nullptr;
       },
       [&] {
         EXPECT_EQ(combo->currentIndex(), 0) << "the list chose " << combo->currentText().toStdString();
         EXPECT_FALSE(combo->view()->isVisible());
         comboWindow.hide();
       }},
      {"a context menu",
       [&]() -> QWidget* {
         window_->activateWindow();
         contextMenu.popup(window_->mapToGlobal(window_->rect().center()));
         if (!QTest::qWaitForWindowExposed(&contextMenu)) return nullptr;
         contextMenu.setActiveAction(contextMenu.actions().value(0));
         return &contextMenu;
       },
       [&] { EXPECT_EQ(contextChosen, QStringList()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* popup = c.open();
    ASSERT_NE(popup, nullptr) << "the pop-up did not open";
    ASSERT_EQ(QApplication::activePopupWidget(), popup);
    QTest::qWait(100);  // the pop-up's grab reaches the server
    ASSERT_TRUE(KeyboardHeld()) << "the open pop-up does not hold the keyboard";

    FireCue(QStringLiteral("next<enter>"));
    FireCue(QStringLiteral("<esc>"));  // the end marker
    EXPECT_EQ(TypedKeys(recorder.PressesBefore(QStringLiteral("Escape"), true)),
              (QStringList{"n -", "e -", "x -", "t -", "KP_Enter -"}));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(popup->isVisible()) << "the pop-up is still open";
    c.expectNothingChosen();
    EXPECT_EQ(GlobalMethods::LastHotkeyFailure, QString());
    EXPECT_FALSE(KeyboardHeld());
  }
  EXPECT_EQ(chosen_, QStringList());
  EXPECT_EQ(PlaylistRow0(), songBefore);
}

// A drag of ours under way when the cue fires ends (nothing is dropped) and
// the keys reach the target.
TEST_F(HotkeyCueOverOurPopupsX11, ADragOfOursUnderWayWhenTheCueFiresEndsAndTheKeysReachTheTarget) {
  Recorder& recorder = StartRecorder(QStringLiteral("drag"));
  ASSERT_TRUE(ShowMaximisedInFront(*window_));
  QWidget* source = window_->Playlist;
  QStringList steps;
  bool guardStruck = false;
  // The drag runs its own event loop until it ends; the cue fires from in there.
  QTimer::singleShot(300, source, [&] {
    steps << QStringLiteral("cue");
    FireCue(QStringLiteral("next<enter>"));
  });
  // Ends a drag nobody ends, so that a fault fails the test instead of hanging it.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    guardStruck = true;
    QDrag::cancel();
  });
  guard.start(kGuardMs);
  auto* drag = new QDrag(source);
  auto* data = new QMimeData;
  data->setText(QStringLiteral("a row"));
  drag->setMimeData(data);
  const Qt::DropAction dropped = drag->exec(Qt::MoveAction | Qt::CopyAction);
  steps << QStringLiteral("drag ended");
  guard.stop();
  EXPECT_FALSE(guardStruck) << "the drag went on after the cue";
  EXPECT_EQ(dropped, Qt::IgnoreAction);
  EXPECT_EQ(steps, (QStringList{"cue", "drag ended"}));
  FireCue(QStringLiteral("<esc>"));
  EXPECT_EQ(TypedKeys(recorder.PressesBefore(QStringLiteral("Escape"), true)),
            (QStringList{"n -", "e -", "x -", "t -", "KP_Enter -"}));
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure, QString());
  EXPECT_EQ(chosen_, QStringList());
}

// A drag of playlist rows under way, by the user's own mouse, when the cue
// fires: the drag ends (its picture goes), the keys reach the target, and
// the release that follows moves no row.
TEST_F(HotkeyCueOverOurPopupsX11, ADragOfPlaylistRowsWhenTheCueFiresEndsAndItsReleaseMovesNothing) {
  Recorder& recorder = StartRecorder(QStringLiteral("rowdrag"));
  ASSERT_TRUE(ShowMaximisedInFront(*window_));
  platform::ListBox& playlist = *window_->Playlist;
  for (const char* title : {"Second", "Third", "Fourth"}) {
    QStringList cells(PlaylistRow::ColumnCount, QString());
    cells[PlaylistRow::Song] = QString::fromLatin1(title);
    playlist.AddRow(cells);
  }
  const QStringList before = {"Loops On", "Second", "Third", "Fourth"};
  const auto songs = [&] {
    QStringList titles;
    for (int row = 0; row < playlist.RowCount(); ++row) titles << playlist.Cell(row, PlaylistRow::Song);
    return titles;
  };
  ASSERT_EQ(songs(), before);
  QTableView* view = playlist.findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  const auto rowCentre = [&](int row) {
    return view->viewport()->mapToGlobal(view->visualRect(view->model()->index(row, PlaylistRow::Song)).center());
  };
  const auto mouse = [](const QStringList& arguments) {
    return testsupport::RunProgram(QStringLiteral("xdotool"), arguments) == 0;
  };
  const QPoint from = rowCentre(0), to = rowCentre(3);
  ASSERT_TRUE(mouse({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"}))
      << "xdotool is missing";
  // Down the list in steps, as a hand drags.
  for (int step = 1; step <= 6; ++step) {
    const int y = from.y() + (to.y() - from.y()) * step / 6;
    ASSERT_TRUE(mouse({"mousemove", QString::number(to.x()), QString::number(y)}));
    QTest::qWait(30);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_->IsDragging; }, kGuardMs)) << "the drag never began";
  ASSERT_TRUE(window_->NoteDragImage && window_->NoteDragImage->isVisible());

  FireCue(QStringLiteral("next<enter><esc>"));
  EXPECT_EQ(TypedKeys(recorder.PressesBefore(QStringLiteral("Escape"), true)),
            (QStringList{"n -", "e -", "x -", "t -", "KP_Enter -"}));
  EXPECT_FALSE(window_->IsDragging) << "the drag went on after the cue";
  EXPECT_FALSE(window_->NoteDragImage->isVisible()) << "the drag's picture stayed";

  // The hand lets go where the drag would have dropped the row.
  ASSERT_TRUE(mouse({"mousemove", QString::number(to.x()), QString::number(to.y() + 2)}));
  QTest::qWait(50);
  ASSERT_TRUE(mouse({"mouseup", "1"}));
  QTest::qWait(300);
  QApplication::processEvents();
  EXPECT_EQ(songs(), before) << "the release after the cue moved the row";
  EXPECT_FALSE(window_->NoteDragImage->isVisible());
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure, QString());
}

// A show plays, and the hotkey cue comes due while one of the program's
// other windows is in front with a pop-up or a modal dialog of its own open,
// opened by the user's own click or key. The cue fires on time: the pop-up
// closes choosing nothing, the dialog is cancelled as by Escape, and the
// keys reach the target.
class HotkeyCueInAShowX11 : public KeySenderX11 {
 protected:
  // The cues of the song: the keys of each, every second from 0.5 s; a show
  // has seconds between its hotkeys.
  static constexpr double kFirstCue = 0.5;
  static constexpr double kCueStep = 1.0;
  static constexpr int kCues = 14;

  void SetUp() override {
    KeySenderX11::SetUp();
    if (IsSkipped()) return;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      GTEST_SKIP() << "this program's windows are not on the X display (QT_QPA_PLATFORM=xcb shows them there)";
    out_ = static_cast<platform::media::NullOutput*>(platform::media::DefaultOutput());
    out_->PeriodFrames = 1;  // the song position moves sample by sample
    window_ = NewOpenedMainWindow(responder_);
    openededitors::PrepareEditors(*window_);
    // The selected song's hotkey sequence: one cue after another.
    std::vector<QString> targets(kCues, kRecorderClass);
    LoadCues(targets);
    window_->setGeometry(QRect(QPoint(0, 0), QSize(RunWindow::DesignWidth, RunWindow::DesignHeight)));
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
  }
  void TearDown() override {
    platform::Dialogs::SetResponder(responder_);
    if (window_ && window_->ShowIsRunning) window_->StopButtonPressed();
    openededitors::CloseEditors();
    delete window_.data();
    KeySenderX11::TearDown();
  }

  // The selected song, its hotkey cues aimed at these targets in turn, each
  // typing "next", Enter and Escape.
  // Cue i asks for this program back in front after its keys when
  // returnWhenDone[i] is true (none when it is not given).
  void LoadCues(const std::vector<QString>& targets, const std::vector<bool>& returnWhenDone = {}) {
    std::vector<HotkeySequenceRow> rows;
    for (size_t i = 0; i < targets.size(); ++i) {
      const bool back = i < returnWhenDone.size() && returnWhenDone[i];
      rows.push_back(*HotkeySequenceRow::Make(QStringLiteral("Cue"), kFirstCue + double(i) * kCueStep, targets[i],
                                              QStringLiteral("next<enter><esc>"),
                                              back ? QStringLiteral("Yes") : QStringLiteral("No"), QString(),
                                              QStringLiteral("0")));
    }
    // A file of its own each time: a song is not loaded again as it was.
    const platform::FolderItem file(
        QDir(testsupport::TestHome()).filePath(QStringLiteral("Show %1.hks").arg(++sequences_)));
    ASSERT_TRUE(HotkeySequenceFile::Write(file, rows));
    // The song selected at the start: a show moves the selection on.
    if (song_ < 0) song_ = window_->Playlist->ListIndex();
    const int song = song_;
    ASSERT_GE(song, 0);
    const QString songFile = mediatest::WriteTestFile(QStringLiteral("Show.wav"),
                                                      mediatest::MakeWav(8000 * (kCues + 2), 8000, 1));
    window_->Playlist->SetCell(song, PlaylistRow::SongFilename, MakeSavedFileReference(platform::FolderItem(songFile)));
    window_->Playlist->SetCell(song, PlaylistRow::HotkeyEventsFilename, MakeSavedFileReference(file));
    // The row's song is loaded as it is now.
    window_->Playlist->SetListIndex(-1);
    window_->Playlist->SetListIndex(song);
  }

  // The song moves on by `seconds`, in step with the time the show loop
  // keeps (at its own pace, on the program's timers).
  void Play(double seconds) {
    QElapsedTimer played;
    played.start();
    for (int ms = 0; ms < int(seconds * 1000 + 0.5); ms += 5) {
      out_->Advance(0.005);
      while (played.elapsed() < ms + 5) QTest::qWait(1);
    }
  }
  // A click of `button` at a point of the screen, or keys typed, as the user does.
  static bool Xdotool(const QStringList& arguments) {
    return testsupport::RunProgram(QStringLiteral("xdotool"), arguments) == 0;
  }
  static bool ClickOn(const QWidget* widget, const QPoint& at, int button = 1) {
    const QPoint p = widget->mapToGlobal(at);
    return Xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", QString::number(button)});
  }
  static bool ClickOnMenu(QMainWindow& window, const QString& title) {
    for (QAction* a : window.menuBar()->actions())
      if (a->text() == title) return ClickOn(window.menuBar(), window.menuBar()->actionGeometry(a).center());
    return false;
  }
  // The window in front, as a click on it makes it; false when it never got there.
  bool BringToFront(QWidget& w) {
    w.raise();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) return false;
    const unsigned long id = w.winId();
    return WaitFor([&] { return Active() == id ? 1UL : 0UL; }) == 1UL;
  }

  Main app_;
  std::shared_ptr<testsupport::ScriptedResponder> responder_;
  QPointer<RunWindow> window_;
  platform::media::NullOutput* out_ = nullptr;
  int song_ = -1;
  int sequences_ = 0;
};

TEST_F(HotkeyCueInAShowX11, APopupOrDialogOfAnyWindowOpenWhenTheCueComesDueGivesWayAndTheKeysGoOutOnTime) {
  Recorder& recorder = StartRecorder(QStringLiteral("show"));
  ASSERT_TRUE(BringToFront(*window_));
  window_->PlayButtonPressed();
  ASSERT_TRUE(window_->ShowIsRunning);

  const auto light = [&]() -> Window1* {
    if (!GlobalMethods::LightshowEditor) window_->BuildLightshow();
    return GlobalMethods::LightshowEditor.data();
  };
  const auto hotkeys = [&]() -> HotkeyEventEdit* {
    return testsupport::ShownOrOpened<HotkeyEventEdit>([&] { window_->BuildHotkeys(); });
  };
  const auto midi = [&]() -> QMainWindow* {
    return testsupport::ShownOrOpened<MIDIEventEdit>([&] { window_->BuildMIDI(); });
  };
  const auto lyrics = [&]() -> QMainWindow* {
    return testsupport::ShownOrOpened<LyricEdit>([&] { window_->EditLyricsRoutine(); });
  };
  const auto device = [&]() -> DeviceEditor* {
    if (!GlobalMethods::devicewin) window_->LightsNewDeviceFile_Action();
    return GlobalMethods::devicewin.data();
  };
  const auto popup = []() -> QWidget* { return QApplication::activePopupWidget(); };
  const auto modal = [](const char* name) {
    return [name]() -> QWidget* {
      QWidget* m = QApplication::activeModalWidget();
      return m && m->objectName() == QLatin1String(name) ? m : nullptr;
    };
  };
  const auto fileMenu = [&](auto window) {
    return [window]() { return ClickOnMenu(*window(), QStringLiteral("&File")); };
  };
  const auto shown = [&] { return responder_->shown.size() + responder_->fileRequests.size(); };
  int deviceChoice = -2, deviceType = -2, rows = -2;
  QString keyText;

  struct Case {
    const char* name;
    std::function<QWidget*()> window;   // brought to the front first
    std::function<bool()> open;         // the user's click or keys
    std::function<QWidget*()> opened;   // the pop-up or dialog, once it is open
    bool realDialogs;                   // the dialog itself is shown, not answered for the user
    std::function<void()> before;       // notes what the user could have changed
    std::function<void()> expectNothingChosen;
  };
  const std::size_t shownBefore = shown();
  const Case cases[] = {
      {"the light-show editor's File menu", light, fileMenu(light), popup, false, [] {},
       [&] { EXPECT_EQ(shown(), shownBefore) << "a File command ran"; }},
      {"a strip's DEVICE list in the light-show editor", light,
       [&] { return ClickOn(light()->DeviceButton[0], light()->DeviceButton[0]->rect().center()); }, popup, false,
       [&] { deviceChoice = light()->DeviceButton[0]->MenuValue(); },
       [&] { EXPECT_EQ(light()->DeviceButton[0]->MenuValue(), deviceChoice) << "a device was chosen"; }},
      {"the light-show editor's event list menu", light,
       [&] { return ClickOn(light()->TimeCodeList, light()->TimeCodeList->rect().center(), 3); }, popup, false,
       [&] { rows = light()->TimeCodeList->ListCount(); },
       [&] { EXPECT_EQ(light()->TimeCodeList->ListCount(), rows) << "the menu added or took away a row"; }},
      {"the MIDI events editor's File menu", midi, fileMenu(midi), popup, false, [] {},
       [&] { EXPECT_EQ(shown(), shownBefore) << "a File command ran"; }},
      {"the lyrics editor's File menu", lyrics, fileMenu(lyrics), popup, false, [] {},
       [&] { EXPECT_EQ(shown(), shownBefore) << "a File command ran"; }},
      {"the hotkey editor's File menu", hotkeys, fileMenu(hotkeys), popup, false, [] {},
       [&] { EXPECT_EQ(shown(), shownBefore) << "a File command ran"; }},
      {"the hotkey editor's Open dialog", hotkeys, [] { return Xdotool({"key", "ctrl+o"}); },
       [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }, true,
       [&] { rows = hotkeys()->TimeCodeList->ListCount(); },
       [&] { EXPECT_EQ(hotkeys()->TimeCodeList->ListCount(), rows) << "a file was opened"; }},
      {"the hotkey editor's \"Enter HotKey Text to Send\" dialog", hotkeys,
       [&] { return ClickOn(hotkeys()->HotkeyButton, hotkeys()->HotkeyButton->rect().center()); },
       modal("GetHotkeyTextAlert"), true, [&] { keyText = hotkeys()->HotkeyButton->SelectedItem; },
       [&] { EXPECT_EQ(hotkeys()->HotkeyButton->SelectedItem, keyText) << "the dialog's text was taken"; }},
      {"the device editor's device type list", device,
       [&] { return ClickOn(device()->PopupMenu1, device()->PopupMenu1->rect().center()); }, popup, false,
       [&] { deviceType = device()->PopupMenu1->currentIndex(); },
       [&] { EXPECT_EQ(device()->PopupMenu1->currentIndex(), deviceType) << "a device type was chosen"; }},
  };
  double position = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* front = c.window();
    ASSERT_NE(front, nullptr) << "the window did not open";
    QTest::qWait(200);  // its opening done
    ASSERT_TRUE(BringToFront(*front));
    QApplication::processEvents();
    c.before();
    if (c.realDialogs) platform::Dialogs::SetResponder(nullptr);

    // Once the pop-up or dialog has been open a moment (its grab reached the
    // server), the song plays on to the next cue. A pop-up or dialog that
    // waits runs its own event loop: the song is played from in there.
    QPointer<QWidget> opened;
    bool played = false, guardStruck = false;
    int seen = 0;
    // Closes a pop-up or dialog that nothing else closes, so that a fault
    // fails the test instead of hanging it in the window's own event loop.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      if (!opened || !opened->isVisible()) return;
      guardStruck = true;
      if (auto* dialog = qobject_cast<QDialog*>(opened.data()))
        dialog->reject();
      else
        opened->close();
    });
    QTimer player;
    player.setInterval(20);
    QObject::connect(&player, &QTimer::timeout, [&] {
      if (played) return;
      QWidget* now = c.opened();
      seen = now && now->isVisible() ? seen + 1 : 0;
      if (seen < 5) return;
      opened = now;
      played = true;
      guard.start(kGuardMs);
      const double next = kFirstCue + std::floor((position - kFirstCue) / kCueStep + 1) * kCueStep;
      Play(next + 0.1 - position);
      position = next + 0.1;
    });
    player.start();
    ASSERT_TRUE(c.open()) << "xdotool is missing";
    EXPECT_TRUE(QTest::qWaitFor([&] { return played; }, kGuardMs)) << "the pop-up or dialog never opened";
    ASSERT_TRUE(played);
    EXPECT_EQ(TypedKeys(recorder.PressesBefore(QStringLiteral("Escape"), true)),
              (QStringList{"n -", "e -", "x -", "t -", "KP_Enter -"}));
    player.stop();
    QApplication::processEvents();
    EXPECT_TRUE(!opened || !opened->isVisible()) << "the pop-up or dialog is still open";
    guard.stop();
    EXPECT_FALSE(guardStruck) << "the pop-up or dialog stayed open until the test closed it";
    if (opened && opened->isVisible()) opened->close();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    platform::Dialogs::SetResponder(responder_);
    c.expectNothingChosen();
    EXPECT_EQ(GlobalMethods::LastHotkeyFailure, QString());
    EXPECT_TRUE(window_->ShowIsRunning);
  }
}

// A cue that asks for this program back once its keys are typed brings back
// the window of ours that was in front before the hotkeys took the screen,
// the user's editor as well as the main window: active and above the main
// window. So it does when a cue before it left its target in front, and when
// it comes due while the keys of the cue before are still going out.
TEST_F(HotkeyCueInAShowX11, ACueThatReturnsWhenDoneBringsBackTheWindowThatWasInFront) {
  Recorder& recorder = StartRecorder(QStringLiteral("return"));
  // In pairs: a cue that leaves its target in front, then one that returns.
  std::vector<bool> returns;
  for (int i = 0; i < kCues; ++i) returns.push_back(i % 2 == 1);
  LoadCues(std::vector<QString>(kCues, kRecorderClass), returns);
  ASSERT_TRUE(BringToFront(*window_));
  window_->PlayButtonPressed();
  ASSERT_TRUE(window_->ShowIsRunning);

  const struct {
    const char* name;
    std::function<QWidget*()> window;
  } cases[] = {
      {"the main window", [&]() -> QWidget* { return window_.data(); }},
      {"the hotkey events editor",
       [&]() -> QWidget* { return testsupport::ShownOrOpened<HotkeyEventEdit>([&] { window_->BuildHotkeys(); }); }},
      {"the light-show editor",
       [&]() -> QWidget* {
         if (!GlobalMethods::LightshowEditor) window_->BuildLightshow();
         return GlobalMethods::LightshowEditor.data();
       }},
      {"the MIDI events editor",
       [&]() -> QWidget* { return testsupport::ShownOrOpened<MIDIEventEdit>([&] { window_->BuildMIDI(); }); }},
      {"the lyrics editor",
       [&]() -> QWidget* { return testsupport::ShownOrOpened<LyricEdit>([&] { window_->EditLyricsRoutine(); }); }},
      {"the main window again", [&]() -> QWidget* { return window_.data(); }},
  };
  const std::vector<QString> typed{"n -", "e -", "x -", "t -", "KP_Enter -"};
  double position = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QPointer<QWidget> front = c.window();
    ASSERT_TRUE(front) << "the window did not open";
    QTest::qWait(200);  // its opening done
    ASSERT_TRUE(BringToFront(*front));
    // The next two cues: the target stays in front after the first, and
    // this program comes back after the second.
    const double first = kFirstCue + std::floor((position - kFirstCue) / kCueStep + 1) * kCueStep;
    Play(first + 0.1 - position);
    EXPECT_EQ(TypedKeys(recorder.PressesBefore(QStringLiteral("Escape"), true)), QStringList(typed.begin(), typed.end()));
    platform::KeySender::WaitUntilIdle();
    EXPECT_EQ(WaitFor([&] { return Active() == WindowOf(recorder) ? 1UL : 0UL; }), 1UL)
        << "the target did not stay in front";
    Play(kCueStep);
    position = first + kCueStep + 0.1;
    EXPECT_EQ(TypedKeys(recorder.PressesBefore(QStringLiteral("Escape"), true)), QStringList(typed.begin(), typed.end()));
    platform::KeySender::WaitUntilIdle();
    const unsigned long id = front->winId();
    EXPECT_EQ(WaitFor([&] { return Active() == id ? 1UL : 0UL; }), 1UL)
        << "the window manager names another window active";
    EXPECT_EQ(Focus(), id) << "another window has the keyboard";
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == front; }, 2000));
    if (front != window_.data()) {
      EXPECT_GT(testsupport::StackingPosition(front), testsupport::StackingPosition(window_.data()))
          << "the main window was brought over it";
    }
    EXPECT_EQ(GlobalMethods::LastHotkeyFailure, QString());
    EXPECT_TRUE(window_->ShowIsRunning);
  }
}

// A cue whose target is not running is told in the stage notice, once for
// each target in a show, while the cues of a target that runs go on. (That
// the next show tells them again: ShowPlaybackTest.)
TEST_F(HotkeyCueInAShowX11, ACueWhoseTargetIsNotRunningIsToldOncePerTargetInTheStageNotice) {
  Recorder& recorder = StartRecorder(QStringLiteral("stage"));
  const QString absent = QStringLiteral("NoSuchProgram"), other = QStringLiteral("OtherProgram");
  LoadCues({absent, kRecorderClass, absent, other, absent, other});
  ASSERT_TRUE(BringToFront(*window_));
  QString lastReason;
  const auto notices = [&] {
    QStringList texts;
    for (const platform::Dialogs::Shown& shown : responder_->shown)
      if (shown.window == QLatin1String("StageNotice") && !shown.modal && shown.texts.size() >= 2) {
        texts << shown.texts[0];
        lastReason = shown.texts[1];
      }
    return texts;
  };
  const QString told = QStringLiteral("The hotkey could not be sent to %1.");
  const QStringList once{told.arg(absent), told.arg(other)};

  window_->PlayButtonPressed();
  ASSERT_TRUE(window_->ShowIsRunning);
  Play(kFirstCue + 5 * kCueStep + 0.5);
  platform::KeySender::WaitUntilIdle();
  EXPECT_EQ(notices(), once);
  EXPECT_EQ(lastReason,
            QStringLiteral("OtherProgram is not running: no window of it is open, so its keys were dropped. The show "
                           "goes on; this is told once until OtherProgram is found again."));
  // The cue of the target that runs was typed into it.
  EXPECT_EQ(TypedKeys(recorder.PressesBefore(QStringLiteral("Escape"), true)),
            (QStringList{"n -", "e -", "x -", "t -", "KP_Enter -"}));
  EXPECT_TRUE(window_->ShowIsRunning);
}

// Without an X display nothing is tried, and the reason says why.
TEST(X11KeySenderWithoutDisplay, SaysWhyKeysCannotBeSent) {
  const QByteArray display = qgetenv("DISPLAY");
  const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
  const struct {
    const char* wayland;
    const char* reasonHas;
  } cases[] = {{"", "DISPLAY is not set"}, {"wayland-0", "Wayland"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wayland);
    qunsetenv("DISPLAY");
    qputenv("WAYLAND_DISPLAY", c.wayland);
    X11KeySender sender;
    QString reason;
    EXPECT_FALSE(sender.CanSend(&reason));
    EXPECT_TRUE(reason.contains(QLatin1String(c.reasonHas))) << reason.toStdString();
    if (!*c.wayland) {
      EXPECT_FALSE(reason.contains(QLatin1String("Wayland"))) << reason.toStdString();
    }
    EXPECT_FALSE(sender.CanSend(nullptr));
  }
  if (display.isEmpty())
    qunsetenv("DISPLAY");
  else
    qputenv("DISPLAY", display);
  if (wayland.isEmpty())
    qunsetenv("WAYLAND_DISPLAY");
  else
    qputenv("WAYLAND_DISPLAY", wayland);
}

// At quit the key worker interrupts its sender: a pause under way ends at
// once, and nothing more is raised or typed. Needs no display.
TEST(X11KeySenderInterrupt, EndsAPauseUnderWayAndEveryLaterWait) {
  X11KeySender sender;
  std::promise<void> paused;
  std::future<void> done = paused.get_future();
  std::thread worker([&] {
    sender.Pause(60000);
    sender.Pause(60000);
    paused.set_value();
  });
  sender.Interrupt();
  // A guard against hanging, never a measure.
  EXPECT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  worker.join();
  EXPECT_FALSE(sender.Activate(kRecorderClass));
  EXPECT_FALSE(sender.KeyboardIsFree()) << "an interrupted sender types nothing more";
}

TEST(KeySenderCurrent, IsTheProgramsOwnSenderUnlessOneIsInstalledUntilTheReset) {
  platform::KeySender& own = platform::KeySender::Current();
  EXPECT_NE(dynamic_cast<X11KeySender*>(&own), nullptr);
  EXPECT_EQ(&platform::KeySender::Current(), &own) << "one sender for the whole run";
  {
    testsupport::RecordingKeySender installed;
    EXPECT_EQ(&platform::KeySender::Current(), &installed);
  }
  EXPECT_EQ(&platform::KeySender::Current(), &own);

  testsupport::RecordingKeySender installed;
  platform::ResetAllModules();
  EXPECT_NE(&platform::KeySender::Current(), &installed);
  EXPECT_NE(dynamic_cast<X11KeySender*>(&platform::KeySender::Current()), nullptr);
}

}  // namespace
