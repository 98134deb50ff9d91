// The playlist file commands of the main window: a new playlist, a copy, a
// rename typed into the library list, and saving under a chosen name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtTest/qtestkeyboard.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <cerrno>
#include <cstring>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;

namespace {

class PlaylistCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    folder = FolderItem(testsupport::TestHome() + QStringLiteral("/Playlists"));
    QDir().mkpath(folder.Path());
    PrefsStore::SetPrefFolderItem(QStringLiteral("PlaylistFolder"), folder);
    window = std::make_unique<RunWindow>();
    GlobalMethods::PlayListEditor = window.get();
    responder->shown.clear();  // whatever the window's opening showed
  }
  void TearDown() override { window.reset(); }

  QString Touch(const QString& name, const QByteArray& bytes = "QRVNVersion4\n") {
    return testsupport::WriteFile(QStringLiteral("Playlists/") + name, bytes);
  }
  QStringList FolderNames() const {
    QStringList names;
    for (const FolderItem& item : folder.Children()) names << item.Name();
    names.sort();
    return names;
  }
  int RowOf(const QString& name) const {
    for (int r = 0; r < window->PlayListLibraryList->RowCount(); ++r)
      if (window->PlayListLibraryList->Cell(r, 0) == name) return r;
    return -1;
  }
  QStringList ShownTexts() const { return responder->ShownTexts(); }
  // The second text of the disk error message, with the system's reason.
  static QString DiskErrorAdvice(int error) {
    return QStringLiteral("Check the disk storage media.\n") + QString::fromLocal8Bit(std::strerror(error));
  }
  // Shows the window so that a name cell can be edited.
  void ShowWindow() {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  // Types `text` over the whole name in the open cell editor and leaves it.
  void TypeName(const QString& text) {
    QLineEdit* editor = window->PlayListLibraryList->CellEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Backspace);  // the whole name is selected
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
  }
  // Puts `typed` into a row's name cell the way the editor leaves it and runs
  // the rename step.
  void Rename(int row, const QString& typed) {
    window->PlayListLibraryList->SetCell(row, 0, typed);
    window->PlayListLibraryList_CellLostFocus(row, 0);
  }

  std::shared_ptr<testsupport::ScriptedResponder> responder;
  FolderItem folder;
  std::unique_ptr<RunWindow> window;
};

// --- new playlist -------------------------------------------------------------

TEST_F(PlaylistCommands, NewPlaylistTakesTheFirstFreeUntitledName) {
  struct Case {
    QStringList existing;
    QString created;
  };
  const Case cases[] = {
      {{}, "Untitled Play List.pls"},
      {{"Untitled Play List.pls", "Untitled Play List3.pls"}, "Untitled Play List2.pls"},
      {{"Untitled Play List2.pls"}, "Untitled Play List.pls"},
      {{"untitled play list.pls"}, "Untitled Play List2.pls"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.created.toStdString());
    QDir(folder.Path()).removeRecursively();
    QDir().mkpath(folder.Path());
    for (const QString& name : c.existing) Touch(name);
    window->FillPlayListLibrary();
    const int rows = window->PlayListLibraryList->RowCount();
    window->CreateNewPlaylist();

    const FolderItem file(folder.Path() + QStringLiteral("/") + c.created);
    EXPECT_EQ(testsupport::ReadFile(file.Path()), "QRVNVersion3\n");
    ASSERT_EQ(window->PlayListLibraryList->RowCount(), rows + 1);
    EXPECT_EQ(window->PlayListLibraryList->Cell(rows, 0), c.created.chopped(4));
    EXPECT_EQ(window->PlayListLibraryList->Cell(rows, 1), MakeSavedFileReference(file));
    EXPECT_EQ(window->PlayListLibraryList->ListIndex(), -1);
    EXPECT_EQ(FolderNames().size(), c.existing.size() + 1);
  }
}

