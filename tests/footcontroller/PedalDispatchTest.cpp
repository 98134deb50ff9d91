// What the foot controller's bytes press and how the buttons' two actions
// follow: the reading of one delivery, the slot a button runs, which
// functions switch the button, and which buttons the show's own starts and
// stops switch.
#include <gtest/gtest.h>

#include <vector>

#include "footcontroller/PedalDispatch.h"

namespace {

std::vector<int> Presses(const QByteArray& read) {
  std::vector<int> buttons;
  for (const QChar c : PedalDispatch::CharactersOfRead(read))
    if (const int b = PedalDispatch::ButtonOfCharacter(c)) buttons.push_back(b);
  return buttons;
}

}  // namespace

TEST(PedalDispatch, EachReadPressesItsDigitsInOrderWithRepeatsCountedOnce) {
  const struct {
    QByteArray read;
    std::vector<int> pressed;
  } cases[] = {
      {"1", {1}},
      {"11", {1}},
      {"121", {1, 2, 1}},
      {"135", {1, 3, 5}},
      {"111111112", {1, 2}},  // a stuck pedal within one read
      {"654321", {6, 5, 4, 3, 2, 1}},
      {"10", {1}},
      {"1\r\n", {1}},
      {"0", {}},       // reads as the number 0: the whole read goes
      {"01", {1}},     // reads as 1
      {"a1", {}},      // starts with no number
      {"", {}},
      {"7", {}},
      {"9", {}},
      {"-1", {1}},
      {QByteArray("1\x00" "2", 3), {1, 2}},
      {"\xff" "1", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Presses(c.read), c.pressed) << c.read.toHex().toStdString();
}

TEST(PedalDispatch, DuplicatesAreAdjacentRunsWithoutRegardToCase) {
  EXPECT_EQ(PedalDispatch::StripDuplicateCharacters("aAbBba"), "aba");
  EXPECT_EQ(PedalDispatch::StripDuplicateCharacters("1212"), "1212");
  EXPECT_EQ(PedalDispatch::StripDuplicateCharacters(""), "");
}

TEST(PedalDispatch, PlayAndStopWaitForTheTransportWhileEveryOtherCodeSwitches) {
  const struct {
    qint32 code;
    bool switches;
  } cases[] = {{-1, false}, {0, false}, {1, false}, {2, true}, {7, true}, {9, true}, {14, true}, {20, true}};
  for (const auto& c : cases) EXPECT_EQ(PedalDispatch::PressSwitchesButton(c.code), c.switches) << c.code;
  EXPECT_EQ(PedalDispatch::ActiveSlot(3, false), 3);
  EXPECT_EQ(PedalDispatch::ActiveSlot(3, true), 9);
}

TEST(PedalDispatch, EveryButtonWhoseActiveActionHoldsTheFunctionSwitches) {
  std::array<bool, 7> second{};
  std::array<qint32, 13> choices{};
  // 1 Play/Stop, 2 Scroll Down/Scroll Stop, 3 Stop/Play (now on its second),
  // 4 Play on both, 5 Stop on both, 6 Scroll Stop/Play (on its second).
  const qint32 first[] = {0, 0, 2, 1, 0, 1, 4};
  const qint32 other[] = {0, 1, 4, 0, 0, 1, 0};
  for (int b = 1; b <= 6; ++b) {
    choices[b] = first[b];
    choices[b + 6] = other[b];
  }
  second[3] = true;
  second[6] = true;
  EXPECT_EQ(PedalDispatch::ButtonsOnFunction(second, choices, 0), (std::vector<int>{1, 3, 4, 6}));
  EXPECT_EQ(PedalDispatch::ButtonsOnFunction(second, choices, 1), (std::vector<int>{5}));
  EXPECT_EQ(PedalDispatch::ButtonsOnFunction(second, choices, 4), (std::vector<int>{}));
  second[2] = true;
  EXPECT_EQ(PedalDispatch::ButtonsOnFunction(second, choices, 4), (std::vector<int>{2}));
}
