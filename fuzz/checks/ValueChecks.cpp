// Promises of the byte stream and of numbers as text.
#include <QByteArray>
#include <cmath>
#include <cstring>
#include <limits>

#include "fuzz/FuzzChecks.h"
#include "platform/BinaryStream.h"
#include "platform/NumberText.h"

namespace fuzzchecks {

namespace {

// What the stream must do, kept the plain way beside it.
struct Model {
  QByteArray bytes;
  // Stays between 0 and the number of bytes; the end itself is a valid position.
  qint64 pos = 0;
  bool big = false;

  bool Fits(qint64 count) const { return pos + count <= bytes.size(); }
  // A number that does not fit gives 0 and uses up what is left, so the position ends at the end
  // of the data rather than staying put.
  quint64 Number(int size) {
    if (!Fits(size)) {
      pos = bytes.size();
      return 0;
    }
    quint64 v = 0;
    for (int i = 0; i < size; ++i) {
      // The most significant byte is taken first. For the bytes 01 02, big-endian order gives 258,
      // while little-endian order starts at the second byte and gives 513.
      const quint64 b = quint8(bytes[pos + (big ? i : size - 1 - i)]);
      v = (v << 8) | b;
    }
    pos += size;
    return v;
  }
  void Write(quint64 value, int size) {
    // Writing replaces bytes in place and grows the data only by what runs past the end: 4 bytes
    // at position 8 of 10 make it 12 long.
    if (pos + size > bytes.size()) bytes.resize(pos + size);
    for (int i = 0; i < size; ++i) {
      const int shift = 8 * (big ? size - 1 - i : i);
      bytes[pos + i] = char((value >> shift) & 0xFF);
    }
    pos += size;
  }
};

}  // namespace

// Plays the input as a list of operations on the stream and on the model, comparing them after
// each one. The first byte is the length of the starting data, cut to what the input has, and the
// remaining bytes are operations with their arguments.
QString CheckBinaryStream(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  const size_t length = std::min<size_t>(data[0], size - 1);
  Model model;
  model.bytes = QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(length));
  platform::BinaryStream stream(model.bytes);
  // Only ever set, never cleared, because a failed read must keep the stream failed through later
  // reads that succeed.
  bool mustHaveFailed = false;

  size_t i = 1 + length;
  // Gives 0 once the input is used up, so an operation cut off in the middle of its arguments
  // still runs.
  const auto next = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
  while (i < size) {
    const uint8_t op = next();
    quint64 got = 0, want = 0;
    switch (op % 9) {
      case 0: {
        // Fits has to be asked before Number, which moves the position.
        mustHaveFailed |= !model.Fits(1);
        want = model.Number(1);
        got = stream.ReadUInt8();
        break;
      }
      case 1: {
        mustHaveFailed |= !model.Fits(2);
        want = model.Number(2);
        got = stream.ReadUInt16();
        break;
      }
      case 2: {
        mustHaveFailed |= !model.Fits(4);
        want = model.Number(4);
        got = stream.ReadUInt32();
        break;
      }
      case 3: {
        const qint64 count = next();
        const QByteArray read = stream.ReadBytes(count);
        // With 3 bytes left and 5 asked for, the stream must return those 3, stand at the end and
        // report failure.
        const qint64 there = std::min<qint64>(count, model.bytes.size() - model.pos);
        if (read != model.bytes.mid(model.pos, there)) return QStringLiteral("ReadBytes gave other bytes than there are");
        mustHaveFailed |= there < count;
        model.pos = there < count ? model.bytes.size() : model.pos + count;
        break;
      }
      case 4: {
        // Subtracting 16 gives targets from -16 to 239, so positions before the start are tried
        // too. A refused move must leave the position alone.
        const qint64 to = qint64(next()) - 16;
        const bool inside = to >= 0 && to <= model.bytes.size();
        if (stream.SetPosition(to) != inside) return QStringLiteral("SetPosition answered wrong for ") + QString::number(to);
        if (inside) model.pos = to;
        break;
      }
      case 5:
        model.big = !model.big;
        stream.SetBigEndian(model.big);
        break;
      case 6: {
        const quint8 v = next();
        model.Write(v, 1);
        stream.WriteUInt8(v);
        break;
      }
      case 7: {
        const quint16 v = quint16(next() << 8 | next());
        model.Write(v, 2);
        stream.WriteUInt16(v);
        break;
      }
      default: {
        const quint32 v = quint32(next()) << 24 | quint32(next()) << 16 | quint32(next()) << 8 | next();
        model.Write(v, 4);
        stream.WriteUInt32(v);
        break;
      }
    }
    // Both values stay 0 for operations that read no number, so the comparison holds for them.
    if (got != want) return QStringLiteral("a number read wrong (or not 0 past the end)");
    if (stream.Position() != model.pos) return QStringLiteral("the position went wrong");
    if (stream.Length() != model.bytes.size()) return QStringLiteral("the length went wrong");
    if (mustHaveFailed && !stream.Failed()) return QStringLiteral("a read past the end did not fail (or failing did not stay)");
  }
  if (stream.Data() != model.bytes) return QStringLiteral("the written bytes differ");
  return {};
}

QString CheckNumberText(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const double v = platform::Val(text);
  if (std::isnan(v)) return QStringLiteral("Val gave not-a-number");
  const double whole = std::trunc(v);
  // The limits are tested before the conversion, since converting a double outside the range of
  // qint32 is undefined. 3000000000 becomes 2147483647, and -2.7 becomes -2.
  const qint32 expected = whole >= 2147483647.0    ? std::numeric_limits<qint32>::max()
                          : whole <= -2147483648.0 ? std::numeric_limits<qint32>::min()
                                                   : qint32(whole);
  if (platform::ValInt(text) != expected) return QStringLiteral("ValInt is not Val made whole and clamped");

  const auto roundTrip = [](double d) -> QString {
    // Infinity and not-a-number are left out; raw bytes taken as a double below can be either.
    if (!std::isfinite(d)) return {};
    const QString s = platform::Str(d);
    if (s.contains(QLatin1Char('e')) || s.contains(QLatin1Char('E'))) return QStringLiteral("Str wrote an exponent: ") + s;
    if (platform::Val(s) != d) return QStringLiteral("Str does not read back to the same number: ") + s;
    return {};
  };
  if (QString broken = roundTrip(v); !broken.isEmpty()) return broken;
  // Eight bytes are enough to be taken as a double and as a whole number, which reaches values
  // that text seldom spells. Copying them avoids any demand on the alignment of the input.
  if (size >= 8) {
    double d;
    std::memcpy(&d, data, 8);
    if (QString broken = roundTrip(d); !broken.isEmpty()) return broken;
    qint64 n;
    std::memcpy(&n, data, 8);
    if (platform::Str(n) != QString::number(n)) return QStringLiteral("Str of a whole number is not its digits");
  }
  return {};
}

}  // namespace fuzzchecks