// A new playlist opens as an empty playlist that is now the save target: the
// playlist open before it is not overwritten by the next save.
TEST_F(PlaylistCommands, NewPlaylistOpensEmptyAndTakesTheNextSave) {
  const QString song = testsupport::WriteFile(QStringLiteral("Songs/a.wav"), mediatest::MakeWav(441, 44100, 2));
  QStringList row(PlaylistRow::ColumnCount, QString());
  row[PlaylistRow::Song] = QStringLiteral("A");
  row[PlaylistRow::SongFilename] = MakeSavedFileReference(FolderItem(song));
  const QString gig = Touch(QStringLiteral("Gig.pls"), "QRVNVersion4\n" + PlaylistFile::SongLine(row).toUtf8() + "\n");
  const QByteArray gigBytes = testsupport::ReadFile(gig);
  window->FillPlayListLibrary();
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));
  ASSERT_EQ(window->Playlist->RowCount(), 1);

  window->CreateNewPlaylist();
  EXPECT_EQ(window->Playlist->RowCount(), 1);  // the open playlist stays
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Untitled Play List")));
  EXPECT_EQ(window->Playlist->RowCount(), 0);
  EXPECT_EQ(window->PlaylistFilename.Name(), "Untitled Play List.pls");
  EXPECT_TRUE(ShownTexts().isEmpty());

  window->Playlist->AddRow(row);
  window->MarkToBeSaved();
  ASSERT_TRUE(window->SavePlaylistNoDialog());
  EXPECT_EQ(testsupport::ReadFile(gig), gigBytes);
  const auto contents = PlaylistFile::ReadLines(FolderItem(folder.Path() + QStringLiteral("/Untitled Play List.pls")));
  ASSERT_TRUE(contents);
  EXPECT_EQ(contents->songLines.size(), 1);
}

TEST_F(PlaylistCommands, NewPlaylistIsNamedByTyping) {
  window->FillPlayListLibrary();
  ShowWindow();
  window->CreateNewPlaylist();
  EXPECT_TRUE(window->PlayListNameIsBeingEdited);
  ASSERT_TRUE(window->PlayListLibraryList->IsEditing());
  EXPECT_EQ(window->PlayListLibraryList->CellEditor()->selectedText(), "Untitled Play List");
  TypeName(QStringLiteral("Encore"));
  EXPECT_FALSE(window->PlayListNameIsBeingEdited);
  EXPECT_EQ(FolderNames(), QStringList{"Encore.pls"});
  const int row = RowOf(QStringLiteral("Encore"));
  ASSERT_GE(row, 4);
  EXPECT_EQ(window->PlayListLibraryList->Cell(row, 1),
            MakeSavedFileReference(FolderItem(folder.Path() + QStringLiteral("/Encore.pls"))));
  EXPECT_EQ(window->PlayListLibraryList->CellType(row, 0), platform::ListBox::TypeNormal);
}

