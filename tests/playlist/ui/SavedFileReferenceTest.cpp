// Saved file references and the repair of a missing file: resolving, the
// same-named proposal of the kind's folder, the manual pick, "OK for All",
// and names that try to leave the kind's folder.
#include <gtest/gtest.h>

#include <QDir>

#include "app/ui/AudioFolderWindow.h"
#include "app/PrefsStore.h"
#include "platform/FileReference.h"
#include "platform/FolderItem.h"
#include "playlist/SavedFileReference.h"
#include "playlist/ui/FileRepairQuestions.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"

using platform::FolderItem;

namespace {

// Runs the lookup and repair of saved file references against real files below the test home, with
// a scripted responder pressing the buttons a user would. The fixture makes an audio and a light
// show folder and wires the repair context to its own variables, so a test can read back the
// answers and count the callbacks. The chain under test first resolves the stored reference, then
// proposes a file named like the song, then offers a manual pick. A test scripts the answers
// before the call, then compares the windows shown and the file returned.
class SavedFileReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = testsupport::TestHome();
    audio = FolderItem(home + "/Music");
    lights = FolderItem(home + "/Lightshows");
    audio.CreateAsFolder();
    lights.CreateAsFolder();
    GlobalMethods::TheAudioFolder = audio;
    PrefsStore::SetPrefFolderItem(QStringLiteral("LightShowFolder"), lights);
    // The context holds pointers to these members, not copies. An answer therefore lasts from one
    // call to the next within a test, which is what lets "OK for All" reach later songs.
    context.answers = FileReplaceAnswers{&use, &all, &manual};
    // The three callbacks only count, so a test can check that the floating windows are brought
    // back as often as they are closed.
    context.closeFloatingWindows = [this] { ++closed; };
    context.reinstateFloatingWindows = [this] { ++reinstated; };
    context.markPlaylistModified = [this] { ++marked; };
    // The questions as the program asks them.
    context = FileRepairQuestions::Asked(context);
    responder = testsupport::ScriptedResponder::Install();
  }

  FolderItem Make(const QString& relative) { return FolderItem(testsupport::WriteFile(relative, "x")); }
  // A reference to a file that existed and is gone now.
  QString LostReference(const QString& relative) {
    const FolderItem file = Make(relative);
    // The reference has to be made while the file still exists; deleting first would leave nothing
    // to refer to.
    const QString reference = MakeSavedFileReference(file);
    file.Delete();
    return reference;
  }
  QStringList ShownWindows() const {
    QStringList names;
    for (const auto& shown : responder->shown) names << shown.window;
    return names;
  }

  QString home;
  FolderItem audio, lights;
  bool use = false, all = false;
  FolderItem manual;
  int closed = 0, reinstated = 0, marked = 0;
  // Holds pointers and callbacks into this fixture, so it must not be used after the test ends.
  FileRepairContext context;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

TEST_F(SavedFileReferenceTest, ReferenceIsBase64OfThePlatformReferenceAndEmptyForNone) {
  const FolderItem song = Make("Music/Song.mp3");
  const QString reference = MakeSavedFileReference(song);
  EXPECT_EQ(reference, platform::MakePersistentReference(song));
  // The reference has to stay on a single line.
  EXPECT_FALSE(reference.contains('\n'));
  EXPECT_EQ(MakeSavedFileReference(FolderItem()), QString());
}

