// The commands a musician can give while a show plays (the menu commands
// enabled then and so their key shortcuts, the pedals, the song's volume and
// tuning, its ending and its rating, and what the mouse reaches: the
// playlist's cells and rows, the song buttons and their menus, the header's
// sliders and readout, the transport, the lyric pane and the lyric window,
// the library's lock) make the show's thread open, read, write, sync or look
// at no file and wait for no database: what they change is written by a
// worker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QTableView>
#include <QtTest/qtestmouse.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <functional>
#include <string>

#include "app/GlobalState.h"
#include "app/MainMenu.h"
#include "app/MenuEnabling.h"
#include "app/PrefsStore.h"
#include "engine/HeaderReadouts.h"
#include "engine/PedalCueTables.h"
#include "engine/ui/SongVolumePopups.h"
#include "footcontroller/PedalDispatch.h"
#include "footcontroller/PedalMapping.h"
#include "lyrics/LyricFile.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricSaves.h"
#include "lyrics/ui/LyricDisplayWindow.h"
#include "midi/MIDIPlayer.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/FolderItem.h"
#include "platform/Keys.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/widgets/RichTextField.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/SongDatabase.h"
#include "playlist/SongWrites.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "preferences/ui/PreferencesWindow.h"
#include "playlist/ButtonViewGrid.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistRow.h"
#include "songinfo/ui/InfoWindow.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/SmfWriter.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/controls/SuperSlider.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// Foot controller button 1 pressed, holding the function.
std::function<void(RunWindow&)> Pedal(GlobalMethods::PedalFunction function) {
  return [function](RunWindow& w) {
    GlobalMethods::PedalCues().PedalChoice[PedalDispatch::ActiveSlot(1, w.ButtonToggleState[1])] = function;
    w.FootControllerButtonPressed(1);
  };
}

// The key as the main window passes it on to the song view.
std::function<void(RunWindow&)> Key(int key) {
  return [key](RunWindow& w) { w.HandlePlayListKeypress(QString(QChar(key))); };
}

