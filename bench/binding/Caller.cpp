// First calls, each through its own lazily bound slot when this library is
// opened lazily: one to a function of the maths library (linked at start), one to
// a function of a library opened at run time that this one does not depend on.
#include <cmath>

extern "C" int quorvane_binding_target(int x);

extern "C" __attribute__((visibility("default"))) double quorvane_binding_call_linked(double x) { return std::erfc(x); }
extern "C" __attribute__((visibility("default"))) int quorvane_binding_call_loaded(int x) {
  return quorvane_binding_target(x);
}
