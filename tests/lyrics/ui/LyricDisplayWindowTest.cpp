// The separate lyric window: its life cycle with the flags and the menu
// state, the saved frame, the lyric it shows when it opens (scaled once to
// full-screen size), keeping the text through a resize, a field that ignores
// clicks and keys, what the show's lyric displays reach through it, and the
// menus it greys while it is in front.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/MenuEnabling.h"
#include "app/PrefsStore.h"
#include "lyrics/LrcImport.h"
#include "engine/ShowCueList.h"
#include "lyrics/ui/LyricDisplayWindow.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricRichText.h"
#include "lyrics/LyricScaling.h"
#include "lyrics/ui/LyricFields.h"
#include "platform/MenuModel.h"
#include "platform/widgets/RichTextField.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// The point size the field shows its first character at.
double ShownPointSize(const platform::RichTextField& field) {
  QTextCursor cursor(field.document());
  cursor.movePosition(QTextCursor::NextCharacter);
  const QTextCharFormat format = cursor.charFormat();
  if (format.hasProperty(QTextFormat::FontPointSize)) return format.fontPointSize();
  return field.document()->defaultFont().pointSizeF();
}

QString ShownText(const platform::RichTextField& field) { return field.document()->toPlainText(); }

// The captions of the Window menu's entries.
QStringList WindowMenuEntries() {
  QStringList captions;
  if (platform::MenuItem* menu = MainMenu::Menu().Find(QStringLiteral("WindowMenu")))
    for (int i = 0; i < menu->Count(); ++i) captions << menu->Item(i)->Caption;
  return captions;
}

bool ItemEnabled(const QString& name) {
  platform::MenuItem* item = MainMenu::Menu().Find(name);
  return item && item->Enabled;
}

// Whether every line of words a field shows lies within its text area, as
// far as it is scrolled; false when it shows no words at all.
bool WordsWithinArea(platform::RichTextField& field) {
  QTextDocument* shown = field.document();
  const int scrolled = field.verticalScrollBar()->value();
  const QRect area = field.TextArea();
  bool words = false;
  for (QTextBlock block = shown->begin(); block.isValid(); block = block.next()) {
    if (block.text().trimmed().isEmpty()) continue;
    words = true;
    const QRectF at = shown->documentLayout()->blockBoundingRect(block).translated(0, -scrolled);
    if (at.top() < 0 || at.bottom() > area.height()) {
      ADD_FAILURE() << block.text().toStdString() << " at " << at.top() << "-" << at.bottom() << " of "
                    << area.height();
      return false;
    }
  }
  return words;
}

// Closes the window through its close box and lets it go.
void CloseAndDelete(LyricDisplayWindow* window) {
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class LyricWindow : public OpenedMainWindow {
 protected:
  void TearDown() override {
    delete GlobalMethods::AltLyricDisplay.data();
    OpenedMainWindow::TearDown();
  }
  // The Lyric Window command, as the menu gives it.
  LyricDisplayWindow* Open() {
    EXPECT_FALSE(MainMenu::Menu().Dispatch(QStringLiteral("LyricsSeparateWindow")));
    LyricDisplayWindow* lyrics = GlobalMethods::AltLyricDisplay;
    EXPECT_TRUE(lyrics && lyrics->isVisible());
    return lyrics;
  }
};

}  // namespace

// --- life cycle ---------------------------------------------------------------

