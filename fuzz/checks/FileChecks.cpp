// Promises of the text-file readers: playlists, saved file references, text
// decoding, the preferences file and the check of a row's cue files.
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QWidget>
#include <memory>
#include <optional>

#include "app/PrefsStore.h"
#include "fuzz/FuzzChecks.h"
#include "midi/StandardMIDIFile.h"
#include "platform/FileReference.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/TextStreams.h"
#include "playlist/EventFileValidation.h"
#include "playlist/PlaylistFile.h"
#include "playlist/SavedFileReference.h"

namespace fuzzchecks {

namespace {

// Copies the input, so the result does not depend on the fuzzer's buffer staying alive. QByteArray
// counts in the signed qsizetype, hence the cast.
QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Absolute, and with no empty, "." or ".." component.
bool AbsoluteAndClean(const QString& path) {
  // Tests the text alone and never looks at the disk. "/a/b" passes, while "/a//b" fails because
  // splitting it gives an empty part between "a" and "b".
  if (!path.startsWith(QLatin1Char('/'))) return false;
  // The root needs its own exit: it ends with a slash, so the next test would refuse it.
  if (path == QStringLiteral("/")) return true;
  if (path.endsWith(QLatin1Char('/'))) return false;
  // The leading slash is cut off first. Left in, it would give an empty first part and every path
  // would be refused.
  const QStringList parts = path.mid(1).split(QLatin1Char('/'));
  for (const QString& part : parts) {
    if (part.isEmpty() || part == QStringLiteral(".") || part == QStringLiteral("..")) return false;
  }
  return true;
}

// A small song with a note and a program change on three channels (the
// drum channel among them), to take a row's per-channel settings.
const MIDIPlayer::ParsedSong& SmallSong() {
  // Built on the first call and kept for the life of the process, so the rows of later inputs
  // reuse it and no input can alter it.
  static const MIDIPlayer::ParsedSong song = [] {
    const QByteArray track = QByteArray::fromHex(
        "00c005"          // program 5 on channel 1
        "00903c64"        // note on
        "00c90a"          // channel 10
        "00992464"
        "00c30c"          // channel 4
        "00934064"
        "60803c00"        // note off after a beat
        "00892400"
        "00834000"
        "00ff2f00");
    QByteArray file = QByteArray::fromHex("4d546864000000060000000100604d54726b");
    // The track length follows the chunk's tag as four bytes, high byte first: the 37 bytes above
    // become 00 00 00 25. Taking it from track.size() keeps it right when events are added.
    const quint32 n = quint32(track.size());
    file.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    file.append(track);
    std::array<qint32, 16> volumes;
    volumes.fill(100);
    return MIDIPlayer::ReadStandardMIDIFile(file, volumes).song;
  }();
  return song;
}

}  // namespace

// Checks the rows' shape and values first, then writes them to a second file and compares what
// comes back. A playlist without rows goes through the same round trip.
QString CheckPlaylist(const uint8_t* data, size_t size) {
  const platform::FolderItem file(WriteScratchFile(QStringLiteral(".pls"), data, size));
  const std::optional<PlaylistFile::Contents> contents = PlaylistFile::ReadLines(file);
  if (!contents) return QStringLiteral("a file that exists could not be read");
  // The answer is dropped on purpose: either one is allowed for arbitrary bytes, and the call only
  // has to return.
  PlaylistFile::LooksLikePlaylist(*contents);
  // Handed to both BuildRows calls, it gives each path back unchanged, so a difference between the
  // two row lists cannot come from path mapping.
  const auto same = [](const QString& path) { return path; };
  const std::vector<QStringList> rows = PlaylistFile::BuildRows(*contents, {}, same, {});
  for (const QStringList& row : rows) {
    // Must stay ahead of the cell lookups below, which index as far as row[21] without a test of
    // their own.
    if (row.size() != 33) return QStringLiteral("a row without exactly 33 cells");
    for (const qint32 v : MIDIPlayer::ChannelVolumesFromText(row[21])) {
      if (v < 0 || v > 100) return QStringLiteral("a channel volume outside 0-100");
    }
    // The cells go in by the order of the struct's members, so 15 stands before 14. Sorting them
    // by number would swap two settings.
    const MIDIPlayer::MIDIRowSettings settings{row[12], row[15], row[14]};
    // Applies the row's settings to the small song and puts the result through the MIDI reader.
    // Whatever text the cells hold, the copy must still be a file the reader accepts.
    const MIDIPlayer::SMFReadResult copy = MIDIPlayer::ReadStandardMIDIFile(
        MIDIPlayer::BuildTemporaryMIDIFile(SmallSong(), settings), SmallSong().ChannelVolume);
    if (!copy.ok) return QStringLiteral("a row's settings made a copy the reader refuses: ") + copy.error;
  }

  // Saved and opened again, the playlist is the same.
  const platform::FolderItem again(file.Path() + QStringLiteral(".again.pls"));
  // The version written here and the one expected after rereading have to be the same number, so
  // change both together.
  if (!PlaylistFile::Write(again, rows, 4)) return QStringLiteral("the playlist could not be written");
  const std::optional<PlaylistFile::Contents> reread = PlaylistFile::ReadLines(again);
  if (!reread || reread->version != 4) return QStringLiteral("the written playlist reads back without its tag");
  // The file holds columns 2 to 23; fields past them are not kept.
  const std::vector<QStringList> back = PlaylistFile::BuildRows(*reread, {}, same, {});
  // Comparing the counts first also keeps back[i] in range in the loop below.
  if (back.size() != rows.size()) return QStringLiteral("the number of rows differs after saving and opening again");
  for (size_t i = 0; i < rows.size(); ++i) {
    // Compares cells 0 to 23 and leaves 24 to 32 out. The message counts rows from 1, so i = 0 is
    // reported as row 1.
    if (back[i].mid(0, 24) != rows[i].mid(0, 24)) {
      return QStringLiteral("row %1 differs after saving and opening again").arg(i + 1);
    }
  }
  return {};
}

// Uses the same text twice: first as a path, which must survive each conversion there and back,
// then as a stored reference, which may name nothing but must not name something malformed.
QString CheckSavedReference(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(Bytes(data, size));
  // Empty text and text with a null character skip only the path half. The reference half below
  // still runs on them.
  if (!text.isEmpty() && !text.contains(QChar(0))) {
    const platform::FolderItem item(text);
    if (!AbsoluteAndClean(item.Path())) return QStringLiteral("a folder item not absolute and cleaned: ") + item.Path();
    // Cleaning has to settle after one pass, or an item rebuilt from its own path would no longer
    // equal itself.
    if (platform::FolderItem(item.Path()) != item) return QStringLiteral("cleaning a cleaned path changed it");
    if (platform::FromColonPath(platform::ColonPath(item)) != item) {
      return QStringLiteral("the colon path does not lead back to the item: ") + item.Path();
    }
    if (platform::PersistentReferencePath(platform::MakePersistentReference(item)) != item.Path()) {
      return QStringLiteral("the persistent reference does not lead back to the item: ") + item.Path();
    }
  }
  const QString named = platform::PersistentReferencePath(text);
  // An empty result means the text names no path, which is allowed for arbitrary input.
  if (!named.isEmpty() && !AbsoluteAndClean(named)) {
    return QStringLiteral("a reference names a path that is not absolute and cleaned: ") + named;
  }
  const platform::FolderItem resolved = ResolveSavedFileReference(text, true);
  // A null item is a fair answer for a reference that leads nowhere. Any other answer has to be an
  // existing file, so a folder counts as broken.
  if (!resolved.IsNull() && (!resolved.Exists() || resolved.IsFolder())) {
    return QStringLiteral("a reference resolved to something that is not a file");
  }
  return {};
}

// Decodes the bytes a second time with Qt's own decoder, which then decides which rule the
// reader's text must meet: equal text for valid UTF-8, equal length otherwise.
QString CheckTextDecoding(const uint8_t* data, size_t size) {
  const QByteArray bytes = Bytes(data, size);
  const QString text = platform::DecodeText(bytes);
  QByteArray body = bytes;
  // Removed by hand because the length rule below counts the bytes after the mark: EF BB BF 41
  // leaves one byte, so one character is expected.
  if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
  // ConvertInitialBom keeps a second mark as a character, since only the first was removed above.
  // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
  // bytes.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  // decode() returns a lazy result, and storing it as a QString is what runs the conversion. With
  // auto, hasError() below would be asked before anything was decoded.
  const QString asUtf8 = utf8.decode(body);
  if (!utf8.hasError()) {
    if (text != asUtf8) return QStringLiteral("valid UTF-8 did not decode as itself");
  } else if (text.size() != body.size()) {
    return QStringLiteral("the fall-back decoding does not give one character a byte (byte-order mark dropped)");
  }

  // Written line by line and read back, the lines are the same.
  const QStringList lines = platform::SplitLines(text);
  // Written empty, just to get a path for the output stream.
  const platform::FolderItem file(WriteScratchFile(QStringLiteral(".txt"), nullptr, 0));
  {
    // The block ends the writer's life before the same file is opened for reading.
    std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
    if (!out) return QStringLiteral("the scratch file could not be written");
    for (const QString& line : lines) out->WriteLine(line);
    // Close() reports whether the save worked. Without this test a failed save would show up later
    // as differing lines.
    if (!out->Close()) return QStringLiteral("the scratch file could not be saved");
  }
  std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return QStringLiteral("the saved text could not be opened");
  QStringList back;
  while (!in->EndOfFile()) back << in->ReadLine();
  if (back != lines) return QStringLiteral("the lines differ after writing and reading back");
  return {};
}

QString CheckPreferences(const uint8_t* data, size_t size) {
  const QString name = QStringLiteral("Fuzz Prefs");
  // The first opening only finds out where the preferences file lies. The input then replaces its
  // content, and the second Reset and InitPrefFile read it as a fresh start would.
  PrefsStore::Reset();
  PrefsStore::InitPrefFile(name);
  const QString path = PrefsStore::PrefFile().Path();
  if (path.isEmpty()) return QStringLiteral("the preferences file could not be made");
  {
    // The block closes the file, which flushes the bytes to disk before InitPrefFile reads them.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QStringLiteral("the scratch prefs are not writable");
    f.write(Bytes(data, size));
  }
  PrefsStore::Reset();
  const PrefsStore::Opened opened = PrefsStore::InitPrefFile(name);
  if (opened.kind == PrefsStore::Opened::Kind::Damaged) {
    // Kept whole beside it, and none of it taken as settings.
    if (opened.keptCopy.IsNull()) return QStringLiteral("a damaged file was not kept");
    QFile kept(opened.keptCopy.Path());
    if (!kept.open(QIODevice::ReadOnly) || kept.readAll() != Bytes(data, size))
      return QStringLiteral("the kept copy differs from the damaged file");
    // Closed before the removal, since some platforms refuse to delete an open file.
    kept.close();
    QFile::remove(opened.keptCopy.Path());  // the next input starts without it
    if (!PrefsStore::Names().isEmpty()) return QStringLiteral("a damaged file's entries were taken");
  }
  // Both lists are copies, so they outlast the Reset further down and can be compared with the
  // second reading.
  const QStringList names = PrefsStore::Names();
  const QStringList values = PrefsStore::Values();
  if (names.size() != values.size()) return QStringLiteral("names and values differ in number");

  QWidget window;
  for (const QString& key : names) {
    // Each key is read as every kind of value, whatever was stored under it. The number, double,
    // boolean and folder item results go unchecked: those calls only have to cope with the text.
    PrefsStore::GetPrefNumber(key, 0);
    PrefsStore::GetPrefDouble(key, 0);
    PrefsStore::GetPrefBoolean(key, false);
    // The default, black, is a valid colour, so an invalid result can only come from the stored
    // text.
    const QColor color = PrefsStore::GetPrefColor(key, Qt::black);
    if (!color.isValid()) return QStringLiteral("a stored colour read back invalid");
    PrefsStore::GetPrefFolderItem(key, {});
    // A window must stay where a screen can show it, whatever is stored.
    PrefsStore::GetPrefWindow(key, window);
    const QRect g = window.geometry();
    // This is 16,777,216, one more than Qt's QWIDGETSIZE_MAX, so a window at Qt's own limit still
    // passes.
    constexpr int kFar = 1 << 24;  // the largest size Qt gives a widget, and a little
    if (std::abs(g.x()) > kFar || std::abs(g.y()) > kFar || g.width() < 0 || g.height() < 0 || g.width() > kFar ||
        g.height() > kFar) {
      return QStringLiteral("a stored window geometry was taken unclamped");
    }
  }

  // Written and read again, the table is the same.
  if (!PrefsStore::WritePrefsFile()) return QStringLiteral("the preferences could not be written");
  // Empties the store so that the names and values compared next come from the file and not from
  // memory.
  PrefsStore::Reset();
  PrefsStore::InitPrefFile(name);
  if (PrefsStore::Names() != names || PrefsStore::Values() != values) {
    return QStringLiteral("the preferences differ after writing and reading again");
  }
  PrefsStore::Reset();
  return {};
}

QString CheckEventFiles(const uint8_t* data, size_t size) {
  // The input is a title and the three cue cells, one a line.
  QStringList fields = QString::fromUtf8(Bytes(data, size)).split(QLatin1Char('\n'));
  while (fields.size() < 4) fields << QString();
  // Line k + 1 of the input goes to column kColumns[k]: the second line to 7, the third to 10, the
  // fourth to 11. Lines after the fourth are ignored.
  constexpr int kColumns[] = {7, 10, 11};

  platform::ListBox list(nullptr, 33);
  QStringList cells;
  for (int i = 0; i < 33; ++i) cells << QString();
  cells[2] = fields[0];
  for (int k = 0; k < 3; ++k) cells[kColumns[k]] = fields[k + 1];
  list.AddRow(cells);

  bool use = false, all = false;
  platform::FolderItem manual;
  FileRepairContext context;
  // The answers point at the locals above, so those must stay alive until ValidateEventFiles
  // returns.
  context.answers = FileReplaceAnswers{&use, &all, &manual};
  // The repair's questions, answered with Cancel as a user who gives up
  // would: nothing is written into the answers.
  context.proposeSubstitute = [](const QString&, const platform::FolderItem&, const FileReplaceAnswers&) {};
  context.askForReplacement = [](const QString&, const platform::FolderItem&, const QString&,
                                 const FileReplaceAnswers&) {};
  int stored = 0;
  ValidateEventFiles(list, 0, context, [&stored](int) { ++stored; });

  int changed = 0;
  for (int k = 0; k < 3; ++k) {
    const QString before = fields[k + 1];
    const QString after = list.Cell(0, kColumns[k]);
    // Asks the resolver directly whether the old text leads to a file. That gives the expected
    // outcome for the cell independently of what the validation did.
    const bool resolves = !before.isEmpty() && !ResolveSavedFileReference(before, true).IsNull();
    if (before.isEmpty() || resolves) {
      if (after != before) return QStringLiteral("a cue cell that needed nothing was changed");
    } else {
      // Nothing was accepted, so a cell that leads nowhere is emptied.
      if (!after.isEmpty()) return QStringLiteral("a cue cell that leads nowhere was kept");
      ++changed;
    }
  }
  // With the lines "Title", "", "x" and "y", where neither x nor y leads to a file, columns 10 and
  // 11 are emptied and the empty column 7 is left alone, so two stores are expected.
  if (stored != changed) return QStringLiteral("the row was not stored once per changed cell");
  return {};
}

}  // namespace fuzzchecks
