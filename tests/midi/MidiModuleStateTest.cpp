// The MIDI modules' state: the reset every test starts with returns each
// module to its start-up state, and the MIDI system the tests get.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <map>
#include <string>

#include "midi/CoreMIDI.h"
#include "midi/MIDIDestinations.h"
#include "midi/MIDIPlayer.h"
#include "midi/MIDISongPlayerState.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "platform/FileReference.h"
#include "platform/ModuleState.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/SetUpFailureRecorder.h"

namespace {

using MidiSystem::Backend;

// The Text overloads turn each observed value into a string, so values of unlike types fit into
// one map and a failed comparison prints readable text.
std::string Text(const QString& s) { return s.toStdString(); }
std::string Text(bool b) { return b ? "true" : "false"; }
// Callers cast other integers to qint64 because a plain int converts equally well to bool and to
// qint64, which would make the call ambiguous.
std::string Text(qint64 n) { return std::to_string(n); }
std::string Text(const QStringList& list) { return Text(list.join(QLatin1Char('|'))); }
// A comma follows each number, so {1, 23} gives "1,23," and {12, 3} gives "12,3,"; an empty vector
// gives an empty string.
std::string Text(const std::vector<qint32>& values) {
  std::string out;
  for (qint32 v : values) out += std::to_string(v) + ",";
  return out;
}
// QHash iterates in no fixed order, so the pairs are sorted. Without that, two equal hashes could
// give different texts and fail the comparison after the reset.
std::string Text(const QHash<QString, qint32>& hash) {
  QStringList pairs;
  for (auto it = hash.cbegin(); it != hash.cend(); ++it) pairs.append(it.key() + "=" + QString::number(it.value()));
  pairs.sort();
  return Text(pairs);
}
// The order of the endpoints is kept, so the same endpoints in another order count as a change.
std::string Text(const std::vector<MidiSystem::Endpoint>& endpoints) {
  QStringList out;
  for (const MidiSystem::Endpoint& e : endpoints) out.append(e.Id + "=" + e.Name);
  return Text(out);
}

// Everything the MIDI modules let the rest of the program read, by name.
std::map<std::string, std::string> Observe() {
  MidiLink::WaitForPendingJobs();  // the worker writes some of it
  // Fetched once, so that the file, event count and tempo map rows all describe the same song.
  const auto buffered = MIDIPlayer::BufferedSong();
  return {
      {"MIDIPlayer buffered song", Text(buffered->File)},
      {"MIDIPlayer buffered events", Text(qint64(buffered->EventCount()))},
      {"MIDIPlayer buffered tempo map", Text(buffered->TempoList)},
      {"MIDIPlayer buffered division", Text(qint64(MIDIPlayer::TimeIncrementBuffered))},
      {"MIDIPlayer ChannelVolumeBuffered", Text(MIDIPlayer::ChannelVolumeBuffered.ToVector())},
      {"MIDIPlayer live song", Text(MIDIPlayer::LiveSong() != nullptr)},
      {"MIDIPlayer Times", Text(qint64(MIDIPlayer::Times.size()))},
      {"MIDIPlayer CurrentParsedMIDIFile", Text(MIDIPlayer::CurrentParsedMIDIFile)},
      {"MIDIPlayer Parsing", Text(MIDIPlayer::Parsing.load())},
      {"MIDIPlayer BufferSwapIncomplete", Text(MIDIPlayer::BufferSwapIncomplete.load())},
      {"MIDIPlayer IndexOfWaitingSong", Text(qint64(MIDIPlayer::IndexOfWaitingSong))},
      {"MIDIPlayer LastParseError", Text(MIDIPlayer::LastParseError)},
      {"MIDIPlayer MIDIIsPlaying", Text(MIDIPlayer::MIDIIsPlaying.load())},
      {"MIDIPlayer MIDIFileDestination", Text(qint64(MIDIPlayer::MIDIFileDestination.load()))},
      {"MIDIPlayer SendMIDIPreEventsFlag", Text(MIDIPlayer::SendMIDIPreEventsFlag.load())},
      {"MIDIPlayer SendMIDINotesOffFlag", Text(MIDIPlayer::SendMIDINotesOffFlag.load())},
      {"GlobalMethods DestinationDictionary", Text(GlobalMethods::DestinationDictionary)},
      {"GlobalMethods NumberOfMIDIDestinations", Text(qint64(GlobalMethods::NumberOfMIDIDestinations))},
      {"GlobalMethods MIDIDestinationNames", Text(GlobalMethods::MIDIDestinationNames)},
      {"CoreMIDI set up", Text(CoreMIDI::IsSetUp())},
      {"CoreMIDI realDestinations", Text(CoreMIDI::realDestinations)},
      {"CoreMIDI currentDest", Text(CoreMIDI::CurrentDest())},
      {"MidiLink MidiLinkClientIsInitialized", Text(MidiLink::MidiLinkClientIsInitialized.load())},
      {"MidiLink MIDIDestinationName", Text(MidiLink::MIDIDestinationName)},
      {"MidiLink realDestinations", Text(MidiLink::realDestinations)},
      {"MidiLink currentDest", Text(MidiLink::CurrentDest())},
      {"MidiSystem selected back-end", Text(qint64(MidiSystem::SelectedBackend()))},
      {"MidiSystem delivered messages", Text(qint64(MidiSystem::Virtual::Delivered().size()))},
      {"MidiSystem virtual clock", Text(qint64(MidiSystem::Virtual::Now()))},
  };
}

// Compares three snapshots: at the start, after everything was used, and after the reset. A row
// added to Observe() must also be changed in this test, or the check in the middle fails.
TEST(MidiModules, TheResetReturnsEveryModuleToItsStartState) {
  testsupport::SetUpFailureRecorder told;
  const std::map<std::string, std::string> fresh = Observe();
  // The start values the program relies on.
  EXPECT_EQ(MIDIPlayer::LiveSong(), nullptr);
  // With nothing parsed there is still a buffered song to read, one with no events, whereas the
  // live song is null.
  EXPECT_EQ(MIDIPlayer::BufferedSong()->EventCount(), 0);
  EXPECT_EQ(MIDIPlayer::IndexOfWaitingSong, -1);
  // -1 means no destination; 0 would be the first one in the list.
  EXPECT_EQ(MIDIPlayer::MIDIFileDestination, -1);
  EXPECT_TRUE(MIDIPlayer::SendMIDIPreEventsFlag);
  EXPECT_TRUE(MIDIPlayer::SendMIDINotesOffFlag);
  EXPECT_EQ(MidiSystem::SelectedBackend(), Backend::Automatic);

  // Every module used, and every name set to something else.
  MidiSystem::SelectBackend(Backend::Virtual);
  // The id is kept to show later that the reset starts the numbering again.
  const QString firstId = MidiSystem::Virtual::AddDestination(QStringLiteral("Synth A"));
  MidiSystem::Virtual::AddDestination(QStringLiteral("Synth B"));
  // Comes after both destinations were added, so that the list it reads holds them and index 1
  // below is "Synth B".
  MidiLink::MidiLinkInitialize();
  ASSERT_EQ(MidiLink::MidiLinkOpenMidiDestination(1), 1);
  GlobalMethods::SetupMIDIDestinations();
  CoreMIDI::CMInitMIDI();
  CoreMIDI::SetCurrentDest(firstId);
  CoreMIDI::SendPgm(0, 1);
  // The stamp lies 1,000 seconds ahead, and the clock moves on by only 1,000 ns below, so this
  // message is not delivered before the reset.
  CoreMIDI::SendPgm(0, 2, MidiSystem::HostTimeNs() + 1000000000000ull);  // still pending at the reset
  MidiSystem::Virtual::AdvanceClock(1000);
  // Parsing fills the buffered song and the switch makes it live. Nothing else here changes the
  // rows for the buffered song, the live song or Times.
  MIDIPlayer::ParseMIDIFileOfRow(platform::FolderItem(testsupport::SharedFixture(QStringLiteral("midi/test-karaoke-kar.mid"))),
                                 QStringLiteral("50"));
  MIDIPlayer::SwitchBuffer();
  // From here the values are set directly, each to something other than its start value.
  MIDIPlayer::Parsing = true;
  MIDIPlayer::BufferSwapIncomplete = true;
  MIDIPlayer::IndexOfWaitingSong = 3;
  MIDIPlayer::LastParseError = QStringLiteral("why");
  MIDIPlayer::MIDIIsPlaying = true;
  MIDIPlayer::MIDIFileDestination = 1;
  MIDIPlayer::SendMIDIPreEventsFlag = false;
  MIDIPlayer::SendMIDINotesOffFlag = false;
  // Refusal is switched on only now, because MidiLink and CoreMIDI needed their clients above.
  MidiSystem::Virtual::RefuseClients(true);
  MidiSystem::ReportSetUpFailure(QStringLiteral("refused"));
  MidiSystem::ReportSetUpFailure(QStringLiteral("refused again"));
  // The second failure was reported but not passed on: the notice is given once until a reset.
  ASSERT_EQ(told.errors, QStringList{"refused"});

  const std::map<std::string, std::string> used = Observe();
  // A row that still has its start value would pass the comparison after the reset even if no
  // module reset it, so such a row fails here.
  for (const auto& [name, value] : fresh)
    EXPECT_NE(used.at(name), value) << name << " was not changed, so its reset is not tested";

  platform::ResetAllModules();
  EXPECT_EQ(Observe(), fresh);

  // What the names do not show: ids are counted afresh, a message that was
  // pending is gone, clients are accepted and a failure is told again.
  EXPECT_EQ(MidiSystem::Virtual::AddDestination(QStringLiteral("Synth A")), firstId);
  // The clock is back at its start, and 2,000 seconds takes it past the old stamp at about 1,000
  // seconds. A message that had survived the reset would be delivered now.
  MidiSystem::Virtual::AdvanceClock(2000000000000ull);
  EXPECT_TRUE(MidiSystem::Virtual::Delivered().empty());
  // The reset put the choice back to Automatic, which could give ALSA here. The refusal being
  // checked belongs to the virtual system.
  MidiSystem::SelectBackend(Backend::Virtual);
  QString error;
  EXPECT_NE(MidiSystem::OpenClient(QStringLiteral("Quorvane"), &error), nullptr) << error.toStdString();
  // The notice is wiring, not state: the reset keeps it, and it hears the
  // failure again.
  MidiSystem::ReportSetUpFailure(QStringLiteral("refused"));
  EXPECT_EQ(told.errors, (QStringList{"refused", "refused"}));
}

// --- which MIDI system new clients get ----------------------------------------

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
 public:
  // Whether the variable was set is stored apart from its value, since qgetenv returns an empty
  // array both for an unset variable and for an empty one. Only the pointer to the name is kept,
  // so the name must outlive the object.
  explicit ScopedVariable(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {}
  // Runs also when an ASSERT leaves the test early, so a failed test does not pass its setting on
  // to the next.
  ~ScopedVariable() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }
  // nullptr removes the variable, while "" sets it to an empty value; the tests use both.
  void Set(const char* value) {
    if (value)
      qputenv(name_, value);
    else
      qunsetenv(name_);
  }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

// What Automatic is expected to give when the environment names no known system: ALSA if the
// sequencer device exists, otherwise the in-process system.
Backend MachineRule() { return QFileInfo::exists(QStringLiteral("/dev/snd/seq")) ? Backend::Alsa : Backend::Virtual; }

TEST(MidiBackend, AutomaticTakesTheSystemTheEnvironmentNames) {
  ScopedVariable variable("QUORVANE_MIDI_BACKEND");
  struct Case {
    const char* value;  // nullptr: not set
    Backend expected;
  };
  // Case is ignored, but the whole value must match. Which near miss tells more depends on the
  // machine: with a sequencer "virtual2" must give ALSA, without one " alsa" must give Virtual.
  const Case cases[] = {
      {"virtual", Backend::Virtual}, {"VIRTUAL", Backend::Virtual}, {"Virtual", Backend::Virtual},
      {"alsa", Backend::Alsa},       {"ALSA", Backend::Alsa},       {"aLsA", Backend::Alsa},
      {nullptr, MachineRule()},      {"", MachineRule()},           {"jack", MachineRule()},
      {"virtual2", MachineRule()},   {" alsa", MachineRule()},
  };
  ASSERT_EQ(MidiSystem::SelectedBackend(), Backend::Automatic);
  for (const Case& c : cases) {
    variable.Set(c.value);
    EXPECT_EQ(MidiSystem::EffectiveBackend(), c.expected) << (c.value ? c.value : "(not set)");
    // Working out the effective back-end must not store it as the choice, or later changes of the
    // variable would go unseen.
    EXPECT_EQ(MidiSystem::SelectedBackend(), Backend::Automatic);
  }
}

TEST(MidiBackend, AChoiceMadeInTheProgramOutranksTheEnvironment) {
  ScopedVariable variable("QUORVANE_MIDI_BACKEND");
  for (const char* value : {"virtual", "alsa"}) {
    variable.Set(value);
    // The pairs in which the choice differs from the variable are the telling ones, such as
    // "virtual" with Alsa chosen.
    for (Backend chosen : {Backend::Virtual, Backend::Alsa}) {
      MidiSystem::SelectBackend(chosen);
      EXPECT_EQ(MidiSystem::EffectiveBackend(), chosen) << value;
    }
  }
}

TEST(MidiBackend, TheResetReturnsTheChoiceToAutomatic) {
  ScopedVariable variable("QUORVANE_MIDI_BACKEND");
  // With the variable fixed, the result after the reset is the same on every machine.
  variable.Set("virtual");
  for (Backend chosen : {Backend::Virtual, Backend::Alsa}) {
    MidiSystem::SelectBackend(chosen);
    platform::ResetAllModules();
    EXPECT_EQ(MidiSystem::SelectedBackend(), Backend::Automatic);
    EXPECT_EQ(MidiSystem::EffectiveBackend(), Backend::Virtual);
  }
}

TEST(MidiBackend, NewClientsAndTheClockFollowTheNamedSystem) {
  ScopedVariable variable("QUORVANE_MIDI_BACKEND");
  // Added straight to the in-process system, which needs neither a client nor a selected back-end
  // for this.
  const QString id = MidiSystem::Virtual::AddDestination(QStringLiteral("Synth"));

  variable.Set("Virtual");
  QString error;
  std::unique_ptr<MidiSystem::Client> client = MidiSystem::OpenClient(QStringLiteral("Quorvane"), &error);
  ASSERT_NE(client, nullptr) << error.toStdString();
  const std::vector<MidiSystem::Endpoint> listed = client->Destinations();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].Id, id);
  const quint64 before = MidiSystem::HostTimeNs();
  EXPECT_EQ(before, MidiSystem::Virtual::Now());
  MidiSystem::Virtual::AdvanceClock(5);
  // The host time follows the virtual clock exactly, so 5 ns there are 5 ns here.
  EXPECT_EQ(MidiSystem::HostTimeNs(), before + 5);

  // Named ALSA: a client of the sequencer, or none where the machine has none
  // (never a quiet fall-back to the in-process system).
  variable.Set("alsa");
  // Cleared so that any text found below comes from the second attempt.
  error.clear();
  client = MidiSystem::OpenClient(QStringLiteral("Quorvane"), &error);
  if (QFileInfo::exists(QStringLiteral("/dev/snd/seq"))) {
    ASSERT_NE(client, nullptr) << error.toStdString();
    // The virtual destination still exists, so its id in this list would mean that the wrong
    // system had answered.
    for (const MidiSystem::Endpoint& e : client->Destinations()) EXPECT_NE(e.Id, id);
  } else {
    EXPECT_EQ(client, nullptr);
    EXPECT_FALSE(error.isEmpty());
  }
}

}  // namespace