TEST_F(SavedFileReferenceTest, ResolvesByReferenceThenByAbsolutePathOnly) {
  const FolderItem song = Make("Music/Song.mp3");
  struct Case {
    const char* what;
    QString text;
    bool pathStep;
    FolderItem expected;
  };
  // The lost file is created and deleted while this array is built, so it is already gone when the
  // loop starts.
  const Case cases[] = {
      {"reference", MakeSavedFileReference(song), false, song},
      {"plain path with path step", song.Path(), true, song},
      {"plain path without path step", song.Path(), false, FolderItem()},
      {"empty", QString(), true, FolderItem()},
      {"lost file", LostReference("Music/Gone.mp3"), true, FolderItem()},
      {"folder by reference", MakeSavedFileReference(audio), true, FolderItem()},
      {"folder by path", audio.Path(), true, FolderItem()},
      {"relative path", QStringLiteral("Music/Song.mp3"), true, FolderItem()},
      {"not Base64", QStringLiteral("%%%not base64%%%"), true, FolderItem()},
  };
  QDir::setCurrent(home);  // a relative path would resolve here if it were taken
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder gives no result even though it exists, whether it is named by reference or by path;
    // only files resolve.
    EXPECT_EQ(ResolveSavedFileReference(c.text, c.pathStep), c.expected);
  }
}

// Each case runs the whole chain once, from a lost reference to the final file or none.
TEST_F(SavedFileReferenceTest, ChainAnswersCaseByCase) {
  struct Case {
    const char* what;
    bool candidate;                      // Encore.lsh lies in the light show folder
    QStringList answers;                 // buttons pressed, in order
    std::optional<QString> picked;       // file chosen in the file dialog
    QStringList windows;                 // windows shown
    QString expected;                    // relative path of the result, "" for none
  };
  const Case cases[] = {
      {"proposal OK", true, {"OK"}, std::nullopt, {"AlertReplaceFile"}, "Lightshows/Encore.lsh"},
      {"proposal Cancel, manual pick", true, {"Cancel", "OK"}, QStringLiteral("Picked/Other.lsh"),
       {"AlertReplaceFile", "ManualReplaceFile"}, "Picked/Other.lsh"},
      {"proposal Cancel, manual Cancel", true, {"Cancel", "Cancel"}, std::nullopt,
       {"AlertReplaceFile", "ManualReplaceFile"}, ""},
      {"no candidate, pick cancelled", false, {"OK"}, std::nullopt, {"ManualReplaceFile"}, ""},
      {"no candidate, manual pick", false, {"OK"}, QStringLiteral("Picked/Other.lsh"), {"ManualReplaceFile"},
       "Picked/Other.lsh"},
  };
  Make("Picked/Other.lsh");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FolderItem candidate(home + "/Lightshows/Encore.lsh");
    // The candidate of an earlier case is still on disk, so a case without one must delete it or
    // the proposal window would appear.
    if (c.candidate) Make("Lightshows/Encore.lsh"); else candidate.Delete();
    // A new responder for each case starts with an empty list of shown windows and no answers left
    // over.
    responder = testsupport::ScriptedResponder::Install();
    responder->answers = std::deque<QString>(c.answers.begin(), c.answers.end());
    // An empty entry stands for a file dialog that the user cancels.
    if (c.picked) responder->files = {home + "/" + *c.picked};
    else responder->files = {std::nullopt};
    use = false;
    all = false;
    manual = FolderItem(home);  // must be cleared before the manual window
    closed = reinstated = 0;

    bool repaired = false;
    // The lost file's name differs from the song title on purpose: the proposal is looked up by
    // the title "Encore", so "Lost Show" must play no part.
    const QString lost = LostReference("Old/Lost Show.lsh");
    const FolderItem result = ResolveOrRepairFile(lost, FileKindTag::Light, QStringLiteral("Encore"), &repaired, context);
    EXPECT_EQ(ShownWindows(), c.windows);
    EXPECT_EQ(result, c.expected.isEmpty() ? FolderItem() : FolderItem(home + "/" + c.expected));
    EXPECT_EQ(repaired, !c.expected.isEmpty());
    EXPECT_FALSE(all);
    // Each window closes and reinstates the floating windows once. A refused proposal followed by
    // the manual window gives 2 of each.
    EXPECT_EQ(closed, c.windows.size());
    EXPECT_EQ(reinstated, c.windows.size());
    if (c.windows.contains("AlertReplaceFile")) {
      // The title with the kind's extension, and the full path of what is offered.
      EXPECT_EQ(responder->shown[0].texts,
                QStringList({"Could not find file:", "Encore.lsh", "Use this one instead?", candidate.Path()}));
    }
    const auto& manualWindow = responder->shown.back();
    if (manualWindow.window == "ManualReplaceFile") {
      EXPECT_EQ(manualWindow.texts.value(0),
                "Can not find the lightshow for \"Encore\".\n\nWould you like to look for a replacement?");
    }
    // The file dialog opens only after OK in the manual window, so cases that end earlier have no
    // request to check.
    if (!responder->fileRequests.empty()) {
      EXPECT_EQ(responder->fileRequests[0].startFolder, lights.Path());
      EXPECT_EQ(responder->fileRequests[0].filter, "Lightshow");
    }
  }
}

