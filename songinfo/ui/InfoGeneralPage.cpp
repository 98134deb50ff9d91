/*
 * Places a column of captions and a column of value controls, fills them with the texts handed to
 * ShowFacts, and writes the user's edits back. Each edit goes first into the playlist cell and
 * then, by row number, to the song database; nothing waits for the window to close. Filling the
 * edit fields raises the same signals as typing, so the handlers go through RowOwner, which yields
 * no main window while the InfoWindow's Opening flag is set. The play count has no variable of its
 * own: the arrows work from the number in its label.
 */
#include "songinfo/ui/InfoGeneralPage.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <vector>

#include "app/GlobalState.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/PlaylistRow.h"
#include "preferences/ui/GeneralPage.h"
#include "songinfo/ui/InfoWindow.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// Starts from a copy of the control's own font, so the family and other attributes stay as they
// are and only size and weight change.
QFont SizedFont(const QWidget* control, int pointSize, bool bold) {
  QFont font = control->font();
  font.setPointSize(pointSize);
  font.setBold(bold);
  return font;
}

}  // namespace

InfoGeneralPage::InfoGeneralPage(InfoWindow* window, QWidget* content) : InfoPage(window, content) {
  struct Row {
    int top;
    const char* caption;
    const char* captionName;
  };
  // Tops step by 21 from 55 to 349, which leaves one pixel between the 20 pixel high captions.
  // File Location breaks the step at 368. A value control's top is set separately below, so moving
  // a row means changing both places.
  const Row rows[] = {
      {55, "Song:", "StaticText1"},           {76, "Playing Time:", "StaticText2"},
      {97, "Kind:", "StaticText3"},           {118, "Format:", "StaticText4"},
      {139, "Size:", "StaticText5"},          {160, "Date Modified:", "StaticText15"},
      {181, "Bit Rate:", "StaticText6"},      {202, "Sample Rate:", "StaticText7"},
      {223, "Channels:", "StaticText8"},      {244, "ID3 Tag:", "StaticText9"},
      {265, "Encoded With:", "StaticText10"}, {286, "Play Count:", "StaticText19"},
      {307, "Last Played:", "StaticText22"},  {328, "User Category:", "StaticText20"},
      {349, "Artist:", "StaticText21"},       {368, "File Location:", "StaticText11"},
  };
  std::vector<QLabel*> captions;
  for (const Row& row : rows)
    captions.push_back(CaptionLabel(QString::fromLatin1(row.captionName), row.top, QString::fromLatin1(row.caption)));
  ShrinkToFit(captions);

  // Placeholder that stays visible for a fact ShowFacts gets no text for.
  const QString design = QStringLiteral("Label:");
  SongTitle = EditField(QStringLiteral("SongTitle"), QRect(132, 55, 180, 18));
  PlayingTime = ValueLabel(QStringLiteral("PlayingTime"), QRect(132, 76, 250, 20), design);
  Kind = ValueLabel(QStringLiteral("Kind"), QRect(132, 97, 250, 20), design);
  SongFormat = ValueLabel(QStringLiteral("SongFormat"), QRect(132, 118, 250, 20), design);
  FileSize = ValueLabel(QStringLiteral("FileSize"), QRect(132, 139, 250, 20), design);
  DateModified = ValueLabel(QStringLiteral("DateModified"), QRect(132, 160, 250, 20), design);
  BitRate = ValueLabel(QStringLiteral("BitRate"), QRect(132, 181, 250, 20), design);
  SampleRate = ValueLabel(QStringLiteral("SampleRate"), QRect(132, 202, 250, 20), design);
  Channels = ValueLabel(QStringLiteral("Channels"), QRect(132, 223, 250, 20), design);
  ID3Tag = ValueLabel(QStringLiteral("ID3Tag"), QRect(132, 244, 250, 20), design);
  EncodedWith = ValueLabel(QStringLiteral("EncodedWith"), QRect(132, 265, 250, 20), design);
  PlayCount = ValueLabel(QStringLiteral("PlayCount"), QRect(132, 286, 31, 20), QStringLiteral("0"));
  CountChanger = new UpDownArrows(this);
  Window().PlaceControl(CountChanger, QStringLiteral("CountChanger"), QRect(170, 285, 18, 23),
                        platform::Anchors::LeftTop(), this);
  LastPlayedDate = ValueLabel(QStringLiteral("LastPlayedDate"), QRect(132, 307, 162, 20), QStringLiteral("Never"));
  UserCategory = EditField(QStringLiteral("UserCategory"), QRect(132, 328, 100, 18));
  Artist = EditField(QStringLiteral("Artist"), QRect(132, 349, 100, 18));
  FileLocation = ValueLabel(QStringLiteral("FileLocation"), QRect(132, 371, 280, 47), design);
  // A long path needs several lines, so wrapping and top alignment replace the vertical centring
  // that ValueLabel sets.
  FileLocation->setWordWrap(true);
  FileLocation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // textChanged also fires when code calls setText, not just when the user types, so the three
  // handlers must be able to tell the opening from an edit.
  connect(SongTitle, &QLineEdit::textChanged, this, [this] { SongTitle_TextChange(); });
  connect(UserCategory, &QLineEdit::textChanged, this, [this] { UserCategory_TextChange(); });
  connect(Artist, &QLineEdit::textChanged, this, [this] { Artist_TextChange(); });
  CountChanger->Up = [this] { CountChanger_Up(); };
  CountChanger->Down = [this] { CountChanger_Down(); };
}

