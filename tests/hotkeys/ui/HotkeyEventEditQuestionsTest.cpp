// The hotkey events editor's sequence commands with unsaved changes: the
// question asked before they are dropped, each way it can be answered
// (a dismissed save dialog, a save the disk refuses), and what the command
// then does.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QtTest/qtestkeyboard.h>

#include "app/RecentList.h"
#include "hotkeys/HotkeySequenceDocument.h"
#include "hotkeys/HotkeySequenceFile.h"
#include "hotkeys/HotkeySequenceRow.h"
#include "tests/hotkeys/ui/HotkeyEventEditFixture.h"

namespace {

class HotkeyEventEditQuestionsTest : public HotkeyEditFixture {
 public:
  void SetUp() override {
    HotkeyEditFixture::SetUp();
    platform::Dialogs::SetAlertSound([this] { ++sounds; });
  }
  // A sequence file of one row at `seconds`.
  platform::FolderItem Sequence(const QString& name, double seconds) {
    const platform::FolderItem file = sequences.Child(name);
    const std::optional<HotkeySequenceRow> row =
        HotkeySequenceRow::Make(QStringLiteral("Cue"), seconds, QStringLiteral("Target"), QStringLiteral("a"),
                                QStringLiteral("No"), QString(), QStringLiteral("0"));
    EXPECT_TRUE(HotkeySequenceFile::Write(file, {*row}));
    return file;
  }
  std::vector<platform::Dialogs::Shown> ShownOf(const QString& window) const {
    std::vector<platform::Dialogs::Shown> found;
    for (const auto& s : responder->shown)
      if (s.window == window) found.push_back(s);
    return found;
  }
  int sounds = 0;
};

TEST_F(HotkeyEventEditQuestionsTest, EachCommandAsksFirstAndGoesOnOnlyAfterASaveOrDontSave) {
  const QString detail = QStringLiteral("If you don't save, your changes will be lost.");
  const QString open =
      QStringLiteral("Do you want to save changes to this hotkey sequence before opening another one?");
  enum class Command { Quit, Open, OpenRecent, New };
  const struct {
    const char* name;
    Command command;
    QString question;
  } commands[] = {
      {"quit", Command::Quit,
       QStringLiteral("Do you want to save changes to this hotkey sequence before quitting?")},
      {"open", Command::Open, open},
      {"open recent", Command::OpenRecent, open},
      {"new", Command::New,
       // The question's tab is shown as a space.
       QStringLiteral("Do you want to save changes to this hotkey sequence before making a new one?")},
  };
  enum class Save { None, Written, Dismissed, DiskFull };
  const struct {
    const char* name;
    std::vector<QString> answers;
    Save save;
    int questions;
    int sounds;
    bool goesOn;
  } answers[] = {
      {"save", {"Save"}, Save::Written, 1, 0, true},
      {"save dialog dismissed, then cancel", {"Save", "Cancel"}, Save::Dismissed, 2, 1, false},
      {"save dialog dismissed, then don't save", {"Save", "Don't Save"}, Save::Dismissed, 2, 1, true},
      {"save refused by the disk", {"Save"}, Save::DiskFull, 1, 0, false},
      {"don't save", {"Don't Save"}, Save::None, 1, 0, true},
      {"cancel", {"Cancel"}, Save::None, 1, 0, false},
  };
  for (const auto& c : commands)
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(c.name) + ": " + a.name);
      const platform::FolderItem recent = Sequence(QStringLiteral("Recent.hks"), 7);
      const platform::FolderItem chosen = Sequence(QStringLiteral("Chosen.hks"), 8);
      const platform::FolderItem mine = Sequence(QStringLiteral("Mine.hks"), 9);
      const QByteArray mineBytes = testsupport::ReadFile(mine.Path());
      Open();
      Event(QStringLiteral("Cue"), QStringLiteral("a"));
      if (a.save == Save::DiskFull) {
        // Tied to its file, which the longer sequence no longer fits.
        responder->files = {mine.Path()};
        editor->MenuPart().FileOpen_Action();
        ASSERT_TRUE(editor->Document().HotkeyEventFileExists);
      }
      RecentList::Tidy(QStringLiteral("RecentHotkeyEvent"), recent);
      SelectEvent(QStringLiteral("Cue"));
      Place(1);
      Place(2);
      ASSERT_TRUE(editor->WindowNeedsSaving);
      const int rowsBefore = editor->TimeCodeList->ListCount();
      responder->shown.clear();
      responder->files.clear();
      responder->answers.assign(a.answers.begin(), a.answers.end());
      sounds = 0;
      const platform::FolderItem saved = sequences.Child(QStringLiteral("Saved.hks"));
      if (a.save == Save::Written) responder->files.push_back(saved.Path());
      if (a.save == Save::Dismissed) responder->files.push_back(std::nullopt);
      responder->files.push_back(chosen.Path());
      {
        std::optional<testsupport::FileSizeLimit> limit;
        if (a.save == Save::DiskFull) limit.emplace(static_cast<unsigned long long>(mineBytes.size()));
        switch (c.command) {
          case Command::Quit: EXPECT_TRUE(editor->MenuPart().FileQuit_Action()); break;
          case Command::Open: EXPECT_TRUE(editor->MenuPart().FileOpen_Action()); break;
          case Command::OpenRecent: EXPECT_TRUE(editor->MenuPart().OpenRecentMenu_Action(0)); break;
          case Command::New: EXPECT_TRUE(editor->MenuPart().FileNewPlaylist_Action()); break;
        }
      }
      const auto questions = ShownOf(QStringLiteral("SaveChangesQuestion"));
      ASSERT_EQ(static_cast<int>(questions.size()), a.questions);
      for (const auto& q : questions) {
        EXPECT_EQ(q.texts, QStringList({c.question, detail}));
        // Left to right: "Don't Save" apart, then Cancel and Save at the right edge.
        EXPECT_EQ(q.buttons, QStringList({"Don't Save", "Cancel", "Save"}));
      }
      EXPECT_EQ(sounds, a.sounds);
      const auto alerts = ShownOf(QStringLiteral("GeneralAlertBox"));
      if (a.save == Save::DiskFull) {
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_TRUE(alerts[0].texts.value(1).startsWith(QStringLiteral("A disk error has occurred.")));
        EXPECT_EQ(testsupport::ReadFile(mine.Path()), mineBytes);
      } else {
        EXPECT_TRUE(alerts.empty()) << responder->ShownTexts().join(" | ").toStdString();
      }
      EXPECT_EQ(saved.Exists(), a.save == Save::Written);
      if (c.command == Command::Quit) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(editor.isNull() || !editor->isVisible(), a.goesOn);
      } else {
        ASSERT_TRUE(editor);
        QString opened;
        if (c.command == Command::Open) opened = chosen.Path();
        if (c.command == Command::OpenRecent) opened = recent.Path();
        if (!opened.isEmpty()) {
          EXPECT_EQ(editor->Document().CurrentlyOpenedHotkey.Path() == opened, a.goesOn);
          // An opened sequence counts as saved.
          if (a.goesOn) { EXPECT_FALSE(editor->WindowNeedsSaving); }
        }
        if (c.command == Command::New) { EXPECT_EQ(editor->TimeCodeList->ListCount(), a.goesOn ? 0 : rowsBefore); }
        if (!a.goesOn) {
          EXPECT_EQ(editor->TimeCodeList->ListCount(), rowsBefore);
          EXPECT_TRUE(editor->WindowNeedsSaving);
        }
      }
      if (editor) {
        editor->WindowNeedsSaving = false;
        delete editor.data();
      }
      for (const platform::FolderItem& f : {saved, recent, chosen, mine}) QFile::remove(f.Path());
    }
}

