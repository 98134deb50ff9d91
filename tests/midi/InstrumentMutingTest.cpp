// Muting channels by instrument: the instrument names, the program each
// channel starts with, the channel enable text the boxes give, and the two
// passes over a playlist's rows.
#include <gtest/gtest.h>

#include <QDir>

#include "midi/InstrumentMuting.h"
#include "midi/MIDIPlayer.h"
#include "platform/FileReference.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "tests/platform/media/MidiTestSong.h"
#include "tests/support/TestSupport.h"

using namespace InstrumentMuting;
using platform::FolderItem;

namespace {

// Both the list and each row's cells are made with this count, so it must be greater than the song
// file and track enable columns that AddRow fills.
constexpr int kPlaylistColumns = 33;

// Status bytes of channel c (1-16).
uint8_t NoteOn(int c) { return uint8_t(0x90 | (c - 1)); }
// Channels count from 1 here but from 0 in the low four bits of the status byte, so channel 10
// gives 0xC9.
uint8_t Program(int c) { return uint8_t(0xC0 | (c - 1)); }
uint8_t Control(int c) { return uint8_t(0xB0 | (c - 1)); }

// The second data byte may be left out for program changes, which carry only one.
miditest::Message At(int64_t tick, uint8_t status, uint8_t d1, uint8_t d2 = 0) { return {tick, status, d1, d2}; }

FolderItem PutSong(const QString& name, const QByteArray& bytes) {
  return FolderItem(testsupport::WriteFile(QStringLiteral("Songs/") + name, bytes));
}

// Channel 1 starts with the grand piano and plays; channel 10 plays drums;
// nothing else sounds.
QByteArray PianoAndDrums() {
  // A note-on with velocity 0 ends the note, so the two messages at tick 480 are the note ends.
  // Channel 10 gets no program change at all.
  return miditest::MakeSmf({At(0, Program(1), 0), At(0, NoteOn(1), 60, 90), At(0, NoteOn(10), 36, 100),
                            At(480, NoteOn(1), 60, 0), At(480, NoteOn(10), 36, 0)},
                           960);
}

// A song of its own for each channel case: 1 and 2 start with program 24,
// 3 plays without a program change, 4 starts with 40 and changes to 56,
// 5 sets a program after its first note, 10 carries a program change to 25.
QByteArray MixedBand() {
  return miditest::MakeSmf({At(0, Program(1), 24), At(0, Program(2), 24), At(0, NoteOn(3), 50, 80),
                            At(0, Program(4), 40), At(0, NoteOn(5), 70, 80), At(0, Program(10), 25),
                            At(10, NoteOn(1), 60, 90), At(10, NoteOn(2), 64, 90), At(10, NoteOn(4), 67, 90),
                            At(100, Program(4), 56), At(200, Program(5), 33), At(240, NoteOn(10), 38, 90)},
                           960);
}

// Channels that are not listed stay at -1, which stands for a channel without any event. That
// differs from program 0, the grand piano. The list counts channels from 1, so {10, 0} sets
// element 9.
std::array<qint32, 16> Programs(std::initializer_list<std::pair<int, qint32>> set) {
  std::array<qint32, 16> p;
  p.fill(-1);
  for (const auto& [channel, program] : set) p[size_t(channel - 1)] = program;
  return p;
}

// A new InstrumentChoice has every box checked, so the instruments and the drum box must both be
// cleared.
InstrumentChoice NoneChecked() {
  InstrumentChoice choice;
  choice.Instrument.fill(false);
  choice.DrumTrack = false;
  return choice;
}

// This starts from the default, where every box is checked, and clears only the programs listed.
// They are indexes counted from 0, as in the MIDI data. The drum box is separate from them.
InstrumentChoice AllBut(std::initializer_list<int> unchecked, bool drums = true) {
  InstrumentChoice choice;
  for (int p : unchecked) choice.Instrument[size_t(p)] = false;
  choice.DrumTrack = drums;
  return choice;
}

// The text with "1" for the listed channels and "0" for the rest.
QString On(std::initializer_list<int> channels) {
  // On({1, 10}) gives "1,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0".
  QStringList fields(16, QStringLiteral("0"));
  for (int c : channels) fields[c - 1] = QStringLiteral("1");
  return fields.join(QLatin1Char(','));
}

// Sixteen digits and fifteen commas make the 31 characters. The ASSERT leaves only this helper
// when it fails, and the calling test goes on.
void ExpectWellFormed(const QString& text) {
  EXPECT_EQ(text.size(), 31) << text.toStdString();
  const QStringList fields = text.split(QLatin1Char(','));
  ASSERT_EQ(fields.size(), 16) << text.toStdString();
  for (const QString& f : fields) EXPECT_TRUE(f == QLatin1String("1") || f == QLatin1String("0")) << text.toStdString();
}

// A failed read is only noted with EXPECT, because ASSERT cannot be used in a function that
// returns a value; the test then goes on with whatever song came back.
MIDIPlayer::ParsedSong Read(const QByteArray& bytes) {
  MIDIPlayer::SMFReadResult read = MIDIPlayer::ReadStandardMIDIFile(bytes, MIDIPlayer::ChannelVolumesFromText(""));
  EXPECT_TRUE(read.ok) << read.error.toStdString();
  return std::move(read.song);
}

}  // namespace

