// The picture registry: every picture the code asks for exists, at the size
// the layouts need, and masks work as the controls use them.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include "tests/support/TestSupport.h"
#include "platform/PictureArt.h"
#include "platform/PictureRegistry.h"

namespace {

// Climbs two folders from the path TestFixture gives and folds the dots away. If the fixtures move
// to another depth, the scan below looks in the wrong place.
QString RepoRoot() {
  return QDir::cleanPath(QDir(testsupport::TestFixture(QString())).absoluteFilePath(QStringLiteral("../..")));
}

// Picture names written in the program's sources where a picture is asked for.
QMap<QString, QString> PictureNamesInCode() {
  // In each pattern the first capture group must be the picture name, because the loop below
  // stores just that group. For example, Pictures::Get(QStringLiteral("SliderTab")) yields
  // SliderTab. Only names written as literals at the call are found; one passed in a variable or
  // chosen by a condition inside the call is not.
  const QRegularExpression patterns[] = {
      QRegularExpression(QStringLiteral(
          R"re(Pictures::Get\(\s*(?:QStringLiteral|QString::fromLatin1|QLatin1String)?\(?\s*"(\w+)")re")),
      QRegularExpression(QStringLiteral(R"re(\bPic\(\s*"(\w+)"\s*\))re")),
      // The design pictures of the main window's canvases and buttons.
      QRegularExpression(QStringLiteral(
          R"re(Make(?:Canvas|Button<\w+>)\(\s*\w+,\s*(?:QStringLiteral\("[^"]*"\)|none),\s*QStringLiteral\("(\w+)"\))re")),
      // Menu item pictures, handed to the menu builders by name.
      QRegularExpression(QStringLiteral(R"re(QStringLiteral\(\s*"(\w+MenuImage)"\s*\))re")),
  };
  // Rows of the picture tables: {"Normal", "Pressed", "Disabled", ...}.
  const QRegularExpression tableRow(QStringLiteral(R"re(\{\s*"\w+",\s*"\w+"[^}]*\})re"));
  // Used on a row that has already matched, to pull out every quoted word in it.
  const QRegularExpression literal(QStringLiteral(R"re("(\w+)")re"));
  // A name found in several places keeps the file read last, so a report gives one place that asks
  // for it, not all of them.
  QMap<QString, QString> found;  // name -> file
  const QString root = RepoRoot();
  // Only these folders are searched. Tests are not among them, so names used by tests alone are
  // not collected, and a new source folder has to be added here to be covered.
  for (const char* dir : {"app", "ui", "editors", "footcontroller", "songinfo", "preferences", "lyrics", "lighting",
                          "hotkeys", "midi", "engine", "playlist", "online", "platform"}) {
    QDirIterator it(root + QLatin1Char('/') + QLatin1String(dir), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile f(path);
      // A file that cannot be opened is passed over; the known names asserted in the test below
      // guard against a scan that read too little.
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QString text = QString::fromUtf8(f.readAll());
      for (const auto& re : patterns)
        for (auto m = re.globalMatch(text); m.hasNext();) found.insert(m.next().captured(1), path);
      // The row pattern fits any braced list that begins with two quoted words, so it is limited
      // to the file with the picture tables; elsewhere it would collect strings that are not
      // pictures.
      if (path.endsWith(QLatin1String("SkinnedButtons.cpp"))) {
        for (auto rows = tableRow.globalMatch(text); rows.hasNext();) {
          const QString row = rows.next().captured(0);
          for (auto m = literal.globalMatch(row); m.hasNext();) found.insert(m.next().captured(1), path);
        }
      }
    }
  }
  return found;
}

}  // namespace

TEST(PictureRegistry, EveryPictureNamedInTheCodeExists) {
  const QMap<QString, QString> names = PictureNamesInCode();
  // The scan must see the known users, or it proves nothing.
  ASSERT_TRUE(names.contains(QStringLiteral("AppIconWarning")));
  // Asserted, not just expected: with an empty or partial map the loop below would find nothing
  // missing and pass.
  ASSERT_TRUE(names.contains(QStringLiteral("PlayButtonInactive")));
  ASSERT_TRUE(names.contains(QStringLiteral("PauseButtonDisabledEditorImage")));
  ASSERT_TRUE(names.contains(QStringLiteral("SliderTabSmallDisabled")));
  ASSERT_TRUE(names.contains(QStringLiteral("InfoMenuImage")));
  ASSERT_TRUE(names.contains(QStringLiteral("RenameMenuImage")));
  // Collects all failures first, so one run lists every missing picture together with a file that
  // asks for it.
  QStringList missing;
  for (auto it = names.begin(); it != names.end(); ++it) {
    // Both checks are needed: a name may be known to the registry while its picture still comes
    // back empty.
    if (!Pictures::Has(it.key()) || Pictures::Get(it.key()).isNull())
      missing << it.key() + QStringLiteral(" (") + it.value() + QStringLiteral(")");
  }
  EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}

