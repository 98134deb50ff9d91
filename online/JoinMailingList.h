#pragma once
// The mailing-list sign-up window, shown modally.
#include <QDialog>

class JoinMailingList : public QDialog {
 public:
  explicit JoinMailingList(QWidget* parent = nullptr);
};
