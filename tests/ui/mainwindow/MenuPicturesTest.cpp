// The small pictures of the playlist menus: each menu item shows the picture
// meant for it, and every picture stands out on a light and on a dark menu.
// With QUORVANE_MENU_SHEET=<file.png> set, the pictures are also written
// there on both kinds of menu (as the menus show them and enlarged), to be
// looked at.
#include <gtest/gtest.h>

#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QtWidgets/qtestsupport_widgets.h>
#include <cmath>
#include <map>
#include <memory>

#include "app/GlobalState.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "platform/PictureRegistry.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

const char* const kMenuPictures[] = {"AddMenuImage",       "DeleteMenuImage", "DuplicateMenuImage",
                                     "RenameMenuImage",    "BuildMenuImage",  "LyricsMenuImage",
                                     "LightshowMenuImage", "MIDIMenuImage",   "HotkeyMenuImage",
                                     "InfoMenuImage"};

// Menu backgrounds of common light and dark desktop themes.
const QColor kLightMenus[] = {QColor(0xff, 0xff, 0xff), QColor(0xef, 0xef, 0xef)};
const QColor kDarkMenus[] = {QColor(0x35, 0x35, 0x35), QColor(0x2a, 0x2e, 0x32), QColor(0x1e, 0x1e, 0x1e)};

QImage Flat(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

QImage OnBackground(const QPixmap& picture, QColor background) {
  QImage out(picture.size(), QImage::Format_RGB32);
  out.fill(background);
  QPainter g(&out);
  g.drawPixmap(0, 0, picture);
  return out;
}

double Luminance(QRgb c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pixels of the picture, laid on the background, that a reader can tell
// from it (the contrast asked of large text and of icons).
int LegiblePixels(const QPixmap& picture, QColor background) {
  const QImage img = OnBackground(picture, background);
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (Contrast(img.pixel(x, y), background.rgb()) >= 3.0) ++n;
  return n;
}

QMenu* SampleMenu(QWidget* parent, QStyle* style, const QPalette& palette) {
  auto* menu = new QMenu(parent);
  menu->setStyle(style);
  menu->setPalette(palette);
  for (const char* name : kMenuPictures)
    menu->addAction(QIcon(Pictures::Get(QString::fromLatin1(name))), QStringLiteral("  ") + QLatin1String(name));
  return menu;
}

void WriteSheet(const QString& path) {
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  QPalette light = fusion->standardPalette();
  QPalette dark = light;
  dark.setColor(QPalette::Window, kDarkMenus[0]);
  dark.setColor(QPalette::Base, kDarkMenus[0]);
  dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
  dark.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
  dark.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
  QWidget host;
  // The menus as shown, enlarged three times so that the pixels can be seen,
  // then each picture eight times on a light and on a dark menu.
  const int zoom = 3, scale = 8, cell = 16 * scale + 8;
  const QPixmap menus[] = {SampleMenu(&host, fusion.get(), light)->grab(),
                           SampleMenu(&host, fusion.get(), dark)->grab()};
  const int menusWidth = zoom * (menus[0].width() + menus[1].width()) + 30;
  const int menusHeight = zoom * std::max(menus[0].height(), menus[1].height()) + 20;
  QImage sheet(std::max(menusWidth, 10 * cell + 20), menusHeight + 2 * cell + 10, QImage::Format_RGB32);
  sheet.fill(QColor(0x80, 0x80, 0x80));
  QPainter g(&sheet);
  g.drawPixmap(QRect(10, 10, zoom * menus[0].width(), zoom * menus[0].height()), menus[0]);
  g.drawPixmap(QRect(20 + zoom * menus[0].width(), 10, zoom * menus[1].width(), zoom * menus[1].height()), menus[1]);
  const QColor bg[] = {kLightMenus[1], kDarkMenus[0]};
  int column = 0;
  for (const char* name : kMenuPictures) {
    const QPixmap& p = Pictures::Get(QString::fromLatin1(name));
    for (int b = 0; b < 2; ++b)
      g.drawImage(QRect(10 + column * cell, menusHeight + b * cell, 16 * scale, 16 * scale), OnBackground(p, bg[b]));
    ++column;
  }
  g.end();
  sheet.save(path);
}

}  // namespace

TEST(MenuPictures, EachStandsOutOnLightAndDarkMenusAndIsTellableFromTheOthers) {
  if (const QByteArray sheet = qgetenv("QUORVANE_MENU_SHEET"); !sheet.isEmpty())
    WriteSheet(QString::fromLocal8Bit(sheet));
  // Nearly a fifth of the picture must read against each background (thin
  // glyphs like a pencil reach about that); a glyph in the colour of the
  // menu (black on a dark one, white on a light one), or a fill too close
  // to it, leaves only a rim and fails.
  const int kLegibleMinimum = 48;
  for (const char* name : kMenuPictures) {
    SCOPED_TRACE(name);
    const QString n = QString::fromLatin1(name);
    if (!Pictures::Has(n)) {
      ADD_FAILURE() << "no such picture";
      continue;
    }
    const QPixmap& p = Pictures::Get(n);
    EXPECT_EQ(p.size(), QSize(16, 16));
    // A picture, not a filled tile: the corners stay see-through.
    const QImage img = Flat(p);
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(img.pixel(15, 15)), 0);
    for (QColor bg : kLightMenus) EXPECT_GE(LegiblePixels(p, bg), kLegibleMinimum) << "on " << bg.name().toStdString();
    for (QColor bg : kDarkMenus) EXPECT_GE(LegiblePixels(p, bg), kLegibleMinimum) << "on " << bg.name().toStdString();
  }
  // Two items must never look alike: every pair differs in a good share of pixels.
  for (size_t i = 0; i < std::size(kMenuPictures); ++i)
    for (size_t j = i + 1; j < std::size(kMenuPictures); ++j) {
      const QImage a = Flat(Pictures::Get(QString::fromLatin1(kMenuPictures[i])));
      const QImage b = Flat(Pictures::Get(QString::fromLatin1(kMenuPictures[j])));
      int differing = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
          const int d = std::abs(qRed(pa) - qRed(pb)) + std::abs(qGreen(pa) - qGreen(pb)) +
                        std::abs(qBlue(pa) - qBlue(pb)) + std::abs(qAlpha(pa) - qAlpha(pb));
          if (d > 96) ++differing;
        }
      EXPECT_GE(differing, 40) << kMenuPictures[i] << " and " << kMenuPictures[j];
    }
  EXPECT_TRUE(Pictures::MissingNames().isEmpty()) << Pictures::MissingNames().join(", ").toStdString();
}