// The controls calculate with these sizes. A thumb 32 wide gives the 125 wide slider its track of
// 93, the small one of 18 leaves 42 of 60, and the switch strip of 140 x 19 is four frames of 35 x
// 19. Masks are listed with their pictures because they must match them pixel for pixel. Changing
// a picture's size means checking the control that draws it.
TEST(PictureRegistry, PicturesHaveTheSizesTheLayoutsNeed) {
  struct Group {
    QSize size;
    std::vector<const char*> names;
  };
  const Group groups[] = {
      {{30, 22},
       {"PlusButton", "PlusButtonPushed", "PlusButtonInactive", "LockButtonPict", "LockButtonPushed",
        "LockButtonInactive", "UnlockButtonPict", "UnlockButtonPushed", "UnlockButtonInactive", "PageUpButton",
        "PageUpButtonPressed", "PageUpButtonInactive", "PageDownButton", "PageDownButtonPressed",
        "PageDownButtonInactive", "ShowButtonViewButtonImage", "ShowButtonViewButtonPressedImage",
        "ShowButtonViewButtonInactiveImage", "ShowPlaylistButtonImage", "ShowPlaylistButtonPressedImage",
        "ShowPlaylistButtonInactiveImage", "ExpandPlaylistPict", "ExpandPlaylistPushed", "ExpandPlaylistInactive",
        "ShrinkPlaylistPict", "ShrinkPlaylistPushed", "ShrinkPlaylistInactive", "PlayTunerButtonImage",
        "PlayTunerButtonPressedImage", "PlayTunerInactiveButtonImage", "MIDITestButtonImage",
        "HotKeyTestButtonImage"}},
      {{31, 22},
       {"ActionButtonPict", "ActionButtonPushed", "ActionButtonInactive", "TunerOptionsImage",
        "TunerOptionsPressedImage", "TunerOptionsInactiveImage"}},
      {{42, 22},
       {"VolumeButtonBackgroundImage", "VolumeButtonPushedImage", "VolumeButtonInactiveImage",
        "TunerButtonBackgroundImage", "TunerButtonPushedImage", "TunerButtonInactiveImage"}},
      {{25, 22},
       {"ClearLyricsImage", "ClearLyricsPressedImage", "ClearLyricsInactiveImage", "SliceImage", "SlicePressedImage",
        "SliceInactiveImage", "BoldImage", "BoldPressedImage", "BoldInactiveImage", "ItalicImage",
        "ItalicPressedImage", "ItalicInactiveImage", "UnderlineImage", "UnderlinePressedImage",
        "UnderlineInactiveImage", "AlignLeftImage", "AlignLeftPressedImage", "AlignLeftInactiveImage",
        "AlignCenterImage", "AlignCenterPressedImage", "AlignCenterInactiveImage", "AlignRightImage",
        "AlignRightPressedImage", "AlignRightInactiveImage", "LyricColorButtonImage", "LyricColorButtonPressedImage",
        "LyricColorButtonInactiveImage", "UnCheckedButtonImage", "CheckedButtonImage"}},
      {{30, 15},
       {"PlayButtonEditorImage", "PlayButtonPressedEditorImage", "PlayButtonDisabledEditorImage",
        "PauseButtonEditorImage", "PauseButtonPressedEditorImage", "PauseButtonDisabledEditorImage"}},
      {{130, 22}, {"FontButtonImage", "FontButtonPressedImage", "FontButtonInactiveImage"}},
      {{39, 22}, {"FontSizeButtonImage", "FontSizeButtonPressedImage", "FontSizeButtonInactiveImage"}},
      {{32, 16}, {"SliderTab", "SliderTabDark", "SliderTabDisabled", "SliderTabMask"}},
      {{18, 14}, {"SliderTabSmall", "SliderTabSmallPressed", "SliderTabSmallDisabled", "SliderSmallMask"}},
      {{32, 20}, {"SliderTabRound", "SliderTabRoundDark", "SliderTabRoundDisabled", "SliderTabRoundMask"}},
      {{40, 16}, {"SliderBar", "SliderBarDisabled", "SliderBarMask"}},
      {{125, 24}, {"HeaderSliderFillImage", "HeaderSliderNarrowFillImage"}},
      {{140, 19}, {"switchblue", "switchgraphite", "switchbluemask", "switchgraphitemask"}},
      {{34, 37}, {"SongDragImage", "SongDragImageMask", "SongDragAddImage", "SongDragAddImageMask"}},
      {{145, 145},
       {"PlayArrowSmall", "StopSignIcon", "LoopAndGo", "LoopAndStop", "LoopPartialAndGo", "LoopPartialAndStop"}},
      {{13, 13}, {"MIDITestImage", "MIDITestImageMask", "HotKeyTestImage", "UncheckedIcon", "CheckedIcon"}},
      {{2, 21}, {"DarkBlueToolbarEndCapImage"}},
      {{11, 21}, {"MenuButtonArrowImage"}},
      {{1, 22}, {"ToolbarCapLeftImage", "ToolbarCapRightImage"}},
  };
  for (const Group& g : groups)
    for (const char* name : g.names) {
      const QString n = QString::fromLatin1(name);
      // The name is part of each message, since the loops would otherwise report the same line for
      // every picture.
      EXPECT_TRUE(Pictures::Has(n)) << name;
      EXPECT_EQ(Pictures::Get(n).size(), g.size) << name;
    }
  // Strips whose first column is stretched: any width, the control's height.
  EXPECT_EQ(Pictures::Get(QStringLiteral("DarkBlueToolbarBackgroundImage")).height(), 23);
  EXPECT_EQ(Pictures::Get(QStringLiteral("ToolbarBackgroundImage")).height(), 22);
  // Runs after all the lookups above, so a name that failed in any of them can show up here.
  EXPECT_TRUE(Pictures::MissingNames().isEmpty()) << Pictures::MissingNames().join(", ").toStdString();
}