TEST_F(HotkeyEventEditQuestionsTest, OpenWithSaveThenACancelledOpenDialogSavesAndOpensNothing) {
  const platform::FolderItem saved = sequences.Child(QStringLiteral("Saved.hks"));
  const struct {
    const char* name;
    QString answer;
    bool saved;
  } cases[] = {{"save", QStringLiteral("Save"), true}, {"don't save", QStringLiteral("Don't Save"), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    Event(QStringLiteral("Cue"), QStringLiteral("a"));
    SelectEvent(QStringLiteral("Cue"));
    Place(1);
    responder->answers = {c.answer};
    responder->files.clear();
    if (c.saved) responder->files.push_back(saved.Path());
    responder->files.push_back(std::nullopt);  // the open dialog
    EXPECT_TRUE(editor->MenuPart().FileOpen_Action());
    EXPECT_EQ(saved.Exists(), c.saved);
    EXPECT_EQ(editor->TimeCodeList->ListCount(), 1);
    // Saved, or still changed after Don't Save.
    EXPECT_EQ(editor->WindowNeedsSaving, !c.saved);
    EXPECT_EQ(editor->Document().HotkeyEventFileExists, c.saved);
    editor->WindowNeedsSaving = false;
    delete editor.data();
    QFile::remove(saved.Path());
  }
}

TEST_F(HotkeyEventEditQuestionsTest, ADeleteThatFailsIsReportedAndKeepsTheRow) {
  Open();
  Event(QStringLiteral("Kept"), QStringLiteral("a"));
  Event(QStringLiteral("Other"), QStringLiteral("s"));
  SelectEvent(QStringLiteral("Kept"));
  // The file was replaced by a folder of its name, which no event delete removes.
  const platform::FolderItem file = events.Child(QStringLiteral("Kept.htk"));
  ASSERT_TRUE(QFile::remove(file.Path()));
  ASSERT_TRUE(file.CreateAsFolder());
  responder->shown.clear();
  responder->answers = {QStringLiteral("Delete")};
  editor->DeleteEvent(QStringLiteral("Kept"));
  const auto alerts = ShownOf(QStringLiteral("GeneralAlertBox"));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].texts.value(0), QStringLiteral("Could not delete the Hotkey event file Kept.htk."));
  EXPECT_EQ(editor->LibraryList->ListCount(), 2);
  EXPECT_EQ(editor->LibraryList->Cell(editor->LibraryList->ListIndex(), 0), QStringLiteral("Kept"));
  // Left to right: Cancel, then Delete at the right edge.
  const auto asked = ShownOf(QStringLiteral("AlertDeleteHotkey"));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].buttons, QStringList({"Cancel", "Delete"}));
}

