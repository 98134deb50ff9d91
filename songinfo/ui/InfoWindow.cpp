#include "songinfo/ui/InfoWindow.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegion>
#include <QTabBar>
#include <QTabWidget>
#include <memory>

#include "app/GlobalState.h"
#include "app/ui/WindowUtilities.h"
#include "midi/MIDIPlayer.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "songinfo/ui/InfoEventsPage.h"
#include "songinfo/ui/InfoGeneralPage.h"
#include "songinfo/ui/InfoLyricsPage.h"
#include "songinfo/ui/InfoMidiPage.h"
#include "songinfo/SongFacts.h"
#include "ui/controls/WindowPlacing.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

constexpr int kWidth = 441;
constexpr int kHeight = 500;
const QRect kTabPanelBounds(13, 7, 415, 450);

// The MIDI song the main window has buffered for its next play, put back
// when the opening has read (and parsed) the window's own song: the engine
// starts a waiting song from that buffer.
class BufferedSongKept {
 public:
  BufferedSongKept() : song_(MIDIPlayer::BufferedSong()) {}
  ~BufferedSongKept() { MIDIPlayer::PublishBufferedSong(song_); }
  BufferedSongKept(const BufferedSongKept&) = delete;
  BufferedSongKept& operator=(const BufferedSongKept&) = delete;

 private:
  std::shared_ptr<const MIDIPlayer::ParsedSong> song_;
};

}  // namespace

InfoWindow::InfoWindow(QWidget* parent) : platform::Window(parent) {
  setWindowTitle(QStringLiteral("Info for"));
  // Movable and modal, with no close box: OK is the way out.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
  setWindowModality(Qt::ApplicationModal);
  setAttribute(Qt::WA_DeleteOnClose, true);
  SetFixedContentHeight(kHeight);

  TabPanel1 = new QTabWidget;
  QFont tabFont = TabPanel1->font();
  tabFont.setPointSize(12);
  TabPanel1->tabBar()->setFont(tabFont);
  for (const char* caption : {"General", "Events", "Lyrics", "MIDI"})
    TabPanel1->addTab(new QWidget, QString::fromLatin1(caption));
  PlaceControl(TabPanel1, QStringLiteral("TabPanel1"), kTabPanelBounds, platform::Anchors::LeftTop());

  GeneralPage = new InfoGeneralPage(this, Content());
  EventsPage = new InfoEventsPage(this, Content());
  LyricsPage = new InfoLyricsPage(this, Content());
  MidiPage = new InfoMidiPage(this, Content());
  // The pages lie over the whole content, above the tab panel; the tab
  // strip is cut out of them so that the tabs take their clicks. They follow
  // the window's size, so that controls anchored to its edges do too.
  const int tabStrip = TabPanel1->tabBar()->sizeHint().height();
  const QRegion layer = QRegion(0, 0, 4 * kWidth, 4 * kHeight) -
                        QRegion(kTabPanelBounds.left(), kTabPanelBounds.top(), kTabPanelBounds.width(), tabStrip);
  const char* pageNames[] = {"GeneralPage", "EventsPage", "LyricsPage", "MidiPage"};
  for (int tab = 0; tab < 4; ++tab) {
    InfoPage* page = Page(tab);
    PlaceControl(page, QString::fromLatin1(pageNames[tab]), QRect(0, 0, kWidth, kHeight), platform::Anchors::All());
    page->setMask(layer);
    page->setVisible(tab == 0);
  }

  OKButton = new QPushButton(QStringLiteral("OK"));
  QFont okFont = OKButton->font();
  okFont.setPointSize(12);
  OKButton->setFont(okFont);
  OKButton->setDefault(true);
  PlaceControl(OKButton, QStringLiteral("OKButton"), QRect(186, 469, 69, 20), platform::Anchors::LeftTop());
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Action(); });

  StartupTimer = new platform::Timer(this, platform::Timer::ModeSingle, 10);
  StartupTimer->Action = [this] { StartupTimer_Action(); };
  StartupTimer2 = new platform::Timer(this, platform::Timer::ModeSingle, 1);
  StartupTimer2->Action = [this] { StartupTimer2_Action(); };
  KaraokeRefreshTimer = new platform::Timer(this, platform::Timer::ModeOff, 1);
  KaraokeRefreshTimer->Action = [this] { KaraokeRefreshTimer_Action(); };

  connect(TabPanel1, &QTabWidget::currentChanged, this, [this] { TabPanel1_Change(); });
}

InfoWindow::~InfoWindow() {
  // A window destroyed without closing still leaves the Window menu.
  if (!closed_) GlobalMethods::RemoveFromWindowMenu(this);
}

InfoPage* InfoWindow::Page(int tab) const {
  switch (tab) {
    case 0: return GeneralPage;
    case 1: return EventsPage;
    case 2: return LyricsPage;
    case 3: return MidiPage;
    default: return nullptr;
  }
}

