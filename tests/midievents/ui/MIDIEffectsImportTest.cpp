// The channel dialog of the MIDI events editor's import: what it lists for
// the chosen channel of a file the test writes, and what OK, Cancel, Escape,
// Return and the close box hand back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/qtestkeyboard.h>

#include "midi/StandardMIDIFile.h"
#include "midievents/ui/MIDIEffectsImport.h"
#include "platform/widgets/ListBox.h"
#include "tests/support/midi/SmfWriter.h"
#include "tests/support/windows/ScriptedResponder.h"

namespace {

using Events = std::multimap<quint32, QByteArray>;

// Takes a whole MIDI message as hex, status byte first. QByteArray::fromHex skips characters that
// are not hex digits, so a typing slip gives a shorter message and no error here.
QByteArray Msg(const char* hex) { return QByteArray::fromHex(hex); }

// A millisecond a tick: a note on channel 1 at 1 s, a control change at 2 s,
// two notes on channel 10 and a program change on channel 16.
MIDIPlayer::ParsedSong TestSong() {
  // Keys are ticks and values raw messages. The tempo of 1,000,000 microseconds a quarter note
  // over 1000 ticks makes 1000 microseconds a tick, so key 3500 reads as 00:00:03:500. The low
  // half of a status byte is the channel less one: 99 and 89 are channel 10, CF is channel 16.
  const Events events{{0, testsupport::Tempo(1000000)}, {1000, Msg("903C64")}, {2000, Msg("B00764")},
                      {2500, Msg("E00040")},            {3000, Msg("99247F")}, {3500, Msg("892440")},
                      {4000, Msg("CF05")}};
  // One value for each of the 16 MIDI channels. The fill is needed because an array of integers
  // declared this way starts with indeterminate values.
  std::array<qint32, 16> full;
  full.fill(100);
  MIDIPlayer::SMFReadResult read = MIDIPlayer::ReadStandardMIDIFile(testsupport::SmfOf(events, 1000), full);
  // An EXPECT and not an ASSERT, because gtest's ASSERT macros return without a value and so
  // cannot stand in a function that returns a song.
  EXPECT_TRUE(read.ok);
  // The song is a member of a local, which a plain return would copy; the move hands its contents
  // over.
  return std::move(read.song);
}

// Joins the cells of a row with a bar, so that one comparison of string lists covers the row
// count, the order and each column together.
QStringList Rows(const platform::ListBox& list) {
  QStringList rows;
  for (int r = 0; r < list.RowCount(); ++r) rows << list.RowCells(r).join(QLatin1Char('|'));
  return rows;
}

// The parameters are the data bytes in decimal: 3C 64 is 60 and 100. The pitch wheel message at
// tick 2500 is on channel 1 too but has no row here, so the list has to leave it out.
const QStringList kChannel1{"00:00:01:000|Note On|60|100", "00:00:02:000|Ctl Chng|7|100"};
const QStringList kChannel10{"00:00:03:000|Note On|36|127", "00:00:03:500|Note Off|36|64"};

// gtest builds a new fixture for each test, so each test parses its own song. The song and the
// destinations are members and so outlive the dialogs, which are locals of the test bodies.
class MIDIEffectsImportTest : public ::testing::Test {
 protected:
  MIDIPlayer::ParsedSong song = TestSong();
  const QStringList destinations{QStringLiteral("Synth A"), QStringLiteral("Synth B")};
};

TEST_F(MIDIEffectsImportTest, ItOpensOnChannel1WithItsMessagesAndTheFirstDestination) {
  MIDIEffectsImport dialog(song, destinations);
  EXPECT_EQ(dialog.ChannelSelector->currentText(), QStringLiteral("1"));
  EXPECT_EQ(dialog.DestinationChannel->currentText(), QStringLiteral("1"));
  EXPECT_EQ(dialog.ChannelSelector->count(), 16);
  EXPECT_EQ(dialog.DestinationChannel->itemText(15), QStringLiteral("16"));
  EXPECT_EQ(Rows(*dialog.EventList), kChannel1);
  EXPECT_EQ(dialog.DestinationDevice->count(), 2);
  EXPECT_EQ(dialog.DestinationDevice->itemText(1), QStringLiteral("Synth B"));
  EXPECT_EQ(dialog.DestinationDevice->currentText(), QStringLiteral("Synth A"));
  EXPECT_TRUE(dialog.DestinationDevice->isEditable());
  EXPECT_FALSE(dialog.Result().has_value());

  // The window as designed: fixed, titled "Untitled", with a close box.
  EXPECT_EQ(dialog.size(), QSize(431, 444));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Untitled"));
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
  struct Control {
    QWidget* widget;
    QRect bounds;
    QString text;
  };
  const Control controls[] = {
      {dialog.EventList, {38, 132, 350, 245}, {}},
      {dialog.ChannelSelector, {328, 90, 60, 20}, {}},
      {dialog.StaticText1, {39, 91, 283, 20}, "Channel from file to use for effects changes"},
      {dialog.OKButton, {279, 401, 80, 20}, "OK"},
      {dialog.CancelButton, {72, 401, 80, 20}, "Cancel"},
      {dialog.DestinationDevice, {268, 25, 120, 22}, {}},
      {dialog.StaticText2, {38, 27, 215, 20}, "Device to receive effects changes"},
      {dialog.StaticText3, {38, 56, 229, 20}, "Device's channel to receive changes"},
      {dialog.DestinationChannel, {328, 53, 60, 20}, {}},
  };
  for (const Control& c : controls) {
    EXPECT_EQ(c.widget->geometry(), c.bounds) << c.widget->objectName().toStdString();
    // The casts give null for another kind of widget, so texts are compared for labels and push
    // buttons alone. The empty texts of the list and the combo boxes are not looked at.
    if (auto* label = qobject_cast<QLabel*>(c.widget)) { EXPECT_EQ(label->text(), c.text); }
    if (auto* button = qobject_cast<QPushButton*>(c.widget)) { EXPECT_EQ(button->text(), c.text); }
  }
  EXPECT_EQ(dialog.EventList->Heading(0), QStringLiteral("Timecode"));
  EXPECT_EQ(dialog.EventList->Heading(3), QStringLiteral("Param2"));
  EXPECT_TRUE(dialog.OKButton->isDefault());
  // Tab goes through the controls in creation order (the texts take no focus).
  dialog.show();
  // Keyboard focus belongs to the active window. Without this call focusWidget() could be null and
  // the key clicks below would have no receiver.
  QApplication::setActiveWindow(&dialog);
  const std::vector<QWidget*> order{dialog.ChannelSelector, dialog.OKButton, dialog.CancelButton,
                                    dialog.DestinationDevice, dialog.DestinationChannel};
  order.front()->setFocus();
  for (size_t i = 1; i < order.size(); ++i) {
    // The key goes to whichever widget has the focus now, so every step starts where the previous
    // Tab ended. One wrong stop also shows in the steps after it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), order[i]) << "after " << order[i - 1]->objectName().toStdString();
  }
}

TEST_F(MIDIEffectsImportTest, ChoosingAChannelRebuildsTheList) {
  MIDIEffectsImport dialog(song, destinations);
  // A row is selected before the channel changes, so that the index of -1 further down shows the
  // rebuild dropping the selection and not a list that had none.
  dialog.EventList->SetListIndex(1);
  dialog.ChannelSelector->setCurrentIndex(9);
  EXPECT_EQ(Rows(*dialog.EventList), kChannel10);
  EXPECT_EQ(dialog.EventList->ListIndex(), -1);
  dialog.ChannelSelector->setCurrentIndex(15);
  // A program change has a single data byte. CF 05 gives 5 for the first parameter, and the second
  // column shows 0.
  EXPECT_EQ(Rows(*dialog.EventList), QStringList{"00:00:04:000|Prg Chng|5|0"});
  // A channel with only a pitch wheel, or none at all: the headings only.
  dialog.ChannelSelector->setCurrentIndex(4);
  // Index 4 is channel 5, for which TestSong holds no event. The row count leaves the headings
  // out, so an empty list counts 0.
  EXPECT_EQ(dialog.EventList->RowCount(), 0);
  dialog.ChannelSelector->setCurrentIndex(0);
  EXPECT_EQ(Rows(*dialog.EventList), kChannel1);
}

TEST_F(MIDIEffectsImportTest, OKHandsBackTheChannelsAndTheDestinationAsShown) {
  struct Case {
    int channelIndex, destinationChannelIndex;
    QString typed;  // empty: the first destination as the box opened
    // The two channels are handed back on different scales. The channel to read from the file
    // counts from 1, so index 15 gives 16, while the destination's channel stays the index counted
    // from 0, so 15 gives 15. Code that uses the result must not treat them alike.
    int channel, destinationChannel;
    QString destination;
  };
  const Case cases[] = {
      {15, 15, {}, 16, 15, "Synth A"},
      {0, 0, {}, 1, 0, "Synth A"},
      {9, 3, "Not A Port", 10, 3, "Not A Port"},
  };
  for (const Case& c : cases) {
    MIDIEffectsImport dialog(song, destinations);
    dialog.ChannelSelector->setCurrentIndex(c.channelIndex);
    dialog.DestinationChannel->setCurrentIndex(c.destinationChannelIndex);
    if (!c.typed.isEmpty()) dialog.DestinationDevice->setEditText(c.typed);
    dialog.EventList->SetListIndex(0);  // the selection plays no part
    dialog.OKButton->click();
    // Fatal on failure, because the lines below dereference the optional, which is undefined when
    // it is empty.
    ASSERT_TRUE(dialog.Result().has_value());
    EXPECT_EQ(dialog.Result()->channel, c.channel);
    EXPECT_EQ(dialog.Result()->destinationChannel, c.destinationChannel);
    EXPECT_EQ(dialog.Result()->destination, c.destination);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
}

TEST_F(MIDIEffectsImportTest, WithNoDestinationsTheBoxIsEmptyAndOKHandsBackTheText) {
  MIDIEffectsImport dialog(song, {});
  EXPECT_EQ(dialog.DestinationDevice->count(), 0);
  EXPECT_EQ(dialog.DestinationDevice->currentText(), QString());
  dialog.OKButton->click();
  // An empty destination does not hold OK back: the result has a value whose destination is the
  // empty text, which differs from the missing result of a cancelled dialog.
  ASSERT_TRUE(dialog.Result().has_value());
  EXPECT_EQ(dialog.Result()->destination, QString());
  EXPECT_EQ(dialog.Result()->channel, 1);
}

TEST_F(MIDIEffectsImportTest, CancelEscapeAndTheCloseBoxHandBackNothing) {
  const std::function<void(MIDIEffectsImport&)> ways[] = {
      [](MIDIEffectsImport& d) { d.CancelButton->click(); },
      [](MIDIEffectsImport& d) { QTest::keyClick(&d, Qt::Key_Escape); },
      [](MIDIEffectsImport& d) { d.close(); },
  };
  for (const auto& way : ways) {
    MIDIEffectsImport dialog(song, destinations);
    // Shown first, so that the check for a hidden window below proves that the way out closed it.
    // The channel is changed as well, so there is a choice that must not come back.
    dialog.show();
    dialog.ChannelSelector->setCurrentIndex(3);
    way(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Result().has_value());
  }
}

TEST_F(MIDIEffectsImportTest, ReturnInTheDestinationBoxPressesOKWithTheTypedName) {
  MIDIEffectsImport dialog(song, destinations);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  dialog.DestinationDevice->setFocus();
  // The box opens with the first destination in its edit field. Without clearing it the typed
  // letters would join that name and the result would not be plain "Typed".
  dialog.DestinationDevice->lineEdit()->clear();
  QTest::keyClicks(dialog.DestinationDevice->lineEdit(), QStringLiteral("Typed"));
  QTest::keyClick(dialog.DestinationDevice->lineEdit(), Qt::Key_Return);
  ASSERT_TRUE(dialog.Result().has_value());
  EXPECT_EQ(dialog.Result()->destination, QStringLiteral("Typed"));
  // A typed name is no new item of the box.
  EXPECT_EQ(dialog.DestinationDevice->count(), 2);
}

TEST_F(MIDIEffectsImportTest, AskAnswersWithTheChoiceOfOKAndNothingForCancel) {
  auto responder = testsupport::ScriptedResponder::Install();
  // The answers are used up in order, one for each dialog shown: OK ends the first Ask and Cancel
  // the second. The count of shown windows below confirms that both calls really opened a dialog.
  responder->answers = {QStringLiteral("OK"), QStringLiteral("Cancel")};
  const std::optional<MIDIChannelImport::Choice> ok = MIDIEffectsImport::Ask(song, destinations);
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(ok->channel, 1);
  EXPECT_EQ(ok->destination, QStringLiteral("Synth A"));
  EXPECT_EQ(ok->destinationChannel, 0);
  EXPECT_FALSE(MIDIEffectsImport::Ask(song, destinations).has_value());
  ASSERT_EQ(responder->shown.size(), 2u);
  EXPECT_EQ(responder->shown[0].window, QStringLiteral("MIDIEffectsImport"));
  EXPECT_EQ(responder->shown[0].buttons, (QStringList{"Cancel", "OK"}));
}

TEST_F(MIDIEffectsImportTest, TheSelectedRowIsWhiteOnBlueAndTheOthersBlackOnTheBackground) {
  MIDIEffectsImport dialog(song, destinations);
  dialog.show();
  dialog.EventList->SetListIndex(0);
  // Lets the pending show and layout events run, so that the picture and the cell bounds are taken
  // from the same finished layout.
  QApplication::processEvents();
  const QImage picture = dialog.EventList->grab().toImage();
  const QRect selected = dialog.EventList->CellBounds(0, 1);
  const QRect other = dialog.EventList->CellBounds(1, 1);
  // The fill's colour, and the text's: the lightest and darkest pixels.
  const auto look = [&picture](const QRect& cell) {
    struct {
      bool blue = false;
      int lightest = 0, darkest = 255;
    } seen;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        seen.blue = seen.blue || c.rgb() == qRgb(61, 128, 223);
        // A pixel's lightness for the white test is its smallest component, and the largest of
        // these wins. The blue fill (61, 128, 223) scores 61 and so cannot pass for white text.
        seen.lightest = std::max(seen.lightest, std::min({c.red(), c.green(), c.blue()}));
        // For the black test it is the other way round: the largest component counts and the
        // smallest result wins. The blue fill scores 223, so it cannot pass for black text either.
        seen.darkest = std::min(seen.darkest, std::max({c.red(), c.green(), c.blue()}));
      }
    return seen;
  };
  // An empty rectangle would run the loops zero times and leave the starting values, so the colour
  // checks would judge nothing.
  ASSERT_FALSE(selected.isEmpty());
  const auto inSelected = look(selected), inOther = look(other);
  EXPECT_TRUE(inSelected.blue) << "no blue in the selected row";
  EXPECT_GE(inSelected.lightest, 0xF0) << "no white text in the selected row";
  EXPECT_FALSE(inOther.blue);
  EXPECT_LE(inOther.darkest, 0x30) << "no black text in the other row";
}

}  // namespace
