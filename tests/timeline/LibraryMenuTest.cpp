// The library list's pop-up menu, as every editor's library offers it: its
// items for a selection or none, captions naming what the library holds, and
// the command of each caption.
#include <gtest/gtest.h>

#include <QStringList>

#include "timeline/LibraryMenu.h"

namespace menu = timeline::LibraryMenu;

namespace {

// Keeps the captions in menu order with their leading blanks, so comparing the lists checks order
// and spacing as well as wording.
QStringList Captions(const QString& noun, bool rowSelected) {
  QStringList captions;
  for (const menu::Item& item : menu::Items(noun, rowSelected)) captions << item.caption;
  return captions;
}

}  // namespace

TEST(LibraryMenu, ItemsFollowTheSelectionAndNameTheLibrarysThings) {
  // Without a selected row there is nothing to open or delete, so New is the only item left.
  const struct {
    const char* noun;
    bool selected;
    QStringList captions;
  } cases[] = {
      {"Event", true, {"  Open Event", "  New Event", "  Delete Event"}},
      {"Event", false, {"  New Event"}},
      {"Scene", true, {"  Open Scene", "  New Scene", "  Delete Scene"}},
      {"Scene", false, {"  New Scene"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.noun) + (c.selected ? " selected" : " none"));
    EXPECT_EQ(Captions(QString::fromLatin1(c.noun), c.selected), c.captions);
  }
  // The pictures belong to the commands and not to the noun: New carries AddMenuImage for events
  // and for scenes. Without a selection New is the first item, which is why front() is enough for
  // the scene check.
  QStringList pictures;
  for (const menu::Item& item : menu::Items(QStringLiteral("Event"), true)) pictures << item.picture;
  EXPECT_EQ(pictures, (QStringList{"OpenMenuImage", "AddMenuImage", "DeleteMenuImage"}));
  EXPECT_EQ(menu::Items(QStringLiteral("Scene"), false).front().picture, "AddMenuImage");
}

TEST(LibraryMenu, CommandsAreFoundByTheExactCaptionOfTheirLibrary) {
  // A caption is matched only against those of the given noun, so "  Open Event" finds Open for
  // "Event" and nothing for "Scene". "  Add Event" finds nothing either, although New's picture is
  // called AddMenuImage. An empty caption gives no command.
  const struct {
    const char* noun;
    const char* caption;
    std::optional<menu::Command> command;
  } cases[] = {
      {"Event", "  Open Event", menu::Command::Open},
      {"Event", "  New Event", menu::Command::New},
      {"Event", "  Delete Event", menu::Command::Delete},
      {"Event", "Open Event", std::nullopt},  // the two blanks belong to the caption
      {"Event", "  Add Event", std::nullopt},
      {"Event", "", std::nullopt},
      {"Scene", "  Open Scene", menu::Command::Open},
      {"Scene", "  New Scene", menu::Command::New},
      {"Scene", "  Delete Scene", menu::Command::Delete},
      {"Scene", "  Open Event", std::nullopt},  // another library's caption
      {"Event", "  Delete Scene", std::nullopt},
  };
  for (const auto& c : cases) {
    // Names the library and the caption in a failure, since both decide the result.
    SCOPED_TRACE(std::string(c.noun) + ": " + c.caption);
    EXPECT_EQ(menu::CommandFor(QString::fromLatin1(c.noun), QString::fromUtf8(c.caption)), c.command);
  }
}