// The user makes a playlist with Ctrl+N and names it; it is then the one
// shown, so that Ctrl+A adds songs to it and not to the playlist open before.
// However the name ends (typed and Return, kept as offered, refused), the
// new playlist is selected; Escape makes none and leaves the old one shown.
TEST_F(PlaylistCommands, ANewPlaylistMadeWithTheKeysIsShownAndTakesTheSongsAddedNext) {
  struct Case {
    const char* name;
    QString typed;  // over the offered name; empty: the offered name kept
    Qt::Key last;
    QString shown;  // the library row selected afterwards
  };
  const Case cases[] = {
      {"named and Return", "Encore", Qt::Key_Return, "Encore"},
      {"offered name kept", {}, Qt::Key_Return, "Untitled Play List"},
      {"refused name", "Gig", Qt::Key_Return, "Untitled Play List"},
      {"Escape", "Encore", Qt::Key_Escape, "Gig"},
  };
  const QString song = testsupport::WriteFile(QStringLiteral("Songs/a.wav"), mediatest::MakeWav(441, 44100, 2));
  const QString added = testsupport::WriteFile(QStringLiteral("Songs/b.wav"), mediatest::MakeWav(441, 44100, 2));
  QStringList row(PlaylistRow::ColumnCount, QString());
  row[PlaylistRow::Song] = QStringLiteral("A");
  row[PlaylistRow::SongFilename] = MakeSavedFileReference(FolderItem(song));
  const QByteArray gigBytes = "QRVNVersion4\n" + PlaylistFile::SongLine(row).toUtf8() + "\n";
  Main app;
  ShowWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(folder.Path()).removeRecursively();
    QDir().mkpath(folder.Path());
    const QString gig = Touch(QStringLiteral("Gig.pls"), gigBytes);
    window->FillPlayListLibrary();
    window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));
    ASSERT_EQ(window->Playlist->RowCount(), 1);
    responder->shown.clear();

    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    QLineEdit* editor = window->PlayListLibraryList->CellEditor();
    ASSERT_NE(editor, nullptr) << "Ctrl+N opens the new playlist's name for typing";
    if (!c.typed.isEmpty()) {
      QTest::keyClick(editor, Qt::Key_Backspace);  // the whole name is selected
      QTest::keyClicks(editor, c.typed);
    }
    QTest::keyClick(editor, c.last);
    QTest::qWait(50);  // the selection follows once the name editor has closed
    const int shownRow = RowOf(c.shown);
    ASSERT_GE(shownRow, 4);
    EXPECT_EQ(window->PlayListLibraryList->ListIndex(), shownRow);
    EXPECT_EQ(window->PlaylistFilename.Name(), c.shown + ".pls");
    EXPECT_EQ(window->windowTitle(), c.shown + "[*]");

    responder->fileLists.push_back(QStringList{added});
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(responder->fileRequests.empty(), false) << "Ctrl+A asks for the songs";
    responder->fileRequests.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->LibraryViewBeingBuilt(); }, 60000));
    const int expectedRows = c.shown == "Gig" ? 2 : 1;
    EXPECT_EQ(window->Playlist->RowCount(), expectedRows) << "the songs go into the playlist shown";
    if (c.shown != "Gig") {
      // The playlist open before is left as it was, on screen and on disk.
      window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));
      EXPECT_EQ(testsupport::ReadFile(gig), gigBytes);
      EXPECT_EQ(window->Playlist->RowCount(), 1);
      window->PlayListLibraryList->SetListIndex(RowOf(c.shown));
      EXPECT_EQ(window->Playlist->RowCount(), 1) << "the new playlist kept its song";
    }
  }
}

// Escape abandons the naming: a new playlist is then not made at all, while
// an existing playlist keeps its name and file.
TEST_F(PlaylistCommands, EscapeWhileNamingMakesNoNewPlaylistAndKeepsAnOldOne) {
  struct Case {
    const char* name;
    bool existing;    // rename Gig instead of naming a new playlist
    QString typed;    // typed before the last key
    Qt::Key last;
    QStringList files;
    QStringList rows;  // the library's playlist rows afterwards
  };
  const Case cases[] = {
      {"new, Escape at once", false, {}, Qt::Key_Escape, {"Gig.pls"}, {"Gig"}},
      {"new, Escape after typing", false, "Enc", Qt::Key_Escape, {"Gig.pls"}, {"Gig"}},
      {"new, Return at once", false, {}, Qt::Key_Return, {"Gig.pls", "Untitled Play List.pls"},
       {"Gig", "Untitled Play List"}},
      {"existing, Escape after typing", true, "Enc", Qt::Key_Escape, {"Gig.pls"}, {"Gig"}},
  };
  ShowWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(folder.Path()).removeRecursively();
    QDir().mkpath(folder.Path());
    Touch(QStringLiteral("Gig.pls"));
    window->FillPlayListLibrary();
    window->PlayListLibraryList->SetListIndex(1);
    if (c.existing) {
      window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));
      window->RenamePlaylist();
    } else {
      window->CreateNewPlaylist();
    }
    QLineEdit* editor = window->PlayListLibraryList->CellEditor();
    ASSERT_NE(editor, nullptr);
    if (!c.typed.isEmpty()) QTest::keyClicks(editor, c.typed);
    QTest::keyClick(editor, c.last);
    EXPECT_FALSE(window->PlayListLibraryList->IsEditing());
    EXPECT_FALSE(window->PlayListNameIsBeingEdited);
    EXPECT_EQ(FolderNames(), c.files);
    QStringList rows;
    for (int r = 4; r < window->PlayListLibraryList->RowCount(); ++r) rows << window->PlayListLibraryList->Cell(r, 0);
    EXPECT_EQ(rows, c.rows);
    EXPECT_TRUE(responder->shown.empty());
  }
}

