// The MIDI events editor's sequence commands as the user meets them: the
// question asked before unsaved changes are dropped (its texts, buttons and
// each way it can be answered), Open Recent of an entry whose file has gone,
// and the recent-sequence submenu after opens and saves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <functional>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/RecentList.h"
#include "app/ui/WindowUtilities.h"
#include "midievents/MIDIEventFile.h"
#include "midievents/MIDISequenceFile.h"
#include "platform/Timer.h"
#include "ui/mainwindow/RunWindow.h"
#include "timeline/ui/WaveformCanvas.h"
#include "timeline/ui/DragCanvas.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midievents/MIDIEditorFixture.h"
#include "timeline/TimelineRows.h"
#include "midievents/ui/MIDIEventEdit.h"

using platform::FolderItem;

namespace {

const QString kRecent = QStringLiteral("RecentMIDIEvent");
const QString kDetail = QStringLiteral("If you don't save, your changes will be lost.");
const QString kOpenQuestion =
    QStringLiteral("Do you want to save changes to this MIDI sequence before opening another one?");
const QString kQuitQuestion = QStringLiteral("Do you want to save changes to this MIDI sequence before quitting?");
const QString kNewQuestion = QStringLiteral("Do you want to save changes to this MIDI sequence before making a new one?");

class MIDISequenceQuestionsTest : public MIDIEditorFixture {
 protected:
  // A readable sequence file of the given name.
  FolderItem Sequence(const QString& name) const {
    const QString path = SequencePath(name);
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(testsupport::TestFixture(QStringLiteral("midievents/sequences/Show.mds")), path));
    return FolderItem(path);
  }

  // The windows shown of one class.
  std::vector<platform::Dialogs::Shown> ShownOf(const QString& window) const {
    std::vector<platform::Dialogs::Shown> found;
    for (const auto& s : responder->shown)
      if (s.window == window) found.push_back(s);
    return found;
  }

  int OpenDialogs() const {
    return static_cast<int>(std::count_if(
        responder->fileRequests.begin(), responder->fileRequests.end(),
        [](const platform::Dialogs::FileRequest& r) { return r.kind == platform::Dialogs::FileRequest::Open; }));
  }

  // The captions of the recent submenu with each item's key and index.
  static QStringList RecentSubmenu() {
    QStringList items;
    platform::MenuItem* sub = MainMenu::Menu().Find(QStringLiteral("FileOpenRecentPlaylist"));
    if (!sub) return {QStringLiteral("no submenu")};
    for (int i = 0; i < sub->Count(); ++i) {
      const platform::MenuItem* item = sub->Item(i);
      items << item->Caption + QStringLiteral(" ") + item->Shortcut.toString(QKeySequence::PortableText) +
                   QStringLiteral(" ") + QString::number(item->Index);
    }
    return items;
  }

};

// ---- the commands without a question ----

