// A light show along the whole way a musician takes it: events placed in the
// light-show editor against the song, previewed on the lights, saved, opened
// again in a new editor, attached to the song's playlist row in the main
// window and fired by the show while the song plays on the hand clock.
// Every step is checked by what the user sees or what reaches the lights.
#include <QDir>
#include <QFile>

#include "platform/widgets/ListBox.h"
#include "platform/media/AudioOutput.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/lighting/ui/LightShowEditorFixture.h"
#include "tests/support/MediaTestAudio.h"
#include "timeline/ui/WaveformCanvas.h"
#include "ui/controls/BevelButton.h"

namespace {

class LightShowShowTest : public LightShowEditorFixture {
 protected:
  void SetUp() override {
    LightShowEditorFixture::SetUp();
    out = static_cast<platform::media::NullOutput*>(platform::media::DefaultOutput());
    out->PeriodFrames = 1;  // the song position moves sample by sample
    shows = platform::FolderItem(QDir(testsupport::TestHome()).filePath("Documents/Lightshows"));
    ASSERT_TRUE(shows.CreateAsFolder());
    PrefsStore::SetPrefFolderItem("LightshowFolder", shows);
    ConfigStore::SetConfigString("Device1", "Dimmer");
    ConfigStore::SetConfigString("Channel1", "9");
    app.Channel[1] = 9;
  }

  // The playlist row "Encore" with a 6 s song, selected.
  void AddSelectedSong() {
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = "Encore";
    cells[PlaylistRow::Vol] = "100";
    cells[PlaylistRow::Tun] = "+0";
    cells[PlaylistRow::StopOnOff] = "Off";
    cells[PlaylistRow::Count] = "0";
    const QString song = mediatest::WriteTestFile(
        "Songs/Encore.wav",
        mediatest::MakeWav(int64_t(6) * platform::media::kSampleRate, platform::media::kSampleRate, 2));
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(song));
    window->Playlist->AddRow(cells);
    window->Playlist->SetListIndex(window->Playlist->ListCount() - 1);
    responder->shown.clear();
  }
  void OpenEditor() {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(mediatest::Eventually([&] {
      QApplication::processEvents();
      return editor->WaveformCanvas1->WavePictureReady();
    }));
  }
  // The editor's events as the user sees them: name, time code, channel 1.
  std::vector<QStringList> Shown() const {
    std::vector<QStringList> rows;
    for (int r = 0; r < editor->Rows()->RowCount(); ++r)
      rows.push_back({editor->TimeCodeList->Cell(r, 0), editor->TimeCodeList->Cell(r, 1), editor->Rows()->Cell(r, 2)});
    return rows;
  }
  // Every serial write of the show while the song plays to `until` seconds,
  // with the song's position when it went out.
  std::vector<std::pair<double, QByteArray>> PlayTo(double until) {
    std::vector<std::pair<double, QByteArray>> sent;
    while (window->WaveformPlayer1->Position() < until) {
      lights.writes.clear();
      out->Advance(0.001);
      clock->AdvanceMilliseconds(1);
      for (const QByteArray& w : lights.writes) sent.emplace_back(window->WaveformPlayer1->Position(), w);
    }
    return sent;
  }
  // Channel 1's value in a write of two-byte frames, or -1 when it holds none.
  static int Channel1(const QByteArray& write) {
    for (qsizetype i = 0; i + 1 < write.size(); i += 2)
      if (quint8(write[i]) == 9) return quint8(write[i + 1]);
    return -1;
  }

  platform::media::NullOutput* out = nullptr;
  platform::FolderItem shows;
};

TEST_F(LightShowShowTest, ALightShowBuiltInTheEditorIsSavedAttachedAndFiredByTheShowAtItsTimes) {
  AddSelectedSong();
  OpenEditor();

  // ---- building: channel 1 to Full at 1 s, back to Off at 2.5 s ----
  PlaceEvents({{1.0, Event("Up", 1.0, {{0, "255"}})}, {2.5, Event("Down", 2.5, {{0, "0"}})}});
  const std::vector<QStringList> built = {{"Up", "00:00:01:000", "255"}, {"Down", "00:00:02:500", "0"}};
  EXPECT_EQ(Shown(), built);
  EXPECT_TRUE(editor->WindowNeedsSaving);

  // ---- previewing: selecting a row puts its look on the lights ----
  Select(0);
  Advance(20);
  EXPECT_EQ(lights.writes, std::vector<QByteArray>{QByteArray::fromHex("09ff")});
  EXPECT_EQ(editor->ValueReadout[0]->Caption(), "Full");
  lights.writes.clear();

  // ---- saving: the file is named after the song ----
  const QString file = QDir(shows.Path()).filePath("Encore.lsh");
  responder->files.push_back(file);
  ASSERT_TRUE(editor->HandleMenuCommand("FileSave", 0));
  ASSERT_FALSE(responder->fileRequests.empty());
  EXPECT_EQ(responder->fileRequests.back().suggestedName, "Encore.lsh");
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_FALSE(editor->WindowNeedsSaving);
  QPointer<Window1> first = editor;
  ASSERT_TRUE(first->close());
  EXPECT_FALSE(Alive(first));

  // ---- a new editor opens the recent file: the same events, each with its marker ----
  OpenEditor();
  EXPECT_EQ(editor->Rows()->RowCount(), 0);
  ASSERT_TRUE(editor->HandleMenuCommand("OpenRecentMenu", 0));
  EXPECT_EQ(Shown(), built);
  EXPECT_EQ(editor->Rows()->MarkerCount(), 2);
  EXPECT_FALSE(editor->WindowNeedsSaving);
  QPointer<Window1> second = editor;
  ASSERT_TRUE(second->close());
  EXPECT_FALSE(Alive(second));

  // ---- attaching the file to the song's row in the main window ----
  responder->files.push_back(file);
  EXPECT_TRUE(window->LightsAddLightshow_Action());
  const QString cell = window->Playlist->Cell(0, PlaylistRow::LightshowFilename);
  EXPECT_EQ(ResolveSavedFileReference(cell).Path(), file);
  lights.writes.clear();

  // ---- the show: each look once, when the song reaches it ----
  window->PlayButtonPressed();
  ASSERT_TRUE(window->ShowIsRunning);
  const std::vector<std::pair<double, QByteArray>> sent = PlayTo(3.0);
  std::vector<std::pair<double, int>> channel1;  // each change of channel 1's value, where it happened
  for (const auto& [at, write] : sent) {
    const int v = Channel1(write);
    if (v >= 0 && (channel1.empty() || channel1.back().second != v)) channel1.emplace_back(at, v);
  }
  ASSERT_EQ(channel1.size(), 2u);
  EXPECT_EQ(channel1[0].second, 255);
  EXPECT_NEAR(channel1[0].first, 1.0, 0.01);
  EXPECT_EQ(channel1[1].second, 0);
  EXPECT_NEAR(channel1[1].first, 2.5, 0.01);
  window->StopButtonPressed();
  EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join(" / ").toStdString();
}

}  // namespace