TEST_F(PlaylistCommands, NewPlaylistInAFolderThatCannotTakeItIsReported) {
  PrefsStore::SetPrefFolderItem(QStringLiteral("PlaylistFolder"), FolderItem(testsupport::WriteFile(
                                                                      QStringLiteral("plain-file"), "x")));
  window->FillPlayListLibrary();
  const int rows = window->PlayListLibraryList->RowCount();
  window->CreateNewPlaylist();
  EXPECT_EQ(window->PlayListLibraryList->RowCount(), rows);
  EXPECT_TRUE(ShownTexts().contains(QStringLiteral("A disk error has occurred.")));
  // The system's reason follows the program's own words.
  EXPECT_TRUE(ShownTexts().contains(DiskErrorAdvice(ENOTDIR))) << ShownTexts().join(" | ").toStdString();
  EXPECT_FALSE(window->PlayListNameIsBeingEdited);
}

// --- duplicate ------------------------------------------------------------------

TEST_F(PlaylistCommands, DuplicateCopiesTheStoredFileUnderAFreeName) {
  const QByteArray stored = "QRVNVersion4\nstored line\t\n";
  Touch(QStringLiteral("Gig.pls"), stored);
  window->FillPlayListLibrary();
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));
  window->MarkToBeSaved();  // unsaved changes of the open playlist stay out of the copy

  window->DuplicatePlaylist();
  window->DuplicatePlaylist();
  window->WindowSaved();
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Copy of Gig")));
  window->DuplicatePlaylist();
  EXPECT_EQ(FolderNames(), (QStringList{"Copy of Copy of Gig.pls", "Copy of Gig.pls", "Copy of Gig2.pls", "Gig.pls"}));
  for (const QString& name : FolderNames())
    EXPECT_EQ(testsupport::ReadFile(folder.Path() + QStringLiteral("/") + name), stored) << name.toStdString();
  const int copy2 = RowOf(QStringLiteral("Copy of Gig2"));
  ASSERT_GE(copy2, 4);
  EXPECT_EQ(window->PlayListLibraryList->Cell(copy2, 1),
            MakeSavedFileReference(FolderItem(folder.Path() + QStringLiteral("/Copy of Gig2.pls"))));
  EXPECT_GE(RowOf(QStringLiteral("Copy of Copy of Gig")), 4);
  EXPECT_EQ(window->PlayListLibraryList->ListIndex(), RowOf(QStringLiteral("Copy of Gig")));
}

TEST_F(PlaylistCommands, ACopyTheDiskCannotHoldIsReportedWithTheSystemsReason) {
  const QByteArray stored = "QRVNVersion4\n" + QByteArray(4000, 'x') + "\t\n";
  const QString gig = Touch(QStringLiteral("Gig.pls"), stored);
  window->FillPlayListLibrary();
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));
  const int rows = window->PlayListLibraryList->RowCount();
  responder->shown.clear();
  {
    testsupport::FileSizeLimit limit(1000);
    window->DuplicatePlaylist();
  }
  EXPECT_EQ(window->PlayListLibraryList->RowCount(), rows);
  EXPECT_EQ(FolderNames(), QStringList{"Gig.pls"});
  EXPECT_EQ(testsupport::ReadFile(gig), stored);
  EXPECT_TRUE(ShownTexts().contains(QStringLiteral("A disk error has occurred.")));
  EXPECT_TRUE(ShownTexts().contains(DiskErrorAdvice(EFBIG))) << ShownTexts().join(" | ").toStdString();
}