TEST(InstrumentNames, OneNamePerProgramInGeneralMIDIOrder) {
  const QStringList names = InstrumentNames();
  ASSERT_EQ(names.size(), 128);
  // 128 names need 127 separators. Together with the check that none stands at the end, this
  // catches a separator too many as well as a missing name.
  EXPECT_EQ(InstrumentNameText().count(QLatin1Char('%')), 127);
  EXPECT_FALSE(InstrumentNameText().endsWith(QLatin1Char('%')));
  // Names are compared letter for letter, so a spelling such as "Accordian" or "PizzicatoStrings"
  // is part of what is expected.
  const std::pair<int, const char*> expected[] = {
      {0, "Acoustic Grand Piano"}, {4, "Rhodes Piano"},     {21, "Accordian"},
      {24, "Acoustic Nylon Guitar"}, {31, "Guitar Harmonics"}, {32, "Wood Bass"},
      {45, "PizzicatoStrings"},    {54, "Synvox"},           {63, "Synth Brass 2"},
      {64, "Soprano Sax"},         {83, "Chiffer"},          {95, "Synth Pad 8"},
      {96, "Ice Rain"},            {111, "Shanai"},          {127, "Gunshot"},
  };
  for (const auto& [program, name] : expected) EXPECT_EQ(names[program], QString::fromLatin1(name)) << program;
  for (const QString& name : names) EXPECT_FALSE(name.trimmed().isEmpty());
}

TEST(ChannelStartPrograms, TheFirstProgramOfEachChannel) {
  const std::array<qint32, 16> programs = ChannelStartPrograms(Read(MixedBand()));
  // Channel 3 has no program change and counts as program 0. Channel 4 keeps its first program,
  // 40, and not the later 56. Channel 5 gets 33 although a note came before it. Channel 10 reads
  // as 0 in spite of its change to 25, and the silent channels stay at -1.
  EXPECT_EQ(programs, Programs({{1, 24}, {2, 24}, {3, 0}, {4, 40}, {5, 33}, {10, 0}}));
}

// One event of any of the three kinds is enough to lift channel 10, element 9 of the result, from
// -1 to 0. The song without events shows the other side: -1 throughout.
TEST(ChannelStartPrograms, DrumsCountOnceTheChannelHasAnyEvent) {
  const auto drumsBy = [](uint8_t status, uint8_t d1) {
    return ChannelStartPrograms(Read(miditest::MakeSmf({At(0, status, d1, 64)}, 480)))[9];
  };
  EXPECT_EQ(drumsBy(NoteOn(10), 36), 0);
  EXPECT_EQ(drumsBy(Control(10), 7), 0);
  EXPECT_EQ(drumsBy(Program(10), 25), 0);
  EXPECT_EQ(ChannelStartPrograms(Read(miditest::MakeSmf({}, 480))), Programs({}));
}

TEST(ChannelEnableText, EachChannelFollowsTheBoxOfItsStartProgram) {
  // This is the result of ChannelStartPrograms written out by hand, so the rule for the boxes is
  // tested without reading a file. Channels 1 and 2 share program 24, which lets one box mute two
  // channels.
  const std::array<qint32, 16> band = Programs({{1, 24}, {2, 24}, {3, 0}, {4, 40}, {10, 0}});
  struct Case {
    const char* what;
    std::array<qint32, 16> programs;
    InstrumentChoice choice;
    QString expected;
  };
  const Case cases[] = {
      {"all checked: every channel with events plays", band, InstrumentChoice(), On({1, 2, 3, 4, 10})},
      {"none checked: nothing plays", band, NoneChecked(), On({})},
      {"a program unchecked mutes every channel starting with it", band, AllBut({24}), On({3, 4, 10})},
      {"drums unchecked mute channel 10 only", band, AllBut({}, false), On({1, 2, 3, 4})},
      {"channel 10 ignores the box of its program", Programs({{10, 25}}), AllBut({25, 0}), On({10})},
      {"a channel without a program change follows the piano box", band, AllBut({0}), On({1, 2, 4, 10})},
      {"only the drum box checked", band, [] {
         // The drum box alone is built in place because NoneChecked clears it and AllBut leaves
         // the instruments checked.
         InstrumentChoice c = NoneChecked();
         c.DrumTrack = true;
         return c;
       }(),
       On({10})},
      {"programs outside 0-127 never play", Programs({{1, 128}, {2, -5}, {3, 127}}), InstrumentChoice(), On({3})},
      {"a song without events plays nothing", Programs({}), InstrumentChoice(), On({})},
  };
  for (const Case& c : cases) {
    // The text is checked twice, against the expected channels and for its form, since other code
    // has to be able to split it into sixteen fields.
    const QString text = ChannelEnableText(c.programs, c.choice);
    EXPECT_EQ(text, c.expected) << c.what;
    ExpectWellFormed(text);
  }
}

