// The rules of the playlist library list: usable playlist names, the save
// before a switch, the help tags of the toolbar toggles and each row's look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/PictureRegistry.h"
#include "playlist/LibraryListRules.h"

using namespace LibraryListRules;

namespace {

TEST(LibraryListRules, PlaylistNames) {
  const QStringList folder = {"Gig.pls", "Taken.pls", "notes.txt", "Dup.pls", "dup.pls"};
  struct Case {
    const char* typed;
    const char* own;
    NameProblem expected;
  };
  const Case cases[] = {
      {"Encore", "Gig.pls", NameProblem::None},
      {"Gig", "Gig.pls", NameProblem::None},       // its own name
      {"GIG", "Gig.pls", NameProblem::None},       // its own name in other letters
      {"Gig.pls", "Gig.pls", NameProblem::None},   // taken as typed: Gig.pls.pls
      {"notes", "Gig.pls", NameProblem::None},     // notes.txt is not notes.pls
      {"Ünïcødé ♪", "Gig.pls", NameProblem::None},
      {"", "Gig.pls", NameProblem::Empty},
      {"   ", "Gig.pls", NameProblem::Empty},
      {"/", "Gig.pls", NameProblem::Unusable},
      {"a/b", "Gig.pls", NameProblem::Unusable},
      {".", "Gig.pls", NameProblem::Unusable},
      {"..", "Gig.pls", NameProblem::Unusable},
      {"Taken", "Gig.pls", NameProblem::Taken},
      {"taken", "Gig.pls", NameProblem::Taken},
      // Two files differing in case only: the other one is still taken.
      {"DUP", "Dup.pls", NameProblem::Taken},
  };
  for (const Case& c : cases) {
    const QString typed = QString::fromUtf8(c.typed);
    EXPECT_EQ(CheckPlaylistName(typed, folder, QString::fromUtf8(c.own)), c.expected) << c.typed;
    EXPECT_EQ(NameProblemText(c.expected, typed).isEmpty(), c.expected == NameProblem::None) << c.typed;
  }
  EXPECT_EQ(NameProblemText(NameProblem::Taken, QStringLiteral("Taken")),
            QStringLiteral("A play list named \"Taken\" already exists."));
}

TEST(LibraryListRules, SaveBeforeSwitch) {
  struct Case {
    bool needsSaving;
    int row;
    bool locked, hasFile, save;
  };
  const Case cases[] = {
      {true, 4, false, true, true},    // a modified playlist file
      {true, 9, false, true, true},
      {false, 4, false, true, false},  // nothing changed
      {true, 3, false, true, false},   // a built-in view has no file
      {true, 0, false, true, false},
      {true, 4, true, true, false},    // locked: the changes are dropped
      {true, 4, false, false, false},  // its file was deleted through the library
  };
  for (const Case& c : cases)
    EXPECT_EQ(SaveBeforeSwitch(c.needsSaving, c.row, c.locked, c.hasFile), c.save)
        << c.needsSaving << " " << c.row << " " << c.locked << " " << c.hasFile;
}

TEST(LibraryListRules, HelpTags) {
  EXPECT_EQ(LockHelpTag(false), "Changes to playlist will be saved");
  EXPECT_EQ(LockHelpTag(true), "Changes to playlist will not be saved");
  EXPECT_EQ(ExpandHelpTag(false), "Expand Playlist");
  EXPECT_EQ(ExpandHelpTag(true), "Shrink Playlist");
}

TEST(LibraryListRules, RowLook) {
  struct Case {
    int row, selected;
    bool editing, drag;
    int dropRow;
    const char* candy;
    bool arrow, drop, ownText;
  };
  const int rows = 8;
  const Case cases[] = {
      {0, -1, false, false, -1, "RedCandyListbox", false, false, false},
      {1, 1, false, false, -1, "GreenCandyListbox", true, false, true},
      {2, 5, false, true, 2, "BlueCandyListbox", false, false, false},  // views take no drop
      {3, 5, false, false, -1, "PurpleCandyListbox", false, false, false},
      {4, 4, true, false, -1, "", false, false, true},   // no arrow while a name is typed
      {5, 4, false, true, 5, "", false, true, false},    // the drop target
      {5, 5, false, true, 5, "", true, false, true},     // the open playlist takes no drop
      {6, 4, false, false, 6, "", false, false, false},  // no drag under way
      {6, 4, false, true, 5, "", false, false, false},   // another row is the target
      {8, 8, false, true, 8, "", false, false, false},   // below the last row
      {-1, -1, false, false, -1, "", false, false, false},
  };
  for (const Case& c : cases) {
    const RowLook look = LookOfRow(c.row, rows, c.selected, c.editing, c.drag, c.dropRow);
    SCOPED_TRACE(testing::Message() << "row " << c.row << " selected " << c.selected);
    EXPECT_EQ(look.candy, QString::fromLatin1(c.candy));
    EXPECT_EQ(look.arrow, c.arrow);
    EXPECT_EQ(look.dropHighlight, c.drop);
    EXPECT_EQ(look.ownText, c.ownText);
  }
}

// The names read on every row: dark text well apart from the fill and from
// each view's colour (contrast ratio of at least 4.5, as for small text).
double Luminance(QColor c) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double Contrast(QColor a, QColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(LibraryListRules, NamesReadOnEveryRow) {
  EXPECT_GE(Contrast(NameText(), CellFill()), 4.5);
  for (const char* name : {"RedCandyListbox", "GreenCandyListbox", "BlueCandyListbox", "PurpleCandyListbox"}) {
    const QPixmap& candy = Pictures::Get(QString::fromLatin1(name));
    ASSERT_FALSE(candy.isNull()) << name;
    const QImage image = candy.toImage();
    // The leftmost column is what the rows show; the text of a 24-pixel row
    // lies between its top and bottom three pixels.
    ASSERT_EQ(image.height(), 24) << name;
    for (int y = 3; y < image.height() - 3; ++y) {
      EXPECT_GE(Contrast(NameText(), image.pixelColor(0, y)), 4.5) << name << " y " << y;
      EXPECT_GE(Contrast(SelectedNameText(), image.pixelColor(0, y)), 4.5) << name << " y " << y;
    }
  }
  const QPixmap& arrow = Pictures::Get(QStringLiteral("PlaylistArrowIcon"));
  ASSERT_FALSE(arrow.isNull());
  // The arrow fits a 24-pixel row drawn at its top of 6.
  EXPECT_LE(arrow.height() + 6, 24);
}

}  // namespace
