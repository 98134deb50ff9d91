#pragma once
// What the scene file tests and the scene saving window tests share: the
// fixture scenes and the scene they hold.
#include <QString>

#include "lighting/SceneFile.h"
#include "tests/support/TestSupport.h"

namespace scenefixture {

inline QString Fixture(const QString& name) {
  return testsupport::TestFixture(QStringLiteral("lighting/scenes/") + name);
}

// The scene of the fixture Wash.scn: channel 3 has no device ("999", with
// its fade time all the same), channel 6 a MIDI light device.
inline SceneFile::Scene WashScene() {
  SceneFile::Scene scene;
  for (int c = 0; c < 32; ++c) {
    scene.Values[c] = QString::number(c * 8);
    scene.FadeTimes[c] = c % 21;
  }
  scene.Values[2] = "999";
  scene.Values[5] = "64N";
  scene.Values[31] = "255";
  scene.Color = 11;
  return scene;
}

}  // namespace scenefixture
