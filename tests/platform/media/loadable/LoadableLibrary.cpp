// A small library the loader's tests open at run time, built in copies of
// their own (tests/CMakeLists.txt): one copy leaves a function out.
extern "C" {

int quorvane_loadable_answer() { return 42; }

#ifndef QUORVANE_LOADABLE_WITHOUT_DOUBLE
int quorvane_loadable_double(int value) { return 2 * value; }
#endif

}
