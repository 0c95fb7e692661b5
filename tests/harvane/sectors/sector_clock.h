#pragma once
// The clock pinned for one scope. The sector window asks a day in the live forms only while it is being
// traded, on its own date: a test of the live forms pins the clock to the day it asks.
#include "common/clock.h"

class ScopedTestClock {
  public:
    explicit ScopedTestClock(double now) { SetTestClock(now); }
    ~ScopedTestClock() { ClearTestClock(); }
    ScopedTestClock(const ScopedTestClock&) = delete;
    ScopedTestClock& operator=(const ScopedTestClock&) = delete;
};
