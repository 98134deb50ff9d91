// A hotkey sequence along the whole way a musician takes it: cues placed in
// the hotkey events editor against the song, previewed into the receiving
// application, saved, opened again in a new editor, attached to the song's
// playlist row in the main window and fired by the show while the song plays
// on the hand clock. Every step is checked by what the user sees or by the
// keys that reach the receiving application.
#include <QFile>
#include <QPointer>

#include "platform/media/AudioOutput.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/hotkeys/ui/HotkeyEventEditFixture.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

class HotkeySequenceShowTest : public HotkeyEditFixture {
 protected:
  void SetUp() override {
    HotkeyEditFixture::SetUp();
    show = static_cast<platform::media::NullOutput*>(platform::media::DefaultOutput());
    show->PeriodFrames = 1;  // the song position moves sample by sample
  }
  platform::media::NullOutput* show = nullptr;
};

TEST_F(HotkeySequenceShowTest, ASequenceBuiltInTheEditorIsSavedAttachedAndFiredByTheShowAtItsTimes) {
  Event(QStringLiteral("Go"), QStringLiteral("a"));
  Event(QStringLiteral("Next"), QStringLiteral("s"));
  SelectSong(6);
  Open();
  ASSERT_TRUE(Loaded());

  // ---- building: "Go" at 1 s, "Next" at 2.5 s ----
  SelectEvent(QStringLiteral("Go"));
  Place(1.0);
  SelectEvent(QStringLiteral("Next"));
  Place(2.5);
  EXPECT_EQ(Column(0), QStringLiteral("Go,Next"));
  EXPECT_EQ(Times(), QStringLiteral("1,2.5"));
  EXPECT_EQ(editor->Rows()->MarkerCount(), 2);
  EXPECT_TRUE(editor->WindowNeedsSaving);
  Sent();  // what the placing previewed

  // ---- previewing: selecting a row types its keys into the receiving application ----
  editor->TimeCodeList->SetListIndex(0);
  EXPECT_EQ(Sent(), QStringLiteral("a"));
  editor->TimeCodeList->SetListIndex(-1);
  EXPECT_EQ(Sent(), QString());

  // ---- saving, then closing asks nothing ----
  const QString file = sequences.Child(QStringLiteral("Encore.hks")).Path();
  responder->files.push_back(file);
  ASSERT_TRUE(editor->HandleMenuCommand(QStringLiteral("FileSave"), 0));
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_FALSE(editor->WindowNeedsSaving);
  QPointer<HotkeyEventEdit> first = editor;
  ASSERT_TRUE(first->close());
  QApplication::processEvents();

  // ---- a new editor opens the recent file: the same cues, each with its marker, nothing typed ----
  Open();
  ASSERT_TRUE(Loaded());
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 0);
  EXPECT_TRUE(editor->MenuPart().OpenRecentMenu_Action(0));
  EXPECT_EQ(Column(0), QStringLiteral("Go,Next"));
  EXPECT_EQ(Times(), QStringLiteral("1,2.5"));
  EXPECT_EQ(editor->Rows()->MarkerCount(), 2);
  EXPECT_FALSE(editor->WindowNeedsSaving);
  EXPECT_EQ(Sent(), QString());
  QPointer<HotkeyEventEdit> second = editor;
  ASSERT_TRUE(second->close());
  QApplication::processEvents();
  EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join(" / ").toStdString();

  // ---- attaching the file to the song's row in the main window ----
  responder->files.push_back(file);
  EXPECT_TRUE(window->HotkeysAddHotKeyEvents_Action());
  const int song = window->Playlist->ListIndex();
  ASSERT_GE(song, 0);
  EXPECT_EQ(ResolveSavedFileReference(window->Playlist->Cell(song, PlaylistRow::HotkeyEventsFilename)).Path(), file);

  // ---- the show: each cue once, when the song reaches it ----
  window->PlayButtonPressed();
  ASSERT_TRUE(window->ShowIsRunning);
  std::vector<std::pair<double, QString>> fired;
  while (window->WaveformPlayer1->Position() < 3.0) {
    show->Advance(0.001);
    clock->AdvanceMilliseconds(1);
    const QString keys = Sent();
    if (!keys.isEmpty()) fired.emplace_back(window->WaveformPlayer1->Position(), keys);
  }
  window->StopButtonPressed();
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0].second, QStringLiteral("a"));
  EXPECT_NEAR(fired[0].first, 1.0, 0.01);
  EXPECT_EQ(fired[1].second, QStringLiteral("s"));
  EXPECT_NEAR(fired[1].first, 2.5, 0.01);
  EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join(" / ").toStdString();
}

}  // namespace
