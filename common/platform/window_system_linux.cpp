// Window system on Linux and other non-Windows desktops: the trading clients are Windows programs, so
// no window of theirs is ever found and nothing is posted. The process list comes from /proc.
#ifndef _WIN32
#include <dirent.h>
#include <unistd.h>

#include <cctype>

#include "common/file_bytes.h"
#include "common/platform/window_system.h"

namespace {

std::string BaseName(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The executable file name of process `pid`: the target of /proc/PID/exe when readable, else the
// first word of its command line (programs run through an emulator show their own .exe there), else
// the short name of /proc/PID/comm.
std::string ProcessName(const std::string& pid) {
    std::string base = "/proc/" + pid;
    char buf[4096];
    ssize_t n = readlink((base + "/exe").c_str(), buf, sizeof buf - 1);
    std::string exe = n > 0 ? BaseName(std::string(buf, size_t(n))) : std::string();
    std::string cmdline;
    ReadFileBytes(base + "/cmdline", cmdline);
    std::string argv0 = BaseName(cmdline.substr(0, cmdline.find('\0')));
    // An emulated Windows program runs inside a loader whose own name says nothing.
    if (!argv0.empty() && (exe.empty() || argv0.size() > 4)) {
        std::string tail = argv0.size() > 4 ? argv0.substr(argv0.size() - 4) : "";
        for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (exe.empty() || tail == ".exe") return argv0;
    }
    if (!exe.empty()) return exe;
    std::string name;
    ReadFileBytes(base + "/comm", name);
    return name.substr(0, name.find('\n'));
}

class LinuxWindowSystem final : public WindowSystem {
  public:
    std::vector<TopWindow> TopLevelWindows() override { return {}; }
    std::vector<Handle> FindWindowsByClass(const std::string&) override { return {}; }
    Handle ChildById(Handle, int) override { return 0; }
    unsigned RegisterMessage(const std::string&) override { return 0; }
    bool Post(Handle, unsigned, std::uintptr_t, std::intptr_t) override { return false; }
    void SendText(Handle, const std::string&) override {}
    std::optional<std::vector<std::string>> ProcessNames() override {
        DIR* dir = opendir("/proc");
        if (!dir) return std::nullopt;
        std::vector<std::string> names;
        while (dirent* e = readdir(dir)) {
            std::string pid = e->d_name;
            if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid[0]))) continue;
            std::string name = ProcessName(pid);
            if (!name.empty()) names.push_back(std::move(name));
        }
        closedir(dir);
        return names;
    }
};

}  // namespace

WindowSystem& PlatformWindowSystem() {
    static LinuxWindowSystem system;
    return system;
}
#endif