void InfoWindow::SetFixedContentHeight(int height) {
  // The user cannot resize the window; only the program changes its height.
  SetMinimumContentSize(kWidth, height);
  SetMaximumContentSize(kWidth, height);
  SetContentSize(kWidth, height);
}

RunWindow* InfoWindow::EditedRowOwner() const {
  RunWindow* main = GlobalMethods::PlayListEditor;
  if (!main || !main->Playlist || EditedRow < 0 || EditedRow >= main->Playlist->ListCount()) return nullptr;
  return main;
}

bool InfoWindow::RowIsLoadedSong() const {
  const RunWindow* main = EditedRowOwner();
  if (!main) return false;
  return main->Loaded.Holds(main->SongKeyOf(EditedRow));
}

// --- opening ------------------------------------------------------------------------

void InfoWindow::Event_Open() {
  Opening = true;
  RunWindow* main = GlobalMethods::PlayListEditor;
  EditedRow = main && main->Playlist ? main->Playlist->ListIndex() : -1;
  for (int tab = 0; tab < 4; ++tab) Page(tab)->Open();
  {
    const BufferedSongKept buffered;
    if (EditedRow >= 0) {
      const platform::ListBox& list = *main->Playlist;
      const auto cell = [&](int column) { return list.Cell(EditedRow, column); };
      const QString reference = cell(PlaylistRow::SongFilename);
      f = reference.isEmpty() ? platform::FolderItem() : DatabaseModule::ResolveSongReference(reference);
      const SongFacts::KeptFacts kept =
          SongFacts::ReadKeptFacts(reference, cell(PlaylistRow::Count), cell(PlaylistRow::LastDate),
                                   cell(PlaylistRow::Category), cell(PlaylistRow::Artist));
      const SongFacts::FileFacts facts = SongFacts::ReadFileFacts(f, cell(PlaylistRow::MIDIChannelVolumes));
      const QString title = cell(PlaylistRow::Song);
      GeneralPage->ShowFacts(title, kept, facts);
      if (facts.OrdinaryFile) setWindowTitle(QStringLiteral("Info for \"") + title + QStringLiteral("\""));
    }
    for (int tab = 0; tab < 4; ++tab) Page(tab)->Fill();
  }
  if (!f.IsNull() && f.Exists()) CureKaraokeBug(f);
  // Over the main window's lists, clear of its menus and header.
  WindowPlacing::Place(this, std::nullopt, WindowPlacement::Corner::Centre);
  GlobalMethods::AddToWindowMenu(this);
  Opening = false;
}

// --- frame ----------------------------------------------------------------------------

void InfoWindow::CureKaraokeBug(const platform::FolderItem& file) {
  const QString ending = file.Name().right(4);
  const bool redraw = ending.compare(QLatin1String(".kar"), Qt::CaseInsensitive) == 0 ||
                      ending.compare(QLatin1String(".mov"), Qt::CaseInsensitive) == 0 ||
                      ending.compare(QLatin1String(".mpg"), Qt::CaseInsensitive) == 0;
  if (!redraw) return;
  SetFixedContentHeight(Height() + 1);
  repaint();
  KaraokeRefreshTimer->SetPeriod(1);
  KaraokeRefreshTimer->SetMode(platform::Timer::ModeSingle);
}

void InfoWindow::KaraokeRefreshTimer_Action() {
  SetFixedContentHeight(Height() - 1);
  repaint();
}

void InfoWindow::StartupTimer_Action() {
  if (QWidget* focused = focusWidget()) focused->clearFocus();
}

void InfoWindow::StartupTimer2_Action() {}

void InfoWindow::OKButton_Action() { close(); }

void InfoWindow::mousePressEvent(QMouseEvent* event) { event->accept(); }

void InfoWindow::keyPressEvent(QKeyEvent* event) {
  // OK is the default button: Return and Enter press it.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    OKButton->click();
    return;
  }
  platform::Window::keyPressEvent(event);
}

// --- pages and closing ----------------------------------------------------------------

void InfoWindow::TabPanel1_Change() {
  const int shown = TabPanel1->currentIndex();
  if (shown < 0 || shown > 3) return;
  if (InfoPage* left = Page(LastDisplayedTab); left && LastDisplayedTab != shown) left->Left();
  for (int tab = 0; tab < 4; ++tab) Page(tab)->setVisible(tab == shown);
  Page(shown)->Shown();
  LyricsPage->RedrawSample();
  LastDisplayedTab = shown;
}

void InfoWindow::Event_Close() {
  closed_ = true;
  // The pages write back what they keep until the end (the MIDI page its
  // settings) before the window leaves the Window menu.
  for (int tab = 0; tab < 4; ++tab) Page(tab)->Closing();
  GlobalMethods::RemoveFromWindowMenu(this);
}
