#pragma once
// The mailing-list sign-up window, shown modally.
#include <QDialog>
#include <functional>

class JoinMailingList : public QDialog {
 public:
  explicit JoinMailingList(QWidget* parent = nullptr);
  // Offers the sign-up in its modal window; false when no offer could be
  // made, so the caller does not record it as made. Replaceable in tests.
  static std::function<bool()>& Offer;
};
