// The Events page of a song information window left open when a show starts
// (the window is modal; the foot controller can start the show under it):
// its Change... buttons go off while the show plays, as the main window's
// own Add commands do, since attaching a file opens a dialog and reads the
// file on the show's thread. They work again once the show stops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QLabel>
#include <string>

#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "songinfo/CueFileCells.h"
#include "songinfo/ui/InfoEventsPage.h"
#include "songinfo/ui/InfoWindow.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

using CueFileCells::CueFile;

// A file of each kind, in the order of CueFileCells::Slots(), that a Change...
// attaches.
const char* const kChosen[] = {
    "lighting/lightshows/version6.lsh", "midievents/sequences/Show.mds", "hotkeys/sequences/Show.hks",
    "lighting/scenes/Wash.scn",         "midievents/events/Verse Patch.mev", "hotkeys/events/Next Slide.htk",
};

class InfoEventsPageInAShowTest : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    OpenSongLibrary();
    AddSong("Opener", "Off", 5.0);
    AddSong("Next", "Off", 5.0);
    // The edited row names a light show in every cue cell (the page only names them).
    named = testsupport::WriteFile(QStringLiteral("Cues/Named.lsh"), testsupport::ReadFile(testsupport::TestFixture(
                                                                         QString::fromLatin1(kChosen[0]))));
    for (const CueFileCells::Slot& slot : CueFileCells::Slots())
      window->Playlist->SetCell(1, slot.column, MakeSavedFileReference(platform::FolderItem(named)));
  }

  // The file a Change... of `slot` attaches, copied among the user's cue files.
  static QString Chosen(const CueFileCells::Slot& slot) {
    const QString fixture = QString::fromLatin1(kChosen[static_cast<size_t>(slot.file)]);
    return testsupport::WriteFile(QStringLiteral("Cues/Chosen/") + QFileInfo(fixture).fileName(),
                                  testsupport::ReadFile(testsupport::TestFixture(fixture)));
  }

  void TearDown() override {
    delete info.data();
    ShowFixture::TearDown();
    DatabaseModule::CloseDatabase();
  }

  // Song Info opened on the next song's row as the user opens it; then,
  // with `start`, the show started on the opener under it.
  void OpenInfo(bool start) {
    window->Playlist->SetListIndex(1);
    window->GetInfoForPlayListItem();
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* found = qobject_cast<InfoWindow*>(widget); found && found->isVisible()) info = found;
    ASSERT_TRUE(info);
    info->TabPanel1->setCurrentIndex(1);
    if (!start) return;
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    ASSERT_TRUE(window->ShowIsRunning);
    Run(0.1);
  }

  QPushButton* ChangeButton(CueFile file) const {
    InfoEventsPage& page = *info->EventsPage;
    QPushButton* buttons[] = {page.ChangeLightshowButton, page.ChangeMIDISeqButton, page.ChangeHotkeySeqButton,
                              page.ChangeSceneButton,     page.ChangeMIDIEventButton, page.ChangeHotkeyButton};
    return buttons[static_cast<size_t>(file)];
  }

  QString Cell(const CueFileCells::Slot& slot) const { return window->Playlist->Cell(1, slot.column); }

  QString named;
  QPointer<InfoWindow> info;
};

}  // namespace

TEST_F(InfoEventsPageInAShowTest, ChangeButtonsAreOffWhileTheShowPlaysAndTouchNoFile) {
  OpenInfo(true);
  const QString reference = MakeSavedFileReference(platform::FolderItem(named));
  for (const CueFileCells::Slot& slot : CueFileCells::Slots()) {
    SCOPED_TRACE(slot.column);
    QPushButton* change = ChangeButton(slot.file);
    EXPECT_FALSE(change->isEnabled());
    responder->files.push_back(Chosen(slot));
    responder->fileRequests.clear();
    testsupport::FileCalls calls;
    change->click();
    // The page's own action too (the button's handler), whatever calls it.
    info->EventsPage->Change(slot.file);
    QCoreApplication::processEvents();
    calls.Stop();
    const std::string report = calls.Report();
    EXPECT_EQ(report, "") << report;
    EXPECT_TRUE(responder->fileRequests.empty()) << "a file dialog was asked for";
    responder->files.clear();
    EXPECT_EQ(Cell(slot), reference);
    EXPECT_EQ(info->EventsPage->ValueLabel(slot.file)->text(), "Named.lsh");
    Run(0.05);
    ASSERT_TRUE(window->ShowIsRunning);
  }
}

TEST_F(InfoEventsPageInAShowTest, ChangeButtonsWorkAgainOnceTheShowStops) {
  OpenInfo(true);
  window->StopButtonPressed();
  Run(0.1);
  ASSERT_FALSE(window->ShowIsRunning);
  for (const CueFileCells::Slot& slot : CueFileCells::Slots()) {
    SCOPED_TRACE(slot.column);
    QPushButton* change = ChangeButton(slot.file);
    ASSERT_TRUE(change->isEnabled());
    const QString chosen = Chosen(slot);
    responder->files.push_back(chosen);
    change->click();
    EXPECT_EQ(ResolveSavedFileReference(Cell(slot)).Path(), chosen);
    EXPECT_EQ(info->EventsPage->ValueLabel(slot.file)->text(), QFileInfo(chosen).fileName());
  }
}
