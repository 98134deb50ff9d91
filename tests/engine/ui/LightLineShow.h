#pragma once
// A show on the hand clock whose light cues go out on a serial line read at
// the far end of a pseudo-terminal: channels 1-32 on the light card's line,
// opened as its connection sets it up, in seven-byte text frames
// ("*002077*": channel 2 at 77).
#include <QDir>
#include <QFile>
#include <QStringList>

#include "lighting/LightOutputState.h"
#include "platform/SerialPort.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/PtyPair.h"
#include "tests/support/lighting/LightLine.h"

// One version-6 light show line: channel 1..n's values and fade speeds (the
// rest left as they are).
inline QString LightLine(const QString& seconds, const QStringList& values, const QStringList& speeds) {
  QString line = QStringLiteral("Cue\t00:00:00.000");
  for (int c = 0; c < 32; ++c) line += '\t' + (c < values.size() ? values[c] : QStringLiteral("999"));
  line += '\t' + seconds;
  for (int c = 0; c < 32; ++c) line += '\t' + (c < speeds.size() ? speeds[c] : QStringLiteral("0"));
  return line + QStringLiteral("\t3\t0\r");
}

class LightLineShow : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    for (int i = 1; i <= 32; ++i) app.Channel[i] = i;
    ASSERT_TRUE(pty.IsOpen());
    // The card's line, with its seven-byte text frames.
    ASSERT_TRUE(testsupport::OpenLightLine(*window->Serial1, pty.PortName()));
  }

  // Attaches a light show of these lines to the playlist's row `row`.
  void AttachLights(int row, const QString& lines) {
    const QString path = QDir(testsupport::TestHome()).filePath(QStringLiteral("Show %1.lsh").arg(row));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((QStringLiteral("Version=6\r") + lines).toLatin1());
    f.close();
    window->Playlist->SetCell(row, PlaylistRow::LightshowFilename, MakeSavedFileReference(platform::FolderItem(path)));
  }

  testsupport::PtyPair pty;
};
