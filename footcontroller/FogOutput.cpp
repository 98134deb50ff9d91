/*
 * Turns fog preferences into channel and value commands, encodes them and paces their writes to a
 * serial line. Commands are read and converted first, Encode refuses those out of range, and Send
 * writes the remaining pairs through the Line it is given. No state is kept between calls.
 */
#include "footcontroller/FogOutput.h"

#include <QThread>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/PrefsStore.h"
#include "app/util/TextRoutines.h"
#include "platform/Clock.h"
#include "platform/NumberText.h"

namespace FogOutput {

namespace {

constexpr qint32 kFirstChannel = 1;
constexpr qint32 kLastChannel = 32;
constexpr qint32 kLastValue = 255;
constexpr qint64 kTicksPerSecond = 60;

// Drops the fraction; a number beyond 32 bits keeps its sign at the limit,
// which every range check then refuses.
qint32 Whole(double number) {
  constexpr double low = std::numeric_limits<qint32>::min();
  constexpr double high = std::numeric_limits<qint32>::max();
  // Clamped before the cast, because converting a double outside the 32-bit range to an integer is
  // undefined.
  return static_cast<qint32>(std::trunc(std::clamp(number, low, high)));
}

QString Pref(const char* key, const char* defaultText) {
  return PrefsStore::GetPrefString(QString::fromLatin1(key), QString::fromLatin1(defaultText));
}

Command FromPrefs(const char* channelKey, const char* valueKey, const char* valueDefault) {
  return {ChannelFromPref(Pref(channelKey, "31")), ValueFromPref(Pref(valueKey, valueDefault))};
}

}  // namespace

// The 1 is added while the number is still a double, so a huge index cannot overflow. The default
// "31" gives channel 32, the last one Encode accepts.
qint32 ChannelFromPref(const QString& text) { return Whole(platform::Val(text) + 1.0); }

qint32 ValueFromPref(const QString& text) { return Whole(platform::Val(text)); }

std::vector<Command> SetupCommands() {
  return {FromPrefs("SetupChannel1", "SetupValue1", "0"), FromPrefs("SetupChannel2", "SetupValue2", "0"),
          FromPrefs("SetupChannel3", "SetupValue3", "0"), FogOffCommand()};
}

Command FogOnCommand() { return FromPrefs("FogAddress", "FogOn", "255"); }

Command FogOffCommand() { return FromPrefs("FogAddress", "FogOff", "0"); }

std::optional<Pair> Encode(const Command& command, bool lightInterfaceCard) {
  if (command.channel < kFirstChannel || command.channel > kLastChannel) return std::nullopt;
  if (command.value < 0 || command.value > kLastValue) return std::nullopt;
  if (lightInterfaceCard) {
    return Pair{GlobalMethods::MakeThreeDigitNumber(command.channel).toLatin1(),
                (GlobalMethods::MakeThreeDigitNumber(command.value) + QLatin1Char('*')).toLatin1()};
  }
  return Pair{QByteArray(1, char(command.channel)), QByteArray(1, char(command.value))};
}

int Send(Line& line, const std::vector<Command>& commands, bool lightInterfaceCard, bool tickAfterLast) {
  // Everything is encoded before the first write, so the last pair is known even when commands
  // drop out. If the fourth of four is refused, the third counts as last and `tickAfterLast`
  // applies to it.
  std::vector<Pair> pairs;
  for (const Command& c : commands)
    if (std::optional<Pair> pair = Encode(c, lightInterfaceCard)) pairs.push_back(*pair);
  for (size_t i = 0; i < pairs.size(); ++i) {
    // The device reads a channel and a value as two separate writes.
    line.Write(pairs[i].channel);
    line.WaitUntilSent();
    line.WaitOneTick();
    line.Write(pairs[i].value);
    line.WaitUntilSent();
    if (tickAfterLast || i + 1 < pairs.size()) line.WaitOneTick();
  }
  return int(pairs.size());
}

void WaitForNextTick() {
  if (platform::Clock::IsHandClock()) return;
  const qint64 now = platform::Clock::NowMicroseconds();
  // At 50,000 µs the tick is 3, the next boundary 66,666 and the wait 16,666 µs. At exactly 66,666
  // the tick is still 3 and the difference 0, which the minimum raises to 1.
  const qint64 tick = now * kTicksPerSecond / 1000000;
  const qint64 next = (tick + 1) * 1000000 / kTicksPerSecond;
  // The boundary division rounds down, so the sleep always ends past it.
  const qint64 wait = std::max<qint64>(next - now, 1);
  QThread::usleep(static_cast<unsigned long>(wait));
}

}  // namespace FogOutput
