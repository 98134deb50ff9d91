#include "online/JoinMailingList.h"

JoinMailingList::JoinMailingList(QWidget* parent) : QDialog(parent) {
  // The sign-up form and its HTTP post come with the online services.
}

// Until the sign-up form exists there is nothing to show: an empty modal
// window would only stand between the musician and the show.
std::function<bool()> JoinMailingList::Offer = [] { return false; };
