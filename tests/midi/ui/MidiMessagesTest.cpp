// What the user is told about the MIDI system: a refused client, once, and
// a missing MIDI set-up program.
#include "midi/ui/MidiMessages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "midi/CoreMIDI.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"

namespace {

// PATH for one test, put back afterwards.
class ScopedPath {
 public:
  explicit ScopedPath(const QString& path) : old_(qgetenv("PATH")) { qputenv("PATH", path.toUtf8()); }
  ~ScopedPath() { qputenv("PATH", old_); }

 private:
  QByteArray old_;
};

TEST(MidiMessages, ARefusedClientIsToldOnceInTheSharedAlert) {
  auto responder = testsupport::ScriptedResponder::Install();
  MidiSystem::SelectBackend(MidiSystem::Backend::Virtual);
  MidiSystem::Virtual::RefuseClients(true);
  MidiLink::MidiLinkInitialize();
  CoreMIDI::CMInitMIDI();
  MidiLink::MidiLinkInitialize();
  MidiSystem::Virtual::RefuseClients(false);
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "GeneralAlertBox");
  EXPECT_FALSE(responder->shown[0].modal);  // the start-up goes on
  EXPECT_EQ(responder->shown[0].texts,
            (QStringList{"Couldn't create a MIDI Client...",
                         "The MIDI system could not be opened (the MIDI system refused the client). The program goes "
                         "on without MIDI output."}));
}

TEST(MidiMessages, AMissingSetUpProgramIsToldAndAnInstalledOneStarts) {
  auto responder = testsupport::ScriptedResponder::Install();
  const QString bin = QDir(testsupport::TestHome()).filePath("bin");
  ASSERT_TRUE(QDir().mkpath(bin));
  ScopedPath path(bin);

  EXPECT_EQ(MidiLink::MidiLinkControlPanel(0), -1);
  EXPECT_TRUE(responder->shown.empty());  // the MIDI layer itself shows nothing
  MidiMessages::LaunchMIDIControlPanel();
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "GeneralAlertBox");
  EXPECT_EQ(responder->shown[0].texts,
            (QStringList{"No MIDI set-up program is installed.",
                         "Install a MIDI patch-bay program (patchage, qjackctl or aconnectgui) to connect MIDI "
                         "devices."}));

  // An installed one (a stand-in that ends at once) is started instead.
  const QString program = QDir(bin).filePath("qjackctl");
  testsupport::WriteFile(QDir(testsupport::TestHome()).relativeFilePath(program), "#!/bin/sh\nexit 0\n");
  ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  responder->shown.clear();
  EXPECT_EQ(MidiLink::MidiLinkControlPanel(0), 0);
  MidiMessages::LaunchMIDIControlPanel();
  EXPECT_TRUE(responder->shown.empty());
}

}  // namespace