TEST_F(PlaylistCommands, DuplicateRefusesViewsAndReportsAMissingFile) {
  const QString gig = Touch(QStringLiteral("Gig.pls"));
  window->FillPlayListLibrary();
  const int rows = window->PlayListLibraryList->RowCount();
  window->PlayListLibraryList->SetListIndex(2);
  window->DuplicatePlaylist();
  EXPECT_EQ(window->PlayListLibraryList->RowCount(), rows);

  // The file goes away while its playlist is open.
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));
  QFile::remove(gig);
  responder->shown.clear();
  window->DuplicatePlaylist();
  EXPECT_EQ(window->PlayListLibraryList->RowCount(), rows);
  EXPECT_TRUE(FolderNames().isEmpty());
  EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Could not duplicate the play list Gig.")));
}

// --- rename -------------------------------------------------------------------------

TEST_F(PlaylistCommands, RenameAppliesUsableNamesAndRefusesTheOthers) {
  struct Case {
    QString typed;
    QStringList filesAfter;  // besides Taken.pls
    bool refused;
  };
  const Case cases[] = {
      {"Encore", {"Encore.pls"}, false},
      {"gig", {"gig.pls"}, false},  // only the letter case changes
      {"Gig.pls", {"Gig.pls.pls"}, false},
      {"Gig", {"Gig.pls"}, false},  // unchanged
      {"", {"Gig.pls"}, true},
      {"a/b", {"Gig.pls"}, true},
      {".", {"Gig.pls"}, true},
      {"..", {"Gig.pls"}, true},
      {"taken", {"Gig.pls"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    QDir(folder.Path()).removeRecursively();
    QDir().mkpath(folder.Path());
    const QString gig = Touch(QStringLiteral("Gig.pls"), "QRVNVersion4\nbody\t\n");
    Touch(QStringLiteral("Taken.pls"));
    window->FillPlayListLibrary();
    const int row = RowOf(QStringLiteral("Gig"));
    const QString oldReference = window->PlayListLibraryList->Cell(row, 1);
    responder->shown.clear();

    Rename(row, c.typed);

    QStringList expected = c.filesAfter;
    expected << QStringLiteral("Taken.pls");
    expected.sort();
    EXPECT_EQ(FolderNames(), expected);
    EXPECT_EQ(!ShownTexts().isEmpty(), c.refused);
    const QString file = folder.Path() + QStringLiteral("/") + c.filesAfter.first();
    EXPECT_EQ(testsupport::ReadFile(file), "QRVNVersion4\nbody\t\n");
    EXPECT_EQ(window->PlayListLibraryList->Cell(row, 1), MakeSavedFileReference(FolderItem(file)));
    if (c.refused) {
      EXPECT_EQ(window->PlayListLibraryList->Cell(row, 0), "Gig");
      EXPECT_EQ(window->PlayListLibraryList->Cell(row, 1), oldReference);
      EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Could not rename the play list Gig.")));
    } else {
      EXPECT_EQ(window->PlayListLibraryList->Cell(row, 0), c.typed);
    }
    EXPECT_FALSE(window->PlayListNameIsBeingEdited);
  }
}

TEST_F(PlaylistCommands, RenamingTheOpenPlaylistMovesItsSaveTarget) {
  Touch(QStringLiteral("Gig.pls"));
  window->FillPlayListLibrary();
  const int row = RowOf(QStringLiteral("Gig"));
  window->PlayListLibraryList->SetListIndex(row);
  ASSERT_EQ(window->PlaylistFilename.Name(), "Gig.pls");
  Rename(row, QStringLiteral("Tour"));
  EXPECT_EQ(window->PlaylistFilename.Name(), "Tour.pls");
  EXPECT_EQ(window->windowTitle(), "Tour[*]");
  window->MarkToBeSaved();
  ASSERT_TRUE(window->SavePlaylistNoDialog());
  EXPECT_EQ(FolderNames(), QStringList{"Tour.pls"});
}

// The next start reopens the last playlist by its file: a rename of that file
// must not send the start to "All Songs in Library".
TEST_F(PlaylistCommands, RenamingTheLastPlaylistKeepsItForTheNextStart) {
  Touch(QStringLiteral("Gig.pls"));
  Touch(QStringLiteral("Other.pls"));
  window->FillPlayListLibrary();
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));
  Rename(RowOf(QStringLiteral("Gig")), QStringLiteral("Tour"));
  const FolderItem tour(folder.Path() + QStringLiteral("/Tour.pls"));
  EXPECT_EQ(PrefsStore::GetPrefFolderItem(QStringLiteral("LastPlaylist"), FolderItem()).Path(), tour.Path());
  // Renaming another playlist leaves the last one alone.
  Rename(RowOf(QStringLiteral("Other")), QStringLiteral("Spare"));
  EXPECT_EQ(PrefsStore::GetPrefFolderItem(QStringLiteral("LastPlaylist"), FolderItem()).Path(), tour.Path());

  window->FillPlayListLibrary();
  window->PlayListLibrarySetup_Action();
  EXPECT_EQ(window->PlayListLibraryList->ListIndex(), RowOf(QStringLiteral("Tour")));
}