TEST_F(LyricWindow, OpeningAndClosingSetTheFlagsTheCommandAndTheWindowMenuInOrder) {
  // What the shared state was each time the menus were brought up to date.
  struct Seen {
    bool shown, open, command;
  };
  std::vector<Seen> seen;
  const QObject listening;  // the menus outlive the test
  QObject::connect(&MainMenu::Menu(), &platform::MenuModel::ModelChanged, &listening, [&] {
    seen.push_back({GlobalMethods::AltLyricDisplayShown, GlobalMethods::LyricsWindowIsOpen,
                    app.LyricsSeparateWindowMenuState});
  });
  ASSERT_TRUE(app.LyricsSeparateWindowMenuState);

  LyricDisplayWindow* lyrics = Open();
  ASSERT_TRUE(lyrics);
  EXPECT_EQ(lyrics->windowTitle(), QStringLiteral("Lyric Display"));
  EXPECT_EQ(QSize(lyrics->Width(), lyrics->Height()), QSize(510, 400));
  EXPECT_EQ(lyrics->minimumSize(), QSize(350, 250));
  EXPECT_EQ(lyrics->LyricDisplay->geometry(), QRect(0, 0, 510, 400));
  EXPECT_TRUE(GlobalMethods::AltLyricDisplayShown);
  EXPECT_TRUE(GlobalMethods::LyricsWindowIsOpen);
  EXPECT_FALSE(app.LyricsSeparateWindowMenuState);
  EXPECT_EQ(LyricDisplays::LyricWindowField, lyrics->LyricDisplay);
  EXPECT_EQ(WindowMenuEntries().count(QStringLiteral("Lyric Display")), 1);
  // The refresh of the opening comes after the first flag and before the second.
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(seen.front().shown);
  EXPECT_FALSE(seen.front().open);
  EXPECT_FALSE(seen.front().command);

  // The command is greyed while the window is open.
  window->Event_EnableMenuItems();
  EXPECT_FALSE(ItemEnabled(QStringLiteral("LyricsSeparateWindow")));

  seen.clear();
  lyrics->close();
  EXPECT_FALSE(GlobalMethods::AltLyricDisplayShown);
  EXPECT_FALSE(GlobalMethods::LyricsWindowIsOpen);
  EXPECT_TRUE(app.LyricsSeparateWindowMenuState);
  EXPECT_FALSE(LyricDisplays::LyricWindowField);
  EXPECT_EQ(WindowMenuEntries().count(QStringLiteral("Lyric Display")), 0);
  // Window menu entry first, then the command, both while the window still
  // counts as open for the code that only clears it.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_FALSE(seen[0].shown);
  EXPECT_TRUE(seen[0].open);
  EXPECT_FALSE(seen[0].command);
  EXPECT_TRUE(seen[1].open);
  EXPECT_TRUE(seen[1].command);
  window->Event_EnableMenuItems();
  EXPECT_TRUE(ItemEnabled(QStringLiteral("LyricsSeparateWindow")));
  // The reference stays until the window is gone.
  EXPECT_EQ(GlobalMethods::AltLyricDisplay, lyrics);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(GlobalMethods::AltLyricDisplay);
}

TEST_F(LyricWindow, NextWindowOpensAtTheFrameTheLastOneClosedWith) {
  LyricDisplayWindow* first = Open();
  const QRect frame(30, 40, 520, 420);
  first->setGeometry(frame);
  // The first is gone, so the next is a new window (its address may well be
  // the first one's again).
  const QPointer<LyricDisplayWindow> closed(first);
  CloseAndDelete(first);
  ASSERT_TRUE(closed.isNull());
  EXPECT_EQ(PrefsStore::GetPrefString(QStringLiteral("LyricDisplayWindow"), QString()),
            QStringLiteral("30,40,520,420"));

  LyricDisplayWindow* second = Open();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->geometry(), frame);
  EXPECT_EQ(second->LyricDisplay->geometry(), QRect(0, 0, 520, 420));
}