class ShowCommandsFilesTest : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    MIDIPlayer::MIDIFileDestination = -1;
    DatabaseModule::CreateNewDatabase();
    DatabaseModule::OpenDatabase();
    ASSERT_TRUE(DatabaseModule::SongDatabase());
    // The show plays from the library's view of every song: what its songs
    // change goes to the song database.
    platform::ListBox* library = window->PlayListLibraryList;
    library->Change = nullptr;
    library->DeleteAllRows();
    for (const char* name : {"All Songs in Library", "All Audio in Library", "All MIDI in Library", "Top 25 Most Played"})
      library->AddRow(QStringList{QString::fromLatin1(name), QString()});
    library->SetListIndex(0);
    GlobalMethods::TheAudioFolder = platform::FolderItem(QDir(testsupport::TestHome()).filePath(QStringLiteral("media")));
    ASSERT_TRUE(GlobalMethods::TheAudioFolder.CreateAsFolder());
    PrefsStore::SetPrefBoolean(QStringLiteral("SongRating"), true);
  }
  void TearDown() override {
    platform::ContextualMenu::SetChooser({});
    LyricSaves::Finish();
    ShowFixture::TearDown();
    DatabaseModule::CloseDatabase();
  }

  // A show of a long song with a lyric file, playing; what choosing and
  // starting it read is read.
  void StartShow() {
    if (window->ShowIsRunning) return;
    if (window->Playlist->ListCount() == 0) {
      AddSong("Ballad", "On", 60.0);
      WriteSongLyrics("Ballad", {{0.0, "First line"}, {1.0, "Second line"}});
      AddSong("Second", "On", 60.0);
      WriteSongLyrics("Second", {{0.0, "Its first line"}});
      AddSong("Third", "On", 60.0);
      window->RenumberPlaylist();
      // The songs of the library's view have their records.
      for (int row = 0; row < window->Playlist->ListCount(); ++row) DatabaseModule::SaveSongToDatabase(row);
      ASSERT_TRUE(DatabaseModule::FlushSongWrites());
    }
    window->Playlist->SetListIndex(0);
    Run(0.2);
    window->PlayButtonPressed();
    Run(0.2);
  }

  // Whether the main menu's command is enabled, as the menus show it with
  // the main window in front.
  bool MenuEnabled(const QString& name) {
    MenuEnabling::EnableMenuItems(window);
    const platform::MenuItem* item = MainMenu::Menu().Find(name);
    if (!item) return false;
    for (; item; item = item->Parent())
      if (!item->Enabled) return false;
    return true;
  }

  // The menu command as choosing it (or its shortcut) gives it: to the
  // front window, then to the application. A window not in front is handed
  // it first as if it were.
  void Choose(const QString& name) {
    if (QApplication::activeWindow() == window || !window->HandleMenuCommand(name, -1))
      MainMenu::Menu().Dispatch(name);
  }

  // The main window on the screen, as the musician sees it.
  void ShowWindow() {
    window->resize(1280, 720);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->PlayListColumnSetup();
    QApplication::processEvents();
  }

  QWidget* Viewport() { return window->Playlist->View()->viewport(); }
  QRect CellRect(int row, int column) {
    QTableView* view = window->Playlist->View();
    return view->visualRect(view->model()->index(row, column));
  }
  void ClickCell(int row, int column, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(Viewport(), button, {}, CellRect(row, column).center());
  }
  // A move with the left button held, as a hand drags.
  static void MoveHeld(QWidget* widget, QPoint to) {
    QMouseEvent move(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
  }
  static void Drag(QWidget* widget, QPoint from, QPoint to) {
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    MoveHeld(widget, from + QPoint(0, 12));
    MoveHeld(widget, (from + to) / 2);
    MoveHeld(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
  }
  static void Click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(widget, button, {}, widget->rect().center());
  }
  // A transport button held for a while on the hand clock (its state read
  // then), then let go.
  void Hold(QWidget* button) {
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    Run(0.05);
    heldState = window->TransportMoving;
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
  }
  // The song's pop-up opened by its button, its slider clicked near its foot
  // (a page down), and closed again.
  static void ClickPopUpSlider(QWidget* button, SongSettingPopupWindow* popUp) {
    Click(button);
    EXPECT_TRUE(popUp->isVisible());
    QSlider* slider = popUp->Slider1;
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() - 3));
    popUp->hide();
  }

  // Where the song's button (1 for the first row) shows its body.
  QPoint ButtonBody(int n) {
    const ButtonViewGrid::ButtonGrid& grid = window->ButtonViewCanvas1->Grid();
    const ButtonViewGrid::ButtonViewButton* b = grid.Button(n);
    if (!b) return {};
    return ButtonViewGrid::PictureRect(b->x, b->y, grid.ButtonWidth, grid.ButtonHeight).center();
  }
  // Two presses on the row's song button a moment apart, the show sounding
  // between them; what is heard from then on is recorded.
  void DoublePressOn(int row) {
    for (int press = 0; press < 2; ++press) {
      if (press > 0) Run(0.05);
      QTest::mousePress(window->ButtonViewCanvas1, Qt::LeftButton, {}, ButtonBody(row + 1));
      QTest::mouseRelease(window->ButtonViewCanvas1, Qt::LeftButton, {}, ButtonBody(row + 1));
      EXPECT_EQ(window->Playlist->ListIndex(), row) << "the press did not select its song";
    }
    out->ClearRecorded();
    out->SetRecording(true);
  }
  // The row's song is the one heard since, from its start.
  void ExpectHeardFromItsStart(int row) {
    out->SetRecording(false);
    EXPECT_EQ(Playing(), row);
    const platform::media::MoviePlayer* sounding = window->SoundingPlayer();
    ASSERT_TRUE(sounding->HasMovie());
    EXPECT_EQ(sounding->GetMovie()->Path(),
              ResolveSavedFileReference(window->Playlist->Cell(row, PlaylistRow::SongFilename)).Path());
    EXPECT_TRUE(sounding->isPlaying());
    const double position = sounding->Position();
    EXPECT_LT(position, 0.1) << "not heard from its start";
    const std::vector<float>& heard = out->Recorded();
    ASSERT_GE(heard.size(), size_t(2));
    EXPECT_NE(mediatest::FirstSound(heard), heard.size() / 2) << "nothing heard";
    EXPECT_NEAR(double(mediatest::RampIndex(heard[heard.size() - 2])), position * platform::media::kSampleRate, 2)
        << "the last frame heard is not the song's";
  }
  // A show of four songs ("Opener", "Playing", "Pressed", "After") playing
  // the second, with `ending`: on the song player, or handed over to the
  // looper's second player after the short first.
  void PlayTheSecondOfFour(bool handedOver, const char* ending, bool buttonView) {
    window->Playlist->DeleteAllRows();
    AddSong("Opener", "Off", 0.3);
    AddSong("Playing", ending, 60.0);
    AddSong("Pressed", "On", 60.0);
    AddSong("After", "On", 60.0);
    window->RenumberPlaylist();
    for (int row = 0; row < window->Playlist->ListCount(); ++row) DatabaseModule::SaveSongToDatabase(row);
    ASSERT_TRUE(DatabaseModule::FlushSongWrites());
    if (buttonView)
      window->ShowButtonView();
    else
      window->ShowPlaylistView();
    window->Playlist->SetListIndex(handedOver ? 0 : 1);
    Run(0.2);
    window->PlayButtonPressed();
    for (int ms = 0; ms < 1000 && Playing() != 1; ++ms) Run(0.001);
    Run(0.5);
    ASSERT_EQ(Playing(), 1);
    ASSERT_TRUE(window->ShowIsRunning);
    EXPECT_EQ(window->SoundingPlayer() == window->MovieLooper2, handedOver);
  }
  void StopTheShow() {
    window->StopButtonPressed();
    for (int ms = 0; ms < 200 && window->ShowIsRunning; ++ms) Run(0.001);
    ASSERT_FALSE(window->ShowIsRunning);
    Run(0.4);  // the next press is no double press
  }
  const ButtonViewGrid::ButtonViewButton& Button(int n) {
    static const ButtonViewGrid::ButtonViewButton none{};
    const ButtonViewGrid::ButtonViewButton* b = window->ButtonViewCanvas1->Grid().Button(n);
    return b ? *b : none;
  }

  // The musician's choice in the pop-up menus from now on: the item chosen
  // by `pick`; each menu shown is counted.
  void Choosing(std::function<QAction*(QMenu&)> pick) {
    platform::ContextualMenu::SetChooser([this, pick](QMenu& menu) {
      ++menusShown;
      return pick(menu);
    });
  }
  void ChoosingItem(const QStringList& captions) {
    Choosing([captions](QMenu& menu) { return platform::ContextualMenu::FindItem(menu, captions); });
  }

  int Playing() const { return window->IndexOfPlayingSong; }
  // Where the song that sounds is (the looper's copy once a loop plays).
  double Position() const { return window->SoundingPlayer()->Position(); }

  // What a row saw before its command, for its check after.
  QString seenText;
  int seenNumber = 0;
  double seenPosition = 0;
  bool seenFlag = false;
  bool heldState = false;
  QSize seenSize;
  int menusShown = 0;

  // A failed save is told, once the worker has tried it, in a stage notice
  // that does not wait; the show plays on.
  void ExpectToldOnTheStage(const QString& words) {
    const auto told = [&] {
      for (const platform::Dialogs::Shown& shown : responder->shown)
        if (shown.texts.join(' ').contains(words)) return &shown;
      return static_cast<const platform::Dialogs::Shown*>(nullptr);
    };
    EXPECT_TRUE(mediatest::Eventually([&] {
      Run(0.01);
      QCoreApplication::processEvents();
      return told() != nullptr;
    })) << "the failed save was never told";
    if (const platform::Dialogs::Shown* shown = told()) {
      EXPECT_EQ(shown->window, "StageNotice");
      EXPECT_FALSE(shown->modal);
    }
    EXPECT_TRUE(window->ShowIsRunning);
  }

  QString LyricFileText() {
    return QString::fromUtf8(testsupport::ReadFile(LyricFile::FileForTitle("Ballad", LyricFile::Kind::Version4).Path()));
  }
};