TEST(SongEnableText, FromTheSongFile) {
  const FolderItem pianoAndDrums = PutSong("Piano.mid", PianoAndDrums());
  EXPECT_EQ(SongEnableText(pianoAndDrums, InstrumentChoice()), On({1, 10}));
  // Channel 10 follows the drum box alone, so the piano on channel 1 is left playing by itself.
  EXPECT_EQ(SongEnableText(pianoAndDrums, AllBut({}, false)), On({1}));

  const FolderItem band = PutSong("Band.mid", MixedBand());
  // Channel 4 changes from 40 to 56 later: only box 40 counts.
  EXPECT_EQ(SongEnableText(band, AllBut({56})), On({1, 2, 3, 4, 5, 10}));
  // Channel 4 starts with program 40, so this box mutes it for the whole song, even after its
  // change to 56.
  EXPECT_EQ(SongEnableText(band, AllBut({40})), On({1, 2, 3, 5, 10}));
  // Box 24 mutes channels 1 and 2. Box 25 has no effect, as the only channel that sets program 25
  // is the drum channel.
  EXPECT_EQ(SongEnableText(band, AllBut({24, 25})), On({3, 4, 5, 10}));

  // A song without any program change keeps playing with every box checked.
  const FolderItem noPrograms = PutSong("Plain.mid", miditest::MakeSmf({At(0, NoteOn(2), 60, 90)}, 480));
  EXPECT_EQ(SongEnableText(noPrograms, InstrumentChoice()), On({2}));

  // What cannot be read reads as a song without events.
  const FolderItem damaged = PutSong("Damaged.mid", QByteArray("MThd\0\0\0\6\0\7\0\1\1\340", 14));
  // The damaged file is a bare header that gives its format as 7 and announces one track that does
  // not follow. Neither it nor a null FolderItem raises an error here: both give sixteen zeros.
  EXPECT_EQ(SongEnableText(damaged, InstrumentChoice()), On({}));
  EXPECT_EQ(SongEnableText(FolderItem(), InstrumentChoice()), On({}));
}

TEST(ResolveSongFile, TakesThePersistentReferenceOnly) {
  const FolderItem song = PutSong("Song.mid", PianoAndDrums());
  EXPECT_EQ(ResolveSongFile(platform::MakePersistentReference(song)), song);
  EXPECT_TRUE(ResolveSongFile(song.Path()).IsNull()) << "a plain path is not followed";
  EXPECT_TRUE(ResolveSongFile(QString()).IsNull());
  // The folder is named like a MIDI file, so its ending alone would pass; it must be turned down
  // because it is no file.
  const FolderItem folder(QDir(testsupport::TestHome()).filePath("Songs/Folder.mid"));
  ASSERT_TRUE(folder.CreateAsFolder());
  EXPECT_TRUE(ResolveSongFile(platform::MakePersistentReference(folder)).IsNull());
  // The reference is made while the file still exists, so what is tested is a reference that was
  // good and whose file has since gone.
  const QString gone = platform::MakePersistentReference(song);
  ASSERT_TRUE(song.Delete());
  EXPECT_TRUE(ResolveSongFile(gone).IsNull());
}

namespace {

// The fixture's playlist has five rows, of which only 0 and 4 lead to a MIDI song. The others hold
// an audio file, a reference to a deleted song and a plain path, and the passes must leave them
// alone.
class MutingPasses : public ::testing::Test {
 protected:
  void SetUp() override {
    piano = PutSong("Piano.mid", PianoAndDrums());
    // The .kar ending makes sure that karaoke files are treated as MIDI songs too.
    band = PutSong("Band.kar", MixedBand());
    audio = PutSong("Audio.mp3", QByteArray(64, '\0'));
    const FolderItem gone = PutSong("Gone.mid", PianoAndDrums());
    goneReference = platform::MakePersistentReference(gone);
    ASSERT_TRUE(gone.Delete());
    AddRow(platform::MakePersistentReference(piano));  // 0
    AddRow(platform::MakePersistentReference(audio));  // 1
    AddRow(goneReference);                             // 2
    AddRow(piano.Path());                              // 3: a plain path, not a reference
    AddRow(platform::MakePersistentReference(band));   // 4
  }

