#include "midievents/ui/MIDIEffectsImport.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "app/util/FileLists.h"
#include "platform/ListBox.h"
#include "platform/ui/Dialogs.h"

namespace {

QComboBox* ChannelPopup(QWidget* parent, const char* name, const QRect& bounds) {
  auto* popup = new QComboBox(parent);
  popup->setObjectName(QString::fromLatin1(name));
  popup->setGeometry(bounds);
  for (int channel = 1; channel <= 16; ++channel) popup->addItem(QString::number(channel));
  popup->setCurrentIndex(0);
  return popup;
}

QLabel* Label(QWidget* parent, const char* name, const QRect& bounds, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(bounds);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
  return label;
}

}  // namespace

MIDIEffectsImport::MIDIEffectsImport(const MIDIPlayer::ParsedSong& song, const QStringList& destinations,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint),
      song_(song) {
  setObjectName(QStringLiteral("MIDIEffectsImport"));
  setWindowTitle(QStringLiteral("Untitled"));
  setFixedSize(DesignWidth, DesignHeight);
  setModal(true);

  EventList = new platform::ListBox(this, 4);
  EventList->setObjectName(QStringLiteral("EventList"));
  EventList->setGeometry(38, 132, 350, 245);
  EventList->SetHasHeading(true);
  EventList->SetHeading(0, QStringLiteral("Timecode"));
  EventList->SetHeading(1, QStringLiteral("Event"));
  EventList->SetHeading(2, QStringLiteral("Param1"));
  EventList->SetHeading(3, QStringLiteral("Param2"));
  EventList->SetColumnWidths(QStringLiteral("30%,30%,20%,20%"));
  EventList->SetColumnsResizable(false);
  EventList->SetSelectionType(platform::ListBox::SelectionSingle);
  EventList->SetRequiresSelection(false);
  EventList->SetScrollBarHorizontal(false);
  EventList->SetScrollBarVertical(true);
  EventList->CellBackgroundPaint = [this](QPainter& g, int row, int column) {
    return EventList_CellBackgroundPaint(g, row, column);
  };
  EventList->CellTextPaint = [this](QPainter& g, int row, int column, int x, int y) {
    return EventList_CellTextPaint(g, row, column, x, y);
  };

  ChannelSelector = ChannelPopup(this, "ChannelSelector", QRect(328, 90, 60, 20));
  StaticText1 = Label(this, "StaticText1", QRect(39, 91, 283, 20),
                      QStringLiteral("Channel from file to use for effects changes"));
  OKButton = platform::PlacedButton(this, "OKButton", QStringLiteral("OK"), QRect(279, 401, 80, 20));
  OKButton->setDefault(true);
  CancelButton = platform::PlacedButton(this, "CancelButton", QStringLiteral("Cancel"), QRect(72, 401, 80, 20));

  DestinationDevice = new QComboBox(this);
  DestinationDevice->setObjectName(QStringLiteral("DestinationDevice"));
  DestinationDevice->setGeometry(268, 25, 120, 22);
  DestinationDevice->setEditable(true);
  DestinationDevice->setCompleter(nullptr);
  // Typed text stays text: Return presses OK, it adds no item.
  DestinationDevice->setInsertPolicy(QComboBox::NoInsert);
  QFont deviceFont = DestinationDevice->font();
  deviceFont.setPixelSize(12);
  DestinationDevice->setFont(deviceFont);

  StaticText2 = Label(this, "StaticText2", QRect(38, 27, 215, 20), QStringLiteral("Device to receive effects changes"));
  StaticText3 = Label(this, "StaticText3", QRect(38, 56, 229, 20),
                      QStringLiteral("Device's channel to receive changes"));
  DestinationChannel = ChannelPopup(this, "DestinationChannel", QRect(328, 53, 60, 20));

  QWidget* previous = EventList;
  for (QWidget* next : std::initializer_list<QWidget*>{ChannelSelector, OKButton, CancelButton, DestinationDevice,
                                                       DestinationChannel}) {
    QWidget::setTabOrder(previous, next);
    previous = next;
  }

  connect(ChannelSelector, &QComboBox::currentIndexChanged, this, [this] { ChannelSelector_Change(); });
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Action(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Action(); });

  // The opening: the destinations, then channel 1's messages.
  DestinationDevice_Open(destinations);
  EventList->RaiseOpen();
  PopulateListbox(ChannelSelector->currentIndex() + 1);
}

void MIDIEffectsImport::DestinationDevice_Open(const QStringList& destinations) {
  DestinationDevice->addItems(destinations);
  // The box opens on the first destination, ready for OK; with none it is empty.
  DestinationDevice->setCurrentIndex(destinations.isEmpty() ? -1 : 0);
}

void MIDIEffectsImport::PopulateListbox(int channel) {
  GlobalMethods::BusyCursor busy;
  EventList->DeleteAllRows();
  for (const MIDIChannelImport::ListRow& row : MIDIChannelImport::ChannelListRows(song_, channel))
    EventList->AddRow(QStringList(row.begin(), row.end()));
}

void MIDIEffectsImport::ChannelSelector_Change() { PopulateListbox(ChannelSelector->currentIndex() + 1); }

void MIDIEffectsImport::OKButton_Action() {
  result_ = MIDIChannelImport::Choice{ChannelSelector->currentIndex() + 1, DestinationDevice->currentText(),
                                      DestinationChannel->currentIndex()};
  accept();
}

void MIDIEffectsImport::CancelButton_Action() { reject(); }

bool MIDIEffectsImport::EventList_CellBackgroundPaint(QPainter& g, int row, int column) {
  (void)column;
  if (row >= EventList->RowCount() || !EventList->Selected(row)) return false;
  g.fillRect(QRect(QPoint(0, 0), platform::ListBox::CellSize(g)), QColor(61, 128, 223));
  // Filled here: the list adds no highlight of its own.
  return true;
}

bool MIDIEffectsImport::EventList_CellTextPaint(QPainter& g, int row, int column, int x, int y) {
  (void)column, (void)x, (void)y;
  const bool selected = row < EventList->RowCount() && EventList->Selected(row);
  g.setPen(selected ? QColor(255, 255, 255) : QColor(0, 0, 0));
  return false;
}

void MIDIEffectsImport::mousePressEvent(QMouseEvent* event) {
  // A click on the background is taken and does nothing.
  event->accept();
}

std::optional<MIDIChannelImport::Choice> MIDIEffectsImport::Ask(const MIDIPlayer::ParsedSong& song,
                                                                const QStringList& destinations) {
  MIDIEffectsImport dialog(song, destinations);
  platform::Dialogs::ShowModal(dialog);
  return dialog.Result();
}
