#include "online/JoinMailingList.h"

#include "platform/ModuleState.h"

JoinMailingList::JoinMailingList(QWidget* parent) : QDialog(parent) {
  // The sign-up form and its HTTP post come with the online services.
}

namespace {
// Until the sign-up form exists there is nothing to show: an empty modal
// window would only stand between the musician and the show.
struct State {
  std::function<bool()> Offer = [] { return false; };
};
State state;
platform::ModuleReset reset("JoinMailingList", [] { state = State(); });
}  // namespace

std::function<bool()>& JoinMailingList::Offer = state.Offer;