  void AddRow(const QString& songReference) {
    QStringList cells(kPlaylistColumns);
    cells[kSongFileColumn] = songReference;
    // No pass writes this text, so a row that still shows it was not touched.
    cells[kTrackEnableColumn] = QStringLiteral("as before");
    playlist.AddRow(cells);
  }

  QStringList EnableColumn() const {
    QStringList texts;
    for (int r = 0; r < playlist.ListCount(); ++r) texts << playlist.Cell(r, kTrackEnableColumn);
    return texts;
  }

  FolderItem piano, band, audio;
  QString goneReference;
  platform::ListBox playlist{nullptr, kPlaylistColumns};
};

}  // namespace

TEST_F(MutingPasses, EntirePlaylistWritesOnlyTheMIDIRowsThatResolve) {
  playlist.SetListIndex(1);
  // With box 24 unchecked the piano song keeps channels 1 and 10, while the band loses channels 1
  // and 2 and keeps 3, 4, 5 and 10.
  const PassResult result = SetEntirePlaylist(playlist, AllBut({24}));
  const QString before = QStringLiteral("as before");
  EXPECT_EQ(EnableColumn(), QStringList({On({1, 10}), before, before, before, On({3, 4, 5, 10})}));
  EXPECT_EQ(result.changedRows, std::vector<int>({0, 4}));
  EXPECT_FALSE(result.reloadSelectedSong) << "the selected song is an audio song";

  // The same boxes again change nothing; a MIDI row selected is reloaded.
  playlist.SetListIndex(4);
  // changedRows lists only rows whose text became different, so it is empty the second time. The
  // reload does not depend on that: a selected MIDI row is enough to ask for it.
  const PassResult again = SetEntirePlaylist(playlist, AllBut({24}));
  EXPECT_TRUE(again.changedRows.empty());
  EXPECT_TRUE(again.reloadSelectedSong);
}

TEST_F(MutingPasses, EntirePlaylistWithoutASelectedRowReloadsNothing) {
  // Rows are still rewritten when nothing is selected; only the reload needs a selected song.
  const PassResult result = SetEntirePlaylist(playlist, InstrumentChoice());
  EXPECT_EQ(result.changedRows, std::vector<int>({0, 4}));
  EXPECT_FALSE(result.reloadSelectedSong);
}

TEST_F(MutingPasses, SelectedSongWritesThatRowOnly) {
  playlist.SetListIndex(4);
  // With only the drum box unchecked, the band loses channel 10 and keeps 1 to 5.
  const PassResult result = SetSelectedSong(playlist, AllBut({}, false));
  const QString before = QStringLiteral("as before");
  EXPECT_EQ(EnableColumn(), QStringList({before, before, before, before, On({1, 2, 3, 4, 5})}));
  EXPECT_EQ(result.changedRows, std::vector<int>({4}));
  EXPECT_TRUE(result.reloadSelectedSong);

  playlist.SetListIndex(-1);
  // Without a selected row the pass does nothing, even with every box cleared, and row 4 keeps the
  // text from the call before.
  const PassResult none = SetSelectedSong(playlist, NoneChecked());
  EXPECT_TRUE(none.changedRows.empty());
  EXPECT_FALSE(none.reloadSelectedSong);
  EXPECT_EQ(playlist.Cell(4, kTrackEnableColumn), On({1, 2, 3, 4, 5}));
}

TEST_F(MutingPasses, ThePlayersBufferedSongStaysAsItWas) {
  // An empty song is published first, so that there is a known pointer to compare. The passes have
  // to read the song files for their programs, and that reading must not replace what the player
  // has buffered.
  MIDIPlayer::PublishBufferedSong(std::make_shared<const MIDIPlayer::ParsedSong>());
  const std::shared_ptr<const MIDIPlayer::ParsedSong> buffered = MIDIPlayer::BufferedSong();
  MIDIPlayer::CurrentParsedMIDIFile = QStringLiteral("the song parsed last");
  MIDIPlayer::IndexOfWaitingSong = 3;
  playlist.SetListIndex(0);
  SetSelectedSong(playlist, InstrumentChoice());
  SetEntirePlaylist(playlist, InstrumentChoice());
  // The pointers are compared, not the contents, so even an equal song published in its place
  // would be noticed.
  EXPECT_EQ(MIDIPlayer::BufferedSong(), buffered);
  EXPECT_EQ(MIDIPlayer::CurrentParsedMIDIFile, QStringLiteral("the song parsed last"));
  EXPECT_EQ(MIDIPlayer::IndexOfWaitingSong, 3);
}
