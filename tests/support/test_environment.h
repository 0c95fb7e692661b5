#pragma once
// The environment every test program runs in, set by its main() before any test, so that a test
// binary started by hand gives what it gives under ctest: China's time zone (timestamps are read
// as the trading clients read them) and no redirect of the web services left over from a shell.
void SetTestEnvironment();
