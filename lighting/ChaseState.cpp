/*
 * Holds the defined chase in one state object, which the rest of the program reaches through
 * references.
 */
#include "lighting/ChaseState.h"

#include "platform/ModuleState.h"

namespace GlobalMethods {

namespace {
struct State {
  QStringList ChaseString;
  qint32 ChaseLength = 0;
  qint32 ChaseIndex = -1;
  std::vector<ChaseFile::Step> ChaseStepList;
};
State state;
platform::ModuleReset reset("GlobalMethods.ChaseState", [] { state = State(); });
}  // namespace

// These refer to members of `state`, so a reset must assign to that object, as above, for them to
// stay valid.
QStringList& ChaseString = state.ChaseString;
qint32& ChaseLength = state.ChaseLength;
qint32& ChaseIndex = state.ChaseIndex;
std::vector<ChaseFile::Step>& ChaseStepList = state.ChaseStepList;

void ClearDefinedChase() {
  state.ChaseStepList.clear();
  state.ChaseString.clear();
  state.ChaseLength = 0;
  state.ChaseIndex = -1;
}

}  // namespace GlobalMethods
