// The application modules go back to their start-up state with the one reset
// every test begins with.
#include <gtest/gtest.h>

#include <QtTest/qtestkeyboard.h>
#include <QWidget>
#include <functional>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/MenuEnabling.h"
#include "app/PrefsStore.h"
#include "app/ShowSettings.h"
#include "app/util/FileLists.h"
#include "app/util/MP3Info.h"
#include "app/util/MediaFacts.h"
#include "app/util/SystemFacts.h"
#include "platform/MenuModel.h"
#include "platform/ModuleState.h"
#include "tests/support/ModuleResetCheck.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::FolderItem;

using testsupport::Differences;
using testsupport::ModuleCase;

// A mixer with fixed answers: every write reports success and is dropped, so a test that installs
// it leaves the machine's real volume alone. What the reset check compares is the object's
// identity, not its readings.
class SilentMixer : public GlobalMethods::SystemMixer {
 public:
  std::optional<double> Read() override { return 0.5; }
  bool Write(double) override { return true; }
  std::optional<bool> GetMute() override { return false; }
  bool SetMute(bool) override { return true; }
};

// The menu items as a text, for comparing two models item by item.
void Describe(const platform::MenuItem& item, const QString& path, QStringList& out) {
  // Walks depth first and in menu order, so two models give equal lists only if their items also
  // stand in the same order. The item passed in is not written out itself; an item without
  // children adds nothing.
  for (int i = 0; i < item.Count(); ++i) {
    const platform::MenuItem& child = *item.Item(i);
    // The path grows with each level: an item A captioned B under the root gives "/A|B", and its
    // child C captioned D gives "/A|B/C|D". An item that has moved to another parent therefore
    // reads differently even if nothing else about it changed.
    const QString here = path + QLatin1Char('/') + child.Name + QLatin1Char('|') + child.Caption;
    // The arg calls bind to the literal alone, before the path is put in front, so a percent sign
    // in a caption is never taken for a placeholder. Flags come out as 1 or 0.
    out << here + QStringLiteral(" keys=%1 enabled=%2 checked=%3 visible=%4 index=%5")
                      .arg(child.Shortcut.toString())
                      .arg(child.Enabled)
                      .arg(child.Checked)
                      .arg(child.Visible)
                      .arg(child.Index);
    Describe(child, here, out);
  }
}
QStringList Describe(platform::MenuModel& model) {
  QStringList out;
  Describe(model.Root(), QString(), out);
  return out;
}

// What the changes installed and what stays to be looked at afterwards.
struct Installed {
  // Held here so that the mixer outlives the reset. Otherwise its memory could be reused, and
  // comparing it with the current mixer afterwards would mean nothing.
  std::shared_ptr<GlobalMethods::SystemMixer> mixer;
  // Stays alive until the test ends, so the check that App() is null after the reset cannot be met
  // merely by the object's destruction.
  std::unique_ptr<Main> app;
  QWidget keyTarget;
};

