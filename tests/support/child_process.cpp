#include "child_process.h"

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>

extern char** environ;

namespace {

std::string OwnExecutable() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

ChildTestProcess::ChildTestProcess(const std::string& testName,
                                   const std::vector<std::pair<std::string, std::string>>& env) {
    const std::string exe = OwnExecutable();
    std::vector<std::string> args = {exe, "--gtest_filter=" + testName, "--gtest_also_run_disabled_tests"};
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) vars.emplace_back(*e);
    for (const auto& [name, value] : env) vars.push_back(name + "=" + value);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    // The child's own test report would mix into the parent's: its exit code tells what counts.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (!exe.empty() && posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0)
        pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
}

ChildTestProcess::~ChildTestProcess() {
    if (!waited_) Wait();
}

int ChildTestProcess::Wait() {
    if (pid_ <= 0 || waited_) return -1;
    waited_ = true;
    int status = 0;
    if (waitpid(static_cast<pid_t>(pid_), &status, 0) != static_cast<pid_t>(pid_)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long EndedProcessId() {
    pid_t pid = 0;
    char arg0[] = "true";
    char* argv[] = {arg0, nullptr};
    if (posix_spawnp(&pid, "true", nullptr, nullptr, argv, environ) != 0) return 0;
    int status = 0;
    waitpid(pid, &status, 0);
    return pid;
}

#else

ChildTestProcess::ChildTestProcess(const std::string&,
                                   const std::vector<std::pair<std::string, std::string>>&) {}
ChildTestProcess::~ChildTestProcess() = default;
int ChildTestProcess::Wait() {
    return -1;
}
long EndedProcessId() {
    return 0;
}

#endif
