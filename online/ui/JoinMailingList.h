#pragma once
// The mailing-list sign-up window, shown modally.
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Canvas;
}

class JoinMailingList : public QDialog {
 public:
  explicit JoinMailingList(QWidget* parent = nullptr);
  // Offers the sign-up in its modal window; false when no offer could be
  // made, so the caller does not record it as made. Replaceable in tests.
  static std::function<bool()>& Offer;

  platform::Canvas* Canvas1;
  QLabel* StaticText1;
  QLabel* StaticText2;
  QLabel* StaticText3;
  QLineEdit* EmailAddress;
  QPushButton* CancelButton;
  QPushButton* JoinButton;

 private:
  void JoinButton_Action();
  void CancelButton_Action();
};