// Each entry holds a name, a step that changes the module and a check of its start state. Several
// lambdas capture the argument by reference, so it must outlive the returned vector.
std::vector<ModuleCase> Cases(Installed& installed) {
  return {
      {"GlobalMethods.GlobalState",
       [] {
         // Each value set in a change step has to differ from the one its check expects; setting 0
         // or false here would let a reset that does nothing pass.
         GlobalMethods::ProcessorSpeed = 2400;
         GlobalMethods::FileValidityCheck = true;
         GlobalMethods::TheAudioFolder = FolderItem(testsupport::TestHome());
       },
       [] {
         return Differences()
             .Expect("ProcessorSpeed", GlobalMethods::ProcessorSpeed, 0)
             .Expect("FileValidityCheck", GlobalMethods::FileValidityCheck, false)
             .Expect("TheAudioFolder", GlobalMethods::TheAudioFolder, FolderItem())
             .Expect("PlayListEditor", GlobalMethods::PlayListEditor.isNull(), true);
       }},
      {"GlobalMethods.ShowSettings",
       [] {
         // This one starts as true, so false is the change; a reset that simply cleared all the
         // flags would fail the check.
         GlobalMethods::ShowTimeRemaining = false;
         GlobalMethods::StopButtonBehavior1 = true;
         GlobalMethods::ProgramIsQuitting = true;
       },
       [] {
         return Differences()
             .Expect("ShowTimeRemaining", GlobalMethods::ShowTimeRemaining, true)
             .Expect("StopButtonBehavior1", GlobalMethods::StopButtonBehavior1, false)
             .Expect("ProgramIsQuitting", GlobalMethods::ProgramIsQuitting, false);
       }},
      {"GlobalMethods.MediaFacts",
       [] {
         GlobalMethods::NumberOfAudioChannelsInfo = 2;
         GlobalMethods::AudioSampleSizeInfo = 16;
         GlobalMethods::AudioSampleRateInfo = 44100;
       },
       [] {
         return Differences()
             .Expect("NumberOfAudioChannelsInfo", GlobalMethods::NumberOfAudioChannelsInfo, 0)
             .Expect("AudioSampleSizeInfo", GlobalMethods::AudioSampleSizeInfo, 0)
             .Expect("AudioSampleRateInfo", GlobalMethods::AudioSampleRateInfo, 0.0);
       }},
      {"GlobalMethods.FileLists", [] { GlobalMethods::FileList.push_back(FolderItem(testsupport::TestHome())); },
       [] { return Differences().Expect("FileList", GlobalMethods::FileList.empty(), true); }},
      {"GlobalMethods.SystemFacts",
       [&] {
         installed.mixer = std::make_shared<SilentMixer>();
         GlobalMethods::SetSystemMixer(installed.mixer);
         GlobalMethods::SystemVolumeIsObtainable = true;
       },
       [&] {
         Differences found;
         // The check also has to hold before the change step has run, when installed.mixer is
         // still null; only then is the comparison of mixers left out.
         found.Expect("SystemVolumeIsObtainable", GlobalMethods::SystemVolumeIsObtainable, false);
         // Until something is installed the system's own mixer is opened.
         if (installed.mixer) found.Expect("mixer", GlobalMethods::CurrentSystemMixer() == installed.mixer, false);
         return found;
       }},
      {"MP3Info",
       [] {
         MP3Info::CreateGenreArray();
         // The reading comes before the assignments below, so the values set by hand stand
         // whatever it leaves in the record.
         MP3Info::MP3Info(FolderItem(testsupport::WriteFile(QStringLiteral("Song.mp3"), "not really")));
         MP3Info::Genre = 17;
         MP3Info::GenreString = QStringLiteral("Rock");
         MP3Info::ok = true;
         MP3Info::filesize = 10;
         // The pixels are never filled in; it matters only that the image is not null.
         MP3Info::Songpicture = QImage(4, 4, QImage::Format_RGB32);
         // Pointers are listed so that the loop writes to the module's own variables and not to
         // copies.
         for (QString* text : {&MP3Info::Artist, &MP3Info::Album, &MP3Info::Year, &MP3Info::comment, &MP3Info::Track,
                               &MP3Info::encoder, &MP3Info::TagVersion, &MP3Info::UnsynchronizedLyrics,
                               &MP3Info::MPEGVersion, &MP3Info::layer, &MP3Info::bitrate, &MP3Info::frequency,
                               &MP3Info::ChannelMode})
           *text = QStringLiteral("x");
       },
       [] {
         Differences found;
         found.Expect("file", MP3Info::file, FolderItem())
             .Expect("Genre", MP3Info::Genre, -1)
             .Expect("filesize", MP3Info::filesize, 0)
             .Expect("ok", MP3Info::ok, false)
             .Expect("Songpicture", MP3Info::Songpicture.isNull(), true)
             .Expect("GenreArray", MP3Info::GenreArray.isEmpty(), true);
         // Pairing each text with its name lets a failed check say which field was left filled.
         const std::pair<const char*, const QString*> texts[] = {
             {"Title", &MP3Info::Title},         {"Artist", &MP3Info::Artist},
             {"Album", &MP3Info::Album},         {"Year", &MP3Info::Year},
             {"comment", &MP3Info::comment},     {"Track", &MP3Info::Track},
             {"GenreString", &MP3Info::GenreString}, {"encoder", &MP3Info::encoder},
             {"TagVersion", &MP3Info::TagVersion}, {"UnsynchronizedLyrics", &MP3Info::UnsynchronizedLyrics},
             {"MPEGVersion", &MP3Info::MPEGVersion}, {"layer", &MP3Info::layer},
             {"bitrate", &MP3Info::bitrate},     {"frequency", &MP3Info::frequency},
             {"ChannelMode", &MP3Info::ChannelMode}};
         for (const auto& [name, text] : texts) found.Expect(name, text->isEmpty(), true);
         return found;
       }},
      {"PrefsStore",
       [] {
         // Binding the store and adding one entry gives both halves of the check, IsBound and
         // Names, something to undo.
         PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
         PrefsStore::SetPrefString(QStringLiteral("Name"), QStringLiteral("value"));
       },
       [] {
         return Differences()
             .Expect("bound", PrefsStore::IsBound(), false)
             .Expect("names", PrefsStore::Names(), QStringList());
       }},
      {"MainMenu",
       [] {
         platform::MenuModel& menu = MainMenu::Menu();
         menu.SetChecked(QStringLiteral("FileShowClock"), true);
         menu.SetEnabled(QStringLiteral("FileNewPlaylist"), false);
         // The result of Find is used at once, so this name, like WindowMenu below, must exist in
         // the built menu bar.
         menu.Find(QStringLiteral("FileOpenRecentPlaylist"))->RemoveAll();
         menu.Find(QStringLiteral("WindowMenu"))->Append(QStringLiteral("Entry"), QStringLiteral("A window"));
         menu.SetApplicationHandler(QStringLiteral("FileSave"), [](int) { return true; });
         // Unlike the handler above, which must be gone after the reset, this hook is expected to
         // be set again, so clearing it is the change.
         menu.EnableMenuItems = nullptr;
       },
       [] {
         // A newly built model serves as the reference, so the expected items need not be listed
         // here and the check follows later changes to the menu bar.
         platform::MenuModel built;
         MainMenu::BuildMenuBar(built);
         platform::MenuModel& menu = MainMenu::Menu();
         return Differences()
             .Expect("items", Describe(menu), Describe(built))
             .Expect("application handler", menu.Dispatch(QStringLiteral("FileSave")), false)
             .Expect("enabling hook", static_cast<bool>(menu.EnableMenuItems), true);
       }},
      {"MenuEnabling",
       [&] {
         // Watching has to start before the key press, or the press would go unnoticed and the
         // check would prove nothing.
         MenuEnabling::WatchKeys();
         installed.keyTarget.show();
         // No release is sent, so the key still counts as held when the reset comes.
         QTest::keyPress(&installed.keyTarget, Qt::Key_PageDown);
       },
       [] { return Differences().Expect("held key", MenuEnabling::KeyIsDown(Qt::Key_PageDown), false); }},
      {"Main", [&] { installed.app = std::make_unique<Main>(); },
       [] { return Differences().Expect("application object", App(), nullptr); }},
  };
}