TEST_F(SavedFileReferenceTest, OkForAllTakesEveryLaterCandidateWithoutAsking) {
  Make("Lightshows/One.lsh");
  Make("Lightshows/Two.lsh");
  Make("Lightshows/Three.lsh");
  // One answer is scripted for three songs; the second and third must be settled by the remembered
  // choice.
  responder->answers = {"OK for All"};
  EXPECT_EQ(SubstituteFile("One", FileKindTag::Light, context), FolderItem(home + "/Lightshows/One.lsh"));
  // The choice comes back through the context's pointer, and the calls below read it from there.
  EXPECT_TRUE(all);
  EXPECT_EQ(SubstituteFile("Two", FileKindTag::Light, context), FolderItem(home + "/Lightshows/Two.lsh"));
  EXPECT_EQ(SubstituteFile("Three", FileKindTag::Light, context), FolderItem(home + "/Lightshows/Three.lsh"));
  EXPECT_EQ(ShownWindows(), QStringList({"AlertReplaceFile"}));
  // Without a candidate the manual window still comes.
  EXPECT_EQ(ResolveOrRepairFile(LostReference("x/Four.lsh"), FileKindTag::Light, "Four", nullptr, context),
            FolderItem());
  EXPECT_EQ(ShownWindows(), QStringList({"AlertReplaceFile", "ManualReplaceFile"}));
  // Three direct calls and the one inside the repair of "Four" make 4.
  EXPECT_EQ(marked, 4);  // every proposal lets the owner mark the playlist, found or not
}

// Covers how a title is matched to a file of its kind. Letter case is ignored, so "Encore" finds
// encore.aiff. Only the part after the colon is looked up, so "Old Show:Ballad" finds Ballad.lsh,
// while the window shows the whole title. Light show names are shown with their extension, audio
// names without.
TEST_F(SavedFileReferenceTest, SameNamedFileByKindRules) {
  Make("Lightshows/Encore.LSH");
  Make("Lightshows/Ballad.lsh");
  Make("Music/encore.aiff");
  Make("Music/Finale.a");
  // With this folder present, "Intro" gets no proposal although Intro.mp3 lies beside it.
  FolderItem(home + "/Music/Intro").CreateAsFolder();  // listed before Intro.mp3
  Make("Music/Intro.mp3");
  // Files of other kinds named like the song come first in the listing.
  Make("Music/\u00DAltima Canci\u00F3n.lrc");
  Make("Music/\u00DAltima Canci\u00F3n.mp3");
  Make("Music/Notes.txt");
  struct Case {
    QString title;
    QString tag;
    QString expected;  // relative path, "" for no proposal
    QString shownName;
  };
  const Case cases[] = {
      {"Encore.LSH", FileKindTag::Light, "Lightshows/Encore.LSH", "Encore.LSH"},  // no second extension
      {"Old Show:Ballad", FileKindTag::Light, "Lightshows/Ballad.lsh", "Old Show:Ballad.lsh"},
      {"Encore", FileKindTag::Audio, "Music/encore.aiff", "Encore"},
      {"Finale", FileKindTag::Audio, "", ""},
      {"Intro", FileKindTag::Audio, "", ""},
      {"\u00DAltima Canci\u00F3n", FileKindTag::Audio, "Music/\u00DAltima Canci\u00F3n.mp3", "\u00DAltima Canci\u00F3n"},
      {"Notes", FileKindTag::Audio, "", ""},  // only a file the program cannot play
      {"Encore", FileKindTag::MIDI, "", ""},  // no MIDI sequence folder set: default folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.title + " " + c.tag).toStdString());
    responder = testsupport::ScriptedResponder::Install();
    responder->answers = {"OK"};
    const FolderItem result = SubstituteFile(c.title, c.tag, context);
    EXPECT_EQ(result, c.expected.isEmpty() ? FolderItem() : FolderItem(home + "/" + c.expected));
    // Without a proposal no window may appear at all. The check must stop a failing case, because
    // the text is read from the first entry below.
    ASSERT_EQ(responder->shown.size(), c.expected.isEmpty() ? 0u : 1u);
    if (!c.expected.isEmpty()) {
      EXPECT_EQ(responder->shown[0].texts.value(1), c.shownName);
    }
  }
}

