/*
 * Lays out a fixed-size modal dialog that previews one channel of a parsed song. The constructor
 * places the controls but neither connects the buttons and pop-up nor fills the list; Open does
 * both and is meant to run once, after the subclass has built its own controls. From then on a
 * change of the channel pop-up rebuilds the list through PopulateListbox. What OK does is left to
 * the subclass, while Cancel rejects the dialog.
 */
#include "midievents/ui/ChannelImportDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "app/util/FileLists.h"
#include "platform/widgets/ListBox.h"
#include "platform/ui/Dialogs.h"

ChannelImportDialog::ChannelImportDialog(const MIDIPlayer::ParsedSong& song, const Design& design, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint),
      song_(song),
      listed_(design.listed) {
  setObjectName(QString::fromLatin1(design.objectName));
  setWindowTitle(design.title);
  setFixedSize(design.size);
  setModal(true);

  EventList = new platform::ListBox(this, 4);
  EventList->setObjectName(QStringLiteral("EventList"));
  EventList->setGeometry(design.list);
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

  ChannelSelector = ChannelPopup(this, "ChannelSelector", design.selector);
  StaticText1 = Label(this, "StaticText1", design.label, design.labelText);
  OKButton = platform::PlacedButton(this, "OKButton", QStringLiteral("OK"), design.ok);
  OKButton->setDefault(true);
  CancelButton = platform::PlacedButton(this, "CancelButton", QStringLiteral("Cancel"), design.cancel);
  QWidget::setTabOrder(EventList, ChannelSelector);
  QWidget::setTabOrder(ChannelSelector, OKButton);
  QWidget::setTabOrder(OKButton, CancelButton);
}

QComboBox* ChannelImportDialog::ChannelPopup(QWidget* parent, const char* name, const QRect& bounds) {
  auto* popup = new QComboBox(parent);
  popup->setObjectName(QString::fromLatin1(name));
  popup->setGeometry(bounds);
  // An item's index is its channel minus 1. Code that reads the pop-up depends on this: index 0 is
  // channel 1 and index 15 is channel 16.
  for (int channel = 1; channel <= 16; ++channel) popup->addItem(QString::number(channel));
  popup->setCurrentIndex(0);
  return popup;
}

QLabel* ChannelImportDialog::Label(QWidget* parent, const char* name, const QRect& bounds, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(bounds);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
  return label;
}

void ChannelImportDialog::Open() {
  connect(ChannelSelector, &QComboBox::currentIndexChanged, this, [this] { ChannelSelector_Change(); });
  // The lambda calls a virtual method, so a click reaches the subclass's OKButton_Action. A second
  // call of Open would connect the signals again and run each handler twice per click.
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Action(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Action(); });
  EventList->RaiseOpen();
  // Connecting the pop-up emits no change signal, so the first fill has to be asked for here.
  PopulateListbox(ChannelSelector->currentIndex() + 1);
}

void ChannelImportDialog::PopulateListbox(int channel) {
  // Lives until the method returns and so spans the whole rebuild.
  GlobalMethods::BusyCursor busy;
  // The loop below only appends, so without this the previous channel's rows would stay on top.
  EventList->DeleteAllRows();
  // The channel goes in as 1 to 16, and listed_ carries the subclass's choice of what to list.
  for (const MIDIChannelImport::ListRow& row : MIDIChannelImport::ChannelListRows(song_, channel, listed_))
    EventList->AddRow(QStringList(row.begin(), row.end()));
}

void ChannelImportDialog::ChannelSelector_Change() { PopulateListbox(ChannelSelector->currentIndex() + 1); }

void ChannelImportDialog::CancelButton_Action() { reject(); }

bool ChannelImportDialog::EventList_CellBackgroundPaint(QPainter& g, int row, int column) {
  (void)column;
  // The row can lie past the last one, so the count is tested before Selected is asked. Returning
  // false leaves the background to the list.
  if (row >= EventList->RowCount() || !EventList->Selected(row)) return false;
  g.fillRect(QRect(QPoint(0, 0), platform::ListBox::CellSize(g)), QColor(61, 128, 223));
  // Filled here: the list adds no highlight of its own.
  return true;
}

bool ChannelImportDialog::EventList_CellTextPaint(QPainter& g, int row, int column, int x, int y) {
  (void)column, (void)x, (void)y;
  const bool selected = row < EventList->RowCount() && EventList->Selected(row);
  // Only the pen is set. The method draws nothing itself and returns false, so the list draws the
  // text in this colour, white to stand out on the blue fill of a selected row.
  g.setPen(selected ? QColor(255, 255, 255) : QColor(0, 0, 0));
  return false;
}

void ChannelImportDialog::mousePressEvent(QMouseEvent* event) {
  // A click on the background is taken and does nothing.
  event->accept();
}
