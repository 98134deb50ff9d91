#include "online/ui/JoinMailingList.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/PrefsStore.h"
#include "online/MailingListSignup.h"
#include "platform/widgets/Canvas.h"
#include "platform/ModuleState.h"
#include "platform/PictureRegistry.h"

namespace {

QLabel* Text(QWidget* parent, const QRect& bounds, int pixels, bool bold, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(bounds);
  QFont font = label->font();
  font.setPixelSize(pixels);
  font.setBold(bold);
  label->setFont(font);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace

JoinMailingList::JoinMailingList(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("JoinMailingList"));
  setWindowTitle(QStringLiteral("eList Signup"));
  setFixedSize(432, 229);
  Canvas1 = new platform::Canvas(this);
  Canvas1->setGeometry(20, 25, 65, 65);
  Canvas1->SetBackdrop(Pictures::Get(QStringLiteral("AppIconSmallPict")));
  StaticText1 = Text(this, QRect(115, 30, 297, 40), 13, true,
                     QStringLiteral("Would you like to join the\nQuorvane eList?"));
  StaticText2 = Text(this, QRect(114, 74, 298, 79), 12, false,
                     QStringLiteral("Stay on top of the latest Quorvane news.  Receive news of new version releases and "
                                    "special offers.  If you're interested, just enter your e-mail address below, or "
                                    "click Cancel to send nothing."));
  StaticText3 = Text(this, QRect(115, 164, 99, 20), 12, false, QStringLiteral("email address:"));
  // Linux has no system address book to pre-fill the field from: it starts empty.
  EmailAddress = new QLineEdit(this);
  EmailAddress->setGeometry(206, 162, 206, 22);
  QFont fieldFont = EmailAddress->font();
  fieldFont.setPixelSize(12);
  EmailAddress->setFont(fieldFont);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setGeometry(220, 200, 80, 20);
  JoinButton = new QPushButton(QStringLiteral("Join"), this);
  JoinButton->setGeometry(332, 200, 80, 20);
  JoinButton->setDefault(true);
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Action(); });
  connect(JoinButton, &QPushButton::clicked, this, [this] { JoinButton_Action(); });
}

void JoinMailingList::JoinButton_Action() {
  const QString address = EmailAddress->text();
  if (address.isEmpty()) {
    reject();
    return;
  }
  // The post outlives the window, which hides at once; the answer is never
  // looked at and the request is cut off after three seconds.
  online::SendMailingListSignup(online::MailingListServerSetting(), address);
  PrefsStore::SetPrefBoolean(QStringLiteral("JoinedeList"), true);
  accept();
}

void JoinMailingList::CancelButton_Action() {
  PrefsStore::SetPrefBoolean(QStringLiteral("JoinedeList"), true);
  reject();
}

namespace {
// Every main window runs the opening, in the tests too; until those tests
// answer the sign-up window, the start-up offer shows nothing.
struct State {
  std::function<bool()> Offer = [] { return false; };
};
State state;
platform::ModuleReset reset("JoinMailingList", [] { state = State(); });
}  // namespace

std::function<bool()>& JoinMailingList::Offer = state.Offer;