// A kind whose folder preference names a missing folder, and a tag that is not known, both start
// the dialog in the default folder. The unknown tag also gets an empty filter.
TEST_F(SavedFileReferenceTest, ManualWindowWordsAndFoldersPerKind) {
  PrefsStore::SetPrefFolderItem("HotkeyEventsFolder", FolderItem(home + "/gone"));  // names no folder
  struct Case {
    QString tag;
    QString words;
    QString filter;
    QString folder;
  };
  const Case cases[] = {
      {"Audio", "audio file ", "Audio File", audio.Path()},
      {"light", "lightshow ", "Lightshow", lights.Path()},  // tags compare without case
      {"HKeyE", "ending hotkey ", "Hotkey", FolderItem::DefaultFolder().Path()},
      {"Sound", "unknown file type ", "", FolderItem::DefaultFolder().Path()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag.toStdString());
    responder = testsupport::ScriptedResponder::Install();
    responder->answers = {"OK"};
    responder->files = {std::nullopt};
    // Starts with a stale pick, so that the check below proves a cancelled dialog leaves none
    // behind.
    manual = FolderItem(home);
    EXPECT_EQ(GetManualReplacementFile(c.tag, "Song", context), FolderItem());
    EXPECT_TRUE(manual.IsNull());
    ASSERT_EQ(responder->shown.size(), 1u);
    EXPECT_EQ(responder->shown[0].texts.value(0),
              "Can not find the " + c.words + "for \"Song\".\n\nWould you like to look for a replacement?");
    ASSERT_EQ(responder->fileRequests.size(), 1u);
    EXPECT_EQ(responder->fileRequests[0].startFolder, c.folder);
    EXPECT_EQ(responder->fileRequests[0].filter, c.filter);
  }
}

TEST_F(SavedFileReferenceTest, NamesFromDocumentsNeverLeaveTheKindsFolder) {
  // Files the hostile titles would reach if they were joined to the folder path.
  Make("Secret.lsh");
  Make("Lightshows/sub/Inner.lsh");
  // The last title hides its parent step behind a colon, where the part before it is dropped for
  // the lookup.
  const QString titles[] = {"../../etc/passwd", "../Secret", "sub/Inner", "..", "Old:../Secret"};
  for (const QString& title : titles) {
    SCOPED_TRACE(title.toStdString());
    responder = testsupport::ScriptedResponder::Install();
    // OK is ready to be pressed, so a wrongly offered file would be accepted and show up as a
    // result.
    responder->answers = {"OK"};
    EXPECT_EQ(SubstituteFile(title, FileKindTag::Light, context), FolderItem());
    EXPECT_TRUE(responder->shown.empty());
  }
}

}  // namespace