// The two contextual menus of the main window, walked through every variant:
// each item carries the picture meant for it.
class PlaylistMenuPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    window = std::make_unique<RunWindow>();
    GlobalMethods::PlayListEditor = window.get();
    platform::ContextualMenu::SetChooser([this](QMenu& menu) {
      Collect(menu, QString());
      return nullptr;
    });
    window->PlayListLibraryList->Change = nullptr;
    window->PlayListLibraryList->DeleteAllRows();
    for (int r = 0; r < 5; ++r)
      window->PlayListLibraryList->AddRow(QStringList{QStringLiteral("row %1").arg(r), QString()});
    // One song without cue files and one with all three.
    for (int r = 0; r < 2; ++r) {
      QStringList row(PlaylistRow::ColumnCount, QString());
      row[PlaylistRow::Song] = QStringLiteral("Song %1").arg(r);
      if (r == 1) {
        row[PlaylistRow::LightshowFilename] = QStringLiteral("show");
        row[PlaylistRow::MIDIEventsFilename] = QStringLiteral("midi");
        row[PlaylistRow::HotkeyEventsFilename] = QStringLiteral("keys");
      }
      window->Playlist->AddRow(row);
    }
  }
  void TearDown() override { window.reset(); }

  void Collect(const QMenu& menu, const QString& path) {
    for (QAction* action : menu.actions()) {
      const QString caption = path + action->text();
      seen[caption] = action->icon();
      if (const QMenu* sub = action->menu()) Collect(*sub, caption + QStringLiteral(" > "));
    }
  }

  std::shared_ptr<testsupport::ScriptedResponder> responder;
  std::unique_ptr<RunWindow> window;
  std::map<QString, QIcon> seen;  // caption path -> icon shown
};

TEST_F(PlaylistMenuPictures, EveryItemShowsThePictureMeantForIt) {
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  for (int libraryRow : {0, 4}) {
    window->PlayListLibraryList->SetListIndex(libraryRow);
    window->HandlePlaylistLibraryContextualMenu();
    for (int song : {0, 1}) {
      window->Playlist->SetListIndex(song);
      window->SetupPlayListContextualMenu();
    }
  }

  const std::map<QString, const char*> expected = {
      {QStringLiteral("  New Playlist"), "AddMenuImage"},
      {QStringLiteral("  Delete Playlist"), "DeleteMenuImage"},
      {QStringLiteral("  Duplicate Playlist"), "DuplicateMenuImage"},
      {QStringLiteral("  Rename Playlist"), "RenameMenuImage"},
      {QStringLiteral("  Add Song…"), "AddMenuImage"},
      {QStringLiteral("  Delete Song"), "DeleteMenuImage"},
      {QStringLiteral("  Edit Lyrics…"), "LyricsMenuImage"},
      {QStringLiteral("  Lights"), "LightshowMenuImage"},
      {QStringLiteral("  Lights >   Add Light Sequence…"), "AddMenuImage"},
      {QStringLiteral("  Lights >   Delete Light Sequence…"), "DeleteMenuImage"},
      {QStringLiteral("  Lights >   Build Light Sequence…"), "BuildMenuImage"},
      {QStringLiteral("  MIDI"), "MIDIMenuImage"},
      {QStringLiteral("  MIDI >   Add MIDI Sequence…"), "AddMenuImage"},
      {QStringLiteral("  MIDI >   Delete MIDI Sequence…"), "DeleteMenuImage"},
      {QStringLiteral("  MIDI >   Build MIDI Sequence…"), "BuildMenuImage"},
      {QStringLiteral("  Hotkey"), "HotkeyMenuImage"},
      {QStringLiteral("  Hotkey >   Add Hotkey Sequence…"), "AddMenuImage"},
      {QStringLiteral("  Hotkey >   Delete Hotkey Sequence…"), "DeleteMenuImage"},
      {QStringLiteral("  Hotkey >   Build Hotkey Sequence…"), "BuildMenuImage"},
      {QStringLiteral("  Song Info…"), "InfoMenuImage"},
  };
  for (const auto& [caption, picture] : expected) {
    SCOPED_TRACE(caption.toStdString());
    const auto it = seen.find(caption);
    ASSERT_NE(it, seen.end()) << "the menus never offered this item";
    ASSERT_FALSE(it->second.isNull());
    const QImage shown = Flat(it->second.pixmap(QSize(16, 16)));
    EXPECT_EQ(shown, Flat(Pictures::Get(QString::fromLatin1(picture)))) << "not " << picture;
  }
  // No item of these menus goes without a picture.
  for (const auto& [caption, icon] : seen) EXPECT_FALSE(icon.isNull()) << caption.toStdString();
}
