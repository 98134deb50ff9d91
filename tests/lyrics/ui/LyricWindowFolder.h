#pragma once
// The lyric files folder of a window test, with a scripted responder for the
// alerts and file dialogs the lyric windows show.
#include <QStringList>
#include <memory>

#include "tests/support/lyrics/LyricFolder.h"
#include "tests/support/windows/ScriptedResponder.h"

namespace testsupport {

class LyricWindowFolderTest : public LyricFolderTest {
 protected:
  void SetUp() override {
    responder = ScriptedResponder::Install();
    LyricFolderTest::SetUp();
  }
  QStringList ShownTexts() const { return responder->ShownTexts(); }

  std::shared_ptr<ScriptedResponder> responder;
};

}  // namespace testsupport
