// One fuzz program: libFuzzer's entry points around the check that
// QUORVANE_FUZZ_TARGET names. A broken promise aborts, so the fuzzer keeps
// the input that broke it.
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzchecks::PrepareProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzzchecks::Check check = fuzzchecks::CheckNamed(QStringLiteral(QUORVANE_FUZZ_TARGET));
  if (check == nullptr) std::abort();
  fuzzchecks::PrepareInput();
  const QString broken = check(data, size);
  if (!broken.isEmpty()) {
    std::fprintf(stderr, "broken promise of %s: %s\n", QUORVANE_FUZZ_TARGET, qPrintable(broken));
    std::abort();
  }
  return 0;
}
