// The MIDI track tool's reading of a Standard MIDI File's chunks (rows and
// names), the reduced copy, and the file steps around them (the window:
// midievents/ui/MIDITracksTest).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <unistd.h>

#include "midievents/MIDITrackTool.h"
#include "platform/FileErrors.h"
#include "platform/FolderItem.h"
#include "platform/UserFolders.h"
#include "tests/midievents/TrackChunks.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;
using namespace trackchunks;
namespace tool = MIDITrackTool;

namespace {

// The first 14 bytes of a copy: format, count and division as numbers.
struct HeaderFields {
  // Read as unsigned, so a division of 0xE728 is compared as 59176.
  int format, count, division;
};
// The numbers are big-endian: format at 8, count at 10, division at 12. The casts matter where
// char is signed, as a byte like 0xE7 would otherwise turn negative and spoil the sum. The array
// must hold 14 bytes, which the caller checks first.
HeaderFields Fields(const QByteArray& b) {
  const auto at = [&](int i) { return (quint8(b[i]) << 8) | quint8(b[i + 1]); };
  return {at(8), at(10), at(12)};
}

// The letters run through the alphabet, so a name that is cut or shifted differs from the expected
// one. 200 bytes is above 127, the most a one-byte length can say: it is stored as 0x81 0x48, that
// is 128 + 72.
QByteArray Name(int size) {
  QByteArray name;
  for (int i = 0; i < size; ++i) name += char('a' + i % 26);
  return name;
}

}  // namespace

// ---- the rows ----

