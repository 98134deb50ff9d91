// What the status window shows for each pedal function: the picture, the
// readout text, and for the event functions the name of the active slot's file.
#include "footcontroller/PedalReadouts.h"

#include <gtest/gtest.h>

#include <QImage>

#include "engine/PedalCueTables.h"
#include "platform/FolderItem.h"
#include "platform/PictureRegistry.h"
#include "tests/support/TestSupport.h"

using GlobalMethods::PedalCues;
using PedalReadouts::ReadoutFor;

TEST(PedalReadouts, FixedFunctionsShowTheirPictureAndShortText) {
  struct Case {
    int code;
    const char* picture;
    const char* text;
  } cases[] = {
      {0, "ControllerButtonPlay", "Play"},
      {1, "ControllerButtonStop", "Stop"},
      {2, "ControllerButtonScrollDown", "Scroll Dwn"},
      {3, "ControllerButtonScrollUp", "Scroll Up"},
      {4, "ControllerButtonScrollStop", "Scroll Stp"},
      {5, "ControllerButtonVolDown", "Vol Dwn"},
      {6, "ControllerButtonVolUp", "Vol Up"},
      {7, "ControllerButtonLyricZoom", "Lyric Zoom"},
      {8, "ControllerButtonFog", "Fog On"},
      {9, "ControllerButtonFog", "Fog Off"},  // only the text tells the two apart
      {13, "ControllerButtonLyricsDown", "Lyrics Dwn"},
      {14, "ControllerButtonLyricsUp", "Lyrics Up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const auto readout = ReadoutFor(c.code, 1);
    ASSERT_TRUE(readout.has_value());
    EXPECT_EQ(readout->picture, c.picture);
    EXPECT_EQ(readout->text, c.text);
    EXPECT_EQ(PedalReadouts::PictureName(c.code), c.picture);
  }
}

TEST(PedalReadouts, CodesOutsideTheFunctionsShowNothingNew) {
  for (const int code : {-1, 15, 20}) {
    EXPECT_FALSE(ReadoutFor(code, 1).has_value()) << code;
    EXPECT_EQ(PedalReadouts::PictureName(code), "") << code;
  }
}

TEST(PedalReadouts, EventFunctionsShowTheActiveSlotsFileWithoutItsExtension) {
  const QString folder = testsupport::TestHome();
  auto file = [&](const QString& name) { return platform::FolderItem(folder + "/" + name); };
  struct Case {
    int code;
    const char* picture;
    QString fileName;  // "" for no file chosen
    const char* text;
  } cases[] = {
      {11, "ControllerButtonLightscene", "Blue Wash.scn", "Blue Wash"},
      {11, "ControllerButtonLightscene", "NoDot", "NoDot"},
      {11, "ControllerButtonLightscene", "Intro.Wash", "Intro"},      // the fifth-last is its only dot
      {10, "ControllerButtonMIDI", "Patch.Change.mev", "Patch.Change"},
      {10, "ControllerButtonMIDI", "Verse.midi", "Verse"},
      {10, "ControllerButtonMIDI", "a.b", "a.b"},                    // too short for either rule
      {12, "ControllerButtonHotkey", "Next Slide.htk", "Next Slide"},
      {12, "ControllerButtonHotkey", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName.toStdString());
    const platform::FolderItem chosen = c.fileName.isEmpty() ? platform::FolderItem() : file(c.fileName);
    PedalCues().MIDIEventFile[4] = c.code == 10 ? chosen : platform::FolderItem();
    PedalCues().LightSceneFile[4] = c.code == 11 ? chosen : platform::FolderItem();
    PedalCues().HotkeyEventFile[4] = c.code == 12 ? chosen : platform::FolderItem();
    const auto readout = ReadoutFor(c.code, 4);
    ASSERT_TRUE(readout.has_value());
    EXPECT_EQ(readout->picture, c.picture);
    EXPECT_EQ(readout->text, c.text);
  }
}

TEST(PedalReadouts, TheFileComesFromTheSlotTheButtonRunsNext) {
  EXPECT_EQ(PedalReadouts::ActiveSlot(3, false), 3);
  EXPECT_EQ(PedalReadouts::ActiveSlot(3, true), 9);
  PedalCues().LightSceneFile[3] = platform::FolderItem(testsupport::TestHome() + "/First.scn");
  PedalCues().LightSceneFile[9] = platform::FolderItem(testsupport::TestHome() + "/Second.scn");
  EXPECT_EQ(ReadoutFor(11, PedalReadouts::ActiveSlot(3, false))->text, "First");
  EXPECT_EQ(ReadoutFor(11, PedalReadouts::ActiveSlot(3, true))->text, "Second");
  // Another function's file of the same slot is not read.
  EXPECT_EQ(ReadoutFor(10, 9)->text, "");
}

// The pictures are drawn by the program: every function has one of the size
// the window shows, and the bar keeps its readout patches light on a dark ground.
TEST(PedalReadouts, EveryFunctionHasAGlyphAndTheBarCarriesLightPatches) {
  for (int code = 0; code <= 14; ++code) {
    const QString name = PedalReadouts::PictureName(code);
    ASSERT_TRUE(Pictures::Has(name)) << name.toStdString();
    const QImage glyph = Pictures::Get(name).toImage();
    EXPECT_EQ(glyph.size(), QSize(16, 16)) << name.toStdString();
    // Some of each glyph stands out clearly from the dark bar (grey about 40).
    int light = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (qAlpha(glyph.pixel(x, y)) > 200 && qGray(glyph.pixel(x, y)) > 100) ++light;
    EXPECT_GT(light, 10) << name.toStdString();
  }
  EXPECT_TRUE(Pictures::MissingNames().isEmpty());
  ASSERT_TRUE(Pictures::Has("FootControllerStatusBar"));
  const QImage bar = Pictures::Get("FootControllerStatusBar").toImage();
  ASSERT_EQ(bar.size(), QSize(450, 48));
  for (int i = 0; i < 6; ++i) {
    const int left = 15 + 74 * i;
    for (const QPoint& p : {QPoint(left + 3, 30), QPoint(left + 30, 35), QPoint(left + 56, 40)})
      EXPECT_GT(qGray(bar.pixel(p)), 200) << i << " " << p.x();
    EXPECT_LT(qGray(bar.pixel(left + 30, 24)), 80) << i;  // above the patch, under the picture
  }
  EXPECT_EQ(qAlpha(bar.pixel(449, 47)), 255);
}
