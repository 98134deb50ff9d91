#pragma once
// The fog machine's commands as bytes: channel/value pairs read from the fog
// preferences and encoded for the foot controller's serial line, and the
// pacing of their writes. The main window's fog commands carry them out.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace FogOutput {

// One command: a light channel (1-32) and the value (0-255) it is set to.
struct Command {
  qint32 channel = 0;
  qint32 value = 0;
  bool operator==(const Command&) const = default;
};

// A preference text read as a number with the fraction dropped; a channel
// preference holds the zero-based index, so its channel is that number + 1.
qint32 ChannelFromPref(const QString& text);
qint32 ValueFromPref(const QString& text);

// Read from the preferences at every call, so a change counts at once.
// The set-up: the three set-up channels, then the fog channel at "FogOff".
std::vector<Command> SetupCommands();
Command FogOnCommand();
Command FogOffCommand();

// The two writes of one pair, channel first. With the light interface card
// both are three zero-padded decimal digits, the value followed by "*"
// ("032", "255*"); without it one raw byte each (0x20, 0xFF).
struct Pair {
  QByteArray channel;
  QByteArray value;
  bool operator==(const Pair&) const = default;
};
// Nothing for a channel outside 1-32 or a value outside 0-255: only an
// edited preferences file holds one, and a lone or wrapped byte would set
// another channel than the one meant (the device takes bytes in pairs).
std::optional<Pair> Encode(const Command& command, bool lightInterfaceCard);

// The line the pairs go out on, with its two waits.
class Line {
 public:
  virtual ~Line() = default;
  virtual void Write(const QByteArray& bytes) = 0;
  // Returns once every byte written has left the port.
  virtual void WaitUntilSent() = 0;
  // Returns at the next tick of the 60 Hz tick count.
  virtual void WaitOneTick() = 0;
};

// Writes the commands as pairs: channel, then value, each followed by the
// transmit wait and a tick wait; `tickAfterLast` false leaves out the tick
// wait after the very last write. A command that cannot be encoded is left
// out whole. Returns the number of pairs written.
int Send(Line& line, const std::vector<Command>& commands, bool lightInterfaceCard, bool tickAfterLast);

// The tick wait of the program's own line: sleeps to the next 1/60 s
// boundary of the clock. The other cooperative work is not run meanwhile,
// so nothing else reaches the line between a channel and its value. On the
// hand clock, which only a test moves, it returns at once.
void WaitForNextTick();

}  // namespace FogOutput