TEST_F(LyricWindow, SavedFramesAreRestoredThenFittedToTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    const char* saved;
    QRect expected;
    bool exactPlace;  // else only the size: the platform may shift the frame by its border
  } cases[] = {
      {"20,30,400,300", QRect(20, 30, 400, 300), true},
      // Off the only screen: its size kept, brought onto the screen.
      {"5000,5000,600,400", QRect(0, 0, 600, 400), false},
      // Missing fields read 0; the minimum size holds.
      {"40,50", QRect(40, 50, 350, 250), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    PrefsStore::SetPrefString(QStringLiteral("LyricDisplayWindow"), QString::fromLatin1(c.saved));
    LyricDisplayWindow* lyrics = Open();
    ASSERT_TRUE(lyrics);
    if (c.exactPlace) {
      EXPECT_EQ(lyrics->geometry(), c.expected);
    } else {
      EXPECT_EQ(lyrics->size(), c.expected.size());
      EXPECT_TRUE(screen.contains(lyrics->geometry()));
    }
    // Closed as it opened, so the next case starts from its own saved frame.
    CloseAndDelete(lyrics);
  }
}

// --- the lyric it opens with ------------------------------------------------------

TEST_F(LyricWindow, OpensWithTheCurrentLyricScaledOnceToFullScreenSize) {
  const QString stored = GlobalMethods::MakeRichText(QStringLiteral("Amazing grace"));
  const struct {
    const char* name;
    QString currentLyric;
    const char* scale;  // FullscreenLyricScale
    bool mainFullScreen;
    QString text;
    double points;
  } cases[] = {
      {"factor 2", stored, "4", false, "Amazing grace", 36},
      {"factor 4", stored, "8", false, "Amazing grace", 72},
      // The main window's own full-screen copy must not be scaled again.
      {"main window full screen", stored, "4", true, "Amazing grace", 36},
      // Plain text is not scaled: it takes the field's lyric size.
      {"plain text", QStringLiteral("Plain words"), "4", false, "Plain words", 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrefsStore::SetPrefString(QStringLiteral("FullscreenLyricScale"), QString::fromLatin1(c.scale));
    window->CurrentLyric = c.currentLyric;
    GlobalMethods::FullScreenLyrics = c.mainFullScreen;
    LyricDisplayWindow* lyrics = Open();
    ASSERT_TRUE(lyrics);
    EXPECT_EQ(ShownText(*lyrics->LyricDisplay), c.text);
    EXPECT_EQ(ShownPointSize(*lyrics->LyricDisplay), c.points);
    EXPECT_EQ(window->CurrentLyric, c.currentLyric);
    CloseAndDelete(lyrics);
  }
}

TEST_F(LyricWindow, WithoutALyricTheFieldIsEmptyInThePageColour) {
  const struct {
    const char* name;
    const char* pageColour;  // LyricDisplayColor, nullptr for none
    QColor expected;
  } cases[] = {
      {"default page colour", nullptr, QColor(0, 0, 0)},
      {"page colour of the preferences", "20,40,160", QColor(20, 40, 160)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.pageColour) PrefsStore::SetPrefString(QStringLiteral("LyricDisplayColor"), QString::fromLatin1(c.pageColour));
    window->CurrentLyric.clear();
    LyricDisplayWindow* lyrics = Open();
    ASSERT_TRUE(lyrics);
    EXPECT_TRUE(lyrics->LyricDisplay->document()->isEmpty());
    const QImage shown = lyrics->LyricDisplay->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.rect().center()), c.expected);
    CloseAndDelete(lyrics);
  }
}

// --- the field ---------------------------------------------------------------------

TEST_F(LyricWindow, ResizingKeepsTheLyricAndItsSize) {
  window->CurrentLyric = GlobalMethods::MakeRichText(QStringLiteral("Line one\rLine two of the chorus"));
  LyricDisplayWindow* lyrics = Open();
  ASSERT_TRUE(lyrics);
  const QString text = ShownText(*lyrics->LyricDisplay);
  const double points = ShownPointSize(*lyrics->LyricDisplay);
  ASSERT_EQ(points, 36);
  for (const QSize size : {QSize(800, 560), QSize(360, 260), QSize(640, 480)}) {
    SCOPED_TRACE(size.width());
    lyrics->SetContentSize(size.width(), size.height());
    EXPECT_EQ(lyrics->LyricDisplay->geometry(), QRect(QPoint(0, 0), size));
    EXPECT_EQ(ShownText(*lyrics->LyricDisplay), text);
    EXPECT_EQ(ShownPointSize(*lyrics->LyricDisplay), points);
  }
}

