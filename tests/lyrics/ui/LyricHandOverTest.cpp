// A hand-over into a song with a long lyric file: the lines read ahead become
// the lyric list's rows whole, without a row made per line or a file opened
// on the show's thread, and the pane shows the line due at each moment of
// the song, its first, its middle and its last.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QStringList>
#include <map>

#include "lyrics/LyricLoading.h"
#include "engine/ShowCueList.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kLines = 1001;          // a line every 2 ms: 2 s of lyrics
constexpr double kLineSpacing = 0.002;

QString LineText(int i) { return QStringLiteral("Line %1 of the long song").arg(i); }

// The calls of a report that name a lyric file.
QStringList LyricFileCalls(const std::string& report) {
  QStringList found;
  for (const QString& line : QString::fromStdString(report).split('\n'))
    if (QRegularExpression(QStringLiteral("^\\d+ x ")).match(line).hasMatch() &&
        line.contains(QLatin1String("/Lyric Files")))
      found << line;
  return found;
}

class LyricHandOverTest : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    MIDIPlayer::MIDIFileDestination = -1;
    window->resize(1280, 800);
    window->show();
  }

  QString Shown() const { return window->LyricDisplay->toPlainText().trimmed(); }
};

TEST_F(LyricHandOverTest, TheReadLinesBecomeTheListWholeAndThePaneShowsEachAtItsTime) {
  AddSong("Opener", "Off", 0.3);
  AddSong("Long", "On", 2.5);
  WriteSongLyrics("Opener", {{0.0, "The opener's line"}});
  std::vector<std::pair<double, QString>> lines;
  for (int i = 0; i < kLines; ++i) lines.emplace_back(i * kLineSpacing, LineText(i));
  WriteSongLyrics("Long", lines);
  const std::vector<LyricRow> expected = LyricLoading::ReadSongLyrics("Long", true).rows;
  ASSERT_EQ(expected.size(), size_t(kLines));

  window->Playlist->SetListIndex(0);
  Run(0.2);
  window->PlayButtonPressed();
  ASSERT_TRUE(window->ShowIsRunning);
  // The next song's files are read ahead while the opener plays.
  window->Cues.Ahead.Worker().WaitUntilIdle();

  int listChanges = 0;
  QObject::connect(window->PLLyricList, &ShowCueList::ContentChanged, [&] { ++listChanges; });
  testsupport::FileCalls calls;
  // Each row the list showed: the position it was seen at and what the pane held.
  std::map<int, QString> seen;
  std::map<int, QImage> drawn;
  int wrongRow = 0, wrongText = 0;
  for (int ms = 0; ms < 5000 && window->ShowIsRunning; ++ms) {
    Run(0.001);
    if (window->IndexOfPlayingSong != 1) continue;
    const int row = window->PLLyricList->ListIndex();
    if (row < 0) continue;
    const double position = window->SoundingPlayer()->isPlaying() ? window->SoundingPlayer()->HeardPosition() : -1;
    // The row due now, a look of the loop either way.
    if (position >= 0 && (row < LyricLoading::DueRow(expected, position - 0.0015) ||
                          row > LyricLoading::DueRow(expected, position + 0.0015)))
      ++wrongRow;
    if (Shown() != LineText(row)) ++wrongText;
    if (!seen.count(row)) seen[row] = Shown();
    if ((row == 0 || row == kLines / 2 || row == kLines - 1) && !drawn.count(row))
      drawn[row] = window->LyricDisplay->viewport()->grab().toImage();
  }
  calls.Stop();

  // Filled whole: the list told of one change (or two: emptied, then
  // filled), not of one per line.
  EXPECT_LE(listChanges, 2);
  EXPECT_EQ(LyricFileCalls(calls.Report()), QStringList()) << calls.Report();
  EXPECT_EQ(window->LyricRows(), expected);
  EXPECT_EQ(wrongRow, 0);
  EXPECT_EQ(wrongText, 0);
  for (const int row : {0, kLines / 2, kLines - 1}) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(seen.count(row));
    EXPECT_EQ(seen[row], LineText(row));
    ASSERT_TRUE(drawn.count(row));
    EXPECT_FALSE(drawn[row].isNull());
  }
  // What the pane drew differs from line to line.
  if (drawn.size() == 3) {
    EXPECT_NE(drawn[0], drawn[kLines / 2]);
    EXPECT_NE(drawn[kLines / 2], drawn[kLines - 1]);
  }
}

}  // namespace