TEST_F(PlaylistCommands, RenameStartsOnlyOnPlaylistRows) {
  Touch(QStringLiteral("Gig.pls"));
  window->FillPlayListLibrary();
  ShowWindow();
  window->PlayListLibraryList->SetListIndex(1);
  window->RenamePlaylist();
  EXPECT_FALSE(window->PlayListLibraryList->IsEditing());
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));
  window->RenamePlaylist();
  ASSERT_TRUE(window->PlayListLibraryList->IsEditing());
  EXPECT_TRUE(window->PlayListNameIsBeingEdited);
  TypeName(QStringLiteral("Finale"));
  EXPECT_EQ(FolderNames(), QStringList{"Finale.pls"});
}

// --- save with a dialog -----------------------------------------------------------------

TEST_F(PlaylistCommands, SaveWithDialogCancelReplaceAndFailure) {
  const QString old = Touch(QStringLiteral("Old.pls"));
  window->PlaylistFilename = FolderItem(old);
  window->PlaylistFileExists = true;
  QStringList row(PlaylistRow::ColumnCount, QString());
  row[PlaylistRow::Song] = QStringLiteral("Song");
  window->Playlist->AddRow(row);

  // Cancel: nothing changes.
  responder->files = {std::nullopt};
  window->SavePlaylistWithDialog();
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].kind, platform::Dialogs::FileRequest::Save);
  EXPECT_EQ(responder->fileRequests[0].startFolder, folder.Path());
  EXPECT_EQ(responder->fileRequests[0].filter, "Playlist");
  EXPECT_TRUE(responder->fileRequests[0].suggestedName.isEmpty());
  EXPECT_TRUE(window->SaveWasCancelled);
  EXPECT_EQ(window->PlaylistFilename.Path(), FolderItem(old).Path());

  // A failed write keeps the chosen file byte for byte, and the playlist
  // keeps the file it had.
  QStringList big;
  for (int i = 0; i < 300; ++i) big << QStringLiteral("a long title to fill the disk %1").arg(i);
  for (const QString& title : big) {
    row[PlaylistRow::Song] = title;
    window->Playlist->AddRow(row);
  }
  const QString target = Touch(QStringLiteral("Target.pls"), "QRVNVersion4\nkeep me\t\n");
  const QByteArray targetBytes = testsupport::ReadFile(target);
  responder->files = {target};
  {
    testsupport::FileSizeLimit limit(2048);
    window->SavePlaylistWithDialog();
  }
  EXPECT_EQ(testsupport::ReadFile(target), targetBytes);
  EXPECT_EQ(window->PlaylistFilename.Path(), FolderItem(old).Path());
  EXPECT_TRUE(window->PlaylistFileExists);
  EXPECT_TRUE(window->SaveWasCancelled);
  EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Could not create the file Target.pls.")));

  // With room: the chosen file is replaced and becomes the playlist's file.
  responder->files = {target};
  window->SavePlaylistWithDialog();
  EXPECT_FALSE(window->SaveWasCancelled);
  EXPECT_EQ(window->PlaylistFilename.Path(), FolderItem(target).Path());
  const auto contents = PlaylistFile::ReadLines(FolderItem(target));
  ASSERT_TRUE(contents);
  EXPECT_EQ(contents->songLines.size(), big.size() + 1);
}

