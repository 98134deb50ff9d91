#include "hotkeys/HotkeyKeys.h"

#include <array>
#include <utility>

namespace GlobalMethods {

namespace {

// The key names written between "<" and ">", lower case, with their codes.
constexpr std::array<std::pair<const char*, const char*>, 39> kKeyNames{{
    {"f1", "7A"},        {"f2", "78"},        {"f3", "63"},     {"f4", "76"},      {"f5", "60"},
    {"f6", "61"},        {"f7", "62"},        {"f8", "64"},     {"f9", "65"},      {"f10", "6D"},
    {"f11", "67"},       {"f12", "6F"},       {"f13", "69"},    {"f14", "6B"},     {"f15", "71"},
    {"esc", "35"},       {"enter", "4C"},     {"return", "24"}, {"tab", "30"},     {"up", "7E"},
    {"down", "7D"},      {"left", "7B"},      {"right", "7C"},  {"backspace", "33"},
    {"delete", "75"},    {"page up", "74"},   {"page down", "79"},
    {"home", "73"},      {"end", "77"},       {"insert", "72"}, {"clear", "47"},   {"shift", "38"},
    {"command", "37"},   {"option", "3A"},    {"control", "3B"},
    {"alt", "3A"},       {"windows", "37"},   {"pause", "-99"}, {"space", "31"},
}};

// The keys of the US layout that type a character without Shift.
struct PlainKey {
  char character;
  const char* code;
};
constexpr std::array<PlainKey, 47> kPlainKeys{{
    {'a', "00"}, {'s', "01"}, {'d', "02"}, {'f', "03"}, {'h', "04"}, {'g', "05"}, {'z', "06"},
    {'x', "07"}, {'c', "08"}, {'v', "09"}, {'b', "0B"}, {'q', "0C"}, {'w', "0D"}, {'e', "0E"},
    {'r', "0F"}, {'y', "10"}, {'t', "11"}, {'1', "12"}, {'2', "13"}, {'3', "14"}, {'4', "15"},
    {'6', "16"}, {'5', "17"}, {'=', "18"}, {'9', "19"}, {'7', "1A"}, {'-', "1B"}, {'8', "1C"},
    {'0', "1D"}, {']', "1E"}, {'o', "1F"}, {'u', "20"}, {'[', "21"}, {'i', "22"}, {'p', "23"},
    {'l', "25"}, {'j', "26"}, {'\'', "27"}, {'k', "28"}, {';', "29"}, {'\\', "2A"}, {',', "2B"},
    {'/', "2C"}, {'n', "2D"}, {'m', "2E"}, {'.', "2F"}, {'`', "32"},
}};
constexpr const char* kSpaceCode = "31";

// The symbols the US layout types with Shift, each with the character of the
// key that types it.
constexpr std::array<std::pair<char, char>, 21> kShiftedKeys{{
    {'~', '`'}, {'!', '1'}, {'@', '2'}, {'#', '3'}, {'$', '4'}, {'%', '5'}, {'^', '6'},
    {'&', '7'}, {'*', '8'}, {'(', '9'}, {')', '0'}, {'_', '-'}, {'+', '='}, {'{', '['},
    {'}', ']'}, {'|', '\\'}, {':', ';'}, {'"', '\''}, {'<', ','}, {'>', '.'}, {'?', '/'},
}};

const char* PlainCode(char c) {
  if (c == ' ') return kSpaceCode;
  for (const PlainKey& k : kPlainKeys)
    if (k.character == c) return k.code;
  return nullptr;
}

// The code of a key name, or "" when the name is none. Only ASCII letters
// are folded: a Unicode case fold would accept look-alikes such as the
// Kelvin sign for "k".
QString KeyNameCode(const QString& name) {
  QString lower;
  lower.reserve(name.size());
  for (QChar ch : name) {
    const char16_t u = ch.unicode();
    if (u > 0x7F) return QString();
    lower.append(QChar(u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u));
  }
  for (const auto& [n, code] : kKeyNames)
    if (lower == QLatin1String(n)) return QLatin1String(code);
  return QString();
}

// "<" is Shift and the comma key.
const QString kLessThan = QStringLiteral("38,2B");

}  // namespace

QString StringToKeyCode(const QString& character) {
  if (character.size() != 1) return QString();
  const char16_t u = character.at(0).unicode();
  if (u < 0x20 || u > 0x7E) return QString();
  char c = char(u);
  if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  if (const char* code = PlainCode(c)) return QLatin1String(code);
  for (const auto& [shifted, key] : kShiftedKeys)
    if (shifted == c) return QStringLiteral("38,") + QLatin1String(PlainCode(key));
  return QString();
}

QString ParseHotkey(const QString& keyText) {
  QString codes;
  auto append = [&codes](const QString& fragment) {
    // A character without a key adds nothing, not an empty field.
    if (fragment.isEmpty()) return;
    if (!codes.isEmpty()) codes += QLatin1Char(',');
    codes += fragment;
  };

  qsizetype p = 0;
  while (p < keyText.size()) {
    const QChar c = keyText.at(p);
    if (c == QLatin1Char('<')) {
      const qsizetype q = keyText.indexOf(QLatin1Char('>'), p + 1);
      if (q >= 0) {
        const QString code = KeyNameCode(keyText.mid(p + 1, q - p - 1));
        if (!code.isEmpty()) {
          append(code);
          p = q + 1;
          continue;
        }
      }
      // Not a key name: "<" is typed, and so are the characters after it.
      append(kLessThan);
      ++p;
      continue;
    }
    const QString code = StringToKeyCode(QString(c));
    if (!code.isEmpty() && c != c.toLower())
      append(QStringLiteral("38,") + code);  // a capital letter
    else
      append(code);
    ++p;
  }
  return codes;
}

}  // namespace GlobalMethods