// The real window, without the responder: Return, Enter and Escape all
// press Cancel; no key deletes.
TEST_F(HotkeyEventEditQuestionsTest, NoKeyConfirmsADeletion) {
  Open();
  Event(QStringLiteral("Kept"), QStringLiteral("a"));
  SelectEvent(QStringLiteral("Kept"));
  platform::Dialogs::SetResponder(nullptr);
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    bool pressed = false;
    auto* timer = new QTimer;
    QElapsedTimer guard;  // against hanging only
    guard.start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&, timer, key] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && modal->isVisible() && modal->objectName() == QLatin1String("AlertDeleteHotkey")) {
        timer->stop();
        QPointer<QWidget> open(modal);
        QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, key);
        pressed = true;
        if (auto* dialog = qobject_cast<QDialog*>(open.data()); dialog && dialog->isVisible()) dialog->reject();
      } else if (guard.elapsed() > 10000) {
        timer->stop();
        if (QWidget* other = QApplication::activeModalWidget()) other->close();
      }
    });
    timer->start();
    editor->DeleteEvent(QStringLiteral("Kept"));
    delete timer;
    EXPECT_TRUE(pressed) << "the question never came up";
    EXPECT_TRUE(events.Child(QStringLiteral("Kept.htk")).Exists());
    EXPECT_EQ(editor->LibraryList->ListCount(), 1);
  }
}

}  // namespace

namespace {

// File > Open and Open Recent of a sequence that gives no rows name the
// sequence by its file, as the other editors do; a recent entry that no
// longer resolves to a file says so without a name.
TEST_F(HotkeyEventEditQuestionsTest, ASequenceThatCannotBeOpenedIsNamedInTheMessage) {
  const QString damaged = QStringLiteral("The file is either damaged, missing, or of the wrong format.");
  const platform::FolderItem handEdited = sequences.Child(QStringLiteral("Damaged Return Flag.hks"));
  ASSERT_TRUE(QFile::copy(testsupport::TestFixture(QStringLiteral("hotkeys/sequences/Damaged Return Flag.hks")),
                          handEdited.Path()));
  enum class Via { OpenDialog, Recent };
  const struct {
    const char* name;
    Via via;
    QString file;  // "" for a recent entry whose file was removed
    QString text;
  } cases[] = {
      {"a hand-edited return flag", Via::OpenDialog, handEdited.Path(),
       QStringLiteral("Could not open the hotkey sequence file Damaged Return Flag.hks.")},
      {"a file that is not there", Via::OpenDialog, sequences.Child(QStringLiteral("Nowhere.hks")).Path(),
       QStringLiteral("Could not open the hotkey sequence file Nowhere.hks.")},
      {"a recent entry that went", Via::Recent, QString(), QStringLiteral("Could not open the hotkey sequence.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    responder->shown.clear();
    if (c.via == Via::OpenDialog) {
      responder->files = {c.file};
      EXPECT_TRUE(editor->MenuPart().FileOpen_Action());
    } else {
      const platform::FolderItem gone = Sequence(QStringLiteral("Gone.hks"), 1);
      RecentList::Tidy(QStringLiteral("RecentHotkeyEvent"), gone);
      editor->Binding().BuildRecentMenu();
      ASSERT_TRUE(QFile::remove(gone.Path()));
      EXPECT_TRUE(editor->MenuPart().OpenRecentMenu_Action(0));
    }
    const auto alerts = ShownOf(QStringLiteral("GeneralAlertBox"));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].texts, QStringList({c.text, damaged}));
    delete editor.data();
  }
}

}  // namespace