// An imported LRC line, and one imported before the words stood alone
// (behind six empty paragraphs), show within every lyric display: the lyric
// window at its design size, its smallest size and maximised on 1280 x 720 and
// 1920 x 1080 screens, and the main window's pane and full-screen lyrics in
// windows filling those screens.
TEST_F(LyricWindow, AnImportedLyricShowsWithinEveryDisplayAtEachSize) {
  const std::vector<LyricRow> imported =
      LrcImport::RowsFromLrc(QString::fromUtf8("[00:01.00]\u00C9l \u00D1and\u00FA \u00C5ngstr\u00F6m first line\n"));
  ASSERT_EQ(imported.size(), 1u);
  const struct {
    const char* name;
    QString lyric;
  } lyrics[] = {
      {"imported now", imported.front().Text},
      {"imported behind six empty paragraphs",
       GlobalMethods::MakeRichText(QString(6, QLatin1Char('\r')) + QString::fromUtf8("\u00C9l \u00D1and\u00FA first line"))},
  };
  const QSize lyricWindowSizes[] = {{LyricDisplayWindow::DesignWidth, LyricDisplayWindow::DesignHeight},
                                    {350, 250}, {1280, 720 - 30}, {1920, 1080 - 30}};
  const QSize mainWindowSizes[] = {{1280, 720 - 30}, {1920, 1080 - 30}};
  for (const auto& l : lyrics) {
    SCOPED_TRACE(l.name);
    window->SetLyricRows({LyricRow{l.lyric, "00:00:01:000", "1", "0"}});
    window->PLLyricList->SetListIndex(-1);
    LyricDisplayWindow* lyrics = Open();
    ASSERT_TRUE(lyrics);
    window->PLLyricList->SetListIndex(0);
    for (const QSize size : lyricWindowSizes) {
      SCOPED_TRACE(QStringLiteral("lyric window %1 x %2").arg(size.width()).arg(size.height()).toStdString());
      lyrics->SetContentSize(size.width(), size.height());
      LyricDisplays::ShowInLyricWindow(l.lyric);
      EXPECT_TRUE(WordsWithinArea(*lyrics->LyricDisplay)) << "shown from the show";
      lyrics->SetContentSize(size.width() - 10, size.height() - 10);
      EXPECT_TRUE(WordsWithinArea(*lyrics->LyricDisplay)) << "after a resize";
    }
    for (const QSize size : mainWindowSizes) {
      SCOPED_TRACE(QStringLiteral("main window %1 x %2").arg(size.width()).arg(size.height()).toStdString());
      window->SetContentSize(size.width(), size.height());
      window->SetupControlPositions();
      window->PLLyricList->SetListIndex(-1);
      window->PLLyricList->SetListIndex(0);
      EXPECT_TRUE(WordsWithinArea(*window->LyricDisplay)) << "the pane";
      window->FullScreenLyrics();
      ASSERT_TRUE(window->LyricsFullScreen);
      EXPECT_TRUE(WordsWithinArea(*window->LyricDisplay)) << "full screen";
      window->PLLyricList->SetListIndex(-1);
      window->PLLyricList->SetListIndex(0);
      EXPECT_TRUE(WordsWithinArea(*window->LyricDisplay)) << "full screen, from the show";
      window->FullScreenLyrics();
    }
    CloseAndDelete(lyrics);
  }
}