TEST(MIDITrackToolRead, RowsFollowTheHeaderCountAndTheTrackChunksNames) {
  // The data holds FF 03 03 "ABC", which would be a name inside a track. As the chunk is not an
  // "MTrk", it must not show up in the rows.
  const QByteArray xf = Chunk("XFIH", QByteArray::fromHex("0102FF0303414243"));
  // The count is read as a signed 16-bit number, so 0x8000 is -32768 and 0xFFFF is -1. In the name
  // that is cut, the length byte says 16 but one byte is left, giving "A"; a length of 0x81
  // announces a second byte that is missing, giving "". Byte 0x8A is not valid UTF-8 there, so
  // that name is read as Mac Roman.
  const struct {
    const char* what;
    QByteArray file;
    int count;
    QStringList rows;
  } cases[] = {
      {"a type-0 file with one named track", Header(0, 1) + Track("Piano"), 1, {"Piano"}},
      {"a track without a name is an empty row", Header(1, 2) + Track("Bass") + Track(std::nullopt), 2, {"Bass", ""}},
      {"a name of 200 bytes (a two-byte length) is whole", Header(0, 1) + Track(Name(200)), 1,
       {QString::fromLatin1(Name(200))}},
      {"count 0: no rows", Header(1, 0) + Track("A") + Track("B"), 0, {}},
      {"a count read as negative: no rows", Header(1, 0x8000) + Track("A"), -32768, {}},
      {"count -1: no rows", Header(1, 0xFFFF) + Track("A"), -1, {}},
      {"a count below the chunks lists only the counted tracks",
       Header(1, 2) + Track("A") + Track("B") + Track("C"), 2, {"A", "B"}},
      // The row texts follow the "MTrk" chunks only, so they pair up with the
      // tracks by order; the other chunk is a row of its own (the last).
      {"another chunk type among the tracks", Header(1, 3) + Track("A") + xf + Track("B"), 3, {"A", "B", ""}},
      {"a header length of 8: the chunks start at 16", Header(1, 2, 96, 8) + Track("A") + Track("B"), 2, {"A", "B"}},
      {"the first name of a chunk counts",
       Header(0, 1) + Chunk("MTrk", QByteArray::fromHex("00FF0301410000FF030142") + QByteArray::fromHex("00FF2F00")), 1,
       {"A"}},
      // Looked for at every byte position, not event by event: here inside
      // a text event's data.
      {"a name pair inside other data", Header(0, 1) + Chunk("MTrk", QByteArray::fromHex("00FF0104FF03015A00FF2F00")), 1,
       {"Z"}},
      {"a name running past its chunk is cut at the chunk's end",
       Header(1, 2) + Chunk("MTrk", QByteArray::fromHex("00FF031041")) + Track("B"), 2, {"A", "B"}},
      {"a name length running past its chunk gives an empty name",
       Header(1, 2) + Chunk("MTrk", QByteArray::fromHex("00FF0381")) + Track("B"), 2, {"", "B"}},
      {"a pair without a length byte in its chunk is no name",
       Header(1, 2) + Chunk("MTrk", QByteArray::fromHex("00FF03")) + Track("B"), 2, {"", "B"}},
      {"a name in UTF-8", Header(0, 1) + Track("B\xC3\xA4ss"), 1, {QString::fromUtf8("B\xC3\xA4ss")}},
      {"a name in Mac Roman", Header(0, 1) + Track("B\x8Ass"), 1, {QString::fromUtf8("B\xC3\xA4ss")}},
      {"a few bytes after the last chunk are left alone", Header(0, 1) + Track("A") + QByteArray(7, '\0'), 1, {"A"}},
      {"bytes after the counted chunks that are no chunk are left alone",
       Header(0, 1) + Track("A") + QByteArray("junkjunkjunk") + Track("B"), 1, {"A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A file without rows still gives a listing. No value at all is kept for damaged files, so the
    // two can be told apart.
    const std::optional<tool::TrackListing> listing = tool::ReadTracks(c.file);
    ASSERT_TRUE(listing.has_value());
    // Checked apart from the rows because they can differ: a negative count is passed on as read,
    // while the list stays empty.
    EXPECT_EQ(listing->count, c.count);
    EXPECT_EQ(listing->rows, c.rows);
  }
}

TEST(MIDITrackToolRead, DamagedFilesGiveNoRows) {
  // The count of 512 is within the limit and 513 tracks follow. Just the last, uncounted one has a
  // name, and that alone makes the file damaged.
  QByteArray manyNamed = Header(1, 512);
  for (int t = 0; t < 513; ++t) manyNamed += Track(t == 512 ? std::optional<QByteArray>("last") : std::nullopt);
  // The last argument of Chunk replaces the true length: four bytes declared as 5 run one byte
  // past the end. A header length of 7 ends at 8 + 7 = 15 in a file of 14 bytes. After the counted
  // chunks the walk goes on: an "MTrk" running past the end is refused there, also behind empty
  // junk chunks, whereas the stray "junkjunkjunk" text in the table above is let through because
  // it is no track.
  const struct {
    const char* what;
    QByteArray file;
  } cases[] = {
      {"empty", QByteArray()},
      {"shorter than the header", Header(0, 0).left(13)},
      {"not a MIDI file", QByteArray("RIFF") + Header(0, 1).mid(4) + Track("A")},
      {"a header length below 6", Header(0, 1, 480, 5) + Track("A")},
      {"a header length past the end", QByteArray("MThd") + Big(7, 4) + Big(0, 2) + Big(0, 2) + Big(480, 2)},
      {"a header length read as negative", Header(0, 1).left(4) + Big(0xFFFFFFF0, 4) + Header(0, 1).mid(8) + Track("A")},
      {"a count above 512", Header(1, 513) + Track("A")},
      {"a chunk length read as negative", Header(0, 1) + Chunk("MTrk", QByteArray::fromHex("00FF2F00"), 0x80000000)},
      {"a chunk running past the end", Header(0, 1) + Chunk("MTrk", QByteArray::fromHex("00FF2F00"), 5)},
      {"an uncounted chunk running past the end",
       Header(0, 1) + Track("A") + Chunk("MTrk", QByteArray::fromHex("00FF2F00"), 0x7FFFFFFF)},
      {"a counted chunk of another type running past the end",
       Header(1, 2) + Track("A") + Chunk("XFIH", "info", 5)},
      {"a track running past the end after junk chunks",
       Header(0, 1) + Track("A") + Chunk("junk", "") + Chunk("MTrk", "", 1)},
      {"fewer chunks than the count", Header(1, 3) + Track("A") + Track("B")},
      {"a name in a 513th track", manyNamed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(tool::ReadTracks(c.file).has_value());
  }
}

TEST(MIDITrackToolRead, A513thTrackWithoutANameIsNoDamage) {
  QByteArray file = Header(1, 512);
  for (int t = 0; t < 513; ++t) file += Track(QByteArray::number(t + 1));
  // Takes off the track named "513" and puts a nameless one in its place. The file still has 513
  // tracks, so the missing name is what separates it from the refused one above.
  file.chop(Track("513").size());
  file += Track(std::nullopt);
  const std::optional<tool::TrackListing> listing = tool::ReadTracks(file);
  ASSERT_TRUE(listing.has_value());
  ASSERT_EQ(listing->rows.size(), 512);
  // First and last are both checked, so names shifted by one track would show.
  EXPECT_EQ(listing->rows.front(), "1");
  EXPECT_EQ(listing->rows.back(), "512");
}

// ---- the copy ----

TEST(MIDITrackToolCopy, NothingKeptLeavesTheHeaderWithCount0) {
  const struct {
    const char* what;
    QByteArray file;
    HeaderFields fields;
  } cases[] = {
      {"type 0, one track", Header(0, 1, 96) + Track("Piano"), {0, 0, 96}},
      {"type 1, three tracks", Header(1, 3, 480) + Track("A") + Track("B") + Track("C"), {1, 0, 480}},
      {"type 2, two tracks", Header(2, 2, 0xE728) + Track("A") + Track("B"), {2, 0, 0xE728}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<tool::TrackListing> listing = tool::ReadTracks(c.file);
    ASSERT_TRUE(listing.has_value());
    // The choice holds one flag for each row of the listing, in the same order.
    const tool::Block copy = tool::ReducedCopy(c.file, std::vector<bool>(size_t(listing->rows.size()), false));
    ASSERT_EQ(copy.status, tool::Status::Done);
    // Must come before Fields, which reads up to index 13.
    ASSERT_EQ(copy.bytes.size(), 14);
    // The first ten bytes are tag, header length and format. The count that follows becomes 0,
    // while format and division stay, so a type 0 or type 2 file keeps its type with no track
    // left.
    EXPECT_EQ(copy.bytes.left(10), c.file.left(10));
    const HeaderFields f = Fields(copy.bytes);
    EXPECT_EQ(f.format, c.fields.format);
    EXPECT_EQ(f.count, c.fields.count);
    EXPECT_EQ(f.division, c.fields.division);
  }
}

TEST(MIDITrackToolCopy, EveryChoiceOfFourChunksKeepsExactlyThoseWholeInFileOrder) {
  // One of the four is not a track: it is kept or dropped by its row too.
  const std::vector<QByteArray> chunks = {Track("Drums", 9), Track("Bass", 1), Chunk("XFIH", "info"),
                                          Track(std::nullopt, 2)};
  const QByteArray file = Header(1, 4, 480) + Joined(chunks);
  // Each bit of the mask stands for one chunk. Mask 5 keeps the chunks 0 and 2, the "Drums" track
  // and the "XFIH" chunk, and the count becomes 2: other chunks are counted like tracks.
  for (int mask = 0; mask < 16; ++mask) {
    SCOPED_TRACE(mask);
    std::vector<bool> keep;
    QByteArray expected = Header(1, 0, 480);
    int kept = 0;
    for (int c = 0; c < 4; ++c) {
      keep.push_back(mask & (1 << c));
      if (keep.back()) {
        expected += chunks[size_t(c)];
        ++kept;
      }
    }
    // The count is two bytes at 10 and 11, high byte first. At most 4 are kept, so setting the low
    // byte is enough.
    expected[11] = char(kept);
    const tool::Block copy = tool::ReducedCopy(file, keep);
    ASSERT_EQ(copy.status, tool::Status::Done);
    EXPECT_EQ(copy.bytes, expected);
  }
}

TEST(MIDITrackToolCopy, KeepingEveryCountedChunkGivesTheFileUpToTheLastOfThem) {
  // The header counts two chunks, so the copy ends behind "B", whatever follows. Track "C" and the
  // five zero bytes have no row the user could choose, and they are dropped even when all rows are
  // kept.
  const QByteArray counted = Header(1, 2) + Track("A") + Track("B");
  const struct {
    const char* what;
    QByteArray file;
  } cases[] = {
      {"a chunk beyond the count", counted + Track("C")},
      {"bytes after the last chunk", counted + QByteArray(5, '\0')},
      {"nothing after them", counted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const tool::Block copy = tool::ReducedCopy(c.file, {true, true});
    ASSERT_EQ(copy.status, tool::Status::Done);
    EXPECT_EQ(copy.bytes, counted);
  }
}

TEST(MIDITrackToolCopy, ALongerHeaderIsKeptAsItIsApartFromTheCount) {
  // A header length of 10 makes the header 18 bytes long. The four bytes beyond the usual fields
  // must come along, and the first chunk is looked for behind them, at 18 and not at 14.
  const QByteArray header = Header(1, 3, 240, 10);
  const QByteArray file = header + Track("A") + Track("B") + Track("C");
  const tool::Block copy = tool::ReducedCopy(file, {false, true, false});
  ASSERT_EQ(copy.status, tool::Status::Done);
  QByteArray expected = header + Track("B");
  expected[11] = char(1);
  EXPECT_EQ(copy.bytes, expected);
}

TEST(MIDITrackToolCopy, DamagedCountedChunksGiveNoCopy) {
  // ReducedCopy checks the chunks itself and does not rely on an earlier ReadTracks. The chunk
  // running past the end is refused although neither row is kept, because its length is needed to
  // step over it. A header length of 200 would end at 208, in a file cut to 100 bytes.
  const struct {
    const char* what;
    QByteArray file;
    std::vector<bool> keep;
  } cases[] = {
      {"more rows than chunks", Header(1, 2) + Track("A"), {true, false}},
      {"a counted chunk running past the end",
       Header(1, 2) + Track("A") + Chunk("MTrk", QByteArray::fromHex("00FF2F00"), 9), {false, false}},
      {"a chunk length read as negative", Header(1, 1) + Chunk("MTrk", "", 0xFFFFFFFF), {true}},
      {"a header length past the end", Header(1, 1, 480, 200).left(100), {}},
      {"shorter than the header", Header(1, 1).left(12), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const tool::Block copy = tool::ReducedCopy(c.file, c.keep);
    EXPECT_EQ(copy.status, tool::Status::Damaged);
    EXPECT_TRUE(copy.bytes.isEmpty());
  }
}

TEST(MIDITrackToolCopy, AnUnobtainableBlockIsNoMemory) {
  const QByteArray file = Header(0, 1) + Track("A");
  std::vector<qint64> asked;
  // The hook sees the size of each block asked for, and returning true refuses it. This brings
  // about the lack of memory without using any up.
  tool::SetBlockRefusalForTesting([&](qint64 size) {
    asked.push_back(size);
    return true;
  });
  const tool::Block copy = tool::ReducedCopy(file, {true});
  EXPECT_EQ(copy.status, tool::Status::NoMemory);
  // The copy's block is the size of the file.
  EXPECT_EQ(asked, std::vector<qint64>{file.size()});
}

// ---- the files ----

TEST(MIDITrackToolFiles, AFileIsReadWholeOrNotAtAll) {
  const QByteArray bytes = Header(1, 2) + Track("A") + Track("B");
  const FolderItem file(testsupport::WriteFile("Music/Song.mid", bytes));
  const tool::Block read = tool::ReadFile(file);
  EXPECT_EQ(read.status, tool::Status::Done);
  EXPECT_EQ(read.bytes, bytes);

  // A missing file, a folder and an item without a path count as damaged. NoMemory is kept for a
  // refused block, as below.
  EXPECT_EQ(tool::ReadFile(file.Parent().Child("Gone.mid")).status, tool::Status::Damaged);
  EXPECT_EQ(tool::ReadFile(file.Parent()).status, tool::Status::Damaged);
  EXPECT_EQ(tool::ReadFile(FolderItem()).status, tool::Status::Damaged);

  // Refuses just the block of the file's own size, which shows that the file is read into one
  // block that fits it.
  tool::SetBlockRefusalForTesting([&](qint64 size) { return size == bytes.size(); });
  const tool::Block refused = tool::ReadFile(file);
  EXPECT_EQ(refused.status, tool::Status::NoMemory);
  EXPECT_TRUE(refused.bytes.isEmpty());
}

TEST(MIDITrackToolFiles, TheWorkingCopyLiesInTheProgramsPrivateTemporaryFolder) {
  const FolderItem working = tool::WorkingCopyFile();
  EXPECT_EQ(working.Name(), "MidiTemp.mid");
  EXPECT_EQ(working.Parent(), platform::SpecialFolder::Temporary());
  EXPECT_NE(working.Parent(), FolderItem::DefaultFolder());

  ASSERT_TRUE(tool::WriteWorkingCopy(working, "first"));
  // The second text is shorter on purpose for the check: if the old file were not emptied first,
  // "2ndst" would be left.
  ASSERT_TRUE(tool::WriteWorkingCopy(working, "2nd"));
  EXPECT_EQ(testsupport::ReadFile(working.Path()), "2nd");
}

TEST(MIDITrackToolFiles, MovingAndCopyingReplaceAFileButNeverAFolder) {
  const FolderItem out(QDir(testsupport::TestHome()).filePath("Out"));
  ASSERT_TRUE(out.CreateAsFolder());
  const FolderItem source(testsupport::WriteFile("Work/MidiTemp.mid", "reduced"));
  const FolderItem original(testsupport::WriteFile("Music/Song.mid", "original"));

  // Onto a file that is there (the user agreed to replace it).
  const FolderItem target = out.Child("Saved.mid");
  testsupport::WriteFile("Out/Saved.mid", "old");
  ASSERT_TRUE(tool::MoveFile(source, target));
  EXPECT_EQ(testsupport::ReadFile(target.Path()), "reduced");
  // A move takes the source away, while the copy below leaves its original in place.
  EXPECT_FALSE(source.Exists());
  ASSERT_TRUE(tool::CopyFile(original, target));
  EXPECT_EQ(testsupport::ReadFile(target.Path()), "original");
  EXPECT_TRUE(original.Exists());
  // A file copied onto itself stays as it is.
  EXPECT_TRUE(tool::CopyFile(original, original));
  EXPECT_EQ(testsupport::ReadFile(original.Path()), "original");

  // A folder of the chosen name, or a file where a folder should be, refuses.
  const FolderItem again(testsupport::WriteFile("Work/MidiTemp.mid", "reduced"));
  const FolderItem folder = out.Child("Folder.mid");
  ASSERT_TRUE(folder.CreateAsFolder());
  // A path below a plain file, which no file can be created at.
  const FolderItem underAFile = original.Child("Saved.mid");
  for (const FolderItem& refused : {folder, underAFile}) {
    SCOPED_TRACE(refused.Path().toStdString());
    EXPECT_FALSE(tool::MoveFile(again, refused));
    // Looked at straight after the move, before the refused copy below can leave an error of its
    // own.
    EXPECT_FALSE(platform::LastFileError().isEmpty());
    // A refused move must leave the source, or the reduced copy would be lost and could not be
    // saved under another name.
    EXPECT_TRUE(again.Exists());
    EXPECT_FALSE(tool::CopyFile(original, refused));
  }
  // The folder is still empty: the file was not put inside it either, as some move and copy tools
  // would do.
  EXPECT_EQ(folder.Count(), 0);
}