TEST_F(ShowCommandsFilesTest, NoCommandGivenDuringAShowTouchesAFileOnTheShowsThread) {
  struct Command {
    const char* name;
    const char* menu = nullptr;  // the main menu's item, or none
    std::function<void(RunWindow&)> give = nullptr;
    // What the musician did before the show, in a show of its own.
    std::function<void(RunWindow&)> before = nullptr;
    // What the command did, seen once it has run: the click reached its
    // control.
    std::function<void(RunWindow&)> done = nullptr;
  };
  // A command that flips what `state` reads; seen before it and after.
  const auto Flips = [this](const char* name, std::function<bool()> state, std::function<void(RunWindow&)> give) {
    return Command{.name = name,
                   .give =
                       [this, state, give](RunWindow& w) {
                         seenFlag = state();
                         give(w);
                       },
                   .done = [this, state](RunWindow&) { EXPECT_NE(state(), seenFlag); }};
  };
  // A command that changes the playing row's cell in `column`.
  const auto ChangesPlayingCell = [this](const char* name, int column, std::function<void(RunWindow&)> give) {
    return Command{.name = name,
                   .give =
                       [this, column, give](RunWindow& w) {
                         seenText = w.Playlist->Cell(Playing(), column);
                         give(w);
                       },
                   .done = [this, column](RunWindow& w) { EXPECT_NE(w.Playlist->Cell(Playing(), column), seenText); }};
  };
  // A transport button held: the song is moved while it is held, and no
  // longer once it is let go.
  const auto HeldButton = [this](const char* name, std::function<QWidget*(RunWindow&)> button) {
    return Command{.name = name,
                   .give = [this, button](RunWindow& w) { Hold(button(w)); },
                   .done =
                       [this](RunWindow& w) {
                         EXPECT_TRUE(heldState) << "the song was not moved while the button was held";
                         EXPECT_FALSE(w.TransportMoving);
                       }};
  };
  ShowWindow();
  const std::vector<Command> commands = {
      {"Lyrics > Bigger (Ctrl+=)", "LyricsBigger", nullptr},
      {"Lyrics > Smaller (Ctrl+-)", "LyricsSmaller", nullptr},
      {"Lyrics > Bigger again", "LyricsBigger", nullptr},
      {"Lyrics > Manual Control", "ManualControlMenu", nullptr},
      {"Lyrics > Lyrics Down", "LyricsDownMenu", nullptr},
      {"Lyrics > Lyrics Up", "LyricsUpMenu", nullptr},
      {"File > Show Next Song", "FileShowNextSong", nullptr},
      {"File > Show Clock", "FileShowClock", nullptr},
      {"File > Show Button Status", "FileShowButtonStatus", nullptr},
      {"File > Reconnect Foot Controller", "FileReconnectFootController", nullptr},
      {"Audio > Ending > Loop And Continue", "EndingLoopAndContinue", nullptr},
      {"Audio > Ending > Continue", "EndingContinue", nullptr},
      {"Audio > Ending > Stop", "EndingStop", nullptr},
      {"the song's volume slider", nullptr, [](RunWindow& w) { w.ApplySongVolume(80); }},
      {"the song's tuning slider", nullptr, [](RunWindow& w) { w.ApplySongTuning(3); }},
      {"the pedal's Volume Up", nullptr, Pedal(GlobalMethods::kPedalVolumeUp)},
      {"the pedal's Volume Down", nullptr, Pedal(GlobalMethods::kPedalVolumeDown)},
      {"the pedal's Scroll Down", nullptr, Pedal(GlobalMethods::kPedalScrollDown)},
      {"the pedal's Scroll Up", nullptr, Pedal(GlobalMethods::kPedalScrollUp)},
      {"the pedal's Scroll Stop", nullptr, Pedal(GlobalMethods::kPedalScrollStop)},
      {"the pedal's Fog On", nullptr, Pedal(GlobalMethods::kPedalFogOn)},
      {"the pedal's Fog Off", nullptr, Pedal(GlobalMethods::kPedalFogOff)},
      {"the pedal's MIDI Event", nullptr, Pedal(GlobalMethods::kPedalMIDIEvent)},
      {"the pedal's Light Scene", nullptr, Pedal(GlobalMethods::kPedalLightScene)},
      {"the pedal's Hotkey Event", nullptr, Pedal(GlobalMethods::kPedalHotkeyEvent)},
      {"the pedal's Lyrics Down", nullptr, Pedal(GlobalMethods::kPedalLyricsDown)},
      {"the pedal's Lyrics Up", nullptr, Pedal(GlobalMethods::kPedalLyricsUp)},
      {"the Down key", nullptr, Key(platform::Keys::Down)},
      {"the Up key", nullptr, Key(platform::Keys::Up)},
      {"the Page Down key", nullptr, Key(platform::Keys::PageDown)},
      {"the Page Up key", nullptr, Key(platform::Keys::PageUp)},
      {"the End key", nullptr, Key(platform::Keys::End)},
      {"the Home key", nullptr, Key(platform::Keys::Home)},
      {"a song's title typed", nullptr, [](RunWindow& w) { w.HandlePlayListKeypress(QStringLiteral("S")); }},
      // The playlist under the mouse.
      {.name = "a click on another row",
       .give = [this](RunWindow&) { ClickCell(2, PlaylistRow::Song); },
       .done = [](RunWindow& w) { EXPECT_EQ(w.Playlist->ListIndex(), 2); }},
      ChangesPlayingCell("a click on the playing row's ending cell", PlaylistRow::StopOnOff,
                         [this](RunWindow&) { ClickCell(Playing(), PlaylistRow::End); }),
      ChangesPlayingCell("a click on the playing row's rating", PlaylistRow::Rating,
                         [this](RunWindow&) {
                           const QRect cell = CellRect(Playing(), PlaylistRow::Rating);
                           QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(cell.left() + cell.width() / 4, cell.center().y()));
                         }),
      ChangesPlayingCell("the playing row's rating dragged along its stars", PlaylistRow::Rating,
                         [this](RunWindow&) {
                           const QRect cell = CellRect(Playing(), PlaylistRow::Rating);
                           const int y = cell.center().y();
                           QTest::mousePress(Viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 2, y));
                           MoveHeld(Viewport(), QPoint(cell.center().x(), y));
                           MoveHeld(Viewport(), QPoint(cell.right() - 2, y));
                           QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 2, y));
                         }),
      {.name = "a double click on a playlist row",
       .give = [this](RunWindow&) { QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, CellRect(1, PlaylistRow::Song).center()); },
       .done =
           [](RunWindow& w) {
             EXPECT_EQ(w.Playlist->ListIndex(), 1);
             // Its song's information is not opened in a show, as the menu's
             // Get Info is not.
             for (QWidget* top : QApplication::topLevelWidgets())
               if (auto* info = qobject_cast<InfoWindow*>(top)) {
                 EXPECT_FALSE(info->isVisible()) << "the song's information opened during the show";
                 info->close();
               }
           }},
      {.name = "a row dragged within the playlist",
       .give =
           [this](RunWindow&) {
             const QRect second = CellRect(1, PlaylistRow::Song);
             Drag(Viewport(), CellRect(2, PlaylistRow::Song).center(), QPoint(second.center().x(), second.top() + 2));
           },
       .done =
           [this](RunWindow& w) {
             EXPECT_EQ(w.Playlist->Cell(1, PlaylistRow::Song), "Third");
             EXPECT_EQ(w.Playlist->Cell(2, PlaylistRow::Song), "Second");
             EXPECT_EQ(w.Playlist->Cell(Playing(), PlaylistRow::Song), "Ballad");
           }},
      {.name = "a right click on the playlist",
       .give =
           [this](RunWindow& w) {
             menusShown = 0;
             seenNumber = w.Playlist->ListIndex();
             ChoosingItem({});
             ClickCell(2, PlaylistRow::Song, Qt::RightButton);
           },
       .done =
           [this](RunWindow& w) {
             // The playlist's own menu (adding, removing, editing) is not
             // offered in a show: the click leaves the selection.
             EXPECT_EQ(menusShown, 0);
             EXPECT_EQ(w.Playlist->ListIndex(), seenNumber);
           }},
      // The header and the transport under the mouse.
      Flips("a click on the time readout", [this] { return window->TimeCounterReversed; },
            [](RunWindow& w) {
              QTest::mouseClick(w.HeaderControlsBackground, Qt::LeftButton, {}, HeaderReadouts::TimeReadoutRect().center());
            }),
      {.name = "a click on the global tuning slider",
       .give =
           [this](RunWindow& w) {
             seenNumber = w.GlobalTuning->Value();
             QTest::mouseClick(w.GlobalTuning, Qt::LeftButton, {}, QPoint(w.GlobalTuning->width() / 4, w.GlobalTuning->height() / 2));
           },
       .done = [this](RunWindow& w) { EXPECT_NE(w.GlobalTuning->Value(), seenNumber); }},
      ChangesPlayingCell("the song's volume pop-up, its slider clicked", PlaylistRow::Vol,
                         [](RunWindow& w) { ClickPopUpSlider(w.VolumeSliderButton, w.VolumeControlWindow); }),
      ChangesPlayingCell("the song's tuning pop-up, its slider clicked", PlaylistRow::Tun,
                         [](RunWindow& w) { ClickPopUpSlider(w.TunerSliderButton, w.TuningControlWindow); }),
      Flips("the tuner's button clicked", [this] { return window->TunerStatus; },
            [](RunWindow& w) { Click(w.PlayTunerButton); }),
      Flips("the tuner's button clicked again", [this] { return window->TunerStatus; },
            [](RunWindow& w) { Click(w.PlayTunerButton); }),
      {.name = "the tuner's options: Set Left Locator",
       .give =
           [this](RunWindow& w) {
             seenPosition = w.TuningLoopLeftPosition;
             ChoosingItem({QStringLiteral("Set Left Locator")});
             Click(w.TunerOptionsButton);
           },
       .done = [this](RunWindow& w) { EXPECT_NE(w.TuningLoopLeftPosition, seenPosition); }},
      HeldButton("Rewind held", [](RunWindow& w) { return w.Rewind; }),
      HeldButton("Fast Forward held", [](RunWindow& w) { return w.FastForward; }),
      {.name = "Back to the start clicked",
       .give = [](RunWindow& w) { Click(w.RewindAll); },
       .done = [this](RunWindow&) { EXPECT_LT(Position(), 0.1); }},
      Flips("a click on the lyric pane", [] { return GlobalMethods::FullScreenLyrics; },
            [](RunWindow& w) { Click(w.LyricDisplay->viewport()); }),
      Flips("a click on the full-screen lyric pane", [] { return GlobalMethods::FullScreenLyrics; },
            [](RunWindow& w) { Click(w.LyricDisplay->viewport()); }),
      Flips("the playlist's expand button clicked", [this] { return window->PlayListExpanded; },
            [](RunWindow& w) { Click(w.PlayListExpandButton); }),
      Flips("the playlist's expand button clicked again", [this] { return window->PlayListExpanded; },
            [](RunWindow& w) { Click(w.PlayListExpandButton); }),
      {.name = "the library's lock clicked open, a playlist file open",
       .give = [](RunWindow& w) { Click(w.LockButton); },
       .before =
           [](RunWindow& w) {
             w.PlaylistFilename = platform::FolderItem(testsupport::WriteFile(QStringLiteral("Playlists/Stage.pls"), "QRVNVersion4\n"));
             w.LockButton->SetValue(true);
           },
       .done =
           [](RunWindow& w) {
             EXPECT_FALSE(w.LockButton->Value());
             EXPECT_TRUE(mediatest::Eventually([&w] {
               QCoreApplication::processEvents();
               return testsupport::ReadFile(w.PlaylistFilename.Path()).contains("Ballad");
             })) << "the playlist was never written";
             w.PlaylistFilename = platform::FolderItem();
           }},
      {"the playing row's rating", nullptr,
       [](RunWindow& w) {
         w.RatingDragRow = 0;
         w.RatingDragLeft = 0;
         w.RateFromPointer(w.Playlist->ColumnWidthActual(PlaylistRow::Rating) / 2);
       }},
      {"the playing row's ending cell", nullptr, [](RunWindow& w) { w.StepEndingOfRow(0); }},
      // Those that change what the window shows come last.
      {"File > Toggle View", "FileToggleView", nullptr},
      {"the Right key in the button view", nullptr, Key(platform::Keys::Right)},
      {"the Left key in the button view", nullptr, Key(platform::Keys::Left)},
      {"the Down key in the button view", nullptr, Key(platform::Keys::Down)},
      {.name = "a click on a song's button",
       .give = [this](RunWindow& w) { QTest::mouseClick(w.ButtonViewCanvas1, Qt::LeftButton, {}, ButtonBody(3)); },
       .done = [](RunWindow& w) { EXPECT_EQ(w.Playlist->ListIndex(), 2); }},
      {.name = "a double press on another song's button",
       .give =
           [this](RunWindow&) {
             seenNumber = Playing() == 1 ? 2 : 1;
             // Long enough after the click before it to be a press of its own.
             Run(0.4);
             DoublePressOn(seenNumber);
           },
       // The song playing one that stops at its end (a loop would play out
       // its pass first).
       .before = [](RunWindow& w) { w.Playlist->SetCell(0, PlaylistRow::StopOnOff, QStringLiteral("On")); },
       .done = [this](RunWindow&) { ExpectHeardFromItsStart(seenNumber); }},
      Flips("the button view's lock clicked", [this] { return window->ButtonViewCanvas1->PositionEditingEnabled; },
            [](RunWindow& w) { Click(w.LockBtn); }),
      {.name = "a song's button dragged to another place",
       .give =
           [this](RunWindow& w) {
             if (!w.ButtonViewCanvas1->PositionEditingEnabled) Click(w.LockBtn);
             seenNumber = Button(3).ButtonPositionNumber;
             Drag(w.ButtonViewCanvas1, ButtonBody(3), ButtonBody(1));
           },
       .done = [this](RunWindow&) { EXPECT_NE(Button(3).ButtonPositionNumber, seenNumber); }},
      {.name = "a song's button's own menu: a colour",
       .give =
           [this](RunWindow& w) {
             Choosing([](QMenu& menu) { return menu.actions().value(menu.actions().size() - 2); });
             QTest::mouseClick(w.ButtonViewCanvas1, Qt::RightButton, {}, ButtonBody(2));
           },
       .done = [this](RunWindow&) { EXPECT_EQ(Button(2).ButtonColor, 4); }},
      {.name = "the button view's menu: Columns, 2",
       .give =
           [this](RunWindow& w) {
             ChoosingItem({QStringLiteral("Columns"), QStringLiteral("2")});
             Click(w.ButtonViewActionButton);
           },
       .done = [](RunWindow& w) { EXPECT_EQ(w.ButtonViewCanvas1->Grid().ColumnCount, 2); }},
      {.name = "the button view's menu: Button Size, Large",
       .give =
           [this](RunWindow& w) {
             ChoosingItem({QStringLiteral("Button Size"), QStringLiteral("Large")});
             Click(w.ButtonViewActionButton);
           },
       .done = [](RunWindow& w) { EXPECT_EQ(w.ButtonViewCanvas1->Grid().ButtonHeight, 65); }},
      {.name = "the button view's menu: Match Playlist Order",
       .give =
           [this](RunWindow& w) {
             ChoosingItem({QStringLiteral("Match Playlist Order")});
             Click(w.ButtonViewActionButton);
           },
       .done = [this](RunWindow&) {
         for (int n = 1; n <= 3; ++n) EXPECT_EQ(Button(n).ButtonPositionNumber, n);
       }},
      {.name = "the playlist view's button",
       .give = [](RunWindow& w) { Click(w.ShowPlayListButton); },
       .done = [](RunWindow& w) { EXPECT_FALSE(w.ShowingButtonView); }},
      {.name = "the button view's button",
       .give = [](RunWindow& w) { Click(w.ShowButtonViewButton); },
       .done = [](RunWindow& w) { EXPECT_TRUE(w.ShowingButtonView); }},
      {"the pedal's Lyric Zoom", nullptr, Pedal(GlobalMethods::kPedalLyricZoom)},
      {"Lyrics > Full Screen", "FullScreenMenu", nullptr},
      {"Lyrics > Lyric Window", "LyricsSeparateWindow", nullptr},
      {.name = "the lyric window resized",
       .give =
           [this](RunWindow&) {
             LyricDisplayWindow* lyrics = GlobalMethods::AltLyricDisplay;
             ASSERT_TRUE(lyrics);
             seenSize = lyrics->LyricDisplay->size();
             lyrics->resize(lyrics->size() + QSize(120, 60));
           },
       .done =
           [this](RunWindow&) {
             ASSERT_TRUE(GlobalMethods::AltLyricDisplay);
             EXPECT_NE(GlobalMethods::AltLyricDisplay->LyricDisplay->size(), seenSize);
           }},
      {.name = "a click in the lyric window",
       .give =
           [](RunWindow&) {
             ASSERT_TRUE(GlobalMethods::AltLyricDisplay);
             Click(GlobalMethods::AltLyricDisplay->LyricDisplay->viewport());
           },
       .done =
           [](RunWindow& w) {
             // The window takes the click and keeps its lyric; the keyboard
             // stays with the main window.
             ASSERT_TRUE(GlobalMethods::AltLyricDisplay);
             EXPECT_TRUE(GlobalMethods::AltLyricDisplay->isVisible());
             EXPECT_FALSE(GlobalMethods::AltLyricDisplay->LyricDisplay->GetRTF().isEmpty());
             QWidget* focused = QApplication::focusWidget();
             EXPECT_TRUE(!focused || focused->window() == &w);
           }},
      {.name = "the lyric window closed",
       .give = [](RunWindow&) { GlobalMethods::AltLyricDisplay->close(); },
       .done = [](RunWindow&) { EXPECT_FALSE(GlobalMethods::AltLyricDisplayShown); }},
      {"closing the Preferences window opened before the show", nullptr,
       [](RunWindow&) {
         PrefsStore::SetPrefString(QStringLiteral("SetDuringTheShow"), QStringLiteral("yes"));
         PreferencesWindow::Shared()->close();
       },
       [](RunWindow& w) { ASSERT_TRUE(w.HandleMenuCommand(QStringLiteral("EditPreferences"), -1)); }},
  };
  for (const Command& command : commands) {
    SCOPED_TRACE(command.name);
    if (command.before) {
      window->StopButtonPressed();
      Run(0.1);
      command.before(*window);
      Run(0.1);
    }
    StartShow();
    ASSERT_TRUE(window->ShowIsRunning);
    if (command.menu) {
      ASSERT_TRUE(MenuEnabled(QString::fromUtf8(command.menu))) << "not enabled during a show";
    }
    testsupport::FileCalls calls;
    if (command.menu)
      Choose(QString::fromUtf8(command.menu));
    else
      command.give(*window);
    Run(0.05);
    QCoreApplication::processEvents();
    calls.Stop();
    EXPECT_EQ(calls.Count(), 0) << "the show thread's file calls and waits:\n" << calls.Report();
    EXPECT_TRUE(window->ShowIsRunning) << "the command stopped the show";
    if (command.done) command.done(*window);
    platform::ContextualMenu::SetChooser({});
  }
  // What was changed reached its file: the songs' layouts in the view
  // their records,
  ASSERT_TRUE(DatabaseModule::FlushSongWrites());
  for (int row = 0; row < window->Playlist->ListCount(); ++row) {
    SCOPED_TRACE(window->Playlist->Cell(row, PlaylistRow::Song).toStdString());
    const platform::FolderItem song =
        DatabaseModule::ResolveSongReference(window->Playlist->Cell(row, PlaylistRow::SongFilename));
    DatabaseModule::SongRecord record;
    ASSERT_EQ(DatabaseModule::FindSong(DatabaseModule::SongKeyOf(song), nullptr, &record), DatabaseModule::Lookup::Found);
    EXPECT_EQ(record.Value(DatabaseModule::ColAllSongsBVConfig), window->Playlist->Cell(row, PlaylistRow::ButtonViewConfig));
    EXPECT_TRUE(window->Playlist->Cell(row, PlaylistRow::ButtonViewConfig).startsWith(QLatin1String("65,2,")));
  }
  // the lyrics and the settings theirs.
  LyricSaves::Finish();
  EXPECT_TRUE(LyricFileText().contains(QStringLiteral("\\fs38"))) << LyricFileText().toStdString();
  EXPECT_TRUE(mediatest::Eventually([] {
    QCoreApplication::processEvents();
    return testsupport::ReadFile(PrefsStore::PrefFile().Path()).contains("SetDuringTheShow");
  })) << "the settings saved during the show were never written";
  // Nothing waited for the musician (a stage notice tells, say, of a
  // hotkey's application that is not running).
  for (const platform::Dialogs::Shown& shown : responder->shown)
    if (shown.modal) ADD_FAILURE() << "shown, waiting: " << shown.window.toStdString() << ": " << shown.texts.join(' ').toStdString();
  window->StopButtonPressed();
  Run(0.05);
}