// A lyric longer than the window shows from its first line, however it
// arrived: when the window opened, from the show, after a resize.
TEST_F(LyricWindow, ALongLyricShowsFromItsFirstLine) {
  QStringList lines;
  for (int i = 1; i <= 12; ++i) lines << QStringLiteral("Line %1 of a long verse").arg(i);
  const QString longLyric = GlobalMethods::MakeRichText(lines.join(QLatin1Char('\r')));
  window->CurrentLyric = longLyric;
  LyricDisplayWindow* lyrics = Open();
  ASSERT_TRUE(lyrics);
  QScrollBar* scroll = lyrics->LyricDisplay->verticalScrollBar();
  ASSERT_GT(scroll->maximum(), 0) << "the lyric fits: the case shows nothing";
  EXPECT_EQ(scroll->value(), 0) << "opened";
  LyricDisplays::ShowInLyricWindow(longLyric);
  EXPECT_EQ(scroll->value(), 0) << "from the show";
  lyrics->SetContentSize(400, 300);
  EXPECT_EQ(scroll->value(), 0) << "resized";
}

TEST_F(LyricWindow, ClicksAndKeysChangeNothing) {
  window->CurrentLyric = GlobalMethods::MakeRichText(QStringLiteral("Hold the line"));
  LyricDisplayWindow* lyrics = Open();
  ASSERT_TRUE(lyrics);
  platform::RichTextField& field = *lyrics->LyricDisplay;
  QWidget* view = field.viewport();
  const QString before = field.GetRTF();

  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(40, 30));
  QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(60, 30));
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseMove(view, QPoint(300, 200));
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(300, 200));
  EXPECT_FALSE(field.textCursor().hasSelection());
  EXPECT_FALSE(field.hasFocus());

  QTest::keyClicks(&field, QStringLiteral("typed"));
  QTest::keyClick(&field, Qt::Key_Backspace);
  QTest::keyClick(&field, Qt::Key_Delete);
  QTest::keyClick(&field, Qt::Key_Return);
  QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(field.GetRTF(), before);
  EXPECT_FALSE(field.textCursor().hasSelection());
}

// --- what the show puts into it ------------------------------------------------

