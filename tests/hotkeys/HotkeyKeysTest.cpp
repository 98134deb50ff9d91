// Key text and its translation into virtual key codes.
#include <gtest/gtest.h>

#include "hotkeys/HotkeyKeys.h"
#include "tests/support/TestSupport.h"

using GlobalMethods::ParseHotkey;
using GlobalMethods::StringToKeyCode;

namespace {

TEST(ParseHotkey, KeyTextGivesItsCodeList) {
  const struct {
    QString keyText;
    QString codes;
  } cases[] = {
      {"", ""},
      {"abc", "00,0B,08"},                        // plain letters
      {"Hi", "38,04,22"},                         // a capital gets the Shift field
      {"A!", "38,00,38,12"},                      // a capital, then a symbol typed with Shift
      {"<command>s", "37,01"},
      {"<command><shift>s", "37,38,01"},          // two modifiers for one key
      {"<shift>", "38"},                          // a modifier with no key after it
      {"<F1>", "7A"},                             // names ignore letter case
      {"<f2>", "78"},
      {"<Page Down>", "79"},                      // a name with a space
      {"a<b", "00,38,2B,0B"},                     // no closing bracket: "<" is typed
      {"<foo>", "38,2B,03,1F,1F,38,2F"},          // not a name: brackets and name typed
      {"<>", "38,2B,38,2F"},                      // an empty name
      {"a,b", "00,2B,0B"},                        // a comma is the comma key
      {"a+b", "00,38,18,0B"},                     // "+" joins nothing
      {"<pause><pause>x", "-99,-99,07"},
      // A character without a key adds no field at all (an empty field
      // would be read as key code 0 and press "a"):
      {"x\t", "07"},                              // an empty field was left here
      {"\tx", "07"},
      {QString::fromUtf8("x€y"), "07,10"},        // ... and here, between the two
      {"x\r\ny", "07,10"},
      {QString::fromUtf8("xÉy"), "07,10"},        // a capital with no key: not even Shift
      {QString::fromUtf8("\xF0\x9F\x8E\xB8"), ""},  // beyond the basic plane
      // More of the grammar.
      {"< f1 >", "38,2B,31,03,12,31,38,2F"},      // the name is taken exactly, spaces too
      {"<<f1>", "38,2B,7A"},                      // the first "<" has no name of its own
      {"<f1", "38,2B,03,12"},
      {"a>b", "00,38,2F,0B"},                     // a lone ">" is typed
      {"<COMMAND><Alt><windows><CONTROL>z", "37,3A,37,3B,06"},
      {"<f5><pause>Hello<return>", "60,-99,38,04,0E,25,25,1F,24"},
      {"<a>", "38,2B,00,38,2F"},                  // a letter is no key name
      {QString::fromUtf8("<ſhift>"), "38,2B,04,22,03,11,38,2F"},  // a long s folds to "s" in Unicode only
      {"<space>", "31"},
      {"a b", "00,31,0B"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHotkey(c.keyText), c.codes) << c.keyText.toStdString();
}

TEST(ParseHotkey, EveryKeyNameInAnyLetterCase) {
  const struct {
    const char* name;
    const char* code;
  } names[] = {
      {"f1", "7A"},       {"f2", "78"},       {"f3", "63"},        {"f4", "76"},     {"f5", "60"},
      {"f6", "61"},       {"f7", "62"},       {"f8", "64"},        {"f9", "65"},     {"f10", "6D"},
      {"f11", "67"},      {"f12", "6F"},      {"f13", "69"},       {"f14", "6B"},    {"f15", "71"},
      {"esc", "35"},      {"enter", "4C"},    {"return", "24"},    {"tab", "30"},    {"up", "7E"},
      {"down", "7D"},     {"left", "7B"},     {"right", "7C"},     {"backspace", "33"},
      {"delete", "75"},   {"page up", "74"},  {"page down", "79"}, {"home", "73"},   {"end", "77"},
      {"insert", "72"},   {"clear", "47"},    {"shift", "38"},     {"command", "37"},
      {"option", "3A"},   {"control", "3B"},  {"alt", "3A"},       {"windows", "37"},
      {"pause", "-99"},   {"space", "31"},
  };
  for (const auto& n : names) {
    const QString name = QLatin1String(n.name);
    for (const QString& written : {name, name.toUpper()}) {
      EXPECT_EQ(ParseHotkey("<" + written + ">"), QLatin1String(n.code)) << n.name;
      // Reading goes on after the name's ">".
      EXPECT_EQ(ParseHotkey("<" + written + ">a"), QLatin1String(n.code) + ",00") << n.name;
    }
  }
}

TEST(StringToKeyCode, EveryPrintableCharacterOfTheUSLayout) {
  const struct {
    char character;
    const char* code;
  } keys[] = {
      {'a', "00"}, {'s', "01"}, {'d', "02"}, {'f', "03"}, {'h', "04"}, {'g', "05"}, {'z', "06"},
      {'x', "07"}, {'c', "08"}, {'v', "09"}, {'b', "0B"}, {'q', "0C"}, {'w', "0D"}, {'e', "0E"},
      {'r', "0F"}, {'y', "10"}, {'t', "11"}, {'1', "12"}, {'2', "13"}, {'3', "14"}, {'4', "15"},
      {'6', "16"}, {'5', "17"}, {'=', "18"}, {'9', "19"}, {'7', "1A"}, {'-', "1B"}, {'8', "1C"},
      {'0', "1D"}, {']', "1E"}, {'o', "1F"}, {'u', "20"}, {'[', "21"}, {'i', "22"}, {'p', "23"},
      {'l', "25"}, {'j', "26"}, {'\'', "27"}, {'k', "28"}, {';', "29"}, {'\\', "2A"}, {',', "2B"},
      {'/', "2C"}, {'n', "2D"}, {'m', "2E"}, {'.', "2F"}, {' ', "31"}, {'`', "32"},
      // Typed with Shift on the US layout.
      {'~', "38,32"}, {'!', "38,12"}, {'@', "38,13"}, {'#', "38,14"}, {'$', "38,15"},
      {'%', "38,17"}, {'^', "38,16"}, {'&', "38,1A"}, {'*', "38,1C"}, {'(', "38,19"},
      {')', "38,1D"}, {'_', "38,1B"}, {'+', "38,18"}, {'{', "38,21"}, {'}', "38,1E"},
      {'|', "38,2A"}, {':', "38,29"}, {'"', "38,27"}, {'<', "38,2B"}, {'>', "38,2F"},
      {'?', "38,2C"},
  };
  for (const auto& k : keys) {
    const QString c(QLatin1Char(k.character));
    EXPECT_EQ(StringToKeyCode(c), QLatin1String(k.code)) << k.character;
    // A capital letter is its letter key; the Shift comes from ParseHotkey.
    if (k.character >= 'a' && k.character <= 'z') {
      EXPECT_EQ(StringToKeyCode(c.toUpper()), QLatin1String(k.code)) << k.character;
    }
  }
  // Nothing from space to "~" is left without a key.
  for (char c = ' '; c <= '~'; ++c) EXPECT_FALSE(StringToKeyCode(QString(QLatin1Char(c))).isEmpty()) << c;
}

TEST(StringToKeyCode, CharactersWithoutAKeyGiveNothing) {
  for (const QString& c : {QString("\t"), QString("\n"), QString("\r"), QString(QChar(0)), QString(QChar(0x7F)),
                           QString::fromUtf8("€"), QString::fromUtf8("é"), QString::fromUtf8("É"),
                           QString(QChar(0xA0)), QString(), QString("ab")})
    EXPECT_EQ(StringToKeyCode(c), QString()) << c.toStdString();
}

}  // namespace