// Save and Save As never ask; Open, Open Recent and New act at once when
// nothing is unsaved. Each moves the document as the state table says.
TEST_F(MIDISequenceQuestionsTest, WithoutAQuestionEachCommandMovesTheDocumentByItsStateTable) {
  enum class Command { Save, SaveAs, Open, OpenRecent, New };
  using Kind = platform::Dialogs::FileRequest::Kind;
  constexpr Kind kSave = platform::Dialogs::FileRequest::Save;
  constexpr Kind kOpen = platform::Dialogs::FileRequest::Open;
  const struct {
    const char* name;
    bool attached;  // to Mine.mds (3 rows), by an open
    bool changed;   // one row more, marked changed
    Command command;
    std::optional<QString> chosen;  // what the file dialog answers
    std::vector<Kind> dialogs;
    QString attachedTo;  // CurrentlyOpenedMIDI's name
    bool fileExists;     // MIDIEventFileExists
    bool needsSaving;
    bool saveItem;       // FileSaveMenuState
    int rows;
    QString written;     // the file written with the rows, if any
  } cases[] = {
      {"save, untitled and changed", false, true, Command::Save, "Saved.mds", {kSave}, "Saved.mds", true, false,
       true, 1, "Saved.mds"},
      {"save, untitled, dialog dismissed", false, true, Command::Save, std::nullopt, {kSave}, "", false, true, true,
       1, ""},
      {"save, attached and unchanged: written again", true, false, Command::Save, {}, {}, "Mine.mds", true, false,
       false, 3, "Mine.mds"},
      {"save, attached and changed", true, true, Command::Save, {}, {}, "Mine.mds", true, false, true, 4, "Mine.mds"},
      {"save as, attached and changed", true, true, Command::SaveAs, "Other.mds", {kSave}, "Other.mds", true, false,
       false, 4, "Other.mds"},
      // Save stays on while there are changes it can still write.
      {"save as, dialog dismissed", true, true, Command::SaveAs, std::nullopt, {kSave}, "Mine.mds", true, true, true,
       4, ""},
      {"open, untitled and unchanged", false, false, Command::Open, "Chosen.mds", {kOpen}, "Chosen.mds", true, false,
       false, 3, ""},
      {"open, dialog dismissed", true, false, Command::Open, std::nullopt, {kOpen}, "Mine.mds", true, false, false, 3,
       ""},
      {"open recent", false, false, Command::OpenRecent, {}, {}, "Recent.mds", true, false, false, 3, ""},
      {"new, attached and unchanged", true, false, Command::New, {}, {}, "Mine.mds", false, false, false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"Saved.mds", "Other.mds"}) QFile::remove(SequencePath(QString::fromUtf8(name)));
    const FolderItem mine = Sequence(QStringLiteral("Mine.mds"));
    Sequence(QStringLiteral("Chosen.mds"));
    RecentList::Tidy(kRecent, Sequence(QStringLiteral("Recent.mds")));
    QPointer<MIDIEventEdit> e = Open();
    if (c.attached) {
      responder->files = {mine.Path()};
      ASSERT_TRUE(e->MenuPart().FileOpen_Action());
      ASSERT_EQ(e->TimeCodeList->ListCount(), 3);
    }
    if (c.changed) Change(*e);
    // What is on disk now; a file written again is told by its content.
    testsupport::WriteFile(QDir(testsupport::TestHome()).relativeFilePath(mine.Path()), "stale\r");
    responder->shown.clear();
    responder->fileRequests.clear();
    responder->files.clear();
    if (!c.dialogs.empty())
      responder->files.push_back(c.chosen ? std::optional(SequencePath(*c.chosen)) : std::nullopt);

    switch (c.command) {
      case Command::Save:
        EXPECT_TRUE(e->MenuPart().FileSave_Action());
        break;
      case Command::SaveAs:
        EXPECT_TRUE(e->MenuPart().FileSavePlaylistAs_Action());
        break;
      case Command::Open:
        EXPECT_TRUE(e->MenuPart().FileOpen_Action());
        break;
      case Command::OpenRecent:
        EXPECT_TRUE(e->MenuPart().OpenRecentMenu_Action(0));
        break;
      case Command::New:
        EXPECT_TRUE(e->MenuPart().FileNewPlaylist_Action());
        break;
    }

    EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join(" | ").toStdString();
    std::vector<Kind> dialogs;
    for (const auto& r : responder->fileRequests) dialogs.push_back(r.kind);
    EXPECT_EQ(dialogs, c.dialogs);
    EXPECT_EQ(e->Document().CurrentlyOpenedMIDI.Name(), c.attachedTo);
    EXPECT_EQ(e->Document().MIDIEventFileExists, c.fileExists);
    EXPECT_EQ(e->WindowNeedsSaving, c.needsSaving);
    EXPECT_EQ(e->Document().WindowNeedsSaving, c.needsSaving);
    EXPECT_EQ(e->isWindowModified(), c.needsSaving);
    EXPECT_EQ(app.FileSaveMenuState, c.saveItem);
    EXPECT_EQ(e->TimeCodeList->ListCount(), c.rows);
    EXPECT_EQ(e->EventTrack1->MarkerCount(), c.rows);
    if (!c.written.isEmpty()) {
      const std::optional<std::vector<MIDISequenceRow>> rows =
          MIDISequenceFile::Read(FolderItem(SequencePath(c.written)));
      ASSERT_TRUE(rows.has_value());
      EXPECT_EQ(static_cast<int>(rows->size()), c.rows);
    }
    if (c.written != "Mine.mds") {
      EXPECT_EQ(testsupport::ReadFile(mine.Path()), QByteArray("stale\r"));
    }
    delete e.data();
  }
}