// Another song asked for during a show (a double press on its button, or
// the Play pedal with its row chosen) takes the place of the one that plays:
// that one stops, and the asked-for one is heard from its start and marked
// playing, as the idle player holds it since it was chosen. The show's
// thread looks at no file and no database for it, whichever player sounds
// the song that plays (the song player, or the looper's second one after a
// hand-over) and whether that song stops the show or goes on to the next.
TEST_F(ShowCommandsFilesTest, ASongAskedForDuringAShowIsHeardFromItsStartAndLooksAtNoFile) {
  const struct {
    const char* name;
    bool handedOver;      // the playing song followed a short one on its own
    const char* ending;  // the playing song's
  } cases[] = {
      {"a song that stops the show, on the song player", false, "On"},
      {"a song that goes on, on the song player", false, "Off"},
      {"a song that stops the show, handed over to", true, "On"},
      {"a song that goes on, handed over to", true, "Off"},
  };
  // The row's song chosen (the keys, a click on its row or its button),
  // then the Play pedal; what is heard from then on is recorded.
  const auto choiceThenPlayPedal = [this](int row) {
    window->Playlist->SetListIndex(row);
    Run(0.1);
    Pedal(GlobalMethods::kPedalPlay)(*window);
    out->ClearRecorded();
    out->SetRecording(true);
  };
  const struct {
    const char* name;
    bool buttonView;
    std::function<void(int row)> ask;
  } ways[] = {
      {"a double press on its button", true, [this](int row) { DoublePressOn(row); }},
      {"the Play pedal, in the playlist", false, choiceThenPlayPedal},
      {"the Play pedal, in the button view", true, choiceThenPlayPedal},
  };
  ShowWindow();
  for (const auto& way : ways)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(way.name) + ", " + c.name);
      PlayTheSecondOfFour(c.handedOver, c.ending, way.buttonView);
      testsupport::FileCalls calls;
      way.ask(2);
      Run(0.05);
      QCoreApplication::processEvents();
      calls.Stop();
      EXPECT_EQ(calls.Count(), 0) << "the show thread's file calls and waits:\n" << calls.Report();
      EXPECT_TRUE(window->ShowIsRunning);
      ExpectHeardFromItsStart(2);
      EXPECT_EQ(window->Playlist->Cell(2, PlaylistRow::Count), "1") << "the asked-for song's play was not counted";
      EXPECT_EQ(window->Playlist->ListIndex(), 3) << "the selection is not on the song that follows";
      StopTheShow();
    }
}

