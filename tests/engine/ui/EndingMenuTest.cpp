// The Ending menu: which row takes the chosen ending mode, the one ticked
// item, the playlist marked modified, and a loop handed to the audio looper
// while a song plays.
#include <gtest/gtest.h>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/ui/WindowUtilities.h"
#include "engine/SoundLooper.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "playlist/PlaylistRow.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// Runs Ending menu commands by name against an opened main window whose playlist holds six rows,
// each starting with the mode "On". The looper's start is replaced by a counter, so a test can
// tell a loop handed over from a mode merely written to a row. Tests compare the modes of the
// whole playlist and the full list of ticked items, so a change to a wrong row or a tick left
// behind fails too.
class EndingMenuTest : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    w = window;
    for (int r = 0; r < 6; ++r) {
      QStringList cells;
      // The bound is inclusive: a cell for each column up to FileTypeString, so the assignments by
      // column below land in existing cells.
      for (int c = 0; c <= PlaylistRow::FileTypeString; ++c) cells << QString();
      cells[PlaylistRow::Song] = QStringLiteral("Song %1").arg(r);
      cells[PlaylistRow::StopOnOff] = QStringLiteral("On");
      w->Playlist->AddRow(cells);
    }
    w->LoopAudio->InitializeLooper = [this] { ++looperStarts; };
  }
  QStringList Ticked() const {
    QStringList ticked;
    // An item the menu does not have is skipped, and so counts as unticked.
    for (const auto& [mode, item] : GlobalMethods::EndingModeItems())
      if (const platform::MenuItem* i = MainMenu::Menu().Find(item); i && i->Checked) ticked << item;
    return ticked;
  }
  QStringList Modes() const {
    QStringList modes;
    for (int r = 0; r < w->Playlist->ListCount(); ++r) modes << w->Playlist->Cell(r, PlaylistRow::StopOnOff);
    return modes;
  }

  RunWindow* w = nullptr;
  int looperStarts = 0;
};

}  // namespace

TEST_F(EndingMenuTest, WithNoShowTheSelectedRowTakesTheMode) {
  w->Playlist->SetListIndex(3);
  // Comes after the rows are added and one is selected, so that the modified mark checked below is
  // owed to the command.
  w->WindowSaved();
  EXPECT_TRUE(w->HandleMenuCommand(QStringLiteral("EndingLoopAndStop"), -1));
  EXPECT_EQ(Modes(), (QStringList{"On", "On", "On", "LoopStop", "On", "On"}));
  EXPECT_EQ(Ticked(), QStringList{"EndingLoopAndStop"});
  EXPECT_EQ(looperStarts, 0);
  EXPECT_FALSE(w->LoopAudio->LoopEnabledLate);
  EXPECT_TRUE(w->WindowNeedsSaving);
  EXPECT_TRUE(app.FileSaveMenuState);
}

TEST_F(EndingMenuTest, DuringAShowThePlayingRowTakesItAndALoopStartsOnce) {
  // The selected row (4) differs from the playing row (2), so the expected list tells which of
  // them took the mode.
  w->Playlist->SetListIndex(4);
  w->Show.Start(StartReason::Play);
  w->Show.SetPlayingRow(2);
  EXPECT_TRUE(w->HandleMenuCommand(QStringLiteral("EndingPartialLoopAndContinue"), -1));
  EXPECT_EQ(Modes(), (QStringList{"On", "On", "LoopPartialGo", "On", "On", "On"}));
  EXPECT_EQ(Ticked(), QStringList{"EndingPartialLoopAndContinue"});
  EXPECT_TRUE(w->LoopAudio->LoopEnabledLate);
  EXPECT_EQ(looperStarts, 1);

  // With the loop running, another mode only changes the row.
  w->Show.SetLooperPlays(true);
  EXPECT_TRUE(w->HandleMenuCommand(QStringLiteral("EndingLoopAndStop"), -1));
  EXPECT_TRUE(w->HandleMenuCommand(QStringLiteral("EndingStop"), -1));
  EXPECT_EQ(w->Playlist->Cell(2, PlaylistRow::StopOnOff), "On");
  EXPECT_EQ(Ticked(), QStringList{"EndingStop"});
  // Still 1 although EndingLoopAndStop is itself a loop mode.
  EXPECT_EQ(looperStarts, 1);
}

TEST_F(EndingMenuTest, WithoutATargetNothingChangesButThePlaylistIsMarked) {
  w->Playlist->SetListIndex(-1);
  w->WindowSaved();
  EXPECT_TRUE(w->HandleMenuCommand(QStringLiteral("EndingContinue"), -1));
  EXPECT_EQ(Modes(), (QStringList{"On", "On", "On", "On", "On", "On"}));
  EXPECT_TRUE(w->WindowNeedsSaving);

  // A show without a playing row has no target either.
  w->Playlist->SetListIndex(1);
  w->Show.Start(StartReason::Play);
  // Row 1 stays selected here, so its unchanged "On" shows that a running show does not fall back
  // to the selection.
  w->Show.SetPlayingRow(-2);
  EXPECT_TRUE(w->HandleMenuCommand(QStringLiteral("EndingContinue"), -1));
  EXPECT_EQ(w->Playlist->Cell(1, PlaylistRow::StopOnOff), "On");
}