// Open starts in the sequences folder, or in the default folder when the
// preference names none or a folder that has gone, and shows sequence files.
TEST_F(MIDISequenceQuestionsTest, OpenStartsInTheSequencesFolderOrTheDefaultFolder) {
  const FolderItem gone(QDir(testsupport::TestHome()).filePath("Documents/Gone"));
  ASSERT_TRUE(gone.CreateAsFolder());
  const struct {
    const char* name;
    std::optional<FolderItem> preference;  // none: unset
    QString startFolder;
  } cases[] = {
      {"the sequences folder", sequences, sequences.Path()},
      {"unset", std::nullopt, FolderItem::DefaultFolder().Path()},
      {"a folder that has gone", gone, FolderItem::DefaultFolder().Path()},
  };
  ASSERT_NE(sequences.Path(), FolderItem::DefaultFolder().Path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.preference)
      PrefsStore::SetPrefFolderItem(QStringLiteral("MIDISequencesFolder"), *c.preference);
    else
      PrefsStore::SetPrefString(QStringLiteral("MIDISequencesFolder"), QString());
    if (c.preference && c.preference->Path() == gone.Path()) {
      ASSERT_TRUE(QDir(gone.Path()).removeRecursively());
    }
    MIDIEventEdit* e = Open();
    responder->fileRequests.clear();
    responder->files = {std::nullopt};
    EXPECT_TRUE(e->MenuPart().FileOpen_Action());
    ASSERT_EQ(responder->fileRequests.size(), 1u);
    const platform::Dialogs::FileRequest& request = responder->fileRequests[0];
    EXPECT_EQ(request.kind, platform::Dialogs::FileRequest::Open);
    EXPECT_EQ(request.startFolder, c.startFolder);
    EXPECT_EQ(request.filter, QStringLiteral("MIDISequence"));
    delete e;
  }
}

// New keeps everything but the rows and markers: the song and its picture,
// the library, even the file last used; the next Save asks for a file and
// leaves that file alone.
TEST_F(MIDISequenceQuestionsTest, NewEmptiesOnlyTheSequenceAndTheNextSaveAsksForAFile) {
  ASSERT_TRUE(MIDIEventFile::Write(events.Child("Intro.mev"), MIDIEvent{}));
  OpenOnSong(5);
  ASSERT_FALSE(HasFatalFailure());
  const FolderItem mine = Sequence(QStringLiteral("Mine.mds"));
  responder->files = {mine.Path()};
  ASSERT_TRUE(editor->MenuPart().FileOpen_Action());
  ASSERT_EQ(editor->EventTrack1->MarkerCount(), 3);
  const auto movie = editor->SongPart().Movie();
  ASSERT_NE(movie, nullptr);
  responder->fileRequests.clear();

  EXPECT_TRUE(editor->MenuPart().FileNewPlaylist_Action());
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 0);
  EXPECT_EQ(editor->EventTrack1->MarkerCount(), 0);
  EXPECT_FALSE(editor->Document().MIDIEventFileExists);
  EXPECT_EQ(editor->Document().CurrentlyOpenedMIDI, mine);
  EXPECT_FALSE(editor->WindowNeedsSaving);
  EXPECT_EQ(editor->SongPart().Movie(), movie);
  EXPECT_TRUE(editor->WaveformCanvas1->WavePictureReady());
  EXPECT_EQ(editor->LibraryList->ListCount(), 1);
  EXPECT_TRUE(responder->fileRequests.empty());
  EXPECT_TRUE(responder->shown.empty());

  responder->files = {SequencePath("Fresh.mds")};
  EXPECT_TRUE(editor->MenuPart().FileSave_Action());
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].kind, platform::Dialogs::FileRequest::Save);
  EXPECT_EQ(testsupport::ReadFile(SequencePath("Fresh.mds")), QByteArray());
  EXPECT_EQ(testsupport::ReadFile(mine.Path()),
            testsupport::ReadFile(testsupport::TestFixture(QStringLiteral("midievents/sequences/Show.mds"))));
  EXPECT_EQ(editor->Document().CurrentlyOpenedMIDI.Name(), QStringLiteral("Fresh.mds"));
}

