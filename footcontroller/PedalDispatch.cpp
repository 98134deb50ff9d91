/*
 * Reduces a read's bytes to characters and those to button numbers, and maps buttons to slots from
 * toggle states the caller passes in, keeping no state of its own.
 */
#include "footcontroller/PedalDispatch.h"

#include "platform/NumberText.h"

namespace PedalDispatch {

QString StripDuplicateCharacters(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (int i = 0; i < text.size(); ++i) {
    // Compares with the previous input character, so only neighbours merge: "1121" gives "121".
    if (i > 0 && QString::compare(QString(text[i]), QString(text[i - 1]), Qt::CaseInsensitive) == 0) continue;
    out += text[i];
  }
  return out;
}

QString CharactersOfRead(const QByteArray& bytes) {
  // One character a byte: the controller speaks ASCII and nothing decodes.
  const QString text = QString::fromLatin1(bytes);
  if (platform::Val(text) == 0) return {};
  return StripDuplicateCharacters(text);
}

int ButtonOfCharacter(QChar c) {
  const ushort u = c.unicode();
  return u >= '1' && u <= '6' ? u - '0' : 0;
}

int ActiveSlot(int button, bool onSecondAction) { return onSecondAction ? button + 6 : button; }

bool PressSwitchesButton(qint32 code) { return code > 1; }

std::vector<int> ButtonsOnFunction(const std::array<bool, 7>& onSecondAction,
                                   const std::array<qint32, 13>& choices, qint32 code) {
  std::vector<int> buttons;
  // Element 0 of both arrays is not read; button 3 on its second action is looked up at
  // choices[9].
  for (int b = 1; b <= 6; ++b)
    if (choices[ActiveSlot(b, onSecondAction[b])] == code) buttons.push_back(b);
  return buttons;
}

}  // namespace PedalDispatch
