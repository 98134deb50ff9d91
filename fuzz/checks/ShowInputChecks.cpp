// Promises of what the show reads while it runs: the foot controller's
// bytes, the button view's grid from a playlist's layout, and the
// preferences as the preference pages open them.
#include <QFile>
#include <QSet>
#include <algorithm>

#include "app/Main.h"
#include "app/PrefsStore.h"
#include "engine/PedalCueTables.h"
#include "footcontroller/PedalDispatch.h"
#include "footcontroller/PedalMapping.h"
#include "footcontroller/PedalReadouts.h"
#include "fuzz/FuzzChecks.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricScaling.h"
#include "platform/NumberText.h"
#include "playlist/ButtonViewGrid.h"
#include "preferences/FolderPrefsRules.h"
#include "preferences/FontColorPrefsRules.h"
#include "preferences/GeneralPrefsRules.h"
#include "preferences/MidiTuningPrefsRules.h"

namespace fuzzchecks {

namespace {

// The length is passed on its own, so zero bytes inside the input stay part of the array instead
// of ending it.
QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

}  // namespace

// Runs one read of the foot controller through the same steps as a show: bytes to characters,
// characters to buttons, buttons to slots. The state of each button is carried from press to
// press, and the state left at the end is then used to ask which buttons hold play, stop and
// scroll stop. An empty result means that every promise held; otherwise the text names the first
// one broken.
QString CheckPedalBytes(const uint8_t* data, size_t size) {
  const QByteArray bytes = Bytes(data, size);
  const QString characters = PedalDispatch::CharactersOfRead(bytes);
  // The number is taken from the whole read, not from the characters found in it, so a read whose
  // value is 0 must give no characters at all.
  if (!characters.isEmpty() && platform::Val(QString::fromLatin1(bytes)) == 0) {
    return QStringLiteral("a read that does not start with a number pressed pedals");
  }
  // Only neighbours are compared, and without regard to case: "121" passes while "11" fails.
  // Starting at 1 lets an empty or single-character result through.
  for (qsizetype i = 1; i < characters.size(); ++i) {
    if (QString::compare(QString(characters[i]), QString(characters[i - 1]), Qt::CaseInsensitive) == 0) {
      return QStringLiteral("a repeated character counted twice");
    }
  }
  // The presses as the main window dispatches them, over the mapping the
  // preferences give (the factory mapping in a fresh home).
  GlobalMethods::LoadButtonMapping();
  const auto& cues = GlobalMethods::PedalCues();
  // Indexed by button number, so entry 0 stays unused and 1-6 are the buttons. Every button starts
  // in its untoggled state for each input.
  std::array<bool, 7> toggled{};
  for (const QChar c : characters) {
    const int button = PedalDispatch::ButtonOfCharacter(c);
    // This range test must come before the first use of the button as an index into the seven
    // toggles.
    if (button < 0 || button > 6) return QStringLiteral("a character pressed a button outside 1-6");
    // Button 0 stands for a character that presses nothing, so it is passed over rather than
    // reported.
    if (button == 0) continue;
    if (c.unicode() != u'0' + button) return QStringLiteral("a character pressed another button than its digit");
    // The slot is chosen from the state before the press. The code in that slot then decides
    // whether the button switches, and the readout below must follow the state after it.
    const int slot = PedalDispatch::ActiveSlot(button, toggled[size_t(button)]);
    if (slot < 1 || slot > GlobalMethods::kPedalSlots) return QStringLiteral("a press ran a slot outside 1-12");
    const qint32 code = cues.PedalChoice[size_t(slot)];
    // The flip is kept for the rest of the read, so a later press of the same button is judged
    // from its new state.
    if (PedalDispatch::PressSwitchesButton(code)) toggled[size_t(button)] = !toggled[size_t(button)];
    const int next = PedalReadouts::ActiveSlot(button, toggled[size_t(button)]);
    if (next < 1 || next > GlobalMethods::kPedalSlots) return QStringLiteral("a readout of a slot outside 1-12");
    // The text itself is not compared; the call is made so that the readout runs for whatever code
    // the slot holds.
    PedalReadouts::ReadoutFor(cues.PedalChoice[size_t(next)], next);
  }
  for (const qint32 code : {GlobalMethods::kPedalPlay, GlobalMethods::kPedalStop, GlobalMethods::kPedalScrollStop}) {
    // Thirteen entries let slots 1-12 be used as indexes directly, with entry 0 left over.
    std::array<qint32, 13> choices{};
    std::copy(cues.PedalChoice.begin(), cues.PedalChoice.end(), choices.begin());
    const std::vector<int> buttons = PedalDispatch::ButtonsOnFunction(toggled, choices, code);
    for (size_t k = 0; k < buttons.size(); ++k) {
      const int b = buttons[k];
      // The range test comes first because the next step uses b as an index. The comparison with
      // the button before is strict, so 2, 5 passes while both 5, 2 and 2, 2 fail.
      if (b < 1 || b > 6 || (k > 0 && buttons[k - 1] >= b)) return QStringLiteral("buttons on a function out of order");
      if (choices[size_t(PedalDispatch::ActiveSlot(b, toggled[size_t(b)]))] != code) {
        return QStringLiteral("a button listed on a function its active slot does not hold");
      }
    }
  }
  return {};
}

// Builds a grid from text and checks it after the setup, after a narrower layout and after a move.
// For example "800 600" followed by "40,3,1,2,5" is a canvas of 800 by 600, size 40, three columns
// and songs at positions 1, 2 and 5.
QString CheckButtonGrid(const uint8_t* data, size_t size) {
  // "width height", then the layout "size,columns" and one position a song.
  const QStringList lines = QString::fromUtf8(Bytes(data, size)).split(QLatin1Char('\n'));
  const QStringList canvas = lines.value(0).split(QLatin1Char(' '));
  // Only the canvas is bounded here. The button size, columns and positions go to the grid as they
  // were read, because bounding those is what the checks after SetupButtons ask of it.
  const qint32 width = std::clamp(platform::ValInt(canvas.value(0)), 0, 4000);
  const qint32 height = std::clamp(platform::ValInt(canvas.value(1)), 0, 4000);
  const QStringList layout = lines.value(1).split(QLatin1Char(','));
  QStringList titles;
  QList<qint32> positions, colours;
  // Fields 0 and 1 are the size and the columns, so songs begin at field 2, which becomes "Song
  // 1". Stopping before 66 allows at most 64 songs; fields after that are ignored.
  for (qsizetype k = 2; k < layout.size() && k < 66; ++k) {
    titles << QStringLiteral("Song %1").arg(k - 1);
    positions << platform::ValInt(layout[k]);
    colours << qint32(k % 6);
  }
  ButtonViewGrid::ButtonGrid grid;
  grid.SetupButtons(titles, positions, colours, platform::ValInt(layout.value(0)), platform::ValInt(layout.value(1)),
                    width, height);
  if (grid.ColumnCount < 1 || grid.ColumnCount > ButtonViewGrid::kMaxColumns) return QStringLiteral("columns unbounded");
  if (grid.ButtonHeight < 15 || grid.ButtonHeight > 200) return QStringLiteral("a button height unbounded");
  if (grid.PageCount < 1) return QStringLiteral("fewer than one page");
  if (grid.ButtonCount() != titles.size()) return QStringLiteral("not one button a song");

  // Captures the grid by reference, so each call judges it as it stands at that moment. It can be
  // repeated after every change without building anything again.
  const auto check = [&]() -> QString {
    QList<qint32> order = grid.DrawOrder();
    // Once sorted, a complete order reads 1, 2, 3 and so on, so a duplicate, a gap or a 0 shows up
    // as a mismatch. An order that merely stops early, such as 1, 2 for three buttons, is caught
    // by the count after the loop.
    std::sort(order.begin(), order.end());
    for (qint32 k = 0; k < qint32(order.size()); ++k) {
      if (order[k] != k + 1) return QStringLiteral("the draw order is not every button once");
    }
    if (order.size() != grid.ButtonCount()) return QStringLiteral("the draw order is not every button once");
    for (qint32 number = 1; number <= grid.ButtonCount(); ++number) {
      const ButtonViewGrid::ButtonViewButton& b = *grid.Button(number);
      // Without a grid no button may be visible, whatever its page says.
      if (b.Visible && (!grid.HasGrid() || b.Page != grid.DisplayedPage)) {
        return QStringLiteral("a button of another page is shown");
      }
      // A button with no position has no cell, so the tests of column, row and page apply only
      // from position 1 on.
      if (!grid.HasGrid() || b.ButtonPositionNumber < 1) continue;
      if (b.Column < 1 || b.Column > grid.ColumnCount || b.Row < 1 || b.Row > grid.RowCount || b.Page < 1) {
        return QStringLiteral("a button's cell lies outside the grid");
      }
      if (ButtonViewGrid::FirstPositionOfPage(b.Page, grid.RowCount, grid.ColumnCount) > b.ButtonPositionNumber ||
          ButtonViewGrid::LastPositionOfPage(b.Page, grid.RowCount, grid.ColumnCount) < b.ButtonPositionNumber) {
        return QStringLiteral("a button's position lies outside its page");
      }
      if (!b.Visible) continue;
      // Buttons may overlap, so this asks that the button is among those under the point, not that
      // it is the front one.
      if (!grid.ButtonsUnder(b.x, b.y).contains(number)) return QStringLiteral("a shown button is not under its centre");
      // Every point of a cell is given that cell's column, so a drop on a
      // button's own cell leaves it where it is.
      const QRect cell = grid.CellRect(b.Column, b.Row);
      // QRect's right() is the last pixel inside the rectangle, so both edges of the cell are
      // tested as well as its middle.
      for (const qint32 x : {cell.left(), cell.center().x(), cell.right()}) {
        if (grid.ColumnAt(x) != b.Column) return QStringLiteral("a point of a cell is given another column");
      }
    }
    return {};
  };
  if (QString broken = check(); !broken.isEmpty()) return broken;
  // Pages, a resize and a button brought to the front keep all of that.
  grid.DisplayedPage = grid.PageCount;
  // Halving and adding 1 keeps the width above 0 even for a canvas of width 0; 800 becomes 401.
  // The last page is chosen beforehand, so the new layout has to cope with a displayed page that
  // may no longer fit.
  grid.UpdateLayout(width / 2 + 1, height);
  if (QString broken = check(); !broken.isEmpty()) return broken;
  if (grid.ButtonCount() > 0) {
    // The input's size picks the button: 20 bytes and 6 buttons give 1 + 2 = 3. The test for at
    // least one button keeps the remainder from dividing by 0.
    const qint32 front = 1 + qint32(size % size_t(grid.ButtonCount()));
    // BringToFront has to run before the order is read, which the left-to-right evaluation of ||
    // ensures. The front button is the last one drawn.
    if (!grid.BringToFront(front) || grid.DrawOrder().back() != front) return QStringLiteral("not brought to the front");
    // The move changes a position, so the cells are worked out again and the layout restored to
    // full width before the last check.
    grid.MoveButtonPosition(front, 1);
    grid.RecalculateCells();
    grid.UpdateLayout(width, height);
    if (QString broken = check(); !broken.isEmpty()) return broken;
  }
  return {};
}

QString CheckPreferencesPages(const uint8_t* data, size_t size) {
  // The bytes are the preferences file, as for the preferences reader.
  const QString name = QStringLiteral("Fuzz Prefs");
  PrefsStore::Reset();
  // The first opening provides the path to write to. The Reset after the write makes the second
  // opening start afresh from the bytes of this input.
  PrefsStore::InitPrefFile(name);
  {
    // The inner block closes the file, and so flushes it, before the preferences are opened again.
    // Truncating leaves no tail from a longer earlier input.
    QFile f(PrefsStore::PrefFile().Path());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QStringLiteral("the scratch prefs are not writable");
    f.write(Bytes(data, size));
  }
  PrefsStore::Reset();
  const PrefsStore::Opened opened = PrefsStore::InitPrefFile(name);
  // A damaged file's kept copy goes, so that the next input starts without it.
  if (!opened.keptCopy.IsNull()) QFile::remove(opened.keptCopy.Path());

  // What each page shows when the window opens.
  const auto stored = [](const char* key, const char* fallback) {
    return PrefsStore::GetPrefString(QString::fromLatin1(key), QString::fromLatin1(fallback));
  };
  namespace fc = FontColorPrefsRules;
  // Each limit comes from the list the pop-up shows, so a list that grows or shrinks moves its
  // check along.
  const struct {
    const char* key;
    const char* fallback;
    qsizetype count;
  } popups[] = {
      {"PlaylistTextSize", "8", fc::FontSizeEntries().size()},
      {"LyricSmallFontSize", "5", fc::FontSizeEntries().size()},
      {"FullscreenLyricScale", "4", fc::LyricScaleEntries().size()},
      {"DefaultButtonViewColor", "0", fc::ButtonColourEntries().size()},
  };
  for (const auto& p : popups) {
    const int entry = fc::EntryForStoredIndex(stored(p.key, p.fallback), int(p.count));
    // -1 is accepted as no entry chosen; with five entries the accepted values are -1 to 4.
    if (entry < -1 || entry >= p.count) return QStringLiteral("a pop-up entry outside its list: ") + p.key;
  }
  const int size42 = fc::ButtonSizeEntry(stored("DefaultButtonViewButtonSize", "42"));
  // Unlike the pop-ups above, the button size must always land on an entry, so -1 fails here.
  if (size42 < 0 || size42 >= fc::ButtonSizeEntries().size()) return QStringLiteral("a button size outside its list");
  const int columns = fc::ButtonColumnsEntry(stored("DefaultButtonViewColumns", "3"));
  if (columns < -1 || columns >= fc::ButtonColumnEntries().size()) return QStringLiteral("button columns outside the list");
  for (int row = 0; row < MidiTuningPrefs::TuningFogRowCount; ++row) {
    const auto r = MidiTuningPrefs::TuningFogRow(row);
    const int index = MidiTuningPrefs::LoadTuningFogIndex(r);
    if (index < -1 || index >= MidiTuningPrefs::TuningFogItems(r).size()) {
      return QStringLiteral("a tuning or fog entry outside its list");
    }
  }
  const int channel = MidiTuningPrefs::LightChannelIndex(stored("MIDILightChannel", "1"));
  // Entries count from 0, so 0-15 are channels 1-16 and -1 is no channel.
  if (channel < -1 || channel > 15) return QStringLiteral("a light channel entry outside 1-16");
  for (const auto& setting : {GeneralPrefsRules::kStopBehavior, GeneralPrefsRules::kStripLeadingNumbers,
                              GeneralPrefsRules::kFileValidityCheck, GeneralPrefsRules::kShowTimeRemaining,
                              GeneralPrefsRules::kAutoOpenSequences, GeneralPrefsRules::kCheckForUpdates}) {
    // No result is compared here or for the folder rows below; they are run so that arbitrary
    // stored text passes through them.
    GeneralPrefsRules::Stored(setting);
  }
  for (const FolderPrefsRules::RowInfo& row : FolderPrefsRules::Rows()) FolderPrefsRules::OpeningBoxText(row.row);

  // The lyric sizes the stored indexes give the displays.
  static const QSet<int> points{0, 9, 10, 12, 14, 16, 18, 20, 24, 28, 32, 36, 48, 72};
  if (!points.contains(LyricDisplays::SmallLyricPointSize())) return QStringLiteral("a lyric size outside the list");
  const double scale = GlobalMethods::GetLyricScale();
  // Written as a negated range so that not-a-number, which fails both comparisons, is reported
  // too.
  if (!(scale >= 1.0 && scale <= 4.0)) return QStringLiteral("a lyric scale outside 1-4");
  LyricDisplays::FullScreenLyricPointSize();
  // Leaves no open preferences for the next input. A return with a broken promise skips this,
  // which the Reset at the start makes up for.
  PrefsStore::Reset();
  return {};
}

}  // namespace fuzzchecks