// Exit closes the editor only: no question when nothing is unsaved, and the
// main window and its timers go on as they were.
TEST_F(MIDISequenceQuestionsTest, ExitWithoutUnsavedChangesClosesOnlyTheEditor) {
  QPointer<MIDIEventEdit> e = Open();
  window->MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  QPointer<RunWindow> main = window;
  EXPECT_TRUE(e->MenuPart().FileQuit_Action());
  EXPECT_FALSE(Alive(e));
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_TRUE(main);
  EXPECT_EQ(window->MainEventLoop->Mode(), platform::Timer::ModeMultiple);
}

// A save that the disk refuses is reported, and the sequence stays unsaved
// with its file as it was; Save stays enabled.
TEST_F(MIDISequenceQuestionsTest, ASaveTheDiskRefusesIsReportedAndLeavesFileAndChanges) {
  const struct {
    const char* name;
    bool saveAs;
  } cases[] = {{"save", false}, {"save as over another file", true}};
  const QByteArray original =
      testsupport::ReadFile(testsupport::TestFixture(QStringLiteral("midievents/sequences/Show.mds")));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FolderItem mine = Sequence(QStringLiteral("Mine.mds"));
    const QString other = testsupport::WriteFile(
        QDir(testsupport::TestHome()).relativeFilePath(SequencePath("Other.mds")), "old\r");
    QPointer<MIDIEventEdit> e = Open();
    responder->files = {mine.Path()};
    ASSERT_TRUE(e->MenuPart().FileOpen_Action());
    for (int i = 0; i < 10; ++i) Change(*e);
    responder->shown.clear();
    responder->files = {other};
    {
      testsupport::FileSizeLimit limit(static_cast<unsigned long long>(original.size()));
      EXPECT_TRUE(c.saveAs ? e->MenuPart().FileSavePlaylistAs_Action() : e->MenuPart().FileSave_Action());
    }
    const auto alerts = ShownOf(QStringLiteral("GeneralAlertBox"));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].texts.value(0), QStringLiteral("Could not save the MIDI sequence file."));
    EXPECT_TRUE(alerts[0].texts.value(1).startsWith(QStringLiteral("A disk error has occurred.")))
        << alerts[0].texts.value(1).toStdString();
    EXPECT_TRUE(e->WindowNeedsSaving);
    EXPECT_TRUE(e->isWindowModified());
    EXPECT_TRUE(app.FileSaveMenuState);
    EXPECT_EQ(e->Document().CurrentlyOpenedMIDI, mine);
    EXPECT_EQ(testsupport::ReadFile(mine.Path()), original);
    EXPECT_EQ(testsupport::ReadFile(other), QByteArray("old\r"));
    // Nothing is left beside them.
    EXPECT_EQ(QDir(sequences.Path()).entryList(QDir::Files).size(), 2)
        << QDir(sequences.Path()).entryList().join(' ').toStdString();
    delete e.data();
  }
}

