// A function defined in a library opened at run time, for a library that
// does not list it among its dependencies.
extern "C" __attribute__((visibility("default"))) int quorvane_binding_target(int x) { return x * 3 + 1; }
