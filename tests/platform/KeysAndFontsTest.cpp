/*
 * Checks key events against the numeric codes expected of them, and checks that asking for a font
 * family that isn't installed keeps its name while Qt substitutes a system font.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QKeyEvent>

#include "platform/Fonts.h"
#include "platform/Keys.h"

TEST(Keys, SpecialKeysMapToTheirCodesOthersToTheirCharacter) {
  struct Case {
    int qtKey;
    const char* text;
    int code;
  };
  // Return and Enter both carry "\r" yet expect 13 and 3, so the text alone can't decide the code;
  // the two Key_A rows differ only in text, so there the key alone can't.
  const Case cases[] = {
      {Qt::Key_Left, "", 28},      {Qt::Key_Right, "", 29},   {Qt::Key_Up, "", 30},
      {Qt::Key_Down, "", 31},      {Qt::Key_PageUp, "", 11},  {Qt::Key_PageDown, "", 12},
      {Qt::Key_Home, "", 1},       {Qt::Key_End, "", 4},      {Qt::Key_Backspace, "\b", 8},
      {Qt::Key_Delete, "", 127},   {Qt::Key_Return, "\r", 13}, {Qt::Key_Enter, "\r", 3},
      {Qt::Key_Escape, "\x1b", 27}, {Qt::Key_Space, " ", 32},  {Qt::Key_A, "a", 'a'},
      {Qt::Key_A, "A", 'A'},       {Qt::Key_Shift, "", 0},
  };
  for (const Case& c : cases) {
    QKeyEvent e(QEvent::KeyPress, c.qtKey, Qt::NoModifier, QString::fromLatin1(c.text));
    EXPECT_EQ(platform::Keys::KeyCode(e), c.code) << c.qtKey;
  }
}

TEST(Fonts, MissingFamiliesFallBackToAnInstalledFont) {
  // Must run before the substitute checks: with nothing registered, QFont::substitute returns the
  // family name it was given.
  platform::InstallFontSubstitutions();
  const QFont geneva = platform::FontFor("Geneva", 14);
  EXPECT_EQ(geneva.family(), "Geneva");  // the name stays what the setting says
  EXPECT_EQ(geneva.pointSize(), 14);
  if (!QFontDatabase::hasFamily("Geneva")) {
    EXPECT_EQ(QFont::substitute("Geneva").toLower(),
              QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().toLower());
  }
  if (!QFontDatabase::hasFamily("Monaco")) {
    EXPECT_EQ(QFont::substitute("Monaco").toLower(),
              QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toLower());
  }
}