// Every command that drops the sequence asks its question, with the texts and
// buttons of the editor's alerts, and each answer has its outcome. A save
// dialog the user dismisses brings the question back with the alert sound.
TEST_F(MIDISequenceQuestionsTest, EachCommandAsksItsQuestionAndEachAnswerHasItsOutcome) {
  enum class Command { Quit, Open, OpenRecent, New };
  const struct {
    const char* name;
    Command command;
    QString question;
  } commands[] = {
      {"quit", Command::Quit, kQuitQuestion},
      {"open", Command::Open, kOpenQuestion},
      {"open recent", Command::OpenRecent, kOpenQuestion},
      {"new", Command::New, kNewQuestion},
  };
  enum class Save { None, Written, Dismissed, Failed };
  const struct {
    const char* name;
    std::vector<QString> answers;
    Save save;
    int questions;  // how often the question is shown
    int sounds;     // alert sounds made by the flow
    bool goesOn;
    bool reportsFailure;
  } answers[] = {
      {"save", {"Save"}, Save::Written, 1, 0, true, false},
      {"save dialog dismissed, then cancel", {"Save", "Cancel"}, Save::Dismissed, 2, 1, false, false},
      {"save dialog dismissed, then don't save", {"Save", "Don't Save"}, Save::Dismissed, 2, 1, true, false},
      {"save dialog dismissed twice, then save", {"Save", "Save", "Save"}, Save::Dismissed, 3, 2, true, false},
      {"save fails", {"Save"}, Save::Failed, 1, 0, false, true},
      {"don't save", {"Don't Save"}, Save::None, 1, 0, true, false},
      {"cancel", {"Cancel"}, Save::None, 1, 0, false, false},
  };
  for (const auto& c : commands) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(c.name) + ": " + a.name);
      const FolderItem recent = Sequence(QStringLiteral("Recent.mds"));
      const FolderItem chosen = Sequence(QStringLiteral("Chosen.mds"));
      QPointer<MIDIEventEdit> editor = Open();
      RecentList::Tidy(kRecent, recent);
      Change(*editor);
      responder->shown.clear();
      responder->fileRequests.clear();
      responder->files.clear();
      responder->answers.assign(a.answers.begin(), a.answers.end());
      sounds = 0;
      switch (a.save) {
        case Save::Written:
          responder->files.push_back(SequencePath("Saved.mds"));
          break;
        case Save::Dismissed:
          // Dismissed each time it is asked for, and written at the last Save.
          for (int k = 0; k + 1 < a.questions; ++k) responder->files.push_back(std::nullopt);
          if (a.answers.back() == "Save") responder->files.push_back(SequencePath("Saved.mds"));
          break;
        case Save::Failed:
          editor->Document().MIDIEventFileExists = true;
          editor->Document().CurrentlyOpenedMIDI = FolderItem(SequencePath("gone/Sequence.mds"));
          break;
        case Save::None:
          break;
      }
      // The open dialog, when the command gets that far, chooses a file.
      responder->files.push_back(chosen.Path());

      switch (c.command) {
        case Command::Quit:
          EXPECT_TRUE(editor->MenuPart().FileQuit_Action());
          break;
        case Command::Open:
          EXPECT_TRUE(editor->MenuPart().FileOpen_Action());
          break;
        case Command::OpenRecent:
          EXPECT_TRUE(editor->MenuPart().OpenRecentMenu_Action(0));
          break;
        case Command::New:
          EXPECT_TRUE(editor->MenuPart().FileNewPlaylist_Action());
          break;
      }

      const auto questions = ShownOf(QStringLiteral("SaveChangesQuestion"));
      ASSERT_EQ(static_cast<int>(questions.size()), a.questions);
      for (const auto& q : questions) {
        EXPECT_EQ(q.texts, QStringList({c.question, kDetail}));
        EXPECT_EQ(q.buttons, QStringList({"Don't Save", "Cancel", "Save"}));
      }
      EXPECT_EQ(sounds, a.sounds);
      EXPECT_EQ(!ShownOf(QStringLiteral("GeneralAlertBox")).empty(), a.reportsFailure);
      const bool written = QFile::exists(SequencePath("Saved.mds"));
      EXPECT_EQ(written, a.save == Save::Written || (a.save == Save::Dismissed && a.answers.back() == "Save"));

      if (c.command == Command::Quit) {
        EXPECT_EQ(Alive(editor), !a.goesOn);
      } else {
        ASSERT_TRUE(Alive(editor));
        if (c.command == Command::Open) {
          EXPECT_EQ(OpenDialogs(), a.goesOn ? 1 : 0);
          EXPECT_EQ(editor->Document().CurrentlyOpenedMIDI.Path() == chosen.Path(), a.goesOn);
        }
        if (c.command == Command::OpenRecent) {
          EXPECT_EQ(OpenDialogs(), 0);
          // The entry chosen, not the file a save put at the head of the list.
          EXPECT_EQ(editor->Document().CurrentlyOpenedMIDI.Path() == recent.Path(), a.goesOn);
        }
        if (c.command == Command::New) { EXPECT_EQ(editor->TimeCodeList->ListCount(), a.goesOn ? 0 : 1); }
        // The command that went on leaves a document without unsaved changes;
        // one that stopped keeps them.
        EXPECT_EQ(editor->WindowNeedsSaving, !a.goesOn);
      }
      if (editor) delete editor.data();
      QFile::remove(SequencePath("Saved.mds"));
    }
  }
}

