#pragma once
// The main window's two players as the volume and tuning tests need them:
// no song-start handling, both playing one tone (rates read 0 while stopped).
#include <gtest/gtest.h>

#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/support/MediaTestAudio.h"
#include "ui/mainwindow/RunWindow.h"

namespace testsupport {

inline void SilenceSongStartHandling(RunWindow& w) {
  for (platform::media::MoviePlayer* p : {w.WaveformPlayer1, w.MovieLooper2}) {
    p->Play = nullptr;
    p->Stop = nullptr;
  }
}

inline void PlayOneToneInBothPlayers(RunWindow& w) {
  const QString path = mediatest::WriteTestFile(QStringLiteral("tone.wav"), mediatest::MakeWav(44100 * 4, 44100, 2));
  for (platform::media::MoviePlayer* p : {w.WaveformPlayer1, w.MovieLooper2}) {
    p->SetMovie(platform::media::Movie::Open(path));
    ASSERT_TRUE(p->HasMovie());
    p->PlayMovie();
  }
}

}  // namespace testsupport