// The box ends at x = 120 and the text is right-aligned, so captions of every length stop 12
// pixels before the values at 132.
QLabel* InfoGeneralPage::CaptionLabel(const QString& name, int top, const QString& caption) {
  auto* label = new QLabel(caption, this);
  label->setFont(SizedFont(label, 11, true));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Window().PlaceControl(label, name, QRect(20, top, 100, 20), platform::Anchors::LeftTop(), this);
  return label;
}

QLabel* InfoGeneralPage::ValueLabel(const QString& name, const QRect& bounds, const QString& text) {
  auto* label = new QLabel(text, this);
  label->setFont(SizedFont(label, 11, false));
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Window().PlaceControl(label, name, bounds, platform::Anchors::LeftTop(), this);
  return label;
}

QLineEdit* InfoGeneralPage::EditField(const QString& name, const QRect& bounds) {
  auto* field = new QLineEdit(this);
  field->setFont(SizedFont(field, 11, false));
  field->setAlignment(Qt::AlignLeft);
  Window().PlaceControl(field, name, bounds, platform::Anchors::LeftTop(), this);
  return field;
}

// Must run while the window's Opening flag is set: the setText calls on the three edit fields
// trigger their handlers, which would otherwise store the displayed texts as if the user had typed
// them. The labels raise no such signal.
void InfoGeneralPage::ShowFacts(const QString& title, const SongFacts::KeptFacts& kept,
                                const SongFacts::FileFacts& file) {
  // The row's title is shown whatever became of its file: an empty field
  // would let one keystroke replace the whole title.
  SongTitle->setText(title);
  PlayCount->setText(kept.PlayCount);
  LastPlayedDate->setText(kept.LastPlayed);
  UserCategory->setText(kept.Category);
  Artist->setText(kept.Artist);
  // A field shows the text around its cursor, which setText puts at the
  // end: a text wider than the field would lose its first letters.
  for (QLineEdit* field : {SongTitle, UserCategory, Artist}) field->setCursorPosition(0);
  // Points at the caller's strings, which need to live only for this call. The test below is for
  // null, not empty: a fact that was never assigned is null. For a missing file ReadFileFacts
  // assigns Kind and the six kind facts, so seven labels change, while playing time, size, date
  // and location keep their text. For a folder none of the eleven change.
  const std::pair<QLabel*, const QString*> facts[] = {
      {PlayingTime, &file.PlayingTime}, {Kind, &file.Kind},           {SongFormat, &file.SongFormat},
      {FileSize, &file.FileSize},       {DateModified, &file.DateModified}, {BitRate, &file.BitRate},
      {SampleRate, &file.SampleRate},   {Channels, &file.Channels},   {ID3Tag, &file.ID3Tag},
      {EncodedWith, &file.EncodedWith}, {FileLocation, &file.FileLocation},
  };
  // A fact the file did not give keeps the design text.
  for (const auto& [label, text] : facts)
    if (!text->isNull()) label->setText(*text);
}

// --- edits ----------------------------------------------------------------------

namespace {

// The main window and the edited row, when the row is still in its list.
RunWindow* RowOwner(const InfoWindow& window) { return window.Opening ? nullptr : window.EditedRowOwner(); }

}  // namespace

// Runs on every keystroke. The cell is written before the database call, because that call
// receives the row number and not the new title.
void InfoGeneralPage::SongTitle_TextChange() {
  RunWindow* main = RowOwner(Window());
  if (!main) return;
  const int row = Window().EditedRow;
  main->Playlist->SetCell(row, PlaylistRow::Song, SongTitle->text());
  DatabaseModule::SaveSongNameToDatabase(row);
  // Playlist files store the title: without the mark a new title would be
  // lost when the playlist is closed. The library views live in the song
  // database, which has it already.
  if (!main->LibraryViewShown()) main->MarkToBeSaved();
}

// Same order as for the title, cell first and database second, but the playlist is not marked to
// be saved.
void InfoGeneralPage::UserCategory_TextChange() {
  RunWindow* main = RowOwner(Window());
  if (!main) return;
  main->Playlist->SetCell(Window().EditedRow, PlaylistRow::Category, UserCategory->text());
  DatabaseModule::SaveCategoryToDatabase(Window().EditedRow);
}

// Works as UserCategory_TextChange does, for the artist column.
void InfoGeneralPage::Artist_TextChange() {
  RunWindow* main = RowOwner(Window());
  if (!main) return;
  main->Playlist->SetCell(Window().EditedRow, PlaylistRow::Artist, Artist->text());
  DatabaseModule::SaveArtistToDatabase(Window().EditedRow);
}

// Widened to 64 bits before the addition, so that a count of 2147483647 goes on to 2147483648
// instead of overflowing a 32-bit sum.
void InfoGeneralPage::CountChanger_Up() { StoreCount(qint64(platform::ValInt(PlayCount->text())) + 1); }

void InfoGeneralPage::CountChanger_Down() {
  const qint64 count = platform::ValInt(PlayCount->text());
  // Stops at zero: 1 goes down to 0, and a further press stores nothing.
  if (count > 0) StoreCount(count - 1);
}

// The label is set before the row is looked up, and the next arrow press starts from it. The cell
// then takes the label's text, so both hold the same digits. When RowOwner gives no main window,
// only the label changes.
void InfoGeneralPage::StoreCount(qint64 count) {
  PlayCount->setText(QString::number(count));
  RunWindow* main = RowOwner(Window());
  if (!main) return;
  main->Playlist->SetCell(Window().EditedRow, PlaylistRow::Count, PlayCount->text());
  DatabaseModule::SaveCountAndDateToDatabase(Window().EditedRow);
}