// The same for a MIDI song played through the players: the first press had
// it parsed and its copy written and opened beside the show; the double
// press plays that copy, from its start.
TEST_F(ShowCommandsFilesTest, ADoublePressOnAMIDISongsButtonGoesOnWithTheSongMadeReady) {
  if (platform::media::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  ShowWindow();
  AddSong("Playing", "On", 60.0);
  const QString keys = testsupport::WriteFile(QStringLiteral("media/Songs/Keys.mid"), testsupport::FourNotes(60, 120));
  AddFileSong("Keys", "On", keys);
  window->Playlist->SetCell(1, PlaylistRow::FileTypeString, "MIDI");
  AddSong("After", "On", 60.0);
  window->RenumberPlaylist();
  for (int row = 0; row < window->Playlist->ListCount(); ++row) DatabaseModule::SaveSongToDatabase(row);
  ASSERT_TRUE(DatabaseModule::FlushSongWrites());
  window->ShowButtonView();
  window->Playlist->SetListIndex(0);
  Run(0.2);
  window->PlayButtonPressed();
  Run(0.5);
  ASSERT_EQ(Playing(), 0);
  testsupport::FileCalls calls;
  DoublePressOn(1);
  Run(0.1);
  calls.Stop();
  out->SetRecording(false);
  EXPECT_EQ(calls.Count(), 0) << "the show thread's file calls and waits:\n" << calls.Report();
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(Playing(), 1);
  const platform::media::MoviePlayer* sounding = window->SoundingPlayer();
  ASSERT_TRUE(sounding->HasMovie());
  EXPECT_EQ(sounding->GetMovie()->Path(), window->TemporaryMIDIFileOf(1).Path()) << "not the row's copy";
  EXPECT_TRUE(sounding->isPlaying());
  EXPECT_LT(sounding->Position(), 0.11) << "not heard from its start";
  EXPECT_NE(mediatest::FirstSound(out->Recorded()), out->Recorded().size() / 2) << "nothing heard";
  window->StopButtonPressed();
  Run(0.05);
}

// A lyric file that cannot be written during a show is told in the stage
// notice once the write has failed, and the show plays on.
TEST_F(ShowCommandsFilesTest, ALyricSaveThatFailsDuringAShowIsToldOnTheStage) {
  StartShow();
  ASSERT_TRUE(window->ShowIsRunning);
  const platform::FolderItem lyrics = LyricFile::FileForTitle("Ballad", LyricFile::Kind::Version4);
  ASSERT_TRUE(lyrics.Delete());
  ASSERT_TRUE(lyrics.CreateAsFolder());  // in the way of the file
  Choose(QStringLiteral("LyricsBigger"));
  ExpectToldOnTheStage(QStringLiteral("Could not save the lyric file"));
  window->StopButtonPressed();
  Run(0.05);
}

// Settings that cannot be written when the Preferences window closes during a
// show are told in the stage notice, and the show plays on.
TEST_F(ShowCommandsFilesTest, SettingsThatCannotBeSavedDuringAShowAreToldOnTheStage) {
  ASSERT_TRUE(window->HandleMenuCommand(QStringLiteral("EditPreferences"), -1));
  Run(0.1);
  StartShow();
  ASSERT_TRUE(window->ShowIsRunning);
  const platform::FolderItem prefs = PrefsStore::PrefFile();
  prefs.Delete();
  ASSERT_TRUE(prefs.CreateAsFolder());  // in the way of the file
  PreferencesWindow::Shared()->close();
  ExpectToldOnTheStage(QStringLiteral("Your settings could not be saved"));
  window->StopButtonPressed();
  Run(0.05);
  prefs.Delete();
}

// A playlist that cannot be written when the library's lock is opened during
// a show is told in the stage notice once the write has failed, and the show
// plays on; the playlist stays marked as not saved.
TEST_F(ShowCommandsFilesTest, APlaylistThatCannotBeSavedDuringAShowIsToldOnTheStage) {
  ShowWindow();
  const platform::FolderItem playlist(QDir(testsupport::TestHome()).filePath(QStringLiteral("Playlists/Stage.pls")));
  ASSERT_TRUE(playlist.Parent().CreateAsFolder());
  ASSERT_TRUE(playlist.CreateAsFolder());  // in the way of the file
  window->PlaylistFilename = playlist;
  window->LockButton->SetValue(true);
  StartShow();
  ASSERT_TRUE(window->ShowIsRunning);
  window->MarkToBeSaved();
  Click(window->LockButton);
  ExpectToldOnTheStage(QStringLiteral("Could not create the file Stage.pls"));
  EXPECT_TRUE(window->WindowNeedsSaving);
  window->StopButtonPressed();
  Run(0.05);
  window->PlaylistFilename = platform::FolderItem();
}

// A lyric save asked for just before the quit is written before the end.
TEST_F(ShowCommandsFilesTest, ALyricSaveAskedForJustBeforeQuitIsWritten) {
  StartShow();
  ASSERT_TRUE(window->ShowIsRunning);
  Choose(QStringLiteral("LyricsBigger"));
  RunWindow::QuitApplication = [] {};
  window->QuitProgram();
  RunWindow::QuitApplication = nullptr;
  EXPECT_TRUE(LyricFileText().contains(QStringLiteral("\\fs38"))) << LyricFileText().toStdString();
}

}  // namespace