TEST(ModuleReset, ApplicationModulesStartFreshAndReturnToTheirStartState) {
  // Declared before the cases, and so destroyed after them, because their lambdas refer to it.
  Installed installed;
  const std::vector<ModuleCase> cases = Cases(installed);
  testsupport::ExpectFreshChangedAndResetBack(cases);
}

TEST(ModuleReset, TheMenuModelIsKeptSoThatMenuBarsStayAttached) {
  platform::MenuModel& before = MainMenu::Menu();
  int changes = 0;
  // As the connection's context object, it ends the connection when it is destroyed. The menu
  // model outlives this test, and without the context a later signal would write to a counter that
  // no longer exists.
  QObject listener;
  QObject::connect(&before, &platform::MenuModel::ModelChanged, &listener, [&] { ++changes; });
  platform::ResetAllModules();
  // Comparing addresses shows that the model was refilled in place; a replaced one would leave the
  // reference and the connection above pointing at the old object.
  EXPECT_EQ(&MainMenu::Menu(), &before);
  // The views are told to show the fresh items.
  EXPECT_GT(changes, 0);
}

TEST(ModuleReset, AReadingAfterAResetStartsFromAnEmptyRecord) {
  MP3Info::CreateGenreArray();
  MP3Info::Title = QStringLiteral("Left over");
  MP3Info::Genre = 3;
  MP3Info::ResetInfo();
  // ResetInfo empties the record but keeps the genre table; the module's
  // reset empties both.
  EXPECT_TRUE(MP3Info::Title.isEmpty());
  // Empty is -1 and not 0, since 0 is itself a valid ID3 genre number.
  EXPECT_EQ(MP3Info::Genre, -1);
  // The full table is checked here so that finding it empty after the module reset is a real
  // change.
  EXPECT_EQ(MP3Info::GenreArray.size(), 81);
  platform::ResetAllModules();
  EXPECT_TRUE(MP3Info::GenreArray.isEmpty());
}

}  // namespace
