#include "online/JoinMailingList.h"

JoinMailingList::JoinMailingList(QWidget* parent) : QDialog(parent) {
  // The sign-up form and its HTTP post come with the online services.
}
