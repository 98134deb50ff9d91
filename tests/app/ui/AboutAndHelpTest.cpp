/*
 * Drives the About box, the audio folder window and the help viewer without a person at the
 * screen. A ScriptedResponder, installed before any window is asked for, records what would be
 * shown and supplies the button presses and file choices, so a test first scripts answers, then
 * calls the code, then reads the record. Timers are fired by hand instead of being waited for.
 * Preferences, folders and help pages are real files below the test's home, and they are compared
 * with what the windows report.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSignalSpy>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <QTreeWidget>

#include "app/ui/AboutBox.h"
#include "app/ui/AudioFolderWindow.h"
#include "app/ui/HelpViewer.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "platform/widgets/Canvas.h"
#include "platform/UserFolders.h"
#include "platform/Timer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "platform/PictureRegistry.h"

namespace {

using testsupport::ScriptedResponder;

// Joins text only and creates nothing on disk, so a caller that needs the folder has to make it as
// well.
QString HomePath(const QString& relative) { return QDir(testsupport::TestHome()).filePath(relative); }

// --- About box ---------------------------------------------------------------------

class AboutBoxTest : public ::testing::Test {
 protected:
  // The version is process-wide state: it is saved here and put back in TearDown so that later
  // tests don't inherit 4.0.0. It is set before Main is built, so whatever reads it from then on
  // sees the fixed value.
  void SetUp() override {
    oldVersion_ = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("4.0.0"));
    app_ = std::make_unique<Main>();
    responder = ScriptedResponder::Install();
  }
  // A closed box is destroyed through a DeferredDelete event, and no event loop runs here to
  // deliver it. The events are flushed while Main still exists; after app_.reset() a box could be
  // torn down without its program object.
  void TearDown() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app_.reset();
    QCoreApplication::setApplicationVersion(oldVersion_);
  }
  // Sends the activation straight to the box, so the handler runs before this returns and nothing
  // depends on the window system granting the focus.
  static void Activate(aboutDlog* box) {
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(box, &activate);
  }
  // grab() paints the canvas into a pixmap on demand, so this reads what would be drawn now. The
  // point is in image pixels, which match widget coordinates at a device pixel ratio of 1.
  static QColor CanvasPixel(aboutDlog* box, QPoint at) { return box->Canvas1->grab().toImage().pixelColor(at); }

  // New for each test, which is why AboutBoxHasBeenOpened starts out false and the splash cases
  // need not clear it.
  std::unique_ptr<Main> app_;
  std::shared_ptr<ScriptedResponder> responder;

 private:
  QString oldVersion_;
};

// A point where the two about pictures differ (the ring of the emblem).
const QPoint kRing(145, 138);

// The flag AboutBoxHasBeenOpened decides which of two lives the one box leads. False makes it a
// modal splash that its timer closes; true makes it an ordinary window that stays and fades.
TEST_F(AboutBoxTest, SplashClosesAfterTwoAndAHalfSecondsWithoutFading) {
  ASSERT_FALSE(App()->AboutBoxHasBeenOpened);
  aboutDlog::ShowSplash();
  aboutDlog* box = aboutDlog::TheBox();
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "aboutDlog");
  EXPECT_TRUE(responder->shown[0].modal);
  EXPECT_EQ(responder->shown[0].texts, QStringList({"v 4.0.0"}));
  EXPECT_EQ(box->size(), QSize(287, 357));
  // Without a primary screen there is nothing to measure against, so the position check is left
  // out.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    EXPECT_EQ(box->y(), screen->geometry().y() + 120);
  }

  EXPECT_EQ(box->Timer1->Mode(), platform::Timer::ModeSingle);
  EXPECT_EQ(box->Timer1->Period(), 2500);
  // Activation is what starts the fade in About mode, so it has to be sent before an idle Timer2
  // proves anything.
  Activate(box);
  EXPECT_EQ(box->Timer2->Mode(), platform::Timer::ModeOff) << "the splash does not fade";

  QPointer<aboutDlog> guard(box);
  // Runs the timer's action at once in place of a wait of 2500 ms.
  box->Timer1->Fire();
  EXPECT_TRUE(App()->AboutBoxHasBeenOpened);
  EXPECT_EQ(aboutDlog::TheBox(), nullptr) << "closed for good";
  // TheBox() is already null after the close, but the object lives on until its deferred deletion
  // is delivered; only then does the guard turn null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
}

TEST_F(AboutBoxTest, ClickHidesTheSplashAndItsTimerStillClosesIt) {
  aboutDlog::ShowAbout();  // while the flag is false the box is a splash
  aboutDlog* box = aboutDlog::TheBox();
  ASSERT_NE(box, nullptr);
  // The box has to be visible before the click, or the isVisible check after it would pass without
  // the click doing anything.
  box->show();
  QTest::mouseClick(box->Canvas1, Qt::LeftButton, {}, QPoint(40, 40));
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(aboutDlog::TheBox(), box) << "hidden, not closed";
  EXPECT_FALSE(App()->AboutBoxHasBeenOpened);
  // Hiding doesn't stop the splash from ending: the flag stays false until this timer action
  // closes the box and sets it.
  box->Timer1->Fire();
  EXPECT_TRUE(App()->AboutBoxHasBeenOpened);
  EXPECT_EQ(aboutDlog::TheBox(), nullptr);
}

TEST_F(AboutBoxTest, AboutBoxStaysAndFadesTheSecondPictureIn) {
  App()->AboutBoxHasBeenOpened = true;
  aboutDlog::ShowAbout();
  aboutDlog* box = aboutDlog::TheBox();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(responder->shown.at(0).modal);

  const QImage first = Pictures::Get("AboutBox1").toImage();
  const QImage second = Pictures::Get("AboutBox2").toImage();
  // If both pictures had the same colour at this point, the pixel checks below couldn't tell them
  // apart.
  ASSERT_NE(first.pixelColor(kRing), second.pixelColor(kRing));

  box->Timer1->Fire();
  EXPECT_EQ(aboutDlog::TheBox(), box) << "the About box stays after 2.5 s";

  Activate(box);
  EXPECT_EQ(box->Timer2->Mode(), platform::Timer::ModeMultiple);
  EXPECT_EQ(box->Timer2->Period(), 100);
  // FadeColor counts down: 255 shows the first picture alone, 0 the second alone. With one step
  // per 100 ms the whole fade takes 25.5 seconds.
  EXPECT_EQ(box->FadeColor, 255);
  EXPECT_EQ(CanvasPixel(box, kRing), first.pixelColor(kRing));

  // Three steps take 255 to 252. The next 300 would reach -48 if nothing stopped the count, so the
  // 0 below proves the lower limit.
  for (int i = 0; i < 3; ++i) box->Timer2->Fire();
  EXPECT_EQ(box->FadeColor, 252);
  for (int i = 0; i < 300; ++i) box->Timer2->Fire();
  EXPECT_EQ(box->FadeColor, 0) << "fully opaque after 255 steps, and no further";
  EXPECT_EQ(CanvasPixel(box, kRing), second.pixelColor(kRing));
  EXPECT_EQ(box->VersionText->text(), "v 4.0.0");

  // Coming to the front again starts the fade from the beginning.
  Activate(box);
  EXPECT_EQ(box->FadeColor, 255);
  EXPECT_EQ(CanvasPixel(box, kRing), first.pixelColor(kRing));
}

TEST_F(AboutBoxTest, AboutCommandShowsTheHiddenBoxAgain) {
  App()->AboutBoxHasBeenOpened = true;
  aboutDlog::ShowAbout();
  aboutDlog* box = aboutDlog::TheBox();
  box->show();
  QTest::mouseClick(box->Canvas1, Qt::LeftButton);
  ASSERT_FALSE(box->isVisible());
  aboutDlog::ShowAbout();
  EXPECT_EQ(aboutDlog::TheBox(), box) << "no second box";
  // Two showings are recorded for one box: the second command brought back the hidden window
  // instead of creating another.
  EXPECT_EQ(responder->shown.size(), 2u);
}

// --- Audio folder window -------------------------------------------------------------

class AudioFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Replaces the alert sound with a function that does nothing, so the tests run silently.
    platform::Dialogs::SetAlertSound([] {});
    responder = ScriptedResponder::Install();
  }
  // mkpath also creates missing parents and succeeds when the folder is already there, so the path
  // can be several levels deep.
  static QString MakeFolder(const QString& relative) {
    QDir().mkpath(HomePath(relative));
    return HomePath(relative);
  }
  // Reads the stored preference, not TheAudioFolder, so a test can check the saved value and the
  // one in use separately.
  static QString StoredPath() {
    return PrefsStore::GetPrefFolderItem("AudioFileFolder", platform::FolderItem()).Path();
  }
  std::shared_ptr<ScriptedResponder> responder;
};

TEST_F(AudioFolderTest, ChosenFolderIsStoredAndUsed) {
  const QString music = MakeFolder("Music/Backing Tracks");
  // The answer presses the button of that name, and the entry in files is then handed to the
  // folder chooser it opens.
  responder->answers = {"Choose Folder..."};
  responder->files = {music};
  EXPECT_TRUE(SetAudioFolderWindow::AskWhenNotChosen());

  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "SetAudioFolderWindow");
  EXPECT_EQ(responder->shown[0].buttons, QStringList({"Choose Folder...", "Create Folder...", "Choose Later"}));
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].kind, platform::Dialogs::FileRequest::SelectFolder);
  // No folder is stored yet, so the chooser falls back to Documents; with one stored it starts
  // there, as the next test shows.
  EXPECT_EQ(responder->fileRequests[0].startFolder, platform::SpecialFolder::Documents().Path());
  EXPECT_EQ(StoredPath(), music);
  EXPECT_EQ(GlobalMethods::TheAudioFolder.Path(), music);

  // Next start: chosen, so nothing is asked.
  responder->shown.clear();
  // The result says whether the question was asked, not whether a folder is set: here one is set
  // and the result is false.
  EXPECT_FALSE(SetAudioFolderWindow::AskWhenNotChosen());
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_EQ(GlobalMethods::TheAudioFolder.Path(), music);
}

TEST_F(AudioFolderTest, CancelledDialogsKeepTheOldValueAndTheWindowOpen) {
  const QString old = MakeFolder("Old Tracks");
  PrefsStore::SetPrefFolderItem("AudioFileFolder", platform::FolderItem(old));
  GlobalMethods::TheAudioFolder = platform::FolderItem(old);
  SetAudioFolderWindow window;
  QSignalSpy finished(&window, &QDialog::finished);
  // One empty entry per dialog: the first cancels the chooser, the second the dialog for a new
  // folder.
  responder->files = {std::nullopt, std::nullopt};
  window.ChooseButton->click();
  window.CreateButton->click();
  EXPECT_EQ(finished.count(), 0) << "the window stays open";
  ASSERT_EQ(responder->fileRequests.size(), 2u);
  EXPECT_EQ(responder->fileRequests[0].startFolder, old) << "the chooser starts at the stored folder";
  EXPECT_EQ(StoredPath(), old);
  EXPECT_EQ(GlobalMethods::TheAudioFolder.Path(), old);
}

TEST_F(AudioFolderTest, CreateFolderMakesAndStoresIt) {
  // This folder doesn't exist yet, so a save dialog asks for its name. The window then makes a
  // directory at the returned path, stores it and closes.
  const QString wanted = HomePath("Documents/Audio Folder");
  SetAudioFolderWindow window;
  QSignalSpy finished(&window, &QDialog::finished);
  responder->files = {wanted};
  window.CreateButton->click();
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  const auto& request = responder->fileRequests[0];
  EXPECT_EQ(request.kind, platform::Dialogs::FileRequest::Save);
  EXPECT_EQ(request.title, "Create New Folder for Audio Files");
  EXPECT_EQ(request.suggestedName, "Audio Folder");
  EXPECT_EQ(request.startFolder, platform::SpecialFolder::Documents().Path());
  EXPECT_TRUE(QFileInfo(wanted).isDir());
  EXPECT_EQ(StoredPath(), wanted);
  EXPECT_EQ(finished.count(), 1);
}

TEST_F(AudioFolderTest, ChooseLaterStoresNothingAndAsksAgainNextStart) {
  responder->answers = {"Choose Later", "Choose Later"};
  EXPECT_TRUE(SetAudioFolderWindow::AskWhenNotChosen());
  // The fallback "unset" comes back only when no value was stored, so this shows that the key was
  // not written at all.
  EXPECT_EQ(PrefsStore::GetPrefString("AudioFileFolder", "unset"), "unset");
  EXPECT_EQ(GlobalMethods::TheAudioFolder, platform::FolderItem::DefaultFolder());
  EXPECT_TRUE(SetAudioFolderWindow::AskWhenNotChosen());

  // The program's own folder counts as not chosen.
  PrefsStore::SetPrefFolderItem("AudioFileFolder", platform::FolderItem::DefaultFolder());
  EXPECT_FALSE(SetAudioFolderWindow::AudioFolderIsChosen());
}

TEST_F(AudioFolderTest, ReturnAndEscapePressTheirButtons) {
  SetAudioFolderWindow window;
  EXPECT_EQ(window.windowTitle(), "Where are your audio files?");
  EXPECT_EQ(window.size(), QSize(474, 171));
  // The cancelled chooser leaves the window open after Return, so the same window can still
  // receive Escape.
  responder->files = {std::nullopt};
  window.show();
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(responder->fileRequests.size(), 1u) << "Return chose \"Choose Folder...\"";
  EXPECT_EQ(responder->fileRequests.at(0).kind, platform::Dialogs::FileRequest::SelectFolder);
  // The spy starts after Return, so the one signal it counts belongs to Escape.
  QSignalSpy finished(&window, &QDialog::finished);
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(finished.count(), 1) << "Escape chose \"Choose Later\"";
  EXPECT_TRUE(PrefsStore::GetPrefString("AudioFileFolder", "").isEmpty());
}

// --- Help -------------------------------------------------------------------------------

class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The document tree has to exist before the engine is built: the constructor installs the
    // pages, but only into a tree that is already there.
    QDir().mkpath(HomePath("Documents/Quorvane"));
    responder = ScriptedResponder::Install();
    engine = std::make_unique<UniHelpEngine>();
  }
  void TearDown() override { engine.reset(); }

  // Asks the engine for its folder, so it can't be used while engine is reset.
  QString HelpPath(const QString& name) const { return QDir(engine->HelpFolder.Path()).filePath(name); }
  // The ":/" prefix reads the page from the resources compiled into the program, the source that
  // installed copies are compared with.
  static QByteArray Bundled(const QString& name) { return testsupport::ReadFile(":/help/" + name); }

  std::shared_ptr<ScriptedResponder> responder;
  std::unique_ptr<UniHelpEngine> engine;
};

const QString kHome = QStringLiteral("001-Help System Introduction.html");

TEST_F(HelpTest, PagesAreInstalledIntoTheHelpFolder) {
  EXPECT_EQ(engine->HelpFolder.Path(), HomePath("Documents/Quorvane/Help"));
  EXPECT_EQ(engine->HomePage, kHome);
  const QStringList pages = UniHelpEngine::BundledPages();
  ASSERT_GE(pages.size(), 5);
  EXPECT_EQ(pages.first(), kHome);
  for (const QString& page : pages) {
    EXPECT_EQ(testsupport::ReadFile(HelpPath(page)), Bundled(page)) << page.toStdString();
    // Two unreadable files would both come back empty and count as equal, so the bundled page must
    // have content.
    EXPECT_FALSE(Bundled(page).isEmpty());
  }
}

TEST_F(HelpTest, SecondInstallChangesNothingTheUserAdded) {
  const QString notes = HelpPath("my notes.txt");
  const QString ownPage = HelpPath("900-Our Show.html");
  // WriteFile takes a path relative to the test's home, while HelpPath gives the full path of the
  // same file.
  testsupport::WriteFile("Documents/Quorvane/Help/my notes.txt", "set list ideas");
  testsupport::WriteFile("Documents/Quorvane/Help/900-Our Show.html", "<html>ours</html>");
  QDir().mkpath(HelpPath("pictures"));
  // One of the program's pages was removed and one was edited.
  QFile::remove(HelpPath("003-The Playlist.html"));
  testsupport::WriteFile("Documents/Quorvane/Help/004-The Editors.html", "old text");
  const QDateTime untouched = QFileInfo(HelpPath(kHome)).lastModified();

  // Installing restores the missing page and overwrites the edited one, but leaves current pages
  // and files that are not its own alone.
  EXPECT_TRUE(engine->InstallPages());
  EXPECT_EQ(testsupport::ReadFile(notes), "set list ideas");
  EXPECT_EQ(testsupport::ReadFile(ownPage), "<html>ours</html>");
  EXPECT_TRUE(QFileInfo(HelpPath("pictures")).isDir());
  EXPECT_EQ(testsupport::ReadFile(HelpPath("003-The Playlist.html")), Bundled("003-The Playlist.html"));
  EXPECT_EQ(testsupport::ReadFile(HelpPath("004-The Editors.html")), Bundled("004-The Editors.html"));
  EXPECT_EQ(QFileInfo(HelpPath(kHome)).lastModified(), untouched) << "an up-to-date page is not rewritten";
}

TEST_F(HelpTest, NoDocumentTreeNoPages) {
  // The engine from SetUp has already installed its pages, so it goes first, then the tree, and a
  // new engine starts with nothing. It must report failure and not create the tree itself.
  engine.reset();
  QDir(HomePath("Documents/Quorvane")).removeRecursively();
  engine = std::make_unique<UniHelpEngine>();
  EXPECT_FALSE(engine->InstallPages());
  EXPECT_FALSE(QFileInfo::exists(HomePath("Documents/Quorvane")));
}

TEST_F(HelpTest, RunOpensThePageInTheViewer) {
  ASSERT_TRUE(engine->Run(kHome));
  HelpViewerWindow* viewer = engine->Viewer();
  ASSERT_NE(viewer, nullptr);
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "HelpViewerWindow");
  EXPECT_FALSE(responder->shown[0].modal);
  EXPECT_EQ(viewer->windowTitle(), "Quorvane Help");
  EXPECT_EQ(viewer->geometry(), QRect(80, 80, 900, 600));
  EXPECT_EQ(viewer->CurrentPage().Path(), HelpPath(kHome));
  EXPECT_TRUE(viewer->Browser()->toPlainText().contains("Using this help"));

  // The page file itself, as the Help command passes it, opens the same viewer.
  ASSERT_TRUE(engine->Run(engine->HelpFolder.Child("005-Preferences.html")));
  // A second Run loads the page into the viewer that is already open instead of opening another.
  EXPECT_EQ(engine->Viewer(), viewer);
  EXPECT_TRUE(viewer->Browser()->toPlainText().contains("Pedal Mapping"));
  // The contents list every page.
  EXPECT_EQ(viewer->Contents()->topLevelItem(0)->childCount(), UniHelpEngine::BundledPages().size());
}

TEST_F(HelpTest, PageNamesThatLeaveTheFolderAreRefused) {
  testsupport::WriteFile("x.html", "<html>outside</html>");
  // From the help folder, "../../x.html" is exactly this file. Because it exists, the refusal
  // below can't come from a page that is merely missing.
  testsupport::WriteFile("Documents/x.html", "<html>outside</html>");
  testsupport::WriteFile("Documents/Quorvane/Help/readme.txt", "text");
  // The name of this link is an ordinary page name inside the folder; only following it shows that
  // the target lies outside.
  QFile::link(HomePath("Documents/x.html"), HelpPath("link.html"));
  for (const QString& name : {QStringLiteral("../../x.html"), QStringLiteral("../x.html"),
                             QStringLiteral("/etc/passwd"), QStringLiteral(".."), QStringLiteral(""),
                             QStringLiteral("readme.txt"), QStringLiteral("missing.html"),
                             QStringLiteral("link.html")}) {
    EXPECT_FALSE(engine->Run(name)) << name.toStdString();
  }
  EXPECT_FALSE(engine->Run(platform::FolderItem(HomePath("Documents/x.html"))));
  // The viewer is created by the first page that is accepted, so a null pointer shows that every
  // refusal came before that.
  EXPECT_EQ(engine->Viewer(), nullptr) << "nothing was shown";
}

TEST_F(HelpTest, LinksThatLeaveTheFolderAreRefused) {
  testsupport::WriteFile("Documents/x.html", "<html>outside</html>");
  ASSERT_TRUE(engine->Run(kHome));
  HelpViewerWindow* viewer = engine->Viewer();
  // The address of the open page, which serves as the base for resolving relative links.
  const QUrl here = viewer->Browser()->source();
  const QUrl refused[] = {
      QUrl("../../x.html"),
      here.resolved(QUrl("../../x.html")),  // the link as the browser resolves it
      here.resolved(QUrl("../x.html")),
      QUrl("http://www.example.com/x.html"),
      QUrl("file:///etc/passwd"),
  };
  for (const QUrl& url : refused) {
    EXPECT_FALSE(viewer->OpenLink(url)) << url.toString().toStdString();
    // A refused link must also leave the page on display as it was.
    EXPECT_EQ(viewer->CurrentPage().Path(), HelpPath(kHome));
  }
  // The browser itself loads nothing from outside either.
  EXPECT_FALSE(viewer->Browser()
                   ->loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile(HomePath("Documents/x.html")))
                   .isValid());
  EXPECT_FALSE(viewer->Browser()->loadResource(QTextDocument::ImageResource, QUrl("../x.html")).isValid());

  // A link to a page of the folder, as the pages write them, is followed.
  EXPECT_TRUE(viewer->OpenLink(here.resolved(QUrl("002-The%20Main%20Window.html"))));
  EXPECT_EQ(viewer->CurrentPage().Path(), HelpPath("002-The Main Window.html"));
  EXPECT_TRUE(viewer->OpenLink(QUrl("003-The Playlist.html")));
  EXPECT_EQ(viewer->CurrentPage().Path(), HelpPath("003-The Playlist.html"));
}

TEST_F(HelpTest, EveryLinkOfTheProgramsPagesLeadsToAPage) {
  // Captures the text between the double quotes of an href; group 1 is the link without them.
  static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
  int links = 0;
  for (const QString& page : UniHelpEngine::BundledPages()) {
    const QString html = QString::fromUtf8(Bundled(page));
    for (const auto& match : href.globalMatch(html)) {
      ++links;
      EXPECT_FALSE(engine->PageFile(match.captured(1)).IsNull()) << page.toStdString() << " -> "
                                                                 << match.captured(1).toStdString();
    }
    EXPECT_TRUE(html.contains("background-color: #15171a")) << page.toStdString() << " keeps the stage look";
  }
  // If the pattern matched nothing, the loop would check nothing and still pass; this count rules
  // that out.
  EXPECT_GT(links, 0);
}

TEST_F(HelpTest, SearchListsThePagesHoldingEveryWordAndMarksThem) {
  ASSERT_TRUE(engine->Run("003-The Playlist.html"));
  HelpViewerWindow* viewer = engine->Viewer();
  // The words match in any letter case, and a page is listed only when it holds both of them.
  const QStringList found = viewer->Search("ENDING loop");
  EXPECT_TRUE(found.contains("003-The Playlist.html"));
  EXPECT_FALSE(found.contains("005-Preferences.html"));
  EXPECT_FALSE(viewer->Browser()->extraSelections().isEmpty()) << "hits are highlighted on the page";
  // A search without hits must also take away the marks the previous search left on the page.
  EXPECT_TRUE(viewer->Search("zzqxv").isEmpty());
  EXPECT_TRUE(viewer->Browser()->extraSelections().isEmpty());
}

}  // namespace