TEST_F(LyricWindow, ShowAndClearReachTheWindowOnlyUnderTheirFlags) {
  LyricDisplayWindow* lyrics = Open();
  ASSERT_TRUE(lyrics);
  platform::RichTextField& field = *lyrics->LyricDisplay;
  const QString next = GlobalMethods::MakeRichText(QStringLiteral("Second verse"));
  const QString old = GlobalMethods::MakeRichText(QStringLiteral("First verse"));

  enum Operation { Show, Clear, ClearIfOpen };
  const struct {
    const char* name;
    bool shown, open;
    Operation operation;
    const char* after;  // the field's text afterwards
  } cases[] = {
      {"show while shown", true, true, Show, "Second verse"},
      {"clear while shown", true, true, Clear, ""},
      {"clear-if-open while open", true, true, ClearIfOpen, ""},
      // While the window closes: shown is already off, open not yet.
      {"show while closing", false, true, Show, "First verse"},
      {"clear while closing", false, true, Clear, "First verse"},
      {"clear-if-open while closing", false, true, ClearIfOpen, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LyricDisplays::ShowLyric(field, GlobalMethods::ConvertLyricsToFullScreenSize(old));
    GlobalMethods::AltLyricDisplayShown = c.shown;
    GlobalMethods::LyricsWindowIsOpen = c.open;
    switch (c.operation) {
      case Show:
        LyricDisplays::ShowInLyricWindow(next);
        break;
      case Clear:
        LyricDisplays::ClearLyricWindow();
        break;
      case ClearIfOpen:
        LyricDisplays::ClearLyricWindowIfOpen();
        break;
    }
    EXPECT_EQ(ShownText(field), QString::fromLatin1(c.after));
  }
  // What reaches it is scaled to full-screen size once.
  GlobalMethods::AltLyricDisplayShown = true;
  LyricDisplays::ShowInLyricWindow(next);
  EXPECT_EQ(ShownPointSize(field), 36);

  // Closed, the show's lyrics no longer reach it.
  LyricDisplays::ShowInLyricWindow(old);
  lyrics->close();
  LyricDisplays::ShowInLyricWindow(next);
  LyricDisplays::ClearLyricWindowIfOpen();
  EXPECT_EQ(ShownText(field), QStringLiteral("First verse"));
}

// --- menus while it is in front ----------------------------------------------------

TEST_F(LyricWindow, ActivationGreysEveryMenuButWindow) {
  LyricDisplayWindow* lyrics = Open();
  ASSERT_TRUE(lyrics);
  bool Main::*const greyed[] = {&Main::FileMenuMenuState,     &Main::EditMenuMenuState,  &Main::AudioMenuMenuState,
                                &Main::LyricsMenuMenuState,   &Main::LightsMenuMenuState, &Main::HotkeyMenuState,
                                &Main::HelpMenuMenuState,     &Main::QuorvaneHelpMenuState, &Main::AppleAboutMenuState,
                                &Main::MIDIMenuState,         &Main::PreferencesMenuState};
  for (bool Main::*state : greyed) app.*state = true;
  app.QuitMenuState = true;
  app.LyricsDownMenuState = true;
  app.WindowsMenuState = true;

  lyrics->ActivateAppropriateMenus();
  for (bool Main::*state : greyed) EXPECT_FALSE(app.*state);
  // Commands keep their own states; the menus above them are greyed.
  EXPECT_TRUE(app.QuitMenuState);
  EXPECT_TRUE(app.LyricsDownMenuState);

  MainMenu::Menu().SetEnabled(QStringLiteral("WindowMenu"), true);
  lyrics->Event_EnableMenuItems();
  for (const char* item : {"FileMenu", "EditMenu", "AudioMenu", "LyricsMenu", "LightsMenu", "HotkeysMenu", "HelpMenu",
                           "MIDIMenu", "EditPreferences", "AppleAbout", "AppHelp"})
    EXPECT_FALSE(ItemEnabled(QString::fromLatin1(item))) << item;
  EXPECT_TRUE(ItemEnabled(QStringLiteral("FileQuit")));
  EXPECT_TRUE(ItemEnabled(QStringLiteral("WindowMenu")));

  // The main window's activation gives the menus back.
  window->ActivateAppropriateMenus();
  EXPECT_TRUE(app.FileMenuMenuState);
  EXPECT_TRUE(app.LyricsMenuMenuState);
}

TEST_F(LyricWindow, MenuEnablingCopiesEachStateIntoItsItem) {
  LyricDisplayWindow* lyrics = Open();
  ASSERT_TRUE(lyrics);
  const std::vector<MenuEnabling::ItemState>& table = MenuEnabling::ItemStates();
  // One state on at a time: exactly its own item comes out enabled.
  for (const auto& on : table) {
    SCOPED_TRACE(on.item);
    for (const auto& row : table) app.*row.state = false;
    app.*on.state = true;
    lyrics->Event_EnableMenuItems();
    for (const auto& row : table) EXPECT_EQ(ItemEnabled(QString::fromUtf8(row.item)), row.state == on.state) << row.item;
  }

  // Every entry of the recent submenu follows the one array state; items
  // outside the table keep theirs.
  platform::MenuItem* recent = MainMenu::Menu().Find(QStringLiteral("FileOpenRecentPlaylist"));
  ASSERT_TRUE(recent && recent->Count() > 0);
  MainMenu::Menu().SetEnabled(QStringLiteral("ManualControlMenu"), true);
  for (const bool state : {false, true}) {
    app.OpenRecentArrayMenuState = state;
    lyrics->Event_EnableMenuItems();
    for (int i = 0; i < recent->Count(); ++i) EXPECT_EQ(recent->Item(i)->Enabled, state);
    EXPECT_TRUE(ItemEnabled(QStringLiteral("ManualControlMenu")));
  }
}
