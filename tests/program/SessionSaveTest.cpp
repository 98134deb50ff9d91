// The desktop session's request to save, as a logout sends it: a session
// manager of the tests' own (the X session protocol, through libSM) that the
// real program reports to, under a window manager (scripts/test.sh runs
// these under Xvfb and openbox; without an X display they skip themselves).
// The program asks to interact, saves what a quit saves and writes its
// settings, and closes nothing until the session ends; unsaved work is asked
// about, and a user who keeps it refuses the session's end.
#include <QSocketNotifier>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

extern "C" {
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
}

#include "tests/program/RealProgram.h"

namespace {

using namespace realprogram;

// A session manager with one client in mind: it answers what the protocol
// asks of it and notes what the client tells.
class SessionManager {
 public:
  SessionManager() {
    char error[256] = {};
    IceSetIOErrorHandler([](IceConn) {});
    if (!SmsInitialize("QuorvaneTests", "1.0", &SessionManager::NewClient, this, &SessionManager::AnyHost,
                       sizeof error, error))
      return;
    int count = 0;
    if (!IceListenForConnections(&count, &listening_, sizeof error, error) || count == 0) return;
    listeningCount_ = count;
    for (int i = 0; i < count; ++i) {
      IceSetHostBasedAuthProc(listening_[i], &SessionManager::AnyHost);
      auto notifier = std::make_unique<QSocketNotifier>(IceGetListenConnectionNumber(listening_[i]),
                                                        QSocketNotifier::Read);
      IceListenObj listen = listening_[i];
      QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this, listen] { Accept(listen); });
      notifiers_.push_back(std::move(notifier));
    }
    char* address = IceComposeNetworkIdList(count, listening_);
    address_ = QString::fromLocal8Bit(address);
    std::free(address);
  }
  ~SessionManager() {
    notifiers_.clear();
    if (listening_) IceFreeListenObjs(listeningCount_, listening_);
  }
  QString Address() const { return address_; }

  // The first client that registered, once it has.
  bool HasClient() const { return client_ != nullptr; }

  // A logout's save: shutting down, any interaction allowed.
  void AskToSave() {
    interactRequested = interactDone = cancelled = saveDone = saved = false;
    SmsSaveYourself(client_, SmSaveBoth, 1, SmInteractStyleAny, 0);
  }
  void CancelShutdown() { SmsShutdownCancelled(client_); }
  void Die() { SmsDie(client_); }

  bool interactRequested = false, interactDone = false, cancelled = false, saveDone = false, saved = false;

 private:
  static Bool AnyHost(char*) { return 1; }

  void Accept(IceListenObj listen) {
    IceAcceptStatus status;
    IceConn connection = IceAcceptConnection(listen, &status);
    if (!connection || status != IceAcceptSuccess) return;
    auto notifier = std::make_unique<QSocketNotifier>(IceConnectionNumber(connection), QSocketNotifier::Read);
    QSocketNotifier* raw = notifier.get();
    QObject::connect(raw, &QSocketNotifier::activated, raw, [connection, raw] {
      if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError) {
        raw->setEnabled(false);
        IceSetShutdownNegotiation(connection, 0);
        IceCloseConnection(connection);
      }
    });
    notifiers_.push_back(std::move(notifier));
  }

  static Status NewClient(SmsConn connection, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks,
                          char** /*failureReason*/) {
    *mask = 0;
    auto on = [&](auto& entry, auto callback, unsigned long bit) {
      entry.callback = callback;
      entry.manager_data = data;
      *mask |= bit;
    };
    on(callbacks->register_client, &SessionManager::Register, SmsRegisterClientProcMask);
    on(callbacks->interact_request, &SessionManager::InteractRequest, SmsInteractRequestProcMask);
    on(callbacks->interact_done, &SessionManager::InteractDone, SmsInteractDoneProcMask);
    on(callbacks->save_yourself_request, &SessionManager::SaveRequest, SmsSaveYourselfRequestProcMask);
    on(callbacks->save_yourself_phase2_request, &SessionManager::Phase2, SmsSaveYourselfP2RequestProcMask);
    on(callbacks->save_yourself_done, &SessionManager::SaveDone, SmsSaveYourselfDoneProcMask);
    on(callbacks->close_connection, &SessionManager::Close, SmsCloseConnectionProcMask);
    on(callbacks->set_properties, &SessionManager::SetProperties, SmsSetPropertiesProcMask);
    on(callbacks->delete_properties, &SessionManager::DeleteProperties, SmsDeletePropertiesProcMask);
    on(callbacks->get_properties, &SessionManager::GetProperties, SmsGetPropertiesProcMask);
    (void)connection;
    return 1;
  }
  static SessionManager& Of(SmPointer data) { return *static_cast<SessionManager*>(data); }
  static Status Register(SmsConn connection, SmPointer data, char* previousId) {
    std::free(previousId);
    char* id = SmsGenerateClientID(connection);
    const Status replied = SmsRegisterClientReply(connection, id);
    std::free(id);
    SessionManager& self = Of(data);
    if (!self.client_) self.client_ = connection;
    return replied;
  }
  static void InteractRequest(SmsConn connection, SmPointer data, int) {
    Of(data).interactRequested = true;
    SmsInteract(connection);
  }
  static void InteractDone(SmsConn, SmPointer data, Bool cancelShutdown) {
    Of(data).interactDone = true;
    Of(data).cancelled = cancelShutdown;
  }
  static void SaveRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
  static void Phase2(SmsConn connection, SmPointer) { SmsSaveYourselfPhase2(connection); }
  static void SaveDone(SmsConn, SmPointer data, Bool success) {
    Of(data).saveDone = true;
    Of(data).saved = success;
  }
  static void Close(SmsConn connection, SmPointer data, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    if (Of(data).client_ == connection) Of(data).client_ = nullptr;
    SmsCleanUp(connection);
  }
  static void SetProperties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i) SmFreeProperty(properties[i]);
    std::free(properties);
  }
  static void DeleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i) std::free(names[i]);
    std::free(names);
  }
  static void GetProperties(SmsConn connection, SmPointer) { SmsReturnProperties(connection, 0, nullptr); }

  IceListenObj* listening_ = nullptr;
  int listeningCount_ = 0;
  QString address_;
  SmsConn client_ = nullptr;
  std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
};

class SessionSaveUnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const QString why = WhyNotUnderWindowManager(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    ASSERT_FALSE(session.Address().isEmpty()) << "the tests' session manager could not listen";
  }
  // The program's main window with the playlist open, once the program has
  // joined the session; else 0.
  WId OpenInTheSession(Program& program) {
    const WId main = program.OpenThePlaylist();
    if (!main || !QTest::qWaitFor([&] { return session.HasClient(); }, 10000)) return 0;
    return main;
  }
  SessionManager session;
};

TEST_F(SessionSaveUnderWindowManager, TheSaveRequestSavesWhatAQuitSavesAndTheSessionsEndQuits) {
  const Home home(QStringLiteral("session"), session.Address());
  Program program(home);
  const WId main = OpenInTheSession(program);
  ASSERT_NE(main, 0u) << "the main window with the playlist never came up in the session";
  Type(main, QStringLiteral("ctrl+t"));
  Type(main, QStringLiteral("ctrl+alt+2"));
  QTest::qWait(1000);  // the keys taken in before the session asks
  const ino_t playlistBefore = Inode(home.playlist());
  ASSERT_FALSE(testsupport::ReadFile(home.prefs()).contains("ShowButtonView\ntrue\n"));

  session.AskToSave();
  ASSERT_TRUE(QTest::qWaitFor([&] { return session.saveDone; }, 30000)) << "the program never finished its save";
  EXPECT_TRUE(session.saved);
  EXPECT_TRUE(session.interactRequested) << "the program did not ask to interact";
  EXPECT_FALSE(session.cancelled);
  EXPECT_TRUE(testsupport::ReadFile(home.prefs()).contains("ShowButtonView\ntrue\n"))
      << "the setting changed since start was not written";
  EXPECT_NE(Inode(home.playlist()), playlistBefore) << "the modified playlist was not saved";
  // Nothing closed: the session ends the program when it ends.
  EXPECT_TRUE(program.Running());
  EXPECT_TRUE(program.WaitFor([&](const std::vector<ClientWindow>& windows) {
    return std::any_of(windows.begin(), windows.end(), [&](const ClientWindow& w) { return w.id == main; });
  }, 1));

  // The session ends: the program quits as File > Quit quits.
  session.Die();
  const Program::Exit exit = program.Ended();
  ASSERT_TRUE(exit.ended) << "the program outlived its session";
  EXPECT_TRUE(exit.normal);
  EXPECT_EQ(exit.code, 0);
  EXPECT_FALSE(QFile::exists(home.lock())) << "the lock of the settings was left";
  EXPECT_EQ(home.LeftInTemporary(), QStringList()) << "the run left its temporary folder";
}

TEST_F(SessionSaveUnderWindowManager, UnsavedWorkIsAskedAboutAndKeepingItRefusesTheSessionsEnd) {
  const Home home(QStringLiteral("session-asked"), session.Address());
  Program program(home);
  const WId main = OpenInTheSession(program);
  ASSERT_NE(main, 0u) << "the main window with the playlist never came up in the session";
  Type(main, QStringLiteral("ctrl+alt+2"));
  QTest::qWait(1000);  // the key taken in before the session asks
  // The playlist's file cannot be written: its name is taken by a folder.
  ASSERT_TRUE(QFile::remove(home.playlist()) && QDir().mkdir(home.playlist()));

  session.AskToSave();
  std::vector<WId> asked;
  ASSERT_TRUE(program.WaitForMessageAndQuestion(main, asked))
      << "no question about the unsaved playlist" << Describe(testsupport::ClientWindowsOf(program.Pid()));
  EXPECT_FALSE(session.saveDone);
  const WId question = testsupport::ActiveWindow();
  ASSERT_TRUE(std::find(asked.begin(), asked.end(), question) != asked.end()) << "the question is not in front";
  Type(question, QStringLiteral("Escape"));  // Cancel: the work is kept
  ASSERT_TRUE(QTest::qWaitFor([&] { return session.saveDone; }, 30000)) << "the program never finished its save";
  EXPECT_TRUE(session.interactDone);
  EXPECT_TRUE(session.cancelled) << "the session's end was not refused";
  EXPECT_TRUE(program.Running());
  session.CancelShutdown();
  ASSERT_TRUE(QDir().rmdir(home.playlist()));
}

}  // namespace
