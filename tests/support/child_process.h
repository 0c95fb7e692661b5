#pragma once
// A second process for tests that need one (two programs on one folder): this test binary started
// again with a gtest filter, so the child runs one test that the normal run leaves out (name it
// DISABLED_...; the child is started with --gtest_also_run_disabled_tests). The child finds what it
// needs in the environment variables given here.
#include <string>
#include <utility>
#include <vector>

class ChildTestProcess {
  public:
    ChildTestProcess(const std::string& testName,
                     const std::vector<std::pair<std::string, std::string>>& env);
    ~ChildTestProcess();  // waits for the child when Wait() was not called
    ChildTestProcess(const ChildTestProcess&) = delete;
    ChildTestProcess& operator=(const ChildTestProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    long Pid() const { return pid_; }
    // Waits for the child's end: its exit code, or -1 when it did not start or did not exit normally.
    int Wait();

  private:
    long pid_ = -1;
    bool waited_ = false;
};

// The id of a process that has ended (for tests of what a dead process left behind).
long EndedProcessId();
