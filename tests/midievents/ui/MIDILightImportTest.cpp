// The channel dialog of the light-show editor's import of a MIDI track: it
// lists every kind of message of the chosen channel and hands back only the
// channel. (The list, the selector and the buttons it shares with the MIDI
// events editor's dialog are tested there.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest/qtestkeyboard.h>

#include "midi/StandardMIDIFile.h"
#include "midievents/ui/MIDILightImport.h"
#include "platform/widgets/ListBox.h"
#include "tests/support/midi/SmfWriter.h"
#include "tests/support/windows/ScriptedResponder.h"

namespace {

using Events = std::multimap<quint32, QByteArray>;

// Builds a small MIDI file in memory, parses it into a song and drives the import dialog over it.
// Changing the channel selector refills the event list, which is compared as text, one joined
// string per row. The second test follows the chosen channel out through the result, which stays
// empty unless OK was pressed. Selector indexes count from 0 and channels from 1, so index 9 is
// channel 10.
QByteArray Msg(const char* hex) { return QByteArray::fromHex(hex); }

// A millisecond a tick: every kind on channel 1, a note on channel 10.
MIDIPlayer::ParsedSong TestSong() {
  // The tempo is 1000000 microseconds a quarter note over 1000 ticks, so tick 1500 is
  // 00:00:01:500. In 903C64, 90 is a note on for channel 1, 3C is 60 and 64 is 100, listed as
  // "Note On|60|100".
  const Events events{{0, testsupport::Tempo(1000000)}, {1000, Msg("903C64")}, {1500, Msg("803C40")},
                      {2000, Msg("A03C20")},            {2500, Msg("B00764")}, {3000, Msg("C005")},
                      {3500, Msg("D030")},              {4000, Msg("E01140")}, {5000, Msg("99247F")}};
  std::array<qint32, 16> full;
  full.fill(100);
  MIDIPlayer::SMFReadResult read = MIDIPlayer::ReadStandardMIDIFile(testsupport::SmfOf(events, 1000), full);
  // An ASSERT would not compile here, because it returns without a value and this function returns
  // a song.
  EXPECT_TRUE(read.ok);
  return std::move(read.song);
}

QStringList Rows(const platform::ListBox& list) {
  QStringList rows;
  for (int r = 0; r < list.RowCount(); ++r) rows << list.RowCells(r).join(QLatin1Char('|'));
  return rows;
}

class MIDILightImportTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each one parses its own song, and the song
  // outlives the dialogs made in the test body.
  MIDIPlayer::ParsedSong song = TestSong();
};

TEST_F(MIDILightImportTest, ItOpensOnChannel1ListingEveryKindOfMessage) {
  MIDILightImport dialog(song);
  EXPECT_EQ(dialog.ChannelSelector->currentText(), "1");
  // Program change and aftertouch carry one data byte, so their last column is 0. Pitch wheel
  // shows its two raw bytes, 17 and 64, not one combined value.
  EXPECT_EQ(Rows(*dialog.EventList), (QStringList{"00:00:01:000|Note On|60|100", "00:00:01:500|Note Off|60|64",
                                                   "00:00:02:000|Poly AT|60|32", "00:00:02:500|Ctl Chng|7|100",
                                                   "00:00:03:000|Prg Chng|5|0", "00:00:03:500|AT|48|0",
                                                   "00:00:04:000|Pitch W|17|64"}));
  EXPECT_EQ(dialog.size(), QSize(431, 393));
  // Equal minimum and maximum sizes mean the user cannot resize the dialog.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_EQ(dialog.windowTitle(), "Import MIDI Track");
  const struct {
    QWidget* widget;
    QRect bounds;
    QString text;
  } controls[] = {
      {dialog.EventList, {38, 81, 350, 245}, {}},
      {dialog.ChannelSelector, {308, 37, 80, 20}, {}},
      {dialog.StaticText1, {39, 38, 228, 20}, "Channel to use for lights changes"},
      {dialog.OKButton, {279, 350, 80, 20}, "OK"},
      {dialog.CancelButton, {72, 350, 80, 20}, "Cancel"},
  };
  for (const auto& c : controls) {
    EXPECT_EQ(c.widget->geometry(), c.bounds) << c.widget->objectName().toStdString();
    // The list and the selector match neither cast, so their empty texts in the table are not
    // compared.
    if (auto* label = qobject_cast<QLabel*>(c.widget)) { EXPECT_EQ(label->text(), c.text); }
    if (auto* button = qobject_cast<QPushButton*>(c.widget)) { EXPECT_EQ(button->text(), c.text); }
  }
  EXPECT_TRUE(dialog.OKButton->isDefault());
  dialog.ChannelSelector->setCurrentIndex(9);
  EXPECT_EQ(Rows(*dialog.EventList), QStringList{"00:00:05:000|Note On|36|127"});
  // Channel 3 has no messages, so the row of channel 10 must be cleared away.
  dialog.ChannelSelector->setCurrentIndex(2);
  EXPECT_EQ(dialog.EventList->RowCount(), 0);
}

TEST_F(MIDILightImportTest, OKHandsBackTheChannelAndEveryOtherWayNothing) {
  {
    MIDILightImport dialog(song);
    dialog.ChannelSelector->setCurrentIndex(15);
    dialog.OKButton->click();
    EXPECT_EQ(dialog.Result(), std::optional<int>(16));
  }
  {
    // Return presses OK: a channel without messages is still a choice.
    MIDILightImport dialog(song);
    // QDialog passes Return to its default button only while that button is visible, so the dialog
    // has to be shown first.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.ChannelSelector->setCurrentIndex(2);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.Result(), std::optional<int>(3));
  }
  const std::function<void(MIDILightImport&)> ways[] = {
      [](MIDILightImport& d) { d.CancelButton->click(); },
      [](MIDILightImport& d) { QTest::keyClick(&d, Qt::Key_Escape); },
      [](MIDILightImport& d) { d.close(); },
  };
  for (const auto& way : ways) {
    MIDILightImport dialog(song);
    dialog.show();
    // A channel other than the initial one is picked, so the empty result shows that a choice made
    // before leaving is dropped.
    dialog.ChannelSelector->setCurrentIndex(3);
    way(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Result().has_value());
  }
  auto responder = testsupport::ScriptedResponder::Install();
  responder->answers = {QStringLiteral("OK"), QStringLiteral("Cancel")};
  // Nothing is selected before this OK, so the answer is the channel the dialog opens on.
  EXPECT_EQ(MIDILightImport::Ask(song), std::optional<int>(1));
  EXPECT_FALSE(MIDILightImport::Ask(song).has_value());
}

}  // namespace