// A name typed without ".pls" is saved with it, and when that longer name is
// taken the user is asked about that file first, as every save dialog does.
TEST_F(PlaylistCommands, SaveWithDialogAsksBeforeReplacingTheNameWithTheExtension) {
  const QString taken = Touch(QStringLiteral("Gig.pls"), "QRVNVersion4\nkeep me\t\n");
  const QByteArray takenBytes = testsupport::ReadFile(taken);
  QStringList row(PlaylistRow::ColumnCount, QString());
  row[PlaylistRow::Song] = QStringLiteral("Song");
  window->Playlist->AddRow(row);

  responder->files = {folder.Path() + QStringLiteral("/Gig")};
  responder->answers = {QStringLiteral("Cancel")};
  window->SavePlaylistWithDialog();
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "ReplaceFileQuestion");
  EXPECT_TRUE(window->SaveWasCancelled);
  EXPECT_EQ(testsupport::ReadFile(taken), takenBytes);
  EXPECT_FALSE(QFile::exists(folder.Path() + QStringLiteral("/Gig")));

  responder->files = {folder.Path() + QStringLiteral("/Gig")};
  responder->answers = {QStringLiteral("Replace")};
  window->SavePlaylistWithDialog();
  EXPECT_FALSE(window->SaveWasCancelled);
  EXPECT_EQ(window->PlaylistFilename.Path(), FolderItem(taken).Path());
  EXPECT_NE(testsupport::ReadFile(taken), takenBytes);
}

// The Window menu names the window by its title: a save under a new name
// must carry the new name there too, not leave the old one behind.
TEST_F(PlaylistCommands, SaveUnderANewNameRetitlesTheWindowMenuEntry) {
  platform::MenuItem* windows = MainMenu::Menu().Find(QStringLiteral("WindowMenu"));
  ASSERT_NE(windows, nullptr);
  auto captions = [windows] {
    QStringList out;
    for (int i = 0; i < windows->Count(); ++i) out << windows->Item(i)->Caption;
    return out;
  };
  // Choosing a playlist in the library puts the window in the menu under its name.
  Touch(QStringLiteral("Gig.pls"));
  window->FillPlayListLibrary();
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));
  const QString oldCaption = window->windowTitle().remove(QStringLiteral("[*]"));
  // Counted before and after: entries of windows of earlier tests may carry
  // the same names.
  const QStringList before = captions();
  ASSERT_GT(before.count(oldCaption), 0);

  const QString target = folder.Path() + QStringLiteral("/Encore.pls");
  responder->files = {target};
  window->SavePlaylistWithDialog();
  ASSERT_EQ(window->PlaylistFilename.Path(), FolderItem(target).Path());
  const QString newCaption = window->windowTitle().remove(QStringLiteral("[*]"));
  EXPECT_TRUE(newCaption.startsWith(QStringLiteral("Encore"))) << newCaption.toStdString();
  const QStringList after = captions();
  EXPECT_EQ(after.count(newCaption), before.count(newCaption) + 1);
  EXPECT_EQ(after.count(oldCaption), before.count(oldCaption) - 1);
}

}  // namespace