// Equal cache keys mean that both calls hand out the same pixel data; loading the picture a second
// time would give a new key.
TEST(PictureRegistry, PicturesAreLoadedOnceAndShared) {
  const QPixmap& a = Pictures::Get(QStringLiteral("SliderTab"));
  const QPixmap& b = Pictures::Get(QStringLiteral("SliderTab"));
  EXPECT_EQ(a.cacheKey(), b.cacheKey());
}

// On a dark stage the lock's state must show at a glance, not only by the
// padlock's shape: a closed lock is amber at rest, an open one is not.
TEST(PictureRegistry, AClosedLockIsAmberAtRestAndAnOpenOneIsNot) {
  // Counts pixels with strong red, middling green and little blue. A colour like (255, 176, 0)
  // counts; white fails on green and blue, and pure red fails on green.
  const auto amberPixels = [](const char* name) {
    const QImage image = Pictures::Get(QString::fromLatin1(name)).toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 200 && c.green() > 120 && c.green() < 220 && c.blue() < 80) ++n;
      }
    return n;
  };
  // More than 20 of the 30 x 22 = 660 pixels have to be amber, so a few stray ones at an edge are
  // not enough. The open lock may not have a single one.
  EXPECT_GT(amberPixels("LockButtonPict"), 20);
  EXPECT_EQ(amberPixels("UnlockButtonPict"), 0);
}

// Opacity is 255 minus the grey level of the mask: 0xBF is 191, which leaves 64. MaskCovers asks
// only whether a point is covered at all, so the partly transparent grey counts as covered. Points
// beside the mask, such as x = 3 or -1 in this one of width 3, are not covered and must not be
// read from the image.
TEST(PictureRegistry, MasksMeanWhiteTransparentBlackOpaqueGreyPartial) {
  QPixmap picture(3, 1);
  picture.fill(QColor(10, 20, 30));
  // RGB32 carries no opacity of its own, so the result can come only from the brightness of the
  // mask.
  QImage maskImage(3, 1, QImage::Format_RGB32);
  maskImage.setPixel(0, 0, qRgb(255, 255, 255));
  maskImage.setPixel(1, 0, qRgb(0, 0, 0));
  maskImage.setPixel(2, 0, qRgb(0xBF, 0xBF, 0xBF));
  const QPixmap mask = QPixmap::fromImage(maskImage);
  const QImage out = Pictures::Masked(picture, mask).toImage();
  EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(out.pixel(1, 0)), 255);
  EXPECT_EQ(qAlpha(out.pixel(2, 0)), 64);
  EXPECT_FALSE(Pictures::MaskCovers(mask, 0, 0));
  EXPECT_TRUE(Pictures::MaskCovers(mask, 1, 0));
  EXPECT_TRUE(Pictures::MaskCovers(mask, 2, 0));
  EXPECT_FALSE(Pictures::MaskCovers(mask, 3, 0));
  EXPECT_FALSE(Pictures::MaskCovers(mask, -1, 0));
}

// Get alone is enough here: the picture comes back with its mask already in its alpha channel. The
// corner (0, 0) and the middle are probed, (16, 8) for the 32 x 16 thumb and (17, 9) for the first
// 35 x 19 frame of the switch strip.
TEST(PictureRegistry, MaskedPicturesGetTheirMaskAtLoading) {
  // The square thumb's corners lie outside its mask.
  const QImage thumb = Pictures::Get(QStringLiteral("SliderTab")).toImage();
  EXPECT_EQ(qAlpha(thumb.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(thumb.pixel(16, 8)), 255);
  const QImage sw = Pictures::Get(QStringLiteral("switchblue")).toImage();
  EXPECT_EQ(qAlpha(sw.pixel(0, 0)), 0);   // rounded end
  EXPECT_EQ(qAlpha(sw.pixel(17, 9)), 255);
}