// Open Recent of an entry whose file went after the submenu was built: the
// open reports it, except after Don't Save, which opens and says nothing.
TEST_F(MIDISequenceQuestionsTest, OpenRecentOfAVanishedEntryReportsItUnlessTheChangesWereDropped) {
  const struct {
    const char* name;
    bool changed;
    std::vector<QString> answers;
    bool reported;
    bool stillChanged;
  } cases[] = {
      {"no unsaved changes", false, {}, true, false},
      {"save", true, {"Save"}, true, false},
      {"don't save", true, {"Don't Save"}, false, true},
      {"cancel", true, {"Cancel"}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FolderItem gone = Sequence(QStringLiteral("Gone.mds"));
    QPointer<MIDIEventEdit> editor = Open();
    RecentList::Tidy(kRecent, gone);
    ASSERT_TRUE(QFile::remove(gone.Path()));
    if (c.changed) Change(*editor);
    responder->shown.clear();
    responder->answers.assign(c.answers.begin(), c.answers.end());
    responder->files = {SequencePath("Saved.mds")};
    EXPECT_TRUE(editor->MenuPart().OpenRecentMenu_Action(0));
    const auto alerts = ShownOf(QStringLiteral("GeneralAlertBox"));
    if (c.reported) {
      ASSERT_EQ(alerts.size(), 1u);
      EXPECT_EQ(alerts[0].texts, QStringList({"Could not open the MIDI sequence.",
                                              "The file is either damaged, missing, or of the wrong format."}));
    } else {
      EXPECT_TRUE(alerts.empty());
    }
    EXPECT_EQ(editor->WindowNeedsSaving, c.stillChanged);
    delete editor.data();
    QFile::remove(SequencePath("Saved.mds"));
  }
}

// Each open and save puts its file at the head of the recent list and the
// submenu follows at once: the five newest, newest first, without copies.
TEST_F(MIDISequenceQuestionsTest, TheRecentSubmenuFollowsEveryOpenAndSave) {
  MIDIEventEdit* editor = Open();
  MainMenu::Menu().Find(QStringLiteral("FileOpenRecentPlaylist"))->RemoveAll();
  app.OpenRecentMenuState = false;

  const auto openFile = [&](const QString& name) {
    responder->files = {Sequence(name).Path()};
    EXPECT_TRUE(editor->MenuPart().FileOpen_Action());
  };
  openFile("A.mds");
  EXPECT_EQ(RecentSubmenu(), QStringList({"A.mds Ctrl+1 0"}));
  EXPECT_TRUE(app.OpenRecentMenuState);

  // Save As writes a new file, which becomes the newest.
  responder->files = {SequencePath("B.mds")};
  EXPECT_TRUE(editor->MenuPart().FileSavePlaylistAs_Action());
  EXPECT_EQ(RecentSubmenu(), QStringList({"B.mds Ctrl+1 0", "A.mds Ctrl+2 1"}));

  for (const char* name : {"C.mds", "D.mds", "E.mds", "F.mds"}) openFile(QString::fromUtf8(name));
  EXPECT_EQ(RecentSubmenu(), QStringList({"F.mds Ctrl+1 0", "E.mds Ctrl+2 1", "D.mds Ctrl+3 2", "C.mds Ctrl+4 3",
                                          "B.mds Ctrl+5 4"}));
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(PrefsStore::GetPrefFolderItem(kRecent + QString::number(k), {}).Name(),
              QStringList({"F.mds", "E.mds", "D.mds", "C.mds", "B.mds"})[k - 1]);

  // Opening a listed file again moves it up; no copy is left behind.
  responder->files = {SequencePath("D.mds")};
  EXPECT_TRUE(editor->MenuPart().FileOpen_Action());
  EXPECT_EQ(RecentSubmenu(), QStringList({"D.mds Ctrl+1 0", "F.mds Ctrl+2 1", "E.mds Ctrl+3 2", "C.mds Ctrl+4 3",
                                          "B.mds Ctrl+5 4"}));

  // Saving the open sequence in its own file puts it at the head too.
  responder->files = {Sequence("C.mds").Path()};
  EXPECT_TRUE(editor->MenuPart().FileOpen_Action());
  Change(*editor);
  EXPECT_TRUE(editor->MenuPart().FileSave_Action());
  EXPECT_FALSE(editor->WindowNeedsSaving);
  EXPECT_EQ(RecentSubmenu().value(0), QStringLiteral("C.mds Ctrl+1 0"));
}

}  // namespace
